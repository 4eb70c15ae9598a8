// The fielder frame: construction, the step, the action dispatch, the choice of a desire, steering and the
// predicates.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AIPlay.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/AvoidController.h"
#include "global/src/ai/CharacterSounds.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/CommonDesireData.h"
#include "global/src/ai/ContactAnimTables.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/ShootToScoreMeter.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/ai/cTeam.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/pad/PadActions.h"
#include "global/src/triggers/CharacterEffects.h"
#include "engine/global/src/pad/GlobalPad.h"

#include <cmath>
#include <cstdio>

namespace {
// The default builder behind g_pfnNewFielder; it returns a fielder allocated with new, so whoever
// receives it has to delete it.
cFielder* NewMatchFielder(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                          cAnimInventory* animInventory, const CharacterPhysicsData* physicsData,
                          FielderTweaks* tweaks, AnimRetargetList* retargetList)
{
    return new cFielder(playerID, side, characterClass, modelIDs, hierarchy, animInventory, physicsData, tweaks,
                        retargetList);
}

bool InGameplay()
{
    return g_pGame != nullptr &&
           (g_pGame->m_eGameState == cGame::GS_GAMEPLAY || g_pGame->m_eGameState == cGame::GS_OVERTIME);
}

// Counts a running timer down; true on the step it reaches zero.
bool RunsOut(Timer& t, float dt)
{
    // A timer already at zero is skipped, so one that ran out earlier or was never started does
    // not report its end again on each later step.
    return t.m_uPackedTime != 0 && t.Countdown(dt, 0.0f);
}

u32 ThoughtName(const char* format, s32 id)
{
    // snprintf cuts the text to 30 characters plus the terminator. The longest format used here
    // has 21 letters, which leaves room for nine digits, so the ids stay part of the hashed name.
    char name[31];
    std::snprintf(name, sizeof name, format, static_cast<int>(id));
    return zkStringHash(name);
}
} // namespace

// NewFielder creates through this pointer, so assigning another function with the same parameters
// changes the fielders built from then on. It must not be null when NewFielder runs.
NewFielderFn g_pfnNewFielder = NewMatchFielder;

cFielder* NewFielder(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                     cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, FielderTweaks* tweaks,
                     AnimRetargetList* retargetList)
{
    return g_pfnNewFielder(playerID, side, characterClass, modelIDs, hierarchy, animInventory, physicsData, tweaks,
                           retargetList);
}

// Construction

cFielder::cFielder()
{
    // This constructor passes no class type to the base, so it is set here. The other constructor
    // hands FIELDER to cPlayer instead.
    m_eClassType = FIELDER;
    Construct(0);
}

cFielder::cFielder(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                   cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, FielderTweaks* tweaks,
                   AnimRetargetList* retargetList)
    : cPlayer(playerID, static_cast<eCharacterClass>(characterClass), modelIDs, hierarchy, animInventory,
              physicsData, tweaks, retargetList, FIELDER)
{
    // The team array must be filled before fielders are built, or the pointer taken here is null.
    // A side other than 0 or 1 gives a fielder without a team, whose thought names are numbered as
    // on side 0.
    m_pTeam = side == 0 || side == 1 ? g_pTeams[side] : nullptr;
    Construct(side == 1 ? 1 : 0);
}

// The set-up shared by both constructors. It runs after the base is built because m_ID goes into
// the thought names, and it creates the three helper objects that the destructor deletes.
void cFielder::Construct(s32 side)
{
    // NEED_DESIRE as the queued type means that nothing is queued; CalculateNewDesire tests for
    // exactly this value.
    m_sQueuedDesireParams = sDesireParams{0.0f, FIELDERDESIRE_NEED_DESIRE, fvNotSet, fvNotSet};
    m_pCurrentPlay = new AIPlay(this, AIPLAY_NULL, -1.0f);
    m_pShotMeter = new ShotMeter(this);
    m_pAvoidance = new AvoidController(this);
    // Numbers the fielders across both teams, so player 2 of side 1 gets 7 and the name
    // CalcNewDesire7. The numbers are distinct as long as m_ID lies between 0 and 4; a shared
    // number would make two fielders share their thoughts.
    const s32 id = 5 * side + m_ID;
    mThoughtHashCalcDesire = ThoughtName("CalcNewDesire%d", id);
    mThoughtHashInitRunToNet = ThoughtName("InitRunToNet%d", id);
    mThoughtHashInitGetOpen = ThoughtName("InitGetOpen%d", id);
    mThoughtHashInitWindupPass = ThoughtName("InitWindupPass%d", id);
    mThoughtHashInitCutAndBreak = ThoughtName("InitWindupCutAndBreak%d", id);
}

cFielder::~cFielder()
{
    // The running action is ended first, while the meter, the avoidance and the play still exist
    // for its clean-up.
    CleanUpAction();
    delete m_pAvoidance;
    delete m_pShotMeter;
    delete m_pCurrentPlay;
}

s32 cFielder::UniqueID() const
{
    return GetUniqueID(-1);
}

FielderTweaks* cFielder::FTweaks() const
{
    // The cast is unchecked and relies on the constructor taking FielderTweaks. Null stays null,
    // which the steering code tests for.
    return static_cast<FielderTweaks*>(m_pTweaks);
}

