// The goalkeeper and a loose ball near its box: the table of clips that meet the ball, whether the ball is close,
// an opponent about to shoot it, the plan (save, pickup, kick, run or catch in the air), the runs, the steered
// pickup and the touch.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Goalie_local.h"
#include "global/src/ai/LooseBallAnims.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cTeam.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cmath>

using BallMath::Add;
using BallMath::Dot;
using BallMath::Scale;
using BallMath::Sub;
using BallMath::Vec;

using GoalieLocal::AsFielder;
using GoalieLocal::PlaneDistSq;

namespace {
// The trigger that marks a clip's contact with the ball (the saves use it too).
constexpr u32 kContactTrigger = 0xCF84E7CDu;

// Storage behind mpLooseBallInfo. Destroy drops the pointer and leaves these entries, and a later
// Init fills them again.
LooseBallInfo gCatches[LooseBallAnims::kNumPickups];

// The first entry has two further roles: FindLooseBallAnim falls back to it, and
// InitActionLooseBallSetup uses its contact time for the first prediction.
const s32 gLooseBallAnims[LooseBallAnims::kNumPickups] = {
    GANIM_CATCH_LO,        GANIM_PICKUP,          GANIM_PICKUP_FOOT,     GANIM_PICKUP_BACK,
    GANIM_DIVE_PICKUP_L90, GANIM_DIVE_PICKUP_L180, GANIM_DIVE_PICKUP_R90, GANIM_DIVE_PICKUP_R180};
// InitActionLooseBallSetup picks from these by index (1, 2 or 3), so the order must not change.
const s32 gLooseBallKickAnims[LooseBallAnims::kNumKicks] = {GANIM_KICK_GOAL, GANIM_RUN_KICK_GOAL,
                                                            GANIM_RUN_KICK_DRIBBLE_R, GANIM_RUN_KICK_DRIBBLE_L};
const s32 gSwatSTSAnim[LooseBallAnims::kNumSwats] = {GANIM_SWAT_BALL_R, GANIM_SWAT_BALL_L};

// The trigger visit must come first, because it supplies the pickup time at which the ball joint
// is sampled. A clip without the contact trigger keeps time 0 and is measured at its start.
void Fill(LooseBallInfo& e, s32 animID, eLooseBallAnimType type, const SaveClipSource& clips)
{
    e.mnAnimID = animID;
    e.mAnimType = type;
    e.mfPickupTime = 0.0f;
    e.mfAnimDuration = 0.0f;
    clips.VisitTriggers(animID, &LooseBallAnims::LooseBallCallback, &e);
    e.mv3PickupPos = clips.GetBallJointAt(animID, e.mfPickupTime);
    e.mfPickupDistance = std::sqrt(e.mv3PickupPos.x * e.mv3PickupPos.x + e.mv3PickupPos.y * e.mv3PickupPos.y);
    e.maPickupAngle = AIAngleOf(e.mv3PickupPos.x, e.mv3PickupPos.y);
}

// The ball fDeltaT seconds ahead (its position now when there is no prediction).
zkVector3 Predicted(float fDeltaT, zkVector3* velocity = nullptr)
{
    // The current position and velocity are loaded first, so they stand if the prediction leaves
    // them untouched.
    zkVector3 p = g_pBall->m_v3Position;
    zkVector3 v = g_pBall->m_v3Velocity;
    FakeBallWorld::GetPredictedBallPosition(fDeltaT, p, v);
    if (velocity != nullptr)
        *velocity = v;
    return p;
}
} // namespace

const LooseBallInfo* LooseBallAnims::mpLooseBallInfo = nullptr;
u32 LooseBallAnims::muNumLooseBallAnims = 0;
LooseBallInfo LooseBallAnims::mLooseBallKickInfo[kNumKicks];
LooseBallInfo LooseBallAnims::mTrapBallInfo;
LooseBallInfo LooseBallAnims::mAttackSTSInfo;
LooseBallInfo LooseBallAnims::mSwatSTSInfo[kNumSwats];

// The tables are shared, so the clips of the first player given here serve until Destroy is
// called.
void LooseBallAnims::Init(cPlayer* pPlayer)
{
    if (mpLooseBallInfo != nullptr || pPlayer == nullptr)
        return;
    Init(CharacterClips(pPlayer));
}

