// Audio loader stand-in.
#include "global/src/audio/AudioLoader.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/SoundPropAccessor.h"

#include <cstring>

bool AudioLoader::gbDisableAudio = false;
bool AudioLoader::gbStream = true;
bool AudioLoader::g_BGM_Off = false;
bool AudioLoader::gbDisableCrowd = false;
bool AudioLoader::gbDisableReverb = true;
bool AudioLoader::gReverbOn = false;
bool AudioLoader::s_bStarted = false;
const char* AudioLoader::s_pLastFEStream = nullptr;

AudioLoader TheAudioLoader;

namespace {

s32 Find(const char* const* names, u32 count, const char* name)
{
    if (name == nullptr)
        return -1;
    for (u32 i = 0; i < count; ++i)
        if (std::strcmp(names[i], name) == 0)
            return static_cast<s32>(i);
    return -1;
}

} // namespace

u32 AudioLoader::GetSFXIDFromStr(const char* name)
{
    if (name != nullptr)
        for (u32 i = 0; i < GetNumSoundDefines(); ++i)
            if (std::strcmp(OrvaneSoundDefines[i].kitStr, name) == 0)
                return OrvaneSoundDefines[i].kitID;
    return 0xFFFFFFFFu;
}

s32 AudioLoader::GetWorldSFXTypeFromStr(const char* name)
{
    return Find(gWorldSoundTable, NUM_WORLDSFX, name);
}

s32 AudioLoader::GetCharSFXTypeFromStr(const char* name)
{
    return Find(gCharSoundTable, NUM_CHARSFX, name);
}

void AudioLoader::Initialize()
{
    // The audio layer's start-up, as far as it is built: the platform audio and the audio core, once.
    Audio::Initialize(false);
    s_bStarted = true;
}

void AudioLoader::SetupSoundBuffers()
{
}

void AudioLoader::LoadPermanentSoundGroups()
{
}

void AudioLoader::InitializeReverb()
{
}

void AudioLoader::LoadFEAudioData()
{
    g_audioServices.BuildFEAnimAudioEventLookup();
}

void AudioLoader::LoadInGame()
{
    zkCallTrace::Record("AudioLoader::LoadInGame");
    if (!Audio::IsInited())
        return;
    Audio::LoadInGameSFX();
    Audio::LoadWorldSFX();
}

void AudioLoader::SetupPostPhysicsCameraLoad()
{
    zkCallTrace::Record("AudioLoader::SetupPostPhysicsCameraLoad");
    if (Audio::IsInited())
        Audio::SetListenerActive(true);
}

void AudioLoader::InitCrowdFromStateTransition()
{
    zkCallTrace::Record("AudioLoader::InitCrowdFromStateTransition");
    // The crowd comes up to full volume once the match's sounds are loaded.
    if (gbDisableAudio || !Audio::IsInited() || !Audio::IsWorldSFXLoaded())
        return;
    Audio::ResetPauseStatus();
    CrowdMood::SetCrowdVolume(127, 0);
}

void AudioLoader::StopStreaming()
{
    zkCallTrace::Record("AudioLoader::StopStreaming");
}

void AudioLoader::UnloadInGame()
{
    zkCallTrace::Record("AudioLoader::UnloadInGame");
    if (!Audio::IsInited())
        return;
    Audio::ClearFadeData();
    Audio::UnloadWorldSFX();
    Audio::UnloadInGameSFX();
    Audio::Silence();
}

void AudioLoader::LoadFE()
{
    zkCallTrace::Record("AudioLoader::LoadFE");
    if (Audio::IsInited())
        Audio::LoadWorldSFX();
}

void AudioLoader::UnloadFE()
{
    zkCallTrace::Record("AudioLoader::UnloadFE");
}

void AudioLoader::StartFEStream(const char* name, bool, const char*)
{
    zkCallTrace::Record("AudioLoader::StartFEStream");
    s_pLastFEStream = name;
}

void AudioLoader::PlayFEMenuMusic()
{
    zkCallTrace::Record("AudioLoader::PlayFEMenuMusic");
}

bool AudioLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheAudioLoader");
    if (gbDisableAudio || s_bStarted)
        return true;
    Initialize();
    return true;
}

void AudioLoader::ResetForRematch()
{
    zkCallTrace::Record("AudioLoader::ResetForRematch");
}

void AudioLoader::ResetForNewGame()
{
    zkCallTrace::Record("AudioLoader::ResetForNewGame");
}
