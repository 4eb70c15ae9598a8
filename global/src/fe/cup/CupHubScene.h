// The cup hub. (Stand-in until the cup hub lands: a placeholder that keeps its flags.)
#pragma once

#include "global/src/fe/PlaceholderScene.h"

class CupHubScene : public PlaceholderScene {
public:
    CupHubScene(SceneList scene, bool doAnimations, bool allKnockoutAnimations)
        : PlaceholderScene(scene), mDoAnimations(doAnimations), mAllKnockoutAnimations(allKnockoutAnimations)
    {
    }

    bool mDoAnimations;
    bool mAllKnockoutAnimations;
    bool mDoAutoSave = false; // save the game once the hub shows
};

inline bool IsCupHubScene(s32 scene)
{
    return scene >= SCENE_CUP_STANDINGS && scene <= SCENE_TOURNAMENT_STANDINGS_FINAL_ANIM;
}
