// The crowd's mood model. (Stand-in until the audio lands.)
#pragma once

class CrowdMood {
public:
    // Reads the crowd-mood configuration (always, even without audio).
    static void ReadConfig();
    static void Init();
    static void Purge();
    static bool s_bConfigRead;
};
