// A compact time value counted up or down by its owner: one unsigned count of 1/1024 s.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class Timer {
public:
    // Stores the seconds rounded to the nearest 1/1024 s; negative or NaN stores 0, too large the maximum.
    void SetSeconds(float seconds);
    float GetSeconds() const;
    // Adds `step` seconds (rounded as SetSeconds) and returns whether the time is at least `limit` seconds.
    // The sum is formed in single precision, so above 2^24 units (about 16,384 s) small steps are lost.
    bool Countup(float step, float limit);
    // Subtracts `step` seconds, stopping at 0, and returns whether the time is at most `limit` seconds.
    // A timer already at 0 returns true and is left alone.
    bool Countdown(float step, float limit);

    u32 m_uPackedTime = 0; // units of 1/1024 s
};
