// The AI's view of the four controllers.
#pragma once

class AIPadManager {
public:
    // Prepares the AI's pads (once at start-up).
    static void Startup();
    static bool s_bStarted;
};
