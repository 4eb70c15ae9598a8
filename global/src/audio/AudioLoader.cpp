// The audio loader: start-up, the front end's and the match's sound sets, the crowd hand-over, the music, the
// matrix-surround switch and teardown.
#include "global/src/audio/AudioLoader.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoaderGroups.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/SoundEventScript.h"
#include "global/src/audio/TrackManager.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameSettings.h"
#include "platform/ar/AR.h"

#include <cmath>
#include <cstdio>

// Moves the audio between its start-up, front-end and match states by calling the group table, the
// effect players, the crowd and the music tracks in a set order. Initialize comes first, since
// most entries return early until IsInited holds. The front end's and the match's groups share the
// secondary stack, so LoadInGame unloads the one set before it loads the other. Music goes through
// StartFEStream, which takes volume and fade times from the settings Initialize read. ActivateDPL2
// restarts the whole layer and rebuilds the front end's state.
bool AudioLoader::gbDisableAudio = false;
bool AudioLoader::gbStream = true;
bool AudioLoader::g_BGM_Off = false;
bool AudioLoader::gbDisableCrowd = false;
bool AudioLoader::gbDisableReverb = true;
bool AudioLoader::gReverbOn = false;
// Set by Initialize even when audio is disabled, and cleared by Shutdown so that StartLoad can
// start the audio again.
bool AudioLoader::s_bStarted = false;
// Holds the caller's pointer, not a copy, so the name has to outlive the call; the callers here
// pass literals.
const char* AudioLoader::s_pLastFEStream = nullptr;

AudioLoader TheAudioLoader;

namespace {

constexpr u32 kChunkSize = 0x1000;

// A millisecond count read from the music settings: never negative.
u32 Milliseconds(Config& config, const char* key, s32 def)
{
    const s32 ms = config.Get<s32>(key, def);
    // A plain cast would turn -1 into 4294967295 ms.
    return ms > 0 ? static_cast<u32>(ms) : 0u;
}

// The kit's volume groups of the effects and the voices.
constexpr s32 kEffectsAndVoices = 1 | 4;

} // namespace

Config& AudioLoader::FEStreamConfig()
{
    static Config config;
    return config;
}

bool AudioLoader::IsInited()
{
    return !gbDisableAudio && Audio::IsInited();
}

void AudioLoader::Initialize()
{
    s_bStarted = true;
    if (gbDisableAudio || Audio::IsInited())
        return;
    g_audioServices.BuildFEAnimAudioEventLookup();
    // The settings object lives for the whole run, so keys from an earlier start are dropped
    // before the file is read again.
    FEStreamConfig().Clear();
    FEStreamConfig().LoadFromFile("audio/data/streams/FEStreams.txt");
    Config::Global().LoadFromFile("audio/CrowdScript.ini");
    Audio::Initialize(false);
}

void AudioLoader::SetupSoundBuffers()
{
    // The group ids have to be in the table before it is handed to the kit.
    AudioLoaderGroups::SetupSoundGroups();
    if (IsInited())
        PlatAudio::SetupSoundBuffers(AudioLoaderGroups::FileData(), gbStream);
}

void AudioLoader::LoadPermanentSoundGroups()
{
    AudioLoaderGroups::LoadPermanentSoundGroups();
}

void AudioLoader::InitializeReverb()
{
    if (!IsInited())
        return;
    if (Audio::InitializeReverb(-1, 0))
        gReverbOn = true;
    else
        zkPrintf("Audio::Initialize(), could not initialize reverb!\n");
}

void AudioLoader::LoadFEAudioData()
{
    AudioLoaderGroups::LoadFEGroups();
}

void AudioLoader::Shutdown()
{
    // The streams go now, not on a later update: the file system may start again before the next one.
    g_pTrackManager->DestroyAllStreams();
    if (Audio::IsInited()) {
        // The groups go while the layer still runs, because UnloadInGameGroups leaves the kit
        // alone once Audio::IsInited is false.
        PlatAudio::UnloadAllSoundGroups(AudioLoaderGroups::FileData());
        AudioLoaderGroups::UnloadInGameGroups();
        Audio::Shutdown();
    }
    SoundEventScript::DestroyInstance();
    s_bStarted = false;
}

