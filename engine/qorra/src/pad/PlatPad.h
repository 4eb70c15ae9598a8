// The console pad: the sampling callback's pair of sample buffers, the two pad categories (default, once per
// frame; fixed update, once per simulation step) with their edges, hold times and rumble timers, and cPlatPad,
// which answers the cGlobalPad queries from them.
//
// Threading: the sampling callback runs on the main thread right after the video retrace (platform/pad), so the
// buffers and categories are only ever touched by the frame thread.
#pragma once

#include "engine/global/src/pad/GlobalPad.h"
#include "platform/pad/PAD.h"

constexpr int PAD_NUM_BUTTON_TIMES = 12; // bit indices 0 to 11 (Start has no hold time)

// One port's record in a category.
struct tQorraPad {
    f32 fAnalogLeftX;
    f32 fAnalogLeftY;
    f32 fAnalogRightX;
    f32 fAnalogRightY;
    f32 fTriggerLeft;
    f32 fTriggerRight;
    f32 fButtonStateTime[PAD_NUM_BUTTON_TIMES]; // seconds held, 0 while released
    f32 fButtonInitialDelay[PAD_NUM_BUTTON_TIMES]; // auto-repeat parameters: kept at zero, not read here
    f32 fButtonRepeatRate[PAD_NUM_BUTTON_TIMES];
    f32 fButtonTimeSinceLastRepeat[PAD_NUM_BUTTON_TIMES]; // zeroed on release
    f32 fRumbleTimer;  // seconds of rumble left
    u8 bRumbleActive;  // the motor was started through this category and its timer runs
    u8 bMapAnalogToDPad;
};

// A pad category, and (static) the sample buffers.
class PadStatus {
public:
    // Brings the category up to the newest accepted sample: scaled values, edges and hold times of ports without
    // error; ports without a controller are zeroed and reset; rumble timers count down on every port.
    void Update(float dt);
    // Every record, edge and previous word to zero.
    void Clear();

    tQorraPad m_QorraPads[PAD_MAX_CONTROLLERS];
    u16 m_JustPressed[PAD_MAX_CONTROLLERS];
    u16 m_JustReleased[PAD_MAX_CONTROLLERS];
    u16 m_PreviousButtons[PAD_MAX_CONTROLLERS];
    s8 m_PreviousErr[PAD_MAX_CONTROLLERS];

    static PADStatus s_A[PAD_MAX_CONTROLLERS];
    static PADStatus s_B[PAD_MAX_CONTROLLERS];
    static PADStatus* s_Current; // the newest accepted sample
    static PADStatus* s_Next;    // where the next read goes
};

// 0 default, 1 fixed update; padStatus is the active one.
extern PadStatus padCategories[2];
extern PadStatus* padStatus;
// Channel bits of ports 0 to 3 for PADReset.
extern const u32 g_nPadMasks[PAD_MAX_CONTROLLERS];

class cPlatPad : public cGlobalPad {
public:
    bool IsConnected() override;
    bool IsPressed(int button, bool remap) override;
    f32 GetPressure(int button, bool remap) override;
    f32 GetPressureDerivative(int button, bool remap) override;
    bool PlatJustPressed(int button, bool remap) override;
    bool PlatJustReleased(int button, bool remap) override;
    f32 GetButtonStateTime(int button, bool remap) override;
    f32 AnalogLeftX() override;
    f32 AnalogLeftY() override;
    f32 AnalogRightX() override;
    f32 AnalogRightY() override;
    bool RumbleActive() override;
    void StartRumble(float duration, float, float) override;
    void StopRumble() override;

    // Suppresses StartRumble (random pads, the rumble option, "no_pad_rumble").
    static bool m_bDisableRumble;
};

// The sampling callback: reads and clamps into s_Next; a transfer error on any port drops the whole sample;
// otherwise the buffers swap and pads that ask for it get direction-pad bits from their left stick.
void VBlankPadUpdate();
// Reads the controllers once into s_Current and clears both categories. Once, before the pads exist.
void InitPlatPad();
void UseDefaultPad();
void UseFixedUpdatePad();
// PadStatus::Update of the active category.
void UpdatePlatPad(float dt);

// Direction-pad bits for a left stick: eight 45-degree sectors starting at the axes and diagonals, counter-
// clockwise (0 up to 45 degrees is Right alone). A centred stick gives none.
u16 AnalogToDPadBits(s8 stickX, s8 stickY);
