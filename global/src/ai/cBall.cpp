// The gameplay ball: ownership, passes and shots in flight, timers, recovery, contacts, launches and trails.
#include "global/src/ai/cBall.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkstring_tmpl.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameEventData.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

const char* const szRegBallBlurTexture = "global/shotstreak";
const char* const szChipBallBlurTexture = "global/blueshotstreak";
const char* const szPerfectBallBlurTexture = "global/greenshotstreak";
const char* const szPerfectPassBallBlurTexture = "global/perfectpassstreak";
const char* const szShootToScoreBallBlurTexture = "global/shoottoscorestreak";
const char* const szVessaShootToScoreBallBlurTexture = "global/vessashoottoscorestreak";
const char* const szBrummShootToScoreBallBlurTexture = "global/brummshoottoscorestreak";
const char* const szTandroShootToScoreBallBlurTexture = "global/tandroshoottoscorestreak";
const char* const szZibboShootToScoreBallBlurTexture = "global/zibboshoottoscorestreak";
const char* const szQuellaShootToScoreBallBlurTexture = "global/quellashoottoscorestreak";
const char* const szSkelvinShootToScoreBallBlurTexture = "global/skshoottoscorestreak";
const char* const szGorrikShootToScoreBallBlurTexture = "global/gorrikshoottoscorestreak";
const char* const szJorvelShootToScoreBallBlurTexture = "global/jorvelshoottoscorestreak";
const char* const szMysteryShootToScoreBallBlurTexture = "global/mysshoottoscorestreak";

