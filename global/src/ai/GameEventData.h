// Game-event ids and their data records. (Stand-in: only the records built so far; the match completes it.)
#pragma once

#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/math/math.h"

class cBall;
class cFielder;
class cPlayer;

enum : u32 {
    GE_COLLISION_BALL_WALL = 27,
    GE_COLLISION_BALL_GROUND = 30,
    GE_COLLISION_PLAYER_BALL = 33,
    GE_COLLISION_PLAYER_SHOOT_TO_SCORE_BALL = 34,
    GE_COLLISION_BALL_GOALPOST = 39,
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
