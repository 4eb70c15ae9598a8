// The ball-prediction world: a copy of the match ball in a private world that holds only the ground, stepped
// ahead of the match, with the predicted states kept in a time-ordered cache that is reused from step to step
// until the real ball's path changes. Times are the fixed step's simulated time ("now",
// MatchClock::mSimulationTime); cache times grow by the same float addition, so an entry made k steps
// ahead equals "now" k steps later exactly.
#pragma once

#include "engine/global/src/core/zkDLListContainer.h"
#include "engine/global/src/core/zkSlotPool.h"
#include "global/src/physics/PhysicsBall.h"

class FakeBallWorld;
class PhysicsGroundPlane;
class SimpleCollisionSpace;
class cBall;

// The prediction ball: the ball's mechanics without any of the match's rules.
class FakePhysicsBall : public PhysicsBall {
public:
    FakePhysicsBall(CollisionSpace* space, PhysicsWorld* world, float radius, FakeBallWorld* owner)
        : PhysicsBall(space, world, radius), mWorld(owner)
    {
    }
    int GetObjectType() const override { return PHYSICS_FAKE_BALL; }
    using PhysicsObject::Contact;
    ContactType Contact(PhysicsObject* other, dContact* contacts, int count) override
    {
        return PhysicsBall::Contact(other, contacts, count);
    }

    FakeBallWorld* mWorld;
};

// One predicted state.
struct BallCacheInfo {
    float mfTime;                  // simulated time, seconds
    zkVector3 mv3Position;
    zkVector3 mv3LinearVelocity;

    static BasicSlotPool<BallCacheInfo> mBallCacheInfoSlotPool;
};

class FakeBallWorld {
public:
    // Creates the world on the first call; every call empties the cache.
    static void Init(cBall* pRealBall);
    // Deletes the world and its objects and frees the cache's pools. Nothing without a world.
    static void Destroy();
    // Forgets every prediction; called by whatever changes the real ball's path.
    static void InvalidateBallCache();

    // The state fDeltaTime seconds ahead. False when the ball is held (the ball's position, the carrier's
    // velocity, the cache untouched), when there is no world or the real body cannot be copied (non-finite or
    // missing: the ball's own position and velocity), or when the time is not finite or beyond the 6 s horizon
    // (the newest predicted state).
    static bool GetPredictedBallPosition(float fDeltaTime, zkVector3& v3Position, zkVector3& v3Velocity);
    // Seconds until the ball is fDistance from where it is now, with that state. Else -1 (not moving), -1.5
    // (held or no prediction), -2 or -3 (the ball stops moving away; the last state that moved away), -4 (not
    // within the horizon; the newest state).
    static float GetPredictedPosAtDistance(float fDistance, zkVector3& v3Position, zkVector3& v3Velocity);
    // Seconds until the first state from fMinTime on at or below fHeight (moving down, with bDownOnly), or
    // bouncing. fMinTime when the ball is not moving or is low enough at fMinTime; -2 when held or no
    // prediction; -1 at the horizon.
    static float GetPredictedHeightLimitTime(float fHeight, float fMinTime, zkVector3& v3ContactPoint,
                                             zkVector3& v3ContactVelocity, bool bDownOnly);
    // Seconds until the ball crosses the plane (a, b, c, d): a·x + b·y + c·z = d, coming from its positive
    // side. Else -1 (already behind), -2 (not heading into it), -2.5 (held or no prediction), -3 or -4 (moving
    // away again; the last state that approached), -5 (not within the horizon; the newest state).
    static float GetPredictedPlaneIntersectTime(const zkVector4& v4Plane, zkVector3& v3ContactPoint,
                                                zkVector3& v3ContactVelocity);
    // The path walk: the first predicted step after now, then one step per call (extending the prediction).
    static void ResetBallIterator();
    static void GetNextBallPosition(zkVector3& v3BallPos);

    using CacheList = zkDLListSlotPool<BallCacheInfo*>;
    using CacheEntry = CacheList::Entry;

    static FakeBallWorld* mpPredictWorld;
    static CacheList mBallCacheList;  // oldest first
    static float mfLastCacheTime;     // time of the newest entry; -1 when empty
    static CacheEntry* mpCacheIterator;
    static u32 msPredictionSteps;     // steps of the private world so far (for tests and benchmarks)

    static void* operator new(size_t size) { return zkMalloc(size, 8, false); }
    static void operator delete(void* p) { zkFree(p); }

    cBall* mpBall = nullptr;
    FakePhysicsBall* mpPhysicsBall = nullptr;
    SimpleCollisionSpace* mpCollisionSpace = nullptr;
    PhysicsWorld* mpPhysicsWorld = nullptr;
    PhysicsGroundPlane* mpGroundPlane = nullptr;

private:
    // Result of one test of a predicted state: keep walking, or an answer.
    struct Step {
        bool mbDone;
        float mfResult;
    };
    template <typename Visit>
    static bool WalkPath(Visit visit, float* result);
    static bool BringCacheUpTo(float target, bool* held, zkVector3& P, zkVector3& V);
    static void TrimAndValidate(float now);
    static bool CloneRealBall();
    static bool StepAndAppend();
    static bool Append();
    static void RemoveFirst();
};
