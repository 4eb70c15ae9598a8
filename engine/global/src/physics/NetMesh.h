// The two goal-net cloths. (Stand-in: records its calls on the call trace until the physics lands.)
#pragma once

#include "engine/global/src/math/math.h"

class PhysicsSphere;

class NetMesh {
public:
    // One cloth step with the ball's position and previous position; `keeperBeyondLine` is set when a goalkeeper
    // stands behind a goal line.
    void Update(float dt, const zkVector3& ball, const zkVector3& prevBall, bool keeperBeyondLine,
                PhysicsSphere* ballSphere);

    s32 mSide = 0; // +1 the positive-x net, -1 the negative-x net

    static bool s_bAnimatedNetMeshEnabled;
    static NetMesh* spPositiveXNetMesh;
    static NetMesh* spNegativeXNetMesh;
};
