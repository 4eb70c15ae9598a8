// Loader stand-ins (the graphics loader is in GraphicsLoader.cpp): each completes at once; the world loader makes
// a world current that holds the gameplay drawables (ball, power-up masters, goal nets) and sizes the goals.
#include "global/src/world/WorldLoaders.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/ai/PowerupAward.h"
#include "global/src/ai/cField.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/DrawableObject.h"
#include "global/src/world/WorldManager.h"

#include "engine/global/src/core/zkDebug.h"

#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

WorldLoader TheWorldLoader;
NPCLoader TheNPCLoader;

namespace {

struct StadiumEntry {
    const char* mpLevelName;
    eTerrain mStartTerrain;
};
const StadiumEntry kStadiums[] = {{"Zibbo_Stadium", T_Grass},  {"The_Palace", T_Grass},     {"Brumm_Vessa", T_Wood},
                                  {"Gorrik_Stadium", T_Concrete}, {"Jorvel_Stadium", T_BlueGrass},
                                  {"Super_Stadium", T_Metal}, {"Skarnhold", T_Metal}};
static_assert(std::size(kStadiums) == MAX_STADIUMS);
eTerrain s_stadiumTerrain[MAX_STADIUMS] = {T_Grass, T_Grass, T_Wood, T_Concrete, T_BlueGrass, T_Metal, T_Metal};

bool InTable(eStadiumID stadium)
{
    return stadium >= 0 && stadium < MAX_STADIUMS;
}

World s_world;
// The drawables the stand-in world loaded; the loader owns them.
std::vector<std::unique_ptr<DrawableModel>> s_loaded;

void AddLoaded(const char* name)
{
    s_loaded.push_back(std::make_unique<DrawableModel>());
    s_world.AddDrawableObject(zkStringLowerHash(name), s_loaded.back().get());
}
} // namespace

bool WorldLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheWorldLoader");
    WorldManager::s_World = &s_world;
    s_world.Clear();
    s_loaded.clear();
    // The ball and the master models the power-ups clone.
    static const char* const kModels[] = {"gameplay/ball",     "gameplay/greenpuck", "gameplay/redpuck",
                                          "gameplay/spikepuck", "gameplay/bluepuck",  "gameplay/slick",
                                          "gameplay/fusebug"};
    for (const char* name : kModels)
        AddLoaded(name);
    // The static goal nets, named after the stadium.
    const BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    for (const char* net : {"/NetMesh", "/NetMesh01"}) {
        char name[128];
        std::snprintf(name, sizeof(name), "%s%s", stadium->m_szBaseName != nullptr ? stadium->m_szBaseName : "", net);
        AddLoaded(name);
    }
    // The stadium's goals: 3 m wide, 1.8 m high, posts 6 cm thick standing on the goal line.
    cNet::SetNetDimensions(3.0f, 1.8f, 0.06f, 0.0f);
    cField::SetFieldDimensions(0.0f, 0.0f, 0.0f);
    // The stadium's power-up models, cloned from the masters once the world holds them.
    InitializePowerups();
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
    return true;
}
