// The goalkeeper's saves: the plane the ball will cross, the choice and timing of the save, moving before it,
// the save with its catch, the failing saves, the chip-shot stumble, the recovery, and every touch of the ball or
// a player.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/Goalie_local.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/physics/PhysicsBall_local.h"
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

using GoalieLocal::Length;
using GoalieLocal::PlaneDistSq;

namespace {
// Serves both as the sideways miss below which no step is worth making and as the distance to the
// contact plane at which a step is finished.
constexpr float gfRepositionThreshold = 0.15f;
constexpr float gfReposMult = 1.8f;

// The keeper's own net (the one on its side of the field).
const cNet* OwnNet(float direction)
{
    return cField::GetNet(direction);
}
} // namespace

// Chooses the facing that defines the keeper's local frame for a save, so it must run before a
// point is converted to that frame. Near or behind a goal line he faces straight into the field.
// Elsewhere he faces the ball, with corrections for a ball beside the goal or very close to him.
void Goalie::SetDesiredSaveFacing(const zkVector3& b)
{
    const float gx = std::fabs(cField::GetGoalLineX(1.0f));
    if (m_v3Position.x > gx - 0.1f) {
        m_aDesiredFacingDirection = 0x8000;
        return;
    }
    if (m_v3Position.x < 0.1f - gx) {
        m_aDesiredFacingDirection = 0;
        return;
    }
    zkVector3 d = Sub(b, m_v3Position);
    zkVector3 dir = d;
    const cNet* net = OwnNet(NetDirection());
    if (net != nullptr) {
        zkVector3 p0 = {};
        zkVector3 p1 = {};
        net->GetPostLocation(p0, 0, 0.5f);
        net->GetPostLocation(p1, 1, 0.5f);
        const zkVector3 a = Sub(p0, m_v3Position);
        const zkVector3 c = Sub(p1, m_v3Position);
        const float da = Dot(d, a);
        const float dc = Dot(d, c);
        if (da > 0.0f || dc > 0.0f) {
            // The ball lies beside the goal: face square to the nearer post's line, away from the other post.
            const zkVector3& near = da >= dc ? a : c;
            const zkVector3& other = da >= dc ? c : a;
            dir = Vec(-near.y, near.x, 0.0f);
            if (dir.x * other.x + dir.y * other.y > 0.0f)
                dir = Vec(near.y, -near.x, 0.0f);
        }
        if (Length(d) < 1.2f) {
            const float n = Length(dir);
            const zkVector3 fromNet = Sub(b, net->m_v3NetLocation);
            const float m = Length(fromNet);
            // Both directions are scaled to length 0.5 before they are added, so they count
            // equally however long they were. A zero length cannot be scaled and leaves dir
            // unchanged.
            if (n > 0.0f && m > 0.0f)
                dir = Add(Scale(dir, 0.5f / n), Scale(fromNet, 0.5f / m));
        }
    }
    m_aDesiredFacingDirection = AIAngleOf(dir.x, dir.y);
}

// Predicts when the ball crosses the plane in front of the keeper, and on the way sets the desired
// facing, the crossing point and, for a positive time, the local contact position and velocity
// that ChooseSave reads. The facing comes first because the plane is built from it. Callers treat
// zero or less as no crossing.
float Goalie::CalcTimeToPlane()
{
    if (g_pBall == nullptr)
        return -1.0f;
    SetDesiredSaveFacing(g_pBall->m_v3Position);
    zkVector4 plane = {};
    MakePerpendicularPlane(m_v3Position, m_aDesiredFacingDirection, plane, 0.2f);
    zkVector3 vel = {};
    float t = FakeBallWorld::GetPredictedPlaneIntersectTime(plane, mv3TargetPosition, vel);
    // A crossing behind the goal line comes too late to save, so it counts as none.
    if (std::fabs(mv3TargetPosition.x) > std::fabs(cField::GetGoalLineX(1.0f)))
        t = -1.0f;
    if (t > 0.0f) {
        GetLocalPoint(mv3LocalContactPosition, mv3TargetPosition, m_v3Position, m_aDesiredFacingDirection);
        // A velocity has no place in the field: the zero origin leaves only the turn into the
        // keeper's frame.
        GetLocalPoint(mv3LocalContactVelocity, vel, {}, m_aDesiredFacingDirection);
    }
    return t;
}

