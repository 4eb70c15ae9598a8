// The goalkeeper's frame: construction, the step, the state dispatch and clean-ups, the common clip routines, the
// game-event handler and the save event.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/LooseBallAnims.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/ai/cTeam.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cmath>

// Drives a goalkeeper through one action state at a time: a table of member functions maps the
// state to its handler, and changes of state pass through SetGoalieAction, which cleans up the old
// state before storing the new one. InitActionMove is the common way back to normal play, used by
// the constructor and by the event handler. Saves are played from mpSaveData and mBlendInfo,
// either as one clip or as a tree of up to four clips whose speeds a callback adjusts while they
// run. The net flags, the measured distances and the keeper count are static, so both keepers
// share them.
bool Goalie::mbPosGoalieNetCheck = false;
bool Goalie::mbNegGoalieNetCheck = false;
bool Goalie::mbActionDataSetup = false;
float Goalie::mfGoalieStepDist = -1.0f;
float Goalie::mfGoalieStrafeDist = -1.0f;
float Goalie::mfGoalieRunDist = -1.0f;
float Goalie::mfGoalieUrgentDist = 0.8f;
int Goalie::s_nKeepers = 0;

namespace {
Goalie* NewMatchGoalie(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy, cAnimInventory* animInventory,
                       const CharacterPhysicsData* physicsData, GoalieTweaks* tweaks, AnimRetargetList* retargetList)
{
    return new Goalie(characterClass, modelIDs, hierarchy, animInventory, physicsData, tweaks, retargetList);
}

// Gives null for an empty slot as well as for a character of another class, so callers can loop
// over slots and test only the result. The index itself is not checked.
Goalie* KeeperAt(int index)
{
    cCharacter* c = g_pCharacters[index];
    return c != nullptr && c->m_eClassType == GOALIE ? static_cast<Goalie*>(c) : nullptr;
}

// A clip without milestones has no segment scale (-1): it plays at its own speed rather than backwards.
float PlaybackScale(float scale)
{
    return scale > 0.0f ? scale : 1.0f;
}

using ActionFn = void (Goalie::*)(float);
// By eGoalieActionState.
constexpr ActionFn kActions[NUM_GOALIE_ACTIONS] = {
    &Goalie::ActionMove,
    &Goalie::ActionMoveWB,
    &Goalie::ActionSaveSetup,
    &Goalie::ActionSaveReposition,
    &Goalie::ActionSave,
    &Goalie::ActionChipShotStumble,
    &Goalie::ActionDiveRecover,
    &Goalie::ActionSTSSetup,
    &Goalie::ActionSTS,
    &Goalie::ActionSTSRecover,
    &Goalie::ActionSTSAttackSetup,
    &Goalie::ActionSTSAttack,
    &Goalie::ActionPass,
    &Goalie::ActionPassIntercept,
    &Goalie::ActionPreCrouch,
    &Goalie::ActionPursueBallCarrier,
    &Goalie::ActionPursueBallPounce,
    &Goalie::ActionLooseBallSetup,
    &Goalie::ActionLooseBallCatch,
    &Goalie::ActionLooseBallPickup,
    &Goalie::ActionLooseBallPursueBouncing,
    &Goalie::ActionLooseBallPursueRolling,
    &Goalie::ActionOffplay,
    &Goalie::ActionSnapBall,
};
} // namespace

NewGoalieFn g_pfnNewGoalie = NewMatchGoalie;

Goalie* NewGoalie(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy, cAnimInventory* animInventory,
                  const CharacterPhysicsData* physicsData, GoalieTweaks* tweaks, AnimRetargetList* retargetList)
{
    return g_pfnNewGoalie(characterClass, modelIDs, hierarchy, animInventory, physicsData, tweaks, retargetList);
}

// Sets just the class and the player number. The class matters because KeeperAt and the event
// handler decide by m_eClassType whether to cast to Goalie.
Goalie::Goalie()
{
    m_eClassType = GOALIE;
    m_ID = 4;
}

