// The controller calls the frame tasks make, until the controller layer takes them over: the pads of the four
// ports, the two update categories, rumble programs and the random pads' switch. Every call records itself on
// the call trace.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "global/src/pad/PadStartup.h"

// Button masks of the controller library.
enum : u32 {
    PAD_BUTTON_LEFT = 0x0001,
    PAD_BUTTON_RIGHT = 0x0002,
    PAD_BUTTON_DOWN = 0x0004,
    PAD_BUTTON_UP = 0x0008,
    PAD_TRIGGER_Z = 0x0010,
    PAD_TRIGGER_R = 0x0020,
    PAD_TRIGGER_L = 0x0040,
    PAD_BUTTON_A = 0x0100,
    PAD_BUTTON_B = 0x0200,
    PAD_BUTTON_X = 0x0400,
    PAD_BUTTON_Y = 0x0800,
    PAD_BUTTON_START = 0x1000
};

// One port's pad. A pad no one plugged in reports nothing.
class cGlobalPad {
public:
    virtual ~cGlobalPad() {}
    virtual bool IsConnected() { return false; }
    // Held now (button mask; `remap` selects a game action instead).
    virtual bool IsPressed(int /*button*/, bool /*remap*/) { return false; }
    // Pressed since the active category's previous update.
    virtual bool PlatJustPressed(int /*button*/, bool /*remap*/) { return false; }
    virtual f32 AnalogLeftX() { return 0.0f; }
    virtual f32 AnalogLeftY() { return 0.0f; }
    virtual f32 AnalogRightX() { return 0.0f; }
    virtual f32 AnalogRightY() { return 0.0f; }
    bool JustPressed(int button, bool remap) { return PlatJustPressed(button, remap); }

    s32 m_nPadNum = 0;
};

class cPadManager {
public:
    // Updates pads 0 to 3 in order and keeps the step.
    static void Update(float dt);
    // The pad of slot 0 to 3 (never null).
    static cGlobalPad* GetPad(int slot);

    static cGlobalPad* m_aPads[4];
    static f32 m_DeltaT;
};

class cPlatPad {
public:
    // Suppresses rumble on every console pad.
    static bool m_bDisableRumble;
};

// Random pads in every slot instead of the controllers.
extern bool g_bEnableQorraPadMonkey;

// Makes the per-frame category, respectively the fixed-step category, the active one.
void UseDefaultPad();
void UseFixedUpdatePad();
// Updates the active category from the newest controller sample.
void UpdatePlatPad(float dt);
// Steps the rumble programs of the four pads.
void UpdateRumbleActions(float dt);
// The random pads' chances: 0 for play, 1 for the front end.
void UpdateMonkeyState(int mode);
