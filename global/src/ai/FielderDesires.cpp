// The fielder's desires: starting, queueing, timing, ending and cleaning up a desire, and each desire's update.
#include "global/src/ai/Fielder.h"

#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AvoidController.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/CommonDesireData.h"
#include "global/src/ai/FilteredRandom.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/SpaceSearch.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/pad/PadActions.h"
#include "global/src/triggers/CharacterEffects.h"
#include "engine/global/src/pad/GlobalPad.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
// A desire's default duration in seconds; 0 for the rows without one.
float DefaultDuration(eFielderDesireState desire)
{
    // Zero tells InitDesire to leave the duration alone. The very large value amounts to no time
    // limit, so those desires end by their own conditions.
    switch (desire) {
    case FIELDERDESIRE_NEED_DESIRE:
    case FIELDERDESIRE_ONETIMER:
    case FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE:
    case FIELDERDESIRE_RECEIVE_PASS_FROM_RUN:
    case FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP:
        return 0.0f;
    case FIELDERDESIRE_CUT_AND_BREAK:
        return 3.0f;
    case FIELDERDESIRE_USER_CONTROLLED:
    case FIELDERDESIRE_FINISH_ACTION:
        return 99999.0f;
    case FIELDERDESIRE_WAIT:
        return 0.5f;
    default:
        return 1.0f;
    }
}

// Seconds the current action may go on after the whistle. SetUpDesire loads it into the misc
// timer, and the update starts the post-whistle action when it runs out or the action finishes
// first.
constexpr float kPostWhistleDelayToFinishAction = 2.0f;

bool InGameplay()
{
    return g_pGame != nullptr &&
           (g_pGame->m_eGameState == cGame::GS_GAMEPLAY || g_pGame->m_eGameState == cGame::GS_OVERTIME);
}

// Costly set-ups ask the match for leave under a name, and a refused one waits its turn in the
// match's line. Without a game everything is allowed.
bool ThoughtAllowed(u32 name)
{
    return g_pGame == nullptr || g_pGame->IsThoughtAllowed(name);
}

// Null when there is no game; callers then use 0 for the value they wanted.
const GameTweaks* Tweaks()
{
    return g_pGame != nullptr ? g_pGame->m_pGameTweaks : nullptr;
}
} // namespace

// Starting, queueing and ending

bool cFielder::InitDesire(const sDesireParams* params, float confidence)
{
    return InitDesire(params->eDesireType, confidence, params->fDuration, params->opt1, params->opt2);
}

// Resets the shared desire variables, sets a duration, runs the desire's own set-up, and only on
// success makes it the current desire. A set-up refused for lack of a thought is queued and a
// waiting desire takes its place, so false can still mean that the fielder's desire has changed.
bool cFielder::InitDesire(eFielderDesireState desire, float confidence, float duration, FuzzyVariant opt1,
                          FuzzyVariant opt2)
{
    // The assert disappears in builds with NDEBUG, so the range test is repeated for them.
    assert(desire >= 0 && desire < NUM_FIELDERDESIRES);
    if (desire < 0 || desire >= NUM_FIELDERDESIRES)
        return false;
    m_DesireCommonVars.tAge.SetSeconds(0.0f);
    m_DesireCommonVars.tMiscTimer.SetSeconds(0.0f);
    m_DesireCommonVars.fMisc = 0.0f;
    // Standing still is the starting value: the searches improve on it, and a desire that sets no
    // position of its own keeps it.
    m_DesireCommonVars.v3DesiredPosition = m_v3Position;
    // A snapshot of who has the ball and who counts as the strategic carrier. The updates compare
    // it with the present ones and end the desire when the situation it was chosen for has passed.
    m_DesireCommonVars.pBallOwner = g_pBall != nullptr ? g_pBall->m_pOwner : nullptr;
    m_DesireCommonVars.pSBC = m_pTeam != nullptr ? Fuzzy::GetStrategicBallCarrier(m_pTeam).GetPlayer() : nullptr;
    m_DesireCommonVars.turboRequest = TR_FAR_DISTANCE;
    // Callers pass -1 to get the default. This must come before SetUpDesire, because some set-ups,
    // such as the wind-ups, replace the duration with their own.
    if (duration > 0.0f)
        SetDesireDuration(duration, true);
    else if (DefaultDuration(desire) > 0.0f)
        SetDesireDuration(DefaultDuration(desire), true);

    bool refused = false;
    if (!SetUpDesire(desire, opt1, opt2, refused)) {
        if (refused) {
            // A refused set-up replacing another one withdraws the other's name from the match's line: nobody
            // would ask with it again, and at the head of the line it would hold up every thought of the match.
            const u32 replaced = SetUpThought(m_sQueuedDesireParams.eDesireType);
            if (replaced != 0 && replaced != SetUpThought(desire) && g_pGame != nullptr)
                g_pGame->AbortPendingThought(replaced);
            // The inner call cannot be refused, as waiting needs no thought, so this nests one
            // level only. Waiting has no default duration either, so it keeps the one just set for
            // the refused desire.
            QueueDesire(desire, duration, opt1, opt2);
            InitDesire(FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP, 0.5f, -1.0f, fvNotSet, fvNotSet);
        }
        return false;
    }
    return SetDesire(desire, confidence);
}

// Zero means the desire needs no leave from the match. InitDesire also compares these names to see
// whether a refusal replaces another request: asking again for the same desire keeps its place in
// the line.
u32 cFielder::SetUpThought(eFielderDesireState desire) const
{
    switch (desire) {
    case FIELDERDESIRE_CUT_AND_BREAK: return mThoughtHashInitCutAndBreak;
    case FIELDERDESIRE_GET_OPEN: return mThoughtHashInitGetOpen;
    case FIELDERDESIRE_RUN_TO_NET: return mThoughtHashInitRunToNet;
    case FIELDERDESIRE_WINDUP_PASS: return mThoughtHashInitWindupPass;
    default: return 0;
    }
}

