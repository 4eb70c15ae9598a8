// The emission manager owns every playing effect: it creates controllers with ids, updates and draws them once
// per frame, caps their number, finds them again for killing, collects the frame's effect lights, and writes and
// reads them in replays. Game code plays an effect by fxGetGroup, then Create, then places the controller.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionController.h"
#include "engine/global/src/gl/zkColour.h"
#include "engine/global/src/sanim/ReplayFrame.h"

struct EffectsLight {
    zkVector3 m_v3Position = {0.0f, 0.0f, 0.0f};
    f32 m_fRadius = 0.0f;
    zkColour m_Colour = {};
};

// How replays name the skeleton an effect rides on: by the index of its owner (a character), never a pointer.
// The game installs the lookups; without them poses and animation controllers replay as none.
struct fxReplayPoses {
    s32 (*IndexOfPose)(const cPoseAccumulator* pose) = nullptr;        // -1 for unknown
    cPoseAccumulator* (*PoseOfIndex)(s32 index) = nullptr;             // null for unknown
    s32 (*IndexOfController)(const cPN_SAnimController* controller) = nullptr;
    const cPN_SAnimController* (*ControllerOfIndex)(s32 index) = nullptr;
};

// The terrain that filters play lines with terrain lists (0: none set); the stadium sets it.
void fxSetTerrain(u32 terrain);
u32 fxGetTerrain();

class EmissionManager {
public:
    static constexpr u32 kMaxControllers = 128;
    static constexpr u32 kMaxLingering = 12;
    static constexpr s32 kMaxLights = 3;
    static constexpr u16 kLastAutomaticId = 32278;

    // Every controller is created for `view` (the game uses GLV_Particles); the list starts empty.
    static bool Startup(eGLView view);
    // Deletes every controller.
    static bool Shutdown();
    // A new controller for `group` at the tail of the list; id 0 takes the next automatic id (1 to 32278, then 0
    // again). Null for a null group.
    static EmissionController* Create(const EffectsGroup* group, u32 id);
    // Updates every controller (deleting the finished ones), then caps the count at 128.
    static void Update(f32 dt);
    // Clears the frame's lights and draws every controller.
    static void Render();
    // Controllers with this user data (and this group, when given) stop emitting; their particles finish.
    static void Kill(u32 userData, const EffectsGroup* group);
    // The same controllers are deleted at once.
    static void Destroy(u32 userData, const EffectsGroup* group);
    // Whether a controller matches; user data 0 matches any controller.
    static bool IsPlaying(u32 userData, const EffectsGroup* group);
    // Deletes every controller of the default view.
    static void DestroyAll();
    // Whether the controller is in the list (a stale pointer may be asked about).
    static bool IsStillAlive(const EmissionController* controller);
    // The live controllers, oldest first (walk NextNode).
    static efBaseList& GetContainer();
    // Up to n passes, each taking the oldest eligible controller younger than the one taken before it.
    static void KillOldest(s32 n, bool lingeringOnly);

    // Lights of light lines, collected while drawing; at most 3 a frame.
    static void AddEffectsLight(const EffectsLight& light);
    static const EffectsLight* GetLight(s32 i);
    static s32 GetNumLights();

    static u32 GetNumLingeringSystems();
    // Controllers of lingering groups count themselves in and out.
    static void NoteLingering(s32 change);

    // The effects system's report sink: format problems of the effect files and missing poses, as warnings.
    static void AddError(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Replays. The one manager object replays use; it starts out recording.
    static EmissionManager* InstanceForReplayOnly();
    static void SetReplayPoses(const fxReplayPoses& poses);
    // The callbacks replays can name: plain functions get an index in this table as they are set on a controller.
    static u32 GetReplayCallbackIndex(void (*fn)(EmissionController*));
    void Replay(SaveFrame frame);
    void Replay(LoadFrame frame);

    bool mRecording = true;
};
