// Start-up, loading and teardown of the game's audio, the switches that turn parts of it off, and the lookups of
// sound names. The loader object TheAudioLoader starts the audio when a match is built. (Stand-in: records its
// calls on the call trace until the loader lands; the name lookups are plain searches of the generated tables.)
#pragma once

#include "engine/global/src/loader/zkLoadingManager.h"

class AudioLoader : public Loader {
public:
    // Switches set from the configuration before any audio call.
    static bool gbDisableAudio;
    static bool gbStream;
    static bool g_BGM_Off;
    static bool gbDisableCrowd;
    static bool gbDisableReverb;
    // The stadium reverb is installed.
    static bool gReverbOn;

    // Names. The kit id of a define name (a sound group or an effect), and the type of a world or a character
    // sound name (case-sensitive); -1 for a name that is not there.
    static u32 GetSFXIDFromStr(const char* name);
    static s32 GetWorldSFXTypeFromStr(const char* name);
    static s32 GetCharSFXTypeFromStr(const char* name);

    static void Initialize();
    static void SetupSoundBuffers();
    static void LoadPermanentSoundGroups();
    static void InitializeReverb();
    static void LoadFEAudioData();

    // Match build and teardown.
    static void LoadInGame();
    static void SetupPostPhysicsCameraLoad();
    static void InitCrowdFromStateTransition();
    static void StopStreaming();
    // The match audio's reset at the start of a rematch or of a new match.
    static void ResetForRematch();
    static void ResetForNewGame();
    static void UnloadInGame();
    // The front end.
    static void LoadFE();
    static void UnloadFE();
    static void StartFEStream(const char* name, bool loop, const char* group);
    static void PlayFEMenuMusic();

    // True when audio is disabled or already started, otherwise whether starting it succeeded.
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "Audio"; }

    static bool s_bStarted; // Initialize ran
    static const char* s_pLastFEStream; // the last front-end stream started (stand-in)
};

extern AudioLoader TheAudioLoader;
