// The in-game heads-up display's power-up icons. (Stand-in until the overlays land: swaps are recorded on the call
// trace with the side as value.)
#pragma once

class HUDOverlay {
public:
    // Swaps the two power-up icons shown for a team side.
    static void SwapPowerUps(int side);
    // Shows the power-up icons; posts event 89 (no record).
    static void DisplayPowerUps();
};