void LooseBallAnims::Init(const SaveClipSource& clips)
{
    // A set pointer marks the tables as filled, which makes repeated calls harmless.
    if (mpLooseBallInfo != nullptr)
        return;
    mpLooseBallInfo = gCatches;
    muNumLooseBallAnims = kNumPickups;
    for (u32 i = 0; i < kNumPickups; ++i)
        Fill(gCatches[i], gLooseBallAnims[i], LOOSEBALL_ANIM_PICKUP, clips);
    for (u32 i = 0; i < kNumKicks; ++i)
        Fill(mLooseBallKickInfo[i], gLooseBallKickAnims[i], LOOSEBALL_ANIM_KICK, clips);
    Fill(mTrapBallInfo, GANIM_TRAP_ATTACK, LOOSEBALL_ANIM_TRAP, clips);
    Fill(mAttackSTSInfo, GANIM_S2S_ATTACK_HIGH, LOOSEBALL_ANIM_ATTACK, clips);
    for (u32 i = 0; i < kNumSwats; ++i)
        Fill(mSwatSTSInfo[i], gSwatSTSAnim[i], LOOSEBALL_ANIM_SWAT, clips);
}

void LooseBallAnims::Destroy()
{
    mpLooseBallInfo = nullptr;
    muNumLooseBallAnims = 0;
}

// Stores the contact time and the clip length in the entry passed as user data. If several
// triggers match, the last one visited stands.
bool LooseBallAnims::LooseBallCallback(f32 fTime, f32 fDuration, u32 uEventID, f32, void* pUserData)
{
    if (uEventID == kContactTrigger && pUserData != nullptr) {
        auto* e = static_cast<LooseBallInfo*>(pUserData);
        e->mfPickupTime = fTime;
        e->mfAnimDuration = fDuration;
    }
    return true;
}

// v is the contact point in the keeper's own frame. Among the clips whose reach is not too long
// for that distance, the one whose pickup position is nearest in the plane wins; if none fits, the
// first clip is returned. The result is null before Init.
const LooseBallInfo* LooseBallAnims::FindLooseBallAnim(const zkVector3& v)
{
    if (mpLooseBallInfo == nullptr)
        return nullptr;
    const LooseBallInfo* best = &mpLooseBallInfo[0];
    float bestSq = 1000000.0f;
    const float reachSq = v.x * v.x + v.y * v.y + v.z * v.z + 0.2f;
    for (u32 i = 0; i < muNumLooseBallAnims; ++i) {
        const LooseBallInfo& e = mpLooseBallInfo[i];
        // A clip that reaches past the ball is skipped, with a small margin: at 1 m the limit is
        // the root of 1.2, about 1.1 m.
        if (!(reachSq > e.mfPickupDistance * e.mfPickupDistance))
            continue;
        const float d = PlaneDistSq(e.mv3PickupPos, v);
        if (d < bestSq) {
            bestSq = d;
            best = &e;
        }
    }
    return best;
}

// A negative index draws one of the swats at random, 0 gives the first and a positive index the
// second.
const LooseBallInfo* LooseBallAnims::GetSwatSTSInfo(int nIndex)
{
    if (nIndex < 0)
        return &mSwatSTSInfo[GetAIRandomState().mGoalie.mSwats.genrand(static_cast<int>(kNumSwats))];
    return &mSwatSTSInfo[nIndex == 0 ? 0 : 1];
}

// Is the ball near the box

