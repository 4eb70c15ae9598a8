// The game's hooks into the graphics library: the persistent user-data blocks its packets carry.
#pragma once

#include "engine/global/src/gl/glModel.h"

// Once at start-up, after the graphics library is running: makes the co-planar, no-fog and no-rasterised-alpha
// blocks (persistent, no payload).
void glAppStartup();
// The blocks made by glAppStartup; null before it ran.
GLUserBlock* glAppGetCoPlanarUserData();
GLUserBlock* glAppGetNoFogUserData();
