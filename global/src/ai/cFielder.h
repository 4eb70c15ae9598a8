// The fielders. (Stand-in: a passive fielder recording its calls on the call trace until the fielder AI lands.)
#pragma once

#include "global/src/ai/cPlayer.h"
#include "global/src/ai/scripts/ScriptQuestions.h"

class cBall;
class ShotMeter;
struct LooseBallContactAnimInfo;

// The desires and actions the players name. (Stand-in: the values of the fielder AI's lists.)
enum eFielderDesireState : int {
    FIELDERDESIRE_NEED_DESIRE = 0,
    FIELDERDESIRE_USER_CONTROLLED = 22,
    FIELDERDESIRE_FINISH_ACTION = 23,
    FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE = 26,
    FIELDERDESIRE_RECEIVE_PASS_FROM_RUN = 27
};
enum eFielderActionState : int {
    ACTION_NEED_ACTION = -1,
    ACTION_SHOT = 17,
    ACTION_SHOOT_TO_SCORE = 18,
    ACTION_SLIDE_ATTACK = 19
};

class cFielder : public cPlayer {
public:
    cFielder();
    ~cFielder() override;
    bool IsFrozen() const { return mbFrozen; }
    void ClearTimers();
    // Actions timed by animation triggers. (Stand-in: recorded.)
    void ThrowPowerup();
    void DoSpeedBoost();
    bool mbFrozen = false;

    // What the players and the shot meter ask of a fielder. (Stand-in: answers set by tests; the calls that start
    // desires and actions store their arguments.)
    ShotMeter* m_pShotMeter = nullptr; // owned
    struct ShotActionVars {
        bool bIsChipShot = false;
    };
    ShotActionVars mActionShotVars;
    ShotActionVars mActionLooseBallShotVars;
    eFielderDesireState m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
    eFielderActionState m_eActionState = ACTION_NEED_ACTION;
    int m_nPowerupAnimID = -1;
    bool CanDoCaptainShootToScore() const { return mbStandInCanDoCaptainShootToScore; }
    bool ShouldILeadPass() const { return mbStandInShouldILeadPass; }
    bool CanReceivePass() const { return mbStandInCanReceivePass; }
    int GetOneTouchShotDesire() const { return mStandInOneTouchShotDesire; }
    void ClearVolleyPass() {}
    const LooseBallContactAnimInfo* GetReceivePassBallContactAnimInfo(cBall* ball, const zkVector3& intercept,
                                                                      u16 facing, bool lead, bool volley);
    void GetReceivePassBallContactOffset(zkVector3& out, u16 facing, const LooseBallContactAnimInfo* info);
    void InitDesireReceivePassFromRun(const LooseBallContactAnimInfo* info, const zkVector3& leadVelocity, bool flag,
                                      const zkVector3& intercept);
    void InitDesireReceivePassFromIdle(const LooseBallContactAnimInfo* info, u16 facing, bool flag);
    void GetFormationPosition(zkVector3& out, float value);
    void InitActionShot(bool chip);
    void InitDesire(eFielderDesireState desire, float confidence, float duration, const FuzzyVariant& a,
                    const FuzzyVariant& b);
    void EndDesire(bool respectMinimumDuration);

    bool mbStandInCanDoCaptainShootToScore = false;
    bool mbStandInShouldILeadPass = false;
    bool mbStandInCanReceivePass = true;
    int mStandInOneTouchShotDesire = 0;
    zkVector3 mStandInContactOffset = {};  // what GetReceivePassBallContactOffset answers
    zkVector3 mStandInFormationPosition = {};
    // The last receive-pass desire started: its lead velocity, intercept point and facing.
    zkVector3 mStandInLeadVelocity = {};
    zkVector3 mStandInIntercept = {};
    u16 mStandInFacing = 0;
};
