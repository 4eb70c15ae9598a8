// Particle systems and the particle pool.
#include "engine/global/src/effects/ParticleSystem.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"

#include <cmath>
#include <cstring>
#include <new>

// Runs particle effects out of one fixed array of particles that is allocated once and shared
// between systems. A particle sits either on the free list or on one system's own list, and moving
// it between the two is how it is born and retired. Update adds births, ages the live particles
// and returns expired ones, while the drawing code reads that state and works out position, size
// and colour afresh from the birth values and the age. fxParticleStartup has to run before
// particles can be born, and systems must be destroyed before fxParticleShutdown, because they
// hold pointers into the array.
s32 ParticleSystem::m_NumInstances = 0;
// Stretches the right axis of camera-facing sprites; the groundboard and software-controlled axes
// do not use it.
f32 ParticleSystem::m_fAspect = 1.0f;
bool ParticleSystem::m_AllowInFront = true;
glModel* (*ParticleSystem::m_LightingCallback)(glModel*) = nullptr;

namespace {

constexpr f32 kPi = 3.14159265358979f;
constexpr f32 kGravity = -9.81f;
constexpr s32 kMaxFrames = 36;

s32 MaxNumParticles = 0;
Particle* s_pPool = nullptr;
efBaseList freeParticles;
// Indexed by frame count minus one. Square counts up to 36 get a table and the other slots stay
// null, which fxGetTextureFrames passes on to its caller.
TextureFrame* textureFrames[kMaxFrames] = {};

eGLView s_views[GLV_Num];
u32 s_viewCount = 0;

f32 Dot(const zkVector3& a, const zkVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

zkVector3 Cross(const zkVector3& a, const zkVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

zkVector3 Scaled(const zkVector3& v, f32 k)
{
    return {v.x * k, v.y * k, v.z * k};
}

zkVector3 Sum(const zkVector3& a, const zkVector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// 16-bit angle of a value in degrees, truncated.
u16 DegreesToAngle(f32 degrees)
{
    // Going through a signed integer lets negative degrees wrap: 90 gives 16384, while -90 gives
    // -16384, which becomes 49152 as a 16-bit angle.
    return static_cast<u16>(zkFloatToInt<s32>(65536.0f * degrees / 360.0f));
}

void SinCos(f32* s, f32* c, f32 radians)
{
    zkSinCos(s, c, zkRadiansToAngle(radians));
}

} // namespace

// ---- Pool ----

bool fxParticleStartup(s32 count)
{
    // A repeated start-up first drops the old tables and pool, so nothing leaks and the free list
    // holds no pointers into the old array.
    fxParticleShutdown();
    MaxNumParticles = count > 0 ? count : 0;
    // Builds the k by k sheets row by row. For k = 2 the step is 0.5 and the cells start at (0,
    // 0), (0.5, 0), (0, 0.5) and (0.5, 0.5).
    for (s32 k = 1; k <= 6; ++k) {
        const s32 n = k * k;
        TextureFrame* table = new TextureFrame[n];
        const f32 inc = 1.0f / static_cast<f32>(k);
        f32 u = 0.0f;
        f32 v = 0.0f;
        for (s32 i = 0; i < n; ++i) {
            table[i] = {u, v, inc};
            u += inc;
            // The limit lies just under 1 because adding 1/k repeatedly in floating point may stop
            // short of 1; an exact test could then add a cell past the right edge.
            if (u >= 0.999f) {
                u = 0.0f;
                v += inc;
            }
        }
        textureFrames[n - 1] = table;
    }
    s_pPool = MaxNumParticles > 0 ? new Particle[MaxNumParticles] : nullptr;
    for (s32 i = 0; i < MaxNumParticles; ++i)
        freeParticles.Append(&s_pPool[i]);
    tDebugPrintManager::Print(DC_RENDER, "%dKB used by Particle pool\n", MaxNumParticles * 76 / 1024);
    return true;
}

bool fxParticleShutdown()
{
    for (TextureFrame*& table : textureFrames) {
        delete[] table;
        table = nullptr;
    }
    // The free list links nodes that live inside the pool, so it is emptied before the array is
    // deleted.
    freeParticles.Clear();
    delete[] s_pPool;
    s_pPool = nullptr;
    MaxNumParticles = 0;
    return true;
}

u32 fxParticlesFree()
{
    return freeParticles.GetCount();
}

const TextureFrame* fxGetTextureFrames(s32 n)
{
    return n >= 1 && n <= kMaxFrames ? textureFrames[n - 1] : nullptr;
}

// ---- Views ----

void ParticleSystem::ClearViews()
{
    s_viewCount = 0;
}

void ParticleSystem::AddView(eGLView view)
{
    // Once the array is full, further views are dropped silently. Duplicates are not filtered out.
    if (s_viewCount < GLV_Num)
        s_views[s_viewCount++] = view;
}

u32 ParticleSystem::GetViewCount()
{
    return s_viewCount;
}

eGLView ParticleSystem::GetView(u32 index)
{
    // GLV_Num stands for no view when the index is out of range.
    return index < s_viewCount ? s_views[index] : GLV_Num;
}

// ---- Systems ----

ParticleSystem::ParticleSystem(const EffectsTemplate* pTemplate, const EffectsSpec* pSpec)
    : m_pSpec(pSpec), m_pTemplate(pTemplate)
{
    ++m_NumInstances;
}

ParticleSystem::~ParticleSystem()
{
    // Live particles go back to the shared free list, otherwise the pool would shrink with every
    // system destroyed early.
    while (efBaseNode* p = m_Particles.Remove())
        freeParticles.Append(p);
    --m_NumInstances;
}

bool ParticleSystem::Update(f32 dt)
{
    // The step that uses up the delay does nothing else, and its leftover time is not carried
    // over: a delay of 0.01 with a dt of 0.02 becomes 0, and emission starts on the next call.
    if (m_fDelay > 0.0f) {
        m_fDelay -= dt;
        if (m_fDelay < 0.0f)
            m_fDelay = 0.0f;
        return true;
    }
    const EffectsTemplate* t = m_pTemplate;
    // A template without a positive fountain life emits its particles in one go; otherwise
    // m_rNumber is a rate per second.
    const bool burst = t->m_fFountainLife <= 0.0f;
    m_fElapsedTime += dt;
    // Lingering loops the clock until Die is called: with start 1 and end 3, passing 3 sets the
    // time back to 1. A negative end turns the loop off, and a dying system is never rewound. For
    // a burst, dt is also zeroed, so its particles do not age in the step that rewinds.
    if (m_pSpec != nullptr && m_pSpec->m_fLingerEnd >= 0.0f && !m_bAmDying &&
        m_fElapsedTime > m_pSpec->m_fLingerEnd) {
        m_fElapsedTime = m_pSpec->m_fLingerStart;
        if (burst)
            dt = 0.0f;
    }
    if (burst) {
        // A burst is due only while no particle is alive. Without a linger start the system is
        // marked as dying at once, so it bursts a single time; with one, it bursts again whenever
        // its last particle has gone.
        if (!m_bAmDying && m_Particles.GetCount() == 0) {
            if (m_pSpec == nullptr || m_pSpec->m_fLingerStart < 0.0f)
                m_bAmDying = true;
            m_fNumParticlesToCreate += RandomizedValue(t->m_rNumber);
        }
    } else if (m_fElapsedTime >= t->m_fFountainLife) {
        // Holding the clock at the fountain life makes GetRemainingTime return 0 from here on.
        m_fElapsedTime = t->m_fFountainLife;
        m_bAmDying = true;
    } else {
        m_fNumParticlesToCreate += dt * RandomizedValue(t->m_rNumber);
    }
    // The small allowance keeps round-off from losing a particle (30 a second in steps of 0.02 s is 0.6 each).
    const s32 n = zkFloatToInt(m_fNumParticlesToCreate + 0.00001f);
    // The fraction is carried to the next step: 0.6 creates nothing, then 1.2 creates one and
    // leaves 0.2. The allowance can round up a value just below a whole number, leaving a tiny
    // negative rest that is cleared next.
    m_fNumParticlesToCreate -= static_cast<f32>(n);
    if (m_fNumParticlesToCreate < 0.0f)
        m_fNumParticlesToCreate = 0.0f;
    if (n > 0)
        CreateNewParticles(n);

    // Particles born in this same call are aged by dt as well. The next pointer is read first,
    // because moving a node to the free list changes its links.
    for (efBaseNode* node = m_Particles.GetHead(); node != nullptr;) {
        efBaseNode* next = node->NextNode;
        Particle* p = static_cast<Particle*>(node);
        p->timeElapsed += dt;
        if (p->timeElapsed >= p->lifeSpan) {
            m_Particles.Remove(p);
            freeParticles.Append(p);
        }
        node = next;
    }
    // A dying system still has to be updated until its last particle has expired.
    return !(m_bAmDying && m_Particles.GetCount() == 0);
}

void ParticleSystem::Die()
{
    // Without clearing the delay, Update would wait it out before the system could finish. The
    // huge elapsed time sends a fountain straight into its ended branch, so no further births are
    // added.
    m_fDelay = 0.0f;
    m_fElapsedTime = 1e20f;
    m_bAmDying = true;
}

f32 ParticleSystem::GetRemainingTime() const
{
    return m_pTemplate->m_fFountainLife - m_fElapsedTime;
}

void ParticleSystem::UpdateCoordSys(zkMatrix4& out) const
{
    zkVector3 f = m_vForward;
    // A zero forward vector is left as it is rather than divided by zero, and the axes derived
    // from it are then zero too.
    const f32 len = std::sqrt(Dot(f, f));
    if (len > 0.0f)
        f = Scaled(f, 1.0f / len);
    // The helper axis switches from z to y when forward is nearly vertical, since the cross
    // product with a parallel axis would vanish. The default forward (0, 0, 1) gives s = (-1, 0,
    // 0) and t = (0, 1, 0).
    const zkVector3 u = std::fabs(f.z) > 0.99f ? zkVector3{0.0f, 1.0f, 0.0f} : zkVector3{0.0f, 0.0f, 1.0f};
    const zkVector3 s = Cross(f, u);
    const zkVector3 t = Cross(s, f);
    std::memset(&out, 0, sizeof(out));
    for (int i = 0; i < 3; ++i) {
        out.e2[i][0] = s.e[i];
        out.e2[i][1] = t.e[i];
        out.e2[i][2] = -f.e[i];
        out.e2[3][i] = m_vPosition.e[i];
    }
    out.e2[3][3] = 1.0f;
}

void ParticleSystem::CreateNewParticles(s32 n)
{
    const EffectsTemplate* t = m_pTemplate;
    zkMatrix4 frame;
    UpdateCoordSys(frame);
    // This is the direction kept by the circular shape; the other three shapes replace it. It is
    // already in the space the template asks for, so it needs no transform.
    const zkVector3 base = t->m_bLocalSpace ? zkVector3{0.0f, 0.0f, -1.0f} : m_vForward;
    for (s32 i = 0; i < n; ++i) {
        // When the pool runs dry the remaining births are dropped without a retry. The particle
        // has to leave the free list before it is reset and join this system's list afterwards,
        // because the reset also wipes its list links.
        Particle* p = static_cast<Particle*>(freeParticles.Remove());
        if (p == nullptr)
            return;
        *p = Particle{};
        m_Particles.Insert(p);
        zkVector3 dir = base;
        switch (t->m_eEmitter) {
        case Emitter_Sphere: EmitSphericalPosition(p->position, dir, t, m_pSpec, frame); break;
        case Emitter_Spindle: EmitSpindularPosition(p->position, dir, t, m_pSpec, frame); break;
        case Emitter_Hemisphere: EmitHemisphericalPosition(p->position, dir, t, m_pSpec, frame); break;
        default: EmitCircularPosition(p->position, dir, t, m_pSpec, frame); break;
        }
        p->lifeSpan = RandomizedValue(t->m_rParticleLife);
        p->dRot = RandomizedValue(t->m_rRotation);
        // Particles that do not spin start upright, while spinning ones get a random starting
        // angle so that they do not turn in step.
        p->rot = p->dRot == 0.0f ? 0.0f : RandomizedValue(0.0f, 360.0f);
        p->mass = RandomizedValue(t->m_rMass);
        p->size = RandomizedValue(t->m_rSizeBegin);
        // Size changes linearly over the life, so lifeSpan and size must be set first: from 2 to 6
        // over 4 seconds is 1 per second. A zero life span gives infinity or NaN, which the next
        // check turns into no growth.
        p->dSize = (RandomizedValue(t->m_rSizeEnd) - p->size) / p->lifeSpan;
        if (!std::isfinite(p->dSize))
            p->dSize = 0.0f;
        const zkVector3 inherited = Scaled(m_vVelocity, RandomizedValue(t->m_rInheritVelocity));
        const zkVector3 v = Sum(Scaled(dir, RandomizedValue(t->m_rVelocity)), inherited);
        // Speed and direction are stored apart so that Centre can accelerate along the path. A
        // direction of (0, 0, 1) at speed 3 with (4, 0, 0) inherited gives velocity 5 and velDir
        // (0.8, 0, 0.6). The inherited part is fixed at birth.
        p->velocity = std::sqrt(Dot(v, v));
        p->velDir = p->velocity > 0.0f ? Scaled(v, 1.0f / p->velocity) : zkVector3{0.0f, 0.0f, 0.0f};
        p->acceleration = RandomizedValue(t->m_rAcceleration);
        p->frame = 0.0f;
        p->FPS = RandomizedValue(t->m_rFPS);
    }
}

// The local point and direction finished: the offset added, then into world space unless local-space.
static void Place(zkVector3& pos, zkVector3& dir, const zkVector3& local, const zkVector3& localDir,
                  bool changeDir, const EffectsTemplate* t, const EffectsSpec* spec, const zkMatrix4& frame)
{
    // The offset is added before the transform, so it is measured along the emitter's axes and
    // turns with the emitter.
    zkVector3 p = local;
    if (spec != nullptr)
        p = Sum(p, spec->m_vLocalOffset);
    if (t->m_bLocalSpace) {
        pos = p;
        if (changeDir)
            dir = localDir;
        return;
    }
    zkMultPosVectorMatrix(pos, p, frame);
    if (changeDir)
        zkMultDirVectorMatrix(dir, localDir, frame);
}

void ParticleSystem::EmitCircularPosition(zkVector3& pos, zkVector3& dir, const EffectsTemplate* t,
                                          const EffectsSpec* spec, const zkMatrix4& frame) const
{
    const f32 r = RandomizedValue(t->m_rRadius);
    const f32 theta = RandomizedValue(0.0f, 2.0f * kPi);
    f32 s;
    f32 c;
    SinCos(&s, &c, theta);
    // The point lies on a ring of radius r in the emitter's xy plane. Passing false leaves dir as
    // the caller set it.
    Place(pos, dir, {r * c, -r * s, 0.0f}, dir, false, t, spec, frame);
}

void ParticleSystem::SphereDirection(zkVector3& pos, zkVector3& dir, const EffectsTemplate* t,
                                     const EffectsSpec* spec, const zkMatrix4& frame, f32 zDraw, f32 zBase) const
{
    const f32 r = RandomizedValue(t->m_rRadius);
    const f32 z = RandomizedValue(zBase, zDraw);
    const f32 phi = RandomizedValue(2.0f * kPi);
    // rho is the radius of the unit sphere's circle at height z, so z = 0.6 gives 0.8. The fmax
    // keeps the root from becoming NaN when z lies beyond 1 or -1.
    const f32 rho = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    f32 s;
    f32 c;
    SinCos(&s, &c, phi);
    const zkVector3 d = {rho * c, rho * s, z};
    // The same vector serves as direction and, scaled by r, as position, so a particle with
    // positive radius and speed flies straight out from the centre.
    Place(pos, dir, Scaled(d, r), d, true, t, spec, frame);
}

void ParticleSystem::EmitSphericalPosition(zkVector3& pos, zkVector3& dir, const EffectsTemplate* t,
                                           const EffectsSpec* spec, const zkMatrix4& frame) const
{
    SphereDirection(pos, dir, t, spec, frame, 2.0f, 0.0f);
}

void ParticleSystem::EmitHemisphericalPosition(zkVector3& pos, zkVector3& dir, const EffectsTemplate* t,
                                               const EffectsSpec* spec, const zkMatrix4& frame) const
{
    SphereDirection(pos, dir, t, spec, frame, 1.0f, -0.5f);
}

// Does its own transform instead of calling Place, because the turn by m_aFacing has to come
// between the frame's rotation and its translation.
void ParticleSystem::EmitSpindularPosition(zkVector3& pos, zkVector3& dir, const EffectsTemplate* t,
                                           const EffectsSpec* spec, const zkMatrix4& frame) const
{
    const f32 r = RandomizedValue(t->m_rRadius);
    const f32 theta = RandomizedValue(0.0f, 2.0f * kPi);
    f32 s;
    f32 c;
    SinCos(&s, &c, theta);
    zkVector3 p = {r * c, -r * s, 0.0f};
    // The tangent grows without bound at 90 degrees, so the angle is held just inside that range
    // on both sides.
    f32 a = RandomizedValue(t->m_rAngle);
    if (a <= -90.0f)
        a = -89.9f;
    else if (a >= 90.0f)
        a = 89.9f;
    // The direction points outward from the ring and leans along z by the angle: 0 stays in the
    // plane, and 45 gives z = -1 before normalising. The xy part has length 1, so the division
    // below cannot be by zero.
    zkVector3 d = {c, -s, zkTan(DegreesToAngle(-a))};
    const f32 len = std::sqrt(Dot(d, d));
    d = Scaled(d, 1.0f / len);
    // Tilt turns position and direction together about the y axis; a tilt of 90 degrees carries a
    // point on +x to +z.
    const f32 beta = -RandomizedValue(t->m_rTilt) * kPi / 180.0f;
    if (beta != 0.0f) {
        f32 sb;
        f32 cb;
        SinCos(&sb, &cb, beta);
        p = {p.x * cb + p.z * sb, p.y, p.z * cb - p.x * sb};
        d = {d.x * cb + d.z * sb, d.y, d.z * cb - d.x * sb};
    }
    if (spec != nullptr)
        p = Sum(p, spec->m_vLocalOffset);
    // Local-space particles leave before the facing turn, so m_aFacing has no effect on where they
    // are born.
    if (t->m_bLocalSpace) {
        pos = p;
        dir = d;
        return;
    }
    // The position is transformed as a direction to hold back the translation. If the emitter
    // position were added before the facing turn, the particle would swing around the world origin
    // instead of the emitter.
    zkMultDirVectorMatrix(p, p, frame);
    zkMultDirVectorMatrix(d, d, frame);
    if (m_aFacing != 0) {
        f32 sf;
        f32 cf;
        zkSinCos(&sf, &cf, m_aFacing);
        p = {p.x * cf - p.y * sf, p.x * sf + p.y * cf, p.z};
        d = {d.x * cf - d.y * sf, d.x * sf + d.y * cf, d.z};
    }
    pos = {p.x + frame.e2[3][0], p.y + frame.e2[3][1], p.z + frame.e2[3][2]};
    dir = d;
}

zkColour ParticleSystem::Colour(const Particle* p, const EffectsTemplate* t)
{
    // Picks one ramp entry without blending: halfway through life 12.25 becomes entry 12. The
    // clamp keeps odd ages or life spans inside the table.
    s32 index = zkFloatToInt(24.5f * p->timeElapsed / p->lifeSpan);
    if (index < 0)
        index = 0;
    else if (index > static_cast<s32>(EffectsTemplate::kNumColours) - 1)
        index = EffectsTemplate::kNumColours - 1;
    return t->m_cColour[index];
}

zkVector3 ParticleSystem::Centre(const Particle* p, const zkMatrix4* local)
{
    const f32 age = p->timeElapsed;
    // Position comes from the birth values and the age in closed form, so it does not depend on
    // the frame rate. With velocity 4, acceleration -2 and age 2 the travel is 4.
    const f32 travel = age * (p->velocity + 0.5f * p->acceleration * age);
    zkVector3 position = Sum(p->position, Scaled(p->velDir, travel));
    if (local != nullptr)
        zkMultPosVectorMatrix(position, position, *local);
    // Gravity is applied after the emitter transform so that it pulls along world z however the
    // emitter is turned. A mass of 1 lowers the particle by 9.81 at age 1 and by 39.24 at age 2.
    position.z += p->mass * kGravity * age * age;
    return position;
}

void ParticleSystem::UpdateParticle(ParticleReturn& out, const Particle* p, const EffectsTemplate* t,
                                    const zkVector3& right, const zkVector3& up, const zkMatrix4* local) const
{
    const f32 age = p->timeElapsed;
    out.c = Colour(p, t);
    const zkVector3 position = Centre(p, local);
    const f32 size = p->size + p->dSize * age;
    const f32 rotation = p->rot + p->dRot * age;
    // An id of all ones means the template has no model. For a real model the position slots carry
    // centre, size and rotation, and texcoord is left unset.
    if (t->m_uModelID != 0xFFFFFFFFu) {
        out.position[0] = position;
        out.position[1] = {size, rotation, 0.0f};
        return;
    }
    const s32 frames = t->m_nFrames > 0 ? t->m_nFrames : 1;
    // The animation loops: with 4 frames at 10 per second, age 0.55 gives 5, which wraps to 1. A
    // negative rate leaves a negative remainder, so -1 is moved up to 3.
    s32 frame = zkFloatToInt(p->frame + p->FPS * age) % frames;
    if (frame < 0)
        frame += frames;
    const TextureFrame* table = fxGetTextureFrames(frames);
    // A frame count without a table falls back to the whole texture.
    const TextureFrame tf = table != nullptr ? table[frame] : TextureFrame{0.0f, 0.0f, 1.0f};
    out.texcoord[0] = {tf.u + tf.inc, tf.v};
    out.texcoord[1] = {tf.u, tf.v};
    out.texcoord[2] = {tf.u, tf.v + tf.inc};
    out.texcoord[3] = {tf.u + tf.inc, tf.v + tf.inc};
    const f32 half = size * 0.5f;
    f32 s;
    f32 c;
    zkSinCos(&s, &c, DegreesToAngle(rotation));
    // P and Q are the sprite's half-width and half-height axes after rotation. The corners go
    // round the quad in the same order as the texture coordinates above; changing one order alone
    // would twist the image.
    const zkVector3 P = Scaled(Sum(Scaled(right, c), Scaled(up, s)), half);
    const zkVector3 Q = Scaled(Sum(Scaled(up, c), Scaled(right, -s)), half);
    const zkVector3 negP = Scaled(P, -1.0f);
    const zkVector3 negQ = Scaled(Q, -1.0f);
    out.position[0] = Sum(Sum(position, P), Q);
    out.position[1] = Sum(Sum(position, negP), Q);
    out.position[2] = Sum(Sum(position, negP), negQ);
    out.position[3] = Sum(Sum(position, P), negQ);
}

void ParticleSystem::RenderAllParticles(eGLView view)
{
    if (m_Particles.GetCount() == 0)
        return;
    const EffectsTemplate* t = m_pTemplate;
    zkMatrix4 frame;
    UpdateCoordSys(frame);
    const zkMatrix4* local = t->m_bLocalSpace ? &frame : nullptr;
    // A light spec takes over completely: the template's model, texture and billboard settings are
    // not used.
    if (m_pSpec != nullptr && m_pSpec->m_bLight) {
        RenderLights(local);
        return;
    }

    zkVector3 right;
    zkVector3 up;
    if (t->m_eBillboard == EfBill_Groundboard) {
        right = {1.0f, 0.0f, 0.0f};
        up = {0.0f, 1.0f, 0.0f};
    } else if (t->m_eBillboard == EfBill_SoftwareControlled) {
        f32 s;
        f32 c;
        // Adding 0x4000 is a quarter turn, so the sprite stands upright with its width across the
        // facing direction: facing 0 gives right = (0, 1, 0).
        zkSinCos(&s, &c, static_cast<u16>(m_aFacing + 0x4000));
        right = {c, s, 0.0f};
        up = {0.0f, 0.0f, 1.0f};
    } else {
        zkMatrix4 viewMatrix;
        glViewGetViewMatrix(view, viewMatrix);
        // The first two columns of the view matrix are the camera's right and up axes in world
        // space, which keeps the sprite parallel to the screen.
        right = Scaled({viewMatrix.e2[0][0], viewMatrix.e2[1][0], viewMatrix.e2[2][0]}, m_fAspect);
        up = {viewMatrix.e2[0][1], viewMatrix.e2[1][1], viewMatrix.e2[2][1]};
    }

    const glStateScope keep;
    glSetDefaultState(true);
    // Blended particles test depth but do not write it, so one particle cannot cut a hole in
    // another drawn later.
    glSetRasterState(GLS_DepthWrite, 0);
    // A software-controlled sprite does not turn with the camera and can be seen from behind, so
    // culling is off for it.
    glSetRasterState(GLS_Culling, t->m_eBillboard == EfBill_SoftwareControlled ? GLC_None : GLC_Back);
    if (m_AllowInFront && (t->m_bInFront || (m_pSpec != nullptr && m_pSpec->m_bInFront)))
        glSetRasterState(GLS_DepthTest, 0);
    glSetRasterState(GLS_AlphaBlend, t->m_eBlend == EfBlend_Additive ? GLB_ScaledAdditive : GLB_Standard);
    glSetRasterState(GLS_AlphaTest, GLA_Greater);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentTexture(t->m_hTexture, GLTT_Diffuse);
    glSetCurrentProgram(glGetProgram("3d unlit"));
    if (t->m_uModelID != 0xFFFFFFFFu)
        RenderModels(view, glGetCurrentRasterState(), frame, local);
    else
        RenderSprites(view, right, up, local);
}

void ParticleSystem::RenderLights(const zkMatrix4* local)
{
    for (efBaseNode* n = m_Particles.GetHead(); n != nullptr; n = n->NextNode) {
        const Particle* p = static_cast<const Particle*>(n);
        EffectsLight light;
        light.m_v3Position = Centre(p, local);
        // Size is treated as a diameter here. The light is registered even when the checks below
        // skip its ground blob.
        light.m_fRadius = 0.5f * (p->size + p->dSize * p->timeElapsed);
        light.m_Colour = Colour(p, m_pTemplate);
        EmissionManager::AddEffectsLight(light);
        if (light.m_fRadius <= 0.0f)
            continue;
        // The blob fades in size with height above z = 0: k is 1 at or below the ground and
        // reaches 0 at one radius. With radius 4 and height 1, k is 0.75 and half is 5.6 * 0.5625
        // = 3.15.
        f32 k = 1.0f - light.m_v3Position.z / light.m_fRadius;
        if (k <= 0.0f)
            continue;
        if (k > 1.0f)
            k = 1.0f;
        const f32 half = 0.5f * 1.4f * 2.0f * light.m_fRadius * k * k;
        const zkVector3& c = light.m_v3Position;
        const glStateScope keep;
        glSetDefaultState(true);
        glSetRasterState(GLS_AlphaBlend, GLB_ScaledAdditive);
        glSetRasterState(GLS_DepthWrite, 0);
        glSetCurrentRasterState(glHandleizeRasterState());
        glSetCurrentTexture(glGetTexture("global/light_blob"), GLTT_Diffuse);
        glSetCurrentProgram(glGetProgram("3d unlit"));
        zkColour colour = light.m_Colour;
        colour.c[3] = static_cast<u8>(colour.c[3] / 3);
        const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
        GLMeshWriter w;
        bool ok = w.Begin(6, GLP_TriList, 3, streams, false);
        // The quad lies flat and slightly above z = 0, so it does not share its depth with a
        // surface at that height.
        const zkVector3 corners[4] = {{c.x + half, c.y + half, 0.03125f}, {c.x - half, c.y + half, 0.03125f},
                                      {c.x - half, c.y - half, 0.03125f}, {c.x + half, c.y - half, 0.03125f}};
        const zkVector2 uv[4] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
        static const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; ok && i < 6; ++i) {
            w.Colour(colour);
            w.Texcoord(uv[order[i]]);
            w.Vertex(corners[order[i]]);
        }
        if (ok && w.End()) {
            glModel* m = w.GetModel();
            // If the block cannot be allocated, the blob is still drawn, just without the fog
            // setting.
            if (GLUserBlock* noFog = glUserAlloc(GLUD_NoFog, 0, false))
                glUserAttach(noFog, &m->packets[0], false);
            glViewAttachModel(GLV_Unshadowed, 2, m);
        }
    }
}

void ParticleSystem::RenderModels(eGLView view, u32 raster, const zkMatrix4& frame, const zkMatrix4* local)
{
    const EffectsTemplate* t = m_pTemplate;
    const glModel* model = glInventory->GetModel(t->m_uModelID);
    if (model == nullptr)
        return;
    const GLVertexAnim* anim = glInventory->GetVertexAnim(t->m_uModelID);
    // UpdateCoordSys stores minus forward in the third column; models need it flipped back to plus
    // forward.
    zkMatrix4 base = frame;
    for (int i = 0; i < 3; ++i)
        base.e2[i][2] = -base.e2[i][2];
    const zkVector3 none = {0.0f, 0.0f, 0.0f};
    for (efBaseNode* n = m_Particles.GetHead(); n != nullptr; n = n->NextNode) {
        const Particle* p = static_cast<const Particle*>(n);
        ParticleReturn r;
        UpdateParticle(r, p, t, none, none, local);
        const f32 age = p->timeElapsed;
        f32 angle = r.position[1].y * kPi / 180.0f;
        // Billboard models also turn with m_aFacing, offset by half a turn (0x8000).
        if (t->m_eBillboard == EfBill_Billboard)
            angle += zkAngleToRadians(static_cast<u16>(m_aFacing - 0x8000));
        zkMatrix4 scale;
        zkMatrix4 rotation;
        zkMatrix4 world;
        zkMakeScaleMatrix(scale, r.position[1].x, r.position[1].x, r.position[1].x);
        zkMakeRotationMatrixZ(rotation, angle);
        // Order matters: scale, then spin about the model's own z, then the emitter's orientation.
        // The translation is overwritten afterwards, because the particle's centre already
        // includes the emitter position.
        zkMultMatrices(world, scale, rotation);
        zkMultMatrices(world, world, base);
        world.e2[3][0] = r.position[0].x;
        world.e2[3][1] = r.position[0].y;
        world.e2[3][2] = r.position[0].z;

        f32 timeScale = 1.0f;
        glModel* copy = nullptr;
        if (anim != nullptr && anim->m_nNumFrames > 0 && anim->m_fFrameRate > 0.0f) {
            const f32 count = static_cast<f32>(anim->m_nNumFrames);
            s32 frameIndex;
            // Matched to the life span, 10 frames at half life give 0.5 * 9 = 4.5, so frame 4.
            // Otherwise the particle's own rate loops: 15 per second at age 1 with 10 frames gives
            // frame 5. timeScale lets texture animations keep pace with the model.
            if (t->m_bMatchLifespan) {
                frameIndex = zkFloatToInt(age / p->lifeSpan * (count - 1.0f));
                timeScale = count / anim->m_fFrameRate / p->lifeSpan;
            } else {
                frameIndex = zkFloatToInt(std::fmod(std::fabs(p->FPS * age), count));
                timeScale = p->FPS / anim->m_fFrameRate;
            }
            copy = anim->GetModel(frameIndex);
        } else {
            // A static model is duplicated because the packet loop below writes to it, and those
            // changes belong to one particle only.
            copy = glModelDupNoStreams(model, true, false);
        }
        const u32 matrix = glAllocMatrix();
        GLUserBlock* colour = glUserAlloc(GLUD_ConstantColour, 4, false);
        // A failed allocation skips this particle and the loop goes on with the next.
        if (copy == nullptr || matrix == 0xFFFFFFFFu || colour == nullptr)
            continue;
        glSetMatrix(matrix, world);
        std::memcpy(glUserGetData(colour), &r.c, 4);
        for (u32 k = 0; k < copy->numPackets; ++k) {
            glModelPacket& packet = copy->packets[k];
            glSetRasterState(packet.state.raster, GLS_Culling, GLC_None);
            // The blend mode chosen in RenderAllParticles is copied into the packets, since they
            // carry their own raster state.
            glSetRasterState(packet.state.raster, GLS_AlphaBlend, glGetRasterState(raster, GLS_AlphaBlend));
            glSetRasterState(packet.state.raster, GLS_AlphaTest, GLA_Greater);
            glSetRasterState(packet.state.raster, GLS_AlphaTestRef, 3);
            packet.state.matrix = matrix;
            glUserAttach(colour, &packet, false);
            const u32 texture = packet.state.texture[GLTT_Diffuse];
            if (const GLTextureAnim* textureAnim = glInventory->GetTextureAnim(texture))
                packet.state.texture[GLTT_Diffuse] = textureAnim->GetTextureHandle(timeScale * age);
        }
        // The lighting callback may return a different model, or null to leave the particle out.
        glModel* shown = t->m_bLit && m_LightingCallback != nullptr ? m_LightingCallback(copy) : copy;
        if (shown != nullptr)
            glViewAttachModel(view, m_uLayer + 1, shown);
    }
}

void ParticleSystem::RenderSprites(eGLView view, const zkVector3& right, const zkVector3& up,
                                   const zkMatrix4* local)
{
    // The whole system goes into one mesh, with six vertices per sprite where quads are not
    // available.
    const bool quads = glHasQuads();
    const s32 perParticle = quads ? 4 : 6;
    const s32 count = static_cast<s32>(m_Particles.GetCount());
    const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
    GLMeshWriter w;
    // The mesh is limited to 65535 vertices, which is 16383 sprites as quads or 10922 as
    // triangles. Beyond that the whole system is left undrawn for this call, not just the excess.
    if (count * perParticle > 65535 ||
        !w.Begin(count * perParticle, quads ? GLP_QuadList : GLP_TriList, 3, streams, false)) {
        tDebugPrintManager::Print(DC_RENDER, "could not begin a mesh for sprites\n");
        return;
    }
    static const int kQuad[4] = {0, 1, 2, 3};
    // Both triangles share the diagonal from corner 0 to corner 2 and keep the winding of the
    // quad, so culling treats them alike.
    static const int kTriangles[6] = {0, 1, 2, 0, 2, 3};
    const int* order = quads ? kQuad : kTriangles;
    for (efBaseNode* n = m_Particles.GetHead(); n != nullptr; n = n->NextNode) {
        ParticleReturn r;
        UpdateParticle(r, static_cast<const Particle*>(n), m_pTemplate, right, up, local);
        for (s32 i = 0; i < perParticle; ++i) {
            w.Texcoord(r.texcoord[order[i]]);
            w.Colour(r.c);
            w.Vertex(r.position[order[i]]);
        }
    }
    if (!w.End()) {
        tDebugPrintManager::Print(DC_RENDER, "couldn't end mesh built by sprites\n");
        return;
    }
    glViewAttachModel(view, m_uLayer, w.GetModel());
}
