// The fielders: an outfield player with its AI. Two stacked state machines run it: the desire (what it wants for
// the next second or so, chosen by its play's decision tree or held by a person's controller) and the action
// (what its body does now). Fielder.cpp holds the frame (construction, the step, the action dispatch, the
// choice of a desire, steering and the predicates), FielderDesires.cpp the desires, FielderActions.cpp the
// locomotion actions; the ball play, contacts and reactions live in the Fielder*.cpp files named after them.
#pragma once

#include "engine/global/src/clock/zkTimer.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/ai/ContactAnimTables.h"
#include "global/src/ai/PowerupTypes.h"
#include "global/src/ai/ScriptAction.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/scripts/ScriptQuestions.h"

#include <cstdint>

class AIPlay;
class MatrixEffectCam;
class cAnimCamera;
class AnimRetargetList;
class AvoidController;
class CharacterPhysicsData;
class FielderTweaks;
class ShotMeter;
class MatchBiter;
class MatchVillain;
class cAnimInventory;
class cGlobalPad;
class cSHierarchy;

enum eTurboRequest : s32 { TR_FAR_DISTANCE = 0, TR_MOVING_TARGET = 1, TR_FORCED_ON = 2, TR_FORCED_OFF = 3 };
enum ePenaltyCardStatus : s32 {
    PENALTY_CARD_NONE = -1,
    PENALTY_CARD_YELLOW_1 = 0,
    PENALTY_CARD_YELLOW_2 = 1,
    PENALTY_CARD_RED = 2,
    NUM_PENALTY_CARDS = 3
};
enum eShootToScoreResult : s32 { S2S_SAVED = 0, S2S_SAVED_YELLOW = 1, S2S_SCORE = 2, S2S_SUPER_SHOT = 3 };
enum eStrafeDirection : s32 { STRAFE_IDLE = 0, STRAFE_RIGHT = 1, STRAFE_LEFT = 2, STRAFE_FORWARD = 3, STRAFE_BACK = 4 };
enum eSlideAttackState : s32 { SLIDE_ATTACK_DOWN = 0, SLIDE_ATTACK_DECELERATE = 1 };

// A float cache holding this value has not been computed.
inline constexpr float kNotComputed = -9999.9f;

class cFielder : public cPlayer {
public:
    // A fielder without a body, a skeleton or tuning (the player base's passive form), player 0 of side 0.
    cFielder();
    // modelIDs holds the rigid and the blended model id (or is null). Builds the player base with all it is
    // given (body, skeleton, pose), then the fielder.
    cFielder(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
             cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, FielderTweaks* tweaks,
             AnimRetargetList* retargetList);
    ~cFielder() override;

    // ---- The frame ----
    void PreUpdate(float dt) override;
    // One simulation step: kick-off wait, timers, the player base, the shot meter, desire, avoidance, action,
    // head tracking and movement, the movement sound, the controller, and one draw of the fuzzy dice.
    void Update(float dt) override;
    // Holds the desired position there as well; the distance to it becomes 0.
    void SetPosition(const zkVector3& p) override;
    void UpdatePlay(float dt);
    void UpdateController(float dt);
    // While an opponent's shoot-to-score meter shows: an AI defender on a team without a person shakes it at its
    // skill's chance each step, a person by swinging the second stick; pad is this fielder's controller or null.
    void ShakeOpposingShootToScore(cGlobalPad* pad);
    void UpdateHeadTracking(float dt);
    void UpdateActionState(float dt);
    // Cleans up the action being left, then enters `action`.
    void SetAction(eFielderActionState action);
    void CleanUpAction();
    bool IsActionDone() const { return m_eActionState == ACTION_NEED_ACTION; }
    void EndAction() { SetAction(ACTION_NEED_ACTION); }
    void CalculateNewDesire();
    // Switches the desire; false when it is the current one (only its confidence is stored then).
    bool SetDesire(eFielderDesireState desire, float confidence);
    // Withdraws the five thought names from the match's waiting line.
    void AbortPendingThoughts();
    void AbortPlay();
    // A controlled fielder's desired speed from its movement stick.
    void SetDesiredSpeed(float minSpeed, float maxSpeed);
    // The steering every moving desire uses once a step.
    void SetDesiredSpeedAndDirectionToPosition(float dt, const zkVector3& target, eTurboRequest turbo,
                                               float inRadiusMult, float outRadiusMult);
    // Starts a running action unless one runs.
    void StartRunning();
    float GetDistanceToDesiredPos();
    // The fielder's formation position into `out`; true when the fielder stands there. A weight below 0 is 1.0.
    bool GetFormationPosition(zkVector3& out, float weight);
    void ClearTimers();
    void DoResetShotMeter(float time);
    // side * 5 + player number.
    s32 UniqueID() const;

