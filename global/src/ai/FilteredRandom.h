// Random generators that look random to a player: each remembers its own last outputs and redraws or flips a
// fresh draw that would make a streak, a too-frequent value or a visible pattern. Each kind of decision owns its
// own generator (AIRandomState holds them), so each history describes one decision.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Booleans with a probability. The history holds the rarer outcome's view (1: the rarer outcome happened), so the
// same limits on alternations and runs serve chances below and above one half.
class FilteredRandomChance {
public:
    static constexpr int kHistory = 20;

    FilteredRandomChance();

    // True with about probability `chance`; 0 or less is always false and 1 or more always true (the history
    // still moves on). Draws from the shared seed (zkDefaultSeed).
    bool genrand(float chance);

    u8 m_hist[kHistory]; // oldest first
};

// Integers 0..n-1.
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

// Reals from 0 to 1: a filtered tenths digit plus a plain fraction, never within 0.02 of the last value, never
// three close together and never five in a strict rise or fall (unless 50 tries in a row fail).
class FilteredRandomReal {
public:
    static constexpr int kHistory = 5;
    static constexpr int kMaxTries = 50;

    FilteredRandomReal();

    float genrand();

    bool m_change = false; // true when the latest try was rejected
    float m_hist[kHistory]; // oldest first
    FilteredRandomRange m_filteredRandomRange; // the tenths digit

private:
    bool Rejected() const;
};