// The step

namespace {
// The dribbling sound loop: on at 4.5 m/s or more, off when the dribble ends or slows below 0.5 m/s.
void UpdateMovementSound(cFielder& f)
{
    // The two speed limits keep the loop from flickering: a dribble that slows from 5 to 2 m/s
    // keeps its sound, while one that has only reached 2 m/s stays silent.
    const eFielderActionState a = f.m_eActionState;
    const bool dribbling = a == ACTION_RUNNING_WB || a == ACTION_RUNNING_WB_TURBO || a == ACTION_RUNNING_WB_TURBO_TURN;
    CharacterSounds& sfx = *f.m_pCharacterSFX;
    const bool started = sfx.IsMovementLoopStarted();
    if (dribbling && f.m_fActualSpeed >= 4.5f) {
        if (!(started && sfx.IsMovementLoopPlaying()))
            sfx.StartMovementLoop();
    } else if (started && (!dribbling || f.m_fActualSpeed < 0.5f)) {
        sfx.StopMovementLoop();
    }
}
} // namespace

void cFielder::PreUpdate(float dt)
{
    // Clears the marks of the previous step before anyone updates. m_bHasBeenUpdated is set again
    // at the end of Update, so in between it tells whether this fielder has had its turn.
    cPlayer::PreUpdate(dt);
    m_bHasBeenUpdated = false;
    mbWasHitByPowerupThisFrame = false;
}

void cFielder::UpdateTimers(float dt)
{
    m_DesireCommonVars.tAge.Countup(dt, 0.0f);
    m_DesireCommonVars.tMiscTimer.Countdown(dt, 0.0f);
    // When this reaches zero, Update asks for a new desire later in the same step, unless the
    // fielder is frozen.
    m_tDesireDuration.Countdown(dt, 0.0f);
    if (RunsOut(m_tFrozenTimer, dt))
        EmitUnFreeze(this);
    // The effect is ended here only for these two powerups. With another kind the timer still runs
    // to zero, but the powerup and its count are left alone.
    if (RunsOut(m_tPowerupEffectTime, dt) && (m_ePowerup == POWERUP_AEGIS || m_ePowerup == POWERUP_TONIC)) {
        // Called while m_ePowerup still holds the kind that is ending; the field is cleared only
        // afterwards.
        CleanUpPowerupEffect();
        m_ePowerup = POWERUP_NONE;
        mnNumPowerups = 0;
        m_tPowerupEffectTime.SetSeconds(0.0f);
    }
    // The countdown is the first operand, so the delay also elapses during ACTION_POST_WHISTLE.
    // The reaction is then dropped, not postponed.
    if (RunsOut(mtBombImpactTime, dt) && m_eActionState != ACTION_POST_WHISTLE) {
        AddRandomDirt();
        // A fielder about to be thrown by the blast can no longer be the one a pass is meant for,
        // so the ball forgets its target before the reaction starts.
        if (g_pBall != nullptr && g_pBall->m_pPassTarget == this)
            g_pBall->ClearPassTarget();
        InitActionBombReact(mv3BombImpactLocation, mfBombImpactRadius);
    }
}

void cFielder::Update(float dt)
{
    // 1. The kick-off wait runs in every match state.
    if (RunsOut(mtKickOffWaitTimer, dt)) {
        // The wait ended without a kick-off, so the fielder plays the ball to the best target
        // itself and then announces that play has started. The timer is at zero now, so this
        // happens once for each wait.
        InitActionPass(DoFindBestPassTarget(false, false), false, true);
        PostGameEvent(GE_PLAY_STARTS);
        mbCanKickoff = false;
    }
    // 2. The fielder's timers run in play only.
    if (InGameplay())
        UpdateTimers(dt);
    // 3. The player base.
    cPlayer::Update(dt);
    // 4. The step's steering cache.
    m_fDistanceToDesiredPosition = kNotComputed;
    // 5. The shot meter.
    if (!IsFrozen()) {
        const bool meterRuns = m_pShotMeter->m_eShotMeterState == SHOT_METER_ACTIVE ||
                               m_pShotMeter->m_eShotMeterState == SHOT_METER_STS_ACTIVE;
        // A deke, a slide and the middle of a turbo dribble, when the ball is away from the foot,
        // are reported to a running meter as a hold. With the meter idle the flag is false.
        const bool hold = meterRuns && (m_eActionState == ACTION_DEKE || m_eActionState == ACTION_SLIDE_ATTACK ||
                                        IsBallAwayFromCarrier());
        m_pShotMeter->Update(dt, hold);
    }
    // 6. Desire, avoidance, action, head and body; a frozen fielder is held where it was.
    if (!IsFrozen()) {
        // The desire is settled before avoidance and action run, so both work from this step's
        // choice. Setting the duration to zero is therefore enough to make the fielder choose
        // again.
        if (m_eFielderDesireState == FIELDERDESIRE_NEED_DESIRE || m_tDesireDuration.m_uPackedTime == 0)
            CalculateNewDesire();
        UpdateDesireState(dt);
        m_pAvoidance->Update(dt);
        UpdateActionState(dt);
        UpdateHeadTracking(dt);
        cCharacter::Update(dt);
    } else {
        // This also makes the held spot the desired position, so no old target is left to steer
        // towards after the thaw.
        SetPosition(m_v3PrevPosition);
    }
    // 7. The dribbling sound loop: on at speed, off when the dribble ends or nearly stops.
    UpdateMovementSound(*this);
    // 8.-10.
    UpdateController(dt);
    m_bHasBeenUpdated = true;
    RandomChance(0.0f);
}

