// The world loader and the stadium table (the graphics loader is in GraphicsLoader.cpp), and the characters'
// loader. Each completes at once.
#include "global/src/world/WorldLoaders.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/WorldManager.h"
#include "platform/os/OS.h"

#include <cstdio>
#include <iterator>

// Turns the chosen stadium id into a level name, has WorldManager build and load that level as the
// current world, then gives that world a new NPC manager. The world step must run before the
// character step, which works on the current stadium and only reports an error when there is none.
// Next to this, one changeable terrain per stadium is kept, indexed by the same id as the constant
// table.
WorldLoader TheWorldLoader;
NPCLoader TheNPCLoader;

namespace {

struct StadiumEntry {
    const char* mpLevelName;
    eTerrain mStartTerrain;
};
// Rows are indexed by eStadiumID, so they must follow its order; the assertion below checks their
// number only.
const StadiumEntry kStadiums[] = {{"Zibbo_Stadium", T_Grass},  {"The_Palace", T_Grass},     {"Brumm_Vessa", T_Wood},
                                  {"Gorrik_Stadium", T_Concrete}, {"Jorvel_Stadium", T_BlueGrass},
                                  {"Super_Stadium", T_Metal}, {"Skarnhold", T_Metal}};
static_assert(std::size(kStadiums) == MAX_STADIUMS);
// Repeats the start terrains above so lookups work before any reset; a start terrain changed in
// one place must be changed in both.
eTerrain s_stadiumTerrain[MAX_STADIUMS] = {T_Grass, T_Grass, T_Wood, T_Concrete, T_BlueGrass, T_Metal, T_Metal};

bool InTable(eStadiumID stadium)
{
    return stadium >= 0 && stadium < MAX_STADIUMS;
}

} // namespace

bool WorldLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheWorldLoader");
    const eStadiumID stadium = GameInfoManager::Exists() ? GameInfoManager::Instance()->GetStadium() : STAD_ZIBBO_STADIUM;
    const char* level = GetStadiumFilename(stadium);
    if (level == nullptr || !WorldManager::LoadWorld(level, mTEMP_FOR_FE)) {
        // Nothing of a match works without its stadium: leave no half world and end the program.
        zkPrintf("Error: Failed to load the game world '%s'.\n", level != nullptr ? level : "");
        WorldManager::DestroyWorld();
        OSRequestQuitWithStatus(1);
    }
    return true;
}

const char* WorldLoader::GetStadiumFilename(eStadiumID stadium)
{
    return InTable(stadium) ? kStadiums[stadium].mpLevelName : nullptr;
}

void WorldLoader::SetStadiumTerrain(eStadiumID stadium, const char* terrain)
{
    if (!InTable(stadium))
        return;
    const eTerrain found = FindTerrainByName(terrain);
    if (found == T_Num)
        zkPrintf("Warning: stadium %s: pitch \"%s\" is not a terrain; the effects take it as grass\n",
                 kStadiums[stadium].mpLevelName, terrain != nullptr ? terrain : "");
    // An unknown name stores T_Num, so GetStadiumTerrain can return it for a valid id too.
    s_stadiumTerrain[stadium] = found;
}

eTerrain WorldLoader::GetStadiumTerrain(eStadiumID stadium)
{
    return InTable(stadium) ? s_stadiumTerrain[stadium] : T_Num;
}

void WorldLoader::ResetStadiumTerrains()
{
    for (s32 i = 0; i < MAX_STADIUMS; ++i)
        s_stadiumTerrain[i] = kStadiums[i].mStartTerrain;
}

bool NPCLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheNPCLoader");
    BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    if (stadium == nullptr) {
        zkPrintf("Error: no stadium to place its characters in\n");
        return true;
    }
    // A repeated load replaces the earlier manager, which is gone before the new one is
    // constructed; deleting null does nothing.
    delete stadium->mpNPCManager;
    stadium->mpNPCManager = new NPCManager;
    return true;
}