// Looks first for a real save in the contact point's own cell that fits within t. If there is
// none, or the keeper is meant to miss, it takes a failing save, provided the caller allows one.
// Returns the time until the ball meets the chosen save, or -1 with mpSaveData null. It may move
// mv3LocalContactPosition, so a caller that tries again must restore it.
float Goalie::ChooseSave(float t, u32 uSaveType, bool bFromTakeoff, bool bFindFailSave)
{
    const GoalieTweaks* tw = Tweaks();
    float time = t;
    if (mbShouldMiss) {
        time = t + (tw != nullptr ? tw->fSaveMissDelay : 0.1f);
        mpSaveData = nullptr;
    } else {
        mpSaveData = GoalieSave::FindBestSave(mBlendInfo, mv3LocalContactPosition, t, false, uSaveType, bFromTakeoff);
    }
    if (mpSaveData != nullptr) {
        mbPlayMiss = false;
    } else if (!mbShouldMiss && !bFindFailSave) {
        return -1.0f;
    } else {
        // A failing save need not be in time, hence the 5 seconds and the search of nearby cells.
        // The mask removes both catch bits (0x1 and 0x2) and every type from 0x10000 up, leaving
        // deflections, punches and leg saves.
        mpSaveData = GoalieSave::FindBestSave(mBlendInfo, mv3LocalContactPosition, 5.0f, true, uSaveType & 0xFFFCu,
                                              false);
        mbPlayMiss = true;
        if (mpSaveData == nullptr)
            return -1.0f; // not even a failing save: the caller falls back to MOVE
    }
    // The save meets the ball at its own depth: follow the path there.
    if (std::fabs(mv3LocalContactVelocity.x) >= 1e-6f) {
        // With the save's depth at 0.3, the contact at 0.2 and the ball moving at -10, dt is
        // -0.01: the ball gets there 0.01 s sooner, and the contact point slides back along its
        // path. A ball with almost no depth speed would make the division blow up, so it is left
        // alone.
        const float dt = (mpSaveData->mv3SavePos.x - mv3LocalContactPosition.x) / mv3LocalContactVelocity.x;
        time += dt;
        mv3LocalContactPosition = Add(mv3LocalContactPosition, Scale(mv3LocalContactVelocity, dt));
    }
    return time;
}

float Goalie::CalcSaveParameters(float fTimeToContact, unsigned int uSaveType, bool bFromTakeoff, bool bFindFailSave)
{
    return ChooseSave(fTimeToContact, uSaveType, bFromTakeoff, bFindFailSave);
}

// Searches for a ball position supplied by the caller instead of a predicted one. The save is left
// in mpSaveData, null when none fits; the return value is the facing the search assumed, not a
// sign of success.
u16 Goalie::CalcBestSave(float fTimeToContact, const zkVector3& v3BallPositionStart,
                         const zkVector3& v3BallPositionSave, unsigned int uSaveType, bool bSearchNear)
{
    SetDesiredSaveFacing(v3BallPositionStart);
    GetLocalPoint(mv3LocalContactPosition, v3BallPositionSave, m_v3Position, m_aDesiredFacingDirection);
    mpSaveData =
        GoalieSave::FindBestSave(mBlendInfo, mv3LocalContactPosition, fTimeToContact, bSearchNear, uSaveType, false);
    return m_aDesiredFacingDirection;
}

// Decides from the recorded shot target, not from the ball's present path.
// CheckForDelflectAwayFromNet therefore rewrites that target after a touch, so that StartSave
// judges the new direction.
bool Goalie::IsShotOnTarget() const
{
    if (g_pBall == nullptr)
        return false;
    const zkVector3& s = g_pBall->m_v3ShotTarget;
    const float gx = std::fabs(cField::GetGoalLineX(1.0f));
    if (std::fabs(s.x) <= gx - 0.2f)
        return true; // aimed short of the goal line
    const float margin = Tweaks() != nullptr ? Tweaks()->fSaveIgnoreMargin : 1.0f;
    return std::fabs(s.x) > gx - 1.0f && std::fabs(s.y) < 0.5f * cNet::GetNetWidth() + margin &&
           s.z < cNet::GetNetHeight() + margin;
}

