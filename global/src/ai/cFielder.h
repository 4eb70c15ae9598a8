// The fielders. (Stand-in until the fielder AI lands: a passive fielder. Its actions and desires record their
// call on the call trace with the character's index as value and keep their arguments in the members below;
// its tests answer what tests set in mAnswers, false unless set, and it can always receive a pass. It does three
// things of its own: a pass it is asked for leaves at once, in play it picks up a ball that reaches it, and a
// kicking fielder told to wait kicks off when its wait runs out.)
#pragma once

#include "global/src/ai/AIEnums.h"
#include "global/src/ai/PowerupTypes.h"
#include "global/src/ai/ScriptAction.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/scripts/ScriptQuestions.h"

class AnimRetargetList;
class CharacterPhysicsData;
class FielderTweaks;
class ShotMeter;
class Snapjaw;
class Vorgath;
class cAnimInventory;
class cSHierarchy;

// One row of a contact-animation table: the animation, the frame at which it touches the ball, the angle range.
struct LooseBallContactAnimInfo {
    s32 nAnimID = 0;
    float fAnimContactFrame = 0.0f;
    u16 aIncomingAngleMin = 0;
    u16 aIncomingAngleMax = 0xFFFF;
};

class cFielder : public cPlayer {
public:
    // A passive fielder with its shot meter (owned).
    cFielder();
    ~cFielder() override;
    // modelIDs holds the rigid and the blended model id (or is null).
    cFielder(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
             cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, FielderTweaks* tweaks,
             AnimRetargetList* retargetList);

    // The step's update. First the kick-off wait counts down, in any match state; on the step it runs out the
    // fielder passes to its best target, posts event 10 (play starts) and clears mbCanKickoff. In play a fielder
    // without the ball then picks up the ball when CanPickupBall allows.
    void Update(float dt) override;

    // Desires.
    bool InitDesire(eFielderDesireState desire, float confidence, float duration, FuzzyVariant opt1,
                    FuzzyVariant opt2);
    void EndDesire(bool respectMinimumDuration);
    void QueueDesire(eFielderDesireState desire, float duration, FuzzyVariant opt1, FuzzyVariant opt2);
    void ClearQueuedDesire();
    void CleanUpDesire();
    void CleanUpAction();
    void ClearTimers();
    void CleanUpPowerupEffect();
    void AbortPlay();
    void UpdatePlay(float dt);
    // Marks `mark`, keeping its back-link to this fielder.
    void SetMark(cFielder* mark);
    void InitDesireReceivePassFromRun(const LooseBallContactAnimInfo* info, const zkVector3& leadVelocity, bool flag,
                                      const zkVector3& intercept);
    void InitDesireReceivePassFromIdle(const LooseBallContactAnimInfo* info, u16 contactFacing, bool flag);

    // Actions.
    void InitActionRunningWB(bool waitForAnimation);
    // A fielder holding the ball passes it at once (DoRegularPassing; a kick-off pass is never led).
    void InitActionPass(cPlayer* receiver, bool volley, bool kickOffPass);
    void InitActionShot(bool chipShot);
    void InitActionHitReact(cPlayer* hitter, u16 hitDirection, bool frameLock);
    void InitActionSlideAttackReact(cPlayer* opponent, bool flag);
    // The kicker's wait before its kick-off pass: 2 s, and mbCanKickoff set.
    void SetKickOffWaitTime();
    void SetBombImpactTime(const zkVector3& location, float radius);
    // Timed by animation triggers.
    void ThrowPowerup();
    void DoSpeedBoost();

    // Reactions to hits: true when the fielder was hit.
    bool CollideWithPuckCallback(ePowerupSize size, const zkVector3& location, const zkVector3& velocity);
    bool CollideWithFreezeCallback();
    bool CollideWithSlickCallback(const zkVector3& location);
    void CollideWithChainCallback(Snapjaw* biter);
    void CollideWithVorgathCallback(Vorgath* villain);
    void CollideWithSidelineFragmentCallback(const zkVector3& location, const zkVector3& velocity);

    // Ball contacts.
    void TestCollisionForInvicibility(cFielder* other);
    void SetSlideAttackSuccessFlag();
    void DoPenaltyCardBooking(cFielder* victim, ePenaltyType type);
    void ShootBallDueToContact(const zkVector3& contactVelocity);
    void DoAwardPowerupStuff(eAwardPowerupType type, float amount);

    // Tests.
    bool IsFallenDown(float) const { return mAnswers.bFallenDown; }
    bool IsInvincible() const { return mAnswers.bInvincible; }
    bool CanBeBlownUp() const { return mAnswers.bCanBeBlownUp; }
    bool IsRunning() const { return mAnswers.bRunning; }
    bool IsFrozen() const { return mbFrozen; }
    bool IsSlideTackling() const { return mAnswers.bSlideTackling; }
    bool IsCharacterInAir() const { return mAnswers.bInAir; }
    bool IsBallAwayFromCarrier() const { return mAnswers.bBallAwayFromCarrier; }
    // Not fallen down and not frozen.
    bool CanReceivePass() const { return !IsFallenDown(0.0f) && !IsFrozen(); }
    bool ShouldILeadPass() const { return mAnswers.bShouldLeadPass; }
    bool CanDoCaptainShootToScore() const { return mAnswers.bCanDoCaptainShootToScore; }

