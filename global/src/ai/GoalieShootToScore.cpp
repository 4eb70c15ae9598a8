// The goalkeeper against a shoot-to-score: the reactions the shooter's flight computation chooses (stun, spin,
// blast, save or swat), waiting for the ball, playing the reaction, the touch, the recovery, and the charge at a
// shooter who is winding up.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Goalie_local.h"
#include "global/src/ai/LooseBallAnims.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/MatchView.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/triggers/CharacterEffects.h"
#include "global/src/triggers/CharacterTriggerHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

using BallMath::Add;
using BallMath::Dot;
using BallMath::Scale;
using BallMath::Sub;
using BallMath::Vec;

using GoalieLocal::AsFielder;
using GoalieLocal::PlaneDistSq;

namespace {
// The shooter's clip: the last moment the attack may land before, and the moment it should land on.
constexpr u32 kSTSAttackDeadlineTrigger = 0x85181B83u;
constexpr u32 kSTSAttackContactTrigger = 0x2C8DABFAu;

// Null gives 0, which has no bits set, so the catch mask tests in ActionSTS and HandleSTSContact
// fail without a separate null check.
u32 SaveType(const SaveData* s)
{
    return s != nullptr ? s->muSaveType : 0u;
}

// Without a controller the clip counts as finished (1.0), so the "t > 0.95" exits still fire and a
// keeper with no animation does not stay stuck in a state.
float AnimTime(const cPN_SAnimController* c)
{
    return c != nullptr ? c->GetTime() : 1.0f;
}

// The facing turned toward `target` by the eased share w of the way.
u16 TurnToward(u16 facing, const zkVector3& from, const zkVector3& target, float w)
{
    const zkVector3 d = Sub(target, from);
    const s32 a = AIAngleDelta(AIAngleOf(d.x, d.y), facing);
    // The share is applied in whole 1024ths: w = 0.5 gives 512, so a delta of 8192 turns by 4096.
    // At w = 0 the facing is unchanged, at w = 1 the full delta is added, and the cast wraps the
    // sum back into 16 bits.
    return static_cast<u16>(facing + a * static_cast<s32>(std::floor(1024.0f * w)) / 1024);
}

// The shooter's current clip length in seconds (keys at 30 a second), 0 without one.
float ClipSeconds(const cPN_SAnimController* c)
{
    const cSAnim* clip = c != nullptr ? c->GetSAnim() : nullptr;
    return clip != nullptr ? static_cast<float>(clip->GetNumKeys()) / 30.0f : 0.0f;
}
} // namespace

// The choices made before the shot

void Goalie::ChooseSwatAnim(s32 nIndex)
{
    // A swat and a save exclude each other: this clears mpSaveData, and BlendSTSSave clears
    // mpLooseBallInfo. The later states tell the two reactions apart by which pointer is set, so
    // keep both assignments together.
    mpLooseBallInfo = LooseBallAnims::GetSwatSTSInfo(nIndex);
    mpSaveData = nullptr;
}

void Goalie::BlendSTSSave()
{
    // With no save data the old blend stays as it was, but the swat is still dropped. Both
    // pointers are then null, which InitActionSTS answers by going straight to the recovery.
    if (mpSaveData != nullptr)
        GoalieSave::GetClosestBlendedPos(mBlendInfo, {}, mpSaveData);
    mpLooseBallInfo = nullptr;
}

void Goalie::FindSTSSpinData(bool bLeft)
{
    mpSaveData = GoalieSave::GetSTSSpinMissData(bLeft);
    BlendSTSSave();
}

bool Goalie::FindSTSMissData(const zkVector3& v3From)
{
    const float sideline = std::fabs(cField::GetSidelineY(0u));
    // The limit moves away from the goal line as the shot comes from wider out: at y = 0 it is the
    // goal line itself, halfway to the sideline 3 units short of it, at the sideline 6 units
    // short. Absolute values make it hold for both ends, and a zero sideline skips the division.
    const float x = std::fabs(cField::GetGoalLineX(1u)) -
                    (sideline > 0.0f ? 6.0f * std::fabs(v3From.y) / sideline : 0.0f);
    const bool catchAnimOnly = std::fabs(v3From.x) > x;
    mpSaveData = GoalieSave::GetRandomSTSMissData(catchAnimOnly);
    BlendSTSSave();
    return catchAnimOnly;
}