Goalie::Goalie(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy, cAnimInventory* animInventory,
               const CharacterPhysicsData* physicsData, GoalieTweaks* tweaks, AnimRetargetList* retargetList)
    : cPlayer(4, static_cast<eCharacterClass>(characterClass), modelIDs, hierarchy, animInventory, physicsData, tweaks,
              retargetList, GOALIE)
{
    ++s_nKeepers;
    InitActionMove();
    GoalieSave::InitData(this);
    LooseBallAnims::Init(this);
    // The distances are static, so the first keeper built measures them from its own clips and
    // later keepers reuse them.
    if (!mbActionDataSetup) {
        zkVector3 end = {};
        GetJointPositionFuture(&end, GANIM_STEP_RIGHT, -1, 1.0f, true, true, false);
        // The sideways travel is y, and fabs drops its sign, since only the length is wanted.
        mfGoalieStepDist = std::fabs(0.6f * end.y);
        GetJointPositionFuture(&end, GANIM_STRAFE_RIGHT, -1, 1.0f, true, true, false);
        mfGoalieStrafeDist = std::fabs(0.6f * end.y);
        // Still uses the end point of the strafe clip, so the run distance is three times the
        // strafe distance: a travel of 2.0 gives 1.2 for strafing and 3.6 for running.
        mfGoalieRunDist = std::fabs(1.8f * end.y);
        mbActionDataSetup = true;
    }
    // The reset comes before the recovery rate is taken from the tuning, so it cannot overwrite
    // that rate.
    mFatigue.Reset();
    if (tweaks != nullptr)
        mFatigue.mfRecoverRate = tweaks->fFatigueRecoverRate;
    if (m_pHeadTrack != nullptr)
        m_pHeadTrack->m_bTrackOOI = true;
}

Goalie::~Goalie()
{
    // The save data belongs to the library that may be freed just below, so the pointer is dropped
    // first.
    mpSaveData = nullptr;
    // Both keepers point into the library and the loose-ball tables: only the last one built with a body frees
    // them.
    if (s_nKeepers > 0 && --s_nKeepers == 0) {
        GoalieSave::ClearData();
        LooseBallAnims::Destroy();
    }
}

// The base class holds the tuning under a more general type; the constructor accepts only
// GoalieTweaks, which makes this cast valid. A null pointer stays null, so callers test the
// result.
const GoalieTweaks* Goalie::Tweaks() const
{
    return static_cast<const GoalieTweaks*>(m_pTweaks);
}

PhysicsGoalie* Goalie::GetPhysicsGoalie() const
{
    return static_cast<PhysicsGoalie*>(m_pPhysicsCharacter);
}

float Goalie::NetDirection() const
{
    // Home keeps the goal at negative x.
    if (m_pTeam != nullptr)
        return m_pTeam->m_nSide != 0 ? 1.0f : -1.0f;
    return m_v3Position.x > 0.0f ? 1.0f : -1.0f; // a keeper without a team guards the nearer goal
}

// Does nothing without an inventory or an AI layer, which lets InitActionMove run on a keeper that
// has no clips.
void Goalie::PlayAnim(int nAnimID, float fBlendTime)
{
    if (m_pAnimInventory != nullptr && m_pAILayer != nullptr)
        SetAnimState(nAnimID, true, fBlendTime, false, false);
}

// The head target is chosen before the action handler runs, so a state entered by the handler
// affects the head from the next step on.
void Goalie::Update(float fDeltaT)
{
    cPlayer::Update(fDeltaT);
    if (m_pHeadTrack != nullptr) {
        // Stays false when the keeper holds the ball, apart from the kick case below, so the head
        // does not follow a ball in its own hands.
        bool track = false;
        if (mbDoHeadTrack) {
            if (g_pBall != nullptr && g_pBall->m_pOwner != this) {
                track = true;
                m_pHeadTrack->m_v3OOI = g_pBall->m_v3Position;
            } else if (mGoalieActionState == GOALIEACTION_LOOSEBALL_PICKUP && mpLooseBallInfo != nullptr &&
                       mpLooseBallInfo->mAnimType == LOOSEBALL_ANIM_KICK && mpPassTarget != nullptr) {
                // While a loose ball is being kicked away, the keeper looks at the player meant to
                // receive it.
                track = true;
                m_pHeadTrack->m_v3OOI = mpPassTarget->m_v3Position;
            }
        }
        m_pHeadTrack->m_bTrackOOI = track;
    }
    UpdateActionState(fDeltaT);
    mFatigue.Update(fDeltaT);
    cCharacter::Update(fDeltaT);
}