void cFielder::SetPosition(const zkVector3& p)
{
    // A placed fielder has nowhere left to go: target and position coincide, so the cached
    // distance can be set to zero without computing it.
    m_v3DesiredPosition = p;
    cCharacter::SetPosition(p);
    m_fDistanceToDesiredPosition = 0.0f;
}

void cFielder::UpdatePlay(float dt)
{
    // The play object exists from construction to destruction, so it is used without a null test.
    // AbortPlay clears its content and keeps the object.
    m_pCurrentPlay->Update(dt);
}

void cFielder::AbortPlay()
{
    m_pCurrentPlay->ClearPlay();
}

namespace {
// Whether a human's switch button may hand the controller away during an action.
bool SwitchAllowed(eFielderActionState action)
{
    // The listed actions keep the controller on this fielder. The range test in the default branch
    // also refuses a value that is no action at all.
    switch (action) {
    case ACTION_NEED_ACTION:
    case ACTION_PASS:
    case ACTION_POST_WHISTLE:
    case ACTION_RUNNING_WB:
    case ACTION_RUNNING_WB_TURBO:
    case ACTION_RUNNING_WB_TURBO_TURN:
    case ACTION_SHOOT_TO_SCORE:
        return false;
    default:
        return action >= 0 && action < NUM_FIELDER_ACTIONS;
    }
}

// The stadium's Snapjaw while it is out, else null.
const MatchBiter* SnapjawOut()
{
    const MatchBiter* snapjaw = MatchHazards::Biter();
    return snapjaw != nullptr && !snapjaw->IsHidden() ? snapjaw : nullptr;
}
} // namespace

void cFielder::UpdateController(float)
{
    // The switch button hands a human's controller to a team-mate, unless the fielder holds the ball or its action
    // may not be left.
    cGlobalPad* pad = GetGlobalPad();
    if (pad != nullptr && m_pBall == nullptr && SwitchAllowed(m_eActionState) && pad->JustPressed(PAD_SWITCH, true))
        SwapController();
    // The pad fetched before the switch is passed on, so this step's stick is still read here even
    // if the controller has just gone to a team-mate.
    ShakeOpposingShootToScore(pad);
}

void cFielder::ShakeOpposingShootToScore(cGlobalPad* pad)
{
    // The class type is checked before the cast because the ball's owner need not be a fielder.
    cPlayer* owner = g_pBall != nullptr ? g_pBall->m_pOwner : nullptr;
    cFielder* shooter = owner != nullptr && owner->m_eClassType == FIELDER ? static_cast<cFielder*>(owner) : nullptr;
    if (shooter == nullptr || shooter->m_pTeam == m_pTeam || shooter->m_eActionState != ACTION_SHOOT_TO_SCORE ||
        !ShootToScoreMeter::instance.m_bMeterVisible) {
        // Forgets the last swing whenever no opposing shot meter is showing, so the next one
        // starts from direction 0.
        mActionRumbleVars.fRumbleDirection = 0.0f;
        return;
    }
    // Counts the team's fielders that have a pad. The number decides whether the AI may shake at
    // all, and it sets how hard one person's swing hits the meter.
    int humans = 0;
    if (m_pTeam != nullptr)
        for (const cFielder* mate : m_pTeam->m_pAIOrderedFielders)
            humans += mate != nullptr && mate->GetGlobalPad() != nullptr ? 1 : 0;
    if (pad == nullptr) {
        // Without a person on the team, each AI defender shakes the meter now and then.
        const int side = m_pTeam != nullptr ? m_pTeam->m_nSide : 0;
        // Rolled anew on each step by each defender, so the tweak is a chance per step and its
        // effect grows with the number of defenders. With one person on the team, the AI fielders
        // leave the meter alone.
        if (humans == 0 &&
            zkRandomf(1.0f, &zkDefaultSeed) < SkillTweaks::GetSkillTweaks(side).Shoot_CaptainS2SSecondButtonChance) {
            EmitSolidRumble(shooter);
            ShootToScoreMeter::instance.RumbleMeter(4);
        }
        return;
    }
    // A person shakes it by swinging the second stick from side to side.
    if (pad->polarAnalogRight.r <= 0.0f)
        return;
    // A swing counts when the angle differs by more than 30000 from the last counted one. From 0,
    // a stick at 31000 counts and becomes the new reference, so swinging back must then bring the
    // angle below 1000. Holding the stick still does nothing.
    const float angle = static_cast<float>(pad->polarAnalogRight.a);
    if (std::fabs(angle - mActionRumbleVars.fRumbleDirection) <= 30000.0f)
        return;
    EmitSolidRumble(shooter);
    EmitSolidRumble(this);
    ShootToScoreMeter::instance.RumbleMeter(humans);
    mActionRumbleVars.fRumbleDirection = angle;
}

