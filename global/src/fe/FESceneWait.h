// The bounded wait for the front end's queued packages, used wherever the game must not go on with half-loaded
// screens (the state changes, the skipped legal pages).
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Passes of a wait before it gives up: each services the file system once and updates the scenes.
inline constexpr u32 kFrontEndSceneWaitPasses = 20000;

// Blocks until every pending front-end package has loaded, servicing the file system, the scene manager and the
// resource manager meanwhile. A package that never loads (missing or unreadable) ends the wait after
// kFrontEndSceneWaitPasses with an "Error: " naming `where`: the scenes stay invalid, so the front-end task keeps
// discarding frames instead of showing them half-loaded, and the game goes on rather than hanging. False on a
// timeout. Called while a wait runs (by a screen the wait creates), it only answers whether all scenes are valid:
// the running wait serves them.
bool WaitForFrontEndScenes(const char* where);