// What opt1 and opt2 hold depends on the desire. A false return has two meanings: with refused set
// the match gave no thought and the desire is worth queueing, while without it the set-up itself
// failed and the desire is dropped.
bool cFielder::SetUpDesire(eFielderDesireState desire, FuzzyVariant& opt1, FuzzyVariant& opt2, bool& refused)
{
    const FielderTweaks* ft = static_cast<const FielderTweaks*>(m_pTweaks);
    int& avoid = m_pAvoidance->m_ThingsToAvoid;
    switch (desire) {
    case FIELDERDESIRE_CUT_AND_BREAK:
        if (!ThoughtAllowed(SetUpThought(desire))) {
            refused = true;
            return false;
        }
        // A fielder with the ball has nothing to cut free for. As the thought was granted, a
        // matching queue entry is cleared too, so the failed set-up is not tried again.
        if (m_pBall != nullptr) {
            if (m_sQueuedDesireParams.eDesireType == FIELDERDESIRE_CUT_AND_BREAK)
                ClearQueuedDesire();
            return false;
        }
        // The search is handed over to the fielder and not deleted here; CleanUpDesire drops it by
        // setting a null one.
        SetSpaceSearch(new SSearchCutAndBreak(this));
        m_pSpaceSearch->FindBestPosition(m_DesireCommonVars.v3DesiredPosition, m_v3Position, DIR_NONE, nullptr, 4.0f,
                                         0x8000);
        avoid = AVOID_EVERYTHING;
        return true;
    case FIELDERDESIRE_GET_OPEN:
    case FIELDERDESIRE_RUN_TO_NET:
        if (!ThoughtAllowed(SetUpThought(desire))) {
            refused = true;
            return false;
        }
        return desire == FIELDERDESIRE_GET_OPEN ? InitDesireGetOpen() : InitDesireRunToNet();
    case FIELDERDESIRE_WINDUP_PASS: {
        if (!ThoughtAllowed(SetUpThought(desire))) {
            refused = true;
            return false;
        }
        cPlayer* target = opt1.GetPlayer();
        const bool volley = opt2.GetBool();
        if (m_pBall == nullptr) {
            if (m_sQueuedDesireParams.eDesireType == FIELDERDESIRE_WINDUP_PASS)
                ClearQueuedDesire();
            return false;
        }
        mActionPassingVars.pPassTarget = target;
        mActionPassingVars.bVolleyPass = volley;
        // Replaces the one-second default. The misc timer below limits how long the pass may be
        // held back: a volley goes as soon as the ball is at the fielder's feet, a ground pass
        // waits up to 2 seconds for a lane to open.
        SetDesireDuration(2.2f, true);
        m_DesireCommonVars.tMiscTimer.SetSeconds(volley ? 0.0f : 2.0f);
        // Without a target there is no lane to look for, and the desired position stays at the
        // fielder's own.
        if (target != nullptr) {
            SetSpaceSearch(new SSearchOpenLane(this, target));
            m_pSpaceSearch->FindBestPosition(m_DesireCommonVars.v3DesiredPosition, m_v3Position, DIR_UPFIELD,
                                             &target->m_v3Position, 4.0f, 0x8000);
        }
        avoid = AVOID_EVERYTHING;
        return true;
    }
    case FIELDERDESIRE_GET_IN_POSITION:
    case FIELDERDESIRE_MARK:
    case FIELDERDESIRE_PROTECT_BALL:
    case FIELDERDESIRE_RUN_UPFIELD:
    case FIELDERDESIRE_RUN_DOWNFIELD:
    case FIELDERDESIRE_SUPPORT_BALL_DEFENSIVE:
    case FIELDERDESIRE_SUPPORT_BALL_OFFENSIVE:
        avoid = AVOID_EVERYTHING;
        return true;
    case FIELDERDESIRE_INTERCEPT_BALL: {
        m_eDesireSubState = 0;
        m_DesireCommonVars.tMiscTimer.SetSeconds(0.0f);
        // Drawn once for the whole desire, so the lead does not jump about from one update to the
        // next.
        m_DesireCommonVars.fMisc = GetAIRandomState().mInterceptLead.genrand();
        avoid = AVOID_EVERYTHING;
        return true;
    }
    case FIELDERDESIRE_POST_WHISTLE:
        if (m_pBall != nullptr) {
            // The pointer is kept because the ball is still needed after ReleaseBall has parted it
            // from the fielder. It then rolls on with the fielder's own velocity.
            cBall* ball = m_pBall;
            ReleaseBall();
            ball->ShootRelease(m_v3Velocity, SPINTYPE_NONE);
        }
        m_DesireCommonVars.tMiscTimer.SetSeconds(kPostWhistleDelayToFinishAction);
        avoid = AVOID_EVERYTHING;
        return true;
    case FIELDERDESIRE_RUN_TO_LOCATION:
        if (m_pBall != nullptr)
            ReleaseBall();
        // Here opt1 is the place and opt2 asks for a sprint all the way; otherwise the sprint
        // depends on the distance.
        m_DesireCommonVars.v3DesiredPosition = opt1.GetVector();
        m_DesireCommonVars.turboRequest = opt2.GetBool() ? TR_FORCED_ON : TR_FAR_DISTANCE;
        avoid = AVOID_EVERYTHING;
        return true;
    case FIELDERDESIRE_SHOOT:
        // Without the ball this still succeeds; the update then ends the desire once the current
        // action is done.
        if (m_pBall == nullptr)
            return true;
        // Here opt1 chooses shoot-to-score and opt2, for a plain shot only, the chip. The action
        // itself starts in UpdateDesireState, when the ball is with the carrier.
        if (opt1.GetBool()) {
            const GameTweaks* g = Tweaks();
            const float perfect = g != nullptr ? g->fShootToScorePerfectFirstButtonTime : 0.0f;
            const int side = g_pCurrentlyUpdatingTeam != nullptr ? g_pCurrentlyUpdatingTeam->m_nSide : 0;
            const float chance = SkillTweaks::GetSkillTweaks(side).Shoot_CaptainS2SFirstButtonChance;
            // Either exactly the perfect moment or one beside it. With a perfect time of 0.5 and a
            // draw of 0.2 the miss is 0.3 * 0.2 - 0.15 = -0.09, so the AI aims at 0.41.
            // S2SShootWasPressed reads the result as the moment for both presses.
            m_DesireCommonVars.fMisc = GenerateFilteredRandom() < chance
                                           ? perfect
                                           : perfect + (0.3f * GenerateFilteredRandom() - 0.15f);
            // In effect no limit, so the desire does not run out in the middle of the sequence.
            SetDesireDuration(100000000.0f, true);
            mActionShotVars.bIsShootToScore = true;
        } else {
            mActionShotVars.bIsChipShot = opt2.GetBool();
            mActionShotVars.bIsShootToScore = false;
        }
        return true;
    case FIELDERDESIRE_SLIDE_ATTACK: {
        cPlayer* target = opt1.GetPlayer();
        // A target of another class becomes null, which keeps the cast valid and leaves the slide
        // without a chosen opponent.
        m_DesireSlideAttackVars.m_pSlideAttackTarget =
            target != nullptr && target->m_eClassType == FIELDER ? static_cast<cFielder*>(target) : nullptr;
        m_eDesireSubState = 0;
        avoid = AVOID_EVERYTHING;
        return true;
    }
    case FIELDERDESIRE_WAIT:
        m_fDesiredSpeed = 0.0f;
        return true;
    case FIELDERDESIRE_USER_CONTROLLED:
        StartRunning();
        // Only the sidelines are avoided, unlike the AI's running desires, so steering does not
        // dodge other players on the person's behalf.
        avoid = AVOID_SIDELINES;
        return true;
    case FIELDERDESIRE_WINDUP_SHOT:
        if (m_pBall != nullptr) {
            // While the ball is away from the carrier the meter cannot start. The duration is made
            // practically endless, and DesireWindupShot starts the meter and sets the real
            // duration when the ball is back.
            if (IsBallAwayFromCarrier()) {
                SetDesireDuration(999999.875f, true);
                m_DesireWindupForShotVars.bIsBallAwayFromCarrier = true;
            } else {
                DoResetShotMeter(0.0f);
                EmitWindupAtBall(this, "ball_shot_windup");
                m_DesireWindupForShotVars.bIsBallAwayFromCarrier = false;
                // No random variation, because the deadline belongs to the meter. A meter of 1.0
                // second gives 1.2, and DesireWindupShot forces the shot when less than 0.1 is
                // left, so just after the meter's end.
                SetDesireDuration(m_pShotMeter->GetTotalDuration() + 0.2f, false);
            }
        }
        avoid = AVOID_NOTHING;
        return true;
    case FIELDERDESIRE_PASS:
        // Only noted here; the update starts the pass once the ball is not away from the carrier.
        // Until then the speed is capped so that he does not accelerate.
        mActionPassingVars.pPassTarget = opt1.GetPlayer();
        mActionPassingVars.bVolleyPass = opt2.GetBool();
        if (ft != nullptr)
            m_fDesiredSpeed = std::min(m_fActualSpeed, ft->fRunningWBSpeed);
        return true;
    case FIELDERDESIRE_HIT: {
        cPlayer* target = opt1.GetPlayer();
        // The hit starts during set-up, so the update only has to wait for the action to be done.
        InitActionHit(target != nullptr && target->m_eClassType == FIELDER ? static_cast<cFielder*>(target) : nullptr);
        return true;
    }
    case FIELDERDESIRE_USE_POWERUP: {
        // The play's choice of kind holds only while it is still the team's current power-up.
        const PowerUpTeamType* current = m_pTeam != nullptr ? m_pTeam->GetCurrentPowerUp() : nullptr;
        if (current != nullptr && opt1.GetInt() == static_cast<s32>(current->eType) && !IsPlayingPowerupAnim())
            UseTeamPowerup(opt2.GetPlayer());
        return true;
    }
    default:
        return true;
    }
}

