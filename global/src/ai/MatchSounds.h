// The sounds the match asks for, which the audio layer above it plays: the audio layer installs its entries at
// start-up (Audio::InstallMatchSounds), before the first match is loaded. Until then each default records its call
// on zkCallTrace and answers "none": nothing plays (-1), no voice is playing, audio counts as on, and a character's
// sound player is a silent one.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/audio/SoundAttributes.h"
#include "global/src/audio/SoundIDs.h"

class CharacterSounds;

// The effect players of the sounds that are not a character's: the ball and the stadium, the crowd, the front end
// and HUD, the power-ups.
enum class MatchSoundPlayer : u32 { Stadium = 0, Crowd, World, Powerup };

struct MatchSounds {
    // A request played by a player: a voice, an emitter handle, a delayed request's effect id, or -1.
    u32 (*Play)(MatchSoundPlayer player, const Audio::SoundAttributes& request);
    // A 2D sound of a world type: volume and panning 100 for the table's own, a delay of -1 for none.
    u32 (*PlayType)(MatchSoundPlayer player, eWorldSFX type, f32 volume, f32 delay, bool keepTrack, f32 panning);
    // Stops the most recent tracked sound of a type.
    void (*Stop)(MatchSoundPlayer player, u32 type);
    // Whether a player has been set up (its effect set is loaded).
    bool (*IsInited)(MatchSoundPlayer player);
    // One variant of a crowd reaction, played 2D; a voice or -1.
    u32 (*PlayRandomReaction)(CrowdReactionType reaction, f32 volume, f32 delay, s32 groupPriority,
                              f32 volAdjustment);
    // Stops a voice (false when it was not playing); whether a voice still plays.
    bool (*StopSFX)(u32 voice);
    bool (*IsSFXPlaying)(u32 voice);
    // The slow motion's low-pass filter: a fade from `start` to `end` (0-1) over `duration` seconds after `delay`,
    // and the two fades timed by the match's tuning.
    void (*FadeFilter)(f32 start, f32 end, f32 duration, f32 delay);
    void (*FadeFilterToFullStrength)();
    void (*FadeFilterFromCurrentToZero)();
    // The animation scripts' sounds by type name (`charClass` a NisCharacterClass); a voice or -1.
    u32 (*PlayWorldSFXbyStr)(const char* name, f32 volume, f32 delay, bool is3D, bool keepTrack,
                             const zkVector3* pPos, const zkVector3* pDir);
    void (*StopWorldSFXbyStr)(const char* name);
    u32 (*PlayCharSFXbyStr)(const char* name, s32 charClass, f32 volume, f32 delay, bool is3D,
                            const zkVector3* pPos, const zkVector3* pDir);
    void (*StopCharSFXbyStr)(const char* name, s32 charClass);
    // The match's sound state reset for a new game or for a rematch.
    void (*ResetForNewGame)();
    void (*ResetForRematch)();
    // Audio is switched off for the run ("no_audio"): characters bind no sound tables.
    bool (*IsAudioDisabled)();
    // A new character's sound player, owned by the character (deleted through CharacterSounds).
    CharacterSounds* (*NewCharacterSounds)();
};

// The installed entries; the audio layer replaces them.
extern MatchSounds g_matchSounds;

// Puts every entry back to its default (start-up of tests).
void ResetMatchSounds();