    // ---- Desires ----
    bool InitDesire(eFielderDesireState desire, float confidence, float duration, FuzzyVariant opt1,
                    FuzzyVariant opt2);
    bool InitDesire(const sDesireParams* params, float confidence);
    void QueueDesire(eFielderDesireState desire, float duration, FuzzyVariant opt1, FuzzyVariant opt2);
    void ClearQueuedDesire();
    void EndDesire(bool respectMinimumDuration);
    void CleanUpDesire();
    void SetDesireDuration(float seconds, bool randomVariation);
    void UpdateDesireState(float dt);
    // The set-ups of the run to the net and of getting open (once the match has granted their thought).
    bool InitDesireRunToNet();
    bool InitDesireGetOpen();

    // ---- Locomotion ----
    void InitActionRunning();
    void ActionRunning(float dt);
    void InitActionRunningWB(bool waitForAnimation);
    void ActionRunningWB(float dt);
    void ActionRunningWBTurbo(float dt);
    void ActionRunningWBTurboTurn(float dt);
    void InitActionIdleTurn(u16 desiredFacing);
    void ActionIdleTurn(float dt);
    void InitActionWait();
    eStrafeDirection CalculateStrafeDirection(u16 desiredFacing, u16 desiredMovement) const;
    void asmRunning();
    void asmRunningWB(float dt);
    void SetIdleAnimState();
    void SetIdleStrafeAnimState();
    void SetIdleWBAnimState();
    void SetStrafeRightAnimState();
    void SetStrafeLeftAnimState();
    void SetRunBackwardsAnimState();
    void SetStopAnimState();
    void SetStopWBAnimState();
    void SetBackRunningStopAnimState();
    void SetBackRunningStopStartAnimState();
    void SetBackRunningStopRecoverAnimState();
    void SetBackRunningToRunAnimState();
    void SetRunToBackRunningAnimState();
    void SetHardStopAnimState();
    void SetHardStopTurnAnimState();
    void SetHardStopRecoverAnimState();
    void SetRunTurboAnimState(int animID, bool forceSwapMirror);
    void SetRunningAnimState(float blendTime);
    void SetRunningWBAnimState(float blendTime);
    void SetRunningTurboAnimState();
    void SetStartAnimState(int quadrant);
    void SetStartWBAnimState(int quadrant);
    void SetWindupWBAnimState();
    static void RunningSABcallback(uintptr_t fielder, cPN_SingleAxisBlender* blender);
    static void JogRunSABcallback(uintptr_t fielder, cPN_SingleAxisBlender* blender);
    static void JogRunSynchronizedWeightCallback(uintptr_t fielder, cPN_SAnimController* controller);

    // ---- Controls (FielderControl.cpp) ----
    // The buttons of a controlled fielder holding the ball: pass, shoot (the wind-up), deke or the second stick.
    void TestButtonsRunningWB(float dt);
    // The buttons of a controlled fielder without the ball: one-touch requests to a receiving team-mate, loose
    // balls, hits and slide attacks. Nothing unless m_bCanTestController.
    void TestButtonsRunning();
    // Queues the press made during an action that cannot be left (m_eLastPadAction); a later press overwrites.
    void TestButtonsToQueueActions(float dt);
    // Replays the queued press; false (nothing started) for anything but the five replayable presses.
    bool TestQueuedActions();
    bool S2SShootWasPressed();
    // A receiver's one-touch requests: 2 with its own aim trigger held, else 1.
    void SetAttemptOneTouchShot();
    void SetAttemptOneTouchPass();
    // The one-touch shot request (0, 1 or 2) while the fielder receives a pass, else 0.
    s32 GetOneTouchShotDesire();
    void ClearVolleyPass() {}
    bool UsePerfectPass() const;
    void ClearPassTargetIfAmThePassTarget();
    bool ShouldITurboWithoutBall();
    // Sets the desired facing (towards the ball and the mark when they pull hard enough); true when it differs
    // from the desired movement direction.
    bool ShouldIStrafe();
    // Calls for a perfect pass from the team-mate holding the ball, or stops calling when it is no longer on.
    void ShouldIWave();
    // The AI acting at once on a script chooser's answer; true when the choice was acted on.
    bool DoAIWindupActionSelection();
    bool DoAIReceivePassActionSelection();
    bool DoAILooseBallActionSelection();

