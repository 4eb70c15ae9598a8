// The random pad: presses buttons and moves sticks at random for unattended play, with per-mode chances read
// from the configuration store.
#pragma once

#include "engine/global/src/pad/GlobalPad.h"

constexpr int PAD_MONKEY_BUTTONS = 13; // bit indices 0 to 12; index 7 has no button but is drawn all the same

class PadMonkey : public cGlobalPad {
public:
    // Slot `pad`; every button chance 10 %. The connected chance is set by UpdateMonkeyState.
    explicit PadMonkey(int pad);

    // The chance in percent that the button of `mask` is down in an update. Masks outside bits 0 to 12 are
    // ignored.
    void SetButtonChance(int mask, float chance);

    bool IsConnected() override { return mConnected != 0; }
    bool IsPressed(int button, bool remap) override;
    f32 GetPressure(int button, bool remap) override;
    f32 GetPressureDerivative(int, bool) override { return 0.0f; }
    bool PlatJustPressed(int button, bool remap) override;
    bool PlatJustReleased(int button, bool remap) override;
    f32 GetButtonStateTime(int, bool) override { return 0.0f; }
    f32 AnalogLeftX() override { return mAnalogLeftX; }
    f32 AnalogLeftY() override { return mAnalogLeftY; }
    f32 AnalogRightX() override { return mAnalogRightX; }
    f32 AnalogRightY() override { return mAnalogRightY; }
    bool RumbleActive() override { return false; }
    void StartRumble(float, float, float) override {}
    void StopRumble() override {}
    // Draws a new state from zkDefaultSeed: 1 draw when not connected, else 1 + 13 + one per button down + 4.
    void Update(float dt) override;

    u8 mConnected = 0;
    f32 mButtonPressure[2][PAD_MONKEY_BUTTONS] = {};
    f32* mPreviousButtonPressure = mButtonPressure[0];
    f32* mCurrentButtonPressure = mButtonPressure[1];
    f32 mAnalogLeftX = 0.0f;
    f32 mAnalogLeftY = 0.0f;
    f32 mAnalogRightX = 0.0f;
    f32 mAnalogRightY = 0.0f;
    f32 mConnectedChance = 0.0f; // percent
    f32 mButtonChance[PAD_MONKEY_BUTTONS];

private:
    // Pressure of the button's bit index in one buffer; 0 for a mask outside bits 0 to 12.
    f32 Pressure(const f32* buffer, int button, bool remap) const;
};

// Re-reads the chances of the four random pads for `mode` (0 play, 1 front end) from the keys
// "<mode>_pad_monkey_<slot>/connected" (default 100) and ".../button_a" and the like (default 10), then updates
// each pad once. Does nothing unless random pads are on.
void UpdateMonkeyState(int mode);