namespace {

constexpr float kBallRadius = 0.18f;
constexpr float kRecoverySeconds = 4.0f;  // how long a ball may stay out before it is put back
constexpr float kShotSeconds = 1.5f;      // a shot is in flight this long at most
// While this runs after a kick, CollideWithWallCallback also ignores walls.
constexpr float kKickNoPickupSeconds = 0.1f;
constexpr float kKnockLooseNoPickupSeconds = 0.33f;
constexpr float kTrailWidth = 0.18f;
constexpr s32 kTrailPoints = 30;
constexpr float kReplacedTrailFade = 0.15f;
constexpr float kEndedTrailFade = 0.5f;
constexpr float kAimTimeStep = 0.02f;     // ShootAtFast's time when none is left
constexpr u32 kGoalTypeLooseBall = 4;
constexpr u32 kGoalTypeOwnGoal = 5;
constexpr u32 kGoalTypeShootToScore = 2;
constexpr u32 kGoalTypeCaptainShootToScore = 6;

// The six effect groups a pass or shot may have started.
constexpr const char* kBallShotGroups[] = {"ball_shot_perfect",      "ball_pass_perfect",   "ball_shot_perfect_glow",
                                           "ball_pass_perfect_glow", "shoot_to_score_shot", "ball_shot_onetimer"};

// Indexed directly by team id from TEAM_VESSA to TEAM_MYSTERY, so the order of the entries has to
// follow the enum.
const char* const kCaptainTrails[] = {
    szVessaShootToScoreBallBlurTexture,  szBrummShootToScoreBallBlurTexture,  szTandroShootToScoreBallBlurTexture,
    szZibboShootToScoreBallBlurTexture,  szQuellaShootToScoreBallBlurTexture, szSkelvinShootToScoreBallBlurTexture,
    szGorrikShootToScoreBallBlurTexture, szJorvelShootToScoreBallBlurTexture, szMysteryShootToScoreBallBlurTexture};

float Length(const zkVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

zkVector3 Minus(const zkVector3& a, const zkVector3& b)
{
    return {{{a.x - b.x, a.y - b.y, a.z - b.z}}};
}

// The rotation by `angle` radians about `axis`, the axis taken as it is (not normalised).
zkQuaternion AxisRotation(const zkVector3& axis, float angle)
{
    // A unit axis gives a unit quaternion. RollingRotation's axis is shorter when the ball also
    // moves vertically, and the normalising in UpdateOrientation makes up for that.
    const float s = std::sin(0.5f * angle);
    return {{{axis.x * s, axis.y * s, axis.z * s, std::cos(0.5f * angle)}}};
}

// The rolling look of a ball moving at v for dt seconds: about (0, 0, 1) × v/|v|, by dt |v| / r.
zkQuaternion RollingRotation(const zkVector3& v, float dt)
{
    const float s = Length(v);
    // Written as a negated comparison so that a NaN speed also gives the identity; the divisions
    // below need a speed clearly above zero.
    if (!(s > 0.0001f))
        return {{{0.0f, 0.0f, 0.0f, 1.0f}}};
    const zkVector3 axis = {{{-v.y / s, v.x / s, 0.0f}}};
    // Rolling distance over radius is the angle: at speed 1.8 for 0.02 seconds the ball covers
    // 0.036, and 0.036 / 0.18 turns it by 0.2 radians.
    return AxisRotation(axis, dt * s / kBallRadius);
}

// The number of the player's human controller, or -1.
int PadOf(const cPlayer* p)
{
    const cGlobalPad* pad = p != nullptr ? p->GetGlobalPad() : nullptr;
    return pad != nullptr ? pad->m_nPadNum : -1;
}

cFielder* AsFielder(cPlayer* p)
{
    return p != nullptr && p->m_eClassType == FIELDER ? static_cast<cFielder*>(p) : nullptr;
}

Goalie* AsGoalie(cPlayer* p)
{
    return p != nullptr && p->m_eClassType == GOALIE ? static_cast<Goalie*>(p) : nullptr;
}

void PlayReceiveSound(const cPlayer* p)
{
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(BALLSFX_PASS_RECEIVE, true);
    a.UseStationaryPosVector(p->m_v3Position);
    g_matchSounds.Play(MatchSoundPlayer::Stadium, a);
}

// Event 22: `attacker` took the ball from `carrier`.
void PostSteal(cPlayer* attacker, cPlayer* carrier)
{
    if (PlayerAttackData* d = PostGameEvent<PlayerAttackData>(GE_BALL_STOLEN)) {
        d->pAttacker = attacker;
        d->nAttackerPadID = PadOf(attacker);
        d->pTarget = carrier;
        d->fAttackIntensity = 0.0f;
    }
}

// The shoot-to-score trail of a shooter: its captain's own when it is a captain or plays for the mystery team.
const char* ShootToScoreTrail(const cPlayer* shooter)
{
    if (shooter == nullptr || !GameInfoManager::Exists())
        return szShootToScoreBallBlurTexture;
    const s32 side = shooter->m_pTeam != nullptr ? shooter->m_pTeam->m_nSide : 0;
    const eTeamID team = GameInfoManager::Instance()->GetTeam(static_cast<short>(side));
    if (!shooter->IsCaptain() && team != TEAM_MYSTERY)
        return szShootToScoreBallBlurTexture;
    // No settings (-1) or an unknown team has no captain trail of its own.
    return team >= TEAM_VESSA && team <= TEAM_MYSTERY ? kCaptainTrails[team] : szShootToScoreBallBlurTexture;
}

} // namespace

cBall* g_pBall = nullptr;

cBall::cBall()
{
    // The drawable may be missing. SetVisible then does nothing and GetDrawablePosition answers
    // the gameplay position.
    m_pDrawableBall = g_matchScene.FindDrawable(zkStringHash("gameplay/ball"));
    if (m_pDrawableBall != nullptr)
        g_matchScene.MarkBallDrawable(m_pDrawableBall);
    m_pPhysicsBall = new PhysicsAIBall(kBallRadius);
    m_pPhysicsBall->m_pAIBall = this;
    m_pPhysicsBall->SetPosition(m_v3Position, WORLD_COORDINATES);
}

cBall::~cBall()
{
    // A trail nobody feeds any more would stay with the trail manager for good.
    KillBlurHandler();
    delete m_pPhysicsBall;
}

void cBall::KillBlurHandler()
{
    if (m_pBlurHandler == nullptr)
        return;
    g_matchScene.DestroyTrail(m_pBlurHandler, 0.0f);
    m_pBlurHandler = nullptr;
}

void cBall::SetPosition(const zkVector3& p)
{
    m_v3Position = p;
    zkMatrix4 identity;
    identity.SetIdentity();
    m_pPhysicsBall->SetPosition(p, WORLD_COORDINATES);
    m_pPhysicsBall->SetRotation(identity);
    // A path worked out from the old position no longer holds, so the cached one is dropped and
    // the path counter raised, as after a launch.
    FakeBallWorld::InvalidateBallCache();
    ++m_bBallPathChangeCount;
}

void cBall::WarpTo(const zkVector3& p)
{
    SetPosition(p);
    // SetPosition leaves the previous position alone, so a move from x = 0 to x = 20 would read as
    // 20 units of travel. Making both equal turns the warp into no movement.
    m_v3PrevPosition = p;
}

cFielder* cBall::GetOwnerFielder() const
{
    return AsFielder(m_pOwner);
}

Goalie* cBall::GetOwnerGoalie() const
{
    return AsGoalie(m_pOwner);
}

cFielder* cBall::GetPassTargetFielder() const
{
    return AsFielder(m_pPassTarget);
}

const zkVector3& cBall::GetAIVelocity() const
{
    return m_pOwner != nullptr ? m_pOwner->m_v3Velocity : m_v3Velocity;
}

const zkVector3& cBall::GetDrawablePosition() const
{
    return m_pDrawableBall != nullptr ? g_matchScene.DrawablePosition(m_pDrawableBall) : m_v3Position;
}

void cBall::SetVisible(bool visible)
{
    if (m_pDrawableBall == nullptr)
        return;
    g_matchScene.ShowDrawable(m_pDrawableBall, visible);
}

bool cBall::GetInNet(int& team)
{
    if (m_pOwner != nullptr) {
        // A ball carried by a fielder does not count as in the net, wherever it is. One held by a
        // goalkeeper is ruled out just while the keeper's body has its goal line flag set.
        if (m_pOwner->m_eClassType == FIELDER)
            return false;
        if (const Goalie* keeper = GetOwnerGoalie()) {
            const PhysicsGoalie* body = keeper->GetPhysicsGoalie();
            if (body != nullptr && body->m_CanCollidedWithGoalLine)
                return false;
        }
    }
    if (!m_pPhysicsBall->mbIsInsideNet)
        return false;
    // The result can be true with team still -1, when the ball is inside a net but neither side's
    // net passes the test below. On a false result team is left untouched.
    team = -1;
    for (int i = 0; i < 2; ++i) {
        const cNet* net = g_pTeams[i] != nullptr ? g_pTeams[i]->m_pNet : nullptr;
        // The product is positive on the net's own side: with the ball at x = -40, a net of
        // direction -1 gives 40 and one of direction 1 gives -40. The index is thus that of the
        // team whose net holds the ball.
        if (net != nullptr && m_v3Position.x * net->m_fDirection > 1.0f)
            team = i;
    }
    // A goalkeeper carried the ball into its own net.
    if (GetOwnerGoalie() != nullptr && m_uGoalType != kGoalTypeShootToScore &&
        m_uGoalType != kGoalTypeCaptainShootToScore)
        m_uGoalType = kGoalTypeOwnGoal;
    mbCanDamage = false;
    mpDamageTarget = nullptr;
    return true;
}

void cBall::Update(float dt)
{
    // Outside normal play and overtime the timers stand still, so a shot or a pickup ban resumes
    // with the time it had left.
    if (g_pGame == nullptr || (g_pGame->m_eGameState != cGame::GS_GAMEPLAY && g_pGame->m_eGameState != cGame::GS_OVERTIME))
        return;
    m_tNoPickupTimer.Countdown(dt, 0.0f);
    // When the shot timer runs out, the shot's flags, trail and effects are cleared. The pass
    // timer further down merely runs out; the target stays until ClearPassTarget is called.
    if (m_tShotTimer.m_uPackedTime != 0 && m_tShotTimer.Countdown(dt, 0.0f))
        ClearShotInProgress();
    if (m_tPassTargetTimer.m_uPackedTime != 0)
        m_tPassTargetTimer.Countdown(dt, 0.0f);
}

void cBall::PostPhysicsUpdate(float dt)
{
    zkCallTrace::Record("cBall::PostPhysicsUpdate", dt);
    // Saved before the body is read, so that the two positions span exactly this step.
    // SteerTowardDamageTarget takes the step's movement from them.
    m_v3PrevPosition = m_v3Position;
    m_pPhysicsBall->GetPosition(&m_v3Position);
    m_pPhysicsBall->GetLinearVelocity(&m_v3Velocity);
    // A clear requested through this flag waits until the step's results have been read, then runs
    // once.
    if (mbClearPassAndShotAfterStep) {
        mbClearPassAndShotAfterStep = false;
        ClearShotInProgress();
        ClearPassTarget();
    }
    // Recovery and steering can both move the ball, so they run before the trail point is added;
    // otherwise the trail would show a place the ball has left.
    RecoverOutOfBounds();
    if (mbCanDamage && mpDamageTarget != nullptr)
        SteerTowardDamageTarget();
    UpdateOrientation(dt);
    if (m_pBlurHandler != nullptr)
        g_matchScene.AddTrailPoint(m_pBlurHandler, m_v3Position, m_v3Velocity);
}

void cBall::UpdateOrientation(float dt)
{
    zkQuaternion dq = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
    if (m_pOwner == nullptr) {
        // A free ball shows its physical spin when it was launched with one or its spin timer
        // runs; otherwise it is drawn as rolling along its velocity. A spin of 10 radians per
        // second over 0.02 seconds turns it by 0.2 radians.
        if (m_pPhysicsBall->m_bUseAngularVel || m_pPhysicsBall->m_fSpinTimer > 0.0f) {
            zkVector3 w;
            m_pPhysicsBall->GetAngularVelocity(&w);
            const float len = Length(w);
            if (len > 0.01f)
                dq = AxisRotation({{{w.x / len, w.y / len, w.z / len}}}, len * dt);
        } else {
            dq = RollingRotation(m_v3Velocity, dt);
        }
    } else {
        // Being carried ends the spin given at launch; LaunchWithSpin turns the flag on again.
        m_pPhysicsBall->SetUseAngularVelocity(false);
        // In this mode the orientation is taken whole from the owner's animation, so the step
        // rotation must not be added on top.
        if (m_pOwner->m_eBallRotationMode == BRM_ANIMATED) {
            m_pOwner->GetAnimatedBallOrientation(m_qOrientation);
            return;
        }
        dq = RollingRotation(m_v3Velocity, dt);
    }
    zkQuaternion q;
    zkMultQuat(q, dq, m_qOrientation);
    // Repeated products drift away from unit length, so the result is normalised on each step.
    zkQuatNormalize(m_qOrientation, q);
}

// Bends the last step toward the damage target. The step actually made is blended with one aimed
// at the target, the velocity is projected onto the blend and raised to a minimum speed, and both
// results are written back to the physics body.
void cBall::SteerTowardDamageTarget()
{
    zkVector3 c = m_v3Position;
    zkVector3 b = m_v3PrevPosition;
    // Lifting both ends to 0.3 removes small height changes near the ground: heights of 0.18 and
    // 0.25 both become 0.3, and the step is level.
    c.z = std::max(c.z, 0.3f);
    b.z = std::max(b.z, 0.3f);
    const zkVector3 m = Minus(c, b);
    zkVector3 d = Minus(mpDamageTarget->m_v3Position, b);
    const float mLen = Length(m);
    const float dLen = Length(d);
    // A ball resting on its target has nowhere to be steered.
    if (dLen == 0.0f)
        return;
    // The aimed step is cut to the length of the real one, so steering does not speed the ball
    // past a distant target. Its height stays unscaled because the blend below uses just x and y
    // of it.
    if (dLen >= mLen) {
        d.x *= mLen / dLen;
        d.y *= mLen / dLen;
    }
    // The pull grows as the target gets nearer: weight 0.5 from 5 units outward, 0.75 at 2.5, and
    // close to 1 on arrival.
    const float k = dLen < 5.0f ? 0.5f + 0.5f * (1.0f - dLen / 5.0f) : 0.5f;
    const zkVector3 n = {{{(1.0f - k) * m.x + k * d.x, (1.0f - k) * m.y + k * d.y, m.z}}};
    const float n2 = n.x * n.x + n.y * n.y + n.z * n.z;
    if (n2 == 0.0f)
        return;
    // This projects the velocity onto the blended step. With velocity (10, 0, 0) and step (0.3,
    // 0.4, 0), s is 3 / 0.25 = 12, which gives (3.6, 4.8, 0), of length 6. The minimum below then
    // stretches it to (12, 16, 0). The vertical speed is not projected but kept.
    const float s = (m_v3Velocity.x * n.x + m_v3Velocity.y * n.y + m_v3Velocity.z * n.z) / n2;
    zkVector3 v = {{{s * n.x, s * n.y, m_v3Velocity.z}}};
    const float vLen = Length(v);
    if (vLen == 0.0f)
        return;
    if (vLen < 20.0f) {
        v.x *= 20.0f / vLen;
        v.y *= 20.0f / vLen;
        v.z *= 20.0f / vLen;
    }
    m_v3Position = {{{b.x + n.x, b.y + n.y, b.z + n.z}}};
    // Close to the ground a downward speed is dropped, so that the steered ball is not driven into
    // the floor.
    if (m_v3Position.z < 0.4f && v.z < 0.0f)
        v.z = 0.0f;
    m_v3Velocity = v;
    zkMatrix4 identity;
    identity.SetIdentity();
    // The body has to receive the steered state too, or the next PostPhysicsUpdate would read back
    // the unsteered one.
    m_pPhysicsBall->SetPosition(m_v3Position, WORLD_COORDINATES);
    m_pPhysicsBall->SetRotation(identity);
    m_pPhysicsBall->SetLinearVelocity(v);
    FakeBallWorld::InvalidateBallCache();
    ++m_bBallPathChangeCount;
}

void cBall::RecoverOutOfBounds()
{
    const float now = MatchClock::mSimulationTime;
    // Zero or less means that no valid time has been noted yet. The first check just starts the
    // clock, since measuring from zero could count as a long absence.
    if (fLastValidPosTime <= 0.0f) {
        fLastValidPosTime = now;
        return;
    }
    zkVector3& p = m_v3Position;
    // The margins let the ball go 0.5 past the goal line and 1.0 past the sideline before it
    // counts as out. The absolute values rely on a field centred on the origin.
    const bool out = std::fabs(p.x) > cField::GetGoalLineX(1u) + 0.5f || std::fabs(p.y) > cField::GetSidelineY(1u) + 1.0f ||
                     p.z < 0.0f || p.z > 50.0f;
    if (!out) {
        // Each valid check renews the time, so just an unbroken absence counts. With the last
        // valid time at 10.0, the ball is put back at the first check after 14.0.
        fLastValidPosTime = now;
        return;
    }
    if (now - fLastValidPosTime <= kRecoverySeconds)
        return;
    // The ball goes to the nearest point on or within the lines, at a height of 0 to 1, and stops.
    // That point passes the test above, so the next check renews the valid time.
    p.x = std::clamp(p.x, cField::GetGoalLineX(0u), cField::GetGoalLineX(1u));
    p.y = std::clamp(p.y, cField::GetSidelineY(0u), cField::GetSidelineY(1u));
    p.z = std::clamp(p.z, 0.0f, 1.0f);
    m_pPhysicsBall->SetPosition(p, WORLD_COORDINATES);
    m_pPhysicsBall->SetLinearVelocity(zkVector3{});
}

void cBall::SetOwner(cPlayer* p)
{
    m_pOwner = p;
    m_pLastTouch = p;
    // Taking the ball completes or breaks off the pass, so its target, voice, trail and effects
    // end here.
    ClearPassTarget();
    // Goalkeepers are not made potential scorers. A null player is passed on, because AsGoalie
    // gives null for it as well.
    if (g_pGame != nullptr && AsGoalie(p) == nullptr)
        g_pGame->SetPotentialScorer(p);
    // Curve, chip and damage belong to the flight that has just ended; left on, they would carry
    // over to the next launch.
    m_pPhysicsBall->m_bUseMagnusEffect = false;
    mbCanDamage = false;
    mbIsChipShot = false;
    mpDamageTarget = nullptr;
}

void cBall::ClearOwner()
{
    // Shoot finds the opposing goalkeeper through the previous owner, and the end of a perfect
    // pass is reported in that player's name. The owner must therefore be released here before
    // Shoot is called.
    m_pPrevOwner = m_pOwner;
    m_pOwner = nullptr;
    m_pPhysicsBall->EnableCollisions();
    m_v3PrevPosition = m_v3Position;
    // Position and velocity are taken from the body at once, so that a launch following directly
    // starts from its current state and not from that of the last step.
    m_pPhysicsBall->GetPosition(&m_v3Position);
    m_pPhysicsBall->GetLinearVelocity(&m_v3Velocity);
    RecoverOutOfBounds();
    ++m_bBallPathChangeCount;
}

void cBall::SetPassTarget(cPlayer* pNewPassTarget, const zkVector3& v3PassIntercept, bool)
{
    m_pPassTarget = pNewPassTarget;
    m_v3PassIntercept = v3PassIntercept;
}

void cBall::PostPassEvent(u32 id, cPlayer* passer, cPlayer* target)
{
    if (PassBallData* d = PostGameEvent<PassBallData>(id)) {
        d->pPasser = passer;
        d->pTarget = target;
        d->mPasserControllerID = PadOf(passer);
    }
}

void cBall::ClearBallEffects()
{
    // The slowed sound is undone before the time scale is reset, because this test reads the
    // scale.
    if (MatchClock::mTimeScale < 1.0f) {
        if (mbIsPerfectPass)
            g_matchSounds.Stop(MatchSoundPlayer::Stadium, WORLDSFX_FILTER_START);
        g_matchSounds.FadeFilterFromCurrentToZero();
    }
    MatchClock::mTimeScale = 1.0f;
    if (m_pBlurHandler != nullptr) {
        g_matchScene.DestroyTrail(m_pBlurHandler, kEndedTrailFade);
        m_pBlurHandler = nullptr;
    }
    for (const char* group : kBallShotGroups)
        KillBallShot(group);
    // Posted while the flag is still set and cleared right after. Callers often run this method
    // twice in a row, through ClearPassTarget and ClearShotInProgress, and the second run then
    // posts nothing.
    if (mbIsPerfectPass)
        PostPassEvent(GE_PERFECT_PASS_OVER, m_pPrevOwner, nullptr);
    mbIsPerfectPass = false;
    mbIsVolleyPass = false;
}

void cBall::ClearShotInProgress()
{
    m_tShotTimer.SetSeconds(0.0f);
    mbIsShootToScoreShot = false;
    mbIsPerfectShot = false;
    ClearBallEffects();
}

void cBall::ClearPassTarget()
{
    ClearBallEffects();
    m_pPassTarget = nullptr;
    m_v3PassIntercept = zkVector3{};
    m_tPassTargetTimer.SetSeconds(0.0f);
    // A voice id of 0 means no sound is held; resetting it keeps a later call from stopping the
    // same id again.
    if (m_uVoiceID != 0) {
        g_matchSounds.StopSFX(static_cast<u32>(m_uVoiceID));
        m_uVoiceID = 0;
    }
}

void cBall::CollideWithWallCallback()
{
    // A ball kicked close to a wall may touch it at once, and that must not end the pass or shot.
    // Ground contact has no such grace period.
    if (m_tNoPickupTimer.m_uPackedTime != 0)
        return;
    ClearPassTarget();
    ClearShotInProgress();
}

void cBall::CollideWithGroundCallback()
{
    ClearPassTarget();
    ClearShotInProgress();
}

// Settles a touch in three stages: a shot or pass in flight ends first, then a carrier and an
// opponent contest the ball, and last the touch is recorded. The later stages see the results of
// the earlier ones.
void cBall::CollideWithCharacterCallback(cPlayer* p)
{
    if (m_tShotTimer.m_uPackedTime != 0) {
        ClearShotInProgress();
        if (p->m_eClassType != GOALIE)
            PlayReceiveSound(p);
    }
    // Both roles are fixed before the handling below, which can change the owner; the test of
    // m_pOwner near the end looks at the outcome instead.
    cFielder* carrier = GetOwnerFielder();
    cFielder* toucher = AsFielder(p);
    // A touch by the intended target ends the pass as well; the receiving sound here is for a
    // player of another team.
    if (m_pPassTarget != nullptr) {
        if (m_pPassTarget->m_pTeam != p->m_pTeam)
            PlayReceiveSound(p);
        ClearPassTarget();
        m_uGoalType = kGoalTypeLooseBall;
        if (toucher != nullptr && toucher->IsSlideTackling())
            toucher->DoAwardPowerupStuff(AWARD_POWERUP_INTERCEPT_PASS, 0.0f);
    }
    if (carrier != nullptr && toucher != nullptr && toucher->m_pTeam != carrier->m_pTeam) {
        carrier->TestCollisionForInvicibility(toucher);
        if (toucher->IsSlideTackling()) {
            // The tackle point: the front of the tackler's capsule along its facing.
            const float radius = toucher->m_pTweaks != nullptr ? toucher->m_pTweaks->fPhysCapsuleRadius : 0.3f;
            // Angles have 65536 steps to a turn, so 16384 becomes about 1.571 radians, a quarter
            // turn.
            const float facing = static_cast<float>(toucher->m_aActualFacingDirection) * (6.28318531f / 65536.0f);
            const zkVector3 k = {{{toucher->m_v3Position.x + radius * std::cos(facing),
                                   toucher->m_v3Position.y + radius * std::sin(facing), toucher->m_v3Position.z}}};
            // 0x2000 is 45 degrees. The slides count as head-on when the carrier faces the tackle
            // point within that angle to either side; a sliding carrier hit from elsewhere is
            // handled in the next branch.
            if (carrier->IsSlideTackling() && std::abs(static_cast<int>(carrier->GetFacingDeltaToPosition(k))) < 0x2000) {
                // Two slides into each other: the strictly faster one wins.
                if (carrier->m_fActualSpeed < toucher->m_fActualSpeed) {
                    carrier->InitActionSlideAttackReact(toucher, false);
                    toucher->SetSlideAttackSuccessFlag();
                    toucher->PickupBall(this);
                    PostSteal(toucher, carrier);
                } else {
                    toucher->InitActionSlideAttackReact(carrier, false);
                    carrier->SetSlideAttackSuccessFlag();
                }
            } else {
                // Read before the reaction starts, since that can end the carrier's slide. Against
                // a sliding carrier the tackler wins the ball just when CanPickupBall agrees;
                // otherwise it takes it outright.
                const bool mustAsk = carrier->IsSlideTackling();
                carrier->InitActionSlideAttackReact(toucher, false);
                toucher->DoPenaltyCardBooking(carrier, PEN_TYPE_SLIDE_WITH_BALL);
                toucher->SetSlideAttackSuccessFlag();
                if (!mustAsk || toucher->CanPickupBall(this)) {
                    toucher->PickupBall(this);
                    PostSteal(toucher, carrier);
                }
            }
        } else if (carrier->IsSlideTackling()) {
            // A standing or running opponent who meets a sliding carrier is the one knocked back,
            // and the carrier keeps the ball.
            toucher->InitActionSlideAttackReact(carrier, false);
            carrier->SetSlideAttackSuccessFlag();
        } else if (carrier->IsBallAwayFromCarrier() && !toucher->IsFallenDown(0.0f)) {
            // The ball is ahead of its carrier and can be poked away, so it is released before the
            // outcome is chosen. An opponent who is running or sliding, not frozen, and faces the
            // ball within 90 degrees (0x4000) takes it; otherwise it bounces off with the
            // opponent's velocity.
            carrier->ReleaseBall();
            const bool running =
                toucher->m_eActionState == ACTION_RUNNING || toucher->m_eActionState == ACTION_SLIDE_ATTACK;
            if (!toucher->IsFrozen() && running &&
                std::abs(static_cast<int>(toucher->GetFacingDeltaToPosition(m_v3Position))) < 0x4000) {
                toucher->PickupBall(this);
                PostSteal(toucher, carrier);
                toucher->InitActionRunningWB(false);
            } else {
                carrier->ShootBallDueToContact(toucher->m_v3Velocity);
                // Both players are barred for a third of a second, or one of them would collect
                // the ball again on the spot.
                carrier->SetNoPickUpTime(kKnockLooseNoPickupSeconds);
                toucher->SetNoPickUpTime(kKnockLooseNoPickupSeconds);
            }
            carrier->InitDesire(FIELDERDESIRE_FINISH_ACTION, 0.5f, -1.0f, fvNotSet, fvNotSet);
        }
    }
    if (m_pOwner == nullptr) {
        m_pLastTouch = p;
        FakeBallWorld::InvalidateBallCache();
        ++m_bBallDeflectCount;
    }
    ++m_bBallPathChangeCount;
    // A fielder's touch moves the shot origin to the point of contact; a goalkeeper's touch leaves
    // it where it was.
    if (toucher != nullptr)
        m_v3ShotOrigin = m_v3Position;
}

void cBall::LaunchWithSpin(const zkVector3& v, eSpinType spin, const zkVector3* angular)
{
    m_v3Velocity = v;
    m_pPhysicsBall->SetLinearVelocity(v);
    zkVector3 w = {};
    switch (spin) {
    case SPINTYPE_BACK:
    case SPINTYPE_FORWARD: {
        // A horizontal axis across the flight, growing with the horizontal speed.
        float s = 0.5f + zkRandomf(2.0f, &zkDefaultSeed);
        if (spin == SPINTYPE_BACK)
            s = -s;
        // With velocity (10, 0, 0) and s = 1.5 the spin is (0, 15, 0), the same sense as rolling
        // forward; for backspin s is negative and gives (0, -15, 0).
        w = {{{-s * v.y, s * v.x, 0.0f}}};
        break;
    }
    case SPINTYPE_ROLLING:
        m_pPhysicsBall->CalcAngularFromLinearVelocity(w);
        w = {{{0.92f * w.x, 0.92f * w.y, 0.92f * w.z}}};
        break;
    case SPINTYPE_PARAMETER:
        // Without a vector the spin stays zero, as when ShootRelease is called with this type.
        if (angular != nullptr)
            w = *angular;
        break;
    case SPINTYPE_NONE:
    default: break;
    }
    zkMatrix4 identity;
    identity.SetIdentity();
    m_pPhysicsBall->SetAngularVelocity(w);
    // Makes UpdateOrientation show this spin, even a zero one, instead of a rolling look until
    // someone owns the ball.
    m_pPhysicsBall->SetUseAngularVelocity(true);
    m_pPhysicsBall->SetRotation(identity);
    FakeBallWorld::InvalidateBallCache();
    ++m_bBallPathChangeCount;
    m_v3ShotOrigin = m_v3Position;
}

void cBall::ShootRelease(const zkVector3& v3Velocity, eSpinType SpinType)
{
    LaunchWithSpin(v3Velocity, SpinType, nullptr);
    m_pPhysicsBall->m_bUseMagnusEffect = false;
    mbCanDamage = false;
    mbIsChipShot = false;
    mpDamageTarget = nullptr;
}

// Unlike ShootRelease, this leaves the curve, the chip flag and the damage target as they are, so
// it can redirect a flight without ending its special effects.
void cBall::SetVelocity(const zkVector3& v3Velocity, eSpinType SpinType, const zkVector3* pv3AngularVelocity)
{
    LaunchWithSpin(v3Velocity, SpinType, pv3AngularVelocity);
}

void cBall::Shoot(const zkVector3& v3Velocity, const zkVector3& v3AngularVelocity, eSpinType SpinType,
                  bool bIsShoot2Score, bool bIsPerfect, bool bIsChipShot)
{
    // The shooter has released the ball already: the previous owner shot. A scripted shot has none and warns
    // no goalkeeper.
    Goalie* keeper = nullptr;
    if (m_pPrevOwner != nullptr && m_pPrevOwner->m_pTeam != nullptr)
        if (const cTeam* other = m_pPrevOwner->m_pTeam->GetOtherTeam())
            keeper = other->GetGoalie();

    LaunchWithSpin(v3Velocity, SpinType, &v3AngularVelocity);
    m_tNoPickupTimer.SetSeconds(kKickNoPickupSeconds);
    m_tShotTimer.SetSeconds(kShotSeconds);
    mbIsChipShot = bIsChipShot;
    mbIsShootToScoreShot = bIsShoot2Score;
    mbIsPerfectShot = bIsPerfect;
    m_pShooter = nullptr;

    // The curve flag and m_v3ShotTarget must be set before the call, as nothing here sets them.
    // The ball has already been launched above because the prediction needs it moving with its
    // spin.
    if (m_pPhysicsBall->m_bUseMagnusEffect) {
        // Turn the launch so that the curving path meets the target at the target's distance.
        const zkVector3 aim = Minus(m_v3ShotTarget, m_v3Position);
        // Starts at the ball, so a prediction that leaves it unchanged gives a zero path and the
        // turn is skipped.
        zkVector3 predicted = m_v3Position;
        zkVector3 predictedVelocity = {};
        FakeBallWorld::GetPredictedPosAtDistance(Length(aim), predicted, predictedVelocity);
        const zkVector3 travelled = Minus(predicted, m_v3Position);
        if (Length(aim) > 0.0f && Length(travelled) > 0.0f) {
            zkQuaternion q;
            // The launch is turned by the angle between where the curve leads and where the target
            // lies: if the path ends 5 degrees to the left, the launch goes 5 degrees further
            // right. The speed stays the same.
            GetRotationBetweenVectors(q, travelled, aim);
            RotateVector(m_v3Velocity, v3Velocity, q);
        }
        if (m_v3Velocity.z < 1.0f && m_v3Position.z < 1.0f)
            m_v3Velocity.z = 1.0f;
        // A curving shot from the touchline always leaves it inward.
        const float s = cField::GetSidelineY(1u);
        // With the sideline at 30, a ball at y = 29.7 moving outward at 4 is set to -0.1; at y =
        // -29.7 the mirrored case gives 0.1. A ball already moving inward faster than that is left
        // alone.
        if (m_v3Position.y > s - 0.5f && m_v3Velocity.y > -0.1f)
            m_v3Velocity.y = -0.1f;
        else if (m_v3Position.y < 0.5f - s && m_v3Velocity.y < 0.1f)
            m_v3Velocity.y = 0.1f;
        // Replaces the unturned velocity that LaunchWithSpin gave the body, and drops the path
        // predicted from it.
        m_pPhysicsBall->SetLinearVelocity(m_v3Velocity);
        FakeBallWorld::InvalidateBallCache();
    }

    if (keeper != nullptr) {
        if (bIsShoot2Score)
            keeper->InitActionSTSSetup();
        else
            keeper->InitActionSaveSetup(true);
    }
}

// Solves the flight equation for the launch velocity that reaches the target after the desired
// time. It just fills v3Vel; the caller has to launch the ball. The drag constant must not be
// zero, since it is a divisor.
void cBall::ShootAtFast(zkVector3& v3Vel, const zkVector3& v3Target, float fDesiredTime) const
{
    // Gravity plus linear drag: x(t) = P + v∞ t + (v − v∞)(1 − e^(−kt)) / k, with v∞ = (0, 0, g / k).
    const float k = g_BallAirResistance;
    const float g = 1.025f * m_pPhysicsBall->m_Gravity;
    // 1 − e would be 0 without time to fly.
    const float t = fDesiredTime > 0.0f ? fDesiredTime : kAimTimeStep;
    const float oneMinusE = 1.0f - Exp(-k * t);
    const zkVector3& p = m_v3Position;
    // With k = 0.5, one second and 10 units to cover, this is 5 / 0.393, about 12.7, where 10
    // would do without drag.
    v3Vel.x = k * (v3Target.x - p.x) / oneMinusE;
    v3Vel.y = k * (v3Target.y - p.y) / oneMinusE;
    // g is signed and negative for a downward pull. For a target at the same height with g = -10,
    // k = 0.5 and one second, this is 0.5 * 20 / 0.393 - 20, about 5.4, against 5 without drag.
    v3Vel.z = k * (v3Target.z - p.z - g * t / k) / oneMinusE + g / k;
}

void cBall::SetPerfectPass(bool bFlag, bool bNoEvent)
{
    // Setting the flag to the value it has posts nothing. The start names the current owner as
    // passer, so it has to be reported before the ball is released; the end names the previous
    // owner.
    if (bFlag != mbIsPerfectPass && !bNoEvent) {
        if (bFlag)
            PostPassEvent(GE_PERFECT_PASS, m_pOwner, m_pPassTarget);
        else
            PostPassEvent(GE_PERFECT_PASS_OVER, m_pPrevOwner, nullptr);
    }
    mbIsPerfectPass = bFlag;
}

void cBall::InitiateBallBlur(eBallShotEffectType eNewBallEffect, cPlayer* pFielder)
{
    // The ball feeds one trail at a time. The old one is handed over to fade out quickly, and its
    // pointer is dropped before a new one is made.
    if (m_pBlurHandler != nullptr) {
        g_matchScene.DestroyTrail(m_pBlurHandler, kReplacedTrailFade);
        m_pBlurHandler = nullptr;
    }
    const char* texture = szRegBallBlurTexture;
    float width = kTrailWidth;
    s32 points = kTrailPoints;
    bool additive = true;
    switch (eNewBallEffect) {
    case BALL_EFFECT_S2S_SUPER_SHOT:
    case BALL_EFFECT_S2S_SHOT: {
        // The super shot uses the common shoot-to-score texture whoever shoots; the ordinary one
        // may get the captain's own.
        texture = eNewBallEffect == BALL_EFFECT_S2S_SHOT ? ShootToScoreTrail(pFielder) : szShootToScoreBallBlurTexture;
        const GameTweaks* tweaks = g_pGame != nullptr ? g_pGame->m_pGameTweaks : nullptr;
        width = tweaks != nullptr ? tweaks->fShootToScoreBallBlurWidth : 0.3f;
        points = tweaks != nullptr ? tweaks->nShootToScoreBallBlurLength : 30;
        break;
    }
    case BALL_EFFECT_PERFECT_SHOT: texture = szPerfectBallBlurTexture; break;
    case BALL_EFFECT_PERFECT_PASS: texture = szPerfectPassBallBlurTexture; break;
    case BALL_EFFECT_CHIP_SHOT: texture = szChipBallBlurTexture; break;
    default: additive = false; break;
    }
    char name[32];
    // The longest names above have 31 characters and fill this buffer exactly with their
    // terminator; a longer texture name would need a larger one.
    zkStrNCpy(name, texture, sizeof(name));
    m_pBlurHandler = g_matchScene.NewTrail(name, width, points, additive);
}

void CreateBall()
{
    // An existing ball is destroyed first, so a repeated call replaces the ball and leaks neither
    // its body nor its trail.
    DestroyBall();
    g_pBall = new cBall();
}

void DestroyBall()
{
    if (g_pBall == nullptr)
        return;
    zkCallTrace::Record("DestroyBall");
    delete g_pBall;
    // Cleared so that a second call, such as the one CreateBall makes, finds nothing to delete.
    g_pBall = nullptr;
}