// The state is used directly as an index into kActions, so the table must keep the order of
// eGoalieActionState. A value outside the table runs nothing.
void Goalie::UpdateActionState(float fDeltaT)
{
    const s32 state = mGoalieActionState;
    if (state < 0 || state >= NUM_GOALIE_ACTIONS)
        return;
    (this->*kActions[state])(fDeltaT);
}

void Goalie::SetGoalieAction(eGoalieActionState newGoalieState, int newSubstate)
{
    // Must run before the state is overwritten, because the clean-up switches on the state being
    // left. It also runs when the same state is entered again, so set fields for the new state
    // after this call.
    CleanGoalieAction();
    mPrevGoalieActionState = mGoalieActionState;
    mGoalieActionState = newGoalieState;
    mnSubstate = newSubstate;
}

void Goalie::CleanGoalieAction()
{
    switch (mGoalieActionState) {
    case GOALIEACTION_SAVE_REPOSITION:
        mbDoNavigate = false;
        break;
    case GOALIEACTION_SAVE:
        // A save with a recover clip keeps its data for the recovery.
        if (mpSaveData != nullptr && mpSaveData->mnRecoverAnimID < 0)
            mpSaveData = nullptr;
        // Back to the field's default, so a limit set for one shot does not carry over to the
        // next.
        muSaveType = 0xFFFF;
        mbShouldMiss = false;
        mpPassTarget = nullptr;
        mbBallImpacted = false;
        break;
    case GOALIEACTION_DIVE_RECOVER:
        mpSaveData = nullptr;
        break;
    case GOALIEACTION_STS:
        mbPosGoalieNetCheck = mbNegGoalieNetCheck = false;
        // A swat leaves its slow motion behind it however the state ends.
        if (mpShooter != nullptr && MatchClock::mTimeScale < 1.0f) {
            // Done only while time is actually slowed, so an ordinary end of this state does not
            // touch the sound filter.
            g_matchSounds.FadeFilterFromCurrentToZero();
            MatchClock::mTimeScale = 1.0f;
        }
        break;
    case GOALIEACTION_STS_RECOVER:
        mpSaveData = nullptr;
        // The flag ensures that the daze is ended once, whether here or in InitActionMove.
        if (mbStunEffectActive) {
            KillDaze(this);
            mbStunEffectActive = false;
        }
        break;
    case GOALIEACTION_STS_ATTACK:
    case GOALIEACTION_PRE_CROUCH:
        mpShooter = nullptr;
        break;
    case GOALIEACTION_PURSUE_BALL_POUNCE:
    case GOALIEACTION_LOOSEBALL_PICKUP:
        mbPlayMiss = false;
        break;
    case GOALIEACTION_OFFPLAY:
        // A pending reaction is used up when its state ends, so it cannot start a second time.
        mnOffplayPending = GOALIE_OFFPLAY_NONE;
        break;
    default:
        break;
    }
}

// Puts the keeper back to its defaults from any state. SetGoalieAction comes first so that the old
// state's clean-up still sees the old fields, such as mpShooter for the slow motion of a swat.
void Goalie::InitActionMove()
{
    SetGoalieAction(GOALIEACTION_MOVE, 0);
    PlayAnim(GANIM_IDLE, 0.2f);
    InitMovementFromAnim(0, {}, 1.0f, false);
    mnSubstate = 1;
    if (PhysicsCharacter* body = m_pPhysicsCharacter) {
        // Turns contact with the ball and the goal line back on, in case an earlier action had
        // turned it off.
        body->m_CanCollideWithBall = 1;
        body->m_CanCollidedWithGoalLine = 1;
    }
    mbShouldMiss = false;
    mbDoNavigate = false;
    // Covers a daze that is still active when the state left was not the stun recovery.
    if (mbStunEffectActive) {
        KillDaze(this);
        mbStunEffectActive = false;
    }
    mpShooter = nullptr;
    mUrgency = URGENCY_LOW;
    mfSpeedScale = 1.0f;
    mbPosGoalieNetCheck = mbNegGoalieNetCheck = false;
    mbDoHeadTrack = true;
    mbBallImpacted = false;
}

