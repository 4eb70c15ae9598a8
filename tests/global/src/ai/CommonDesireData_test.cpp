// The desires' common records: one per desire, each drawing its selection chances from its own generators.
#include "global/src/ai/CommonDesireData.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Predicts a record's draw by drawing from a copy of its generator under the same seed, then
// compares histories to show which generators moved.
TEST(CommonDesireData, OneRecordPerDesireDrawingFromItsOwnGenerators)
{
    zkSRand(11);
    ResetAIRandomState();
    for (int d = 0; d < NUM_FIELDERDESIRES; ++d)
        EXPECT_EQ(d, GetCommonDesireData(static_cast<eFielderDesireState>(d))->m_DesireType);

    CommonDesireData* mark = GetCommonDesireData(FIELDERDESIRE_MARK);
    // Copied by value, so the draw below leaves the record's own generator where it was and both
    // make their draw from the same history.
    FilteredRandomReal expected = mark->m_RandomGenerator;
    const FilteredRandomReal shared = GetAIRandomState().mShared;
    const float r = expected.genrand();
    // Seeding again gives the record's draw the same random numbers the copy has just used.
    zkSRand(11);
    EXPECT_FLOAT_EQ(FGREATER(0.6f, r), mark->CalcFuzzyChance(0.6f));
    EXPECT_TRUE(std::equal(shared.m_hist, shared.m_hist + 5, GetAIRandomState().mShared.m_hist))
        << "the shared generator is not touched";
    EXPECT_TRUE(std::equal(mark->m_RandomGenerator.m_hist, mark->m_RandomGenerator.m_hist + 5, expected.m_hist));
    // A new generator has the history a reset leaves, so it stands for a record not drawn from
    // since.
    const FilteredRandomReal untouched;
    const FilteredRandomReal& hit = GetCommonDesireData(FIELDERDESIRE_HIT)->m_RandomGenerator;
    EXPECT_TRUE(std::equal(hit.m_hist, hit.m_hist + 5, untouched.m_hist)) << "nor another desire's";

    // Chances of one and zero have fixed outcomes whatever is drawn, so these need no seeding.
    EXPECT_TRUE(mark->CalcBoolChance(1.0f));
    EXPECT_FALSE(mark->CalcBoolChance(0.0f));
    ResetAIRandomState();
    EXPECT_TRUE(std::equal(mark->m_RandomGenerator.m_hist, mark->m_RandomGenerator.m_hist + 5, untouched.m_hist));
}

} // namespace
