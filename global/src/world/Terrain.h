// Terrain types of the stadium, and the electric fence around the field. (Stand-in until the world lands.)
#pragma once

void TerrainInitialize();
// Nothing to prepare.
void InitializeElectricFence();
void FreeElectricFence();
