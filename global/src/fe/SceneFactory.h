// The scene factory: one row per scene number with its package file and the handler it creates.
#pragma once

#include "global/src/fe/SceneList.h"

class BaseSceneHandler;

struct SceneEntry {
    SceneList mScene;
    const char* mpFileName;              // package file; null for OVERLAY_START
    BaseSceneHandler* (*mpCreate)();     // null: no handler
    const char* mpName;                  // the id's name, shown in reports
};

// The row of `scene`, or null for a number outside 0-69.
const SceneEntry* GetSceneEntry(s32 scene);
// The package file a push loads: the row's, or in the trade-show build the title's and the captain choice's
// own files. Null when the id has none.
const char* GetScenePushFileName(s32 scene, bool tradeShow);
// A new handler (global allocator) for `scene`, or null when the id has none.
BaseSceneHandler* CreateSceneHandler(s32 scene);