// Leaves a unit direction in v3DesiredPosition, not a place, and decides once whether the run may
// start as a sprint. It needs the ball.
bool cFielder::InitDesireRunToNet()
{
    auto& common = m_DesireCommonVars;
    // A granted set-up that fails is not tried again.
    if (m_pBall == nullptr) {
        if (m_sQueuedDesireParams.eDesireType == FIELDERDESIRE_RUN_TO_NET)
            ClearQueuedDesire();
        return false;
    }
    SetSpaceSearch(new SSearchRunToNet(this));
    zkVector3 best = m_v3Position;
    m_pSpaceSearch->FindBestPosition(best, m_v3Position, DIR_NONE, nullptr, 4.0f, 0x8000);
    // A direction, not a place: the run steers 4 m along it from wherever the fielder is.
    zkVector3 dir = {best.x - m_v3Position.x, best.y - m_v3Position.y, best.z - m_v3Position.z};
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // When the search finds nothing better than the present spot the direction stays zero. The run
    // then aims at the fielder's own position and ends itself as having arrived.
    if (length > 0.0f)
        dir = {dir.x / length, dir.y / length, dir.z / length};
    common.v3DesiredPosition = dir;
    common.turboRequest = TR_FAR_DISTANCE;
    // Already running that way: a burst when the side's skill wants one and the way is open.
    const float speed = std::sqrt(m_v3Velocity.x * m_v3Velocity.x + m_v3Velocity.y * m_v3Velocity.y +
                                  m_v3Velocity.z * m_v3Velocity.z);
    // The cosine of the angle between the velocity and the new direction, so the 0.9 below means
    // within about 26 degrees. A standing fielder gets 0 and no burst.
    const float along =
        speed > 0.0f ? (dir.x * m_v3Velocity.x + dir.y * m_v3Velocity.y + dir.z * m_v3Velocity.z) / speed : 0.0f;
    if (along >= 0.9f) {
        const int side = g_pCurrentlyUpdatingTeam != nullptr ? g_pCurrentlyUpdatingTeam->m_nSide : 0;
        const bool want = GetCommonDesireData(m_eFielderDesireState)
                              ->CalcBoolChance(SkillTweaks::GetSkillTweaks(side).Off_TurboChance);
        const zkVector3 probe = {m_v3Position.x + 8.0f * dir.x, m_v3Position.y + 8.0f * dir.y,
                                 m_v3Position.z + 8.0f * dir.z};
        const cTeam* others = m_pTeam != nullptr ? m_pTeam->GetOtherTeam() : nullptr;
        // One kind of openness is enough, hence the maximum, but the distance from the goalie must
        // agree too, hence the minimum below. Values 0.2, 0.8 and 0 give 0.8; with a distance
        // value of 0.6 the result is 0.6, short of 0.7, and there is no burst.
        const float openness = std::max({OpenToPosition(m_v3Position, probe, others, this, nullptr, false), Open(this),
                                         OnBreakaway(this)});
        if (want && std::min(FarToTheirGoalie(this), openness) >= 0.7f)
            common.turboRequest = TR_FORCED_ON;
    }
    m_pAvoidance->m_ThingsToAvoid = AVOID_EVERYTHING;
    return true;
}