void Goalie::FindSTSStunData()
{
    mpSaveData = GoalieSave::GetRandomSTSSaveData();
    BlendSTSSave();
}

// Waiting for the shot

void Goalie::InitActionSTSSetup()
{
    zkCallTrace::Record("Goalie::InitActionSTSSetup", static_cast<f32>(mIndex));
    // A pounce or a dive recovery is not interrupted; the call then changes nothing.
    if (mGoalieActionState == GOALIEACTION_PURSUE_BALL_POUNCE || mGoalieActionState == GOALIEACTION_DIVE_RECOVER)
        return;
    // Cleared here so that ActionSTSSetup reacts only to a request that arrives during the wait.
    mnOffplayPending = GOALIE_OFFPLAY_NONE;
    // The reaction was chosen for this shot: it survives the clean-up of the state being left.
    SaveData* chosen = mpSaveData;
    const bool shouldMiss = mbShouldMiss;
    SetGoalieAction(GOALIEACTION_STS_SETUP, 0);
    mpSaveData = chosen;
    mbShouldMiss = shouldMiss;
    mfTimeTilSave = std::max(CalcTimeToPlane(), 0.0f);
    cBall* ball = g_pBall;
    const bool swat = ball != nullptr && ball->mbCanDamage && mpLooseBallInfo != nullptr &&
                      mpLooseBallInfo->mAnimType == LOOSEBALL_ANIM_SWAT;
    if (swat) {
        mpShooter = AsFielder(ball->m_pPrevOwner);
        // The wait is what remains once the swing's own lead time is taken off: a ball 0.8 s from
        // the plane and a contact 0.3 s into the clip give a wait of 0.5 s.
        mfWaitTime = mfTimeTilSave - mpLooseBallInfo->ContactSeconds();
    } else {
        // A null shooter is what later sends InitActionSTS, ActionSTS and HandleSTSContact down
        // the save path instead of the swat path.
        mpShooter = nullptr;
        if (ball != nullptr) {
            ball->mbCanDamage = false;
            ball->mpDamageTarget = nullptr;
        }
        mfWaitTime = mfTimeTilSave - mBlendInfo.mfMilestoneTime[SAVE_MILESTONE_CONTACT];
        // A planned miss starts 0.11 s late, so the contact pose comes after the ball has reached
        // the plane.
        if (mbShouldMiss)
            mfWaitTime += 0.11f;
    }
    // Too late to wait, so the reaction starts in this same call. The wait may be negative here
    // and is kept that way, because InitActionSTS hands its negated value to PlayBlendedAnims.
    if (mfWaitTime <= 0.01f) {
        InitActionSTS();
        return;
    }
    PlayAnim(GANIM_IDLE_READY, 0.2f);
    if (const GoalieTweaks* tw = Tweaks())
        InitMovementFromAnimSeek(tw->fSaveDirectionSeekSpeed, tw->fSaveDirectionSeekFalloff);
}

void Goalie::ActionSTSSetup(float fDeltaT)
{
    if (mnOffplayPending != GOALIE_OFFPLAY_NONE) {
        InitActionMove();
        return;
    }
    mfWaitTime -= fDeltaT;
    if (mfWaitTime <= 0.01f)
        InitActionSTS();
}

// The reaction

