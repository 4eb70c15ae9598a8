// The crowd's mood model. (Stand-in until the audio lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

class CrowdMood {
public:
    // Reads the crowd-mood configuration (always, even without audio).
    static void ReadConfig();
    static void Init();
    static void Purge();
    // The crowd's low-pass filter (the slow motion's muffle): switched on or off, and its strength 0-0x3FFF.
    static void ActivateLPF(bool on);
    static void SetLPF(u16 value);
    static bool s_bConfigRead;
    static bool s_bLPFOn;
    static u16 s_uLPF;
};
