// The first render task of every frame: frame timing, the cut-scene player and cameras, the graphics frame's
// start, the views' matrices, the per-frame render choices and the file-system service.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

enum eModelSkinMethod { eModelSkin_Rigid = 0, eModelSkin_Blend = 1, eModelSkin_Both = 2 };

class BeginFrameTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Begin Frame"; }

    // Character skinning in play and in replays (from "Skinning" and "UserReplaySkinning").
    static eModelSkinMethod s_GameplaySkin;
    static eModelSkinMethod s_ReplaySkin;
};
