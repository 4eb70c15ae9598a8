// The goal-net cloth: building from the net model, the step, the constraint pass and the ball push-back.
#include "engine/global/src/physics/NetMesh.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/physics/NetMeshModelLoader.h"
#include "engine/global/src/physics/PhysicsShapes.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Force per unit of penetration depth: a depth of 0.1 pushes the ball with 0.6 against the
// recorded normal.
const float NetMesh::s_fReboundForceCoefficient = 6.0f;
const float NetMesh::s_fVelocityDampingCoefficient = 0.7f;
const float NetMesh::s_fBallRadiusExaggerationFactor = 2.0f;
const float NetMesh::s_fBallRadiusExaggerationFactor2 = 4.0f;
const float NetMesh::s_fNetGravityMagnitude = 10.0f;
// Share added to each rest length before a constraint pulls: a rest length of 0.50 is held at
// 0.54.
const float NetMesh::s_fLooseness = 0.08f;
const int NetMesh::s_NumConstraintIterations = 1;
const float NetMesh::s_fInactivityThreshold = 0.01f;
const float NetMesh::s_fIsBallMovingThreshold = 0.01f;
const float NetMesh::s_fDampening = 1.0f;
bool NetMesh::s_bAnimatedNetMeshEnabled = false;
u32 NetMesh::sNetTextureHandle = 0xFFFFFFFFu;
NetMesh* NetMesh::spPositiveXNetMesh = nullptr;
NetMesh* NetMesh::spNegativeXNetMesh = nullptr;

