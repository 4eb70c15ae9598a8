// Terrain and fence stand-in.
#include "global/src/world/Terrain.h"

#include "engine/global/src/core/zkCallTrace.h"

void TerrainInitialize()
{
    zkCallTrace::Record("TerrainInitialize");
}

void InitializeElectricFence()
{
    zkCallTrace::Record("InitializeElectricFence");
}

void FreeElectricFence()
{
    zkCallTrace::Record("FreeElectricFence");
}