void cFielder::UpdateHeadTracking(float)
{
    if (m_pHeadTrack == nullptr)
        return;
    // Staying null means there is nothing to look at: tracking is switched off below and the old
    // point is kept but not used.
    const zkVector3* target = nullptr;
    const zkVector3* ball = g_pBall != nullptr ? &g_pBall->m_v3Position : nullptr;
    switch (m_eActionState) {
    case ACTION_LOOSE_BALL_PASS:
    case ACTION_LOOSE_BALL_SHOT:
    case ACTION_ONETIMER:
        // The ball is watched until the animation reaches the one-timer's moment. The loose ball
        // shot and pass read the same field, so it has to be set for them too.
        if (AnimPhase() <= mActionOneTimerVars.fOneTimerAnimTime)
            target = ball;
        break;
    case ACTION_PASS:
    case ACTION_RECEIVE_PASS:
    case ACTION_SLIDE_ATTACK:
        // A passer follows the ball only once it has left him, and a receiver or tackler only
        // until he has it.
        if (m_pBall == nullptr)
            target = ball;
        break;
    case ACTION_POST_WHISTLE: {
        const cPlayer* scorer = g_pGame != nullptr ? g_pGame->m_pScorer : nullptr;
        target = scorer != nullptr ? &scorer->m_v3Position : ball;
        break;
    }
    case ACTION_RUNNING:
    case ACTION_RUNNING_WB: {
        const MatchBiter* snapjaw = SnapjawOut();
        // Snapjaw has priority over the ball. Without it, a runner watches the ball, while the
        // carrier looks at nothing in particular.
        target = snapjaw != nullptr ? &snapjaw->GetPosition() : m_eActionState == ACTION_RUNNING ? ball : nullptr;
        break;
    }
    case ACTION_WAIT:
        target = ball;
        break;
    default:
        break;
    }
    m_pHeadTrack->m_bTrackOOI = target != nullptr;
    if (target != nullptr)
        m_pHeadTrack->m_v3OOI = *target;
}

// Actions

void cFielder::SetAction(eFielderActionState action)
{
    // The clean-up must come before the new state is stored, because it switches on m_eActionState
    // to know what to undo.
    CleanUpAction();
    m_eActionState = action;
}

// Undoes what an action leaves behind, whether it finished or was interrupted. It ends in
// ACTION_NEED_ACTION, so a second call finds nothing to do. An action that changes lasting state,
// such as a sound, an effect or a flag, needs a case here.
void cFielder::CleanUpAction()
{
    switch (m_eActionState) {
    case ACTION_DEKE:
        // The scale belongs to the controller, not to the clip, so a value left over from the deke
        // would also affect what plays next.
        if (m_pCurrentAnimController != nullptr)
            m_pCurrentAnimController->m_fPlaybackSpeedScale = 1.0f;
        break;
    case ACTION_ELECTROCUTION:
        // Height and vertical speed are zeroed so that an action broken off in mid-air leaves the
        // fielder on the ground.
        m_v3Position.z = 0.0f;
        m_v3Velocity.z = 0.0f;
        break;
    case ACTION_HIT:
        g_matchSounds.Stop(MatchSoundPlayer::Crowd, CROWDSFX_EVENT_ANT_SMALL);
        break;
    case ACTION_SLIDE_ATTACK:
        g_matchSounds.Stop(MatchSoundPlayer::Crowd, CROWDSFX_EVENT_ANT_SMALL);
        KillSlideTackleTrail(this);
        StopSFX(CHARSFX_SLIDE);
        break;
    case ACTION_SQUISH_REACT:
        KillDaze(this);
        break;
    case ACTION_LOOSE_BALL_PASS:
        // Lifts the pick-up ban at once, so a broken-off loose ball action does not keep the
        // fielder from taking the ball.
        SetNoPickUpTime(0.0f);
        mActionLooseBallPassVars.bVolleyPass = false;
        break;
    case ACTION_LOOSE_BALL_SHOT:
        SetNoPickUpTime(0.0f);
        mActionLooseBallShotVars.bIsChipShot = false;
        break;
    case ACTION_ONETIMER:
        EndBlur();
        // The one-timer clears the chip flag in the shot's variables, the same one ACTION_SHOT
        // clears, so it cannot carry over into the next shot.
        mActionShotVars.bIsChipShot = false;
        break;
    case ACTION_PASS:
        mActionPassingVars.pPassTarget = nullptr;
        mActionPassingVars.bVolleyPass = false;
        break;
    case ACTION_RUNNING:
        mActionRunningVars.eLastStrafeDirection = STRAFE_IDLE;
        break;
    case ACTION_RUNNING_WB:
    case ACTION_RUNNING_WB_TURBO:
        m_eLastPadAction = PAD_NONE;
        break;
    case ACTION_SHOT:
        mActionShotVars.bIsChipShot = false;
        break;
    case ACTION_SHOOT_TO_SCORE:
        CleanActionShootToScore();
        break;
    default:
        break;
    }
    m_eActionState = ACTION_NEED_ACTION;
}