namespace {

constexpr float fDeltaZero = 0.001f;   // shorter distances count as zero
constexpr float fGroundHeight = 0.01f; // no particle goes below this height
constexpr float kSpinCorrection = 0.1f;

NetMeshGameHook s_defaultHook;
NetMeshGameHook* s_hook = &s_defaultHook;

zkVector3 Vec(float x, float y, float z)
{
    return {{{x, y, z}}};
}
zkVector3 Add(const zkVector3& a, const zkVector3& b)
{
    return Vec(a.x + b.x, a.y + b.y, a.z + b.z);
}
zkVector3 Sub(const zkVector3& a, const zkVector3& b)
{
    return Vec(a.x - b.x, a.y - b.y, a.z - b.z);
}
zkVector3 Scale(const zkVector3& a, float s)
{
    return Vec(a.x * s, a.y * s, a.z * s);
}
float Dot(const zkVector3& a, const zkVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
zkVector3 Cross(const zkVector3& a, const zkVector3& b)
{
    return Vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

template <typename T>
T* AllocArray(int count)
{
    // At least one element is requested, so a count of 0 still gives a real block to hold and
    // free.
    return static_cast<T*>(zkMalloc(sizeof(T) * static_cast<size_t>(std::max(count, 1)), 8));
}

template <typename T>
void FreeArray(T*& p)
{
    zkFree(p);
    p = nullptr;
}

} // namespace

const glModel* NetMeshGameHook::FindNetModel(u32, zkMatrix4*)
{
    return nullptr;
}
void NetMeshGameHook::HideNetDrawable(u32) {}
zkVector3 NetMeshGameHook::GetUpVector()
{
    return Vec(0.0f, 0.0f, 1.0f);
}
bool NetMeshGameHook::IsBallOutsideNet(const zkVector3&)
{
    return true;
}
bool NetMeshGameHook::DidBallJustEnterNet(const zkVector3&, const zkVector3&)
{
    return false;
}
float NetMeshGameHook::GetBallRadius()
{
    return 0.0f;
}
void NetMeshGameHook::PostBallInNet(NetMesh*) {}

// One hook serves both cloths. It is not owned here, so it must outlive its use or be replaced by
// null first.
void NetMesh::SetGameHook(NetMeshGameHook* hook)
{
    s_hook = hook != nullptr ? hook : &s_defaultHook;
}

NetMeshGameHook& NetMesh::GameHook()
{
    return *s_hook;
}

NetMesh::NetMesh(bool positiveEnd) : mbPositiveEnd(positiveEnd)
{
    (positiveEnd ? spPositiveXNetMesh : spNegativeXNetMesh) = this;
}

NetMesh::~NetMesh()
{
    Free();
    NetMesh*& slot = mbPositiveEnd ? spPositiveXNetMesh : spNegativeXNetMesh;
    // A later cloth for the same end may have taken the slot; its registration must survive this
    // destructor.
    if (slot == this)
        slot = nullptr;
}

// Leaves null pointers and zero counts, so a freed cloth counts as empty and Update returns at
// once.
void NetMesh::Free()
{
    FreeArray(m_v3Position);
    FreeArray(m_v3PrevPosition);
    FreeArray(m_v3Accel);
    FreeArray(m_v3Normal);
    FreeArray(m_v2TextureCoords);
    FreeArray(m_TriStripIndices);
    FreeArray(m_aDistanceConstraints);
    FreeArray(m_aPositionConstraints);
    FreeArray(m_bIsParticleFixed);
    m_NumParticles = m_NumTriStripIndices = m_NumDistanceConstraints = m_NumPositionConstraints = 0;
    m_MaxParticles = m_MaxDistanceConstraints = m_MaxPositionConstraints = 0;
}

bool NetMesh::Allocate(int particles, int distanceConstraints, int positionConstraints)
{
    Free();
    constexpr int kLimit = 1 << 24;
    // The sizes are tested after Free, so a refused request leaves the cloth empty, not with its
    // earlier arrays.
    if (particles < 0 || distanceConstraints < 0 || positionConstraints < 0 || particles > kLimit ||
        distanceConstraints > kLimit || positionConstraints > kLimit)
        return false;
    m_v3Position = AllocArray<zkVector3>(particles);
    m_v3PrevPosition = AllocArray<zkVector3>(particles);
    m_v3Accel = AllocArray<zkVector3>(particles);
    m_v3Normal = AllocArray<zkVector3>(particles);
    m_v2TextureCoords = AllocArray<shortVector2>(particles);
    m_bIsParticleFixed = AllocArray<bool>(particles);
    std::fill(m_bIsParticleFixed, m_bIsParticleFixed + particles, false);
    m_aDistanceConstraints = AllocArray<cDistanceConstraint>(distanceConstraints);
    m_aPositionConstraints = AllocArray<cPositionConstraint>(positionConstraints);
    // Only capacities are set here. m_NumParticles stays 0 and is raised by the model loader as it
    // writes each particle.
    m_MaxParticles = particles;
    m_MaxDistanceConstraints = distanceConstraints;
    m_MaxPositionConstraints = positionConstraints;
    return true;
}

bool NetMesh::SetDistanceConstraint(int particleA, int particleB, float restLength)
{
    // Particles are tested against the capacity, not the current count, so a constraint may name a
    // particle that is yet to be filled in.
    if (m_NumDistanceConstraints >= m_MaxDistanceConstraints || particleA < 0 || particleB < 0 ||
        particleA >= m_MaxParticles || particleB >= m_MaxParticles)
        return false;
    m_aDistanceConstraints[m_NumDistanceConstraints++] = {particleA, particleB, restLength};
    return true;
}

int NetMesh::SetPositionConstraint(int particle, const zkVector3& position)
{
    if (m_NumPositionConstraints >= m_MaxPositionConstraints || particle < 0 || particle >= m_MaxParticles)
        return -1;
    m_aPositionConstraints[m_NumPositionConstraints] = {particle, position};
    m_bIsParticleFixed[particle] = true;
    return m_NumPositionConstraints++;
}

void NetMesh::SetTriStripIndices(int count, const u16* indices)
{
    FreeArray(m_TriStripIndices);
    m_NumTriStripIndices = std::max(count, 0);
    m_TriStripIndices = AllocArray<u16>(m_NumTriStripIndices);
    if (m_NumTriStripIndices > 0)
        std::memcpy(m_TriStripIndices, indices, sizeof(u16) * static_cast<size_t>(m_NumTriStripIndices));
}

// The old cloth is freed before the model is looked up, so each failure path ends with no
// particles and mbInitialized false.
void NetMesh::Initialize(u32 drawableHash)
{
    mJolt = 0.0f;
    mNetMeshDrawableObjectID = drawableHash;
    mbInitialized = false;
    Free();
    zkMatrix4 world;
    world.SetIdentity();
    const glModel* model = s_hook->FindNetModel(drawableHash, &world);
    if (model == nullptr) {
        zkPrintf("Error: goal net 0x%08x: no model drawable of that name; the net is not animated\n", drawableHash);
        return;
    }
    {
        // The loader does its whole job in its constructor; the inner scope releases its trees and
        // index array before the rest runs.
        NetMeshModelLoader loader(*this, drawableHash, *model, world);
        if (!loader.Succeeded()) {
            Free();
            return;
        }
    }
    s_hook->HideNetDrawable(drawableHash);

    // The bounds start inverted so that the first particle replaces them. They are taken once,
    // from the rest pose, and SatisfyConstraints later uses their centre for a ball that no
    // particle reaches.
    mfMinX = mfMinY = 10000.0f;
    mfMaxX = mfMaxY = -10000.0f;
    for (int i = 0; i < m_NumParticles; ++i) {
        const zkVector3& p = m_v3Position[i];
        mfMinX = std::min(mfMinX, p.x);
        mfMaxX = std::max(mfMaxX, p.x);
        mfMinY = std::min(mfMinY, p.y);
        mfMaxY = std::max(mfMaxY, p.y);
        // Velocity is the difference between the two position arrays, so equal positions start the
        // cloth at rest.
        m_v3PrevPosition[i] = p;
        m_v3Accel[i] = {};
    }
    mbInitialized = true;
}

void NetMesh::Update(float dt, const zkVector3& ballPosition, const zkVector3& prevBallPosition, bool goalieFlag,
                     PhysicsSphere* ball)
{
    // A cloth that was never built (or could not be) has nothing to move and pushes nothing.
    if (m_NumParticles == 0)
        return;
    if (mbIsActive) {
        // Must precede SatisfyConstraints, which overwrites the penetration depth and normal that
        // this call uses.
        AddForcesToBall(ballPosition, ball);
        const zkVector3 g = Scale(s_hook->GetUpVector(), -s_fNetGravityMagnitude);
        for (int i = 0; i < m_NumParticles; ++i)
            m_v3Accel[i] = g;
        mfMotion = 0.0f;
        const float dt2 = dt * dt;
        for (int i = 0; i < m_NumParticles; ++i) {
            const zkVector3 p = m_v3Position[i];
            // Velocity is implied by the last displacement. With z 1.00, previous z 1.01, dt 0.02
            // and gravity 10, the carried part is -0.01 and gravity adds -0.004, giving 0.986.
            const zkVector3 carried = Scale(Sub(p, m_v3PrevPosition[i]), s_fDampening);
            m_v3Position[i] = Add(Add(p, carried), Scale(m_v3Accel[i], dt2));
            m_v3PrevPosition[i] = p;
        }
        // The previous positions are already stored, so whatever the constraints move here also
        // becomes velocity in the next step.
        SatisfyConstraints(ballPosition, goalieFlag);
        for (int i = 0; i < m_NumParticles; ++i) {
            // Measured after the constraints, so gravity that they cancel does not count as
            // motion. mfMotion becomes the largest move of one particle in this step.
            const zkVector3 d = Sub(m_v3Position[i], m_v3PrevPosition[i]);
            mfMotion = std::max(mfMotion, std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z));
        }
    } else {
        m_numAffectedParticles = 0;
    }

    // The first step after construction or JoltNet skips these tests, which keeps the cloth awake
    // for one more step whatever motion was measured.
    if (!mbFirstUpdate) {
        if (s_hook->IsBallOutsideNet(ballPosition)) {
            mbBallIsInsideNet = false;
        } else if (s_hook->DidBallJustEnterNet(prevBallPosition, ballPosition)) {
            // The entry test takes only positions and names no net, so the sign of x decides which
            // of the two cloths the ball entered.
            const bool onThisSide = mbPositiveEnd ? ballPosition.x > 0.0f : ballPosition.x < 0.0f;
            if (onThisSide)
                mbBallIsInsideNet = true;
        }

        // Motion alone keeps the cloth awake, wherever the ball is. A settled cloth sleeps when
        // the ball is not inside it; the remaining cases are for a ball inside.
        if (mfMotion > s_fInactivityThreshold) {
            mbIsActive = true;
        } else if (!mbBallIsInsideNet) {
            // The squared speed is compared, so 0.01 means a speed of 0.1. A missing ball counts
            // as moving and keeps the cloth awake.
            mbIsActive = false;
        } else if (ball == nullptr || Dot(ball->GetLinearVelocity(), ball->GetLinearVelocity()) >
                                          s_fIsBallMovingThreshold) {
            // A resting ball lets the cloth sleep only if the last pass found particles near it;
            // otherwise the active flag keeps its value.
            mbIsActive = true;
        } else if (m_numAffectedParticles != 0) {
            mbIsActive = false;
        }
    }
    mbFirstUpdate = false;
}

void NetMesh::JoltNet(float height)
{
    mJolt = height;
    // The previous positions are left alone, which is what turns the lift into velocity: a height
    // of 0.1 carries each particle another 0.1 in the next step. Pinned particles return to their
    // places in that step's constraint pass.
    for (int i = 0; i < m_NumParticles; ++i)
        m_v3Position[i].z += height;
    mbIsActive = true;
    mbFirstUpdate = true;
}

// The order sets the priority: distances first, then the ball, then the pins, which undo any shift
// of a fixed particle, and last the ground, which overrides even a pin below it.
void NetMesh::SatisfyConstraints(const zkVector3& ballPosition, bool goalieFlag)
{
    for (int iteration = 0; iteration < s_NumConstraintIterations; ++iteration) {
        for (int c = 0; c < m_NumDistanceConstraints; ++c) {
            const cDistanceConstraint& dc = m_aDistanceConstraints[c];
            zkVector3& a = m_v3Position[dc.nParticleA];
            zkVector3& b = m_v3Position[dc.nParticleB];
            const zkVector3 d = Sub(a, b);
            const float length = std::sqrt(Dot(d, d));
            if (length > fDeltaZero) {
                // Each end takes half of the error. At length 0.60 and rest length 0.50 the target
                // is 0.54, so s is 0.05 and each end moves 0.03. A pair shorter than its target
                // gives a negative s and is pushed apart. The length test above keeps the division
                // away from zero.
                const float s = 0.5f * (length - dc.fDistance * (1.0f + s_fLooseness)) / length;
                a = Sub(a, Scale(d, s));
                b = Add(b, Scale(d, s));
            }
        }

        // Cleared on each pass, so with no ball inside the net AddForcesToBall finds no depth and
        // returns.
        m_fBallPenetrationDepth = 0.0f;
        if (mbBallIsInsideNet) {
            // The ball is treated as 2 times its radius, or 4 times with the goalie flag set.
            const float factor = goalieFlag ? s_fBallRadiusExaggerationFactor2 : s_fBallRadiusExaggerationFactor;
            const float R = factor * s_hook->GetBallRadius();
            const float R2 = R * R;
            int count = 0;
            int closest = 0;
            float closestQ = 0.0f;
            for (int i = 0; i < m_NumParticles; ++i) {
                zkVector3& p = m_v3Position[i];
                const zkVector3& n = m_v3Normal[i];
                const zkVector3 w = Sub(ballPosition, p);
                const float t = Dot(w, n);
                // Removing the part along the normal leaves the sideways offset, so q is the
                // squared distance of the ball's centre from the line through the particle along
                // its normal (for a unit normal).
                const zkVector3 off = Sub(w, Scale(n, t));
                const float q = Dot(off, off);
                // The closest particle is chosen among all of them, before the reach test, so it
                // is set even when none is affected.
                if (i == 0 || q < closestQ) {
                    closest = i;
                    closestQ = q;
                }
                // Compares squares: the reach is 2R sideways. With R 0 this skips each particle,
                // so the division by R below is not reached.
                if (q >= 4.0f * R2)
                    continue;
                ++count;
                // Full push up to R, then a linear fall to none at 2R. With R 0.2 and a sideways
                // distance of 0.3, k is 0.5.
                const float k = q <= R2 ? 1.0f : 1.0f - (std::sqrt(q) - R) / R;
                // How far the particle lies short of the ball's far side along the normal. With a
                // unit normal, R 0.2 and the ball's centre 0.1 short of the particle, s is 0.1; at
                // 0 or less the ball does not reach it.
                const float s = Dot(Sub(Add(ballPosition, Scale(n, R)), p), n);
                if (s > 0.0f) {
                    // The deepest contact supplies the ball's force and direction. Its full depth
                    // is kept, not the depth faded by k.
                    if (s > m_fBallPenetrationDepth) {
                        m_fBallPenetrationDepth = s;
                        m_v3BallPenetrationNormal = n;
                    }
                    p = Add(p, Scale(n, s * k));
                }
            }
            m_iClosestParticle = closest;
            m_numAffectedParticles = count;
            // A ball inside the net but out of reach of all particles gets its distance from the
            // centre of the net's rest bounds, at height 0, as depth. The normal stays that of an
            // earlier contact.
            if (count == 0) {
                const zkVector3 centre = Vec(0.5f * (mfMinX + mfMaxX), 0.5f * (mfMinY + mfMaxY), 0.0f);
                const zkVector3 d = Sub(ballPosition, centre);
                m_fBallPenetrationDepth = std::sqrt(Dot(d, d));
            }
        }

        for (int c = 0; c < m_NumPositionConstraints; ++c)
            m_v3Position[m_aPositionConstraints[c].nParticle] = m_aPositionConstraints[c].v3Position;
        for (int i = 0; i < m_NumParticles; ++i)
            if (m_v3Position[i].z < fGroundHeight)
                m_v3Position[i].z = fGroundHeight;
    }
}

void NetMesh::AddForcesToBall(const zkVector3& ballPosition, PhysicsSphere* ball)
{
    (void)ballPosition;
    // Written as a negated test so that a NaN depth also returns.
    if (!(m_fBallPenetrationDepth > 0.0f))
        return;
    const zkVector3& n = m_v3BallPenetrationNormal;
    if (ball != nullptr) {
        // Particles are pushed along the normal, so the ball is pushed the opposite way.
        ball->AddForceAtCentreOfMass(Scale(n, -(m_fBallPenetrationDepth * s_fReboundForceCoefficient)));
        zkVector3 v;
        ball->GetLinearVelocity(&v);
        // Only a ball still moving along the normal is slowed, and then its whole velocity, not
        // just that part. Repeated steps compound: 10, 7, 4.9.
        if (Dot(v, n) > 0.0f) {
            v = Scale(v, s_fVelocityDampingCoefficient);
            ball->SetLinearVelocity(v);
        }
        const float r = s_hook->GetBallRadius();
        if (r > 0.0f && ball->m_Body != nullptr) {
            zkVector3 w;
            ball->GetAngularVelocity(&w);
            // Turns the spin a tenth of the way, as torque, towards the one matching the ball's
            // slide across the net. With v 5 at right angles to the normal, r 0.1 and no spin, the
            // target is 50 and the torque 5. `v` is the velocity after the damping above.
            const zkVector3 torque = Scale(Sub(Scale(Cross(v, n), 1.0f / r), w), kSpinCorrection);
            dBodyAddTorque(ball->m_Body, torque.x, torque.y, torque.z);
        }
    }
    // Posted in each step that starts with a penetration depth, even without a ball body.
    s_hook->PostBallInNet(this);
}
