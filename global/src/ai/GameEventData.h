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