bool Goalie::IsLooseBallClose(float fDistFromBox) const
{
    // The ball must be free, not being passed and on the keeper's half. It is then close if it
    // lies inside the box widened by fDistFromBox, or if it will cross the front or side edge of
    // that area within 0.3 s.
    if (g_pBall == nullptr)
        return false;
    const cBall& ball = *g_pBall;
    const zkVector3& b = ball.m_v3Position;
    const zkVector3& v = ball.m_v3Velocity;
    const float s = NetDirection();
    if (ball.m_pOwner != nullptr || ball.m_pPassTarget != nullptr || s * b.x < 0.0f)
        return false;
    const float boxX = std::fabs(cField::GetPenaltyBoxX(1u));
    const float boxY = cField::GetPenaltyBoxY();
    // The front edge moves towards midfield as the distance grows and stops at the halfway line.
    const float x = std::max(0.0f, boxX - fDistFromBox);
    const float y = std::max(0.0f, boxY + fDistFromBox);
    if (std::fabs(b.x) > boxX - fDistFromBox && b.x * m_v3Position.x > 0.0f && std::fabs(b.y) < boxY + fDistFromBox)
        return true;
    if (std::fabs(b.x) < x) {
        // Speed towards the goal line. A ball 1 m short of the edge at 5 m/s arrives in 0.2 s and
        // passes; at 2 m/s it needs 0.5 s and fails.
        const float vx = v.x * s;
        if (vx < 1.0f)
            return false;
        const float tx = (x - std::fabs(b.x)) / vx;
        if (tx > 0.3f)
            return false;
        if (std::fabs(b.y + tx * v.y) < y)
            return true;
    }
    if (std::fabs(b.y) > y) {
        // Positive means moving outwards, so the ball has to come in faster than 1 m/s. Below,
        // both the gap and this speed are negative: -1 over -5 gives 0.2 s.
        const float vy = v.y * (b.y < 0.0f ? -1.0f : 1.0f);
        if (vy > -1.0f)
            return false;
        const float ty = (y - std::fabs(b.y)) / vy;
        if (ty > 0.3f)
            return false;
        // The side is crossed in time, but the ball must also be past the front edge at that
        // moment.
        return (b.x + ty * v.x) * s > x;
    }
    return false;
}

// True means the shot is being dealt with and the caller must not plan anything else. False can
// still leave mpShooter set and raise the urgency.
bool Goalie::CheckForLooseBallShotInProgress()
{
    const GoalieTweaks* tw = Tweaks();
    const cNet* net = cField::GetNet(NetDirection());
    if (g_pBall == nullptr || tw == nullptr || net == nullptr || g_pBall->m_pOwner != nullptr)
        return false;
    const zkVector3& b = g_pBall->m_v3Position;
    if (PlaneDistSq(b, net->m_v3NetLocation) > tw->fLooseBallShotDistance * tw->fLooseBallShotDistance)
        return false;
    cFielder* shooter = nullptr;
    const cTeam* other = m_pTeam != nullptr ? m_pTeam->GetOtherTeam() : nullptr;
    for (int i = 0; other != nullptr && i < 4; ++i) {
        cFielder* f = AsFielder(other->GetFielder(i));
        if (f == nullptr || f->m_eActionState != ACTION_LOOSE_BALL_SHOT)
            continue;
        // If several opponents are shooting, the one nearest the ball counts.
        if (shooter == nullptr || PlaneDistSq(f->m_v3Position, b) < PlaneDistSq(shooter->m_v3Position, b))
            shooter = f;
    }
    mpShooter = shooter;
    if (shooter == nullptr)
        return false;
    // If the keeper is at least as near the ball as the shooter, it goes on to play the ball
    // itself.
    if (!(PlaneDistSq(m_v3Position, b) > PlaneDistSq(shooter->m_v3Position, b)))
        return false;
    if (IsCloseToPlane(mv3TargetPosition, m_v3Position, 1.5f)) {
        // A shoot-to-score defence or its recovery is not interrupted, yet the answer is still
        // true, so no other plan replaces it.
        if (mGoalieActionState != GOALIEACTION_STS && mGoalieActionState != GOALIEACTION_STS_RECOVER) {
            InitActionPreCrouch();
            // Set again so that it holds whatever InitActionPreCrouch does with it.
            mpShooter = shooter;
        }
        return true;
    }
    // The keeper is not yet near its target position, so it hurries there and lets the caller
    // carry on planning.
    mUrgency = URGENCY_HIGH;
    return false;
}

// Planning

void Goalie::RunToward(const zkVector3& target)
{
    const GoalieTweaks* tw = Tweaks();
    const zkVector3 d = Sub(target, m_v3Position);
    // The desired facing is set first, because the run clip is chosen from the signed turn that is
    // still to be made.
    m_aDesiredFacingDirection = AIAngleOf(d.x, d.y);
    PlayNewAnim(ChooseRunAnim(static_cast<s16>(AIAngleDelta(m_aDesiredFacingDirection, m_aActualFacingDirection)),
                              target, 1.0f));
    if (tw != nullptr)
        InitMovementFromAnimSeek(tw->fRunningDirectionSeekSpeed, tw->fRunningDirectionSeekFalloff);
}

