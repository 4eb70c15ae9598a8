// Audio start-up.
#include "global/src/audio/AudioLoader.h"

bool AudioLoader::gbDisableAudio = false;
bool AudioLoader::gbStream = true;
bool AudioLoader::g_BGM_Off = false;
bool AudioLoader::gbDisableCrowd = false;
bool AudioLoader::gbDisableReverb = true;
bool AudioLoader::s_bStarted = false;

void AudioLoader::Initialize()
{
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
