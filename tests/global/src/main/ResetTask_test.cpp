// The console reset: restart on release of the reset combination (not while held), requests from anywhere, and
// the bounded wait for a busy memory card.
#include "global/src/main/ResetTask.h"

#include "tests/CallTraceHelpers.h"
#include "tests/global/src/pad/FakePad.h"
#include "global/src/db/SaveLoad.h"
#include "global/src/main/main.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

namespace {

int s_restarts = 0;
// 99 is a mode the tests never expect, so a later match with 0 proves that the hook ran and passed
// it.
u32 s_lastMode = 99;
// Stands in for the real restart so the test process lives on. The hook gets only the mode, hence
// the counters at file scope.
void RecordRestart(u32 mode)
{
    ++s_restarts;
    s_lastMode = mode;
}

class ResetTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VISetHeadless(true);
        ResetTask::ResetStatics();
        ResetTask::SetRestartHook(RecordRestart);
        s_restarts = 0;
        s_lastMode = 99;
        SaveLoad::s_bBusy = false;
    }
    void TearDown() override
    {
        ResetTask::SetRestartHook(nullptr);
        ResetTask::ResetStatics();
        SaveLoad::s_bBusy = false;
    }
    ResetTask mTask;
    ScopedFakePads mPads;
};

} // namespace

TEST_F(ResetTaskTest, RestartsOnReleaseNotWhileHeld)
{
    // The third pad, so watching the first pad alone would not pass.
    mPads[2].mHeld = kResetButtonCombo;
    for (int frame = 0; frame < 3; ++frame)
        mTask.Run(0.016f);
    EXPECT_EQ(0, s_restarts);
    EXPECT_TRUE(ResetTask::s_ResetPressed);

    mPads[2].mHeld = 0;
    ScopedCallTrace trace;
    mTask.Run(0.016f);
    EXPECT_EQ(1, s_restarts);
    EXPECT_EQ(0u, s_lastMode);
    // The picture is blanked before the restart; the request does not outlive it.
    EXPECT_TRUE(VIGetBlack());
    // The blanking is display state outside the fixture, so it is undone here for whatever test
    // runs next.
    VISetBlack(false);
    VIFlush();
    EXPECT_EQ(1u, zkCallTrace::CountOf("ResetTask::Restart"));
    EXPECT_EQ(0u, ResetTask::s_ResetState);
    // The pads are still released: a request left standing would restart a second time here.
    mTask.Run(0.016f);
    EXPECT_EQ(1, s_restarts);
}

TEST_F(ResetTaskTest, PartOfTheCombinationOrADisconnectedPadDoesNothing)
{
    // The combination without Start, Start alone, and the combination without Z.
    const u32 partial[] = {kResetButtonCombo & ~0x1000u, 0x1000u, kResetButtonCombo & ~0x0010u};
    static_assert(kResetButtonCombo == (PAD_TRIGGER_L | PAD_TRIGGER_R | PAD_TRIGGER_Z | PAD_BUTTON_START));
    for (u32 held : partial) {
        mPads[0].mHeld = held;
        // Each part is held for one run and released for the next, because a restart would only
        // show at the release.
        mTask.Run(0.016f);
        mPads[0].mHeld = 0;
        mTask.Run(0.016f);
    }
    mPads[1].mbConnected = false;
    mPads[1].mHeld = kResetButtonCombo;
    mTask.Run(0.016f);
    mPads[1].mHeld = 0;
    mTask.Run(0.016f);
    EXPECT_EQ(0, s_restarts);
}

TEST_F(ResetTaskTest, ARequestFromElsewhereRestartsAtTheNextRun)
{
    ResetTask::s_ResetState = 1;
    mTask.Run(0.016f);
    EXPECT_EQ(1, s_restarts);
}

TEST_F(ResetTaskTest, WaitsForABusyCardButNotForEver)
{
    // Nothing clears the flag during the run, so only the wait's own bound can end it.
    SaveLoad::s_bBusy = true;
    ResetTask::s_ResetState = 1;
    const u32 before = VIGetRetraceCount();
    mTask.Run(0.016f);
    EXPECT_EQ(1, s_restarts);
    // The bounded wait, then the blanking retrace.
    EXPECT_EQ(ResetTask::kCardWaitFields + 1, VIGetRetraceCount() - before);
    VISetBlack(false);
    VIFlush();
}