    // ---- Power-ups (FielderPowerups.cpp) ----
    // The speed under an aegis or a tonic; a negative speed is returned unchanged.
    float GetSpeedPowerupAdjusted(float speed) const;
    float GetSlideAttackSpeed() const;
    // A burst to 12 (animation trigger), unless a shot is being wound up.
    void DoSpeedBoost();
    // Takes a power-up into the hand: its throw animation starts; an aegis or a Snapjaw is used at once.
    void SetPowerup(ePowerUpType kind, s32 count, cPlayer* target);
    // Uses the held power-up (the throw animation's trigger).
    void ThrowPowerup();
    // Uses the team's current power-up (or its second one, toggled in).
    void UseTeamPowerup(cPlayer* target);
    // Ends a running aegis or tonic; other kinds are left alone.
    void CleanUpPowerupEffect();
    // The power-up layer blends an animation in.
    bool IsPowerupLayerPlaying() const;

    // ---- Ball actions (FielderBallActions.cpp) ----
    void InitActionShot(bool chipShot);
    void ActionShot(float dt);
    // A pass to `receiver`: the ball leaves at the release moment of the pass clip; a kick-off pass is never led.
    void InitActionPass(cPlayer* receiver, bool volley, bool kickOffPass);
    void ActionPass(float dt);
    // Whether a pass to `target` now would be a perfect pass.
    bool DoCalcCanDoPerfectPass(cFielder* target);
    void InitActionOneTimer(s32 trapAnim, const zkVector3& trapPosition, float trapTime, bool chipShot);
    void ActionOneTimer(float dt);
    void InitActionLateOneTimerFromVolley();
    void InitActionOneTouchPassFromVolley(cPlayer* target);
    // The late one-timer and the one-touch pass play out their clips.
    void ActionEndOnly(float dt);
    void InitActionLooseBallShot(bool chipShot);
    void ActionLooseBallShot(float dt);
    // A null target passes to the best pass target.
    void InitActionLooseBallPass(cPlayer* target, bool volley);
    void ActionLooseBallPass(float dt);
    void DoCommonInitActionLooseBall(const zkVector3& looseBallTarget);
    void InitActionReceivePass(s32 trapAnim, const zkVector3& trapPosition, float trapTime);
    void ActionReceivePass(float dt);
    void InitActionPostWhistle() override;
    // A clip on the AI layer; a fielder without animations only notes the clip.
    void PlayAnim(int id, bool defaultBlend, float blend, bool restartCyclic, bool mirrorSwap);

    // ---- Shooting and target search (FielderShooting.cpp) ----
    void DoRegularShooting();
    void DoFindBestShotTarget(zkVector3& target, float& speed, bool isSTS);
    void CalcRegularShot(zkVector3& velocity, zkVector3& target);
    void CalcShootToScoreShot(zkVector3& velocity, zkVector3& target);
    void DoCalcShootToScoreResult(float perfectJumpTime, float perfectReleaseTime, float actualJumpTime,
                                  float actualReleaseTime);
    // A person's shot button while the shot meter runs.
    void DoHandleActiveShotMeter();
    void DoClearBall();
    cFielder* DoFindBestHitTarget();
    // The slide tackle's target position and velocity; the meeting time (or the full slide time without one).
    float DoFindBestSlideAttackTarget(zkVector3& position, zkVector3& velocity);
    bool CanISlideAttack(const zkVector3& position, const zkVector3& velocity, float* time);
    void DoPositioningInterceptBall();
    void ShootBallDueToContact(u16 direction);
    void ShootBallDueToContact(const zkVector3& incomingVelocity);
    void DoAwardPowerupStuff(eAwardPowerupType type, float amount);
    // Books a card on this fielder for its foul on `foulee`.
    void DoPenaltyCardBooking(cFielder* foulee, ePenaltyType type);
    // The bomb's blast reaches the fielder at 25 units a second.
    void SetBombImpactTime(const zkVector3& location, float radius);
    // The kicker's wait before its kick-off pass: 2 s, and mbCanKickoff set.
    void SetKickOffWaitTime();
    void SetSlideAttackSuccessFlag();
    // Either chip flag (the shot's or the loose-ball shot's) is set.
    bool IsChipShot() const;

