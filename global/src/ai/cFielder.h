// The fielders. (Stand-in: a passive fielder recording its calls on the call trace until the fielder AI lands.)
#pragma once

#include "global/src/ai/cPlayer.h"
#include "global/src/ai/scripts/ScriptQuestions.h"

// The fielder's actions and desires the ball names, its fouls and its power-up awards.
enum eFielderActionState : s32 { ACTION_NEED_ACTION = -1, ACTION_RUNNING = 13, ACTION_SLIDE_ATTACK = 19 };
enum eFielderDesireState : s32 { FIELDERDESIRE_NEED_DESIRE = 0, FIELDERDESIRE_FINISH_ACTION = 23 };
enum ePenaltyType : s32 { PEN_TYPE_SLIDE_WITH_BALL = 2 };
enum eAwardPowerupType : s32 { AWARD_POWERUP_INTERCEPT_PASS = 1 };

class cFielder : public cPlayer {
public:
    bool IsFrozen() const { return mbFrozen; }
    void ClearTimers();
    // Actions timed by animation triggers. (Stand-in: recorded.)
    void ThrowPowerup();
    void DoSpeedBoost();
    bool mbFrozen = false;

    // What the ball's character contact asks of a fielder. (Stand-in: the answers are set by tests; the calls
    // are recorded with this fielder's index, the other player's index where one is passed.)
    bool IsSlideTackling() const { return mbStandInSlideTackling; }
    bool IsBallAwayFromCarrier() const { return mbStandInBallAwayFromCarrier; }
    bool IsFallenDown(float) const { return mbStandInFallenDown; }
    void TestCollisionForInvicibility(cFielder* other);
    void InitActionSlideAttackReact(cPlayer* opponent, bool);
    void SetSlideAttackSuccessFlag();
    void DoPenaltyCardBooking(cFielder* victim, ePenaltyType type);
    void ShootBallDueToContact(const zkVector3& contactVelocity);
    void InitActionRunningWB(bool waitForAnimation);
    void InitDesire(eFielderDesireState desire, float confidence, float duration, const FuzzyVariant&,
                    const FuzzyVariant&);
    void DoAwardPowerupStuff(eAwardPowerupType type, float amount);
    eFielderActionState m_eActionState = ACTION_NEED_ACTION;
    bool mbStandInSlideTackling = false;
    bool mbStandInBallAwayFromCarrier = false;
    bool mbStandInFallenDown = false;
};