// Searches around the formation place for a spot where the strategic carrier can pass to this
// fielder. Choosing the place happens here only; the update just runs there until the carrier
// changes.
bool cFielder::InitDesireGetOpen()
{
    auto& common = m_DesireCommonVars;
    // The strategic ball carrier has no one to get open for.
    if (common.pSBC == this) {
        if (m_sQueuedDesireParams.eDesireType == FIELDERDESIRE_GET_OPEN)
            ClearQueuedDesire();
        return false;
    }
    zkVector3 centre = {};
    // True means the fielder is already in his place, and then his own position serves as the
    // centre, so he is not pulled to the exact spot.
    common.bInPosition = GetFormationPosition(centre, -1.0f);
    if (common.bInPosition)
        centre = m_v3Position;
    // The search looks toward the strategic carrier, failing him the ball, and failing that the
    // fielder himself. The height is dropped below so that a ball in the air does not tilt the
    // direction.
    const zkVector3& from = common.pSBC != nullptr ? common.pSBC->m_v3Position
                            : g_pBall != nullptr   ? g_pBall->m_v3Position
                                                   : m_v3Position;
    const zkVector3 target = {from.x, from.y, 0.0f};
    SetSpaceSearch(new SSearchBestPass(common.pSBC, this));
    zkVector3 best = centre;
    m_pSpaceSearch->FindBestPosition(best, centre, DIR_TOWARD_TARGET, &target, 4.0f, 0x8000);
    // The goal is 5% of the centre and 95% of the best spot: with 10 and 14 on one axis it is
    // 13.8.
    const float keep = 1.0f - 0.95f;
    common.v3DesiredPosition = {keep * centre.x + 0.95f * best.x, keep * centre.y + 0.95f * best.y,
                                keep * centre.z + 0.95f * best.z};
    m_pAvoidance->m_ThingsToAvoid = AVOID_EVERYTHING;
    return true;
}

void cFielder::QueueDesire(eFielderDesireState desire, float duration, FuzzyVariant opt1, FuzzyVariant opt2)
{
    // There is one slot, so queueing overwrites what was waiting. InitDesire withdraws the old
    // request's name from the match before it calls this.
    m_sQueuedDesireParams = sDesireParams{duration, desire, opt1, opt2};
}

void cFielder::ClearQueuedDesire()
{
    // FIELDERDESIRE_NEED_DESIRE marks the slot as empty.
    m_sQueuedDesireParams = sDesireParams{0.0f, FIELDERDESIRE_NEED_DESIRE, fvNotSet, fvNotSet};
}

// Does not switch desire; it only sets the duration to zero, and the desire stays current until it
// is replaced or cleaned up. Code after a call in the same update therefore still runs. With the
// minimum respected, a request in the first half second is ignored and must be made again.
void cFielder::EndDesire(bool respectMinimumDuration)
{
    if (!respectMinimumDuration || m_DesireCommonVars.tAge.GetSeconds() > 0.5f)
        SetDesireDuration(0.0f, true);
}

// Undoes what each desire's set-up took hold of: the space search, the shot meter, the queue and
// the no-pick-up time. It leaves the state at needing a desire, so calling it twice does no harm.
void cFielder::CleanUpDesire()
{
    switch (m_eFielderDesireState) {
    case FIELDERDESIRE_CUT_AND_BREAK:
    case FIELDERDESIRE_GET_OPEN:
    case FIELDERDESIRE_RUN_TO_NET:
    case FIELDERDESIRE_SHOOT:
        SetSpaceSearch(nullptr);
        break;
    case FIELDERDESIRE_WINDUP_PASS:
    case FIELDERDESIRE_WINDUP_SHOT:
        SetSpaceSearch(nullptr);
        m_pShotMeter->Abort(this);
        break;
    case FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP:
        // Dropping the queue alone would leave this fielder's name in the match's line with nobody
        // asking for it, so the pending thoughts are aborted as well.
        ClearQueuedDesire();
        AbortPendingThoughts();
        break;
    case FIELDERDESIRE_ONETIMER:
        SetNoPickUpTime(0.0f);
        break;
    case FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE:
    case FIELDERDESIRE_RECEIVE_PASS_FROM_RUN:
        SetNoPickUpTime(0.0f);
        SetSpaceSearch(nullptr);
        break;
    default:
        break;
    }
    SetDesireDuration(0.0f, true);
    m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
}

