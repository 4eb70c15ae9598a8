// Screen wipes for the presentation: a named full-screen transition drawn over the game that covers the screen at
// its cut, so the picture behind it can change unseen. The transitions themselves (kinds, timing, drawing) are
// the screen-transition manager's; the wiper loads their data, starts one by name, tracks whether it still runs
// and scales its speed.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/transitions/ScreenTransition.h"

// The manager's callback while a wipe started by the wiper runs.
class WiperCallback : public ScreenTransitionCallback {
public:
    void TransitionFinished() override { mTransitionActive = false; }
    void TransitionProgressed(f32) override {}

    bool mTransitionActive = false; // a wipe started by the wiper is running
};

class Wiper {
public:
    // The one wiper. The first call creates the transition manager when there is none, loads the wipes' textures
    // "transitions/transitions.glt" and hands the manager the definitions "art/transitions/transitions.fx".
    static Wiper* Instance();
    void Initialize() {}

    // Starts the wipe whose name contains `name` and plays the swipe sound; "cut" only plays the sound. Nothing
    // while a wipe started here still runs. A name no transition matches is reported and starts nothing.
    void DoWipe(const char* name);
    // The running transition has passed its cut point.
    bool CutHasOccured() const;
    bool WipeInProgress() const { return sCallback.mTransitionActive; }
    // The frame's wipe, `dt` scaled by the configuration's "transitions/speed" (1 when missing).
    void Render(f32 dt);

    static WiperCallback sCallback;
};
