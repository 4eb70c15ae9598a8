// The ball-prediction world: its cache and the queries the AI asks of it.
#include "global/src/physics/PhysicsFakeBall.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/physics/PhysicsBall_local.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/physics/PhysicsWall.h"

#include <cmath>
#include <new>

using namespace BallMath;

// Predicts the free ball's flight by stepping a private physics world that holds a copy of the
// real ball, and caches a time-stamped position and velocity per step. The queries go through
// BringCacheUpTo, which drops entries that are past or no longer match the real ball, copies the
// ball again when needed and simulates up to the time asked for. WalkPath then searches the cached
// path and extends it as far as the horizon. The cache, its newest time and the iterator are
// static and shared by all callers, so any code that changes the ball's path must call
// InvalidateBallCache.
BasicSlotPool<BallCacheInfo> BallCacheInfo::mBallCacheInfoSlotPool(16, 16);
FakeBallWorld* FakeBallWorld::mpPredictWorld = nullptr;
FakeBallWorld::CacheList FakeBallWorld::mBallCacheList(16, 16);
// The time of the newest entry; -1 marks an empty cache and lies before any match time from zero
// up, which makes BringCacheUpTo start afresh.
float FakeBallWorld::mfLastCacheTime = -1.0f;
FakeBallWorld::CacheEntry* FakeBallWorld::mpCacheIterator = nullptr;
u32 FakeBallWorld::msPredictionSteps = 0;

