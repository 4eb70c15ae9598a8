// The two goal-net cloths. (Stand-in: records its calls on the call trace until the cloth lands.)
#pragma once

#include "engine/global/src/math/math.h"

class PhysicsSphere;

class NetMesh {
public:
    // A cloth for the goal at positive x (or negative x), registered in spPositiveXNetMesh (spNegativeXNetMesh).
    explicit NetMesh(bool positiveEnd);
    // Leaves its registration when it still holds this cloth.
    ~NetMesh();
    NetMesh(const NetMesh&) = delete;
    NetMesh& operator=(const NetMesh&) = delete;

    // Builds the cloth from the stadium model whose drawable has this lower-case name hash.
    void Initialize(u32 drawableHash);
    // One cloth step with the ball's position and previous position; `keeperBeyondLine` is set when a goalkeeper
    // stands behind a goal line.
    void Update(float dt, const zkVector3& ball, const zkVector3& prevBall, bool keeperBeyondLine,
                PhysicsSphere* ballSphere);

    s32 mSide = 0; // +1 the positive-x net, -1 the negative-x net
    bool mbPositiveEnd = false;
    u32 mNetMeshDrawableObjectID = 0;

    static bool s_bAnimatedNetMeshEnabled;
    static NetMesh* spPositiveXNetMesh;
    static NetMesh* spNegativeXNetMesh;
};
