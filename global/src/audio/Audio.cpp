// Audio entry points stand-in.
#include "global/src/audio/Audio.h"

#include "engine/global/src/core/zkCallTrace.h"

#include <cstdio>
#include <set>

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

char Audio::sLastSoundName[64] = {};
Audio::cWorldSFX Audio::gWorldSFX{"gWorldSFX.Play", "gWorldSFX.Stop"};
Audio::cWorldSFX Audio::gStadGenSFX{"gStadGenSFX.Play", "gStadGenSFX.Stop"};
Audio::cWorldSFX Audio::gCrowdSFX{"gCrowdSFX.Play", "gCrowdSFX.Stop"};
Audio::cWorldSFX gPowerupSFX{"gPowerupSFX.Play", "gPowerupSFX.Stop"};

namespace {
// The handles playing now, and the last one given.
std::set<u32> s_playing;
u32 s_lastHandle = 0;

// A request without a sound type plays nothing.
bool HasType(const Audio::SoundAttributes& request)
{
    return request.mu_Type != 0 && request.mu_Type != 0xFFFFFFFFu;
}

u32 RecordNamed(const char* call, const char* name, float value)
{
    std::snprintf(Audio::sLastSoundName, sizeof(Audio::sLastSoundName), "%s", name);
    zkCallTrace::Record(call, value);
    return Audio::NewHandle();
}
} // namespace

u32 Audio::NewHandle()
{
    // Non-zero and never the error handle, even after wrapping.
    do
        ++s_lastHandle;
    while (s_lastHandle == 0 || s_lastHandle == GetSndIDError());
    s_playing.insert(s_lastHandle);
    return s_lastHandle;
}

bool Audio::StopSFX(u32 handle)
{
    zkCallTrace::Record("Audio::StopSFX", static_cast<float>(handle));
    return s_playing.erase(handle) != 0;
}

bool Audio::IsSFXPlaying(u32 handle)
{
    return s_playing.count(handle) != 0;
}

void Audio::FadeFilterToFullStrength()
{
    zkCallTrace::Record("Audio::FadeFilterToFullStrength");
}

void Audio::FadeFilter(float fromFrequency, float, float, float)
{
    zkCallTrace::Record("Audio::FadeFilter", fromFrequency);
}

void Audio::FadeFilterFromCurrentToZero()
{
    zkCallTrace::Record("Audio::FadeFilterFromCurrentToZero");
}

u32 Audio::PlayCharSFXbyStr(const char* name, unsigned, float volume, float, bool, const zkVector3*,
                            const zkVector3*)
{
    return RecordNamed("Audio::PlayCharSFXbyStr", name, volume);
}

u32 Audio::PlayWorldSFXbyStr(const char* name, float volume, float, bool, bool, const zkVector3*, const zkVector3*)
{
    return RecordNamed("Audio::PlayWorldSFXbyStr", name, volume);
}

void Audio::StopCharSFXbyStr(const char* name, unsigned charClass)
{
    RecordNamed("Audio::StopCharSFXbyStr", name, static_cast<float>(charClass));
}

void Audio::StopWorldSFXbyStr(const char* name)
{
    RecordNamed("Audio::StopWorldSFXbyStr", name, 0.0f);
}

void Audio::cGameSFX::StopEmitter(SFXEmitter*, unsigned sound)
{
    zkCallTrace::Record("cGameSFX::StopEmitter", static_cast<float>(sound));
}

void Audio::cGameSFX::StopPlayingAllTrackedSFX()
{
    zkCallTrace::Record("cGameSFX::StopPlayingAllTrackedSFX");
}

bool Audio::cGameSFX::IsKeepingTrackOf(unsigned, void** playSet) const
{
    if (playSet != nullptr)
        *playSet = nullptr;
    return true;
}

u32 Audio::cWorldSFX::Play(const SoundAttributes& request)
{
    mLastRequest = request;
    zkCallTrace::Record(mpPlayTrace, static_cast<float>(request.mu_Type));
    return HasType(request) ? NewHandle() : GetSndIDError();
}

u32 Audio::cWorldSFX::Play(eWorldSFX sound, float, float, bool, float)
{
    zkCallTrace::Record(mpPlayTrace, static_cast<float>(sound));
    return sound == 0 ? GetSndIDError() : NewHandle();
}

void Audio::cWorldSFX::Stop(unsigned sound, eSFXStopFlag)
{
    zkCallTrace::Record(mpStopTrace, static_cast<float>(sound));
}

u32 Audio::cWorldSFX::PlayRandomReaction(CrowdReactionType type, float, float, int, float)
{
    zkCallTrace::Record("cWorldSFX::PlayRandomReaction", static_cast<float>(type));
    return NewHandle();
}

void Audio::cCharacterSFX::SetSFX(const SoundPropAccessor* accessor)
{
    zkCallTrace::Record("cCharacterSFX::SetSFX");
    mpSoundPropAccessor = accessor;
}

void Audio::cCharacterSFX::SetupSFX(const SoundPropAccessor* accessor)
{
    zkCallTrace::Record("cCharacterSFX::SetupSFX");
    mpSoundPropAccessor = accessor;
}

u32 Audio::cCharacterSFX::Play(const SoundAttributes& request)
{
    zkCallTrace::Record("cCharacterSFX::Play", static_cast<float>(request.mu_Type));
    mLastRequest = request;
    return HasType(request) ? NewHandle() : GetSndIDError();
}

void Audio::cCharacterSFX::Stop(eCharSFX sound, eSFXStopFlag)
{
    zkCallTrace::Record("cCharacterSFX::Stop", static_cast<float>(sound));
}

u32 Audio::cCharacterSFX::PlayRandomCharDialogue(CharDialogueType type, PosUpdateMethod, float, float)
{
    zkCallTrace::Record("cCharacterSFX::PlayRandomCharDialogue", static_cast<float>(type));
    return NewHandle();
}

void Audio::cCharacterSFX::StopPlayingRandomCharDialogue(CharDialogueType type)
{
    zkCallTrace::Record("cCharacterSFX::StopPlayingRandomCharDialogue", static_cast<float>(type));
}

void Audio::cCharacterSFX::StopPlayingAllRandomCharDialogue()
{
    zkCallTrace::Record("cCharacterSFX::StopPlayingAllRandomCharDialogue");
}

u32 Audio::cCharacterSFX::PlayRandomWalkFootstep(float volume, bool)
{
    zkCallTrace::Record("cCharacterSFX::PlayRandomWalkFootstep", volume);
    return NewHandle();
}

void Audio::cCharacterSFX::StopMovementLoop()
{
    zkCallTrace::Record("cCharacterSFX::StopMovementLoop");
}
