// Shared by the file system and the whole-file loads; not part of the engine's interface.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// How many more requests the queue can take right now.
u32 zkFileFreeRequestCount();
