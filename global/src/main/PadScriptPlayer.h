// Plays a pad script (PadScript.h) on the scripted pad backend, a step before each frame: presses, holds and
// plugs set the ports the frame reads, and a wait looks at what the frames before it left (the top scene, the
// match's state, the pop-up shown) until it holds or its limit runs out.
#pragma once

#include "global/src/main/PadScript.h"
#include "platform/pad/PADScripted.h"

#include <vector>

class PadScriptPlayer {
public:
    enum Status : s32 { RUNNING, FINISHED, FAILED };

    // Installs its backend as the pads' source (every port unplugged until the script plugs it).
    PadScriptPlayer(std::vector<PadScriptCommand> script, bool drawing);
    // Gives the pads back to the previous source.
    ~PadScriptPlayer();
    PadScriptPlayer(const PadScriptPlayer&) = delete;
    PadScriptPlayer& operator=(const PadScriptPlayer&) = delete;

    // Runs the script up to the frame about to start. FINISHED after "end" or the last command; FAILED (with
    // "Error: pad script line N: waited F frames for X, top is Y") when a wait gives up. Both stay.
    Status Step();

    // The kind of the pop-up shown, or -1: by default the pop-up menu on top of the watched stack (null: none
    // shows).
    static s32 (*s_pShownPopup)();

    padScriptedBackend mPads;

private:
    void Next();

    std::vector<PadScriptCommand> mScript;
    size_t mAt = 0;
    u32 mTick = 0; // frames spent on the current command
    s32 mReadsSeen = 0;
    bool mDrawing;
    Status mStatus = RUNNING;
    padBackend* mpPrevious;
};
