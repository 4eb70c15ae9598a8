// The filtered generators.
#include "global/src/ai/FilteredRandom.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace {

// A ready-made past lets the limits and pattern tests work from the first call, without a special
// case for a short history. Each new generator starts from this same one.
constexpr u8 kInitialHistoryChance[FilteredRandomChance::kHistory] = {0, 1, 1, 1, 0, 0, 1, 1, 0, 0,
                                                                      0, 1, 0, 1, 0, 0, 1, 1, 0, 0};
constexpr int kInitialHistoryRange[FilteredRandomRange::kHistory] = {3, 8, 0, 6, 7, 9, 7, 0, 3, 5};
constexpr float kInitialHistoryReal[FilteredRandomReal::kHistory] = {0.9f, 0.3f, 0.1f, 0.4f, 0.6f};

// The chance generator's limits, indexed by the rarer outcome's probability in hundredths less one (0: 1 %,
// 49: 50 %). Each table is given as runs: {last index of the run, value}.
constexpr int kChanceLevels = 50;
struct Run {
    int last;
    int value;
};
// The index carries on from one run to the next, so {0, 2}, {8, 4} puts 2 at index 0 and 4 at
// indices 1 to 8. Runs must be in rising order and reach 49, since uncovered entries stay 0.
constexpr std::array<int, kChanceLevels> Expand(std::initializer_list<Run> runs)
{
    std::array<int, kChanceLevels> out = {};
    int i = 0;
    for (const Run& r : runs)
        for (; i <= r.last; ++i)
            out[static_cast<size_t>(i)] = r.value;
    return out;
}
constexpr auto kMaxAlternations = Expand({{0, 2}, {8, 4}, {14, 6}, {19, 8}, {24, 10}, {44, 12}, {49, 14}});
constexpr auto kMinAlternations = Expand({{4, 0}, {12, 1}, {22, 4}, {29, 6}, {41, 8}, {44, 10}, {49, 12}});
constexpr auto kMaxTrueRun = Expand({{9, 1}, {33, 2}, {49, 3}});
constexpr auto kMaxFalseRun =
    Expand({{6, 25}, {9, 15}, {12, 14}, {16, 12}, {26, 10}, {34, 7}, {36, 6}, {41, 5}, {46, 4}, {49, 3}});
static_assert(kMaxFalseRun[49] == 3 && kMaxAlternations[0] == 2 && kMinAlternations[45] == 12);

// rand()'s largest value maps just past 1 (1.00003) before the clamp.
constexpr float kRandToUnit = 3.0519441e-05f;

} // namespace

FilteredRandomChance::FilteredRandomChance()
{
    std::copy(kInitialHistoryChance, kInitialHistoryChance + kHistory, m_hist);
}

