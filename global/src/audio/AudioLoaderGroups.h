// The audio loader's sound groups (AudioLoaderGroups.cpp): the bank's files and 43 groups, what each stage of the
// game keeps resident on the two sound stacks, and the property tables of the stadium's and the characters' players.
#pragma once

#include "engine/qorra/src/plataudio/PlatAudio.h"

class SoundPropAccessor;
namespace Audio {
class cCharacterSFX;
}

namespace AudioLoaderGroups {

constexpr u32 kNumGroups = 43;
// The permanent groups, pushed onto the primary stack in this order: crowd, stadium general, character general,
// goalkeepers, villain, the ten power-up groups, buttons.
constexpr u32 kPermanentOrder[] = {3, 4, 16, 17, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 2};

// The bank's files and the group table.
AudioFileData& FileData();
// Resolves each group's kit id from its define name (ignoring case); the first name not found ends the pass.
void SetupSoundGroups();
// Only when the primary stack is empty.
void LoadPermanentSoundGroups();
// Front-end groups 0 and 1 onto the secondary stack (those not there yet), and off again (1 first).
void LoadFEGroups();
void UnloadFEGroups();
// The HUD group, the stadium's surface and stadium groups, and the four character groups of the current game.
void LoadInGameAudioData();
void LoadStadiumSpecificSoundGroups(s32 stadium);
// Empties the secondary stack.
void UnloadInGameGroups();
// A character class's table on the stadium's floor (goalkeepers 13-21 and the villain 22 have their own); null
// for an unknown stadium or class.
const SoundPropAccessor* GetSoundPropTableFromPlayerStadium(s32 stadium, s32 cls);
// Binds every player of both teams to its table.
void SetupCharStadiumSoundTable();
// Binds the villain's player to his table on the current game's stadium.
void SetupVorgathStadiumSoundTable(Audio::cCharacterSFX& player);
s32 LoadedStadiumGroup();
s32 LoadedSurfaceGroup();

} // namespace AudioLoaderGroups