void Goalie::InitActionSTS()
{
    mbDoHeadTrack = false;
    SetGoalieAction(GOALIEACTION_STS, 0);
    if (mpShooter != nullptr && mpLooseBallInfo != nullptr) {
        // Measured again, because the ball has moved since the setup and the wait ends on a step,
        // not at an exact moment.
        mfTimeTilSave = CalcTimeToPlane();
        PlayAnim(mpLooseBallInfo->mnAnimID, 0.2f);
        // The swing meets the ball: a time to the plane below one step counts as one step; none plays as made.
        const float tick = g_fSimulationTick > 0.0f ? g_fSimulationTick : 0.02f;
        // With contact 0.3 s into the clip and 0.25 s left to the plane, the clip plays at 1.2
        // times its speed. The lower bound of one tick keeps a tiny remaining time from producing
        // an enormous speed.
        const float scale =
            mfTimeTilSave > 0.0f ? mpLooseBallInfo->ContactSeconds() / std::max(mfTimeTilSave, tick) : 1.0f;
        if (m_pCurrentAnimController != nullptr)
            m_pCurrentAnimController->m_fPlaybackSpeedScale = scale > 0.0f ? scale : 1.0f;
        return;
    }
    if (mpSaveData == nullptr) {
        // Nothing was chosen for this shot: the keeper gets up at once.
        InitActionSTSRecover();
        return;
    }
    const u32 type = mpSaveData->muSaveType;
    const GoalieTweaks* tw = Tweaks();
    // The blast target lies one unit behind the goal line, so the goal line collision flag is
    // cleared before the keeper is carried there.
    if (type == SAVE_TYPE_STS_BLAST) {
        if (m_pPhysicsCharacter != nullptr)
            m_pPhysicsCharacter->m_CanCollidedWithGoalLine = 0;
        PlayBlendedAnims(-mfWaitTime, -1);
        mFatigue.RegisterShot(mpSaveData->mfFatigueValue);
        const float x = (std::fabs(cField::GetGoalLineX(1u)) + 1.0f) * NetDirection();
        const zkVector3& k = m_v3Position;
        const zkVector3 b = g_pBall != nullptr ? g_pBall->m_v3Position : k;
        // A ball straight in front of the keeper (the same x) leaves it at its own y.
        float y = k.y;
        // Extends the line from the ball through the keeper to the target x. Keeper (40, 2), ball
        // (30, 4) and x = 43 give y = 2 + 3 * (-2) / 10 = 1.4.
        if (std::fabs(k.x - b.x) > 1e-4f)
            y = k.y + (x - k.x) * (k.y - b.y) / (k.x - b.x);
        // Keeps the target 1.3 units inside either post. The floor of 0 matters for a narrow net:
        // std::clamp needs its lower bound not to exceed its upper one.
        const float w = std::max(0.0f, 0.5f * cNet::m_fNetWidth - 1.3f);
        mv3NavTarget = Vec(x, std::clamp(y, -w, w), 0.0f);
        mfTargetTime = mpSaveData->mfMilestonePercent[SAVE_MILESTONE_CONTACT];
    } else if (type == SAVE_TYPE_STS_STUN || type == SAVE_TYPE_STS_SPIN) {
        PlayBlendedAnims(-mfWaitTime, -1);
        mFatigue.RegisterShot(mpSaveData->mfFatigueValue);
    } else {
        if (mbShouldMiss)
            mfWaitTime = 0.0f;
        // Limits how late a start can be made up: with takeoff at 0.3 s, a wait of -0.5 becomes
        // -0.3, so PlayBlendedAnims never gets more than the takeoff time.
        mfWaitTime = std::max(mfWaitTime, -mBlendInfo.mfMilestoneTime[SAVE_MILESTONE_TAKEOFF]);
        PlayBlendedAnims(-mfWaitTime, -1);
        mFatigue.RegisterShot(tw != nullptr ? tw->fShotFatigueSTSSave : 15.0f);
    }
}

