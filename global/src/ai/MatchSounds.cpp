// The defaults of the match's sounds, before the audio layer installs its own.
#include "global/src/ai/MatchSounds.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/CharacterSounds.h"

namespace {

// A character's player before the audio layer is installed.
constexpr SilentCharacterSounds::Records kSilentRecords{"CharacterSounds::SetSFX",
                                                        "CharacterSounds::Play",
                                                        "CharacterSounds::Stop",
                                                        "CharacterSounds::StopPlayingAllTrackedSFX",
                                                        "CharacterSounds::StopMovementLoop",
                                                        "CharacterSounds::PlayRandomWalkFootstep",
                                                        "CharacterSounds::PlayRandomCharDialogue",
                                                        "CharacterSounds::StopPlayingRandomCharDialogue"};

// Gives the match silent sound entries, so it can call through g_matchSounds before there is
// audio. Nearly every entry leaves a trace record with at most one number from its arguments, then
// reports that nothing plays: the platform's error id for a start, false for a yes-or-no answer.
// NewCharacterSounds differs, handing out an object that takes its record names from
// kSilentRecords.
u32 Play(MatchSoundPlayer, const Audio::SoundAttributes& request)
{
    zkCallTrace::Record("MatchSounds::Play", static_cast<f32>(request.mu_Type));
    return PlatAudio::GetSndIDError();
}

// Has its own record name, so a trace tells it from Play even when both carry the same type.
u32 PlayType(MatchSoundPlayer, eWorldSFX type, f32, f32, bool, f32)
{
    zkCallTrace::Record("MatchSounds::PlayType", static_cast<f32>(type));
    return PlatAudio::GetSndIDError();
}

void Stop(MatchSoundPlayer, u32 type)
{
    zkCallTrace::Record("MatchSounds::Stop", static_cast<f32>(type));
}

// The answer is the same whichever player is asked about, and the record does not say which it
// was.
bool IsInited(MatchSoundPlayer)
{
    zkCallTrace::Record("MatchSounds::IsInited");
    return false;
}

u32 PlayRandomReaction(CrowdReactionType reaction, f32, f32, s32, f32)
{
    zkCallTrace::Record("MatchSounds::PlayRandomReaction", static_cast<f32>(reaction));
    return PlatAudio::GetSndIDError();
}

// The id is recorded as a float, which holds whole numbers exactly up to 16777216; above that,
// neighbouring ids can round to the same value in the trace.
bool StopSFX(u32 voice)
{
    zkCallTrace::Record("MatchSounds::StopSFX", static_cast<f32>(voice));
    return false;
}

bool IsSFXPlaying(u32 voice)
{
    zkCallTrace::Record("MatchSounds::IsSFXPlaying", static_cast<f32>(voice));
    return false;
}

// Only the start value is kept, so two fades from the same start with different remaining
// arguments leave equal records.
void FadeFilter(f32 start, f32, f32, f32)
{
    zkCallTrace::Record("MatchSounds::FadeFilter", start);
}

void FadeFilterToFullStrength()
{
    zkCallTrace::Record("MatchSounds::FadeFilterToFullStrength");
}

void FadeFilterFromCurrentToZero()
{
    zkCallTrace::Record("MatchSounds::FadeFilterFromCurrentToZero");
}

// The string is not recorded, so different sounds at one volume look alike in the trace. The
// pointers are never read, so null is fine here.
u32 PlayWorldSFXbyStr(const char*, f32 volume, f32, bool, bool, const zkVector3*, const zkVector3*)
{
    zkCallTrace::Record("MatchSounds::PlayWorldSFXbyStr", volume);
    return PlatAudio::GetSndIDError();
}

void StopWorldSFXbyStr(const char*)
{
    zkCallTrace::Record("MatchSounds::StopWorldSFXbyStr");
}

// The record carries the volume and not the class, while StopCharSFXbyStr records the class; the
// two cannot be paired by value.
u32 PlayCharSFXbyStr(const char*, s32, f32 volume, f32, bool, const zkVector3*, const zkVector3*)
{
    zkCallTrace::Record("MatchSounds::PlayCharSFXbyStr", volume);
    return PlatAudio::GetSndIDError();
}

void StopCharSFXbyStr(const char*, s32 charClass)
{
    zkCallTrace::Record("MatchSounds::StopCharSFXbyStr", static_cast<f32>(charClass));
}

void ResetForNewGame()
{
    zkCallTrace::Record("MatchSounds::ResetForNewGame");
}

void ResetForRematch()
{
    zkCallTrace::Record("MatchSounds::ResetForRematch");
}

// Leaves no trace record, unlike the other queries here. Answering false means callers that test
// this are not told to skip their sounds.
bool IsAudioDisabled()
{
    return false;
}

// Each call makes a new object on the heap, so callers do not share one; the record names are the
// same for all.
CharacterSounds* NewCharacterSounds()
{
    return new SilentCharacterSounds(kSilentRecords);
}

// The order matters: ResetForNewGame and ResetForRematch have the same signature, as do StopSFX
// and IsSFXPlaying, so a swap within either pair would go unnoticed by the compiler.
constexpr MatchSounds kDefaults{Play,
                                PlayType,
                                Stop,
                                IsInited,
                                PlayRandomReaction,
                                StopSFX,
                                IsSFXPlaying,
                                FadeFilter,
                                FadeFilterToFullStrength,
                                FadeFilterFromCurrentToZero,
                                PlayWorldSFXbyStr,
                                StopWorldSFXbyStr,
                                PlayCharSFXbyStr,
                                StopCharSFXbyStr,
                                ResetForNewGame,
                                ResetForRematch,
                                IsAudioDisabled,
                                NewCharacterSounds};

} // namespace

MatchSounds g_matchSounds = kDefaults;

// Only the table is replaced; character players already handed out stay as they are.
void ResetMatchSounds()
{
    g_matchSounds = kDefaults;
}