bool FilteredRandomChance::genrand(float chance)
{
    u8* h = m_hist;
    // Drops the oldest entry and frees the last slot for the new draw. From here on h[18] is the
    // previous outcome, which the corrections below rely on.
    std::copy(h + 1, h + kHistory, h);
    u8& newest = h[kHistory - 1];
    if (chance <= 0.0f) {
        newest = 0;
        return false;
    }
    if (chance >= 1.0f) {
        newest = 1;
        return true;
    }

    const bool inverted = chance > 0.5f;
    const float rare = inverted ? 1.0f - chance : chance;
    // Chances of 0.3 and 0.7 share the row for 30 hundredths, index 29. The clamp keeps chances
    // too small for one hundredth on the first row.
    const int i = std::clamp(zkFloatToInt<s32>(100.0f * rare + 0.5f) - 1, 0, kChanceLevels - 1);
    const float threshold = inverted ? rare - 0.000001f : rare;
    newest = zkRandomf(1.0f, &zkDefaultSeed) <= threshold ? 1 : 0;

    // The count includes the fresh draw. At an even chance 12 to 14 changes are allowed among the
    // 19 neighbouring pairs, so a fifteenth forces a repeat of the previous outcome and a count of
    // 11 forces a change.
    int alternations = 0;
    for (int k = 1; k < kHistory; ++k)
        alternations += h[k] != h[k - 1] ? 1 : 0;
    if (alternations > kMaxAlternations[static_cast<size_t>(i)])
        newest = h[18];
    else if (alternations < kMinAlternations[static_cast<size_t>(i)])
        newest = static_cast<u8>(1 - h[18]);

    // Runs are measured after the alternation correction and can overrule it: at an even chance a
    // fourth equal outcome in a row is flipped.
    int run = 1;
    for (int k = kHistory - 2; k >= 0 && h[k] == newest; --k)
        ++run;
    if (newest == 1 && run > kMaxTrueRun[static_cast<size_t>(i)])
        newest = 0;
    else if (newest == 0 && run > kMaxFalseRun[static_cast<size_t>(i)])
        newest = 1;

    // Near-even chances also avoid visible patterns: four outcomes that repeat the four before
    // them, and three of one kind followed by three of the other. These corrections have the last
    // word, as the limits above are not tested again.
    if (chance >= 0.4f && chance <= 0.6f) {
        if (std::equal(h + 16, h + 20, h + 12))
            newest = static_cast<u8>(1 - newest);
        static constexpr u8 kRise[6] = {1, 1, 1, 0, 0, 0};
        static constexpr u8 kFall[6] = {0, 0, 0, 1, 1, 1};
        if (std::equal(h + 14, h + 20, kRise))
            newest = 1;
        else if (std::equal(h + 14, h + 20, kFall))
            newest = 0;
    }
    // Turns the rarer outcome's view back into the caller's: at chance 0.7 a stored 0 means the
    // common outcome, which is true.
    return inverted ? newest == 0 : newest == 1;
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
    // When all 50 tries are rejected the last draw stands, so the result is still in range but may
    // break the rules.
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

    // The count includes the fresh draw, so with n of 10 a value may fill at most 3 of the 10
    // places; fewer possible values need a looser limit.
    const int limit = n >= 8 ? 3 : n >= 5 ? 4 : 5;
    if (std::count(h, h + kHistory, v) > limit)
        return true;

    if (n >= 7) {
        // Refuses counting up or down by ones: 3, 4, 5 is enough with 7 or more values, while
        // smaller ranges, where this happens easily, need four in a row.
        if ((h[7] == v + 2 && h[8] == v + 1) || (h[7] == v - 2 && h[8] == v - 1))
            return true;
    } else if ((h[6] == v + 3 && h[7] == v + 2 && h[8] == v + 1) || (h[6] == v - 3 && h[7] == v - 2 && h[8] == v - 1)) {
        return true;
    }

    // Refuses five draws in a row from the same half. For n of 9 the halves are 0 to 3 and 4 to 8.
    if (n >= 9) {
        const bool allLow = std::all_of(h + 5, h + kHistory, [half](int x) { return x < half; });
        const bool allHigh = std::all_of(h + 5, h + kHistory, [half](int x) { return x >= half; });
        if (allLow || allHigh)
            return true;
    }

    // Two pairs side by side, such as 4, 4, 7, 7. It matters only when the run limit allows a
    // repeat at all.
    if (v == h[8] && h[7] == h[6])
        return true;
    if (n >= 4 && v == h[7] && h[8] == h[6])
        return true;

    if (n >= 6) {
        // Compares the last three values with the three found L places earlier, first in the same
        // order, then mirrored: with L of 4, the sequence 1, 2, 3, x, 3, 2, 1 is refused. L stops
        // at 6, which reads back to h[1].
        for (int L = 3; L <= 6; ++L) {
            if (h[7] == h[7 - L] && h[8] == h[8 - L] && h[9] == h[9 - L])
                return true;
            if (h[7] == h[9 - L] && h[8] == h[8 - L] && h[9] == h[7 - L])
                return true;
        }
    }
    return false;
}

FilteredRandomReal::FilteredRandomReal()
{
    std::copy(kInitialHistoryReal, kInitialHistoryReal + kHistory, m_hist);
}

float FilteredRandomReal::genrand()
{
    std::copy(m_hist + 1, m_hist + kHistory, m_hist);
    float& newest = m_hist[kHistory - 1];
    for (int tries = 0; tries < kMaxTries; ++tries) {
        // The digit generator moves its own history on with each try, so digits of rejected reals
        // count in its filtering too.
        const int tenths = m_filteredRandomRange.genrand(10);
        // Only the very first digit runs with the range's initial limit: later digits may repeat once.
        m_filteredRandomRange.m_repeatingRunLength = 2;
        // The digit picks the tenth and the fraction a place within it: digit 7 with fraction 0.25
        // gives 0.725.
        const float value =
            0.1f * (static_cast<float>(tenths) + static_cast<float>(zkRand()) * kRandToUnit);
        newest = std::min(value, 1.0f);
        m_change = Rejected();
        if (!m_change)
            break;
    }
    return newest;
}

bool FilteredRandomReal::Rejected() const
{
    const float* h = m_hist;
    auto near = [](float a, float b) { return a - b >= -0.1f && a - b <= 0.1f; };
    // All three pairs are needed: 0.30, 0.39, 0.48 has close neighbours but ends 0.18 apart, so it
    // passes.
    if (near(h[2], h[3]) && near(h[3], h[4]) && near(h[2], h[4]))
        return true;
    if (std::fabs(h[4] - h[3]) <= 0.02f)
        return true;
    const bool rising = h[0] < h[1] && h[1] < h[2] && h[2] < h[3] && h[3] < h[4];
    const bool falling = h[0] > h[1] && h[1] > h[2] && h[2] > h[3] && h[3] > h[4];
    return rising || falling;
}