void Goalie::ActionSTS(float fDeltaT)
{
    cPN_SAnimController* c = m_pCurrentAnimController;
    const float t = AnimTime(c);
    const u32 type = SaveType(mpSaveData);
    const float contact = mpSaveData != nullptr ? mpSaveData->mfMilestonePercent[SAVE_MILESTONE_CONTACT] : 0.0f;
    // Runs only while the keeper holds the ball, so a blast that has not taken it is not carried.
    // The strict bounds on t also keep the division by (1 - contact) valid.
    if (m_pBall != nullptr && type == SAVE_TYPE_STS_BLAST && m_eAnimID != GANIM_S2S_JUMP_BLAST && contact < t &&
        t < 1.0f) {
        // The blast carries the keeper to its place inside the net.
        zkVector3 joint = {};
        zkVector3 end = {};
        u16 facing = 0;
        GetCurrentAnimFuture(-1, 1.0f, &joint, &end, &facing);
        // Eases the correction in after contact: with contact at 0.4, t = 0.55 gives s = 0.25 and
        // n of about 0.16, t = 0.7 gives 0.5 for both. What is added is a share of the gap between
        // the clip's predicted end and the target.
        const float s = (t - contact) / (1.0f - contact);
        const float n = s * s * (3.0f - 2.0f * s);
        zkVector3 p = m_v3Position;
        p.x += n * (mv3NavTarget.x - end.x);
        p.y += n * (mv3NavTarget.y - end.y);
        SetPosition(p);
    }
    if (m_pBall == nullptr && g_pBall != nullptr && c != nullptr) {
        const cBall& ball = *g_pBall;
        // A negative touch means there is no contact to test, as when neither a swat nor a save is
        // set.
        float touch = -1.0f;
        if (mpShooter != nullptr && mpLooseBallInfo != nullptr) {
            touch = mpLooseBallInfo->mfPickupTime;
            const zkVector3 dir = Vec(m_v3Position.x - mpShooter->m_v3Position.x,
                                      m_v3Position.y - mpShooter->m_v3Position.y, 0.0f);
            const float n = std::sqrt(Dot(dir, dir));
            if (n > 0.0f && Dot(ball.m_v3Velocity, dir) > 0.0f) {
                // If the ball is travelling away from the shooter and is already more than 0.7
                // units behind the keeper, the touch moves to just before the current clip time
                // instead of waiting for the pickup time.
                const zkVector3 behind = Add(m_v3Position, Scale(dir, 0.7f / n));
                if (Dot(Sub(ball.m_v3Position, behind), dir) > 0.0f)
                    touch = t - 0.001f;
            }
        } else if (mpSaveData != nullptr) {
            touch = contact;
            const bool catchSave = (type & kSaveTypeCatches) != 0;
            const bool blast = type == SAVE_TYPE_STS_BLAST && m_eAnimID != GANIM_S2S_JUMP_BLAST;
            // A catch or blast must not let the ball through before its contact pose. If the next
            // step puts the ball behind the keeper's facing plane, the touch is moved up: keeper
            // at x = 10 facing +x, ball at 10.3 moving at -25 with a 0.02 s step reaches 9.8, so
            // it counts now.
            if (t < touch && (catchSave || blast)) {
                float s = 0.0f;
                float co = 0.0f;
                zkSinCos(&s, &co, m_aActualFacingDirection);
                const zkVector3 next = Add(ball.m_v3Position, Scale(ball.m_v3Velocity, fDeltaT));
                if ((next.x - m_v3Position.x) * co + (next.y - m_v3Position.y) * s < 0.0f)
                    touch = t - 0.001f;
            }
        }
        if (touch >= 0.0f && c->TestTrigger(touch))
            HandleSTSContact(g_pBall);
    }
    // A blast does not leave the state through here, whatever its clip time.
    if (t <= 0.95f || type == SAVE_TYPE_STS_BLAST)
        return;
    // With an offplay request pending, only a dive deflect or a spin still goes on to a recovery
    // from here.
    if (mnOffplayPending == GOALIE_OFFPLAY_NONE)
        InitActionSTSRecover();
    else if (type == SAVE_TYPE_DIVE_DEFLECT)
        InitActionDiveRecover();
    else if (type == SAVE_TYPE_STS_SPIN)
        InitActionSTSRecover();
}

void Goalie::HandleSTSContact(cBall* pBall)
{
    // Contact needs a free ball with its shot timer running. The spin and the jump blast are
    // reactions the ball passes, so they leave the shot in progress.
    if (pBall == nullptr || !pBall->IsShotTimerRunning() || pBall->m_pOwner != nullptr ||
        m_eAnimID == GANIM_S2S_JUMP_BLAST || SaveType(mpSaveData) == SAVE_TYPE_STS_SPIN)
        return;
    GoalieLocal::PlayReceiveSound(this, 0.0f);
    if (mpSaveData != nullptr) {
        const cFielder* shooter = AsFielder(pBall->m_pPrevOwner);
        if (shooter != nullptr && GameInfoManager::Exists()) {
            const eTeamID team = GameInfoManager::Instance()->GetTeam(static_cast<short>(shooter->Side()));
            const char* name = GetTeamName(team);
            EmitGoalieCatch(this, (std::string(name != nullptr ? name : "") + "_shoot_to_score_catch").c_str());
        }
        const u32 type = mpSaveData->muSaveType;
        // Both kinds take possession, but only a real catch is recorded as a save; a blast carries
        // the ball on towards the net.
        if ((type & kSaveTypeCatches) != 0 || type == SAVE_TYPE_STS_BLAST) {
            if ((type & kSaveTypeCatches) != 0)
                MakeSaveEvent(true);
            PickupBall(pBall);
            if (g_matchView.IsSpinningCameraOnTop())
                g_matchView.FireCameraRumble(0.0f, 0.2f);
            if (m_eAnimID == GANIM_S2S_BLAST_NET) {
                if (NetDirection() > 0.0f)
                    mbPosGoalieNetCheck = true;
                else
                    mbNegGoalieNetCheck = true;
            }
        } else if (type == SAVE_TYPE_STS_STUN) {
            // The stun counts as a save although the keeper does not pick the ball up: it stays
            // loose while he is dazed.
            MakeSaveEvent(true);
            EmitDaze(this);
            mbStunEffectActive = true;
        }
    } else if (mpShooter != nullptr) {
        MakeSaveEvent(true);
        PickupBall(pBall);
        // Clearing the shot ends its effects and its slow motion: the swat's own slow motion comes after.
        pBall->ClearShotInProgress();
        MatchClock::mTimeScale = 0.75f;
        g_matchSounds.FadeFilterToFullStrength();
        return;
    }
    pBall->ClearShotInProgress();
}

