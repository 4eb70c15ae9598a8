// One goal's physics: the back and side walls that only a ball inside the goal meets, its net cloth, and the swept
// test of the ball against the posts and the crossbar (which have no bodies).
#pragma once

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/math/math.h"

class CollisionSpace;
class NetMesh;
class PhysicsFinitePlane;
class PhysicsObject;
class cNet;

class PhysicsNet {
public:
    // Both goals in `space`, the positive-x one first. Called after the stadium has set the goal dimensions.
    static void StaticInit(CollisionSpace* space);
    // Deletes the negative-x goal, then the positive-x one.
    static void StaticDestroy();

    PhysicsNet(CollisionSpace* space, bool positiveX);
    virtual ~PhysicsNet();
    PhysicsNet(const PhysicsNet&) = delete;
    PhysicsNet& operator=(const PhysicsNet&) = delete;
    // Lives in a zkMalloc block.
    static void* operator new(size_t size) { return zkMalloc(size, 8, false); }
    static void operator delete(void* p) { zkFree(p); }
    virtual int GetObjectType() const;

    // Whether obj is a back or side wall (a post) of either goal. Posts have no bodies, so IsAGoalPost is false.
    static bool IsAGoalWall(const PhysicsObject* obj);
    static bool IsAGoalPost(const PhysicsObject* obj);

    // The ball sphere (radius ballRadius) moved from prev to current over the last step: true when it met a post
    // or the crossbar, with the first touching position (moved out of overlap) and the normal from the hit axis
    // to the ball. Clears the ball's damage and posts the post-hit event above 5 m/s. Nothing is written on a
    // miss. The velocity and the last argument are not used.
    bool SweepTestForBallContact(const zkVector3& ballPrevPosition, const zkVector3& ballCurrentPosition,
                                 const zkVector3& velocity, float ballRadius, zkVector3& positionWhenHit,
                                 zkVector3& contactNormal, PhysicsObject** hitObject) const;

    // The depth the goal walls correct: the furthest the ball moves in one step (0.02 s at 50 m/s).
    static float ErrorCorrectionDepth();

    PhysicsFinitePlane* mpBackWall = nullptr;
    PhysicsFinitePlane* mpSideWall1 = nullptr;
    PhysicsFinitePlane* mpSideWall2 = nullptr;
    PhysicsObject* mpSideGoalPost1 = nullptr;
    PhysicsObject* mpSideGoalPost2 = nullptr;
    PhysicsObject* mpTopGoalPost = nullptr;
    NetMesh* mpNetMesh = nullptr;
    cNet* mpNet = nullptr;

    static PhysicsNet* spPhysNetPositiveX;
    static PhysicsNet* spPhysNetNegativeX;
    static float sfPhysicsNetWidth;
    static float sfPhysicsNetHeight;
    static float sfPhysicsNetDepth;
    static float sfWallSoftness; // soft CFM of a ball touching a goal wall
};
