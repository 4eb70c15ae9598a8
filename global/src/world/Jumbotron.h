// The stadium's big screen: short clips of up to sixteen 128 x 128 frames, streamed into sixteen textures that
// keep the names "kickoff/frame000" to "kickoff/frame015" whatever the clip, so the big-screen surfaces show the
// current frame texture. The presentation picks the clip, loads it, starts and stops it; the game-render task
// advances it once a frame.
#pragma once

#include "engine/global/src/core/zkTypes.h"

enum eJumboType : s32 {
    Jumbo_Nothing = 0,
    Jumbo_Kickoff = 1,
    Jumbo_Goal = 2,
    Jumbo_ZibboWins = 3,
    Jumbo_BrummWins = 4,
    Jumbo_WinnerCaptain = 5,
    Jumbo_Num = 6
};

enum eJumboState : s32 { JState_Nothing = 0, JState_Loading = 1, JState_Ready = 2, JState_Playing = 3, JState_Num = 4 };

class Jumbotron {
public:
    static constexpr int kMaxFrames = 16;
    static constexpr u32 kFrameSide = 128;
    static constexpr u32 kFrameLevels = 5;
    static constexpr float kFramerate = 2.0f / 15.0f; // seconds per frame

    // Creates the sixteen frame textures, zero-filled, at the current resource level; the fields as Reset leaves
    // them.
    static void Initialize();
    static void Uninitialize();
    static void Update(float dt);

    // Loads the clip of `m_AnimationClass` (Jumbo_Kickoff to Jumbo_WinnerCaptain): stops playback, reads the
    // bundle asynchronously and refills the frame textures when it arrives. Refused ("Error: ") during a load or
    // for another class.
    void BeginLoad();
    // Plays the loaded clip; ignored while loading.
    void BeginPlaying();
    // Back to Ready with no frame on show: the surfaces show their own texture again.
    void StopPlaying();
    // Back to Nothing; refused ("Error: ") during a load.
    void Reset();

    // Refills the frame textures from a clip bundle held in memory, its frames named "<m_szPrefix>/frame%03d";
    // false ("Error: ") when the bundle is damaged or its frames do not fit, and then nothing changes.
    bool UnpackClip(void* block, u32 size) const;

    static Jumbotron instance;

    eJumboState m_State = JState_Nothing;
    eJumboType m_AnimationClass = Jumbo_Nothing; // written by the presentation before BeginLoad
    float m_fFramerate = kFramerate;
    float m_fTime = 0.0f;                     // into the current frame
    u32 m_CurrentTexture = 0xFFFFFFFFu;       // the frame on show, 0xFFFFFFFF for none
    int m_nCurrentFrame = -1;
    int m_nNumFrames = 0;
    int m_nMaxNumFrames = kMaxFrames;
    char m_szPrefix[64] = {};                 // the clip's name
    char m_szTexture[128] = {};               // the texture name of the current frame
    int m_nPendingLoads = 0;                  // bundle reads not yet completed; only the last one counts

private:
    void ResetFields();
    void AdvanceFrame(float dt);
    static void LoadDone(void* block, u32 size, void* user);
};