    // ---- The shoot-to-score (FielderShootToScore.cpp) ----
    // The jump with the timing meter; at the end of the game an ordinary shot instead.
    void InitActionShootToScore();
    void ActionShootToScore(float dt);
    // Puts the match back (time scales, darkening, drawing, lighting, cameras) however the action is left.
    void CleanActionShootToScore();

    // ---- Receiving (FielderReceiving.cpp) ----
    // The trap clip for a pass, by the angle from the receiver's future facing to the ball; null when no row holds it.
    const LooseBallContactAnimInfo* GetReceivePassBallContactAnimInfo(cBall* ball, const zkVector3& futurePosition,
                                                                      u16 futureFacing, bool lead, bool volley);
    // The one-timer clip, by the angle from the kicker's future facing to `target`.
    const LooseBallContactAnimInfo* GetOneTimerBallContactAnimInfo(u16 futureFacing, const zkVector3& futurePosition,
                                                                   const zkVector3& target, bool lead, bool volley);
    // Where the clip's ball joint touches the ball, relative to the fielder, turned by `facing`.
    void GetReceivePassBallContactOffset(zkVector3& out, u16 facing, const LooseBallContactAnimInfo* info) const;
    // The contact searches over the ball's predicted path (at most 5 s): where the fielder's root must be and
    // after how many seconds the clip must start (one tick more for a fielder not yet updated this step), and
    // where and when the clip touches the ball. False when no contact was found.
    // Standing, facing `facing`: the ball's closest approach to the clip's contact point.
    bool DoLooseBallContactFromIdle(zkVector3& startPosition, float& startTime, zkVector3& ballPosition,
                                    float& ballTime, u16 facing, const LooseBallContactAnimInfo* info);
    // Running, toward a contact reached at the running speed straight ahead.
    bool DoLooseBallContactFromRun(zkVector3& startPosition, float& startTime, zkVector3& ballPosition,
                                   float& ballTime, const LooseBallContactAnimInfo* info);
    // Running onto a pass aimed at `passIntercept`: the ball's closest approach to it.
    bool DoLooseBallContactFromRun2(zkVector3& startPosition, float& startTime, zkVector3& ballPosition,
                                    float& ballTime, const LooseBallContactAnimInfo* info,
                                    const zkVector3& passIntercept);
    // The passer's call once the pass has left: the receiver runs onto it (at `leadVelocity`) or turns on the
    // spot to face `contactFacing`, then traps it. False (the desire unchanged) when no contact was found.
    bool InitDesireReceivePassFromRun(const LooseBallContactAnimInfo* info, const zkVector3& leadVelocity,
                                      bool volley, const zkVector3& passIntercept);
    bool InitDesireReceivePassFromIdle(const LooseBallContactAnimInfo* info, u16 contactFacing, bool volley);
    // The running ground one-timer's contact table (four rows, ahead first); the loose-ball reach test and the
    // loose-ball kicks time their contact by its first row.
    static const LooseBallContactAnimInfo* GetOneTimerLeadGroundContactAnims();
    // A running receiver strikes the pass first time instead; false when no contact can be reached.
    bool InitDesireOneTimerFromRun(u16 futureFacing, const zkVector3& futurePosition, bool volley, bool chipShot);
    void DesireReceivePassFromRun(float dt);
    void DesireReceivePassFromIdle(float dt);

