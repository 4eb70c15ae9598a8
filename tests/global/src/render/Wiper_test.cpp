// The screen wiper: the sound and the running mark of a wipe, a second request while one runs, the "cut" without a
// transition, a name no wipe has, and the speed the configuration sets.
#include "global/src/render/Wiper.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/transitions/ScreenTransitionManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/transitions/TransitionTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// A one-second fade, and a sequence whose cut comes half-way through its two fades.
constexpr char kScript[] = "colourblend fade 1.0 0 0 0 0 0 0 0 1\n"
                           "sequence swipe\n"
                           "    colourblend 0.4 0 0 0 0 0 0 0 1\n"
                           "    colourblend 0.4 0 0 0 1 0 0 0 0\n"
                           "    cut_at 0.5\n"
                           "end\n";

// The running mark is static in Wiper and outlives the mWiper of a test, so it is cleared on both
// sides of each one. The sounds are counted from the call trace.
class WiperTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        zkCallTrace::Clear();
        zkCallTrace::Enable(true);
        Wiper::sCallback.mTransitionActive = false;
    }
    void TearDown() override
    {
        Wiper::sCallback.mTransitionActive = false;
        zkCallTrace::Enable(false);
        zkCallTrace::Clear();
        GraphicsFixture::TearDown();
    }
    // Counts since the trace was last cleared, which is in SetUp, so the numbers within a test add
    // up.
    static u32 Swipes() { return zkCallTrace::CountOf("gWorldSFX.Play"); }

    transition_test::ManagerHolder mManager{kScript};
    Wiper mWiper;
};

} // namespace

// "cut" still plays the wipe's sound but starts no transition, so whoever polls WipeInProgress is
// not held up.
TEST_F(WiperTest, ACutSoundsButLeavesNoWipeRunning)
{
    mWiper.DoWipe("cut");
    EXPECT_EQ(1u, Swipes());
    EXPECT_FALSE(mWiper.WipeInProgress()) << "a waiting script goes on at once";
    EXPECT_EQ(nullptr, mManager->m_pActiveTransition);
}

TEST_F(WiperTest, AWipeRunsToItsEndAndASecondRequestMeanwhileDoesNothing)
{
    mWiper.DoWipe("fade");
    ASSERT_TRUE(mWiper.WipeInProgress());
    ScreenTransition* running = mManager->m_pActiveTransition;
    ASSERT_NE(nullptr, running);
    EXPECT_EQ(1u, Swipes());

    // Half of the one-second fade, so the second request meets a wipe that is surely still
    // running.
    mWiper.Render(0.5f);
    mWiper.DoWipe("fade");
    EXPECT_EQ(1u, Swipes()) << "no second sound";
    EXPECT_EQ(running, mManager->m_pActiveTransition);
    // The time stays at 0.5, where a restart would have put it back to 0.
    EXPECT_FLOAT_EQ(0.5f, mManager->m_fCurrentTime) << "not restarted";

    // 0.5 and 0.6 make 1.1 s, past the fade's one second, so this frame ends it and clears both
    // the mark and the active transition.
    mWiper.Render(0.6f);
    EXPECT_FALSE(mWiper.WipeInProgress());
    EXPECT_EQ(nullptr, mManager->m_pActiveTransition);
    mWiper.DoWipe("fade");
    EXPECT_EQ(2u, Swipes()) << "a new wipe once the last has ended";
}

TEST_F(WiperTest, TheCutOfASequenceIsReported)
{
    mWiper.DoWipe("swipe");
    EXPECT_FALSE(mWiper.CutHasOccured());
    // The two fades last 0.8 s and the cut comes at half of that, 0.4 s, or about 24 of these
    // frames. The limit of 60 only keeps a cut that is never reported from looping for ever.
    for (int frame = 0; frame < 60 && !mWiper.CutHasOccured(); ++frame)
        mWiper.Render(1.0f / 60.0f);
    EXPECT_TRUE(mWiper.CutHasOccured());
    // About 0.4 s of the sequence is left at the cut, so the cut and the end are two separate
    // signals.
    EXPECT_TRUE(mWiper.WipeInProgress()) << "the wipe goes on past its cut";
}

TEST_F(WiperTest, ANameNoWipeHasIsReportedAndLeavesNothingRunning)
{
    zkCapturePrints prints;
    // The mark must not stay set for an unknown name: no transition runs that could clear it, and
    // later requests would be ignored.
    mWiper.DoWipe("no_such_wipe");
    EXPECT_NE(std::string::npos, prints.Take().find("Error: no wipe is named like \"no_such_wipe\""));
    EXPECT_FALSE(mWiper.WipeInProgress()) << "nothing would ever end it";
}

TEST_F(WiperTest, TheConfiguredSpeedScalesTheWipe)
{
    const struct {
        // The time reached is the frame's 0.25 s times the speed: 0.5 at speed 2 and 0.125 at
        // speed 0.5. Without the key it stays 0.25, a speed of 1.
        const char* speed; // null: the key is absent
        f32 expected;
    } cases[] = {{nullptr, 0.25f}, {"2", 0.5f}, {"0.5", 0.125f}};
    for (const auto& c : cases) {
        Config::Global().Clear();
        if (c.speed != nullptr)
            Config::Global().Set("transitions/speed", c.speed);
        // The fade of the case before has not reached its one second. Without clearing the mark
        // and the transition, DoWipe would take it for a running wipe and do nothing.
        Wiper::sCallback.mTransitionActive = false;
        mManager->CancelAllTransitions();
        mWiper.DoWipe("fade");
        mWiper.Render(0.25f);
        EXPECT_FLOAT_EQ(c.expected, mManager->m_fCurrentTime) << (c.speed != nullptr ? c.speed : "absent");
        // Holds in the first case too, where the key was absent: the wipe enters it into the
        // configuration.
        EXPECT_TRUE(Config::Global().Exists("transitions/speed"));
    }
}
