// The player base: timers, pickup, passing, controller binding, upper-body layers and target scoring.
#include "global/src/ai/cPlayer.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/SpaceSearch.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Angles here are 16-bit units, 65536 to a turn. 32768 is half a turn to either side, so the spin
// constraint handed to the head tracker spans the full circle.
u16 cPlayer::g_aOOIConstraint = 32768;
// 15473 / 65536 * 360 is about 85 degrees of spin, and the tilt limit of 2730 is about 15 degrees.
// These are the defaults that GetHeadTrackLimits starts from.
int cPlayer::g_nHeadSpinMax = 15473;
int cPlayer::g_nHeadTiltMax = 2730;
// About 70 degrees, replacing only the spin limit for its class; the tilt limit stays at the
// default.
int cPlayer::g_nSkelvinHeadSpinMax = 12743;
// About 50 degrees of spin. The tilt limit that goes with it is negative, about -10 degrees, so
// code using these limits must keep them signed.
int cPlayer::g_nGorrikHeadSpinMax = 9102;
int cPlayer::g_nGorrikHeadTiltMax = -1820;
// Seconds during which CanPickupBall refuses a player who has just touched a pass meant for
// someone else; CollideWithBallCallback starts the timer.
float cPlayer::g_fPassInterceptNoPickupTimer = 0.5f;
// Global switch read by CanPickupBall. It doesn't affect CanPickupBallFromPass or a direct call to
// PickupBall.
bool cPlayer::sbNoBallPickups = false;