// Plans or replans a save: predict the crossing, choose a save, work out where in its clip to
// start, then start it, step toward the ball or wait in the ready pose. A keeper already saving is
// left alone. Without a crossing or a usable save he goes back to moving.
void Goalie::InitActionSaveSetup(bool bCanReposition)
{
    // The ball's tests follow the warning to the defending keeper by the trace.
    zkCallTrace::Record("Goalie::InitActionSaveSetup", static_cast<f32>(mIndex));
    const GoalieTweaks* tw = Tweaks();
    if (g_pBall == nullptr || tw == nullptr)
        return;
    switch (mGoalieActionState) {
    case GOALIEACTION_STS:
    case GOALIEACTION_STS_RECOVER:
    case GOALIEACTION_SAVE:
        return;
    case GOALIEACTION_PURSUE_BALL_POUNCE:
    case GOALIEACTION_LOOSEBALL_PICKUP:
        // Past the pickup moment of the clip (its end until the loose-ball clip tables come): too late.
        if (m_pCurrentAnimController != nullptr && m_pCurrentAnimController->GetTime() > 0.6f)
            return;
        break;
    default:
        break;
    }
    // Remembers the touches counted so far, so that CheckForDelflectAwayFromNet reacts only to
    // later ones.
    muBallDeflectCount = static_cast<u32>(g_pBall->m_bBallDeflectCount);
    mbDoHeadTrack = true;
    mbBallImpacted = false;
    mnOffplayPending = GOALIE_OFFPLAY_NONE;
    SetGoalieAction(GOALIEACTION_SAVE_SETUP, 0);
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->m_CanCollideWithBall = 1;

    const float t = CalcTimeToPlane();
    if (t <= 0.0f) {
        InitActionMove();
        return;
    }
    // Past the crouch only the time from takeoff onward matters. ActionSave puts the keeper in
    // GOALIEACTION_PRE_CROUCH before a late replan for the sake of this test.
    bool fromTakeoff = mPrevGoalieActionState == GOALIEACTION_PRE_CROUCH ||
                       mPrevGoalieActionState == GOALIEACTION_PURSUE_BALL_CARRIER;
    // The random draw stands last so that it is made only for a chip shot meant to beat the keeper
    // and aimed more than 2.5 away from him; moving it forward would consume numbers for other
    // shots as well.
    if (mbShouldMiss && g_pBall->mbIsChipShot && PlaneDistSq(m_v3Position, g_pBall->m_v3ShotTarget) > 2.5f * 2.5f &&
        GetAIRandomState().mGoalie.mLobStumble.genrand(tw->fLobShotStumbleChance)) {
        InitActionChipShotStumble();
        return;
    }
    if (!mbShouldMiss && mUrgency == URGENCY_HIGH)
        fromTakeoff = true;

    // ChooseSave can shift the contact point and still end with a negative time, so the second
    // attempt needs the predicted point back.
    const zkVector3 contact = mv3LocalContactPosition;
    mfTimeTilSave = ChooseSave(t, muSaveType, fromTakeoff, false);
    if (mfTimeTilSave < 0.0f) {
        fromTakeoff = true;
        mv3LocalContactPosition = contact;
        mfTimeTilSave = ChooseSave(t, muSaveType, true, true);
        if (mfTimeTilSave < 0.0f) {
            InitActionMove(); // no save at all in the library
            return;
        }
    }

    // Starts as early in the clip as the time allows, but not beyond takeoff. With contact at 0.8
    // and takeoff at 0.5: 1.0 s left starts at 0 and waits 0.2 s; 0.6 s left starts at 0.2 with no
    // wait; 0.2 s left is held at 0.5, and the wait of -0.1 makes the save begin at once.
    const float c = mBlendInfo.mfMilestoneTime[SAVE_MILESTONE_CROUCH];
    const float k = mBlendInfo.mfMilestoneTime[SAVE_MILESTONE_TAKEOFF];
    const float tc = mBlendInfo.mfMilestoneTime[SAVE_MILESTONE_CONTACT];
    const float w = mfTimeTilSave;
    float s = 0.0f;
    if (mbPlayMiss)
        s = fromTakeoff ? c : 0.0f;
    else if (fromTakeoff)
        s = tc - c <= w ? c : std::min(tc - w, k);
    else
        s = tc <= w ? 0.0f : std::min(tc - w, k);
    mBlendInfo.mfStartTime = s;
    mfWaitTime = s + w - tc;

    if (mfWaitTime <= 0.01f) {
        StartSave();
        return;
    }
    // ActionSaveReposition and the replans after a touch pass false, so a finished step leads to
    // the save or the ready pose and not to another step.
    if (bCanReposition) {
        const int anim = FindRepositionAnim();
        if (anim >= 0) {
            SetGoalieAction(GOALIEACTION_SAVE_REPOSITION, 0);
            PlayAnim(anim, 0.2f);
            if (anim == GANIM_RUN_BACKWARD && m_pCurrentAnimController != nullptr)
                m_pCurrentAnimController->m_fPlaybackSpeedScale = tw->fSaveBackRunTimeScale;
            // Kept squared, like the distances ActionSaveReposition compares with it to notice the
            // keeper moving away from his goal point.
            mfTargetDist = PlaneDistSq(mv3NavTarget, m_v3Position);
            InitMovementFromAnimSeek(tw->fSaveDirectionSeekSpeed, tw->fSaveDirectionSeekFalloff);
            return;
        }
    }
    PlayAnim(GANIM_IDLE_READY, 0.2f);
    InitMovementFromAnimSeek(tw->fSaveDirectionSeekSpeed, tw->fSaveDirectionSeekFalloff);
}

