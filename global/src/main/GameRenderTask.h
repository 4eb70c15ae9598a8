// The match's rendering: presentation, shader constants, the stadium's extras, the world and the moving actors
// from the interpolated render snapshot, the inventory's animation time, indicators and screen passes.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/core/zkTypes.h"
#include "global/src/render/RenderWorld.h"

// Render switches and values kept at their load values.
extern s32 g_LightMult;
extern f32 g_WarbleDivisor;
extern bool g_TexDetail, g_TexShadow, g_TexSelfIllum, g_TexGloss;
extern bool g_bWhiteDiffuse, g_bTexelDensity, g_bWarblePreview, g_bWarbleShow;

class GameRenderTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Game Render"; }

    // Clears the times the inventory's animation follows (start of a restarted program).
    static void ResetStatics();

    // Wall seconds spent in the task since the last reset (the match benchmark reports it: the cameras, the
    // indicators and the snapshot the simulation reads, with the draw-only parts).
    static double sfSeconds;

    // The same time by part, since the last reset. The frame lock, the presentation (cameras) and the inventory
    // with the indicators keep state the next frames read; the stadium's extras, the world, the screen passes and
    // the frame constants only fill the frame's render lists; the snapshot is blended and drawn, and in a replay
    // it also plays the replay on.
    struct Parts {
        double mfPresentation = 0.0; // the frame lock and the presentation
        double mfConstants = 0.0;    // shadow flags and frame constants
        double mfExtras = 0.0;       // jumbotron, crowd, flares, blinking
        double mfWorld = 0.0;        // the stadium
        double mfSnapshot = 0.0;     // the render snapshot: blend and draw (the characters, the ball)
        double mfInventory = 0.0;    // the inventory's animation, indicators, darkening, the meter
        double mfScreen = 0.0;       // depth of field, blur, warble, flash
    };
    static Parts sParts;
};
