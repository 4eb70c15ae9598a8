// The ten characters of a match and the character templates they are built from. Every character class has one
// row in a fixed table naming what the class loads from the disc (models, textures, skeleton, clips, triggers,
// body volumes, tuning, retarget list); a class is loaded once per match into a template that all its characters
// share. All goalkeeper classes share one template and differ only in their texture bundle.
#pragma once

#include "global/src/ai/AIEnums.h"
#include "global/src/ai/cCharacter.h"

struct AnimProperties;
class AnimRetargetList;
class CharacterPhysicsData;
class SoundPropAccessor;
class cAnimInventory;
class cPlayer;
class cSHierarchy;
template <typename T>
class cInventory;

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

// A loaded class.
struct tCharacterTemplate {
    u32 nCharacterModelID[2] = {}; // rigid, blended (0 when not loaded)
    u32 uAnimInventoryHashID = 0;  // lower-case hash of the clip bundle name
    bool bAnimInventoryCopy = false; // the animation inventory is another template's
    cInventory<cSHierarchy>* pHierarchyInventory = nullptr;
    cAnimInventory* pAnimInventory = nullptr;
    CharacterPhysicsData* pPhysicsData = nullptr;
    cInventory<AnimRetargetList>* pAnimRetargetListInventory = nullptr;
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
extern tCharacterTemplate* g_aCharacterTemplates[NUM_FIELDER_CLASSES];
extern tCharacterTemplate* g_GoalieTemplate;

// Names are built in buffers of this size; a name that does not fit is not looked for.
constexpr u32 kCharacterNameSize = 64;

// Builds the ten characters from both sides' chosen captains and sidekicks: 0-3 the home fielders (0 the
// captain), 4-7 the away fielders (4 the captain), 8 and 9 the goalkeepers. Creates the match's animation-tag
// interpreter first. Destroying them frees every template and the interpreter.
void CreateCharacters();
void DestroyCharacters();

// The builders CreateCharacters uses (the viewer flag makes plain players without AI or body).
cPlayer* CreateCharacter(int playerID, int side, eCharacterClass characterClass, bool forViewer);
cPlayer* CreateSidekick(int playerID, int side, eCharacterClass sidekick, eCharacterClass captain, bool forViewer);
cPlayer* CreateGoalie(eCharacterClass characterClass, bool forViewer);
// Loads one template from its row.
void CharacterLoadingGuts(tCharacterTemplate* tmpl, const tCharacterTemplateInfo& info, eCharacterClass characterClass,
                          bool forViewer);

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

// The goalkeeper class that goes with a captain class (ZIBBO_GOALIE for any class that leads no team).
eCharacterClass GoalieClassOfCaptain(eCharacterClass captain);
// The slot of `character` in g_pCharacters, -1 when it is not there.
int GetCharacterIndex(const cCharacter* character);
// The slot of a side's goalkeeper (8 for side 0, 9 otherwise), -1 when there is none.
int GetGoalieIndex(int side);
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
// The lower-case hash of a texture file name with everything up to the first '/' or '\' dropped and cut at the
// first '.' ("characters/zibbogoalie/zibbogoalie.glt" hashes "zibbogoalie/zibbogoalie"); a name without a
// separator hashes whole up to its '.'. 0 for a part of 100 characters or more.
u32 GoalieTextureID(const char* textureFilename);
