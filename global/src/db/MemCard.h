// The memory card as the save code sees it.
#pragma once

class MemCard {
public:
    // Set once the memory-card library is started.
    static bool s_InitDone;
};
