// Saving and loading on the memory card. (Stand-in until the game database lands.)
#pragma once

class SaveLoad {
public:
    // True while a memory-card operation is in progress.
    static bool CardBusy() { return s_bBusy; }
    static bool s_bBusy;
};
