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
class cBall;
class cFielder;

enum : u32 {
    GE_COLLISION_BALL_WALL = 27,
    GE_COLLISION_BALL_GROUND = 30,
    GE_COLLISION_PLAYER_BALL = 33,
    GE_COLLISION_PLAYER_SHOOT_TO_SCORE_BALL = 34,
};

// The ball hit a wall side-on (or a corner) at some speed.
class CollisionBallWallData : public EventData {
public:
    u32 GetID() const override { return 120; }

    cBall* pBall = nullptr;
    bool bIsPerfect = false; // a perfect shot was in flight
    bool bIsShot = false;    // a shot was in flight
    zkVector3 position = {};
    zkVector3 normal = {};
    float fCollisionVecLen = 0.0f; // the ball's speed, m/s
};

// The ball came down on the ground.
class CollisionBallGroundData : public EventData {
public:
    u32 GetID() const override { return 143; }

    cBall* pBall = nullptr;
    bool bIsShot = false; // a perfect shot was in flight
    zkVector3 position = {};
    zkVector3 normal = {};
    float fVecZComponent = 0.0f; // vertical velocity before the landing, m/s
};

// A character touched the ball.
class CollisionPlayerBallData : public EventData {
public:
    u32 GetID() const override { return 165; }

    cPlayer* pPlayer = nullptr;
    cBall* pBall = nullptr;
    s32 mBoneIndex = 0; // the physics bone that touched
};

// A shoot-to-score ball went through a fielder.
class CollisionPlayerShootToScoreBallData : public EventData {
public:
    u32 GetID() const override { return 181; }

    cFielder* pFielder = nullptr;
    cBall* pBall = nullptr;
};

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

enum : u32 { GE_GOALIE_SAVE = 16 };

// A goalkeeper caught or stopped the ball.
class GoalieSaveData : public EventData {
public:
    u32 GetID() const override { return GE_GOALIE_SAVE; }

    cPlayer* pGoalie = nullptr;
    zkVector3 v3BallVelocity = {};
    f32 fWowFactor = 0.0f;
    bool isSTS = false;
    s32 saveType = 0;
};
