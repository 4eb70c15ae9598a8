// Game-event ids and their data records. (Stand-in: only the records built so far; the match completes it.)
#pragma once

#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/math/math.h"

enum : u32 { GE_COLLISION_BALL_GOALPOST = 39 };

// The ball hit a goal post or the crossbar.
class CollisionBallGoalpostData : public EventData {
public:
    u32 GetID() const override { return 254; }

    zkVector3 v3CollisionVelocity = {};
    zkVector3 v3CollisionPosition = {};
    u32 uTeamIndex = 0; // the team whose post: 0 on the negative-x half
};

class cBall;
class cPlayer;

enum : u32 { GE_GOALIE_SAVE = 16, GE_COLLISION_BALL_GROUND = 30 };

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

// The ball struck the ground.
class CollisionBallGroundData : public EventData {
public:
    u32 GetID() const override { return GE_COLLISION_BALL_GROUND; }

    cBall* pBall = nullptr;
    bool bIsShot = false;
    zkVector3 position = {};
    zkVector3 normal = {};
    f32 fVecZComponent = 0.0f;
};
