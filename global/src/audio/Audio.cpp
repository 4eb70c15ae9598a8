// Audio entry points stand-in.
#include "global/src/audio/Audio.h"

#include "engine/global/src/core/zkCallTrace.h"

#include <cstdio>

void Audio::InitStreaming()
{
}

void Audio::AudioEventHandler(Event*, void*)
{
}

void Audio::Update(float)
{
}

void Audio::CreatePriorityStreams()
{
    zkCallTrace::Record("Audio::CreatePriorityStreams");
}

void Audio::DestroyPriorityStreams()
{
    zkCallTrace::Record("Audio::DestroyPriorityStreams");
}

void PrintAvailableARAMMemory()
{
}

char Audio::sLastSoundName[64] = {};
Audio::cWorldSFX Audio::gStadGenSFX;
Audio::cWorldSFX Audio::gCrowdSFX;

namespace {
void RecordNamed(const char* call, const char* name, float value)
{
    std::snprintf(Audio::sLastSoundName, sizeof(Audio::sLastSoundName), "%s", name);
    zkCallTrace::Record(call, value);
}
} // namespace

void Audio::PlayCharSFXbyStr(const char* name, unsigned, float volume, float, bool, const zkVector3*,
                             const zkVector3*)
{
    RecordNamed("Audio::PlayCharSFXbyStr", name, volume);
}

void Audio::PlayWorldSFXbyStr(const char* name, float volume, float, bool, bool, const zkVector3*, const zkVector3*)
{
    RecordNamed("Audio::PlayWorldSFXbyStr", name, volume);
}

void Audio::StopCharSFXbyStr(const char* name, unsigned charClass)
{
    RecordNamed("Audio::StopCharSFXbyStr", name, static_cast<float>(charClass));
}

void Audio::StopWorldSFXbyStr(const char* name)
{
    RecordNamed("Audio::StopWorldSFXbyStr", name, 0.0f);
}

void Audio::cWorldSFX::Play(const SoundAttributes& request)
{
    zkCallTrace::Record(this == &gCrowdSFX ? "gCrowdSFX.Play" : "gStadGenSFX.Play",
                        static_cast<float>(request.muSound));
}

void Audio::cWorldSFX::Stop(unsigned sound)
{
    zkCallTrace::Record(this == &gCrowdSFX ? "gCrowdSFX.Stop" : "gStadGenSFX.Stop", static_cast<float>(sound));
}

void Audio::FadeFilterFromCurrentToZero()
{
    zkCallTrace::Record("Audio::FadeFilterFromCurrentToZero");
}

void Audio::StopSFX(uintptr_t)
{
    zkCallTrace::Record("Audio::StopSFX");
}