// The variation shifts the time by 0.6 * draw - 0.3 seconds: a draw of 0 turns 0.5 into 0.2, a
// draw of 0.5 leaves it alone. The result never drops below zero, and a zero passes through
// unvaried, which EndDesire relies on.
void cFielder::SetDesireDuration(float seconds, bool randomVariation)
{
    if (seconds > 0.0f && randomVariation)
        seconds = std::max(seconds + 0.6f * GetAIRandomState().mDesireDuration.genrand() - 0.3f, 0.0f);
    m_tDesireDuration.SetSeconds(seconds);
}

// The desires' updates

void cFielder::Stand(float dt)
{
    // Aiming at his own position makes the fielder stop through the ordinary movement code.
    SetDesiredSpeedAndDirectionToPosition(dt, m_v3Position, TR_FAR_DISTANCE, 1.0f, 1.0f);
}

// Runs the current desire for one update. Each case steers the fielder, starts an action when the
// ball allows it, or asks through EndDesire to be replaced.
void cFielder::UpdateDesireState(float dt)
{
    auto& common = m_DesireCommonVars;
    // The fielder at the head of the team's interception order. Off-ball desires end for him so
    // that he is free to go for the ball, though mostly not before their minimum half second.
    const bool firstInterceptor = m_pTeam != nullptr && m_pTeam->m_pBallInterceptOrderedFielders[0] == this;
    const cPlayer* owner = g_pBall != nullptr ? g_pBall->m_pOwner : nullptr;
    switch (m_eFielderDesireState) {
    case FIELDERDESIRE_CUT_AND_BREAK:
        SetDesiredSpeedAndDirectionToPosition(dt, common.v3DesiredPosition, TR_FAR_DISTANCE, 0.5f, 0.5f);
        if (GetDistanceToDesiredPos() < 0.5f || firstInterceptor)
            EndDesire(true);
        else if (m_pBall != nullptr)
            EndDesire(false);
        break;
    case FIELDERDESIRE_DEKE:
        // Waits while the ball is away from the carrier, because the deke can only begin with it
        // under control. The state test keeps a running deke from being started again.
        if (m_eActionState != ACTION_DEKE && !(m_pBall != nullptr && IsBallAwayFromCarrier()))
            InitActionDeke(PAD_DEKE);
        if (IsActionDone())
            EndDesire(false);
        break;
    case FIELDERDESIRE_GET_IN_POSITION: {
        zkVector3 p = {};
        common.bInPosition = GetFormationPosition(p, -1.0f);
        if (common.bInPosition)
            p = m_v3Position;
        SetDesiredSpeedAndDirectionToPosition(dt, p, TR_FAR_DISTANCE, 1.0f, 1.0f);
        ShouldIStrafe();
        // The position was chosen for the ball owner at the start; any change of owner, including
        // a loose ball, calls for a new decision.
        if (owner != common.pBallOwner || firstInterceptor)
            EndDesire(true);
        ShouldIWave();
        break;
    }
    case FIELDERDESIRE_GET_OPEN:
        if (m_pBall != nullptr) {
            EndDesire(false);
            break;
        }
        {
            cPlayer* sbc = m_pTeam != nullptr ? Fuzzy::GetStrategicBallCarrier(m_pTeam).GetPlayer() : nullptr;
            // A new strategic carrier makes the chosen spot worthless, since the search judged
            // passes from the old one.
            if (sbc == nullptr || sbc != common.pSBC || firstInterceptor)
                EndDesire(true);
        }
        SetDesiredSpeedAndDirectionToPosition(dt, common.v3DesiredPosition, TR_FAR_DISTANCE, 0.85f, 0.85f);
        ShouldIStrafe();
        ShouldIWave();
        break;
    case FIELDERDESIRE_HIT:
    case FIELDERDESIRE_PASS:
        // The pass begins when the ball is at the carrier's feet. The desire ends only when the
        // action is done and, for a pass, the ball has gone, so it holds on while the ball is
        // merely away from the carrier.
        if (m_eFielderDesireState == FIELDERDESIRE_PASS && m_pBall != nullptr && !IsBallAwayFromCarrier())
            InitActionPass(mActionPassingVars.pPassTarget, mActionPassingVars.bVolleyPass, false);
        else if (IsActionDone() && (m_eFielderDesireState == FIELDERDESIRE_HIT || m_pBall == nullptr))
            EndDesire(false);
        break;
    case FIELDERDESIRE_PROTECT_BALL:
        if (owner != this)
            EndDesire(true);
        Stand(dt);
        ShouldIStrafe();
        break;
    case FIELDERDESIRE_RUN_TO_NET: {
        if (NearToTheirGoalie(this) > 0.0f)
            common.turboRequest = TR_FORCED_OFF;
        const zkVector3& dir = common.v3DesiredPosition;
        // The stored direction is turned into a point 4 m ahead on each update, so the goal moves
        // with the fielder and he does not slow down for it.
        const zkVector3 target = {m_v3Position.x + 4.0f * dir.x, m_v3Position.y + 4.0f * dir.y,
                                  m_v3Position.z + 4.0f * dir.z};
        SetDesiredSpeedAndDirectionToPosition(dt, target, common.turboRequest, 0.9f, 0.9f);
        if (GetDistanceToDesiredPos() <= 1.5f || NearToTheirGoalie(this) >= 0.5f)
            EndDesire(true);
        if (m_pBall == nullptr)
            EndDesire(false);
        else if (std::max({StuckOnSidelines(this), Attacked(this), Pressured(this)}) >= 0.7f)
            EndDesire(false);
        break;
    }
    case FIELDERDESIRE_RUN_UPFIELD:
    case FIELDERDESIRE_RUN_DOWNFIELD:
        DesireRunUpOrDownfield(dt, m_eFielderDesireState == FIELDERDESIRE_RUN_UPFIELD);
        if (m_pBall != nullptr || firstInterceptor)
            EndDesire(true);
        break;
    case FIELDERDESIRE_RUN_TO_LOCATION:
        SetDesiredSpeedAndDirectionToPosition(dt, common.v3DesiredPosition, common.turboRequest, 0.7f, 0.7f);
        if (GetDistanceToDesiredPos() < 1.0f) {
            EndDesire(false);
            const bool afterPlay = g_pGame != nullptr && (g_pGame->m_eGameState == cGame::GS_POST_GOAL ||
                                                          g_pGame->m_eGameState == cGame::GS_END_GAME);
            // After a goal or the end of the game other code can wait for the walk to finish. Only
            // the first character posts the event, so one group walk gives one event from here.
            if (afterPlay && g_pCharacters[0] == this)
                PostGameEvent(GE_DESIRE_CHANGED);
        }
        break;
    case FIELDERDESIRE_SHOOT:
        if (m_pBall == nullptr) {
            if (IsActionDone())
                EndDesire(false);
        } else if (!IsBallAwayFromCarrier() && m_eActionState != ACTION_SHOOT_TO_SCORE) {
            if (mActionShotVars.bIsShootToScore) {
                // The flag is used up before the action starts, so it serves for a single
                // shoot-to-score.
                mActionShotVars.bIsShootToScore = false;
                InitActionShootToScore();
            } else {
                InitActionShot(mActionShotVars.bIsChipShot);
            }
        }
        break;
    case FIELDERDESIRE_USE_POWERUP:
        // The power-up was already spent in the set-up, so this desire only hands on: on offence
        // it ends for a new choice, otherwise the fielder goes back to intercepting or, after
        // anything else, to marking.
        if (m_pTeam != nullptr && Offensive(m_pTeam) != 0.0f)
            EndDesire(false);
        else
            InitDesire(m_ePrevFielderDesireState == FIELDERDESIRE_INTERCEPT_BALL ? FIELDERDESIRE_INTERCEPT_BALL
                                                                                 : FIELDERDESIRE_MARK,
                       0.5f, -1.0f, fvNotSet, fvNotSet);
        break;
    case FIELDERDESIRE_WINDUP_PASS:
        if (m_pBall == nullptr) {
            EndDesire(false);
            break;
        }
        // The pass is played when the waiting time is over, when danger or nearness to the goalie
        // reaches 0.6, or when he has almost stopped. If the ball is away from him just then, the
        // test is simply repeated on the next update.
        if (common.tMiscTimer.m_uPackedTime == 0 ||
            std::max({1.0f - FarToTheirGoalie(this), Attacked(this), Pressured(this)}) >= 0.6f ||
            m_fDesiredSpeed <= 2.0f) {
            if (!IsBallAwayFromCarrier()) {
                EndDesire(false);
                InitDesire(FIELDERDESIRE_PASS, m_fDesireConfidence, -1.0f,
                           PlayerVariant(mActionPassingVars.pPassTarget), FlagVariant(mActionPassingVars.bVolleyPass));
            }
        }
        SetDesiredSpeedAndDirectionToPosition(dt, common.v3DesiredPosition, TR_FORCED_OFF, 1.0f, 1.0f);
        break;
    case FIELDERDESIRE_WINDUP_SHOT:
        DesireWindupShot(dt);
        break;
    case FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP:
        if (!IsRunning())
            StartRunning();
        break;
    case FIELDERDESIRE_USER_CONTROLLED:
        DesireUserControlled(dt);
        break;
    case FIELDERDESIRE_FINISH_ACTION:
        if (cGlobalPad* pad = GetGlobalPad()) {
            // A person may still spend or switch the team's power-up while an action runs, but not while
            // shocked, squished or knocked over by a shoot-to-score.
            const bool stunned = m_eActionState == ACTION_ELECTROCUTION || m_eActionState == ACTION_SQUISH_REACT ||
                                 m_eActionState == ACTION_STS_HIT_REACT;
            TestPowerupButtons(*pad, !stunned);
        }
        if (IsActionDone() || IsRunning())
            EndDesire(false);
        break;
    case FIELDERDESIRE_POST_WHISTLE:
        // Play has resumed, so the after-whistle behaviour gives way to a normal desire.
        if (InGameplay()) {
            EndDesire(false);
            break;
        }
        if (common.tMiscTimer.m_uPackedTime == 0 || IsActionDone())
            InitActionPostWhistle();
        Stand(dt);
        ShouldIStrafe();
        break;
    case FIELDERDESIRE_WAIT:
        Stand(dt);
        break;
    case FIELDERDESIRE_RECEIVE_PASS_FROM_RUN:
        DesireReceivePassFromRun(dt);
        break;
    case FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE:
        DesireReceivePassFromIdle(dt);
        break;
    case FIELDERDESIRE_ONETIMER:
        DesireOneTimer(dt);
        break;
    case FIELDERDESIRE_SUPPORT_BALL_DEFENSIVE:
    case FIELDERDESIRE_SUPPORT_BALL_OFFENSIVE:
        DesireSupportBall(dt, m_eFielderDesireState == FIELDERDESIRE_SUPPORT_BALL_DEFENSIVE);
        break;
    case FIELDERDESIRE_MARK:
        DesireMark(dt);
        break;
    case FIELDERDESIRE_INTERCEPT_BALL:
        DesireInterceptBall(dt);
        break;
    case FIELDERDESIRE_SLIDE_ATTACK:
        DesireSlideAttack(dt);
        break;
    default:
        // The other desires move through their actions alone.
        break;
    }
    // A catch-all: a case that ends or changes something without starting an action would
    // otherwise leave the fielder with none.
    if (m_eActionState == ACTION_NEED_ACTION)
        StartRunning();
}

