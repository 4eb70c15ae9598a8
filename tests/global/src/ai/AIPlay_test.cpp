// A fielder's play: chosen by the strategy entity when there is none, timed, aborted and cleared, and turned into
// the fielder's desire by the play's entity.
#include "global/src/ai/AIPlay.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/scripts/FuzzyRules.h"
#include "global/src/ai/scripts/RootScript.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The strategy and play trees of these tests: what they queue is set by each test.
struct Trees {
    // The trees are plain functions without a context argument, so their settings and this counter
    // are static. The tests read the counter to see how often an update asked for a play.
    static inline int strategyCalls = 0;
    static inline eAIPlay play = AIPLAY_OFFENSE_WINGER_PASSIVE;
    static inline float playConfidence = 1.0f; // 0: no leaf
    static inline float playDuration = -1.0f;
    static inline bool abort = false;
    // SetUp does not restore this one; the test that lowers it sets it back to 0.7 itself.
    static inline float desireConfidence = 0.7f;

    static FuzzyVariant Strategy(cDecisionEntity* entity)
    {
        // Counted before the confidence is looked at, so a question that ends without a leaf
        // counts too.
        ++strategyCalls;
        FuzzyEval e;
        // With a confidence of 0 the block is not entered, no leaf is queued and the result names
        // no play.
        if (FuzzyBlock block{e, playConfidence})
            QueuePlayLeaf(e, *entity, play, playDuration);
        return e.Best();
    }
    static FuzzyVariant Play(cDecisionEntity* entity)
    {
        FuzzyEval e;
        FuzzyVariant where;
        where.SetVector({{{3, 4, 0}}});
        if (FuzzyBlock block{e, desireConfidence})
            QueueDesireLeaf(e, *entity, FIELDERDESIRE_RUN_TO_LOCATION, 2.5f, where);
        return e.Best();
    }
    static FuzzyVariant Abort(cDecisionEntity*)
    {
        FuzzyVariant v;
        v.SetBool(abort);
        return v;
    }
};

class AIPlayTest : public ::testing::Test {
protected:
    // The entity table is global, so all its functions are saved before the first is replaced.
    // Entity 0 is the strategy and play p sits at 1 + p; only the two plays used here get the test
    // trees, so a test must not choose a third.
    void SetUp() override
    {
        ResetAIRandomState();
        Trees::strategyCalls = 0;
        Trees::play = AIPLAY_OFFENSE_WINGER_PASSIVE;
        Trees::playConfidence = 1.0f;
        Trees::playDuration = -1.0f;
        Trees::abort = false;
        for (int i = 0; i < kNumDecisionEntities; ++i)
            mSaved[i] = {g_pDecisionEntities[i].m_pDTF, g_pDecisionEntities[i].m_pAF};
        g_pDecisionEntities[0].m_pDTF = Trees::Strategy;
        for (eAIPlay p : {AIPLAY_OFFENSE_WINGER_PASSIVE, AIPLAY_DEFENSE_MIDFIELD_AGGRESSIVE}) {
            g_pDecisionEntities[1 + p].m_pDTF = Trees::Play;
            g_pDecisionEntities[1 + p].m_pAF = Trees::Abort;
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < kNumDecisionEntities; ++i) {
            g_pDecisionEntities[i].m_pDTF = mSaved[i].first;
            g_pDecisionEntities[i].m_pAF = mSaved[i].second;
        }
        ResetAIRandomState();
    }

    std::pair<DecisionTreeFn, DecisionTreeFn> mSaved[kNumDecisionEntities]; // the table's own trees
    cFielder mFielder;
    // Starts without a play, so the first update has to ask the strategy. It points at mFielder,
    // which is therefore declared before it.
    AIPlay mPlay{&mFielder, AIPLAY_NULL, -1.0f};
};

} // namespace

TEST_F(AIPlayTest, TheFirstStepChoosesAPlayOfOneSecondByDefault)
{
    EXPECT_EQ(nullptr, mPlay.mpPlayDE);
    mPlay.Update(0.02f);
    EXPECT_EQ(AIPLAY_OFFENSE_WINGER_PASSIVE, mPlay.meCurrentPlay);
    EXPECT_EQ(GetDecisionEntity(DECISION_ENTITY_PLAY, AIPLAY_OFFENSE_WINGER_PASSIVE), mPlay.mpPlayDE);
    // The 0.02 s of the step that chose the play are not taken off it. The next step is, leaving 1
    // - 0.25 = 0.75, and the strategy is not asked again.
    EXPECT_EQ(1.0f, mPlay.mfPlayDuration) << "a duration of -1 gives a play of 1 s";
    mPlay.Update(0.25f);
    EXPECT_EQ(0.75f, mPlay.mfPlayDuration);
    EXPECT_EQ(1, Trees::strategyCalls);
}