// The recovery

void Goalie::InitActionSTSRecover()
{
    constexpr u32 kSTSTypes = SAVE_TYPE_STS_STUN | SAVE_TYPE_STS_BLAST | SAVE_TYPE_STS_SPIN;
    // Only stun, blast and spin have a recovery of their own, and only with a valid clip.
    // Everything else, including a swat with its null save data, gets up through the dive
    // recovery.
    if (mpSaveData == nullptr || mpSaveData->mnRecoverAnimID < 0 || (mpSaveData->muSaveType & kSTSTypes) == 0) {
        InitActionDiveRecover();
        return;
    }
    mbDoHeadTrack = false;
    SetGoalieAction(GOALIEACTION_STS_RECOVER, 0);
    PlayAnim(mpSaveData->mnRecoverAnimID, 0.2f);
    if (mpSaveData->muSaveType == SAVE_TYPE_STS_STUN) {
        const GoalieTweaks* tw = Tweaks();
        const float lo = tw != nullptr ? tw->fGoalieStunTimeMin : 1.5f;
        const float hi = tw != nullptr ? tw->fGoalieStunTimeMax : 3.0f;
        // Spreads the stun between the two limits: 1.5 and 3.0 with a draw of 0.5 give 2.25 s. If
        // the limits are equal or reversed, the lower one is used and no number is drawn from the
        // AI random stream.
        mfWaitTime = hi - lo > 0.0f ? lo + GetAIRandomState().mGoalie.mStunTime.genrand() * (hi - lo) : lo;
        InitMovementFromAnim(0, {}, 1.0f, false);
    }
}

void Goalie::ActionSTSRecover(float fDeltaT)
{
    // A keeper still recovering may charge. On true the state has already changed, so nothing
    // below may run.
    if (CheckForSTSAttack())
        return;
    mfWaitTime -= fDeltaT;
    if (mfWaitTime > 0.0f)
        return;
    if (m_eAnimID != GANIM_S2S_SAVE_STUN_RECOVER) {
        PlayNewAnim(GANIM_S2S_SAVE_STUN_RECOVER);
        InitMovementFromAnim(0, {}, 1.0f, false);
        if (m_eAnimID == GANIM_S2S_SAVE_STUN_RECOVER)
            return;
        // (A keeper without clips gets up at once.)
    }
    if (AnimTime(m_pCurrentAnimController) > 0.95f) {
        if (m_pBall != nullptr)
            InitActionMoveWB();
        else
            InitActionMove();
    }
}

// The charge at a winding-up shooter

bool Goalie::IsOpponentInSTS() const
{
    // True implies that g_pBall and its owner exist and that the owner is a fielder.
    // CheckForSTSAttack and ActionSTSAttackSetup rely on this when they dereference them
    // unchecked.
    const cFielder* f = g_pBall != nullptr ? AsFielder(g_pBall->m_pOwner) : nullptr;
    return f != nullptr && !f->IsOnSameTeam(this) && f->m_eActionState == ACTION_SHOOT_TO_SCORE;
}

