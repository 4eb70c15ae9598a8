// The game's controller set-up: the four pads (console or random), the game actions and their remap table, and
// the rumble presets with their motor programs.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class cGlobalPad;

// Game actions: pass one with remap = true to any cGlobalPad query. Several share a button.
enum ePadActions {
    PAD_CAMERA_UP,
    PAD_CAMERA_DOWN,
    PAD_CAMERA_ZOOM_IN,
    PAD_CAMERA_ZOOM_OUT,
    PAD_ENTER_REPLAY,
    PAD_REPLAY_REVERSE,
    PAD_REPLAY_FORWARD,
    PAD_SKIP_PRESENTATION,
    PAD_TOGGLE_TWEAKER,
    PAD_TWEAKER_ACCEL,
    PAD_TWEAKER_BACK,
    PAD_DPAD_LEFT,
    PAD_DPAD_RIGHT,
    PAD_DPAD_UP,
    PAD_DPAD_DOWN,
    PAD_NEXT_ANIM,
    PAD_PREV_ANIM,
    PAD_NEXT_MODEL,
    PAD_PREV_MODEL,
    PAD_START_STOP_ANIM,
    PAD_TURBO, // the R trigger: its pressure is the analog right trigger
    PAD_AIM,
    PAD_USE,
    PAD_TOGGLE_POWERUP,
    PAD_HIT,
    PAD_SLIDE_ATTACK,
    PAD_SWITCH,
    PAD_PASS,
    PAD_SHOOT,
    PAD_DEKE,
    PAD_DEKE_LEFT,
    PAD_DEKE_RIGHT,
    PAD_RESET_PLAYER_HOLD,
    PAD_RESET_PLAYER_PRESS,
    PAD_SWITCH_STADIUM,
    PAD_SWITCH_CAMERA,
    PAD_START,
    PAD_NONE, // holds the Start mask, not 0
    PAD_NUM_ACTIONS
};

// One button mask per action, in action order.
extern s32 g_pPadRemapArray[PAD_NUM_ACTIONS];

// Random pads instead of console pads; from "enable_pad_monkey" at start-up. Pad-driven debug controls stay off
// while it is set.
extern bool g_bEnableQorraPadMonkey;

enum eRumbleActionPreset : int {
    eRP_SMALL_CONTACT,
    eRP_MEDIUM_CONTACT,
    eRP_SOLID_CONTACT,
    eRP_SHOT_CONTACT,
    eRP_SHOOT_TO_SCORE_CONTACT,
    eRP_NUM_PRESETS
};

enum RumbleOpCode : int { eROP_RUMBLE_ON, eROP_RUMBLE_OFF, eROP_END };

// One step of a motor program; uValue in milliseconds.
struct RumbleOp {
    RumbleOpCode code;
    u32 uValue;
};

// A pad's running program.
struct RumbleActionState {
    u8 bActive;
    const RumbleOp* opArray; // null when none
    s32 nCurrentOpIndex;     // the step to execute next
    u8 bWaiting;
    f32 fWaitTimer; // seconds left of the wait
};

extern RumbleActionState rumbleActionState[4];

// Creates the four pads (random ones when "enable_pad_monkey" is true), clears the pad categories and installs
// the remap table. Once, at start-up, before the sampling callback is installed.
void InitPads();
// Starts `preset` on `pad`, replacing any program running there; the motor starts in the next
// UpdateRumbleActions. A null pad or an unknown preset is ignored.
void BeginRumbleAction(eRumbleActionPreset preset, cGlobalPad* pad);
// Steps the programs of the four pads; once a frame (the Plat Pad task) with the frame's dt in seconds.
void UpdateRumbleActions(float dt);
