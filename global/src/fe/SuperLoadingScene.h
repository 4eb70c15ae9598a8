// The loading screen. (Stand-in until the loading screen lands: a placeholder that acts on its first update.)
#pragma once

#include "global/src/fe/PlaceholderScene.h"

class SuperLoadingScene : public PlaceholderScene {
public:
    SuperLoadingScene() : PlaceholderScene(SCENE_SUPER_LOADING) {}
    // Type 0 (the menus' screen) requests the play state at its first update; type 1 (the match's, on the
    // overlay stack) pops itself at its first update in play, when it is the top entry there.
    void Update(f32 dt) override;

    int mType = 0;
    bool mbActed = false;
};