    // ---- Contacts (FielderContacts.cpp) ----
    // Another player touches this one: what the other's hit or slide does to this fielder (a goalkeeper is
    // ignored here; it has its own callback).
    void CollideWithCharacterCallback(CollisionPlayerPlayerData* pData) override;
    // A fielder thrown into the side wall while reacting is electrocuted (not at the goal mouth).
    void CollideWithWallCallback(const CollisionPlayerWallData* data) override;
    // Exactly one of two opponents invincible: the other one is knocked over.
    void TestCollisionForInvicibility(cFielder* other);
    void CollideWithVorgathCallback(MatchVillain* villain);
    void CollideWithChainCallback(MatchBiter* biter);
    // The power-up and fragment contacts; true when the fielder reacted (false: down, after the whistle,
    // invincible, or already frozen, and nothing changed).
    bool CollideWithSlickCallback(const zkVector3& location);
    bool CollideWithFreezeCallback();
    bool CollideWithPuckCallback(ePowerupSize size, const zkVector3& location, const zkVector3& velocity);
    void CollideWithSidelineFragmentCallback(const zkVector3& location, const zkVector3& velocity);
    // False while frozen, else the player base's rules.
    bool CanPickupBall(cBall* pBall) override;
    // The loose-ball reach test: a free, low ball this fielder reaches by the lead ground contact, sooner than
    // the opposing striker.
    bool CanLooseBallPass() const;
    bool CanLooseBallShoot() const { return CanLooseBallPass(); }
    // Marks `mark`, keeping its back-link to this fielder.
    void SetMark(cFielder* mark);
    // The controller number of the bound controller, -1 for the AI.
    int PadID() const;

    // ---- Hits, slides, dekes and reactions (FielderHits.cpp, FielderSlides.cpp, FielderDeke.cpp,
    // FielderReactions.cpp) ----
    // A body check at `target` (null: in the current facing). Nothing while frozen.
    void InitActionHit(cFielder* target);
    void ActionHit(float dt);
    // `hitDirection` is the angle the blow travels. False when the fielder was already down (nothing happens).
    bool InitActionHitReact(cPlayer* hitter, u16 hitDirection, bool frameLock);
    void ActionHitReact(float dt);
    // A slide tackle at `target` (null: at the ball); a negative `tAlreadyCalculated` searches the target here.
    // Nothing while frozen.
    void InitActionSlideAttack(cFielder* target, float tAlreadyCalculated = -1.0f);
    void ActionSlideAttack(float dt);
    // The second argument is not used.
    void InitActionSlideAttackReact(cPlayer* opponent, bool unused);
    void InitActionSlideAttackFailReact();
    void InitActionDeke(ePadActions button);
    void ActionDeke(float dt);
    void InitActionSTSHitReact(cPlayer* keeper);
    void ActionSTSHitReact(float dt);
    void InitActionSquishReact(const zkVector3& collisionVelocity);
    void InitActionSlickReact(const zkVector3& slickPosition);
    void InitActionPuckReact(const zkVector3& point, const zkVector3& collisionVelocity);
    // The edge of a blast (and the villain's strike): a hit reaction away from `blast`; the ball stays.
    void InitActionBombHitReact(const zkVector3& blast);
    // A blast farther than 1.0 beyond `radius` only brushes a standing fielder (InitActionBombHitReact).
    void InitActionBombReact(const zkVector3& blast, float radius);
    void InitActionElectrocution(const zkVector3& wallPosition, const zkVector3& wallNormal);
    void ActionElectrocution(float dt);

    // ---- Positioning and defending desires (FielderPositioning.cpp) ----
    void DesireSupportBall(float dt, bool defensive);
    void DesireMark(float dt);
    void DesireInterceptBall(float dt);
    void DesireSlideAttack(float dt);

    // ---- Predicates ----
    bool IsFrozen() const { return m_tFrozenTimer.m_uPackedTime != 0; }
    bool IsStriker() const { return m_eRole == ROLE_STRIKER; }
    bool IsWinger() const { return m_eRole == ROLE_WINGER; }
    bool IsMidField() const { return m_eRole == ROLE_MIDFIELD; }
    bool IsDefense() const { return m_eRole == ROLE_DEFENCE; }
    bool IsSlideTackling() const;
    bool IsHitting() const;
    bool IsFallenDown(float minGetUpFrame) const;
    bool IsReceivingVolleyPass() const;
    bool IsBallAwayFromCarrier() const;
    bool IsInvincible() const;
    bool IsRunning() const;
    bool IsTurboing() const;
    bool IsCharacterInAir() const;
    bool IsPlayingPowerupAnim() const { return m_nPowerupAnimID >= 0; }
    bool ShouldILeadPass() const { return m_eActionState == ACTION_RUNNING; }
    bool ShouldIClearBall() const;
    bool CanBeBlownUp() const;
    // Shoot-to-score on: the captain, or anyone when the ball owner's side is the mystery team.
    bool CanDoCaptainShootToScore() const;
    // Not fallen down and not frozen.
    bool CanReceivePass() const { return !IsFallenDown(0.0f) && !IsFrozen(); }
    // The current clip's normalised time, 0 without a clip.
    float AnimPhase() const;