// Checks the target once more, as the shot may have changed since the plan was made. Fatigue is
// charged before the failing clip replaces mpSaveData, so the value is that of the save chosen. A
// miss without a failing clip plays the blend from its beginning.
void Goalie::StartSave()
{
    if (!IsShotOnTarget()) {
        InitActionMove();
        return;
    }
    SetGoalieAction(GOALIEACTION_SAVE, 0);
    if (mpSaveData != nullptr)
        mFatigue.RegisterShot(mpSaveData->mfFatigueValue);
    mbBallImpacted = false;
    if (mbPlayMiss && mpSaveData != nullptr && mpSaveData->mpFailAnimData != nullptr) {
        mpSaveData = mpSaveData->mpFailAnimData;
        PlayAnim(mpSaveData->mnAnimID, 0.2f);
        InitMovementFromAnim(0, {}, 0.0f, false);
    } else {
        PlayBlendedAnims(mbPlayMiss ? 0.0f : mBlendInfo.mfStartTime, -1);
    }
}

void Goalie::InitActionSave()
{
    StartSave();
}

void Goalie::ActionSaveSetup(float fDeltaT)
{
    // Negative means the keeper has already been sent back to moving, so nothing more may be done
    // here; positive means the ball was touched but still threatens the goal, and the save is
    // planned afresh.
    const float g = CheckForDelflectAwayFromNet();
    if (g < 0.0f)
        return;
    if (g > 0.0f) {
        InitActionSaveSetup(false);
        return;
    }
    if (mnOffplayPending != GOALIE_OFFPLAY_NONE) {
        InitActionMove();
        return;
    }
    mfWaitTime -= fDeltaT;
    if (mfWaitTime <= 0.01f)
        InitActionSave();
}

void Goalie::ActionSaveReposition(float fDeltaT)
{
    const GoalieTweaks* tw = Tweaks();
    if (mnOffplayPending != GOALIE_OFFPLAY_NONE || tw == nullptr) {
        InitActionMove();
        return;
    }
    mfWaitTime -= fDeltaT;
    bool close = false;
    float soon = 0.1f;
    if (mbDoNavigate) {
        const float d2 = PlaneDistSq(mv3NavTarget, m_v3Position);
        // Arrived within 0.5 of the goal point, or within 1.3 of it and getting farther away,
        // which means he has run past it.
        close = d2 < 0.25f || (d2 > mfTargetDist && d2 < 1.69f);
        mfTargetDist = d2;
        soon = 0.05f;
    } else {
        close = IsCloseToPlane(mv3TargetPosition, m_v3Position, gfRepositionThreshold);
    }
    const float g = CheckForDelflectAwayFromNet();
    if (g < 0.0f)
        return;
    if (mfWaitTime <= 0.02f || g > 0.0f || IsAnimFinished() || close) {
        InitActionSaveSetup(false);
        return;
    }
    // Just before the save is due the step gives way to the ready pose. A run toward a landing
    // point is allowed to last longer, until 0.05 s are left instead of 0.1.
    if (mfWaitTime < soon) {
        PlayNewAnim(GANIM_IDLE_READY);
        InitMovementFromAnimSeek(tw->fRunningDirectionSeekSpeed, tw->fRunningDirectionSeekFalloff);
    }
}

