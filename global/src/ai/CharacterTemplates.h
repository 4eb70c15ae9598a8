// The ten characters of a match and the character templates they are built from. Every character class has one
// row in the template table (CharacterTemplateTables.h) naming what the class loads from the disc; a class is
// loaded once per match into a template that all its characters share. All goalkeeper classes share one template and
// differ only in their texture bundle.
#pragma once

#include "global/src/ai/AIEnums.h"
#include "global/src/ai/CharacterTemplateTables.h"
#include "global/src/ai/cCharacter.h"

class AnimRetargetList;
class CharacterPhysicsData;
class cAnimInventory;
class cPlayer;
class cSHierarchy;
template <typename T>
class cInventory;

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

extern tCharacterTemplate* g_aCharacterTemplates[NUM_FIELDER_CLASSES];
extern tCharacterTemplate* g_GoalieTemplate;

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

// The goalkeeper class that goes with a captain class (ZIBBO_GOALIE for any class that leads no team).
eCharacterClass GoalieClassOfCaptain(eCharacterClass captain);
// The slot of `character` in g_pCharacters, -1 when it is not there.
int GetCharacterIndex(const cCharacter* character);
// The slot of a side's goalkeeper (8 for side 0, 9 otherwise), -1 when there is none.
int GetGoalieIndex(int side);
// The lower-case hash of a texture file name with everything up to the first '/' or '\' dropped and cut at the
// first '.' ("characters/zibbogoalie/zibbogoalie.glt" hashes "zibbogoalie/zibbogoalie"); a name without a
// separator hashes whole up to its '.'. 0 for a part of 100 characters or more.
u32 GoalieTextureID(const char* textureFilename);