    // ---- Action state ----
    bool m_bHasBeenUpdated = false;
    eFielderActionState m_eActionState = ACTION_NEED_ACTION;
    float m_fShootToScoreActiveTime = 0.0f;
    Timer m_tFrozenTimer;
    struct {
        bool bStickWasReset = false;
        bool bPossibleSuccessfulDeke = false;
        bool bPossibleTurboMove = false;
        bool bTurboButtonDownLastUpdate = false;
    } mActionDekeVars;
    struct { float electrocutionTime = 0.0f; } mActionElectrocutionVars;
    struct { bool bDoFrameLock = false; } mActionHitReactActionVars;
    struct { float fRumbleDirection = 0.0f; } mActionRumbleVars;
    struct {
        bool bIsShootToScore = false;
        bool bIsChipShot = false;
    } mActionShotVars;
    struct {
        cPlayer* passTarget = nullptr;
        bool bVolleyPass = false;
    } mActionLooseBallPassVars;
    struct { bool bIsChipShot = false; } mActionLooseBallShotVars;
    struct { float fOneTimerAnimTime = 0.0f; } mActionOneTimerVars;
    struct {
        cPlayer* pPassTarget = nullptr;
        bool bVolleyPass = false;
        bool bAllowLeadPass = false;
    } mActionPassingVars;
    struct {
        eStrafeDirection eLastStrafeDirection = STRAFE_IDLE;
        bool bFirstCycleOfTurbo = false;
    } mActionRunningVars;
    struct { bool bWaitForAnimToFinish = false; } mActionRunningWBVars;
    struct { bool bForcedMirrorSwap = false; } mActionRunningWBTurboVars;
    struct {
        ::eSlideAttackState eSlideAttackState = SLIDE_ATTACK_DOWN;
        bool bAttackSucceeded = false;
        bool bIsBButtonReset = false;
        bool bWasAegisTonicUsedDuring = false;
    } mActionSlideAttackVars;
    struct ActionShootToScoreVars {
        float fFrameButtonDownTime2 = 0.0f;
        float fFrameButtonDownTime1 = 0.0f;
        float fGreenRegionWidth = 0.0f;
        float fShootToScoreActiveTime = 0.0f;
        float fMeterFractionTime = 0.0f;
        zkVector3 v3MeterPosition = {};
        bool bShootWasPressed = false;
        bool isCaptainSts = false;
        bool isCurrentlyInvincible = false;
        bool isInUnbreakablePart = false;
        cAnimCamera* captainStsCamera = nullptr; // owned while on the camera stack
        float preCaptainStsPlaybackSpeed = 0.0f;
        float fCaptainYellowWidth = 0.0f;
    } mActionShootToScoreVars;

