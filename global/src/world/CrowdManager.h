// The stands' crowd billboards: one shared texture of eight animation frames ("idle/idle"), shown frame by frame
// through the graphics constant "crowd/frame", and three moods, each a bundle streamed into that texture. A goal
// excites the crowd, the kick-off reset calms it, the presentation sets any mood.
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct Event;

enum eCrowdState : s32 { Crowd_Idle = 0, Crowd_Happy = 1, Crowd_Excited = 2, Crowd_NumStates = 3 };

class CrowdManager {
public:
    static constexpr int kNumFrames = 8;
    static constexpr u32 kTextureWidth = 256;
    static constexpr u32 kTextureHeight = 512;
    static constexpr u32 kTextureLevels = 6;
    static constexpr float kFrameTime = 2.0f / 15.0f; // seconds per frame at scale 1

    static CrowdManager* Instance() { return &instance; }
    // Game-event handler (every mask bit, the crowd as parameter): goals excite, the kick-off reset calms.
    static void EventHandler(Event* event, void* param);
    void EventHandler(Event* event);
    // Creates the shared texture, zero-filled, at the current resource level; idle, no frame yet.
    static void Initialize();
    static void Uninitialize();
    static void Update(float dt);

    // A new mood: its speed, and its bundle read asynchronously into the shared texture. Nothing when unchanged.
    void SetState(eCrowdState state);
    // The shared texture for a model (the id is not used) once it has been looked up, else 0xFFFFFFFF.
    u32 GetTextureHandle(u32 modelId) const;

    // Unpacks a mood's bundle held in memory into the shared texture; false ("Error: ") when it is damaged or its
    // image does not match the shared texture, and then nothing changes.
    static bool UnpackImages(void* block, u32 size);

    static CrowdManager instance;

    eCrowdState m_State = Crowd_Idle;
    float m_fTime = 0.0f;       // into the current frame
    float m_fAnimScale = 1.0f;  // the mood's speed
    int m_nCurrentFrame = -1;
    u32 m_CurrentTexture = 0xFFFFFFFFu; // the shared texture once looked up
    int m_nNumFrames = kNumFrames;
    u32 m_TextureHandle = 0xFFFFFFFFu;
    char m_szTexture[64] = {};

private:
    static void LoadDone(void* block, u32 size, void* user);
};