namespace {
// Rows of the animation table that matter here: the two hard stops (a goalkeeper's two idle turns), the fielder's
// wind-ups, and the left-handed power-up throws.
constexpr int kAnimHardStop = 18;
// CanPickupBall refuses the ball while either of these two animations plays.
constexpr int kAnimHardStopTurn = 19;
// From the first to the last wind-up, both included, SetDesiredFacingDirection leaves the desired
// movement direction alone.
constexpr int kAnimWindupFirst = 86;
constexpr int kAnimWindupLast = 91;
constexpr int kAnimThrowPowerupLeft = 95;
constexpr int kAnimThrowPowerupLeftBack = 97;

// Also serves as the height at which CanPickupBall sweeps the player, and as the radius given to
// the ball node in CanPickupBallFromPass.
constexpr float kBallRadius = 0.18f;
// Where a carried ball sits, in the character's model space, when the skeleton has no ball node.
constexpr zkVector3 kDefaultBallNode = {{{0.35f, 0.0f, kBallRadius}}};

// Regular play or overtime. It gates the timers in Update, pickups in CanPickupBall, and whether a
// fielder who loses the pad may finish an action.
bool InPlay()
{
    return g_pGame != nullptr &&
           (g_pGame->m_eGameState == cGame::GS_GAMEPLAY || g_pGame->m_eGameState == cGame::GS_OVERTIME);
}

// May return null when there is no game, so callers test the result and fall back to a fixed value
// or to no effect.
const GameTweaks* GameTuning()
{
    return g_pGame != nullptr ? g_pGame->m_pGameTweaks : nullptr;
}

// Ignores height: a ball in the air directly above a player is at distance 0.
float PlaneDistance(const zkVector3& a, const zkVector3& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

zkVector3 Sub(const zkVector3& a, const zkVector3& b)
{
    return {{{a.x - b.x, a.y - b.y, a.z - b.z}}};
}

// A timer counts as running while its packed time is nonzero. The raw field is compared, with no
// conversion to seconds.
bool Runs(const Timer& t)
{
    return t.m_uPackedTime != 0;
}

// Returns -1 without a skeleton. Indices are used only after a check for >= 0, so a missing joint
// turns its feature off instead of reading outside the pose.
s32 JointIndex(const cSHierarchy* skeleton, const char* name)
{
    return skeleton != nullptr ? skeleton->GetNodeIndexByID(zkStringLowerHash(name)) : -1;
}
} // namespace

// Starts from the defaults and then overrides by class, so a class without its own branch gets
// both default limits.
void cPlayer::GetHeadTrackLimits(s32 characterClass, int& spinMax, int& tiltMax)
{
    spinMax = g_nHeadSpinMax;
    tiltMax = g_nHeadTiltMax;
    if (characterClass == SKELVIN) {
        spinMax = g_nSkelvinHeadSpinMax;
    } else if (characterClass == GORRIK) {
        spinMax = g_nGorrikHeadSpinMax;
        tiltMax = g_nGorrikHeadTiltMax;
    }
}

// Finds the joints, builds the layer tree and poses the character once. The player takes ownership
// of `tweaks`, which the destructor deletes; null is accepted, giving a capsule of zero size.
cPlayer::cPlayer(int id, eCharacterClass charClass, const u32* modelIDs, const cSHierarchy* skeleton,
                 cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, PlayerTweaks* tweaks,
                 const AnimRetargetList* retargetList, eClassTypes classType)
    : cCharacter(charClass, modelIDs, skeleton, animInventory, physicsData,
                 tweaks != nullptr ? tweaks->fPhysCapsuleHeight : 0.0f,
                 tweaks != nullptr ? tweaks->fPhysCapsuleRadius : 0.0f, retargetList, classType),
      m_ID(id), m_pTweaks(tweaks)
{
    m_nBallJointIndex = JointIndex(skeleton, "ball");
    m_nRightFootJointIndex = JointIndex(skeleton, "bip01 r foot");
    m_nLeftFootJointIndex = JointIndex(skeleton, "bip01 l foot");
    m_nLeftHandJointIndex = JointIndex(skeleton, "bip01 l hand");
    m_nRightHandJointIndex = JointIndex(skeleton, "bip01 r hand");
    // Without a skeleton no layers are created, so the layer pointers can stay null.
    // SetPowerupAnimState and ClearPowerupAnimState test for that.
    if (skeleton == nullptr)
        return;
    // Power-up layer (root) over the receive-pass layer over the AI layer; each feather's child 1 takes an
    // overlay while one plays.
    m_pReceivePassLayer = new cPN_Feather(skeleton, nullptr, 0);
    m_pPowerupLayer = new cPN_Feather(skeleton, nullptr, 0);
    m_pPowerupLayer->SetChild(0, m_pReceivePassLayer);
    m_pPoseTree = m_pPowerupLayer;
    // This is the address of the child slot inside the receive-pass layer, not a node. It dies
    // with that layer, which is why the destructor clears it together with the tree.
    m_pAILayer = m_pReceivePassLayer->GetChildPtr(0);
    const s32 spine = JointIndex(skeleton, "bip01 spine1");
    if (spine >= 0)
        m_pReceivePassLayer->SetNodeWeight(spine, 1.0f, 0.2f);
    if (m_nBallJointIndex >= 0)
        m_pReceivePassLayer->SetNodeWeight(m_nBallJointIndex, 1.0f);
    if (animInventory == nullptr)
        return;
    // Starts animation 0 and builds a pose from it at once, in this order: the state must be set
    // before there is anything to pose. Without an inventory there is no animation, hence the
    // return above.
    SetAnimState(0, true, 0.0f, false, false);
    PoseLocalSpace();
    AdjustPoseMatrices();
}

// The ball is released while the team pointer is still set, because ReleaseBall records possession
// under the player's side. It doesn't read the tweaks, so those can be deleted first.
cPlayer::~cPlayer()
{
    EndBlur();
    delete m_pTweaks;
    m_pTweaks = nullptr;
    if (m_pBall != nullptr)
        ReleaseBall();
    // Passing null deletes the search this player owns.
    SetSpaceSearch(nullptr);
    // The layers are the pose tree; deleting the root deletes every node under it.
    if (m_pPoseTree == m_pPowerupLayer) {
        delete m_pPowerupLayer;
        // Cleared so that nothing later reaches the deleted tree through this pointer. The
        // receive-pass layer was a child of the root and must not be deleted separately.
        m_pPoseTree = nullptr;
        m_pAILayer = nullptr;
    }
    m_pPowerupLayer = nullptr;
    m_pReceivePassLayer = nullptr;
}

// A player without a team reports side 0, the same value as a player of the team on side 0.
int cPlayer::Side() const
{
    return m_pTeam != nullptr ? m_pTeam->m_nSide : 0;
}

// Updates

void cPlayer::PreUpdate(float dt)
{
    cCharacter::PreUpdate(dt);
    // Allows one controller swap again. SwapController clears the flag on the player who receives
    // the pad, so the pad can't travel on until that player's next PreUpdate.
    m_bCanTestController = true;
}

void cPlayer::Update(float dt)
{
    // Counts how long the player has held a pad without a break; a single update without one sets
    // it back to zero.
    m_UserControlledTime = m_pController != nullptr ? m_UserControlledTime + dt : 0.0f;
    if (InPlay()) {
        if (m_pBall != nullptr)
            m_tBallPossessionTimer.Countup(dt, 0.0f);
        else
            m_tBallUnPossessionTimer.Countup(dt, 0.0f);
        // These timers advance only in play, so a stoppage freezes them with their remaining time
        // intact.
        m_tSlideAttackTimer.Countdown(dt, 0.0f);
        m_tSwapFacingTimer.Countdown(dt, 0.0f);
        m_tNoPickupPassInterceptTimer.Countdown(dt, 0.0f);
        for (Timer& t : m_tSwapControllerTimer)
            t.Countdown(dt, 0.0f);
        // A player without a running no-pickup timer collides with the ball. While the timer runs,
        // the result of Countdown decides, which is how the flag cleared by SetNoPickUpTime gets
        // switched on again.
        bool canCollide = true;
        if (Runs(m_tNoPickupTimer))
            canCollide = m_tNoPickupTimer.Countdown(dt, 0.0f);
        if (m_pPhysicsCharacter != nullptr)
            m_pPhysicsCharacter->m_CanCollideWithBall = canCollide;
        // Below a speed of 1 the inactivity timer grows; one update at 1 or more restarts it from
        // zero.
        if (m_fActualSpeed < 1.0f)
            m_tInactivityTimer.Countup(dt, 0.0f);
        else
            m_tInactivityTimer.SetSeconds(0.0f);
    }
    // Done outside the in-play check, so the AI position keeps following the field position during
    // stoppages too. Side 1 converts as AWAY, and side 0, including a player without a team, as
    // HOME.
    FieldLocToAILoc(m_v3AIPosition, m_v3Position, Side() == 1 ? AWAY : HOME);
}

void cPlayer::PrePhysicsPose(float dt)
{
    // The callback dereferences the head tracker without a check, so this condition is what keeps
    // it from running on null.
    const bool tracksHead = m_pPoseAccumulator != nullptr && m_pHeadTrack != nullptr && m_nHeadJointIndex >= 0;
    if (tracksHead)
        m_pPoseAccumulator->SetBuildNodeMatrixCallback(m_nHeadJointIndex, HeadTrackCallback,
                                                       reinterpret_cast<uintptr_t>(this), 0);
    cCharacter::PrePhysicsPose(dt);
    // The callback is set only for the duration of the base class's pose. Removing it keeps later
    // builds on this accumulator from advancing the head angles a second time, and uses the same
    // condition so that set and clear stay paired.
    if (tracksHead)
        m_pPoseAccumulator->SetBuildNodeMatrixCallback(m_nHeadJointIndex, nullptr, 0, 0);
}

void cPlayer::PrePhysicsPlace(float)
{
    // Runs after PrePhysicsPose, because HoldBall reads the ball node from the pose built there.
    if (m_pBall != nullptr)
        HoldBall(m_pBall);
    if (m_pPhysicsCharacter != nullptr && m_pPoseAccumulator != nullptr)
        m_pPhysicsCharacter->UpdatePose(m_pPoseAccumulator, m_v3Position.z);
}

// Called while the head node's matrix is being built. `player` is the object pointer that
// PrePhysicsPose registered as an integer.
void cPlayer::HeadTrackCallback(uintptr_t player, uintptr_t, cPoseAccumulator* acc, s32 node, s32)
{
    cPlayer& p = *reinterpret_cast<cPlayer*>(player);
    zkMatrix4 head;
    // The node matrix is in model space, while the object of interest is a world position, so the
    // head is carried into the world before the tracker compares them.
    zkMultMatrices(head, *acc->GetNodeMatrix(node), p.m_m4WorldMatrix);
    int spinMax = 0;
    int tiltMax = 0;
    GetHeadTrackLimits(p.m_eCharacterClass, spinMax, tiltMax);
    const bool keeper = p.m_eClassType == GOALIE;
    cHeadTrack& track = *p.m_pHeadTrack;
    // Runs for fielders too, so their tracked angles stay current even though only a goalkeeper's
    // head is turned below. The keeper's shorter smoothing time makes the angles follow more
    // quickly.
    track.Update(head, MatchClock::mSimulationTime, g_aOOIConstraint, spinMax, tiltMax, keeper ? 80.0f : 200.0f);
    if (keeper)
        CalcHeadTrackMatrix(static_cast<u16>(static_cast<s32>(track.m_fHeadSpin)),
                            static_cast<u16>(static_cast<s32>(track.m_fHeadTilt)), acc, node);
}

void cPlayer::PostPhysicsUpdate()
{
    cCharacter::PostPhysicsUpdate();
}

// Attaches the ball's physics body to the character and moves it to the ball node. It is called on
// pickup and then before each physics step while the ball is carried, so repeated calls must be
// harmless. A ball without a physics body is left as it is.
void cPlayer::HoldBall(cBall* pBall)
{
    PhysicsAIBall* body = pBall->m_pPhysicsBall;
    if (body == nullptr)
        return;
    body->EnableCollisions();
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->ContainObject(body);
    // The ball node's model-space position (the pose is built in model space before the step), carried into
    // the world by the character's facing and position.
    zkVector3 node = kDefaultBallNode;
    // Only the translation is taken from the node; the ball's rotation is worked out separately in
    // GetAnimatedBallOrientation.
    if (m_pPoseAccumulator != nullptr && m_nBallJointIndex >= 0)
        node = m_pPoseAccumulator->GetNodeMatrix(m_nBallJointIndex)->GetTranslation();
    zkVector3 world;
    // Rotate first, then add the position: the node is relative to the character's origin, so the
    // reverse order would swing the ball around the world origin.
    RotateVectorZAxis(world, node, m_aActualFacingDirection);
    world.x += m_v3Position.x;
    world.y += m_v3Position.y;
    world.z += m_v3Position.z;
    body->SetPosition(world, WORLD_COORDINATES);
}

// Pickup

bool cPlayer::CanPickupBall(cBall* pBall)
{
    // The cheap refusals come first and the swept collision test near the end. The null check also
    // has to precede the reads of the ball below.
    if (sbNoBallPickups || !InPlay() || pBall == nullptr)
        return false;
    // Two separate timers can block a pickup: the ball's own, checked here, stops everyone for a
    // moment after a pass, while the player's timers below stop only that player.
    if (pBall->m_pOwner != nullptr || Runs(pBall->m_tNoPickupTimer))
        return false;
    // Compares squared speed, so 100 means a speed of 10. A faster ball can be picked up only by
    // the target of the pass; (8, 7, 0) gives 113 and is refused to others.
    const zkVector3& v = pBall->m_v3Velocity;
    if (v.x * v.x + v.y * v.y + v.z * v.z > 100.0f && pBall->m_pPassTarget != this)
        return false;
    if (Runs(m_tNoPickupTimer) || Runs(m_tNoPickupPassInterceptTimer))
        return false;
    if (m_eAnimID == kAnimHardStop || m_eAnimID == kAnimHardStopTurn)
        return false;
    float radius = 0.0f;
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->GetRadius(&radius);
    // Both ends of the player's path are put at ball-radius height, so the player's own height
    // plays no part. The ball keeps its real height, and one passing well overhead misses.
    // Sweeping from the previous positions catches a ball that crosses the player within one
    // update.
    const zkVector3 p1 = {{{m_v3PrevPosition.x, m_v3PrevPosition.y, kBallRadius}}};
    const zkVector3 p2 = {{{m_v3Position.x, m_v3Position.y, kBallRadius}}};
    if (!TestCollision(radius, p1, p2, kBallRadius, pBall->m_v3PrevPosition, pBall->m_v3Position))
        return false;
    // 16384 is a quarter turn, so the ball must lie strictly in the half circle in front of the
    // player.
    return std::abs(static_cast<int>(GetFacingDeltaToPosition(pBall->m_v3Position))) < 16384;
}

// Sweeps the animated ball node against the ball instead of the body. Unlike CanPickupBall it
// checks no timers, game state, speed or facing, so callers must decide whether a catch is
// appropriate.
bool cPlayer::CanPickupBallFromPass(cBall* pBall)
{
    if (pBall == nullptr || pBall->m_pOwner != nullptr || m_pPoseAccumulator == nullptr || m_nBallJointIndex < 0)
        return false;
    const zkMatrix4* prev = m_pPoseAccumulator->GetPrevNodeMatrix(m_nBallJointIndex);
    const zkVector3& now = m_pPoseAccumulator->GetNodeMatrix(m_nBallJointIndex)->GetTranslation();
    // With no previous pose the node is treated as standing still, and only the ball's movement is
    // swept.
    const zkVector3& before = prev != nullptr ? prev->GetTranslation() : now;
    return TestCollision(kBallRadius, before, now, kBallRadius, pBall->m_v3PrevPosition, pBall->m_v3Position);
}

// Picks the human teammate whose pad should go to this player. The keeper in slot 4 comes first
// whatever the distance, then the nearest human fielder, then the passer. Returns null when no
// teammate has a pad.
cPlayer* cPlayer::FindControllerDonor(const cBall* pBall) const
{
    if (m_pTeam == nullptr)
        return nullptr;
    cPlayer* keeper = m_pTeam->GetPlayer(4);
    if (keeper != nullptr && keeper != this && keeper->GetGlobalPad() != nullptr)
        return keeper;
    // While a pass is in flight the passer hands over only when no other human teammate exists.
    const cPlayer* passer = pBall->m_pPassTarget != nullptr ? pBall->m_pPrevOwner : nullptr;
    // A null `nearest` marks that nothing has been found yet, so the starting distance of 0 is
    // never compared. On equal distances the lower slot wins.
    cPlayer* nearest = nullptr;
    float nearestDistance = 0.0f;
    cPlayer* fallback = nullptr;
    for (int i = 0; i < 4; ++i) {
        cPlayer* p = m_pTeam->GetPlayer(i);
        if (p == nullptr || p == this || p->GetGlobalPad() == nullptr)
            continue;
        if (p == passer) {
            fallback = p;
            continue;
        }
        const float d = PlaneDistance(p->m_v3Position, m_v3Position);
        if (nearest == nullptr || d < nearestDistance) {
            nearest = p;
            nearestDistance = d;
        }
    }
    return nearest != nullptr ? nearest : fallback;
}

// Takes the ball: moves a human pad to the new carrier, classifies the pickup, posts the event,
// then links ball and player in both directions. It doesn't test whether a pickup is allowed or
// whether the ball already has an owner.
void cPlayer::PickupBall(cBall* pBall)
{
    if (GetGlobalPad() == nullptr) {
        if (cPlayer* donor = FindControllerDonor(pBall)) {
            cAIPad* pad = donor->m_pController;
            // The donor lets go before this player takes the pad, so two players never hold the
            // same one. The pointer is saved first because SetAIPad overwrites it.
            donor->SetAIPad(nullptr);
            SetAIPad(pad);
        }
    }
    const cPlayer* target = pBall->m_pPassTarget;
    // Defaults to a loose pickup. That also covers a pass aimed at a teammate other than this
    // player: only a target on the other team makes it an interception.
    u32 result = RECEIVEBALL_LOOSE_PICKUP;
    if (target == this)
        result = RECEIVEBALL_PASS_COMPLETE;
    else if (target != nullptr && !IsOnSameTeam(target))
        result = RECEIVEBALL_PASS_INTERCEPT;
    // The event data can be null, in which case the pickup goes ahead without an event.
    if (ReceiveBallData* d = PostGameEvent<ReceiveBallData>(GE_BALL_RECEIVED)) {
        d->pReceiver = this;
        d->eResult = result;
    }
    if (result == RECEIVEBALL_PASS_COMPLETE &&
        !(m_eClassType == FIELDER && static_cast<cFielder*>(this)->GetOneTouchShotDesire() != 0))
        EmitBallImpact(this, false);
    // Both timers restart here, which makes the possession timer measure just this spell when
    // ReleaseBall reports it.
    m_tBallPossessionTimer.SetSeconds(0.0f);
    m_tBallUnPossessionTimer.SetSeconds(0.0f);
    m_pBall = pBall;
    pBall->SetOwner(this);
    HoldBall(pBall);
    // The next call of GetAnimatedBallOrientation will take the ball's present rotation as its
    // base, so the ball doesn't snap when picked up.
    m_ResetBaseBallOrientation = true;
    if (m_eClassType == FIELDER)
        static_cast<cFielder*>(this)->ClearVolleyPass();
}

void cPlayer::SetNoPickUpTime(float seconds)
{
    // Changed at once, without waiting for Update, so the ball can't hit the player on its way
    // out. Zero or a negative time allows contact immediately.
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->m_CanCollideWithBall = seconds <= 0.0f;
    m_tNoPickupTimer.SetSeconds(seconds);
}

// Undoes PickupBall: frees the physics body, clears both links, records the possession time and
// stops wind-up effects and sounds. It does nothing without a ball, so a second call is harmless.
// It gives the ball no velocity; the caller does that.
void cPlayer::ReleaseBall()
{
    if (m_pBall == nullptr)
        return;
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->ReleaseObject();
    m_pBall->ClearOwner();
    m_pBall = nullptr;
    // Possession is stored in hundredths of a second: 2.5 seconds is recorded as 250.
    StatsTracker::Track(STATS_POSSESION_TIME, Side(), m_ID,
                        zkFloatToInt<s32>(m_tBallPossessionTimer.GetSeconds() * 100.0f));
    if (IsPlayingEffect("ball_sts_windup")) {
        StopSFX(CHARSFX_SHOT_WINDUP);
        StopSFX(CHARSFX_EFFORTS_SHOT_WINDUP);
    }
    KillWindups(this);
    StopSFX(CHARSFX_KICK_ATTEMPT);
}

// Passing

namespace {
// The speed of a pass from the ball to a receiver at `receiverPos` moving with `receiverVel`.
float PassSpeed(const cPlayer& passer, const cBall& ball, const zkVector3& receiverPos, const zkVector3& receiverVel,
                bool volley)
{
    // Without tweaks for the passer or the game the speed is 0. DoRegularPassing therefore guards
    // its divisions by pass speed.
    const PlayerTweaks* t = passer.m_pTweaks;
    const GameTweaks* g = GameTuning();
    if (t == nullptr || g == nullptr)
        return 0.0f;
    const float d = PlaneDistance(ball.m_v3Position, receiverPos);
    float speed = volley ? InterpolateRangeClamped(t->fPassVolleySpeedMin, t->fPassVolleySpeedMax,
                                                   g->fPassSpeedMinDist, g->fPassSpeedMaxDist, d)
                         : InterpolateRangeClamped(t->fPassGroundSpeedMin, t->fPassGroundSpeedMax,
                                                   g->fPassSpeedMinDist, g->fPassSpeedMaxDist, d);
    // Half the receiver's closing speed is taken off, softening a pass to someone running at the
    // ball: a base of 20 with a closing speed of 4 gives 18. A receiver moving away has a negative
    // closing speed and gets a faster ball.
    speed -= 0.5f * GetClosingSpeed2D(receiverPos, receiverVel, ball.m_v3Position, zkVector3{});
    // Applied after the correction, so a fast-moving receiver can't push the speed outside the
    // limits.
    return std::clamp(speed, t->fPassGroundSpeedMin, t->fPassGroundSpeedMax);
}

// Angle 0 points along +x and 16384, a quarter turn, along +y. The result has no vertical part.
zkVector3 Along(u16 angle, float speed)
{
    float s = 0.0f;
    float c = 0.0f;
    zkSinCos(&s, &c, angle);
    return {{{c * speed, s * speed, 0.0f}}};
}
} // namespace

// Passes in four stages: choose a lead point or the receiver's own position, release the ball, aim
// it at the contact point of the receive animation, then prepare the receiver and hand over the
// pad. The receiver must be a fielder; otherwise nothing happens at all.
void cPlayer::DoRegularPassing(cPlayer* receiver, bool volley, bool allowLead)
{
    // A player who doesn't hold the ball can still pass, as when hitting it first time; then the
    // game's ball is used.
    cBall* ball = m_pBall != nullptr ? m_pBall : g_pBall;
    if (ball == nullptr || receiver == nullptr || receiver->m_eClassType != FIELDER)
        return;
    cFielder* to = static_cast<cFielder*>(receiver);
    // For a tenth of a second CanPickupBall refuses this ball to everybody, so it can get clear of
    // the players around it.
    ball->m_tNoPickupTimer.SetSeconds(0.1f);
    ball->mbIsVolleyPass = volley;
    zkVector3 intercept = {};
    zkVector3 leadVelocity = {};
    bool lead = false;
    float passSpeed = 0.0f;

    if (allowLead && to->ShouldILeadPass() && to->m_pTweaks != nullptr) {
        const auto direction = static_cast<eFieldDirection>(Fuzzy::GetPassDirection(this, receiver).GetInt());
        auto* search = new SSearchBestPass(this, receiver);
        // The receiver now owns the search and deletes it when another one is set. `search` stays
        // valid below only because nothing in this block replaces it.
        receiver->SetSpaceSearch(search);
        search->m_bDebugOn = false;
        zkVector3 found;
        const float score =
            search->FindBestPosition(found, receiver->m_v3Position, direction, &m_v3Position, 5.0f, 21845);
        // A spot within 1 unit of the receiver isn't worth a run; the pass then goes to the
        // receiver's position.
        if (PlaneDistance(found, receiver->m_v3Position) > 1.0f) {
            const float runSpeed = to->m_pTweaks->fRunningSpeed;
            // A score under 0.3 rejects the spot found. The receiver is then assumed to run
            // straight ahead at full speed, and the meeting point is computed from that.
            bool computeIntercept = score < 0.3f;
            leadVelocity = computeIntercept ? Along(receiver->m_aActualFacingDirection, runSpeed)
                                            : Along(AngleOfXY(found.x - receiver->m_v3Position.x,
                                                              found.y - receiver->m_v3Position.y),
                                                    runSpeed);
            passSpeed = PassSpeed(*this, *ball, receiver->m_v3Position, leadVelocity, volley);
            if (!computeIntercept) {
                // A ball already at the spot (or a pass without speed) gives no time to run in: not led.
                const float t = passSpeed > 0.0f ? PlaneDistance(ball->m_v3Position, found) / passSpeed : 0.0f;
                // The speed at which the receiver arrives together with the ball. If the ball is
                // 20 from the spot at speed 10 it takes 2 seconds, so a receiver 8 away needs a
                // speed of 4. The value -1 stands for no usable time and fails the test below.
                const float needed = t > 0.0f ? PlaneDistance(receiver->m_v3Position, found) / t : -1.0f;
                if (needed >= to->m_pTweaks->fJoggingSpeed && needed <= runSpeed) {
                    intercept = found;
                    // Keeps the direction of the run but lowers its speed to the one needed, so
                    // the receiver doesn't get there before the ball.
                    leadVelocity = Along(AngleOfXY(leadVelocity.x, leadVelocity.y), needed);
                    lead = true;
                } else {
                    // The spot can't be reached in step with the ball, so the code falls through
                    // to the intercept calculation, still running toward that spot.
                    computeIntercept = true;
                }
            }
            // A separate test, not an else, because the block above can turn the flag on.
            if (computeIntercept) {
                int count = 0;
                float times[2] = {};
                CalcInterceptXY(ball->m_v3Position, passSpeed, 0.0f, receiver->m_v3Position, leadVelocity, count,
                                times);
                if (count > 0) {
                    // Two solutions mean two possible meeting times, and the earlier one is taken.
                    // With no solution `lead` stays false.
                    const float t = count == 2 ? std::min(times[0], times[1]) : times[0];
                    intercept = {{{receiver->m_v3Position.x + leadVelocity.x * t,
                                   receiver->m_v3Position.y + leadVelocity.y * t, 0.0f}}};
                    float radius = m_pTweaks != nullptr ? m_pTweaks->fPhysCapsuleRadius : 0.0f;
                    zkVector3 clipped = intercept;
                    // Only the return value matters here; the clipped copy is thrown away. A
                    // meeting point that had to be clipped cancels the lead instead of being
                    // moved.
                    lead = !ClipPositionToSidelines(clipped, radius);
                }
            }
        }
    }
    // Replaces whatever a failed lead attempt left in these variables. The speed is recomputed
    // from the receiver's real velocity, since the assumed run no longer applies.
    if (!lead) {
        intercept = receiver->m_v3Position;
        leadVelocity = zkVector3{};
        passSpeed = PassSpeed(*this, *ball, receiver->m_v3Position, receiver->m_v3Velocity, volley);
    }

    // Must precede ShootRelease: the ball has to be free of its owner and of the character's
    // physics body before it is given a velocity. It clears m_pBall, so the code below uses the
    // local pointer.
    if (m_pBall != nullptr)
        ReleaseBall();

    const float d = PlaneDistance(ball->m_v3Position, intercept);
    // At least one fixed step, so a ball at the point (or a pass without speed) never gets an infinite velocity.
    const float step = MatchClock::GetPhysicsUpdateTick();
    const float passTime = passSpeed > 0.0f ? std::max(d / passSpeed, step) : step;
    // A led receiver meets the ball facing along the run; a standing one turns toward the ball.
    const u16 contactFacing = lead ? AngleOfXY(leadVelocity.x, leadVelocity.y)
                                   : AngleOfXY(ball->m_v3Position.x - receiver->m_v3Position.x,
                                               ball->m_v3Position.y - receiver->m_v3Position.y);
    const LooseBallContactAnimInfo* info =
        to->GetReceivePassBallContactAnimInfo(ball, intercept, contactFacing, lead, volley);
    zkVector3 offset = {};
    to->GetReceivePassBallContactOffset(offset, contactFacing, info);
    // Moves the target from the receiver's position to where the chosen animation touches the
    // ball. `passTime` was fixed before this, so the offset changes the velocity slightly and not
    // the arrival time.
    intercept = {{{intercept.x + offset.x, intercept.y + offset.y, intercept.z + offset.z}}};

    zkVector3 velocity;
    eSpinType spin;
    if (volley) {
        ball->ShootAtFast(velocity, intercept, passTime);
        spin = SPINTYPE_BACK;
    } else {
        const zkVector3 delta = Sub(intercept, ball->m_v3Position);
        // Covers the horizontal gap in exactly `passTime`: a gap of (6, 8) at speed 5 takes 2
        // seconds and gives (3, 4).
        velocity = {{{delta.x / passTime, delta.y / passTime, 0.0f}}};
        // A low ball gets a small upward speed, from 0.5 for short passes to 2.0 for long ones. A
        // ball at 0.36 or higher starts with no vertical speed.
        if (ball->m_v3Position.z < 0.36f) {
            const GameTweaks* g = GameTuning();
            velocity.z = g != nullptr
                             ? InterpolateRangeClamped(0.5f, 2.0f, g->fPassSpeedMinDist, g->fPassSpeedMaxDist, d)
                             : 0.5f;
        }
        spin = SPINTYPE_ROLLING;
    }
    ball->ShootRelease(velocity, spin);
    // Stops the passer from colliding with or picking up the ball just played. It follows
    // ReleaseBall and lasts longer than the ball's own 0.1 seconds.
    SetNoPickUpTime(0.5f);

    // The ball is already on its way by now. A receiver who can't take a pass gets no event and no
    // receiving behaviour, just a ball played toward him.
    if (to->CanReceivePass()) {
        if (PassBallData* e = PostGameEvent<PassBallData>(GE_PASS)) {
            e->pPasser = this;
            e->pTarget = receiver;
            const cGlobalPad* pad = GetGlobalPad();
            // -1 marks a pass by a player without a human pad.
            e->mPasserControllerID = pad != nullptr ? pad->m_nPadNum : -1;
        }
        if (lead)
            to->InitDesireReceivePassFromRun(info, leadVelocity, volley, intercept);
        else
            to->InitDesireReceivePassFromIdle(info, contactFacing, volley);
        if (m_eClassType != GOALIE)
            EmitBallPass(this);
    }
    // Control follows the ball, but a receiver who already has a pad keeps it and so does the
    // passer. Clearing this player's pad first keeps it from being held twice.
    if (m_pController != nullptr && receiver->m_pController == nullptr) {
        cAIPad* pad = m_pController;
        SetAIPad(nullptr);
        receiver->SetAIPad(pad);
    }
}

// Scores a position for passing; lower is better. The score mixes distance with the angle away
// from `aim`, and `weighting` runs from 0 for distance alone to 1 for angle alone.
float cPlayer::DoFlashLight(const zkVector3& from, const zkVector3& to, u16 aim, float nearLimit, float farLimit,
                            float weighting)
{
    float d = PlaneDistance(from, to);
    // Outside the limits the distance is replaced by a large penalty rather than rejected
    // outright, so its effect shrinks as `weighting` grows.
    if (d < nearLimit || d > farLimit)
        d = 9999.9f;
    const u16 direction = AngleOfXY(to.x - from.x, to.y - from.y);
    // Wrapping to 16 bits and reading the result as signed gives the shorter way round: direction
    // 1000 against aim 65000 differs by 1536, not 64000.
    const float a = static_cast<float>(std::abs(static_cast<int>(static_cast<s16>(static_cast<u16>(direction - aim)))));
    // The angle is in raw units and easily outweighs the distance. With a weighting of 0.5, a
    // distance of 10 and an angle of 4096 the score is 5 + 2048 = 2053.
    return d * (1.0f - weighting) + weighting * a;
}

float cPlayer::DoFlashLight(const zkVector3& position, u16 aim, float nearLimit, float farLimit, float weighting) const
{
    return DoFlashLight(m_v3Position, position, aim, nearLimit, farLimit, weighting);
}

cPlayer* cPlayer::DoFindBestPassTarget(bool volley, bool passingFromVolley)
{
    if (m_pTeam == nullptr)
        return nullptr;
    // The stick decides the aim once it is pushed past a small dead zone; otherwise, and for a
    // player without a pad, the facing direction does.
    u16 aim = m_aActualFacingDirection;
    if (m_pController != nullptr && m_pController->GetMovementStickMagnitude() > 0.01f)
        aim = m_pController->GetMovementStickDirection();
    const GameTweaks* g = GameTuning();
    float nearLimit = 1.0f;
    float farLimit = 99999.0f;
    float weighting = g != nullptr ? g->fPassAngleWeighting : 0.0f;
    // Volleys use their own minimum distance and angle weighting and a reach of 20, whether the
    // ball is to be volleyed or is being played from a volley.
    if (volley || passingFromVolley) {
        nearLimit = g != nullptr ? g->fVolleyPassMinDistance : 0.0f;
        farLimit = 20.0f;
        weighting = g != nullptr ? g->fVolleyPassAngleWeighting : 0.0f;
    }
    cPlayer* best = nullptr;
    // A candidate must score below 9000 to be taken at all. The 99999.9 added for a fielder who
    // can't receive therefore always rules him out here.
    float bestScore = 9000.0f;
    for (cFielder* f : m_pTeam->m_pAIOrderedFielders) {
        if (f == nullptr || f == this)
            continue;
        float score = DoFlashLight(f->m_v3Position, aim, nearLimit, farLimit, weighting);
        if (!f->CanReceivePass())
            score += 99999.9f;
        // Strictly less, so on a tie the fielder earlier in the list is kept.
        if (score < bestScore) {
            bestScore = score;
            best = f;
        }
    }
    if (best != nullptr)
        return best;
    // When nobody qualifies the pass still gets a target: the defender, or the midfielder if this
    // player is the defender. No distance or readiness check applies to that choice.
    cPlayer* defence = m_pTeam->GetDefence();
    return defence != this ? defence : m_pTeam->GetMidfield();
}

// Control

cGlobalPad* cPlayer::GetGlobalPad() const
{
    return m_pController != nullptr ? m_pController->m_pGlobalPad : nullptr;
}

// Gives the player a pad or, with null, takes it away, and for a fielder brings the current
// behaviour into line. It doesn't touch the pad's former holder, so callers moving a pad clear
// that one first.
void cPlayer::SetAIPad(cAIPad* pad)
{
    const bool had = m_pController != nullptr;
    // Set before the fielder steps below, so the calls they make already see the new pad.
    m_pController = pad;
    if (m_eClassType != FIELDER)
        return;
    auto* f = static_cast<cFielder*>(this);
    const bool lost = had && pad == nullptr;
    if (lost && f->m_pShotMeter != nullptr) {
        // A shot still being charged when the pad goes away is released and taken, since nobody is
        // left to let go of the button. This precedes the desire check below, which reads the
        // action state.
        const eShotMeterState s = f->m_pShotMeter->m_eShotMeterState;
        if (s == SHOT_METER_ACTIVE || s == SHOT_METER_STS_ACTIVE || s == SHOT_METER_STS_TRANSISTION) {
            f->m_pShotMeter->ShotReleased(f);
            f->InitActionShot(f->mActionShotVars.bIsChipShot);
        }
    }
    // A fielder gaining a pad drops an AI desire ranked before user control, so this comparison
    // depends on the order of the enum. Swapping one pad for another changes nothing.
    if (!had && pad != nullptr && f->m_eFielderDesireState < FIELDERDESIRE_USER_CONTROLLED)
        f->EndDesire(false);
    if (lost && f->m_eFielderDesireState == FIELDERDESIRE_USER_CONTROLLED) {
        // A slide or a shot at goal already under way gets time to finish; other user-controlled
        // actions end at once.
        if (InPlay() && (f->m_eActionState == ACTION_SLIDE_ATTACK || f->m_eActionState == ACTION_SHOOT_TO_SCORE))
            f->InitDesire(FIELDERDESIRE_FINISH_ACTION, 0.5f, -1.0f, fvNotSet, fvNotSet);
        else
            f->EndDesire(false);
    }
}

// Hands this player's pad to a fielder without a human one and returns whether it did. It refuses
// right after receiving a pad and while a pass is coming to this player.
bool cPlayer::SwapController()
{
    if (!m_bCanTestController || (g_pBall != nullptr && g_pBall->m_pPassTarget == this))
        return false;
    // Only a human-controlled player has a controller to hand over.
    const cGlobalPad* pad = GetGlobalPad();
    // The port indexes the swap timers, so a value outside 0 to 3 must be turned away here.
    if (pad == nullptr || m_pTeam == nullptr || pad->m_nPadNum < 0 || pad->m_nPadNum > 3)
        return false;
    const int port = pad->m_nPadNum;
    cPlayer* chosen = nullptr;
    for (int i = 0; i < 4; ++i) {
        cPlayer* c = m_pTeam->GetPlayer(i);
        if (c == nullptr || c == this || c->GetGlobalPad() != nullptr)
            continue;
        if (chosen == nullptr) {
            chosen = c;
            continue;
        }
        // Each player has one timer per port, started when that port leaves him. Preferring those
        // without a running timer makes repeated swaps move through the team instead of bouncing
        // between two players.
        const u32 mine = c->m_tSwapControllerTimer[port].m_uPackedTime;
        const u32 theirs = chosen->m_tSwapControllerTimer[port].m_uPackedTime;
        // With timers of 0 against 50 the candidate wins without comparing scores; with 50 against
        // 0 he loses. Scores decide only when his time is not the longer one.
        if (mine == 0 && theirs != 0)
            chosen = c;
        else if (mine <= theirs && Fuzzy::GetSwapControllerScore(c).GetFloat() >
                                     Fuzzy::GetSwapControllerScore(chosen).GetFloat())
            chosen = c;
    }
    if (chosen == nullptr)
        return false;
    const GameTweaks* g = GameTuning();
    // If the player giving up control was moving, the new one starts from his own direction of
    // travel and SetDesiredFacingDirection eases it toward the stick.
    if (m_fActualSpeed > 1.0f) {
        chosen->m_tSwapFacingTimer.SetSeconds(g != nullptr ? g->fSwapFacingTime : 0.0f);
        chosen->m_aSwapFacingDirection = chosen->m_aActualMovementDirection;
    }
    // Marks this player as recently left by this port, which is what the choice above reads on the
    // next swap.
    m_tSwapControllerTimer[port].SetSeconds(g != nullptr ? g->fSwapControllerTime : 0.0f);
    cAIPad* controller = m_pController;
    SetAIPad(nullptr);
    chosen->SetAIPad(controller);
    // Keeps the pad from being passed on again before the chosen player's next PreUpdate.
    chosen->m_bCanTestController = false;
    return true;
}

void cPlayer::SetDesiredFacingDirection()
{
    if (m_pController != nullptr && m_pController->GetMovementStickMagnitude() > 0.0f) {
        const u16 stick = m_pController->GetMovementStickDirection();
        u16 facing = stick;
        const GameTweaks* g = GameTuning();
        if (Runs(m_tSwapFacingTimer) && g != nullptr && g->fSwapFacingTime > 0.0f) {
            // Falls from 1 to 0 as the timer runs out, moving the facing from the saved direction
            // to the stick. With the stick at 0, a saved direction of 16384 and half the time
            // left, the result is 8192. The signed 16-bit difference makes it turn the shorter
            // way.
            const float f = m_tSwapFacingTimer.GetSeconds() / g->fSwapFacingTime;
            const auto diff = static_cast<s16>(static_cast<u16>(m_aSwapFacingDirection - stick));
            facing = static_cast<u16>(stick + zkFloatToInt<s32>(f * static_cast<float>(diff)));
        }
        m_aDesiredFacingDirection = facing;
    } else {
        // With no pad or a centred stick the player keeps facing as he does now.
        m_aDesiredFacingDirection = m_aActualFacingDirection;
    }
    // During a wind-up the player can turn while the earlier movement direction is kept.
    if (m_eAnimID < kAnimWindupFirst || m_eAnimID > kAnimWindupLast)
        m_aDesiredMovementDirection = m_aDesiredFacingDirection;
}

// Sets facing and movement together, whatever animation is playing.
void cPlayer::ResetDesiredDirections(u16 direction)
{
    m_aDesiredFacingDirection = direction;
    m_aDesiredMovementDirection = direction;
}

// Animation

void cPlayer::SetAnimID(int id)
{
    cCharacter::SetAnimID(id);
    // How a carried ball rotates depends on the animation, so the mode is looked up on each
    // change. This also undoes the change made by CollideWithWallCallback.
    if (m_pAnimInventory != nullptr)
        m_eBallRotationMode = m_pAnimInventory->GetBallRotationMode(id);
    // A new animation moves the ball joint differently; taking a fresh base keeps the carried ball
    // from jumping.
    if (m_pBall != nullptr)
        m_ResetBaseBallOrientation = true;
}

void cPlayer::CollideWithWallCallback(const CollisionPlayerWallData*)
{
    // At a wall the animated spin gives way to one matching the ball's velocity, until the next
    // SetAnimID chooses a mode again.
    if (m_pBall != nullptr && m_eBallRotationMode == BRM_ANIMATED) {
        m_eBallRotationMode = BRM_MATCH_VELOCITY;
        m_ResetBaseBallOrientation = true;
    }
}

void cPlayer::CollideWithBallCallback(cBall* pBall)
{
    // Applies to teammates of the target as well as opponents: touching a pass meant for someone
    // else blocks CanPickupBall for a while.
    if (pBall->m_pPassTarget != nullptr && pBall->m_pPassTarget != this)
        m_tNoPickupPassInterceptTimer.SetSeconds(g_fPassInterceptNoPickupTimer);
    // Contact with a ball somebody is carrying doesn't change who touched it last.
    if (pBall->m_pOwner == nullptr)
        pBall->m_pLastTouch = this;
}

void cPlayer::SetPowerupAnimState(int animID)
{
    if (m_pPowerupLayer == nullptr || m_pPoseAccumulator == nullptr)
        return;
    const cSHierarchy* skeleton = m_pPoseAccumulator->GetSkeleton();
    // Weights from the previous throw must go first, or an overlay on one arm would keep affecting
    // the other.
    m_pPowerupLayer->ClearNodeWeights();
    const bool left = animID == kAnimThrowPowerupLeft || animID == kAnimThrowPowerupLeftBack;
    // The overlay is weighted from the collarbone of the throwing arm, leaving the rest of the
    // body to the layers below. Animations other than the two left-handed ones use the right arm.
    const s32 clavicle = JointIndex(skeleton, left ? "bip01 l clavicle" : "bip01 r clavicle");
    if (clavicle >= 0)
        m_pPowerupLayer->SetNodeWeight(clavicle, 1.0f, 0.2f);
    // An overlay still in the layer is replaced and freed, not left out of the tree.
    delete m_pPowerupLayer->GetChild(1);
    m_pPowerupLayer->SetChild(1, NewAnimController(animID, false, false, nullptr, 0));
    m_pPowerupLayer->BeginBlendIn(0.067f);
}

void cPlayer::ClearPowerupAnimState()
{
    // The overlay fades out and isn't deleted here; SetPowerupAnimState frees one still in the
    // slot, and otherwise it goes with the tree.
    if (m_pPowerupLayer != nullptr)
        m_pPowerupLayer->BeginBlendOut(0.1f);
    if (m_eClassType == FIELDER)
        static_cast<cFielder*>(this)->m_nPowerupAnimID = -1;
}

// Builds a blender with one controller per animation id and makes `primary` the current animation.
// The caller receives the blender and must put it into the pose tree. Returns null, changing
// nothing, for an empty list or a `primary` outside it.
cPN_SingleAxisBlender* cPlayer::CreateSingleAxisBlender(const int* ids, int count, int primary,
                                                        void (*weight)(uintptr_t, cPN_SingleAxisBlender*),
                                                        float seekRate, cPN_SAnimController* sync)
{
    // Clamped to the number of children a pose node can hold. Extra ids are dropped, and a
    // `primary` among them makes the call fail.
    count = std::clamp(count, 0, cPoseNode::kMaxChildren);
    if (count == 0 || primary < 0 || primary >= count)
        return nullptr;
    // The weight callback receives this player as its parameter, so the blender must not outlive
    // the player.
    auto* blender = new cPN_SingleAxisBlender(count, weight, reinterpret_cast<uintptr_t>(this), seekRate);
    cPN_SAnimController* previous = sync;
    cPN_SAnimController* primaryController = nullptr;
    for (int i = 0; i < count; ++i) {
        cPN_SAnimController* c = NewAnimController(ids[i], false, false, nullptr, 0);
        blender->SetChild(i, c);
        // With a `sync` controller the children form a chain: it leads the first, the first leads
        // the second, and so on. Without one they run independently.
        if (sync != nullptr && c != nullptr) {
            previous->SetFollower(c);
            previous = c;
        }
        if (i == primary)
            primaryController = c;
    }
    SetAnimID(ids[primary]);
    // Points at a child owned by the blender, so it is valid only as long as the blender lives.
    m_pCurrentAnimController = primaryController;
    return blender;
}

// Gives the ball's world rotation for an animation-driven carry: the joint's rotation, turned by
// the character's facing, applied to a base rotation captured when the carry or animation began.
void cPlayer::GetAnimatedBallOrientation(zkQuaternion& out)
{
    constexpr zkVector3 kUp = {{{0.0f, 0.0f, 1.0f}}};
    constexpr float kAngleToRadians = 6.2831853f / 65536.0f;
    zkQuaternion anim = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
    if (m_pCurrentAnimController != nullptr && m_pPoseAccumulator != nullptr && m_nBallJointIndex >= 0) {
        // Only the joint's rotation is read, and InitAccumulators clears every rotation.
        if (m_pScratchPose == nullptr)
            m_pScratchPose = new cPoseAccumulator(m_pPoseAccumulator->GetSkeleton(), false, true);
        cPoseAccumulator& scratch = *m_pScratchPose;
        // Clears the rotations left from the previous call, because the scratch pose is kept and
        // reused. Only the ball joint is evaluated.
        scratch.InitAccumulators();
        m_pCurrentAnimController->Evaluate(m_nBallJointIndex, 1.0f, &scratch);
        const cRotAccum& r = scratch.GetRotAccum(m_nBallJointIndex);
        // A full rotation takes precedence over a plain turn about the vertical axis. If the
        // animation gave neither, the identity stays.
        if (r.fQuatWeight > 0.0f)
            anim = r.q;
        else if (r.fZWeight > 0.0f)
            zkMakeQuat(anim, kUp, static_cast<float>(r.uZAngle) * kAngleToRadians);
    }
    zkQuaternion facing;
    // Converts angle units to radians: 16384 becomes about 1.57.
    zkMakeQuat(facing, kUp, static_cast<float>(m_aActualFacingDirection) * kAngleToRadians);
    zkMultQuat(anim, facing, anim);
    if (m_ResetBaseBallOrientation) {
        zkQuaternion ball = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
        const cBall* carried = m_pBall != nullptr ? m_pBall : g_pBall;
        if (carried != nullptr && carried->m_pPhysicsBall != nullptr) {
            zkMatrix4 rotation;
            carried->m_pPhysicsBall->GetRotation(&rotation);
            zkMatrixToQuat(ball, rotation);
        }
        zkQuaternion inverse;
        zkQuatInverse(inverse, anim);
        // Solves for the base that reproduces the ball's current rotation. With base =
        // inverse(anim) * ball, the product below is anim * inverse(anim) * ball = ball, so the
        // first result equals what is already on screen and later ones follow the animation.
        zkMultQuat(m_BaseBallOrientation, inverse, ball);
        m_ResetBaseBallOrientation = false;
    }
    zkMultQuat(out, anim, m_BaseBallOrientation);
}

// Queries

int cPlayer::GetUniqueID(int side) const
{
    // Five ids per side: player 3 on side 1 is 1 * 5 + 3 = 8. Passing -1 means the player's own
    // side.
    return (side == -1 ? Side() : side) * 5 + m_ID;
}

bool cPlayer::IsOnSameTeam(const cPlayer* other) const
{
    // Compares team pointers, so a player is on the same team as himself, and two players without
    // a team also match.
    return other != nullptr && other->m_pTeam == m_pTeam;
}

// Looks at slots 0 to 3 only, which leaves out the keeper in slot 4. A null `point` measures from
// this player, and null is returned without a team or when the slots are empty.
cPlayer* cPlayer::GetClosestOpponentFielder(const zkVector3* point) const
{
    if (m_pTeam == nullptr)
        return nullptr;
    const zkVector3& from = point != nullptr ? *point : m_v3Position;
    const cTeam* other = m_pTeam->GetOtherTeam();
    cPlayer* best = nullptr;
    float bestDistance = 0.0f;
    for (int i = 0; i < 4; ++i) {
        cPlayer* p = other->GetPlayer(i);
        if (p == nullptr)
            continue;
        const float d = PlaneDistance(p->m_v3Position, from);
        if (best == nullptr || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

namespace {
// The point in the goal mouth level with `point`. With a net 6 wide, a y of 5 becomes 3 and a y of
// 1 stays 1. Without a net the x and z are 0.
zkVector3 NetLocation(const cNet* net, const zkVector3& point)
{
    zkVector3 at = net != nullptr ? net->m_v3NetLocation : zkVector3{};
    const float half = 0.5f * cNet::m_fNetWidth;
    at.y = std::clamp(point.y, -half, half);
    return at;
}
} // namespace

// The net this player's team defends; a null `point` uses the player's own position.
zkVector3 cPlayer::GetAIDefNetLocation(const zkVector3* point) const
{
    return NetLocation(m_pTeam != nullptr ? m_pTeam->m_pNet : nullptr, point != nullptr ? *point : m_v3Position);
}

// Same calculation for the opponents' net, the one to attack.
zkVector3 cPlayer::GetAIOffNetLocation(const zkVector3* point) const
{
    return NetLocation(m_pTeam != nullptr ? m_pTeam->GetOtherNet() : nullptr,
                       point != nullptr ? *point : m_v3Position);
}

void cPlayer::PlayAttackReactionSounds(float scale)
{
    // The crowd sound and an earlier hit sound are stopped before the new one starts, so repeated
    // hits don't pile up.
    g_matchSounds.Stop(MatchSoundPlayer::Crowd, CROWDSFX_EVENT_ANT_SMALL);
    if (IsTrackingSFX(CHARSFX_HIT_BODY))
        StopSFX(CHARSFX_HIT_BODY);
    else if (IsTrackingSFX(CHARSFX_HIT_BODY_BONE))
        StopSFX(CHARSFX_HIT_BODY_BONE);
    // The heavier bone sound needs a scale of at least 0.9 and a player who isn't a goalkeeper.
    Play3DSFX(scale >= 0.9f && m_eClassType != GOALIE ? CHARSFX_HIT_BODY_BONE : CHARSFX_HIT_BODY, VECTORS, scale);
    StopPlayingAllRandomCharDialogue();
    if (m_eCharacterClass != MYSTERY)
        PlayRandomCharDialogue(CHAR_DIALOGUE_GET_HIT, VECTORS, scale, -1.0f);
}

// The player owns its search, and setting a new one deletes the old. Null just clears it. The
// current search must not be passed in again, as it would be deleted and then stored.
void cPlayer::SetSpaceSearch(SpaceSearch* search)
{
    delete m_pSpaceSearch;
    m_pSpaceSearch = search;
}