int Goalie::FindRepositionAnim()
{
    if (mfWaitTime < 0.07f || g_pBall == nullptr)
        return -1;
    if (!mbShouldMiss && !g_pBall->mbCanDamage &&
        mBlendInfo.mv3BlendedSavePos.z + 0.3f < mv3LocalContactPosition.z) {
        // The ball passes over the save: go to where it comes down.
        zkVector3 vel = {};
        float t = FakeBallWorld::GetPredictedHeightLimitTime(2.0f, 0.04f, mv3NavTarget, vel, true);
        const float net = NetDirection();
        const float lineLimit = std::fabs(cField::GetGoalLineX(1.0f)) - 0.5f;
        const float boxLimit = std::fabs(cField::GetPenaltyBoxX(1u)) + 0.5f;
        // Holds the first landing point, which is needed to rebuild the ball's line after the x of
        // the goal point has been limited.
        const zkVector3 found = mv3NavTarget;
        bool replaced = false;
        if (std::fabs(mv3NavTarget.x) > lineLimit) {
            mv3NavTarget.x = lineLimit * net;
            replaced = true;
        } else if (std::fabs(mv3NavTarget.x) < boxLimit) {
            if (t > 0.0f)
                t = FakeBallWorld::GetPredictedHeightLimitTime(2.0f, t + 0.25f, mv3NavTarget, vel, true);
            if (std::fabs(mv3NavTarget.x) < boxLimit) {
                mv3NavTarget.x = boxLimit * net;
                replaced = true;
            }
        }
        const zkVector3& ball = g_pBall->m_v3Position;
        // When x is moved, y must follow the ball's line or the keeper would run beside it: from a
        // ball at (0, 0) to a landing at (10, 4), an x limited to 5 gives y 2. Equal x values
        // would divide by zero and are excluded.
        if (replaced && std::fabs(g_pBall->m_v3Velocity.x) > 0.5f && found.x != ball.x)
            mv3NavTarget.y = ball.y + (found.y - ball.y) * (mv3NavTarget.x - ball.x) / (found.x - ball.x);
        const zkVector3 to = Sub(mv3NavTarget, m_v3Position);
        if (PlaneDistSq(mv3NavTarget, m_v3Position) < 0.25f) {
            const zkVector3 toBall = Sub(ball, m_v3Position);
            m_aDesiredFacingDirection = AIAngleOf(toBall.x, toBall.y);
        } else {
            u16 facing = AIAngleOf(to.x, to.y);
            const zkVector3 toBall = Sub(ball, m_v3Position);
            // The ball is behind the direction of the run, so he runs backward, turned half a
            // circle to keep it in view.
            const bool behind = toBall.x * to.x + toBall.y * to.y < 0.0f;
            if (behind)
                facing = static_cast<u16>(facing + 0x8000);
            m_aDesiredFacingDirection = facing;
            mbDoNavigate = true;
            return behind ? GANIM_RUN_BACKWARD : GANIM_RUN_FORWARD;
        }
    }
    const float y = mBlendInfo.mv3BlendedSavePos.y;
    if (std::fabs(y) <= gfRepositionThreshold || GoalieSave::mpPositionTable == nullptr)
        return -1;
    // The speed needed to cover the miss, raised by 1.8 and computed as if 0.1 s less were left:
    // 0.5 to the side with 0.55 s to wait asks for 2.0. The floor of 0.02 keeps the divisor
    // positive. The sign of y remains, so left and right clips are told apart.
    const float want = gfReposMult * y / std::max(0.02f, mfWaitTime - 0.1f);
    int best = -1;
    float bestDiff = 0.0f;
    for (u32 i = 0; i < GoalieSave::muNumPositionEntries; ++i) {
        const SavePositionData& p = GoalieSave::mpPositionTable[i];
        const float diff = std::fabs(p.mfAnimVelocity - want);
        if (best < 0 || diff < bestDiff) {
            best = p.mnAnimID;
            bestDiff = diff;
        }
    }
    return best;
}