// Runs one step of the current action. A step may itself change the action; the new one is then
// first stepped on the next update, since the switch is entered once.
void cFielder::UpdateActionState(float dt)
{
    switch (m_eActionState) {
    case ACTION_IDLE_TURN:
        ActionIdleTurn(dt);
        break;
    case ACTION_RUNNING:
        ActionRunning(dt);
        break;
    case ACTION_RUNNING_WB:
        ActionRunningWB(dt);
        break;
    case ACTION_RUNNING_WB_TURBO:
        ActionRunningWBTurbo(dt);
        break;
    case ACTION_RUNNING_WB_TURBO_TURN:
        ActionRunningWBTurboTurn(dt);
        break;
    case ACTION_SHOT:
        ActionShot(dt);
        break;
    case ACTION_PASS:
        ActionPass(dt);
        break;
    case ACTION_ONETIMER:
        ActionOneTimer(dt);
        break;
    case ACTION_LATE_ONETIMER_FROM_VOLLEY:
    case ACTION_ONETOUCH_PASS_FROM_VOLLEY:
        ActionEndOnly(dt);
        break;
    case ACTION_LOOSE_BALL_SHOT:
        ActionLooseBallShot(dt);
        break;
    case ACTION_LOOSE_BALL_PASS:
        ActionLooseBallPass(dt);
        break;
    case ACTION_RECEIVE_PASS:
        ActionReceivePass(dt);
        break;
    case ACTION_SHOOT_TO_SCORE:
        ActionShootToScore(dt);
        break;
    case ACTION_DEKE:
        ActionDeke(dt);
        break;
    case ACTION_ELECTROCUTION:
        ActionElectrocution(dt);
        break;
    case ACTION_HIT:
        ActionHit(dt);
        break;
    case ACTION_HIT_REACT:
        ActionHitReact(dt);
        break;
    case ACTION_SLIDE_ATTACK:
        ActionSlideAttack(dt);
        break;
    case ACTION_STS_HIT_REACT:
        ActionSTSHitReact(dt);
        break;
    case ACTION_SLIDE_ATTACK_REACT:
    case ACTION_BOMB_REACT:
    case ACTION_PUCK_REACT:
    case ACTION_SLICK_REACT:
    case ACTION_SQUISH_REACT:
    case ACTION_SLIDE_FAIL_REACT:
        ActionReactionEnds();
        break;
    default:
        // The other actions' steps come with their owners; ACTION_WAIT and ACTION_POST_WHISTLE do nothing.
        break;
    }
    // Runs after whichever action was stepped, including those without a step of their own, so it
    // sees the state the action has just left.
    DoHandleActiveShotMeter();
}

void cFielder::StartRunning()
{
    // Steering calls this on each step, so a run in progress must be left alone or it would
    // restart every time.
    if (IsRunning())
        return;
    if (m_pBall != nullptr)
        InitActionRunningWB(false);
    else
        InitActionRunning();
}

// Desires

void cFielder::CalculateNewDesire()
{
    // The sources are tried in order: a queued desire, then the kick-off, then normal play. In any
    // other match state nothing is chosen here, and only the fallback at the end applies.
    const cGame::eGameState state = g_pGame != nullptr ? g_pGame->m_eGameState : cGame::GS_NONE;
    bool askedPlay = false;
    if (m_sQueuedDesireParams.eDesireType != FIELDERDESIRE_NEED_DESIRE) {
        // A copy is passed on, so the start of the desire does not read from the queue member
        // while that may be changing. If InitDesire refuses, the entry stays queued and is tried
        // again at the next choice.
        const sDesireParams queued = m_sQueuedDesireParams;
        if (InitDesire(&queued, 0.5f))
            ClearQueuedDesire();
    } else if (state == cGame::GS_KICKOFF) {
        InitDesire(GetGlobalPad() != nullptr ? FIELDERDESIRE_USER_CONTROLLED : FIELDERDESIRE_WAIT, 0.5f, -1.0f,
                   fvNotSet, fvNotSet);
    } else if (state == cGame::GS_GAMEPLAY || state == cGame::GS_OVERTIME) {
        if (GetGlobalPad() != nullptr)
            InitDesire(FIELDERDESIRE_USER_CONTROLLED, 0.5f, -1.0f, fvNotSet, fvNotSet);
        else if (g_pGame->IsThoughtAllowed(mThoughtHashCalcDesire))
            m_pCurrentPlay->CalculateNewDesire(), askedPlay = true;
        else
            InitDesire(FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP, 0.5f, -1.0f, fvNotSet, fvNotSet);
    }
    // A refused fielder waits for its thought. One that was granted it while waiting, and whose play started
    // nothing, falls back like any other instead of waiting on and taking the match's thought every step.
    const bool none = m_eFielderDesireState == FIELDERDESIRE_NEED_DESIRE || m_tDesireDuration.m_uPackedTime == 0;
    // A fielder refused its thought has not asked its play, so it goes on waiting. One that asked
    // also keeps waiting if the play queued a desire, which the next choice will start. If the
    // play queued nothing, this is false and the fallback applies.
    const bool waits = m_eFielderDesireState == FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP &&
                       (!askedPlay || m_sQueuedDesireParams.eDesireType != FIELDERDESIRE_NEED_DESIRE);
    if (none && !waits) {
        zkPrintf("Fielder::CalculateNewDesire - no desire was calculated, falling back to Wait.\n");
        InitDesire(FIELDERDESIRE_WAIT, 0.5f, -1.0f, fvNotSet, fvNotSet);
    }
}

