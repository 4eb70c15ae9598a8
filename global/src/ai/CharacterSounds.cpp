// The silent character sound player.
#include "global/src/ai/CharacterSounds.h"

#include "engine/global/src/core/zkCallTrace.h"

// Answers play requests with the sound error ID and starts no sound, after passing the type or
// volume to Record, which skips null names; the other arguments are ignored, so the trace shows
// one value per call.
u32 SilentCharacterSounds::Play(const Audio::SoundAttributes& request)
{
    Record(mRecords.pPlay, static_cast<f32>(request.mu_Type));
    return PlatAudio::GetSndIDError();
}

u32 SilentCharacterSounds::PlayRandomWalkFootstep(f32 volume, bool)
{
    Record(mRecords.pPlayRandomWalkFootstep, volume);
    return PlatAudio::GetSndIDError();
}

u32 SilentCharacterSounds::PlayRandomCharDialogue(CharDialogueType type, PosUpdateMethod, f32, f32)
{
    Record(mRecords.pPlayRandomCharDialogue, static_cast<f32>(type));
    return PlatAudio::GetSndIDError();
}

void SilentCharacterSounds::Record(const char* pName, f32 value)
{
    if (pName != nullptr)
        zkCallTrace::Record(pName, value);
}
