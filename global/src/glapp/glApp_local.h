// What the game's start-up and its packet hooks share.
#pragma once

#include "engine/global/src/gl/glModel.h"

// Looks up the programs and textures the hooks use (once, at start-up).
void glApp_LookUpResources();
// The no-rasterised-alpha block made at start-up.
GLUserBlock* glApp_GetNoRasterizedAlphaUserData();
