// The console reset: the reset button and reset requests from anywhere restart the program at the start of the
// next frame, once the memory card is idle.
//
// The PC has no reset button: it is L, R, Z and Start held together on any connected controller, and the reset
// takes effect when they are let go. The restart itself is a hook: the game's re-enters the start-up (see
// RequestRestart in main.h); tests install one that records it.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/core/zkTypes.h"

class ResetTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Reset"; }

    // True while the reset button combination is held on a connected controller.
    static bool IsResetButtonHeld();

    // 0: no reset requested, 1: requested. Any code may request one by setting it to 1 when it is 0.
    static u32 s_ResetState;
    static bool s_ResetPressed; // the reset button was seen held
    static u32 s_ResetMode;     // reset kind: 0 restart (the only one used), 1 return to the system menu

    // The restart: called with the reset kind once the video is black. Null restores the default, which asks
    // the main loop to restart the program after the current pass.
    using RestartHook = void (*)(u32 mode);
    static void SetRestartHook(RestartHook hook);

    // The longest wait for a busy memory card, in video fields; after it the reset goes ahead (a save in
    // progress is written to a temporary file first, so the previous save survives).
    static constexpr u32 kCardWaitFields = 600;

    // Restores the load values of the statics (start of a restarted program).
    static void ResetStatics();
};

// The front end's reset combination: Start, X and B held together.
constexpr u32 kResetComboButtons = 0x1000 | 0x400 | 0x200;
// The reset button: L, R, Z and Start held together.
constexpr u32 kResetButtonCombo = 0x0040 | 0x0020 | 0x0010 | 0x1000;
