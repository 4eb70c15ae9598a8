// Start-up, loading and teardown of the game's audio, and the switches that turn parts of it off.
#pragma once

class AudioLoader {
public:
    // Switches set from the configuration before any audio call.
    static bool gbDisableAudio;
    static bool gbStream;
    static bool g_BGM_Off;
    static bool gbDisableCrowd;
    static bool gbDisableReverb;

    static void Initialize();
    static void SetupSoundBuffers();
    static void LoadPermanentSoundGroups();
    static void InitializeReverb();
    static void LoadFEAudioData();

    static bool s_bStarted; // Initialize ran
};
