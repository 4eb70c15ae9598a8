// The crowd's mood model.
#pragma once

class CrowdMood {
public:
    // Reads the crowd-mood configuration (always, even without audio).
    static void ReadConfig();
    static bool s_bConfigRead;
};