void Goalie::PlayNewAnim(int nAnimID)
{
    // A clip that is already running is left alone, so a handler can call this each step without
    // restarting it. A looping clip never counts as finished.
    if (nAnimID != m_eAnimID || IsAnimFinished())
        PlayAnim(nAnimID, 0.2f);
}

bool Goalie::IsAnimFinished() const
{
    const cPN_SAnimController* c = m_pCurrentAnimController;
    // The exact comparison relies on a held clip stopping at exactly 1.0. Other play modes answer
    // false.
    return c != nullptr && c->m_ePlayMode == PM_HOLD && c->GetTime() == 1.0f;
}

void Goalie::PlayBlendedAnims(float fStartTime, int nMilestone)
{
    static constexpr float fDefaultStartPercent[2] = {0.4f, 0.7f}; // crouch, takeoff: of the contact fraction
    const SaveBlendInfo& b = mBlendInfo;
    if (mpSaveData == nullptr || m_pAnimInventory == nullptr || m_pAILayer == nullptr)
        return;
    // With both weights near zero there is nothing to mix, so the main clip is played alone.
    if (b.mfSaveBlendComposite <= 0.001f && b.mfSaveBlendPrimary <= 0.001f) {
        const SaveData* s = mpSaveData;
        PlayAnim(s->mnAnimID, 0.2f);
        // A start milestone with no time of its own is estimated from the contact point. For
        // crouch with contact at 0.5 of a 1.2 s clip, that is 0.4 * 0.5 * 1.2 = 0.24 s.
        float start = fStartTime;
        if ((nMilestone == 0 || nMilestone == 1) && b.mfMilestoneTime[nMilestone] <= 0.0f)
            start = fDefaultStartPercent[nMilestone] * s->mfMilestonePercent[SAVE_MILESTONE_CONTACT] * s->mfDuration;
        // SetTime takes a fraction of the clip, so the 0.24 s above becomes 0.2. A start outside
        // the clip is ignored and it plays from its beginning.
        if (start > 0.0f && start < s->mfDuration && m_pCurrentAnimController != nullptr)
            m_pCurrentAnimController->SetTime(start / s->mfDuration);
    } else {
        float start[MAX_SAVE_BLENDS] = {};
        int segment = 0;
        if (nMilestone >= 0) {
            const int m = std::min(nMilestone, SAVE_MILESTONE_COUNT - 1);
            // Each clip gets its own start fraction for the same milestone. The m > 1 test also
            // keeps the index within the two-entry default table.
            for (int slot = 0; slot < MAX_SAVE_BLENDS; ++slot)
                if (const SaveData* q = b.mpSaveData[slot])
                    start[slot] = b.mfMilestoneTime[m] > 0.0f || m > 1
                                      ? q->mfMilestonePercent[m]
                                      : fDefaultStartPercent[m] * q->mfMilestonePercent[SAVE_MILESTONE_CONTACT];
            segment = m;
        } else if (fStartTime > 0.0f) {
            // Finds the first milestone later than the start time; k then names the segment that
            // ends there.
            int k = 0;
            while (k < SAVE_MILESTONE_END && !(b.mfMilestoneTime[k] > fStartTime))
                ++k;
            // The segment begins at the latest earlier milestone that has a time; those at zero or
            // below are passed over.
            float from = 0.0f;
            for (int m = 0; m < k; ++m)
                if (b.mfMilestoneTime[m] > 0.0f)
                    from = std::max(from, b.mfMilestoneTime[m]);
            // With milestones at 0.5 s and 0.8 s, a start at 0.6 s is one third of the way. A clip
            // with these milestones at 0.4 and 0.7 then starts at 0.5, so all clips begin at the
            // same phase of the save.
            const float f = NormalizeVal(fStartTime, from, b.mfMilestoneTime[k]);
            for (int slot = 0; slot < MAX_SAVE_BLENDS; ++slot)
                if (const SaveData* q = b.mpSaveData[slot]) {
                    const float a = k > 0 ? q->mfMilestonePercent[k - 1] : 0.0f;
                    start[slot] = Interpolate(a, q->mfMilestonePercent[k], f);
                }
            segment = k;
        }
        cPoseNode* node = SetupBlender(true, start, mpSaveData->mnAnimID, segment);
        // The secondary pair is built only when the composite weight would make it visible.
        if (b.mfSaveBlendComposite >= 0.001f) {
            cPoseNode* second = SetupBlender(false, start, mpSaveData->mnAnimID, segment);
            auto* mix = new cPN_SingleAxisBlender(2, nullptr, 0, 0.1f);
            mix->SetChild(0, node);
            mix->SetChild(1, second);
            mix->m_fDesiredWeight = b.mfSaveBlendComposite;
            // Setting the smoothed weight along with the desired one starts the mix at its final
            // value instead of easing towards it.
            mix->SetSmoothedWeight(b.mfSaveBlendComposite);
            node = mix;
        }
        cPoseNode* old = *m_pAILayer;
        *m_pAILayer = old != nullptr ? static_cast<cPoseNode*>(new cPN_Blender(old, node, 0.1f)) : node;
        // This path bypasses PlayAnim, so the clip id has to be recorded here; PlayNewAnim
        // compares against the current id.
        SetAnimID(mpSaveData->mnAnimID);
    }
    InitMovementFromAnim(0, {}, 1.0f, true);
}