// Returns 0 when nothing has touched the ball since the save was planned, the new time to the goal
// line when it is still heading for the goal, and -1 after sending the keeper back to moving. The
// stored count is not updated here, so a caller given a positive time must replan through
// InitActionSaveSetup or the same touch is reported again.
float Goalie::CheckForDelflectAwayFromNet()
{
    if (g_pBall == nullptr || static_cast<u32>(g_pBall->m_bBallDeflectCount) == muBallDeflectCount)
        return 0.0f;
    const float net = NetDirection();
    const float gx = std::fabs(cField::GetGoalLineX(1.0f));
    const float margin = Tweaks() != nullptr ? Tweaks()->fSaveIgnoreMargin : 1.0f;
    // The goal line's plane, its normal into the field.
    const zkVector4 plane = {{{-net, 0.0f, 0.0f, -gx}}};
    zkVector3 point = {};
    zkVector3 vel = {};
    const float t = FakeBallWorld::GetPredictedPlaneIntersectTime(plane, point, vel);
    if (t > 0.0f && std::fabs(point.x) > gx - 1.0f && std::fabs(point.y) < 0.5f * cNet::GetNetWidth() + margin &&
        point.z < cNet::GetNetHeight() + margin) {
        g_pBall->m_v3ShotTarget = point;
        return t;
    }
    InitActionMove();
    return -1.0f;
}

// Keeps the head and hands from passing through the end line beside the goal; between the posts
// they may go deeper. The deepest overrun moves the whole keeper: with the limit at 19.5 and the
// head at 19.8, he is shifted 0.3 toward the field.
void Goalie::CheckForLimbEndZoneCollision()
{
    const float gx = std::fabs(cField::GetGoalLineX(1.0f));
    const float w = 0.5f * cNet::GetNetWidth();
    float over = 0.0f;
    auto test = [&](int joint, float line) {
        if (joint < 0)
            return;
        const zkVector3 p = GetJointPosition(joint);
        if (std::fabs(p.x) > line && std::fabs(p.y) > w)
            over = std::max(over, std::fabs(p.x) - line);
    };
    test(m_nHeadJointIndex, gx - 0.5f);
    test(m_nLeftHandJointIndex, gx - 0.4f);
    test(m_nRightHandJointIndex, gx - 0.4f);
    if (over > 0.0f) {
        zkVector3 p = m_v3Position;
        p.x -= over * NetDirection();
        SetPosition(p);
    }
}

