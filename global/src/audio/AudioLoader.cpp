// Audio loader stand-in.
#include "global/src/audio/AudioLoader.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"

bool AudioLoader::gbDisableAudio = false;
bool AudioLoader::gbStream = true;
bool AudioLoader::g_BGM_Off = false;
bool AudioLoader::gbDisableCrowd = false;
bool AudioLoader::gbDisableReverb = true;
bool AudioLoader::s_bStarted = false;
const char* AudioLoader::s_pLastFEStream = nullptr;

AudioLoader TheAudioLoader;

void AudioLoader::Initialize()
{
    // The audio layer's start-up, as far as it is built: the platform audio, once.
    if (!PlatAudio::IsInitialized())
        PlatAudio::Initialize(false);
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
}

void AudioLoader::LoadInGame()
{
    zkCallTrace::Record("AudioLoader::LoadInGame");
}

void AudioLoader::SetupPostPhysicsCameraLoad()
{
    zkCallTrace::Record("AudioLoader::SetupPostPhysicsCameraLoad");
}

void AudioLoader::InitCrowdFromStateTransition()
{
    zkCallTrace::Record("AudioLoader::InitCrowdFromStateTransition");
}

void AudioLoader::StopStreaming()
{
    zkCallTrace::Record("AudioLoader::StopStreaming");
}

void AudioLoader::UnloadInGame()
{
    zkCallTrace::Record("AudioLoader::UnloadInGame");
}

void AudioLoader::LoadFE()
{
    zkCallTrace::Record("AudioLoader::LoadFE");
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
