// Particle systems: the live emitter of one play line of a playing effect. Particles come from one fixed pool
// shared by every system; a system counts them into existence from its template, ages and retires them, and draws
// them every frame as sprites, as models or as dynamic lights.
#pragma once

#include "engine/global/src/effects/efList.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/gl/zkColour.h"
#include "engine/global/src/math/math.h"

class glModel;
struct EffectsSpec;
struct EffectsTemplate;

// One pooled particle.
struct Particle : efBaseNode {
    f32 timeElapsed;
    f32 lifeSpan;
    zkVector3 position;  // at birth (world space, or emitter space for local-space templates)
    zkVector3 velDir;    // unit direction of travel, zero when still
    f32 mass;            // gravity multiplier
    f32 size;
    f32 dSize;           // per second
    f32 rot;             // degrees
    f32 dRot;            // degrees per second
    f32 velocity;        // along velDir
    f32 acceleration;
    f32 frame;
    f32 FPS;
};

// The render data of one particle. For a model particle position[0] is the centre, position[1].x the size and
// position[1].y the rotation in degrees.
struct ParticleReturn {
    zkVector2 texcoord[4];
    zkVector3 position[4];
    zkColour c;
};

// One cell of a sprite sheet.
struct TextureFrame {
    f32 u;
    f32 v;
    f32 inc;
};

class ParticleSystem : public efBaseNode {
public:
    ParticleSystem(const EffectsTemplate* pTemplate, const EffectsSpec* pSpec);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Advances by dt seconds; false once the system is finished (dying and no particle alive).
    bool Update(f32 dt);
    // No more births; the live particles finish their lives.
    void Die();
    // Emission time left: the template's fountain life minus the elapsed time.
    f32 GetRemainingTime() const;
    // The emitter frame: columns s, t, -forward, the position as translation.
    void UpdateCoordSys(zkMatrix4& out) const;
    void UpdateCoordSys() {}
    void CreateNewParticles(s32 n);
    // Where and how particle `p` is drawn now; `local` is the emitter frame for local-space templates, else null.
    void UpdateParticle(ParticleReturn& out, const Particle* p, const EffectsTemplate* t, const zkVector3& right,
                        const zkVector3& up, const zkMatrix4* local) const;
    void RenderAllParticles(eGLView view);

    // Emission shapes: a birth position and (for some) a new direction, in world space unless local-space.
    void EmitCircularPosition(zkVector3& pos, zkVector3& dir, const EffectsTemplate* t, const EffectsSpec* spec,
                              const zkMatrix4& frame) const;
    void EmitSphericalPosition(zkVector3& pos, zkVector3& dir, const EffectsTemplate* t, const EffectsSpec* spec,
                               const zkMatrix4& frame) const;
    void EmitSpindularPosition(zkVector3& pos, zkVector3& dir, const EffectsTemplate* t, const EffectsSpec* spec,
                               const zkMatrix4& frame) const;
    void EmitHemisphericalPosition(zkVector3& pos, zkVector3& dir, const EffectsTemplate* t,
                                   const EffectsSpec* spec, const zkMatrix4& frame) const;

    const EffectsSpec* m_pSpec = nullptr;
    const EffectsTemplate* m_pTemplate = nullptr;
    f32 m_fElapsedTime = 0.0f;
    f32 m_fNumParticlesToCreate = 0.0f;
    f32 m_fDelay = 0.0f;
    u32 m_uLayer = 0;
    zkVector3 m_vVelocity = {};
    zkVector3 m_vPosition = {};
    zkVector3 m_vForward = {0.0f, 0.0f, 1.0f};
    bool m_bAmDying = false;
    efBaseList m_Particles;
    u16 m_aFacing = 0;
    bool m_bVisible = false;

    static s32 m_NumInstances;
    static f32 m_fAspect;
    // Particles may draw in front of other geometry (set every frame by the frame-begin task).
    static bool m_AllowInFront;
    // Called with each lit particle model before it is attached; returns the model to attach.
    static glModel* (*m_LightingCallback)(glModel* model);

    // The views the application draws particles into.
    static void ClearViews();
    static void AddView(eGLView view);
    static u32 GetViewCount();
    static eGLView GetView(u32 index);

    // A particle's colour from the template's ramp at its age, and its centre now (gravity included).
    static zkColour Colour(const Particle* p, const EffectsTemplate* t);
    static zkVector3 Centre(const Particle* p, const zkMatrix4* local);

private:
    void SphereDirection(zkVector3& pos, zkVector3& dir, const EffectsTemplate* t, const EffectsSpec* spec,
                         const zkMatrix4& frame, f32 zDraw, f32 zBase) const;
    void RenderLights(const zkMatrix4* local);
    void RenderModels(eGLView view, u32 raster, const zkMatrix4& frame, const zkMatrix4* local);
    void RenderSprites(eGLView view, const zkVector3& right, const zkVector3& up, const zkMatrix4* local);
};

// The shared particle pool of `count` particles (the game uses 1536) and the sprite-sheet tables.
bool fxParticleStartup(s32 count);
bool fxParticleShutdown();
// Free particles left in the pool.
u32 fxParticlesFree();
// The frame table of an n-frame sheet (n = 1, 4, 9, 16, 25 or 36), null for other counts or before start-up.
const TextureFrame* fxGetTextureFrames(s32 n);
