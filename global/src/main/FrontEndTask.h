// The front end's frame: menu input, the reset combination, the kiosk build's idle reset, button-press
// statistics in play, the in-game front end, the scene manager and its resources.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

// Seconds without controller activity, counted only in the kiosk build.
extern float g_fIdleGameTime;

class FrontEndTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Front End"; }

    // Kiosk build only: 60 s without input return the front end to the title screen and restart a match.
    static void HandleKioskIdleReset(float dt);

    static constexpr float kIdleResetSeconds = 60.0f;
};
