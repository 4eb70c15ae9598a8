// Terrain types of the stadium's pitch.
#pragma once

#include "engine/global/src/core/zkTypes.h"

enum eTerrain : s32 {
    T_Grass = 0,
    T_BlueGrass,
    T_Concrete,
    T_BlueConcrete,
    T_Wood,
    T_Metal,
    T_Rubber,
    T_Num // the count; also what a name not in the table gives
};

// The name of a terrain ("grass", ...), or null outside 0 to 6.
const char* GetTerrainName(eTerrain terrain);
// zkStringHash of a terrain's name (0 outside 0 to 6); filled by TerrainInitialize.
u32 GetTerrainHash(eTerrain terrain);
// The terrain whose name equals `name` exactly, or T_Num.
eTerrain FindTerrainByName(const char* name);
// Fills the terrain hashes (at the start of every game state).
void TerrainInitialize();