    // The speed scaled by the running speed power-up (the passive fielder has none: unchanged).
    float GetSpeedPowerupAdjusted(float speed) const { return speed; }
    // The one-touch shot desire stored while receiving a pass; FIELDERDESIRE_NEED_DESIRE (0) otherwise.
    eFielderDesireState GetOneTouchShotDesire() const { return mOneTouchShotDesire; }
    void ClearVolleyPass() {}
    // The receiving animation for a pass (the passive fielder always gives mReceiveAnimInfo) and the offset from
    // the character to the ball at its contact (mv3ReceiveContactOffset).
    const LooseBallContactAnimInfo* GetReceivePassBallContactAnimInfo(cBall* ball, const zkVector3& intercept,
                                                                      u16 contactFacing, bool lead, bool volley);
    void GetReceivePassBallContactOffset(zkVector3& out, u16 facing, const LooseBallContactAnimInfo* info) const;
    // The fielder's formation position (mv3FormationPosition); a weight below 0 is taken as 1.0.
    void GetFormationPosition(zkVector3& out, float weight);

    // State the match, the ball and the power-ups read and write.
    eFielderActionState m_eActionState = ACTION_NEED_ACTION;
    eFielderDesireState m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
    eRole m_eRole = ROLE_STRIKER;
    cFielder* m_pMark = nullptr;
    cFielder* m_pMarkedBy = nullptr; // the fielder marking this one
    bool mbCanKickoff = false;
    Timer mtKickOffWaitTimer; // counts down to the kick-off pass
    ePowerUpType m_ePowerup = POWERUP_NONE;
    s32 m_nPowerupAnimID = -1;
    cPlayer* m_pPowerupTarget = nullptr;
    bool mbWasHitByPowerupThisFrame = false;
    ShotMeter* m_pShotMeter = nullptr; // owned
    struct { bool bIsChipShot = false; } mActionShotVars, mActionLooseBallShotVars;
    bool mbFrozen = false;
    sDesireParams m_sQueuedDesireParams;
    float m_fDesireConfidence = 0.0f;
    float m_fDesireDuration = 0.0f;

    // What tests set for the stand-in's answers.
    struct Answers {
        bool bFallenDown = false;
        bool bInvincible = false;
        bool bCanBeBlownUp = false;
        bool bRunning = false;
        bool bSlideTackling = false;
        bool bInAir = false;
        bool bBallAwayFromCarrier = false;
        bool bShouldLeadPass = false;
        bool bCanDoCaptainShootToScore = false;
        bool bHitByPuck = false;
        bool bHitByFreeze = false;
        bool bHitBySlick = false;
    } mAnswers;
    eFielderDesireState mOneTouchShotDesire = FIELDERDESIRE_NEED_DESIRE;
    LooseBallContactAnimInfo mReceiveAnimInfo;
    zkVector3 mv3ReceiveContactOffset = {};
    zkVector3 mv3FormationPosition = {};

    // The arguments of the last call of each operation (the stand-in's record).
    struct Args {
        s32 characterClass = 0;
        const cSHierarchy* pHierarchy = nullptr;
        const cAnimInventory* pAnimInventory = nullptr;
        const CharacterPhysicsData* pPhysicsData = nullptr;
        const AnimRetargetList* pRetargetList = nullptr;
        u32 modelIDs[2] = {0xFFFFFFFF, 0xFFFFFFFF};
        FuzzyVariant desireOpt1;
        FuzzyVariant desireOpt2;
        bool bEndDesireRespectMinimum = false;
        float fUpdatePlayDt = 0.0f;
        const LooseBallContactAnimInfo* pReceiveInfo = nullptr;
        zkVector3 v3ReceiveLeadVelocity = {};
        zkVector3 v3ReceiveIntercept = {};
        u16 aReceiveFacing = 0;
        bool bReceiveFlag = false;
        bool bReceiveLead = false;
        bool bReceiveVolley = false;
        bool bRunningWBWait = false;
        cPlayer* pPassReceiver = nullptr;
        bool bPassVolley = false;
        bool bPassKickOff = false;
        cPlayer* pHitter = nullptr;
        u16 aHitDirection = 0;
        bool bHitFrameLock = false;
        cPlayer* pSlideAttacker = nullptr;
        bool bSlideFlag = false;
        zkVector3 v3BombLocation = {};
        float fBombRadius = 0.0f;
        ePowerupSize ePuckSize = POWERUP_SIZE_SMALL;
        zkVector3 v3HitLocation = {};
        zkVector3 v3HitVelocity = {};
        Snapjaw* pBiter = nullptr;
        Vorgath* pVillain = nullptr;
        cFielder* pInvincibilityOther = nullptr;
        cFielder* pPenaltyVictim = nullptr;
        ePenaltyType ePenalty = PEN_TYPE_HIT_WITH_BALL;
        zkVector3 v3ContactVelocity = {};
        eAwardPowerupType eAward = AWARD_POWERUP_POWER_SHOT;
        float fAwardAmount = 0.0f;
    } mArgs;
};

// Makes a match fielder. The default makes the passive fielder above; the fielder AI (or a test) installs its own.
using NewFielderFn = cFielder* (*)(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs,
                                   cSHierarchy* hierarchy, cAnimInventory* animInventory,
                                   const CharacterPhysicsData* physicsData, FielderTweaks* tweaks,
                                   AnimRetargetList* retargetList);
extern NewFielderFn g_pfnNewFielder;
// The fielder from g_pfnNewFielder, owned by the caller (deleted through cCharacter).
cFielder* NewFielder(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                     cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, FielderTweaks* tweaks,
                     AnimRetargetList* retargetList);