// Makes the whole plan from the ball's present state and is called again whenever that plan may be
// stale. The tests go from urgent to ordinary: an opponent's shot, a ball flying at goal, a low
// ball, then a bouncing or high one.
void Goalie::InitActionLooseBallSetup()
{
    if (CheckForLooseBallShotInProgress())
        return;
    const GoalieTweaks* tw = Tweaks();
    if (g_pBall == nullptr || tw == nullptr || !IsLooseBallClose(tw->fLooseBallChaseDistance)) {
        InitActionMove();
        return;
    }
    cBall& ball = *g_pBall;
    // A captain's shoot-to-score keeps its own type; other balls become LOOSE_BALL from here on.
    if (ball.m_uGoalType != CAPTAIN_SHOOT_TO_SCORE)
        ball.m_uGoalType = LOOSE_BALL;
    // The touch has to be reported for the pickup and snatch cases of CollideWithBallCallback to
    // work.
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->m_CanCollideWithBall = 1;
    mbDoHeadTrack = true;
    const zkVector3 p = ball.m_v3Position;
    const zkVector3 v = ball.m_v3Velocity;
    // ActionLooseBallPursueBouncing compares this count to notice that the ball's path has changed
    // since the plan was made.
    muBallChangeCount = static_cast<u32>(ball.m_bBallPathChangeCount);
    const float speedSq = Dot(v, v);

    // A fast ball heading between the posts is a shot.
    if (const cNet* net = cField::GetNet(NetDirection());
        net != nullptr && speedSq > 100.0f && ball.m_pOwner == nullptr &&
        std::fabs(p.x) < std::fabs(m_v3Position.x) - 1.5f) {
        zkVector3 post0 = {};
        zkVector3 post1 = {};
        net->GetPostLocation(post0, 0, 0.0f);
        net->GetPostLocation(post1, 1, 0.0f);
        // The ball moved on by one second of velocity must lie in the cone from the ball to the
        // two posts. Together with the tests above, that is a ball faster than 10 m/s, at least
        // 1.5 m in front of the keeper.
        if (IsPointInCone(Add(p, v), p, post0, post1)) {
            SetDesiredSaveFacing(p);
            const float t = CalcTimeToPlane();
            // Outside this window the ball is still treated as loose and planned for below.
            if (t > 0.0f && t < 2.0f) {
                muSaveType = std::fabs(mv3TargetPosition.y) > cField::GetPenaltyBoxY() - 1.0f ? 0xFFFCu : 0xFFFFu;
                InitActionSaveSetup(true);
                return;
            }
        }
    }

    if (std::fabs(v.z) < 2.5f && p.z < 0.5f) {
        const float boxX = std::fabs(cField::GetPenaltyBoxX(1u));
        const float l = boxX + 0.35f * (std::fabs(cField::GetGoalLineX(1u)) - boxX);
        const LooseBallInfo* e = nullptr;
        // In the box, or about to enter it, the ball is taken with a pickup clip. Elsewhere it has
        // to be kicked.
        if (IsLooseBallClose(0.0f)) {
            if (LooseBallAnims::mpLooseBallInfo != nullptr) {
                // The clip is not known yet, so the contact time of the first one stands in to
                // predict where the ball will be.
                const zkVector3 at = Predicted(LooseBallAnims::mpLooseBallInfo[0].ContactSeconds());
                GetLocalPoint(mv3LocalContactPosition, at, m_v3Position, m_aActualFacingDirection);
                e = LooseBallAnims::FindLooseBallAnim(mv3LocalContactPosition);
            }
        } else {
            const cPlayer* opponent = GetClosestOpponentFielder(&p);
            // The keeper does not leave its box for a ball that an opponent is nearer to.
            if (opponent != nullptr && PlaneDistSq(m_v3Position, p) > PlaneDistSq(opponent->m_v3Position, p)) {
                if (mGoalieActionState != GOALIEACTION_MOVE)
                    InitActionMove();
                return;
            }
            // Short of the line the run kick is used. Nearer the goal line the sign of x * y tells
            // which side the ball is on: (35, 5) takes index 2 and (35, -5) index 3.
            e = &LooseBallAnims::mLooseBallKickInfo[std::fabs(p.x) < l ? 1 : p.x * p.y > 0.0f ? 2 : 3];
        }
        if (e == nullptr) {
            InitActionMove(); // no clips to meet the ball with
            return;
        }
        mpLooseBallInfo = e;
        // Predicted again, now with the contact time of the chosen clip.
        mv3TargetPosition = Predicted(e->ContactSeconds());
        const float d = std::sqrt(PlaneDistSq(m_v3Position, mv3TargetPosition));
        // Within reach plus 0.4 m the clip can start now. The distance goes along so that the clip
        // can skip the steps it does not need.
        if (d < 0.4f + e->mfPickupDistance) {
            InitActionLooseBallPickup(d, false);
            return;
        }
        zkVector3 laterVel = {};
        // A second prediction 0.1 s later shows whether the ball is moving away; if so, the keeper
        // runs after it.
        const zkVector3 later = Predicted(e->ContactSeconds() + 0.1f, &laterVel);
        if (PlaneDistSq(later, m_v3Position) > PlaneDistSq(mv3TargetPosition, m_v3Position) ||
            Dot(laterVel, laterVel) < tw->fRunningSpeed) {
            SetGoalieAction(GOALIEACTION_LOOSEBALL_PURSUE_ROLLING, 0);
            RunToward(mv3TargetPosition);
        } else if (mGoalieActionState != GOALIEACTION_MOVE) {
            InitActionMove();
        }
        return;
    }

    // A bouncing or high ball: meet it where it comes down to 3 m.
    int n = 0;
    float times[2] = {};
    // Using 85% of the running speed leaves some margin for turning and starting. The earliest of
    // the returned times is taken.
    CalcInterceptXY(m_v3Position, 0.85f * tw->fRunningSpeed, 0.5f, p, v, n, times);
    float t = n > 0 ? times[0] : -1.0f;
    for (int i = 1; i < n; ++i)
        t = std::min(t, times[i]);
    if (n > 0 && t < 5.0f) {
        zkVector3 contact = {};
        zkVector3 contactVel = {};
        const float meet = FakeBallWorld::GetPredictedHeightLimitTime(3.0f, t, contact, contactVel, false);
        if (meet >= 0.0f) {
            // A meeting point outside the box would be out of bounds for the hands, so the keeper
            // keeps its normal movement there.
            if (IsInsideGoalieBox(contact, 0.0f)) {
                SetGoalieAction(GOALIEACTION_LOOSEBALL_PURSUE_BOUNCING, 0);
                mv3TargetPosition = contact;
                mfTargetTime = meet;
                // ActionLooseBallPursueBouncing compares this with squared distances; 1 stands for
                // one metre either way.
                mfTargetDist = 1.0f;
                RunToward(contact);
            } else if (mGoalieActionState != GOALIEACTION_MOVE) {
                InitActionMove();
            }
            return;
        }
    }
    // No meeting point within 5 s was found, so the keeper heads for where the ball is now.
    RunToward(p);
}

