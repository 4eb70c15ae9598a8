// The versus screen between the set-up screens and the loading screen: it holds the controllers while its slide
// plays once, then takes itself off the menu stack (and, in a friendly match, the stadium choice below it) and
// pushes the type-0 loading screen.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"

class LoadingTransitionScene : public BaseSceneHandler {
public:
    static constexpr s32 kInputLockId = 49;

    // Takes the front end's input for itself.
    LoadingTransitionScene();
    ~LoadingTransitionScene() override;

    // The slide plays once and holds.
    void SceneCreated() override;
    void Update(f32 dt) override;

private:
    bool mbLockHeld = false;
    bool mbLeft = false;
};