// A pair takes two neighbouring slots, first and first + 1. The result is a mixing node, a single
// controller when the second clip has no weight or no data, or null when the first slot is empty.
cPoseNode* Goalie::SetupBlender(bool bPrimary, const float* fStartPercent, int nMainAnimID, int nMilestone)
{
    const int first = bPrimary ? SAVE_BLEND_PRIMARY : SAVE_BLEND_SECONDARY;
    const float weight = bPrimary ? mBlendInfo.mfSaveBlendPrimary : mBlendInfo.mfSaveBlendSecondary;
    auto make = [&](int slot) -> cPoseNode* {
        const SaveData* q = mBlendInfo.mpSaveData[slot];
        if (q == nullptr)
            return nullptr;
        // The controller keeps the address of a member of this keeper, so the keeper must stay in
        // place for as long as the clip can call back.
        cPN_SAnimController* c = NewAnimController(q->mnAnimID, false, false, &Goalie::SaveBlendCallback,
                                                   reinterpret_cast<uintptr_t>(&mSaveBlendSlots[slot]));
        c->m_fPlaybackSpeedScale = PlaybackScale(mBlendInfo.mfMilestoneScale[slot][nMilestone]);
        if (fStartPercent[slot] > 0.0f)
            c->SetTime(fStartPercent[slot]);
        // The main clip becomes the current controller, which IsAnimFinished watches. The others
        // ignore their triggers, so that one save does not fire them several times.
        if (q->mnAnimID == nMainAnimID)
            m_pCurrentAnimController = c;
        else
            c->m_bIgnoreTriggers = true;
        return c;
    };
    cPoseNode* lower = make(first);
    if (weight < 0.001f || lower == nullptr)
        return lower;
    cPoseNode* upper = make(first + 1);
    if (upper == nullptr)
        return lower;
    auto* mix = new cPN_SingleAxisBlender(2, nullptr, 0, 0.1f);
    mix->SetChild(0, lower);
    mix->SetChild(1, upper);
    mix->m_fDesiredWeight = weight;
    mix->SetSmoothedWeight(weight);
    return mix;
}