// Returns true only when the desire really changed, which tells the caller to set up the new one.
// Repeating the current desire refreshes its confidence and leaves the rest running.
bool cFielder::SetDesire(eFielderDesireState desire, float confidence)
{
    GetCommonDesireData(desire)->NormalizeConfidence(confidence);
    m_fDesireConfidence = confidence;
    if (desire == m_eFielderDesireState)
        return false;
    // The two placeholder states are not recorded. Going from a run through the wait for a thought
    // to another desire leaves the run as the previous desire.
    if (m_eFielderDesireState != FIELDERDESIRE_NEED_DESIRE &&
        m_eFielderDesireState != FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP)
        m_ePrevFielderDesireState = m_eFielderDesireState;
    // The duration is saved around the clean-up, so whatever CleanUpDesire does to the timer does
    // not reach the new desire.
    const Timer remaining = m_tDesireDuration;
    CleanUpDesire();
    m_tDesireDuration = remaining;
    m_eFielderDesireState = desire;
    return true;
}

void cFielder::AbortPendingThoughts()
{
    if (g_pGame == nullptr)
        return;
    // These are the five names hashed in Construct. A thought added there must be added here too,
    // or it stays pending after an abort.
    for (u32 name : {mThoughtHashCalcDesire, mThoughtHashInitRunToNet, mThoughtHashInitGetOpen,
                     mThoughtHashInitWindupPass, mThoughtHashInitCutAndBreak})
        g_pGame->AbortPendingThought(name);
}

// Steering

void cFielder::SetDesiredSpeed(float minSpeed, float maxSpeed)
{
    if (m_pController == nullptr)
        return;
    const float magnitude = m_pController->GetMovementStickMagnitude();
    // With speeds 2 and 6, a stick pushed halfway gives 4. A centred stick gives 0, not the
    // minimum, so the fielder stops. Without a controller the earlier speed is kept.
    m_fDesiredSpeed = magnitude > 0.0f ? minSpeed + (maxSpeed - minSpeed) * magnitude : 0.0f;
}

// Steers towards a point in three stages: standing when arrived, jogging to running when near,
// running to turbo when far. The stage is remembered between calls, so this is meant to be called
// on each step with a dt above zero, by which it divides.
void cFielder::SetDesiredSpeedAndDirectionToPosition(float dt, const zkVector3& target, eTurboRequest turbo,
                                                     float inRadiusMult, float outRadiusMult)
{
    zkVector3 to = target;
    // The target is moved inside the field before anything is measured, so distance, heading and
    // the stored position agree on a point that can be reached.
    cField::FixOutOfBoundsPosition(to, 0.2f);
    const float dx = to.x - m_v3Position.x;
    const float dy = to.y - m_v3Position.y;
    const float d2 = dx * dx + dy * dy;
    float targetSpeed = 0.0f;
    if (d2 > 0.0001f) {
        const zkVector3 moved = {to.x - m_v3DesiredPosition.x, to.y - m_v3DesiredPosition.y,
                                 to.z - m_v3DesiredPosition.z};
        // m_v3DesiredPosition still holds the target of the last call, so this is the target's own
        // speed: 0.1 m in a step of 1/60 s is 6 m/s. A switch to a distant target looks like a
        // fast one for one call.
        targetSpeed = std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z) / dt;
        // Within 1 cm (0.0001 squared) the direction means little, so the fielder keeps its old
        // heading and does not spin on the spot.
        const u16 heading = AIAngleOf(dx, dy);
        m_aDesiredFacingDirection = heading;
        m_aDesiredMovementDirection = heading;
    }

    // Defaults in metres, used without game tweaks. Each boundary has an inner and an outer
    // radius: an arrived fielder sets off again at 0.85 but arrives only at 0.45, so a target
    // hovering around 0.6 does not make it start and stop.
    float radii[4] = {0.45f, 0.85f, 1.55f, 2.0f};
    if (g_pGame != nullptr && g_pGame->m_pGameTweaks != nullptr) {
        const GameTweaks& g = *g_pGame->m_pGameTweaks;
        radii[0] = g.fArrivalInRadius;
        radii[1] = g.fArrivalOutRadius;
        radii[2] = g.fNearSeekInRadius;
        radii[3] = g.fNearSeekOutRadius;
    }
    const float arriveIn = radii[0] * inRadiusMult;
    const float arriveOut = radii[1] * outRadiusMult;
    const float nearIn = radii[2] * inRadiusMult;
    const float nearOut = radii[3] * outRadiusMult;
    float t = 0.0f;
    switch (m_ePositionSeekState) {
    case PSS_ARRIVED:
        // Distances are compared squared, which saves a square root. The blend t uses the range of
        // the stage held on entry, while the speeds below follow the stage after the change.
        t = NormalizeVal(d2, 0.0f, arriveOut * arriveOut);
        if (d2 >= nearOut * nearOut)
            m_ePositionSeekState = PSS_FAR_SEEKING;
        else if (d2 >= arriveOut * arriveOut)
            m_ePositionSeekState = PSS_NEAR_SEEKING;
        break;
    case PSS_NEAR_SEEKING:
        // With the default radii, a target 1 m away gives (1 - 0.2025) / (4 - 0.2025), about 0.21,
        // so the speed is a fifth of the way from jog to run.
        t = NormalizeVal(d2, arriveIn * arriveIn, nearOut * nearOut);
        if (d2 >= nearOut * nearOut)
            m_ePositionSeekState = PSS_FAR_SEEKING;
        else if (d2 <= arriveIn * arriveIn)
            m_ePositionSeekState = PSS_ARRIVED;
        break;
    case PSS_FAR_SEEKING:
        t = NormalizeVal(d2, nearIn * nearIn, nearOut * nearOut);
        if (d2 < nearIn * nearIn)
            m_ePositionSeekState = PSS_NEAR_SEEKING;
        // Tested after the near radius, so a target that jumps to 0.3 m takes a far seeker
        // straight to arrived without a step in between.
        if (d2 < arriveIn * arriveIn)
            m_ePositionSeekState = PSS_ARRIVED;
        break;
    }

    const FielderTweaks* ft = FTweaks();
    const bool withBall = m_pBall != nullptr;
    const float jog = ft != nullptr ? ft->fJoggingSpeed : 0.0f;
    const float run = ft != nullptr ? (withBall ? ft->fRunningWBSpeed : ft->fRunningSpeed) : 0.0f;
    const float fast = ft != nullptr ? (withBall ? ft->fRunningWBTurboSpeedLevel1 : ft->fRunningTurboSpeed) : 0.0f;
    // An arrived fielder keeps both speeds at zero and stands, unless the turbo request below
    // raises the lower one.
    float low = 0.0f;
    float high = 0.0f;
    if (m_ePositionSeekState == PSS_NEAR_SEEKING) {
        low = jog;
        high = run;
    } else if (m_ePositionSeekState == PSS_FAR_SEEKING) {
        low = run;
        high = fast;
    }
    // Switching turbo off caps the upper speed at the run. Forcing it on, or following a target
    // that moves, raises the lower speed to turbo; a far seeker then has both ends equal and runs
    // at full turbo whatever t is.
    if (turbo == TR_FORCED_OFF)
        high = std::min(high, run);
    else if (turbo == TR_FORCED_ON || (turbo == TR_MOVING_TARGET && targetSpeed > 0.0001f))
        low = fast;
    // Comes after the turbo rules so that even a forced turbo stops on the target.
    if (d2 <= 0.0001f)
        low = high = 0.0f;
    // The run is started before the speed is written, so anything its start does to the desired
    // speed is overwritten.
    StartRunning();
    m_fDesiredSpeed = low + t * (high - low);
    // Stored last, because the target speed above needs the previous value. The cached distance
    // becomes stale with it and is dropped.
    m_v3DesiredPosition = to;
    m_fDistanceToDesiredPosition = kNotComputed;
}