    // ---- Desire state ----
    eFielderDesireState m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
    eFielderDesireState m_ePrevFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
    s32 m_eDesireSubState = 0;
    Timer m_tDesireDuration;
    float m_fDesireConfidence = 0.0f;
    sDesireParams m_sQueuedDesireParams;
    struct {
        Timer tMiscTimer;
        Timer tAge;
        float fMisc = 0.0f;
        cPlayer* pSBC = nullptr;
        cPlayer* pBallOwner = nullptr;
        zkVector3 v3DesiredPosition = {};
        bool bInPosition = false;
        eTurboRequest turboRequest = TR_FAR_DISTANCE;
    } m_DesireCommonVars;
    struct { bool bDidWave = false; } m_DesireGetOpenVars;
    struct {
        u16 aDesiredFacingDirection = 0;
        zkVector3 v3DesiredPosition = {};
        float fDesiredTime = 0.0f;
        zkVector3 v3BallPosition = {};
        s32 nOneTimerAnim = 0;
        float fOneTimerAnimTime = 0.0f;
        bool bIsChipShot = false;
    } m_DesireOneTimerVars;
    struct {
        zkVector3 v3DesiredPosition = {};
        u16 aDesiredFacingDirection = 0;
        float fDesiredTime = 0.0f;
        zkVector3 v3BallPosition = {};
        s32 nReceivePassAnim = 0;
        float fReceivePassAnimTime = 0.0f;
        s32 iAttemptOneTouchShot = 0;
        bool bFailedToInitOneTouchShot = false;
        s16 iAttemptOneTouchPass = 0;
        bool bVolleyPassReceive = false;
        cPlayer* pOneTouchPassTarget = nullptr;
    } m_DesireReceivePassSharedVars;
    struct { cFielder* m_pSlideAttackTarget = nullptr; } m_DesireSlideAttackVars;
    struct { bool bIsBallAwayFromCarrier = false; } m_DesireWindupForShotVars;

    // ---- Timers, power-ups and hits ----
    Timer mtKickOffWaitTimer; // counts down to the kick-off pass
    Timer m_tPowerupEffectTime;
    ePowerUpType m_ePowerup = POWERUP_NONE;
    s32 mnNumPowerups = 0;
    cPlayer* m_pPowerupTarget = nullptr;
    s32 m_nPowerupAnimID = -1;
    Timer mtBombImpactTime;
    zkVector3 mv3BombImpactLocation = {};
    float mfBombImpactRadius = 0.0f;
    ePenaltyCardStatus m_ePenaltyCardStatus = PENALTY_CARD_NONE;

