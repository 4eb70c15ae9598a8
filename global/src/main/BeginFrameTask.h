// The first render task of every frame: frame timing, the cut-scene player and cameras, the graphics frame's
// start, the views' matrices, the per-frame render choices, the file-system service and the co-planar reference
// quad.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class glModel;

enum eModelSkinMethod { eModelSkin_Rigid = 0, eModelSkin_Blend = 1, eModelSkin_Both = 2 };

class BeginFrameTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Begin Frame"; }

    // Character skinning in play and in replays (from "Skinning" and "UserReplaySkinning").
    static eModelSkinMethod s_GameplaySkin;
    static eModelSkinMethod s_ReplaySkin;
};

// Projection and view matrices of every render view for this frame, and the particles' lighting callback.
// A view whose matrix cannot be allocated gets the invalid handle and is not drawn.
void SetupMatrices();
// The characters' skinning for this frame and the swap's retrace wait.
void SetupRenderInfo();
// The particles' lighting: each packet of `model` drawn point-lit by the world's player light ramp. Returns model.
glModel* cb_ParticleLighting(glModel* model);

// The projection aspect for the current state (width / height).
float GetRenderAspect();

// Render switches of the co-planar reference quad (never changed).
extern bool g_bCoPlanarRefVisible;
extern bool g_bCoPlanarDepthTest;
extern bool g_bCoPlanarDepthWrite;
