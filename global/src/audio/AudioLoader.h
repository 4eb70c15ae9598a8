// Start-up, loading and teardown of the game's audio: which sound groups are resident at each stage (the permanent
// set on the primary stack; the front end's or the match's set on the secondary stack, AudioLoaderGroups.h), the
// effect players' property tables, the listener, the crowd's hand-over, the music of the front end and of the
// pause menu ("audio/data/streams/FEStreams.txt"), the switch into and out of matrix surround, and the lookups of
// sound names. The loader object TheAudioLoader starts the audio when a match is built. Every entry records its
// call on the call trace for the shell's tests.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/loader/zkLoadingManager.h"

namespace Audio {
class cCharacterSFX;
}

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

    // Names, ignoring case (looked up by their lower-case hash). The kit id of a define name (a sound group or an
    // effect), 0xFFFFFFFF when it is not there; the type of a world or a character sound name, -1 when it is not.
    static u32 GetSFXIDFromStr(const char* name);
    static s32 GetWorldSFXTypeFromStr(const char* name);
    static s32 GetCharSFXTypeFromStr(const char* name);

    // Start-up: the front end's animation sounds, the music settings and the audio layer (nothing when audio is
    // disabled or already running); then the bank's files, the permanent groups, the reverb and the front end's
    // groups.
    static void Initialize();
    static bool IsInited();
    static void SetupSoundBuffers();
    static void LoadPermanentSoundGroups();
    static void InitializeReverb();
    static void LoadFEAudioData();
    // Destroys every music stream (closing its file), empties both sound stacks and stops the audio layer (the end
    // of a run, a restart).
    static void Shutdown();
    // Puts the option screen's audio entries of the game database in place.
    static void InstallDbServices();

    // Match build and teardown.
    static void LoadInGame();
    static void SetupPostPhysicsCameraLoad();
    // Binds the villain's sound player `player` to his table on the current stadium's floor (nothing without a
    // player, a game or a known stadium).
    static void SetupVorgathStadiumSoundTable(Audio::cCharacterSFX* player);
    static void InitCrowdFromStateTransition();
    static void StopStreaming();
    // The match audio's reset at the start of a rematch or of a new match.
    static void ResetForRematch();
    static void ResetForNewGame();
    static void UnloadInGame();
    // The front end.
    static void LoadFE();
    static void UnloadFE();

    // Music: plays a stream on a track at the volume and fade-in its keys in the music settings give ("<stream>/
    // Volume", 0-100, and "<stream>/FadeIn", ms), looping, cutting what plays over "InterruptFadeOut" ms; a
    // stream without a volume (or 0) stops the track instead. Nothing without audio or streaming.
    static void StartFEStream(const char* name, bool loop, const char* track);
    static void PlayFETitleMusic();
    static void PlayFEMenuMusic();
    // Stops the front end's track; unless "NoLoadLoop" is set, then plays the loading loop on it.
    static void PlayLoadLoopMusic();
    static void PlayPauseMenuMusic();
    // The music settings ("audio/data/streams/FEStreams.txt").
    static Config& FEStreamConfig();

    // Switches matrix-surround output on or off: the whole audio layer restarts into the front end's state. True
    // at once when the output is in that state already; false when the reverb could not be shut down.
    static bool ActivateDPL2(bool on);

    // True when audio is disabled or already started, otherwise whether starting it succeeded.
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "Audio"; }

    static bool s_bStarted; // Initialize ran
    static const char* s_pLastFEStream; // the last stream StartFEStream was asked for (the shell's tests)
};

extern AudioLoader TheAudioLoader;