// The runs

void Goalie::ActionLooseBallSetup(float)
{
    const GoalieTweaks* tw = Tweaks();
    if (mnOffplayPending != GOALIE_OFFPLAY_NONE || tw == nullptr || g_pBall == nullptr ||
        !IsLooseBallClose(tw->fLooseBallChaseDistance) ||
        (g_pBall->m_pOwner != nullptr && g_pBall->m_pOwner != this)) {
        InitActionMove();
        return;
    }
    // Planning anew on each step lets the clip, the contact point and the state follow the ball.
    InitActionLooseBallSetup();
}

void Goalie::ActionLooseBallPursueRolling(float fDeltaT)
{
    ActionLooseBallSetup(fDeltaT);
}

// Unlike the rolling chase, this run keeps its plan and counts down to the meeting time. It plans
// again when the ball's path changes, time runs out or the meeting point drifts.
void Goalie::ActionLooseBallPursueBouncing(float fDeltaT)
{
    if (g_pBall == nullptr || IsPassThreat() || mnOffplayPending != GOALIE_OFFPLAY_NONE || !IsLooseBallClose(0.0f) ||
        g_pBall->m_pOwner != nullptr) {
        InitActionMove();
        return;
    }
    if (static_cast<u32>(g_pBall->m_bBallPathChangeCount) != muBallChangeCount) {
        InitActionLooseBallSetup();
        return;
    }
    mfTargetTime -= fDeltaT;
    // With less than 0.1 s left and the keeper not there yet, the meeting point can no longer be
    // reached in time.
    if (mfTargetTime < 0.1f) {
        InitActionLooseBallSetup();
        return;
    }
    const zkVector3 q = Predicted(mfTargetTime);
    // Within 1 m the keeper stands idle and the catch is prepared. mfTargetTime keeps running,
    // since the catch needs it to time its clip.
    if (PlaneDistSq(m_v3Position, q) < mfTargetDist) {
        PlayNewAnim(GANIM_IDLE);
        InitMovementFromAnim(0, {}, 1.0f, false);
        GetLocalPoint(mv3LocalContactPosition, q, m_v3Position, m_aActualFacingDirection);
        InitActionLooseBallCatch();
        return;
    }
    const zkVector3 d = Sub(q, m_v3Position);
    m_aDesiredFacingDirection = AIAngleOf(d.x, d.y);
    const zkVector3 moved = Sub(q, mv3TargetPosition);
    // The new prediction lies more than 1 m from the planned point.
    if (Dot(moved, moved) > mfTargetDist) {
        InitActionLooseBallSetup();
    } else if (m_eAnimID != GANIM_RUN_FORWARD) {
        PlayNewAnim(GANIM_RUN_FORWARD);
        if (const GoalieTweaks* tw = Tweaks())
            InitMovementFromAnimSeek(tw->fRunningDirectionSeekSpeed, tw->fRunningDirectionSeekFalloff);
    }
}