namespace {

constexpr float kHorizon = 6.0f;           // seconds beyond now that the searches predict
constexpr float kBallRadius = 0.18f;
constexpr float kWorldCFM = 0.00001f;
// Compared with squared distances to avoid a root: 0.0025 is 0.05 squared, a tolerance of 5
// centimetres.
constexpr float kOffPathDistance2 = 0.0025f; // squared metres: the real ball left the predicted path
// The square of 0.01 metres per second.
constexpr float kStillSpeed2 = 0.0001f;      // squared m/s: the ball is not moving

using CacheEntry = FakeBallWorld::CacheEntry;

float Now()
{
    return MatchClock::mSimulationTime;
}

float Tick()
{
    return MatchClock::GetPhysicsUpdateTick();
}

bool Finite(const zkVector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

cBall* RealBall()
{
    return FakeBallWorld::mpPredictWorld != nullptr ? FakeBallWorld::mpPredictWorld->mpBall : nullptr;
}

CacheEntry* First()
{
    return FakeBallWorld::mBallCacheList.GetStart();
}

// The list's head is the newest entry, as Append adds at the end; First gives the oldest.
CacheEntry* Last()
{
    return FakeBallWorld::mBallCacheList.m_Head;
}

// Next and Prev turn the two ends of the list into null, which the loops in this code rely on to
// stop.
CacheEntry* Next(CacheEntry* e)
{
    return e == Last() ? nullptr : e->next;
}

CacheEntry* Prev(CacheEntry* e)
{
    return e == First() ? nullptr : e->prev;
}

void Take(const BallCacheInfo& info, zkVector3& P, zkVector3& V)
{
    P = info.mv3Position;
    V = info.mv3LinearVelocity;
}

void Blend(const BallCacheInfo& a, const BallCacheInfo& b, float f, zkVector3& P, zkVector3& V)
{
    P = Lerp(a.mv3Position, b.mv3Position, f);
    V = Lerp(a.mv3LinearVelocity, b.mv3LinearVelocity, f);
}

float Distance2(const zkVector3& a, const zkVector3& b)
{
    const zkVector3 d = Sub(a, b);
    return Dot(d, d);
}

} // namespace

// The world is built once and kept; a later call swaps the ball and empties the cache. The order
// of creation matters: the space needs the physics world, and the plane and ball need the space.
void FakeBallWorld::Init(cBall* pRealBall)
{
    if (mpPredictWorld == nullptr) {
        FakeBallWorld* w = new FakeBallWorld;
        w->mpPhysicsWorld = new PhysicsWorld;
        w->mpCollisionSpace = new SimpleCollisionSpace(w->mpPhysicsWorld);
        w->mpPhysicsWorld->SetCFM(kWorldCFM);
        w->mpGroundPlane = new PhysicsGroundPlane(w->mpCollisionSpace);
        w->mpPhysicsBall = new FakePhysicsBall(w->mpCollisionSpace, w->mpPhysicsWorld, kBallRadius, w);
        mpPredictWorld = w;
    }
    // A new match brings a new ball.
    mpPredictWorld->mpBall = pRealBall;
    InvalidateBallCache();
}

void FakeBallWorld::Destroy()
{
    // Deletes in the reverse order of creation, so the ball and plane go before the space and
    // world they were made in.
    if (FakeBallWorld* w = mpPredictWorld) {
        delete w->mpPhysicsBall;
        delete w->mpGroundPlane;
        delete w->mpCollisionSpace;
        delete w->mpPhysicsWorld;
        delete w;
        mpPredictWorld = nullptr;
    }
    // The entries must go back to their pools before the pools' blocks are freed below.
    InvalidateBallCache();
    SlotPoolBase::BaseFreeBlocks(&BallCacheInfo::mBallCacheInfoSlotPool,
                                 BasicSlotPool<BallCacheInfo>::kEntrySize);
    SlotPoolBase::BaseFreeBlocks(&mBallCacheList.m_Allocator, decltype(mBallCacheList.m_Allocator)::kEntrySize);
}

void FakeBallWorld::InvalidateBallCache()
{
    // The list holds pointers into the pool, so the entries are given back before Clear drops the
    // nodes that lead to them.
    for (CacheEntry* e = First(); e != nullptr; e = Next(e))
        BallCacheInfo::mBallCacheInfoSlotPool.Free(e->entry);
    mBallCacheList.Clear();
    mfLastCacheTime = -1.0f;
    mpCacheIterator = nullptr;
}

// The list must not be empty. An iterator standing on the removed entry is moved on first, so a
// walk in progress does not point at freed memory.
void FakeBallWorld::RemoveFirst()
{
    CacheEntry* e = First();
    if (mpCacheIterator == e)
        mpCacheIterator = Next(e);
    BallCacheInfo::mBallCacheInfoSlotPool.Free(e->entry);
    mBallCacheList.Remove(e);
}

// Stamps the fake ball's present state with mfLastCacheTime, so the caller must set that time
// first. On failure nothing is added, and a slot already taken goes back to the pool.
bool FakeBallWorld::Append()
{
    BallCacheInfo* slot = BallCacheInfo::mBallCacheInfoSlotPool.Allocate();
    if (slot == nullptr) {
        zkPrintf("Error: the ball prediction has no memory left; the prediction stops here\n");
        return false;
    }
    const FakePhysicsBall& ball = *mpPredictWorld->mpPhysicsBall;
    zkVector3 P;
    zkVector3 V;
    ball.GetPosition(&P);
    ball.GetLinearVelocity(&V);
    BallCacheInfo* info = new (slot) BallCacheInfo{mfLastCacheTime, P, V};
    if (!mBallCacheList.AddEnd(info)) {
        BallCacheInfo::mBallCacheInfoSlotPool.Free(slot);
        return false;
    }
    return true;
}

bool FakeBallWorld::StepAndAppend()
{
    // Floats grow coarse as they grow large: near 524288 neighbouring values lie 0.0625 apart, so
    // adding a tick of 0.02 changes nothing.
    const float next = mfLastCacheTime + Tick();
    // A zero step, or a time too large to advance by one, would never reach its target.
    if (!(next > mfLastCacheTime))
        return false;
    // The world moves before the time does, so the entry appended below carries the state that
    // belongs to its stamp.
    PhysicsUpdate(mpPredictWorld->mpPhysicsWorld, Tick());
    ++msPredictionSteps;
    mfLastCacheTime = next;
    return Append();
}

// Needs a real ball, which BringCacheUpTo has already checked. It returns false when there is no
// body to copy or its state is not finite.
bool FakeBallWorld::CloneRealBall()
{
    const cBall* ball = RealBall();
    const PhysicsAIBall* real = ball->m_pPhysicsBall;
    if (real == nullptr || real->m_Body == nullptr)
        return false;
    zkVector3 P;
    zkVector3 V;
    zkVector3 W;
    real->GetPosition(&P);
    real->GetLinearVelocity(&V);
    real->GetAngularVelocity(&W);
    // A body the world step is about to reset is not worth predicting.
    if (!Finite(P) || !Finite(V) || !Finite(W))
        return false;
    FakePhysicsBall& fake = *mpPredictWorld->mpPhysicsBall;
    fake.CloneBall(*real);
    // ODE does not move a disabled body, so the copy is enabled in case it was taken from a ball
    // at rest.
    dBodyEnable(fake.m_Body);
    return true;
}

void FakeBallWorld::TrimAndValidate(float now)
{
    // Of the entries at or before now only the newest stays.
    CacheEntry* e = First();
    // One entry at or before now is kept so that times between it and the next can be blended.
    // With entries at 1.00, 1.02 and 1.04 and now at 1.035, the one at 1.00 goes.
    while (e != nullptr && e->entry->mfTime <= now) {
        CacheEntry* next = Next(e);
        if (next == nullptr || next->entry->mfTime > now)
            break;
        RemoveFirst();
        e = next;
    }
    if (e == nullptr)
        return;
    // The real ball is compared with the entry nearest in time. With now at 1.035, the entry at
    // 1.04 is 0.005 away and the one at 1.02 is 0.015 away, so the later one is used.
    CacheEntry* reference = e;
    if (e->entry->mfTime <= now) {
        CacheEntry* future = Next(e);
        if (future == nullptr)
            return; // the newest entry is at now: nothing to check against yet
        if (future->entry->mfTime - now <= now - e->entry->mfTime)
            reference = future;
    }
    if (Distance2(reference->entry->mv3Position, RealBall()->m_v3Position) > kOffPathDistance2)
        InvalidateBallCache();
}

// On true the cache holds an entry for the present and P and V are left alone. On false they hold
// the best known state: zeros without a ball, the ball's position with its owner's velocity when
// held, or the ball's own state when the prediction could not start.
bool FakeBallWorld::BringCacheUpTo(float target, bool* held, zkVector3& P, zkVector3& V)
{
    *held = false;
    cBall* ball = RealBall();
    if (ball == nullptr) {
        P = V = zkVector3{};
        return false;
    }
    if (ball->m_pOwner != nullptr) {
        *held = true;
        P = ball->m_v3Position;
        V = ball->m_pOwner->m_v3Velocity;
        return false;
    }
    const float now = Now();
    if (mfLastCacheTime < now)
        InvalidateBallCache();
    else
        TrimAndValidate(now);
    // Never beyond the horizon: a far or non-finite target fills no more than the searches would.
    const float limit = now + kHorizon;
    const float fillTo = target <= limit ? target : limit;
    // The second condition guarantees an entry for the present even when the target lies in the
    // past. It also restarts the prediction after TrimAndValidate has emptied the cache.
    while (mfLastCacheTime < fillTo || mfLastCacheTime < now) {
        if (mfLastCacheTime < now) {
            if (!CloneRealBall()) {
                P = ball->m_v3Position;
                V = ball->m_v3Velocity;
                return false;
            }
            // Append uses this as the time stamp, so it is set before the copied state is stored.
            mfLastCacheTime = now;
            if (!Append()) {
                InvalidateBallCache();
                P = ball->m_v3Position;
                V = ball->m_v3Velocity;
                return false;
            }
        } else if (!StepAndAppend()) {
            // A failed step is not an error here: what was cached remains usable, and the caller
            // compares its target with mfLastCacheTime.
            break;
        }
    }
    return true;
}

bool FakeBallWorld::GetPredictedBallPosition(float fDeltaTime, zkVector3& v3Position, zkVector3& v3Velocity)
{
    const float target = Now() + fDeltaTime;
    bool held;
    if (!BringCacheUpTo(target, &held, v3Position, v3Velocity))
        return false;
    // The target lies beyond what could be predicted. The newest state is still handed out, but
    // false tells the caller that it is not for the time asked.
    if (!(target <= mfLastCacheTime)) {
        Take(*Last()->entry, v3Position, v3Velocity);
        return false;
    }
    // Search from whichever end of the cache is nearer the target.
    CacheEntry* a;
    CacheEntry* b;
    // Compares the distance from now to the target with that from the target to the newest entry.
    // With now at 10, a delta of 0.1 and the newest entry at 12, 0.1 is below 1.9, so the search
    // starts at the front.
    if (fDeltaTime < mfLastCacheTime - target) {
        b = First();
        while (b->entry->mfTime < target)
            b = Next(b); // ends at the latest at the newest entry, whose time is not below the target
        // Both branches end with a as the entry before the target and b as the one at or after it;
        // at an end of the list the two may be the same entry.
        a = Prev(b) != nullptr ? Prev(b) : b;
    } else {
        a = Last();
        while (a != nullptr && a->entry->mfTime >= target)
            a = Prev(a);
        if (a == nullptr)
            a = First();
        b = Next(a) != nullptr ? Next(a) : a;
    }
    const BallCacheInfo& A = *a->entry;
    const BallCacheInfo& B = *b->entry;
    if (a == b || target <= A.mfTime) {
        Take(A, v3Position, v3Velocity);
        return true;
    }
    // With A at 1.00, B at 1.02 and a target of 1.015, f is 0.75. The test above has ruled out a
    // equal to b, which would divide by zero.
    const float f = (target - A.mfTime) / (B.mfTime - A.mfTime);
    if (f >= 1.0f)
        Take(B, v3Position, v3Velocity);
    else
        Blend(A, B, f, v3Position, v3Velocity);
    return true;
}

// Offers the path to visit in time order, cached entries first, then new ones simulated up to the
// horizon. The flag tells visit which kind it has, and the previous entry is null on the first
// call. False means that no entry ended the walk.
template <typename Visit>
bool FakeBallWorld::WalkPath(Visit visit, float* result)
{
    const BallCacheInfo* prev = nullptr;
    for (CacheEntry* e = First(); e != nullptr; e = Next(e)) {
        const Step s = visit(prev, *e->entry, false);
        if (s.mbDone) {
            *result = s.mfResult;
            return true;
        }
        prev = e->entry;
    }
    const float horizon = Now() + kHorizon;
    while (mfLastCacheTime < horizon && StepAndAppend()) {
        const BallCacheInfo& e = *Last()->entry;
        const Step s = visit(prev, e, true);
        if (s.mbDone) {
            *result = s.mfResult;
            return true;
        }
        prev = &e;
    }
    return false;
}

// Returns the seconds from now until the ball is fDistance away from its present place. Negative
// results are codes: -1 for a still ball, -1.5 for no prediction, -2 or -3 when the ball stops
// getting farther away in the cached or the newly simulated part, and -4 when the path ends first.
float FakeBallWorld::GetPredictedPosAtDistance(float fDistance, zkVector3& v3Position, zkVector3& v3Velocity)
{
    const cBall* ball = RealBall();
    if (ball == nullptr) {
        v3Position = v3Velocity = zkVector3{};
        return -1.5f;
    }
    if (Dot(ball->m_v3Velocity, ball->m_v3Velocity) < kStillSpeed2) {
        v3Position = ball->m_v3Position;
        v3Velocity = zkVector3{};
        return -1.0f;
    }
    if (!GetPredictedBallPosition(0.0f, v3Position, v3Velocity))
        return -1.5f;
    const zkVector3 O = ball->m_v3Position;
    const float now = Now();
    const float d2 = fDistance * fDistance;
    auto visit = [&](const BallCacheInfo* a, const BallCacheInfo& e, bool extended) -> Step {
        if (a == nullptr)
            return {false, 0.0f};
        const float de2 = Distance2(e.mv3Position, O);
        const float da2 = Distance2(a->mv3Position, O);
        if (de2 > d2) {
            const float da = std::sqrt(da2);
            // The roots are taken once the crossing is found. For a distance of 5 between entries
            // 4.8 and 5.3 away, f is 0.2 / 0.5 = 0.4.
            const float f = (fDistance - da) / (std::sqrt(de2) - da);
            Blend(*a, e, f, v3Position, v3Velocity);
            return {true, a->mfTime + f * (e.mfTime - a->mfTime) - now};
        }
        // The distance has stopped growing, so the previous entry is the farthest point of this
        // stretch and is handed back.
        if (de2 <= da2) {
            Take(*a, v3Position, v3Velocity);
            return {true, extended ? -3.0f : -2.0f};
        }
        return {false, 0.0f};
    };
    float result;
    if (WalkPath(visit, &result))
        return result;
    Take(*Last()->entry, v3Position, v3Velocity);
    return -4.0f;
}

// Returns the seconds from now, not before fMinTime, at which the ball is at or below fHeight. A
// still ball answers fMinTime at whatever height it lies; -2 means no prediction and -1 that the
// walk found nothing.
float FakeBallWorld::GetPredictedHeightLimitTime(float fHeight, float fMinTime, zkVector3& v3ContactPoint,
                                                 zkVector3& v3ContactVelocity, bool bDownOnly)
{
    const cBall* ball = RealBall();
    if (ball == nullptr) {
        v3ContactPoint = v3ContactVelocity = zkVector3{};
        return -2.0f;
    }
    if (Dot(ball->m_v3Velocity, ball->m_v3Velocity) < kStillSpeed2) {
        v3ContactPoint = ball->m_v3Position;
        v3ContactVelocity = zkVector3{};
        return fMinTime;
    }
    const bool predicted = GetPredictedBallPosition(fMinTime, v3ContactPoint, v3ContactVelocity);
    // Tested before the prediction result, so a held ball that is already low enough still gives
    // fMinTime.
    if (v3ContactPoint.z <= fHeight && (!bDownOnly || v3ContactVelocity.z <= 0.0f))
        return fMinTime;
    if (!predicted)
        return -2.0f;
    const float now = Now();
    const float from = now + fMinTime;
    float w = 0.0f; // vertical velocity of the previous entry
    auto visit = [&](const BallCacheInfo*, const BallCacheInfo& e, bool) -> Step {
        const float vz = e.mv3LinearVelocity.z;
        // The second case catches a bounce between two entries: the ball fell in one and rises in
        // the next, so its lowest point was not sampled.
        const bool answer = e.mfTime >= from && ((e.mv3Position.z <= fHeight && (!bDownOnly || vz <= 0.0f)) ||
                                                 (w < 0.0f && vz > 0.0f));
        // Updated for entries before fMinTime too, so a bounce right at the start of the allowed
        // time is noticed.
        w = vz;
        if (!answer)
            return {false, 0.0f};
        Take(e, v3ContactPoint, v3ContactVelocity);
        return {true, e.mfTime - now};
    };
    float result;
    return WalkPath(visit, &result) ? result : -1.0f;
}

// The plane holds the points p with n·p equal to v4Plane.w. Returns the seconds from now until the
// ball crosses to its negative side, or a code: -1 already behind, -2 not approaching, -2.5 no
// prediction, -3 or -4 turned away in the cached or new part, -5 path ended first. For -1 and -2
// the output vectors are not written.
float FakeBallWorld::GetPredictedPlaneIntersectTime(const zkVector4& v4Plane, zkVector3& v3ContactPoint,
                                                    zkVector3& v3ContactVelocity)
{
    const cBall* ball = RealBall();
    if (ball == nullptr) {
        v3ContactPoint = v3ContactVelocity = zkVector3{};
        return -2.5f;
    }
    const zkVector3 n = Vec(v4Plane.x, v4Plane.y, v4Plane.z);
    auto side = [&](const zkVector3& p) { return Dot(n, p) - v4Plane.w; };
    if (side(ball->m_v3Position) < 0.0f)
        return -1.0f;
    if (Dot(n, ball->m_v3Velocity) >= 0.0f)
        return -2.0f;
    if (!GetPredictedBallPosition(0.0f, v3ContactPoint, v3ContactVelocity))
        return -2.5f;
    const float now = Now();
    auto visit = [&](const BallCacheInfo* a, const BallCacheInfo& e, bool extended) -> Step {
        if (a == nullptr)
            return {false, 0.0f};
        const float sa = side(a->mv3Position);
        const float se = side(e.mv3Position);
        if (se < 0.0f) {
            // The share of the step before the crossing: 0.3 in front and then 0.1 behind gives
            // 0.3 / 0.4 = 0.75.
            const float f = sa / (sa - se);
            Blend(*a, e, f, v3ContactPoint, v3ContactVelocity);
            return {true, a->mfTime + f * (e.mfTime - a->mfTime) - now};
        }
        if (se >= sa) {
            Take(*a, v3ContactPoint, v3ContactVelocity);
            return {true, extended ? -4.0f : -3.0f};
        }
        return {false, 0.0f};
    };
    float result;
    if (WalkPath(visit, &result))
        return result;
    Take(*Last()->entry, v3ContactPoint, v3ContactVelocity);
    return -5.0f;
}

// The prediction for the present is asked for its effect on the cache, and its result is dropped.
// The iterator starts at the second entry, as the first stands for the present; it is null if
// there is no second.
void FakeBallWorld::ResetBallIterator()
{
    zkVector3 P;
    zkVector3 V;
    GetPredictedBallPosition(0.0f, P, V);
    mpCacheIterator = First() != nullptr ? Next(First()) : nullptr;
}

void FakeBallWorld::GetNextBallPosition(zkVector3& v3BallPos)
{
    if (mpCacheIterator != nullptr) {
        v3BallPos = mpCacheIterator->entry->mv3Position;
        // Past the newest entry this becomes null, and the calls that follow simulate further
        // steps instead.
        mpCacheIterator = Next(mpCacheIterator);
        return;
    }
    zkVector3 V;
    // Without a prediction (held, invalidated) the walk starts again from the ball's present state.
    if (First() == nullptr) {
        GetPredictedBallPosition(0.0f, v3BallPos, V);
        return;
    }
    // Adds one tick per call while the iterator stays null, so repeated calls continue along the
    // path. If the step fails, the newest position is given again.
    StepAndAppend();
    v3BallPos = Last()->entry->mv3Position;
}