bool Goalie::CheckForSTSAttack()
{
    const GoalieTweaks* tw = Tweaks();
    if (tw == nullptr || !IsOpponentInSTS())
        return false;
    cFielder* s = AsFielder(g_pBall->m_pOwner);
    const cPN_SAnimController* c = s->m_pCurrentAnimController;
    const float d = ClipSeconds(c);
    const float deadline = GetCurrentAnimTriggerTime(s, kSTSAttackDeadlineTrigger, 0);
    if (d <= 0.0f || deadline < 0.0f)
        return false;
    // Converts the clip fraction to seconds: a 45-key clip lasts 1.5 s, so 0.4 is 0.6 s in. With
    // the deadline at 0.8 (1.2 s) and a contact time of 0.5 s, the attack would land at 1.1 s and
    // is still allowed.
    const float now = c->GetTime() * d;
    const LooseBallInfo& attack = LooseBallAnims::mAttackSTSInfo;
    const float a = attack.ContactSeconds();
    if (!(d * deadline > now + a))
        return false;
    const float d2 = PlaneDistSq(m_v3Position, s->m_v3Position);
    const float r = attack.mfPickupDistance;
    const float close = tw->fSTSAttackCloseDistance + r;
    const float far = tw->fSTSAttackMaxDistance + r;
    // Inside the close distance the charge is certain, beyond the far one it is ruled out. Only
    // between them is a chance drawn, once per call, so the odds build up over the frames the
    // shooter stays in range.
    bool charge = d2 <= close * close;
    if (!charge) {
        if (d2 > far * far)
            return false;
        charge = GetAIRandomState().mGoalie.mSTSAttack.genrand(tw->fSTSAttackChancePerFrame);
    }
    if (!charge)
        return false;
    const float land = GetCurrentAnimTriggerTime(s, kSTSAttackContactTrigger, 0);
    // Times the contact to the shooter's contact trigger, or to the deadline if the clip has none.
    // Continuing the numbers above, a trigger at 0.75 gives 1.125 - 0.6 - 0.5 = 0.025 s of
    // waiting.
    mfWaitTime = (land >= 0.0f ? d * land : d * deadline) - now - a;
    // The minimum of 0.25 s sets the scale of the turn only, not the wait. A wait of 0.025 s
    // therefore begins with the turn 90 percent along.
    mfTargetTime = std::max(mfWaitTime, 0.25f);
    mpLooseBallInfo = &LooseBallAnims::mAttackSTSInfo;
    SetGoalieAction(GOALIEACTION_STS_ATTACK_SETUP, 0);
    mUrgency = URGENCY_LOW;
    // A zero step picks the clip and facing in this same frame, or starts the attack at once if no
    // wait is left.
    ActionSTSAttackSetup(0.0f);
    return true;
}

void Goalie::ActionSTSAttackSetup(float fDeltaT)
{
    if (!IsOpponentInSTS()) {
        InitActionMove();
        return;
    }
    mfWaitTime -= fDeltaT;
    if (mfWaitTime <= 0.0f) {
        InitActionSTSAttack();
        return;
    }
    const cPlayer* s = g_pBall->m_pOwner;
    const float reach = LooseBallAnims::mAttackSTSInfo.mfPickupDistance;
    PlayNewAnim(PlaneDistSq(s->m_v3Position, m_v3Position) > reach * reach ? GANIM_STEP_FORWARD_R : GANIM_IDLE);
    InitMovementFromAnim(0, {}, 1.0f, false);
    const float p = mfTargetTime > 0.0f ? std::clamp((mfTargetTime - mfWaitTime) / mfTargetTime, 0.0f, 1.0f) : 1.0f;
    const u16 f = TurnToward(m_aActualFacingDirection, m_v3Position, s->m_v3Position, p * p * (3.0f - 2.0f * p));
    m_aDesiredFacingDirection = f;
    SetFacingDirection(f);
}

void Goalie::InitActionSTSAttack()
{
    mbDoHeadTrack = false;
    SetGoalieAction(GOALIEACTION_STS_ATTACK, 0);
    PlayAnim(GANIM_S2S_ATTACK_HIGH, 0.2f);
    InitMovementFromAnim(0, {}, 1.0f, false);
    cFielder* s = g_pBall != nullptr ? AsFielder(g_pBall->m_pOwner) : nullptr;
    const float d = s != nullptr ? std::sqrt(PlaneDistSq(s->m_v3Position, m_v3Position)) : 0.0f;
    // The ground the slide must cover to bring the shooter to pickup distance: 3 units apart with
    // a reach of 1.2 leaves 1.8. It is negative when he is already closer, which makes the slide
    // go backwards.
    mfTargetDist = d - LooseBallAnims::mAttackSTSInfo.mfPickupDistance;
    // Remembered because the ball's owner can no longer identify him once WhackSTSPlayer has made
    // him release it.
    mpShooter = s;
}

