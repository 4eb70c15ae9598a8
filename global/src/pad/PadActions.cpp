// Pad creation, the action remap table and the rumble programs.
#include "global/src/pad/PadActions.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/qorra/src/pad/PlatPad.h"
#include "global/src/pad/PadMonkey.h"

#include <iterator>
#include <new>

// Builds the four pads, gives them the action-to-button table and plays timed motor programs on
// them. InitPads fills cPadManager's slots with random or console pads and installs the table,
// whose rows must stay in ePadActions order because the action is the index. BeginRumbleAction
// only arms the state in rumbleActionState for the pad's slot; UpdateRumbleActions then counts
// down its wait and hands the current step to ExecuteStep, which drives the motor.
s32 g_pPadRemapArray[PAD_NUM_ACTIONS] = {
    PAD_TRIGGER_R,    // PAD_CAMERA_UP
    PAD_TRIGGER_L,    // PAD_CAMERA_DOWN
    PAD_BUTTON_UP,    // PAD_CAMERA_ZOOM_IN
    PAD_BUTTON_DOWN,  // PAD_CAMERA_ZOOM_OUT
    PAD_BUTTON_DOWN,  // PAD_ENTER_REPLAY
    PAD_TRIGGER_L,    // PAD_REPLAY_REVERSE
    PAD_TRIGGER_R,    // PAD_REPLAY_FORWARD
    PAD_BUTTON_A,     // PAD_SKIP_PRESENTATION
    PAD_TRIGGER_Z,    // PAD_TOGGLE_TWEAKER
    PAD_BUTTON_A,     // PAD_TWEAKER_ACCEL
    PAD_BUTTON_B,     // PAD_TWEAKER_BACK
    PAD_BUTTON_LEFT,  // PAD_DPAD_LEFT
    PAD_BUTTON_RIGHT, // PAD_DPAD_RIGHT
    PAD_BUTTON_UP,    // PAD_DPAD_UP
    PAD_BUTTON_DOWN,  // PAD_DPAD_DOWN
    PAD_BUTTON_A,     // PAD_NEXT_ANIM
    PAD_BUTTON_B,     // PAD_PREV_ANIM
    PAD_BUTTON_X,     // PAD_NEXT_MODEL
    PAD_BUTTON_Y,     // PAD_PREV_MODEL
    PAD_BUTTON_START, // PAD_START_STOP_ANIM
    PAD_TRIGGER_R,    // PAD_TURBO
    PAD_TRIGGER_L,    // PAD_AIM
    PAD_BUTTON_X,     // PAD_USE
    PAD_TRIGGER_Z,    // PAD_TOGGLE_POWERUP
    PAD_BUTTON_Y,     // PAD_HIT
    PAD_BUTTON_B,     // PAD_SLIDE_ATTACK
    PAD_BUTTON_A,     // PAD_SWITCH
    PAD_BUTTON_A,     // PAD_PASS
    PAD_BUTTON_B,     // PAD_SHOOT
    PAD_BUTTON_Y,     // PAD_DEKE
    PAD_BUTTON_Y,     // PAD_DEKE_LEFT
    PAD_BUTTON_Y,     // PAD_DEKE_RIGHT
    PAD_TRIGGER_R,    // PAD_RESET_PLAYER_HOLD
    PAD_BUTTON_START, // PAD_RESET_PLAYER_PRESS
    PAD_TRIGGER_Z,    // PAD_SWITCH_STADIUM
    PAD_TRIGGER_Z,    // PAD_SWITCH_CAMERA
    PAD_BUTTON_START, // PAD_START
    PAD_BUTTON_START, // PAD_NONE
};

bool g_bEnableQorraPadMonkey = false;
RumbleActionState rumbleActionState[4] = {};

