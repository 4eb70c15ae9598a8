// The full-screen backgrounds under the menu screens (the friendly, main-menu, cup and super-cup backgrounds): no
// input, and a play mode for their slide: 1 loops it, 2 holds it, 3 leaves it as the layout authors it.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"

class BackgroundScene : public BaseSceneHandler {
public:
    enum PlayMode : s32 { PLAY_LOOP = 1, PLAY_HOLD = 2, PLAY_AS_AUTHORED = 3 };

    // A mode other than 3 is put on the active slide, which restarts at 0.
    void SceneCreated() override;
    // A requested mode (mDesiredPlayMode) differing from mPlayMode re-applies mPlayMode as SceneCreated does;
    // the request is never stored, so with mPlayMode at 3 it has no effect.
    void Update(f32 dt) override;

    s32 mPlayMode = PLAY_AS_AUTHORED;
    s32 mDesiredPlayMode = PLAY_AS_AUTHORED;

private:
    void ApplyPlayMode();
};