float cFielder::GetDistanceToDesiredPos()
{
    // Computed on first use and then kept for the step. Code that writes the desired position must
    // also reset or set the cache, or callers get the distance to the old target. Height is
    // ignored.
    if (m_fDistanceToDesiredPosition == kNotComputed) {
        const float dx = m_v3DesiredPosition.x - m_v3Position.x;
        const float dy = m_v3DesiredPosition.y - m_v3Position.y;
        m_fDistanceToDesiredPosition = std::sqrt(dx * dx + dy * dy);
    }
    return m_fDistanceToDesiredPosition;
}

bool cFielder::GetFormationPosition(zkVector3& out, float weight)
{
    // A negative weight stands for the full weight of 1.
    if (weight < 0.0f)
        weight = 1.0f;
    if (m_pTeam == nullptr) {
        // Without a team there is no formation, so the fielder's own position is reported as a
        // valid answer and it stays put.
        out = m_v3Position;
        return true;
    }
    return m_pTeam->CalculateFormationPosition(out, this, m_DesireCommonVars.bInPosition, weight);
}

void cFielder::ClearTimers()
{
    // A timer set to zero here counts as stopped for RunsOut, so the thaw, the end of the powerup
    // and the bomb reaction that would follow do not take place.
    m_tPowerupEffectTime.SetSeconds(0.0f);
    mtBombImpactTime.SetSeconds(0.0f);
    m_tFrozenTimer.SetSeconds(0.0f);
}

void cFielder::DoResetShotMeter(float time)
{
    m_pShotMeter->Reset();
    // Set after the reset, so that the requested time is what remains.
    m_pShotMeter->m_fTime = time;
}

// Predicates

float cFielder::AnimPhase() const
{
    // The position in the current clip as a fraction, which the frame tests below scale by the
    // clip's length. Without a controller it is the start of a clip.
    return m_pCurrentAnimController != nullptr ? m_pCurrentAnimController->GetTime() : 0.0f;
}

namespace {
float ClipFrames(const cAnimInventory* inventory, s32 id)
{
    // The key count serves as the length in frames. A missing inventory or clip gives 0, which
    // callers must check before dividing.
    const cSAnim* clip = inventory != nullptr ? inventory->GetAnim(id) : nullptr;
    return clip != nullptr ? static_cast<float>(clip->GetNumKeys()) : 0.0f;
}
} // namespace