void cFielder::DesireRunUpOrDownfield(float dt, bool upfield)
{
    auto& common = m_DesireCommonVars;
    zkVector3 p = {};
    const bool keeperHolds = g_pBall != nullptr && g_pBall->GetOwnerGoalie() != nullptr;
    // He stays put only if he is in formation, was close to his spot on the last update, and no
    // goalie holds the ball. A goalie's possession always sends the players running.
    if (GetFormationPosition(p, -1.0f) && common.bInPosition && !keeperHolds) {
        p = m_v3Position;
    } else {
        const float x = m_v3AIPosition.x;
        float d = upfield ? InterpolateRangeClamped(4.0f, 1.0f, 0.5f, 3.5f, x)
                          : InterpolateRangeClamped(1.0f, 4.0f, 0.5f, 3.5f, x);
        // With a goalie holding the ball the retreat is twice as long, giving the play more room.
        if (!upfield && keeperHolds)
            d *= 2.0f;
        const zkVector3 net = upfield ? GetAIOffNetLocation(nullptr) : GetAIDefNetLocation(nullptr);
        // The spot is shifted along the pitch only, toward the net in question; the sign of its x
        // says which way that is.
        p.x += d * AIsgn(net.x);
        const float dx = p.x - m_v3Position.x;
        const float dy = p.y - m_v3Position.y;
        // Squared distances, so the limits are 1 m upfield and about 1.22 m downfield. The flag is
        // read by the next update, above.
        common.bInPosition = dx * dx + dy * dy <= (upfield ? 1.0f : 1.5f);
    }
    SetDesiredSpeedAndDirectionToPosition(dt, p, TR_FAR_DISTANCE, 0.8f, 0.8f);
    if (GetDistanceToDesiredPos() < 1.5f)
        ShouldIStrafe();
    if (upfield)
        ShouldIWave();
}