// Runs the save: replans until takeoff, turns the keeper to the desired facing by contact, takes
// the ball when a catching hand reaches it, and hands over to the recovery near the clip's end.
// The clip time is a fraction like the milestones; without a controller it counts as 1, so the
// save ends.
void Goalie::ActionSave(float)
{
    CheckForLimbEndZoneCollision();
    if (mpSaveData == nullptr || g_pBall == nullptr) {
        InitActionMove();
        return;
    }
    const float t = m_pCurrentAnimController != nullptr ? m_pCurrentAnimController->GetTime() : 1.0f;
    const float* pct = mpSaveData->mfMilestonePercent;
    const float contact = pct[SAVE_MILESTONE_CONTACT];
    const bool hasTakeoff = pct[SAVE_MILESTONE_TAKEOFF] > 0.0f;
    // The same 0.7 and 0.4 of the contact time that the search assumes for clips without triggers.
    const float pt = hasTakeoff ? pct[SAVE_MILESTONE_TAKEOFF] : 0.7f * contact;
    const float pc = hasTakeoff ? pct[SAVE_MILESTONE_CROUCH] : 0.4f * contact;
    // After takeoff the keeper is committed, and a touch of the ball no longer changes his save.
    if (t <= pt) {
        const float g = CheckForDelflectAwayFromNet();
        if (g < 0.0f)
            return;
        if (g > 0.0f) {
            // Re-plan: from the takeoff once the crouch is behind.
            mGoalieActionState = t < pc ? GOALIEACTION_SAVE_REPOSITION : GOALIEACTION_PRE_CROUCH;
            InitActionSaveSetup(false);
            return;
        }
    }
    const zkVector3 toBall = Sub(g_pBall->m_v3Position, m_v3Position);
    f32 s = 0.0f;
    f32 c = 0.0f;
    zkSinCos(&s, &c, m_aActualFacingDirection);
    if (PlaneDistSq(g_pBall->m_v3Position, m_v3Position) < 9.0f || toBall.x * c + toBall.y * s < 0.0f)
        mbDoHeadTrack = false;
    if (contact > 0.0f && t < contact) {
        const float f = t / contact;
        // A smooth ramp in 1024ths that starts and ends gently: halfway to contact f is 0.5 and k
        // is 512, so half of the remaining turn is made in that update.
        const s32 k = static_cast<s32>(1024.0f * f * f * (3.0f - 2.0f * f));
        const s32 diff = AIAngleDelta(m_aDesiredFacingDirection, m_aActualFacingDirection);
        SetFacingDirection(static_cast<u16>(m_aActualFacingDirection + diff * k / 1024));
    }
    const GoalieTweaks* tw = Tweaks();
    if ((g_pBall->IsShotTimerRunning() || g_pBall->m_pPassTarget != nullptr) && m_pBall == nullptr &&
        mpSaveData->IsCatch() && tw != nullptr) {
        const float tol = tw->fSaveCatchTolerance;
        auto within = [&](int joint) {
            if (joint < 0)
                return false;
            const zkVector3 d = Sub(GetJointPosition(joint), g_pBall->m_v3Position);
            return Dot(d, d) <= tol * tol;
        };
        if (within(m_nLeftHandJointIndex) || within(m_nRightHandJointIndex)) {
            TacklePlayer(g_pBall->m_pOwner);
            MakeSaveEvent(false);
            GoalieLocal::PlayReceiveSound(this, 0.0f);
            // Whether the shot was perfect, and below whether it was a pass, is read before the
            // ball is picked up and its shot cleared, so the effect and the clean-up go by the
            // state at the moment of the catch.
            const bool perfect = g_pBall->IsShotTimerRunning() && g_pBall->mbIsPerfectShot;
            EmitGoalieCatch(this, perfect ? "perfect_shot_catch" : "goalie_catch");
            const bool hadPassTarget = g_pBall->m_pPassTarget != nullptr;
            PickupBall(g_pBall);
            g_pBall->ClearShotInProgress();
            if (hadPassTarget)
                g_pBall->ClearPassTarget();
            mbBallImpacted = true;
        }
    }
    if (t > 0.95f)
        InitActionDiveRecover();
}

void Goalie::InitActionChipShotStumble()
{
    SetGoalieAction(GOALIEACTION_MISS_CHIP_SHOT, 0);
    if (g_pBall == nullptr)
        return;
    const bool far = PlaneDistSq(g_pBall->m_v3Position, m_v3Position) > 6.5f * 6.5f;
    mpSaveData = GoalieSave::GetMissChipSaveData(mv3LocalContactPosition.y <= 0.0f, far);
    mpLooseBallInfo = nullptr;
    if (mpSaveData != nullptr)
        PlayAnim(mpSaveData->mnAnimID, 0.2f);
    InitMovementFromAnim(0, {}, 1.0f, false);
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->m_CanCollidedWithGoalLine = 0;
    const zkVector3& target = g_pBall->m_v3ShotTarget;
    const zkVector3 v = Sub(target, g_pBall->m_v3Position);
    const float n = std::sqrt(v.x * v.x + v.y * v.y);
    if (n > 0.5f)
        mv3NavTarget = Add(target, Scale(v, (1.5f + n) / n));
    else
        mv3NavTarget = Vec(target.x + (target.x >= 0.0f ? 1.5f : -1.5f), target.y, target.z);
    // The stumble stays 1.0 inside each post. The lower bound of 0 keeps the limits in order for a
    // narrow net, as std::clamp requires.
    const float w = std::max(0.0f, 0.5f * cNet::GetNetWidth() - 1.0f);
    mv3NavTarget.y = std::clamp(mv3NavTarget.y, -w, w);
    mv3NavTarget.z = 0.0f;
}