void AudioLoader::LoadInGame()
{
    zkCallTrace::Record("AudioLoader::LoadInGame");
    if (!IsInited())
        return;
    AudioLoaderGroups::UnloadFEGroups();
    Audio::LoadInGameSFX();
    Audio::LoadWorldSFX();
    AudioLoaderGroups::LoadInGameAudioData();
    ARQSetChunkSize(kChunkSize);
    SoundEventScript::CreateInstance();
}

void AudioLoader::SetupPostPhysicsCameraLoad()
{
    zkCallTrace::Record("AudioLoader::SetupPostPhysicsCameraLoad");
    if (!IsInited())
        return;
    // The listener starts at the top camera, looking at its target; without a camera, at the origin.
    zkVector3 position{}, target{};
    if (!Audio::IsListenerActive() && g_audioServices.GetTopCameraPosition(&position) &&
        g_audioServices.GetTopCameraTarget(&target)) {
        // A camera at (0, 0, 0) with its target at (3, 4, 0) gives length 5 and heading (0.6, 0.8,
        // 0). When the two points nearly coincide, the y axis is used instead of dividing by
        // almost nothing.
        zkVector3 heading{target.x - position.x, target.y - position.y, target.z - position.z};
        const f32 length = std::sqrt(heading.x * heading.x + heading.y * heading.y + heading.z * heading.z);
        if (length > 0.0001f)
            heading = {heading.x / length, heading.y / length, heading.z / length};
        else
            heading = {0.0f, 1.0f, 0.0f};
        Audio::CreateListener(position, heading, zkVector3{0.0f, 0.0f, 1.0f});
    }
    Audio::SetListenerActive(true);
    // Tables are bound through the teams' players, so the players and their sound players have to
    // exist by now.
    AudioLoaderGroups::SetupCharStadiumSoundTable();
}

void AudioLoader::SetupVorgathStadiumSoundTable(Audio::cCharacterSFX* player)
{
    zkCallTrace::Record("AudioLoader::SetupVorgathStadiumSoundTable");
    if (player != nullptr)
        AudioLoaderGroups::SetupVorgathStadiumSoundTable(*player);
}

void AudioLoader::InitCrowdFromStateTransition()
{
    zkCallTrace::Record("AudioLoader::InitCrowdFromStateTransition");
    // The crowd comes up to full volume once the match's sounds are loaded.
    if (!IsInited() || !Audio::IsWorldSFXLoaded())
        return;
    Audio::ResetPauseStatus();
    CrowdMood::SetCrowdVolume(127, 0);
}

void AudioLoader::StopStreaming()
{
    zkCallTrace::Record("AudioLoader::StopStreaming");
    Audio::StopStreaming();
}

void AudioLoader::ResetForRematch()
{
    zkCallTrace::Record("AudioLoader::ResetForRematch");
    if (!IsInited())
        return;
    Audio::Silence();
    if (!gbDisableCrowd) {
        g_pTrackManager->StopAllTracks(0);  // the priority track with the others
        CrowdMood::Purge();
        CrowdMood::Init();
        CrowdMood::SetMood(CM_Neutral, 0);
    }
    InitCrowdFromStateTransition();
}

// Unlike ResetForRematch, this does not stop the tracks or purge the crowd first, and it does not
// raise the crowd's volume itself.
void AudioLoader::ResetForNewGame()
{
    zkCallTrace::Record("AudioLoader::ResetForNewGame");
    if (!IsInited())
        return;
    if (!gbDisableCrowd) {
        CrowdMood::Init();
        CrowdMood::SetMood(CM_Neutral, 0);
    }
    Audio::ResetForNewGame();
}

void AudioLoader::UnloadInGame()
{
    zkCallTrace::Record("AudioLoader::UnloadInGame");
    if (!IsInited())
        return;
    // Pending fades write to the effect players and the crowd on later updates, so they are
    // dropped before the match's sounds are unloaded.
    Audio::ClearFadeData();
    CrowdMood::SetCrowdVolume(0, 0);
    Audio::UnloadWorldSFX();
    Audio::UnloadInGameSFX();
    g_pTrackManager->StopAllTracks(0);
    g_pTrackManager->DestroyAllTracks();
    AudioLoaderGroups::UnloadInGameGroups();
    if (!gbDisableReverb && !Audio::UpdateReverbSettingsToOff())
        zkPrintf("AudioLoader::UnloadInGameAudioData(), Audio::UpdateReverbSettingsToOff() returned false.\n");
    SoundEventScript::DestroyInstance();
    Audio::Silence();
}