// Takes the wind-up from the first swing to the shoot desire. It starts the meter late if the ball
// was away, lets the AI change its mind at intervals, and then turns the meter's state into a
// release, plain or shoot-to-score.
void cFielder::DesireWindupShot(float)
{
    const FielderTweaks* ft = static_cast<const FielderTweaks*>(m_pTweaks);
    if (m_pBall == nullptr) {
        EndDesire(false);
        return;
    }
    // Winding up never speeds the fielder up: he keeps his pace, capped at normal running with the
    // ball.
    if (ft != nullptr)
        m_fDesiredSpeed = std::min(m_fActualSpeed, ft->fRunningWBSpeed);
    const GameTweaks* g = Tweaks();
    const float windup = g != nullptr ? g->fShotWindupTime : 0.0f;
    if (m_DesireWindupForShotVars.bIsBallAwayFromCarrier) {
        if (IsBallAwayFromCarrier())
            return;
        DoResetShotMeter(0.0f);
        EmitWindupAtBall(this, "ball_shot_windup");
        SetDesireDuration(m_pShotMeter->GetTotalDuration() + 0.2f, false);
        m_DesireWindupForShotVars.bIsBallAwayFromCarrier = false;
        // A wind-up that had to wait for the ball runs for a third of the wind-up time before the
        // AI first reconsiders.
        m_DesireCommonVars.tMiscTimer.SetSeconds(windup / 3.0f);
    }
    if (m_DesireCommonVars.tMiscTimer.m_uPackedTime == 0) {
        // The AI may choose something else; once it has, it does not think again during this wind-up.
        const eFielderDesireState desire = m_eFielderDesireState;
        // The choice may start another desire, which resets the shared variables. Going on would
        // then release a shot for a desire that is over, hence the comparison and the return.
        const bool acted = DoAIWindupActionSelection();
        if (m_eFielderDesireState != desire)
            return; // a pass or a deke has taken over
        // With a wind-up time of 0.6 the next choice comes after 0.15 seconds; with 0.3 the
        // formula gives 0.05 and the floor of 0.1 applies. After an action the timer is set beyond
        // the length of any wind-up.
        m_DesireCommonVars.tMiscTimer.SetSeconds(acted ? 10000000.0f : std::max(0.1f, windup / 3.0f - 0.05f));
    }
    bool release = false;
    bool shootToScore = false;
    switch (m_pShotMeter->m_eShotMeterState) {
    case SHOT_METER_STS_TRANSISTION: {
        const int side = g_pCurrentlyUpdatingTeam != nullptr ? g_pCurrentlyUpdatingTeam->m_nSide : 0;
        // The roll is made before the other tests, so it uses up a random draw even when the
        // position rules the attempt out.
        const bool roll = GetAIRandomState().mCaptainSTS.genrand(SkillTweaks::GetSkillTweaks(side).Off_CaptainS2SChance);
        // Shoot-to-score needs room, some distance from the goalie and luck. If one is lacking,
        // the shot is released as an ordinary one at this point.
        if (Open(this) >= 0.8f && NearToTheirGoalie(this) <= 0.65f && roll) {
            // The wind-up goes on as a shoot-to-score: its glow moves from the ball to the shooter.
            KillWindup(this, "ball_shot_windup", false);
            EmitWindupAtCharacter(this, "ball_sts_windup");
        } else {
            release = true;
        }
        break;
    }
    case SHOT_METER_RELEASED:
        release = true;
        break;
    case SHOT_METER_STS_RELEASED:
        release = shootToScore = true;
        break;
    default:
        break;
    }
    // A last resort: if the meter has not been released by now, the desire would run out without a
    // shot.
    if (m_tDesireDuration.GetSeconds() < 0.1f)
        release = true;
    if (!release)
        return;
    m_pShotMeter->ShotReleased(this);
    EndDesire(false);
    // The flag becomes opt1 of the shoot set-up, which chooses between shoot-to-score and a plain
    // shot.
    InitDesire(FIELDERDESIRE_SHOOT, m_fDesireConfidence, -1.0f, FlagVariant(shootToScore), fvNotSet);
}

