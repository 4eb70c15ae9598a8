// Terrain names and hashes.
#include "global/src/world/Terrain.h"

#include "engine/global/src/core/zkString.h"

#include <cstring>
#include <iterator>

namespace {

// Gives each terrain type its name and name hash, through two tables indexed by eTerrain. The
// names are constant, but the hashes stay 0 until TerrainInitialize has run.
const char* const g_TerrainNames[] = {"grass", "bluegrass", "concrete", "blueconcrete", "wood", "metal", "rubber"};
// Stops the build if the enum and the names differ in count; their order must be matched by hand.
static_assert(std::size(g_TerrainNames) == T_Num);
u32 g_TerrainTypeHashes[T_Num] = {};

bool InTable(eTerrain terrain)
{
    return terrain >= 0 && terrain < T_Num;
}

} // namespace

const char* GetTerrainName(eTerrain terrain)
{
    return InTable(terrain) ? g_TerrainNames[terrain] : nullptr;
}

u32 GetTerrainHash(eTerrain terrain)
{
    return InTable(terrain) ? g_TerrainTypeHashes[terrain] : 0;
}

eTerrain FindTerrainByName(const char* name)
{
    for (s32 i = 0; i < T_Num; ++i)
        if (name != nullptr && std::strcmp(name, g_TerrainNames[i]) == 0)
            return static_cast<eTerrain>(i);
    return T_Num;
}

void TerrainInitialize()
{
    for (s32 i = 0; i < T_Num; ++i)
        g_TerrainTypeHashes[i] = zkStringHash(g_TerrainNames[i]);
}