TEST_F(AIPlayTest, APlayThatRunsOutIsReplacedInTheSameStep)
{
    Trees::playDuration = 0.5f;
    mPlay.Update(0.02f);
    EXPECT_EQ(0.5f, mPlay.mfPlayDuration);
    Trees::play = AIPLAY_DEFENSE_MIDFIELD_AGGRESSIVE;
    // Takes 0.75 from the 0.5 left. The overrun of 0.25 is not charged to the new play, which
    // starts with its full 0.5 s.
    mPlay.Update(0.75f); // past the end
    EXPECT_EQ(AIPLAY_DEFENSE_MIDFIELD_AGGRESSIVE, mPlay.meCurrentPlay);
    EXPECT_EQ(0.5f, mPlay.mfPlayDuration);
    EXPECT_EQ(2, Trees::strategyCalls);
}

TEST_F(AIPlayTest, AnAbortAsksTheStrategyAgainAndWithoutAChoiceThePlayStays)
{
    mPlay.Update(0.02f);
    Trees::abort = true;
    Trees::playConfidence = 0.0f; // the strategy reaches no leaf
    mPlay.Update(0.02f);
    EXPECT_EQ(2, Trees::strategyCalls);
    EXPECT_EQ(AIPLAY_OFFENSE_WINGER_PASSIVE, mPlay.meCurrentPlay) << "even the aborted play stays";
    Trees::playConfidence = 0.8f;
    Trees::play = AIPLAY_DEFENSE_MIDFIELD_AGGRESSIVE;
    // The abort is still on, so the strategy is asked a third time and now has an answer.
    mPlay.Update(0.02f);
    EXPECT_EQ(AIPLAY_DEFENSE_MIDFIELD_AGGRESSIVE, mPlay.meCurrentPlay);

    // Cleared: chosen again at the next update; a fielder that gets no play keeps asking every step.
    mPlay.ClearPlay();
    EXPECT_EQ(AIPLAY_NULL, mPlay.meCurrentPlay);
    EXPECT_EQ(nullptr, mPlay.mpPlayDE);
    Trees::abort = false;
    Trees::playConfidence = 0.0f;
    mPlay.Update(0.02f);
    mPlay.Update(0.02f);
    EXPECT_EQ(AIPLAY_NULL, mPlay.meCurrentPlay);
    // One first choice, two aborts and two updates without a play make five.
    EXPECT_EQ(5, Trees::strategyCalls);
}

TEST_F(AIPlayTest, ThePlaysChoiceStartsTheFieldersDesire)
{
    mPlay.CalculateNewDesire(); // no play yet: nothing
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, mFielder.m_eFielderDesireState);
    mPlay.Update(0.02f);
    Trees::desireConfidence = 0.0f;
    // There is a play now, but its tree reaches no leaf, so the fielder keeps the state he had.
    mPlay.CalculateNewDesire(); // no leaf: nothing
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, mFielder.m_eFielderDesireState);
    Trees::desireConfidence = 0.7f;
    mPlay.CalculateNewDesire();
    EXPECT_EQ(FIELDERDESIRE_RUN_TO_LOCATION, mFielder.m_eFielderDesireState);
    EXPECT_FLOAT_EQ(0.7f, mFielder.m_fDesireConfidence);
    const float duration = mFielder.m_tDesireDuration.GetSeconds();
    // The tree asked for 2.5 s and the jitter may move that by 0.3 either way; the extra
    // thousandth allows for rounding.
    EXPECT_TRUE(duration >= 2.2f - 1e-3f && duration <= 2.8f + 1e-3f) << duration << " (2.5 s jittered)";
    EXPECT_EQ(4.0f, mFielder.m_DesireCommonVars.v3DesiredPosition.y);
    EXPECT_EQ(TR_FAR_DISTANCE, mFielder.m_DesireCommonVars.turboRequest);
}