namespace {

const RumbleOp opArraySmallContact[] = {{eROP_RUMBLE_ON, 70}, {eROP_END, 0}};
const RumbleOp opArrayMediumContact[] = {{eROP_RUMBLE_ON, 222}, {eROP_END, 0}};
const RumbleOp opArraySolidContact[] = {{eROP_RUMBLE_ON, 500}, {eROP_END, 0}};
const RumbleOp opArrayShotContact[] = {{eROP_RUMBLE_ON, 333}, {eROP_END, 0}};
const RumbleOp opArrayShootToScoreContact[] = {{eROP_RUMBLE_ON, 500}, {eROP_END, 0}};

const RumbleOp* const presetPrograms[] = {
    opArraySmallContact, opArrayMediumContact, opArraySolidContact, opArrayShotContact, opArrayShootToScoreContact,
};
// Catches a missing or extra program, but not a wrong order: the preset value is used directly as
// the index.
static_assert(std::size(presetPrograms) == eRP_NUM_PRESETS);

void FreePad(int slot)
{
    cGlobalPad* pad = cPadManager::m_aPads[slot];
    if (!pad)
        return;
    // The pads are built with placement new in zkMalloc memory, so the destructor is called by
    // hand before zkFree.
    pad->~cGlobalPad();
    zkFree(pad);
    cPadManager::m_aPads[slot] = nullptr;
}

// Runs the step at nCurrentOpIndex. At most one step starts per call.
void ExecuteStep(RumbleActionState& state, cGlobalPad* pad)
{
    const RumbleOp& op = state.opArray[state.nCurrentOpIndex];
    switch (op.code) {
    case eROP_RUMBLE_ON:
        if (op.uValue != 0) {
            // Milliseconds become seconds to match dt: 70 gives 0.07. The index stays on this step
            // during the wait; UpdateRumbleActions advances it when the time is up.
            state.fWaitTimer = static_cast<f32>(op.uValue) / 1000.0f;
            state.bWaiting = 1;
            pad->StartRumble(state.fWaitTimer, 0.0f, 0.0f);
        } else {
            ++state.nCurrentOpIndex;
        }
        break;
    case eROP_RUMBLE_OFF:
        // Stops the motor first; a nonzero value then holds the pause before the next step.
        pad->StopRumble();
        if (op.uValue != 0) {
            state.fWaitTimer = static_cast<f32>(op.uValue) / 1000.0f;
            state.bWaiting = 1;
        } else {
            ++state.nCurrentOpIndex;
        }
        break;
    case eROP_END:
        pad->StopRumble();
        state.bActive = 0;
        state.opArray = nullptr;
        break;
    }
}

} // namespace

void InitPads()
{
    // Read before the loop, because it decides which class fills the slots and whether
    // UpdateMonkeyState acts.
    g_bEnableQorraPadMonkey = Config::Global().Get<bool>("enable_pad_monkey", false);
    InitPlatPad();
    for (int slot = 0; slot < 4; ++slot) {
        // Pads live for the whole run; a second call (tests) replaces them.
        FreePad(slot);
        cGlobalPad* pad;
        if (g_bEnableQorraPadMonkey) {
            pad = new (zkMalloc(sizeof(PadMonkey), 8, false)) PadMonkey(slot);
        } else {
            cPlatPad* platPad = new (zkMalloc(sizeof(cPlatPad), 8, false)) cPlatPad;
            platPad->m_nPadNum = slot;
            platPad->m_bMapLeftAnalogToDPad = 0;
            pad = platPad;
        }
        cPadManager::m_aPads[slot] = pad;
    }
    // Needs the slots filled: it looks up each pad and casts it to PadMonkey.
    UpdateMonkeyState(0);
    cPadManager::m_pRemapArray = g_pPadRemapArray;
    cPadManager::m_nRemapCount = PAD_NUM_ACTIONS;
    if (g_bEnableQorraPadMonkey)
        cPlatPad::m_bDisableRumble = true;
}

void BeginRumbleAction(eRumbleActionPreset preset, cGlobalPad* pad)
{
    if (!pad || preset < 0 || preset >= eRP_NUM_PRESETS)
        return;
    // m_nPadNum is used as the index as it stands, so it must be 0 to 3, as InitPads sets it.
    RumbleActionState& state = rumbleActionState[pad->m_nPadNum];
    state.bActive = 1;
    state.opArray = presetPrograms[preset];
    state.nCurrentOpIndex = 0;
    // Drops a wait left by the replaced program; otherwise the new first step would be skipped
    // when that timer ran out.
    state.bWaiting = 0;
}

void UpdateRumbleActions(float dt)
{
    for (int slot = 0; slot < 4; ++slot) {
        RumbleActionState& state = rumbleActionState[slot];
        cGlobalPad* pad = cPadManager::GetPad(slot);
        if (!state.bActive || !pad)
            continue;
        if (state.bWaiting) {
            state.fWaitTimer -= dt;
            if (state.fWaitTimer > 0.0f)
                continue;
            // With the 70 ms program and a dt of 1/60, the fifth update after the motor starts
            // takes the timer below zero, moves on to eROP_END and stops the motor in the same
            // call. Time left over is not carried into the next wait.
            ++state.nCurrentOpIndex;
            state.bWaiting = 0;
        }
        ExecuteStep(state, pad);
    }
}
