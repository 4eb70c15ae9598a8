// The filtered range generator.
#include "global/src/ai/FilteredRandom.h"

#include "engine/global/src/core/zkMath.h"

#include <algorithm>

namespace {
constexpr int kInitialHistoryRange[FilteredRandomRange::kHistory] = {3, 8, 0, 6, 7, 9, 7, 0, 3, 5};
}

FilteredRandomRange::FilteredRandomRange()
{
    std::copy(kInitialHistoryRange, kInitialHistoryRange + kHistory, m_hist);
}

int FilteredRandomRange::genrand(int n)
{
    if (n < 1)
        return 0;
    if (n < 3 || n >= 256)
        return static_cast<int>(zkRandom(static_cast<u32>(n), &zkDefaultSeed));
    std::copy(m_hist + 1, m_hist + kHistory, m_hist);
    for (int tries = 0; tries < kMaxTries; ++tries) {
        m_hist[9] = zkRand() % n;
        if (!Rejected(n))
            break;
    }
    return m_hist[9];
}

bool FilteredRandomRange::Rejected(int n) const
{
    const int* h = m_hist;
    const int v = h[9];
    const int half = n / 2;

    u32 run = 1;
    for (int i = 8; i >= 0 && h[i] == v; --i)
        ++run;
    if (run > m_repeatingRunLength)
        return true;

    const int limit = n >= 8 ? 3 : n >= 5 ? 4 : 5;
    if (std::count(h, h + kHistory, v) > limit)
        return true;

    if (n >= 7) {
        if ((h[7] == v + 2 && h[8] == v + 1) || (h[7] == v - 2 && h[8] == v - 1))
            return true;
    } else if ((h[6] == v + 3 && h[7] == v + 2 && h[8] == v + 1) || (h[6] == v - 3 && h[7] == v - 2 && h[8] == v - 1)) {
        return true;
    }

    if (n >= 9) {
        const bool allLow = std::all_of(h + 5, h + kHistory, [half](int x) { return x < half; });
        const bool allHigh = std::all_of(h + 5, h + kHistory, [half](int x) { return x >= half; });
        if (allLow || allHigh)
            return true;
    }

    if (v == h[8] && h[7] == h[6])
        return true;
    if (n >= 4 && v == h[7] && h[8] == h[6])
        return true;

    if (n >= 6) {
        for (int L = 3; L <= 6; ++L) {
            if (h[7] == h[7 - L] && h[8] == h[8 - L] && h[9] == h[9 - L])
                return true;
            if (h[7] == h[9 - L] && h[8] == h[8 - L] && h[9] == h[7 - L])
                return true;
        }
    }
    return false;
}