void Goalie::ActionChipShotStumble(float fDeltaT)
{
    if (IsAnimFinished()) {
        if (m_eAnimID == GANIM_S2S_SAVE_STUN_RECOVER)
            InitActionMove();
        else
            InitActionDiveRecover();
        return;
    }
    const float t = m_pCurrentAnimController != nullptr ? m_pCurrentAnimController->GetTime() : 1.0f;
    const GoalieTweaks* tw = Tweaks();
    // During the first half of the clip he turns his back to the goal point, so he staggers
    // backward toward it while facing the play. This applies only while that point lies at least
    // 0.5 deeper than he does.
    if (tw != nullptr && std::fabs(mv3NavTarget.x) > std::fabs(m_v3Position.x) + 0.5f && t < 0.5f) {
        const zkVector3 back = Sub(m_v3Position, mv3NavTarget);
        m_aDesiredFacingDirection = AIAngleOf(back.x, back.y);
        SetFacingDirection(SeekDirection(m_aActualFacingDirection, m_aDesiredFacingDirection,
                                         tw->fThrowingDirectionSeekSpeed, tw->fThrowingDirectionSeekFalloff, fDeltaT));
    }
}

// Leaves a save through its recovery clip, or through a dejected one when an off-play reaction is
// pending, which is thereby used up. A save without a recovery clip goes directly to moving, with
// or without the ball.
void Goalie::InitActionDiveRecover()
{
    if (mpSaveData != nullptr && mpSaveData->mnRecoverAnimID >= 0) {
        mbDoHeadTrack = false;
        if (mnOffplayPending != GOALIE_OFFPLAY_NONE) {
            // Read before the new clip starts, while m_eAnimID still names the save, so that he
            // gets up on the side he fell to.
            const bool mirrored = m_pAnimInventory != nullptr && m_pAnimInventory->GetMirrored(m_eAnimID);
            SetGoalieAction(GOALIEACTION_OFFPLAY, 0);
            PlayAnim(mirrored ? GANIM_RECOVER_DEJECTED_L : GANIM_RECOVER_DEJECTED_R, 0.2f);
            mnOffplayPending = GOALIE_OFFPLAY_NONE;
        } else {
            const int recover = mpSaveData->mnRecoverAnimID;
            SetGoalieAction(GOALIEACTION_DIVE_RECOVER, 0);
            PlayAnim(recover, 0.2f);
        }
        InitMovementFromAnim(0, {}, 1.0f, false);
        return;
    }
    if (m_pBall == nullptr)
        InitActionMove();
    else
        InitActionMoveWB();
}

// Waits until the recovery is ready to blend into the idle pose that suits his hands, then
// switches to the matching movement state.
void Goalie::ActionDiveRecover(float)
{
    if (m_pBall == nullptr) {
        if (ShouldStartCrossBlend(GANIM_IDLE))
            InitActionMove();
    } else if (ShouldStartCrossBlend(GANIM_IDLE_WB)) {
        InitActionMoveWB();
    }
}

// Entering this state without the ball picks it up first, so the state begins with the ball in
// hand whenever one exists.
void Goalie::InitActionMoveWB()
{
    if (m_pBall == nullptr && g_pBall != nullptr)
        PickupBall(g_pBall);
    SetGoalieAction(GOALIEACTION_MOVE_WB, 0);
    PlayAnim(GANIM_IDLE_WB, 0.2f);
    InitMovementFromAnim(0, {}, 1.0f, false);
    mfWaitTime = Tweaks() != nullptr ? Tweaks()->fGoalieBallTime : 5.0f;
    mfTargetTime = 0.0f;
    mpPassTarget = nullptr;
}

// In the two loose-ball states the touch itself is the signal: it starts the pickup and the
// contact is refused with false. The blast jump and the spin save refuse it as well, without
// starting anything.
bool Goalie::PreCollideWithBallCallback(dContact*)
{
    switch (mGoalieActionState) {
    case GOALIEACTION_STS:
        return !(m_eAnimID == GANIM_S2S_JUMP_BLAST ||
                 (mpSaveData != nullptr && mpSaveData->muSaveType == SAVE_TYPE_STS_SPIN));
    case GOALIEACTION_LOOSEBALL_PICKUP:
        InitiatePickup();
        return false;
    case GOALIEACTION_LOOSEBALL_PURSUE_ROLLING:
        InitActionLooseBallPickup(0.3f, true);
        return false;
    default:
        return true;
    }
}
