// The scene's screen effects as the match last asked for them, for the match's tests played without a world: the
// character drawn alone, the cut-in lighting, the darkening's target and the super shot's ball-and-nets drawing.
#pragma once

#include "global/src/ai/MatchScene.h"

class cCharacter;

struct FakeSceneEffects {
    static inline const cCharacter* drawnAlone = nullptr;
    static inline bool cutInLighting = false;
    static inline float darkeningTo = 0.0f;
    static inline bool hyperRendering = false;

    // Clears the state and installs the entries that keep it; ResetMatchScene() takes them out again.
    static void Install()
    {
        drawnAlone = nullptr;
        cutInLighting = false;
        darkeningTo = 0.0f;
        hyperRendering = false;
        g_matchScene.DrawOnlyCharacter = [](const cCharacter* only) { drawnAlone = only; };
        g_matchScene.SetShootToScoreLighting = [](bool on) { cutInLighting = on; };
        g_matchScene.FadeWorldDarkening = [](float, float to) { darkeningTo = to; };
        g_matchScene.SetHyperShootToScoreRendering = [](bool on) { hyperRendering = on; };
    }
};