// The first table row for the current clip decides, and a clip not in the table is no fall. The
// fielder counts as down until its get-up frame, and only if that frame comes later than
// minGetUpFrame.
bool cFielder::IsFallenDown(float minGetUpFrame) const
{
    for (const GetUpFrame& row : g_GetUpFrames) {
        if (row.anim != m_eAnimID)
            continue;
        const float frames = ClipFrames(m_pAnimInventory, m_eAnimID);
        // Without a clip to measure, the fielder is at the start of its fall.
        if (frames <= 0.0f)
            return row.frame < 0.0f || minGetUpFrame < row.frame;
        // A negative frame means the clip contains no getting up, so its whole length counts as
        // lying. With get-up frame 30 of 40, the fielder is down until phase 0.75, and a
        // minGetUpFrame of 30 or more gives false throughout.
        const float getUp = row.frame < 0.0f ? frames : row.frame;
        return minGetUpFrame < getUp && AnimPhase() < getUp / frames;
    }
    return false;
}

bool cFielder::IsSlideTackling() const
{
    // Only the sliding stages count; the rest of ACTION_SLIDE_ATTACK does not.
    return !IsFrozen() && m_eActionState == ACTION_SLIDE_ATTACK &&
           (mActionSlideAttackVars.eSlideAttackState == SLIDE_ATTACK_DOWN ||
            mActionSlideAttackVars.eSlideAttackState == SLIDE_ATTACK_DECELERATE);
}

bool cFielder::IsHitting() const
{
    if (IsFrozen() || m_eActionState != ACTION_HIT)
        return false;
    // Converted to frames so that the hitting window does not depend on the clip's length: in a
    // clip of 20 frames it spans phases 0.2 to 0.7. Without a clip the frame is 0, outside the
    // window.
    const float frame = AnimPhase() * ClipFrames(m_pAnimInventory, m_eAnimID);
    return frame >= 4.0f && frame <= 14.0f;
}

bool cFielder::IsReceivingVolleyPass() const
{
    // The volley flag is read only under the two receiving desires, since its value says nothing
    // about other desires.
    return (m_eFielderDesireState == FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE ||
            m_eFielderDesireState == FIELDERDESIRE_RECEIVE_PASS_FROM_RUN) &&
           m_DesireReceivePassSharedVars.bVolleyPassReceive;
}

bool cFielder::IsBallAwayFromCarrier() const
{
    const float t = AnimPhase();
    // Near both ends of the turbo clip the ball counts as being at the foot. Update uses this to
    // hold the shot meter.
    return m_eActionState == ACTION_RUNNING_WB_TURBO && t > 0.2f && t < 0.975f;
}

bool cFielder::IsInvincible() const
{
    return m_ePowerup == POWERUP_AEGIS || mActionShootToScoreVars.isCurrentlyInvincible;
}

bool cFielder::IsRunning() const
{
    return m_eActionState == ACTION_RUNNING || m_eActionState == ACTION_RUNNING_WB ||
           m_eActionState == ACTION_RUNNING_WB_TURBO || m_eActionState == ACTION_RUNNING_WB_TURBO_TURN;
}

bool cFielder::IsTurboing() const
{
    // Judged by the clip being played, not by the action. Each group also needs the matching ball
    // state, so a fielder who loses the ball stops counting as turboing even while the dribbling
    // clip still plays.
    switch (m_eAnimID) {
    case ANIM_RUN_WB_TURBO:
    case ANIM_RUN_WB_TURBO_2:
    case ANIM_RUN_WB_TURBO_3:
    case ANIM_RUN_WB_TURBO_TURN_300:
    case ANIM_RUN_WB_TURBO_TURN_900:
    case ANIM_RUN_WB_TURBO_TURN_600:
        return m_pBall != nullptr;
    case ANIM_RUN_TURBO:
    case ANIM_RUN_RIGHT_TURBO:
    case ANIM_RUN_LEFT_TURBO:
        return m_pBall == nullptr;
    default:
        return false;
    }
}

bool cFielder::IsCharacterInAir() const
{
    // A body without those joints is in the air when its position is.
    if (m_nLeftFootJointIndex < 0 || m_nRightFootJointIndex < 0 || m_nHeadJointIndex < 0 ||
        m_pPoseAccumulator == nullptr)
        return m_v3Position.z > 1.0f;
    // All three joints must be above 1 m. The head is included so that a body upside down with its
    // feet high is not taken for airborne.
    return GetJointPosition(m_nLeftFootJointIndex).z > 1.0f && GetJointPosition(m_nRightFootJointIndex).z > 1.0f &&
           GetJointPosition(m_nHeadJointIndex).z > 1.0f;
}

bool cFielder::ShouldIClearBall() const
{
    // The sign makes the test work for either direction of play: with the net at positive x, a
    // fielder at -5 gives -5 and true, and at 5 gives false. The centre line itself counts as
    // true.
    return m_v3Position.x * AIsgn(GetAIOffNetLocation(nullptr).x) <= 0.0f;
}

bool cFielder::CanBeBlownUp() const
{
    switch (m_eActionState) {
    case ACTION_STS_HIT_REACT:
    case ACTION_SQUISH_REACT:
        return false;
    case ACTION_ELECTROCUTION:
        // While electrocuted, a fielder can be blown up only once it is falling or landing, not
        // during the shock itself.
        return m_eAnimID == ANIM_ELECTROCUTION_FALL_1200 || m_eAnimID == ANIM_ELECTROCUTION_LAND_1200;
    default:
        return true;
    }
}