// The catch in the air

void Goalie::InitActionLooseBallCatch()
{
    SetGoalieAction(GOALIEACTION_LOOSEBALL_CATCH, 0);
    // The contact is set just in front of the body, while height and side stay as predicted.
    mv3LocalContactPosition.x = 0.2f;
    mpSaveData = GoalieSave::FindBestSave(mBlendInfo, mv3LocalContactPosition, mfTargetTime, false, SAVE_TYPE_CATCH,
                                          true);
    // Cleared so that a later pickup chooses a clip of its own.
    mpLooseBallInfo = nullptr;
    if (mpSaveData == nullptr)
        InitActionLooseBallSetup();
}

// Waits in the idle clip until the catch has to begin, plays it, and takes the ball if a hand is
// near at the contact moment. Missing it leads back to ordinary movement at the end of the clip.
void Goalie::ActionLooseBallCatch(float fDeltaT)
{
    mfTargetTime -= fDeltaT;
    if (mpSaveData != nullptr && m_eAnimID == GANIM_IDLE) {
        const float contact = mBlendInfo.mfMilestoneTime[SAVE_MILESTONE_CONTACT];
        // The clip starts when the time left matches its contact time. With contact at 0.5 s and
        // 0.45 s left it begins 0.05 s in, so the hands still arrive on time; mfStartTime is the
        // earliest entry.
        if (mfTargetTime <= contact + 0.01f)
            PlayBlendedAnims(std::max(contact - mfTargetTime, mBlendInfo.mfStartTime), -1);
        return;
    }
    const cPN_SAnimController* c = m_pCurrentAnimController;
    const float t = c != nullptr ? c->GetTime() : 1.0f;
    // A missing controller gives t = 1 and leaves here, so c is not null below.
    if (mpSaveData == nullptr || t > 0.95f) {
        if (m_pBall != nullptr)
            InitActionMoveWB();
        else
            InitActionMove();
        return;
    }
    if (g_pBall == nullptr || g_pBall->m_pOwner != nullptr ||
        !c->TestTrigger(mpSaveData->mfMilestonePercent[SAVE_MILESTONE_CONTACT]))
        return;
    const auto near = [&](int joint) {
        // A negative index means there is no such joint, so that hand cannot catch.
        if (joint < 0)
            return false;
        const zkVector3 d = Sub(GetJointPosition(joint), g_pBall->m_v3Position);
        return Dot(d, d) <= 1.0f;
    };
    if (near(m_nLeftHandJointIndex) || near(m_nRightHandJointIndex)) {
        GoalieLocal::PlayReceiveSound(this, 0.4f);
        PickupBall(g_pBall);
        g_pBall->ClearShotInProgress();
        EmitGoalieCatch(this, "goalie_catch");
    }
}

// The pickup or kick