    // ---- Team play and steering ----
    cFielder* m_pMark = nullptr;
    cFielder* m_pMarker = nullptr; // the opponent marking this one
    eRole m_eRole = ROLE_STRIKER;
    AIPlay* m_pCurrentPlay = nullptr; // owned
    zkVector3 m_v3DesiredPosition = {};
    float m_fDistanceToDesiredPosition = kNotComputed;
    AvoidController* m_pAvoidance = nullptr; // owned
    ShotMeter* m_pShotMeter = nullptr;       // owned
    eShootToScoreResult meS2SResult = S2S_SAVED;
    bool mbCanKickoff = false;
    bool mbWasHitByPowerupThisFrame = false;
    bool mbCaptShootToScoreEffectOn = false;
    u32 mThoughtHashCalcDesire = 0;
    u32 mThoughtHashInitRunToNet = 0;
    u32 mThoughtHashInitGetOpen = 0;
    u32 mThoughtHashInitWindupPass = 0;
    u32 mThoughtHashInitCutAndBreak = 0;

private:
    // The play, the shot meter, the avoidance controller and the thought names.
    void Construct(s32 side);
    // Steps 2.1-2.4 of the update: the desire, frozen, power-up effect and bomb timers.
    void UpdateTimers(float dt);
    FielderTweaks* FTweaks() const;
    void PassToBestTarget(cGlobalPad* pad);
    // A person's power-up buttons: use spends the team's power-up (when `useAllowed` and no power-up animation
    // plays), else toggle switches the team's slots.
    void TestPowerupButtons(cGlobalPad& pad, bool useAllowed);
    // Ball-action helpers (FielderBallActions.cpp, FielderShooting.cpp).
    int DirectionQuadrant(const zkVector3& target) const;
    bool ClipPassesTime(float x) const;
    bool ClipPassesKey(float key) const;
    bool BallActionEnds() const;
    void StartFinishActionDesire();
    bool ShotIsPerfect() const;
    void ShootFirstTime(bool allowChip);
    float ShotSpeedOrTapIn(float speed) const;
    float SlideMeetingTime(const zkVector3& position, const zkVector3& velocity) const;
    // The captain's cut-in: its start, and the strike at the first kick key.
    void StartCaptainCutIn();
    void StartCaptainStrike();
    // Desire sections (FielderDesires.cpp).
    bool SetUpDesire(eFielderDesireState desire, FuzzyVariant& opt1, FuzzyVariant& opt2, bool& refused);
    // The thought name that guards a desire's set-up; 0 for a desire whose set-up needs none.
    u32 SetUpThought(eFielderDesireState desire) const;
    void DesireUserControlled(float dt);
    // A human kicker's kick-off: a pass, a deke or a shot at once, or a run once the stick has cut the wait short.
    void KickOffFromPad(cGlobalPad& pad);
    void DesireWindupShot(float dt);
    // Receiving helpers (FielderReceiving.cpp).
    void DesireOneTimer(float dt);
    // A person's buttons while receiving; true when a hit started (the update stops).
    bool TestButtonsReceiving(bool hitAllowed);
    // A pass turned off its course or taken before the trap (`trapSubState`) is given up: true.
    bool ReceiveGivenUp(s32 trapSubState);
    // While the ball comes: the AI's choice (at most once each rethink time), then a one-timer when one is asked
    // for. True when another desire has taken over.
    bool ThinkWhileTheBallComes(bool idle);
    // The one-timer from a standing receive; false when its contact cannot be reached.
    bool InitOneTimerFromIdle();
    // Where and when a search met the ball.
    struct ContactFound {
        zkVector3 start = {};
        float startTime = 0.0f;
        zkVector3 ball = {};
        float ballTime = 0.0f;
    };
    // The receive record of a new pass (the trap clip, the facing, no one-touch requests) and its desire.
    void BeginReceive(eFielderDesireState desire, const LooseBallContactAnimInfo* info, u16 facing, bool volley,
                      const ContactFound& contact);
    // The pass is this fielder's to meet at the contact.
    void ClaimReceivedPass(float ballTime);
    // The one-timer record and its desire; false (nothing changed) when the clip would have to play over 1.5
    // times as fast to catch a start already gone.
    bool BeginOneTimer(const LooseBallContactAnimInfo* info, const ContactFound& contact, u16 facing,
                       bool chipShot);
    // The trap clip starts; a late start plays it faster.
    void StartReceiveClip();
    // The part of a receive once the trap clip runs; `idle` for a receive from a stand. True when it has stopped.
    void ReceiveInAction(bool idle);
    // Points the fielder's run at `target`, to get there in `time` seconds.
    void RunToArriveIn(const zkVector3& target, float time);
    // No pickup for 3 s but of the pass, the ball's claim lasting `ballTime`, no avoidance.
    void ClaimPass(float ballTime);
    void SetPlaybackSpeedScale(float scale);
    void DesireRunUpOrDownfield(float dt, bool upfield);
    void Stand(float dt);
    // Locomotion helpers (FielderActions.cpp).
    void StartTurbo();
    void SetHumanTurboSpeed();
    void ReturnToRunningWB();
    bool ClipFinished() const;
    bool MeterActive() const;
    void SetTreeAnimState(int jogID, const int* runIDs, float blendTime);
    // The collision capsule's radius (0 without tuning).
    float CapsuleRadius() const;
    // Shared steps of the hits and reactions (FielderReactions.cpp).
    // Releases a held ball and knocks it away along `velocity`.
    void KnockBallLoose(const zkVector3& velocity);
    void KnockBallLooseAlong(u16 direction);
    // A frozen fielder thaws at once.
    void Unfreeze();
    // Movement from the clip with no turn and no adjustment, standing.
    void Settle();
    // The end test every reaction shares: the action is over once its clip hands over to the run.
    void ActionReactionEnds();
    // Another fielder's slide lands on this one (`tackler` slid in; see CollideWithCharacterCallback).
    void SufferSlideTackle(cFielder* tackler);
};

// Makes a match fielder. The default makes the fielder above; a test may install its own.
using NewFielderFn = cFielder* (*)(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs,
                                   cSHierarchy* hierarchy, cAnimInventory* animInventory,
                                   const CharacterPhysicsData* physicsData, FielderTweaks* tweaks,
                                   AnimRetargetList* retargetList);
extern NewFielderFn g_pfnNewFielder;
// The fielder from g_pfnNewFielder, owned by the caller (deleted through cCharacter).
cFielder* NewFielder(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                     cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, FielderTweaks* tweaks,
                     AnimRetargetList* retargetList);

// The super shot's orbiting camera has finished: normal speed again.
void MatrixCamFinishedCallback(MatrixEffectCam* camera);
