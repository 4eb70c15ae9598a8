// Front-end input: the menus' view of the controllers (just pressed, auto-repeating, connected) for one pad or
// any of the four, answered only for the scene that holds the top exclusive input lock (every scene when none is
// held). Held buttons repeat after an initial delay at a fixed interval, the way menu cursors move. Reached
// through g_pFEInput; frame thread only.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class BaseSceneHandler;

enum eFEINPUT_PAD : s32 {
    FE_PAD1_ID = 0,
    FE_PAD2_ID = 1,
    FE_PAD3_ID = 2,
    FE_PAD4_ID = 3,
    FE_ALL_PADS = 8 // any of the four; 4 to 7 name no controller and answer false
};

struct InputLockEntry {
    BaseSceneHandler* m_pBaseSceneHandler = nullptr;
    s32 m_customID = -1; // kept with the lock for its owner; not read here
};

// Auto-repeat state of one controller's twelve buttons (index j for the mask bit 1 << j).
struct FEPadData {
    static constexpr int kButtons = 12;
    f32 fButtonInitialDelay[kButtons];        // seconds held before the first repeat
    f32 fButtonRepeatRate[kButtons];          // seconds between repeats
    f32 fButtonTimeSinceLastRepeat[kButtons]; // held time at the last pulse; 0 while released
    bool bIsPressed[kButtons];                // pulse of this frame
};
extern FEPadData g_aFEPadData[4];

class FEInput {
public:
    static constexpr s32 kMaxLocks = 4;

    // Empties the lock stack and resets.
    FEInput();
    virtual ~FEInput() = default;

    // Puts the one instance into its starting state (every pad enabled, no locks).
    static void Initialize();
    // Every pad enabled, no locks, input allowed, stick-to-direction mapping off and every delay, interval and
    // pulse zero.
    void Reset();

    // A fifth lock, or a pop of an empty stack, is refused with an "Error: " line.
    void PushExclusiveInputLock(BaseSceneHandler* handler, s32 customID);
    // Removes the top lock, whoever asks (the argument is not consulted).
    void PopExclusiveInputLock(BaseSceneHandler* handler);
    bool HasInputLock(BaseSceneHandler* handler) const;
    s32 GetInputLockDepth() const { return m_InputLockDepth; }
    // Called by the scene manager before each scene's update: queries answer while no lock is held or the
    // scene holds the top one. The flag keeps its value after the walk.
    void EnableInputIfSceneHasFocus(BaseSceneHandler* handler);
    bool IsInputAllowed() const { return m_bInputAllowed; }

    // The left stick drives the direction pad of one controller or, with FE_ALL_PADS, of all four.
    void EnableAnalogToDPadMapping(s32 pad, bool enable);
    // Delay and interval (seconds) of the button the remap table gives for `action`, for one controller or all.
    // An action outside the table, or one whose mask has no button, is ignored.
    void SetAutoRepeatParams(s32 pad, s32 action, f32 initialDelay, f32 repeatInterval);
    // The auto-repeat pulses of the frame; once per frame.
    void Update(f32 dt);

    // With `remap`, `button` is an action of the remap table, otherwise a button mask. FE_ALL_PADS asks pads 0
    // to 3 in order; the first that answers is written to *pOutPad (when given). False while input is not
    // allowed, for a disabled pad, and for an action outside the table.
    bool JustPressed(s32 pad, s32 button, bool remap, s32* pOutPad = nullptr) const;
    // Held, with the button's auto-repeat pulse this frame.
    bool IsAutoPressed(s32 pad, s32 button, bool remap, s32* pOutPad = nullptr) const;
    // FE_ALL_PADS: any of the four connected and enabled.
    bool IsConnected(s32 pad) const;
    // The same for one controller 0-3, in the form the game database's services take.
    static bool IsPadConnected(int pad);

private:
    using PadQuery = bool (FEInput::*)(s32 pad, s32 button, bool remap) const;
    // One pad, or the first of the four that answers (written to *pOutPad).
    bool Query(PadQuery one, s32 pad, s32 button, bool remap, s32* pOutPad) const;
    bool PadJustPressed(s32 pad, s32 button, bool remap) const;
    bool PadIsAutoPressed(s32 pad, s32 button, bool remap) const;

    InputLockEntry m_nExclusiveInputSceneHashIDStack[kMaxLocks];
    s32 m_InputLockDepth = 0;
    bool m_bEnableInput[4] = {true, true, true, true};
    bool m_bInputAllowed = true;
};

extern FEInput* g_pFEInput;