void Goalie::InitActionLooseBallPickup(float fDistance, bool bStartPickup)
{
    SetGoalieAction(GOALIEACTION_LOOSEBALL_PICKUP, 0);
    mfTargetTime = 0.0f;
    // A value of 0 or less means that the glide to the hands has not begun; InitiatePickup relies
    // on this.
    mfWaitTime = -1.0f;
    // The planner's clip is kept. Without one, for example after a catch was prepared, the clip is
    // chosen from where the ball is now.
    if (mpLooseBallInfo == nullptr && g_pBall != nullptr) {
        zkVector3 local = {};
        GetLocalPoint(local, g_pBall->m_v3Position, m_v3Position, m_aActualFacingDirection);
        mpLooseBallInfo = LooseBallAnims::FindLooseBallAnim(local);
    }
    if (const LooseBallInfo* e = mpLooseBallInfo) {
        PlayAnim(e->mnAnimID, 0.2f);
        InitMovementFromAnim(0, {}, 1.0f, false);
        if (fDistance < e->mfPickupDistance) {
            // Skips the part of the approach the keeper does not need. With a reach of 1 m, a
            // distance of 0.6 m and contact at 0.5, the clip starts at 0.2.
            mfTargetTime = (e->mfPickupDistance - fDistance) * e->mfPickupTime / e->mfPickupDistance;
            if (m_pCurrentAnimController != nullptr) {
                m_pCurrentAnimController->SetTime(m_pCurrentAnimController->GetTime());
                m_pCurrentAnimController->SetTime(mfTargetTime);
            }
        }
    }
    if (bStartPickup)
        InitiatePickup();
}

// Before contact this steers the keeper onto the ball, at contact it calls InitiatePickup, and
// then it glides the ball to the hand or turns the keeper for a kick. The checks in between give
// up when someone else has the ball.
void Goalie::ActionLooseBallPickup(float fDeltaT)
{
    if (g_pBall == nullptr)
        return;
    cBall& ball = *g_pBall;
    const cPN_SAnimController* c = m_pCurrentAnimController;
    const float t = c != nullptr ? c->GetTime() : 1.0f;
    const LooseBallInfo* e = mpLooseBallInfo;
    // A finished clip, or none to play, ends the action. The next state depends on whether the
    // ball was won.
    if (t > 0.9f || e == nullptr) {
        if (m_eAnimID == GANIM_TRAP_ATTACK)
            InitActionPursueRecover();
        else if (m_pBall != nullptr)
            InitActionMoveWB();
        else
            InitActionMove();
        return;
    }
    // For a kick the ball is owned before the foot meets it, which leaves time to turn to the
    // target. The run kick turns with a much higher rate.
    if (m_pBall != nullptr && e->mAnimType == LOOSEBALL_ANIM_KICK) {
        u16 want = m_v3Position.x > 0.0f ? 0x8000 : 0;
        if (mpPassTarget != nullptr) {
            const zkVector3 d = Sub(mpPassTarget->m_v3Position, m_v3Position);
            want = AIAngleOf(d.x, d.y);
        }
        m_aDesiredFacingDirection = want;
        const bool quick = m_eAnimID == GANIM_RUN_KICK_GOAL;
        SetFacingDirection(SeekDirection(m_aActualFacingDirection, want, quick ? 150000.0f : 25000.0f,
                                         quick ? 2000.0f : 3000.0f, fDeltaT));
    }
    if (ball.m_pOwner != this && mfWaitTime > 0.0f) {
        TacklePlayer(ball.m_pOwner);
        const float r = m_tNoPickupTimer.GetSeconds();
        if (r > 0.0f) {
            zkVector3 j = GetJointPosition(m_nBallJointIndex);
            const float line = std::fabs(cField::GetGoalLineX(1u));
            // The glide must not draw the ball over the goal line. With the line at 40 and the
            // joint at 41, both the joint target and the keeper shift back by 1.
            if (std::fabs(j.x) > line) {
                const float dx = (j.x > 0.0f ? line : -line) - j.x;
                j.x += dx;
                zkVector3 k = m_v3Position;
                k.x += dx;
                SetPosition(k);
            }
            // The part of the glide still to come: 0.075 of 0.1 gives 0.75, so the ball moves a
            // quarter of the way from where it is now.
            const float w = r / mfWaitTime;
            ball.SetPosition(Add(Scale(j, 1.0f - w), Scale(ball.m_v3Position, w)));
            if (Dot(ball.m_v3Velocity, ball.m_v3Velocity) > 64.0f)
                ball.SetVelocity(Scale(ball.m_v3Velocity, 0.3f), SPINTYPE_NONE, nullptr);
        } else {
            GoalieLocal::PlayReceiveSound(this, 0.4f);
            PickupBall(&ball);
            ball.ClearShotInProgress();
        }
    }
    // Someone else has the ball now: the keeper leaves a teammate alone and pounces on an
    // opponent.
    if (ball.m_pOwner != nullptr && ball.m_pOwner != this) {
        if (ball.m_pOwner->IsOnSameTeam(this))
            InitActionMove();
        else
            SetGoalieAction(GOALIEACTION_PURSUE_BALL_POUNCE, 0);
        return;
    }
    if (IsPassThreat()) {
        InitActionMove();
        return;
    }
    // Past this point the keeper neither holds the ball nor has a glide under way.
    if (m_pBall != nullptr || mfWaitTime > 0.0f || c == nullptr)
        return;
    const zkVector3 joint = GetJointPosition(m_nBallJointIndex);
    const zkVector3 toJoint = Sub(ball.m_v3Position, joint);
    const bool atJoint = Dot(toJoint, toJoint) < 1.0f;
    if (t >= e->mfPickupTime) {
        if (e->mAnimType == LOOSEBALL_ANIM_KICK) {
            // A kick has a single chance, at the contact trigger: the ball must be within 1 m of
            // the joint or 1.5 m of the keeper. A pickup clip keeps trying while the ball is
            // within 1 m of the joint.
            if (c->TestTrigger(e->mfPickupTime)) {
                const zkVector3 toKeeper = Sub(ball.m_v3Position, m_v3Position);
                if (atJoint || Dot(toKeeper, toKeeper) < 1.5f * 1.5f)
                    InitiatePickup();
                else
                    InitActionMove();
            }
        } else if (atJoint) {
            InitiatePickup();
        }
        return;
    }
    // Measured from the point where the clip was entered, so the steering still starts from zero
    // after a skip.
    const float span = e->mfPickupTime - mfTargetTime;
    const float s = span > 0.0f ? std::clamp((t - mfTargetTime) / span, 0.0f, 1.0f) : 1.0f;
    // Eases the steering in and out: s = 0.25 gives about 0.16 and s = 0.5 gives 0.5.
    const float p = s * s * (3.0f - 2.0f * s);
    if (p < 0.99f) {
        // Clip times are fractions, so the remainder is multiplied by the clip length to get
        // seconds.
        mv3TargetPosition = Predicted((e->mfPickupTime - t) * e->mfAnimDuration);
        TrackTarget(mv3TargetPosition, p);
    }
}