void Goalie::SaveBlendCallback(uintptr_t nParam, cPN_SAnimController* pAnimCtrl)
{
    const SaveBlendSlot* ref = reinterpret_cast<const SaveBlendSlot*>(nParam);
    if (ref == nullptr || pAnimCtrl == nullptr)
        return;
    // The blend info is read anew on each call, so a change to it also reaches clips that are
    // already playing.
    const SaveBlendInfo& b = ref->pGoalie->mBlendInfo;
    const SaveData* q = b.mpSaveData[ref->nSlot];
    if (q == nullptr)
        return;
    const float t = pAnimCtrl->GetTime();
    int k = 0;
    // The comparison is strict, so a clip exactly on a milestone already takes the next segment's
    // speed: with milestones at 0.2, 0.5 and 0.7, a time of 0.5 gives k = 2. Past the last
    // milestone, k stays at SAVE_MILESTONE_END.
    while (k < SAVE_MILESTONE_END && !(q->mfMilestonePercent[k] > t))
        ++k;
    pAnimCtrl->m_fPlaybackSpeedScale = PlaybackScale(b.mfMilestoneScale[ref->nSlot][k]);
}

void Goalie::MakeSaveEvent(bool bIsSTS)
{
    GoalieSaveData* data = PostGameEvent<GoalieSaveData>(GE_GOALIE_SAVE);
    if (data == nullptr)
        return;
    if (g_pBall != nullptr)
        data->v3BallVelocity = g_pBall->m_v3Velocity;
    data->pGoalie = this;
    // Without save data the event reports a catch, and the cost below falls back to the default
    // shot fatigue.
    data->SetSave(bIsSTS, mpSaveData != nullptr ? mpSaveData->muSaveType : kSaveTypeCatches);
    const GoalieTweaks* tw = Tweaks();
    if (tw != nullptr && tw->fShotFatigueMax > 0.0f) {
        // The factor is the save's share of the maximum fatigue: a cost of 30 against a maximum of
        // 120 gives 0.25. The check above prevents a division by zero.
        const float cost = mpSaveData != nullptr ? mpSaveData->mfFatigueValue : tw->fShotFatigueDefault;
        data->fWowFactor = cost / tw->fShotFatigueMax;
    }
}

// Static, so one call handles both keepers.
void Goalie::EventHandler(Event* event, void*)
{
    if (event == nullptr)
        return;
    switch (event->m_uEventID) {
    case GE_PRESENTATION_ENDED:
        if (g_pBall != nullptr) {
            g_pBall->m_tNoPickupTimer.SetSeconds(3.0f);
            // The owner is copied first because the ball's own pointer may change on release, and
            // the owner's action still has to be ended afterwards.
            if (cPlayer* owner = g_pBall->m_pOwner) {
                owner->ReleaseBall();
                if (owner->m_eClassType == GOALIE) {
                    static_cast<Goalie*>(owner)->InitActionMove();
                } else if (owner->m_eClassType == FIELDER) {
                    cFielder* f = static_cast<cFielder*>(owner);
                    f->EndDesire(false);
                    f->EndAction();
                }
            }
        }
        // Keepers sit from slot 8 upwards; KeeperAt skips empty slots.
        for (int i = 8; i < kNumCharacters; ++i)
            if (Goalie* g = KeeperAt(i))
                g->InitActionMove();
        break;
    case GE_GOAL_SCORED:
        if (const GoalScoredData* goal = GetGameEventData<GoalScoredData>(event)) {
            for (int i = 8; i < kNumCharacters; ++i) {
                Goalie* g = KeeperAt(i);
                if (g == nullptr)
                    continue;
                // The event's team index is compared with the keeper's side: for index 0 the
                // keeper on side 0 celebrates and the other one gets the conceded reaction. A
                // keeper without a team counts as conceding.
                const bool scorers = g->m_pTeam != nullptr && g->m_pTeam->m_nSide == goal->uTeamIndex;
                // Only records the reaction; the action state is not changed here.
                g->mnOffplayPending = scorers ? GOALIE_OFFPLAY_GOAL_FOR : GOALIE_OFFPLAY_GOAL_AGAINST;
                g->mFatigue.Reset();
            }
        }
        break;
    case GE_KICKOFF_RESET_DONE:
        for (int i = 8; i < kNumCharacters; ++i)
            if (Goalie* g = KeeperAt(i)) {
                // Cleared by hand because the clean-up in InitActionMove clears it only when
                // leaving OFFPLAY, and a reaction that had not started yet would otherwise survive
                // the kickoff.
                g->mnOffplayPending = GOALIE_OFFPLAY_NONE;
                g->InitActionMove();
            }
        break;
    default:
        break;
    }
}
