// Game-event ids and their data records. (Stand-in: only the records built so far; the match completes it.)
#pragma once

#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/math/math.h"

class cPlayer;

enum : u32 {
    GE_GOAL_SCORED = 4,
    GE_BALL_RECEIVED = 11,
    GE_PASS = 12,
    GE_SHOT_AT_GOAL = 17,
    GE_STEAL = 22,
    GE_COLLISION_BALL_GOALPOST = 39,
    GE_FOUL_OFF_THE_BALL = 49,
    GE_SHOOT_TO_SCORE_KICK = 52,
    GE_SHOOT_TO_SCORE_OVER = 53,
    GE_PERFECT_PASS = 54,
    GE_POWERUP_HIT_STATS = 70
};

// Kinds of goal.
enum eGoalType : u16 { NORMAL_SHOT = 0, ONE_TIMER = 1, SHOOT_TO_SCORE = 2, CAPTAIN_SHOOT_TO_SCORE = 6 };

// The ball hit a goal post or the crossbar.
class CollisionBallGoalpostData : public EventData {
public:
    u32 GetID() const override { return 254; }

    zkVector3 v3CollisionVelocity = {};
    zkVector3 v3CollisionPosition = {};
    u32 uTeamIndex = 0; // the team whose post: 0 on the negative-x half
};

// A player's power-up hit an opponent (statistics).
class CollisionPowerupStatsData : public EventData {
public:
    static constexpr u32 kID = 244;
    u32 GetID() const override { return kID; }

    cPlayer* pThrower = nullptr;
    int nThrowerPadID = -1;
};

// A player took the ball: eResult 0 a loose ball, 1 a completed pass, 2 an intercepted pass.
class ReceiveBallData : public EventData {
public:
    static constexpr u32 kID = 273;
    u32 GetID() const override { return kID; }

    cPlayer* pReceiver = nullptr;
    s32 eResult = 0;
};

class PassBallData : public EventData {
public:
    static constexpr u32 kID = 289;
    u32 GetID() const override { return kID; }

    cPlayer* pPasser = nullptr;
    cPlayer* pTarget = nullptr;
    int mPasserControllerID = -1; // the passer's controller, -1 for a computer player
};

class ShotAtGoalData : public EventData {
public:
    static constexpr u32 kID = 312;
    u32 GetID() const override { return kID; }

    cPlayer* pShooter = nullptr;
};

class PenaltyData : public EventData {
public:
    static constexpr u32 kID = 320;
    u32 GetID() const override { return kID; }

    cPlayer* pFouler = nullptr;
    cPlayer* pFoulee = nullptr;
    float fPenaltyWorth = 0.0f;
};

class GoalScoredData : public EventData {
public:
    static constexpr u32 kID = 376;
    u32 GetID() const override { return kID; }

    u8 uTeamIndex = 0;      // the scoring side
    u8 uNumGoalsScored = 1; // 2 for a captain's shoot-to-score goal
    u16 uGoalType = NORMAL_SHOT;
    zkVector3 v3ShotPosition = {};
    cPlayer* pScorer = nullptr;
    cPlayer* pAssister = nullptr;
    cPlayer* pLastTouch[2] = {};
};

class PlayerAttackData : public EventData {
public:
    static constexpr u32 kID = 390;
    u32 GetID() const override { return kID; }

    cPlayer* pAttacker = nullptr;
    int nAttackerPadID = -1;
    cPlayer* pTarget = nullptr;
    float fAttackIntensity = 0.0f;
};