void AudioLoader::LoadFE()
{
    zkCallTrace::Record("AudioLoader::LoadFE");
    if (!IsInited())
        return;
    AudioLoaderGroups::LoadFEGroups();
    ARQSetChunkSize(kChunkSize);
    Audio::LoadWorldSFX();
    CrowdMood::SetCrowdVolume(0, 0);
    g_pTrackManager->StopAllTracks(0);
    Audio::ConfigureStreamBuffers(4);
    g_pTrackManager->DestroyAllTracks();
    // StartFEStream finds its track by name, so the title, menu and loading music need this one to
    // exist.
    g_pTrackManager->CreateTrack("FE", VG_Music);
}

void AudioLoader::UnloadFE()
{
    zkCallTrace::Record("AudioLoader::UnloadFE");
    if (!IsInited())
        return;
    Audio::ClearFadeData();
    AudioLoaderGroups::UnloadFEGroups();
    Audio::gWorldSFX.StopPlayingAllTrackedSFX();
}

void AudioLoader::StartFEStream(const char* name, bool, const char* track)
{
    zkCallTrace::Record("AudioLoader::StartFEStream");
    // Kept before the checks, so the request is recorded even when nothing can play.
    s_pLastFEStream = name;
    if (!IsInited() || !gbStream || name == nullptr || track == nullptr)
        return;
    AudioStreamTrack::StreamTrack* pTrack = g_pTrackManager->GetTrack(track);
    if (pTrack == nullptr)
        return;
    Config& config = FEStreamConfig();
    char key[96];
    std::snprintf(key, sizeof(key), "%s/%s", name, "Volume");
    // Percent to 0-1: 80 gives 0.8, while 150 gives 1.5 and is capped at 1 below. A missing key
    // reads as 0 and so stops the track.
    const f32 volume = config.Get<f32>(key, 0.0f) / 100.0f;
    std::snprintf(key, sizeof(key), "%s/%s", name, "FadeIn");
    const u32 fadeIn = Milliseconds(config, key, 0);
    // One key for all streams, unlike the two above, which carry the stream's name.
    const u32 interrupt = Milliseconds(config, "InterruptFadeOut", 0);
    if (volume > 0.0f)
        pTrack->PlayStream(zkStringLowerHash(name), std::fmin(volume, 1.0f), true, fadeIn, interrupt, nullptr,
                           VG_Special);
    else
        pTrack->Stop(interrupt);
}

void AudioLoader::PlayFETitleMusic()
{
    zkCallTrace::Record("AudioLoader::PlayFETitleMusic");
    StartFEStream("FE_Main_Title", true, "FE");
}

void AudioLoader::PlayFEMenuMusic()
{
    zkCallTrace::Record("AudioLoader::PlayFEMenuMusic");
    StartFEStream("FE_Main_Options", true, "FE");
}

void AudioLoader::PlayLoadLoopMusic()
{
    zkCallTrace::Record("AudioLoader::PlayLoadLoopMusic");
    if (!IsInited() || !gbStream)
        return;
    // Stopped with 0 rather than the InterruptFadeOut time, and before NoLoadLoop is read, so the
    // old music ends even when the loop is switched off.
    if (AudioStreamTrack::StreamTrack* pTrack = g_pTrackManager->GetTrack("FE"))
        pTrack->Stop(0);
    if (!Config::Global().Get<bool>("NoLoadLoop", false))
        StartFEStream("FE_Load_Loop_01", true, "FE");
}

void AudioLoader::PlayPauseMenuMusic()
{
    zkCallTrace::Record("AudioLoader::PlayPauseMenuMusic");
    StartFEStream("something", true, "Music");
}