void Goalie::ActionSTSAttack(float fDeltaT)
{
    const float t = AnimTime(m_pCurrentAnimController);
    const LooseBallInfo& attack = LooseBallAnims::mAttackSTSInfo;
    const float contact = attack.mfPickupTime;
    cFielder* s = mpShooter;
    // Dereferences the shooter, so each call must come after a null check on s.
    const auto footDistance = [&]() {
        const zkVector3 foot = GetJointPosition(m_nRightFootJointIndex);
        return std::sqrt(PlaneDistSq(foot, s->m_v3Position));
    };
    // The attack can be called off only in its first tenth; after that the clip plays on even if
    // the shot has ended.
    if (!IsOpponentInSTS()) {
        if (t <= 0.1f) {
            InitActionMove();
            return;
        }
    } else if (s != nullptr) {
        if (t < contact) {
            // Taken before the turn below, so this frame's slide follows the facing the frame
            // began with.
            const u16 start = m_aActualFacingDirection;
            if (t > 0.1f && contact > 0.1f) {
                const float q = std::clamp((t - 0.1f) / (contact - 0.1f), 0.0f, 1.0f);
                const u16 f = TurnToward(start, m_v3Position, s->m_v3Position, q * q * (3.0f - 2.0f * q));
                m_aDesiredFacingDirection = f;
                SetFacingDirection(f);
            }
            // The slide runs from 0.306 of the clip to contact, and the steps add up to
            // mfTargetDist. With a 1 s clip and contact at 0.506 the span is 0.2 s, so a 0.02 s
            // step covers a tenth of the distance.
            const float span = attack.mfAnimDuration * (contact - 0.306f);
            if (t > 0.306f && span > 0.0f) {
                float sn = 0.0f;
                float cs = 0.0f;
                zkSinCos(&sn, &cs, start);
                const float step = fDeltaT / span * mfTargetDist;
                SetPosition(Add(m_v3Position, Vec(step * cs, step * sn, 0.0f)));
            }
        }
        if (t > 0.306f && footDistance() < 1.0f)
            WhackSTSPlayer(s);
    }
    if (t > 0.95f) {
        InitActionMove();
        return;
    }
    // Keeps the struck shooter at least one unit from the foot early in the clip: at 0.7 units he
    // is pushed 0.3 along the keeper's facing.
    if (s != nullptr && s->m_eAnimID == ANIM_STS_HIT_REACT && t < 0.45f) {
        const float d = footDistance();
        if (d < 1.0f) {
            float sn = 0.0f;
            float cs = 0.0f;
            zkSinCos(&sn, &cs, m_aActualFacingDirection);
            s->SetPosition(Add(s->m_v3Position, Vec((1.0f - d) * cs, (1.0f - d) * sn, 0.0f)));
        }
    }
}

void Goalie::WhackSTSPlayer(cFielder* pShooter)
{
    if (pShooter == nullptr)
        return;
    // The ball is released before the hit reaction starts, and so before it is given its new
    // velocity below.
    if (pShooter->m_pBall != nullptr)
        pShooter->ReleaseBall();
    pShooter->InitActionSTSHitReact(this);
    PlayAttackReactionSounds(100.0f);
    if (g_pBall == nullptr)
        return;
    const float mult = Tweaks() != nullptr ? Tweaks()->fSTSAttackBallVelMult : 0.3f;
    float y = zkRandomf(5.0f, &zkDefaultSeed);
    if (zkRandom(100, &zkDefaultSeed) >= 51)
        y = -y;
    const float z = 4.0f + zkRandomf(2.0f, &zkDefaultSeed);
    // Scaling the keeper's position by a negative factor sends the ball back towards the field's
    // origin: from x = -40 with 0.3 the x speed is 12. The random y scatters it to either side,
    // and z lifts it.
    const zkVector3 v = Vec(-mult * m_v3Position.x, -mult * m_v3Position.y + y, z);
    g_pBall->SetVelocity(v, SPINTYPE_FORWARD, nullptr);
    // For 0.12 s the no-pickup timer lets the ball get clear of the two players.
    g_pBall->m_tNoPickupTimer.SetSeconds(0.12f);
}
