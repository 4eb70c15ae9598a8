// The character template table: one row a character class, naming what the class loads from the disc (models,
// textures, skeleton, clips, triggers, body volumes, tuning, retarget list); the goalkeepers' looks; and the names
// built from them. The class-set generator reads them without the match (CharacterTemplates.h builds the match's
// characters from them).
#pragma once

#include "global/src/ai/AIEnums.h"

struct AnimProperties;
class SoundPropAccessor;

// One row of the template table.
struct tCharacterTemplateInfo {
    const char* szCharName; // lower case
    eClassTypes classType;
    const char* szModelFilename;        // the rigid model, under "art/"
    const char* szBlendedModelFilename; // under "art/"
    const char* szTextureFilename;      // the texture bundle, under "art/"
    const char* szTriggerFilename;      // compiled animation triggers
    void (*pTriggerCallback)(u32 trigger);
    const char* szHierarchyFilename; // skeleton file
    const char* szHierarchy;         // the skeleton's name inside it
    const AnimProperties* pAnimProperties;
    s32 nNumAnimProperties;
    const char* szAnimFilename; // clip bundle
    const char* szEffectsName;
    const SoundPropAccessor* pSFXPropAccessor; // the class's general sound property table
    const char* szPhysicsFilename;
    const char* szTweaksFilename;
    const char* szAnimRetargetFilename; // or null
};

// One goalkeeper look: its name, its texture bundle and whether the bundle was loaded in this match.
struct tGoalieTextureInfo {
    const char* szName;
    const char* szTextureFilename;
    bool bLoaded;
};

extern const tCharacterTemplateInfo g_aCharacterTemplateInfo[NUM_FIELDER_CLASSES];
extern const tCharacterTemplateInfo g_GoalieTemplateInfo;
extern tGoalieTextureInfo g_GoalieTextureInfo[NUM_GOALIE_CLASSES];

// Names are built in buffers of this size; a name that does not fit is not looked for.
constexpr u32 kCharacterNameSize = 64;

// The team-coloured texture set of a sidekick class under a captain class: the bundle to load, the file whose
// presence says the disc has it, the team-coloured texture and the sidekick's own texture it replaces.
struct tSidekickTextureNames {
    char szBundle[kCharacterNameSize];
    char szProbe[kCharacterNameSize];
    char szSwap[kCharacterNameSize];
    char szNormal[kCharacterNameSize];
};
// False when a name does not fit its buffer (reported).
bool GetSidekickTextureNames(eCharacterClass sidekick, eCharacterClass captain, tSidekickTextureNames* out);

constexpr bool IsFielderClass(eCharacterClass c)
{
    return c >= 0 && c < NUM_FIELDER_CLASSES;
}
constexpr bool IsGoalieClass(eCharacterClass c)
{
    return c >= VESSA_GOALIE && c < NUM_CHARACTER_CLASSES;
}
bool IsCaptain(eCharacterClass characterClass);
// The row's name of a fielder class, the look's name of a goalkeeper class, "" for any other value.
const char* GetCharacterName(eCharacterClass characterClass);