bool AudioLoader::ActivateDPL2(bool on)
{
    zkCallTrace::Record("AudioLoader::ActivateDPL2", on ? 1.0f : 0.0f);
    // With no audio running there is nothing to switch, and that counts as success.
    if (!IsInited() || PlatAudio::IsDPL2Active() == on)
        return true;
    // The reverb goes first because it is the one step that can call off the switch: on failure
    // the sounds, streams and groups are still in place.
    if (!gbDisableReverb) {
        zkPrintf("AudioLoader::ActivateDPL2(), shutting down reverb...\n");
        if (!Audio::ShutdownReverb()) {
            zkPrintf("AudioLoader::ActivateDPL2(), Audio::ShutdownReverb() returned false.\n");
            return false;
        }
    }
    // Everything goes: the sounds, the streams, the groups and the kit itself.
    Audio::SetVolGroupVolume(kEffectsAndVoices, 0.0f, 200);
    Audio::UnloadWorldSFX();
    g_pTrackManager->StopAllTracks(0);
    PlatAudio::ShutdownStreaming();
    PlatAudio::UnloadAllSoundGroups(AudioLoaderGroups::FileData());
    AudioLoaderGroups::UnloadInGameGroups();
    // The result is only kept for the caller; the restart goes ahead either way, since streaming
    // and the groups are already gone.
    const bool switched = on ? PlatAudio::ActivateDPL2() : PlatAudio::DeactivateDPL2();
    Audio::Shutdown();
    Audio::Initialize(on);
    if (on)
        Audio::SetOutputMode(PlatAudio::KIT_OUTPUT_SURROUND);
    // ...and the front end's state comes back.
    Audio::LoadWorldSFX();
    // Follows Audio::Initialize because the buffers are set up only while IsInited holds, and
    // precedes the loads, which use the group ids it fills in.
    SetupSoundBuffers();
    LoadPermanentSoundGroups();
    AudioLoaderGroups::LoadFEGroups();
    ARQSetChunkSize(kChunkSize);
    InitializeReverb();
    // With crowd_only set, the effects and voices silenced before the teardown are not raised
    // again here.
    if (!Config::Global().Get<bool>("crowd_only", false))
        Audio::SetVolGroupVolume(kEffectsAndVoices, 0.8f, 500);
    Audio::InitStreaming();
    Audio::ConfigureStreamBuffers(4);
    // Stopping all tracks cut the menu music, so it is started again on the track LoadFE created.
    StartFEStream("FE_Main_Options", true, "FE");
    return switched;
}

// The hooks capture nothing: each one forwards to the audio layer or sets one of its globals, so
// the settings code can reach audio through g_dbServices alone.
void AudioLoader::InstallDbServices()
{
    g_dbServices.SetMusicVolume = [](f32 volume) { Audio::gMusicVolume = volume; };
    g_dbServices.SetSFXVolume = [](f32 volume) { Audio::gSFXVolume = volume; };
    g_dbServices.SetVoiceVolume = [](f32 volume) { Audio::gVoiceVolume = volume; };
    g_dbServices.SetVolGroupVolume = [](u32 group, f32 volume, u32 fadeMs) {
        Audio::SetVolGroupVolume(static_cast<s32>(group), volume, static_cast<s32>(fadeMs));
    };
    g_dbServices.OnMasterVolumeChange = [](s32 group) {
        // Checked before the cast, so a number outside the range never becomes a VOLUME_GROUP.
        if (group >= VG_Special && group <= VG_Voice)
            g_pTrackManager->OnMasterVolumeChange(static_cast<VOLUME_GROUP>(group));
    };
    g_dbServices.ActivateDPL2 = [](bool on) { AudioLoader::ActivateDPL2(on); };
    g_dbServices.SetOutputMode = [](s32 mode) {
        // Modes other than stereo and mono are passed over; surround output is set in
        // ActivateDPL2.
        if (mode == AudioSettings::STEREO)
            Audio::SetOutputMode(PlatAudio::KIT_OUTPUT_STEREO);
        else if (mode == AudioSettings::MONO)
            Audio::SetOutputMode(PlatAudio::KIT_OUTPUT_MONO);
    };
}

bool AudioLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheAudioLoader");
    // Every path returns true, so the load goes on whether or not the audio layer came up.
    if (gbDisableAudio || s_bStarted)
        return true;
    Initialize();
    return true;
}
