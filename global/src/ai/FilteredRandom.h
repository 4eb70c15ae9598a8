// A random generator of integers 0..n-1 that looks random to a player: it remembers its last ten outputs and
// redraws a value that would make a streak, a too-frequent value or a visible pattern.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class FilteredRandomRange {
public:
    static constexpr int kHistory = 10;
    static constexpr int kMaxTries = 50;

    FilteredRandomRange();

    // 0..n-1. Below 3 or above 255 the engine's plain generator answers and the history is untouched; n below 1
    // gives 0.
    int genrand(int n);

    u32 m_repeatingRunLength = 1; // the longest run of one value allowed
    int m_hist[kHistory];         // oldest first

private:
    bool Rejected(int n) const;
};
