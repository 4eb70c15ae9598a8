// Particle emissions: their update and drawing, the live emission controllers and the end-of-match teardown.
// (Stand-in: a list of controllers its owners add, and calls recorded on the call trace, until effects land.)
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/math/math.h"

class cPoseAccumulator;
class cPN_SAnimController;


class EmissionController {
public:
    using Callback = void (*)(EmissionController* controller);

    // Sets the update callback and runs it at once, so the emitter takes its state immediately.
    void SetUpdateCallback(Callback cb)
    {
        m_UpdateCallback = cb;
        if (cb != nullptr)
            cb(this);
    }
    void SetFinishedCallback(Callback cb) { m_FinishedCallback = cb; }

    u32 m_uUserData = 0;      // the owner's tag
    bool m_bDisabled = false; // not updated or drawn while set
    EmissionController* mpNext = nullptr;

    const EffectsGroup* mpGroup = nullptr; // null when the group was not defined
    f32 m_fGround = 0.0f;
    zkVector3 m_v3Position = {};
    zkVector3 m_v3Velocity = {};
    zkVector3 m_v3Direction = {};
    cPoseAccumulator* m_pPoseAccumulator = nullptr;
    const cPN_SAnimController* m_pAnimController = nullptr;
    u16 m_aFacing = 0;
    Callback m_UpdateCallback = nullptr;
    Callback m_FinishedCallback = nullptr;
};

class EmissionManager {
public:
    static void Update(float dt);
    static void Render();
    // The first live controller (follow mpNext), or null.
    static EmissionController* GetContainer();
    // Removes every emission.
    static void Shutdown();

    // Stand-in: makes a controller live (its owner keeps it).
    static void AddController(EmissionController* controller);

    // A new live controller for `group` (null allowed: a controller with no group). `id` 0 takes the next free
    // id. (Stand-in: from a fixed pool, recorded as "EmissionManager::Create"; null when the pool is used up.)
    static EmissionController* Create(const EffectsGroup* group, u32 id);
    // Whether a live controller of `group` carries `userData`.
    static bool IsPlaying(u32 userData, const EffectsGroup* group);
    // The effects system's report sink: format problems of the effect files and missing poses, as warnings.
    static void AddError(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Stand-in: every live controller made by Create, oldest first, for tests to inspect.
    static u32 GetCreatedCount();
    static EmissionController* GetCreated(u32 index);
};

void fxParticleShutdown();