// Tries each way of starting play in turn and notes whether one did. Only then is the start
// announced and mbCanKickoff cleared, which keeps DesireUserControlled from calling this again for
// the same kick-off.
void cFielder::KickOffFromPad(cGlobalPad& pad)
{
    bool kicked = true;
    if (pad.JustPressed(PAD_PASS, true)) {
        const bool volley = pad.JustPressed(PAD_AIM, true);
        InitActionPass(DoFindBestPassTarget(volley, false), volley, true);
    } else if (pad.JustPressed(PAD_DEKE, true) ||
               (m_pController != nullptr && m_pController->GetCStickMovementStickMagnitude() > 0.0f)) {
        InitActionDeke(PAD_DEKE);
    } else if (pad.JustPressed(PAD_SHOOT, true)) {
        DoResetShotMeter(0.0f);
        // There is no wind-up at a kick-off, so the meter, just reset, gets its value the way a
        // one-timer does before the shot is taken.
        m_pShotMeter->CalcOneTimerValue(this, UsePerfectPass());
        InitActionShot(pad.JustPressed(PAD_AIM, true));
    } else if (pad.JustPressed(PAD_USE, true)) {
        if (!IsPlayingPowerupAnim())
            UseTeamPowerup(nullptr);
        StartRunning();
    } else if (m_pController != nullptr && m_pController->GetMovementStickMagnitude() > 0.001f) {
        // Pushing the stick cuts the wait to 0.15 s; the kicker runs off once less than 0.05 s is left.
        kicked = false;
        // With 2 seconds left a push sets the timer to 0.15, and the next updates let it run down;
        // below 0.05 he goes. The short delay leaves time for a button pressed together with the
        // stick, since the buttons are tested first.
        if (mtKickOffWaitTimer.GetSeconds() > 0.15f) {
            mtKickOffWaitTimer.SetSeconds(0.15f);
        } else if (mtKickOffWaitTimer.GetSeconds() < 0.05f) {
            StartRunning();
            kicked = true;
        }
    } else {
        kicked = false;
    }
    if (!kicked)
        return;
    PostGameEvent(GE_PLAY_STARTS);
    mtKickOffWaitTimer.SetSeconds(0.0f);
    mbCanKickoff = false;
}

// One update of a person's fielder: the kick-off first, then the power-up buttons, the stick, and
// the buttons that fit the running action. Other actions read their own presses. Losing the pad
// ends the desire so that the AI can take over.
void cFielder::DesireUserControlled(float dt)
{
    cGlobalPad* pad = GetGlobalPad();
    if (pad == nullptr) {
        EndDesire(false);
        return;
    }
    const FielderTweaks* ft = static_cast<const FielderTweaks*>(m_pTweaks);
    if (g_pGame != nullptr && g_pGame->m_eGameState == cGame::GS_KICKOFF) {
        if (mbCanKickoff && m_pBall != nullptr)
            KickOffFromPad(*pad);
        // Until play starts he stands and keeps his facing, whatever the stick says.
        m_fDesiredSpeed = 0.0f;
        m_aDesiredFacingDirection = m_aActualFacingDirection;
        m_aDesiredMovementDirection = m_aActualFacingDirection;
        return;
    }
    // While a captain's shoot-to-score is on, the power-up cannot be used, but it can still be
    // switched.
    TestPowerupButtons(*pad, !(g_pGame != nullptr && g_pGame->mbCaptainShotToScoreOn));
    if (m_eActionState == ACTION_SHOOT_TO_SCORE)
        return;
    if (IsActionDone())
        StartRunning();
    SetDesiredFacingDirection();
    // The stick sets the speed, the turbo trigger the faster range; the buttons start the actions.
    const bool turbo = m_pController != nullptr && m_pController->IsTurboPressed();
    if (ft != nullptr) {
        if (m_eActionState == ACTION_RUNNING) {
            TestButtonsRunning();
            // The trigger moves the whole speed range up rather than adding to it: jogging to
            // running without it, running to turbo with it. The pairs below do the same with the
            // ball.
            turbo ? SetDesiredSpeed(ft->fRunningSpeed, ft->fRunningTurboSpeed)
                  : SetDesiredSpeed(ft->fJoggingSpeed, ft->fRunningSpeed);
            if (g_pBall != nullptr && g_pBall->m_pOwner == nullptr)
                DoPositioningInterceptBall();
        } else if (m_eActionState == ACTION_RUNNING_WB) {
            TestButtonsRunningWB(dt);
            turbo ? SetDesiredSpeed(ft->fRunningWBSpeed, ft->fRunningWBTurboSpeedLevel1)
                  : SetDesiredSpeed(ft->fJoggingSpeed, ft->fRunningWBSpeed);
        } else if (m_eActionState == ACTION_RUNNING_WB_TURBO) {
            // In a sprint the ball is knocked ahead, so presses are stored until it is back with
            // the carrier. Stored presses then go before new ones, and new buttons are read only
            // if nothing was waiting.
            if (IsBallAwayFromCarrier()) {
                TestButtonsToQueueActions(dt);
            } else if (!TestQueuedActions()) {
                TestButtonsRunningWB(dt);
                if (MeterActive()) {
                    // Winding up a shot ends the burst.
                    m_fActualSpeed = ft->fRunningWBSpeed;
                    InitActionRunningWB(false);
                }
            }
        }
    }
    // The desired position is kept a quarter of a second ahead along the movement direction: at
    // speed 6 it lies 1.5 m in front.
    const zkVector3 ahead = {0.25f * m_fDesiredSpeed, 0.0f, 0.0f};
    zkVector3 offset = {};
    RotateVectorZAxis(offset, ahead, m_aDesiredMovementDirection);
    m_v3DesiredPosition = {m_v3Position.x + offset.x, m_v3Position.y + offset.y, m_v3Position.z};
    // With the ball loose the facing is left as the stick set it, so strafing does not get in the
    // way of the chase.
    if (m_pTeam == nullptr || m_pTeam->mpCurrentSituation != SITUATION_LOOSE)
        ShouldIStrafe();
    ShouldIWave();
}