// A kick takes the ball at once and leaves it on the ground until DoPassRelease. A pickup starts
// the short glide that ActionLooseBallPickup finishes.
void Goalie::InitiatePickup()
{
    zkCallTrace::Record("Goalie::InitiatePickup", static_cast<f32>(mIndex));
    if (g_pBall == nullptr)
        return;
    cBall& ball = *g_pBall;
    const LooseBallInfo* e = mpLooseBallInfo;
    if (e != nullptr && e->mAnimType == LOOSEBALL_ANIM_KICK) {
        if (m_pBall == nullptr) {
            cPlayer* owner = ball.m_pOwner;
            if (owner != nullptr && owner->IsOnSameTeam(this)) {
                InitActionMove();
                return;
            }
            TacklePlayer(owner);
            // If the tackle has not freed the ball, its owner lets go here before the keeper takes
            // it.
            if (ball.m_pOwner != nullptr)
                ball.m_pOwner->ReleaseBall();
            // Put back after PickupBall so that the foot meets the ball where it lay, whatever
            // position the pickup gives it.
            const zkVector3 lies = ball.m_v3Position;
            PickupBall(&ball);
            ball.SetPosition(lies);
            mpPassTarget = FindOpenPassTarget();
            mbDoHeadTrack = mpPassTarget != nullptr;
        }
    } else if (mfWaitTime <= 0.0f) {
        // Both times must be equal, because ActionLooseBallPickup divides the timer by mfWaitTime
        // to get the part of the glide that is left.
        mfWaitTime = 0.1f;
        SetNoPickUpTime(0.1f);
        // Above 8 m/s the ball is slowed to half, so it does not outrun the glide to the hand.
        if (Dot(ball.m_v3Velocity, ball.m_v3Velocity) > 64.0f)
            ball.SetVelocity(Scale(ball.m_v3Velocity, 0.5f), SPINTYPE_NONE, nullptr);
        mbDoHeadTrack = false;
    }
    ball.ClearShotInProgress();
}
