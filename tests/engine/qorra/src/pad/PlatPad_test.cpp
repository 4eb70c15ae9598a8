// The console pad over the scripted backend: sampling, the two categories' edges, failures, the direction-pad
// sectors, scaling, hold times and rumble timers.
#include "engine/qorra/src/pad/PlatPad.h"

#include "global/src/pad/PadActions.h"
#include "platform/pad/PADScripted.h"
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

namespace {

// Exercises the pad code from raw port values to the answers game code asks for. A test writes
// port values into the scripted backend, VBlankPadUpdate samples them into a buffer shared by both
// categories, and UpdatePlatPad advances edges, hold times, trigger pressures and rumble timers
// for the selected category. Connection and digital buttons can be read straight after sampling,
// but edges and times need the update. Selecting a category also decides which one later queries
// read, so the helpers leave theirs selected.
class cPlatPadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous backend is kept so that TearDown can put it back before this fixture's
        // script is destroyed.
        mPrevious = PADSetBackend(&mScript);
        for (int slot = 0; slot < 4; ++slot) {
            mPads[slot].m_nPadNum = slot;
            cPadManager::m_aPads[slot] = &mPads[slot];
        }
        cPadManager::m_pRemapArray = g_pPadRemapArray;
        // A static switch shared by all pads, so it is set afresh for each test.
        cPlatPad::m_bDisableRumble = false;
        // Makes the first read, so the backend and the four pads must be in place before it.
        InitPlatPad();
        UseDefaultPad();
    }
    void TearDown() override
    {
        // The manager holds raw pointers to pads that die with the fixture.
        for (auto& pad : cPadManager::m_aPads)
            pad = nullptr;
        UseDefaultPad();
        PADSetBackend(mPrevious);
    }
    // One update of a category, as the frame code does it.
    void FixedStep()
    {
        // Leaves the fixed category selected, so the queries after a FixedStep read its edges.
        UseFixedUpdatePad();
        UpdatePlatPad(kStep);
    }
    void DefaultUpdate(f32 dt)
    {
        UseDefaultPad();
        UpdatePlatPad(dt);
    }

    padScriptedBackend mScript;
    padBackend* mPrevious = nullptr;
    cPlatPad mPads[4];
};

} // namespace

TEST_F(cPlatPadTest, EdgeIsSeenOncePerCategory)
{
    mScript.SetButtons(0, PAD_BUTTON_A);
    VBlankPadUpdate();
    // Three fixed steps in one frame: only the first sees the press.
    const bool want[3] = {true, false, false};
    // No new sample arrives between the steps, so the first uses up the edge while the button
    // still reads as pressed.
    for (bool w : want) {
        FixedStep();
        EXPECT_EQ(w, mPads[0].JustPressed(PAD_BUTTON_A, false));
        EXPECT_TRUE(mPads[0].IsPressed(PAD_BUTTON_A, false));
    }
    // The per-frame category sees it once too, after the steps.
    DefaultUpdate(1.0f / 60.0f);
    // Each category compares against its own previous buttons, so three fixed steps do not take
    // the press away from this one.
    EXPECT_TRUE(mPads[0].JustPressed(PAD_BUTTON_A, false));
    DefaultUpdate(1.0f / 60.0f);
    EXPECT_FALSE(mPads[0].JustPressed(PAD_BUTTON_A, false));
}

TEST_F(cPlatPadTest, FrameWithoutFixedStepKeepsFixedEdges)
{
    mScript.SetButtons(0, PAD_BUTTON_B);
    VBlankPadUpdate();
    FixedStep();
    DefaultUpdate(1.0f / 60.0f);

    // Released; this frame runs no fixed step, only the per-frame update.
    mScript.SetButtons(0, 0);
    VBlankPadUpdate();
    DefaultUpdate(1.0f / 60.0f);
    EXPECT_TRUE(mPads[0].JustReleased(PAD_BUTTON_B, false));
    // Selecting a category without updating it leaves its edges as they were.
    UseFixedUpdatePad();
    EXPECT_TRUE(mPads[0].JustPressed(PAD_BUTTON_B, false)); // still the edge of its last update
    EXPECT_FALSE(mPads[0].JustReleased(PAD_BUTTON_B, false));
    // The release reaches the fixed category at its next step, a frame later than the other one.
    FixedStep();
    EXPECT_TRUE(mPads[0].JustReleased(PAD_BUTTON_B, false));
    EXPECT_FALSE(mPads[0].JustPressed(PAD_BUTTON_B, false));
}

TEST_F(cPlatPadTest, PressAndReleaseBetweenUpdatesIsNotAnEdge)
{
    mScript.SetButtons(1, PAD_BUTTON_X);
    VBlankPadUpdate();
    // This sample replaces the one with the press before any update has looked at it, so the
    // update compares released with released.
    mScript.SetButtons(1, 0);
    VBlankPadUpdate();
    DefaultUpdate(kStep);
    EXPECT_FALSE(mPads[1].JustPressed(PAD_BUTTON_X, false));
    EXPECT_FALSE(mPads[1].JustReleased(PAD_BUTTON_X, false));
}

TEST_F(cPlatPadTest, TransferErrorDropsTheWholeSample)
{
    mScript.SetButtons(0, PAD_BUTTON_A);
    VBlankPadUpdate();
    // Port 0 changes, but port 2 reports a transfer error: nothing of the new sample is taken.
    mScript.SetButtons(0, PAD_BUTTON_B);
    mScript.SetButtons(2, PAD_BUTTON_START);
    mScript.SetError(2, PAD_ERR_TRANSFER);
    VBlankPadUpdate();
    EXPECT_TRUE(mPads[0].IsPressed(PAD_BUTTON_A, false));
    EXPECT_FALSE(mPads[0].IsPressed(PAD_BUTTON_B, false));
    // Port 2's first buttons came with the dropped sample, so it counts as unconnected until the
    // next good one.
    EXPECT_FALSE(mPads[2].IsConnected());
    // The next clean read is taken.
    mScript.SetError(2, PAD_ERR_NONE);
    VBlankPadUpdate();
    EXPECT_TRUE(mPads[0].IsPressed(PAD_BUTTON_B, false));
    EXPECT_TRUE(mPads[2].IsPressed(PAD_BUTTON_START, false));
}

TEST_F(cPlatPadTest, ConnectionByErrorCode)
{
    // A transfer error means the port failed to deliver this time, not that it is empty, so the
    // pad stays connected.
    const struct {
        s8 mErr;
        bool mbConnected;
    } cases[] = {{PAD_ERR_NONE, true}, {PAD_ERR_TRANSFER, true}, {PAD_ERR_NO_CONTROLLER, false},
                 {PAD_ERR_NOT_READY, false}};
    for (const auto& c : cases) {
        // Only the first read (InitPlatPad) can leave a transfer error in the current buffer.
        mScript.SetError(3, c.mErr);
        // Run again for each case so that its error code arrives through the first read.
        InitPlatPad();
        EXPECT_EQ(c.mbConnected, mPads[3].IsConnected()) << int(c.mErr);
    }
}

TEST_F(cPlatPadTest, NoControllerZeroesThePortAndResetsIt)
{
    PADStatus s{};
    s.button = PAD_BUTTON_A;
    s.stickX = PAD_STICK_RAW_MAX;
    s.triggerLeft = 150;
    mScript.SetPort(1, s);
    VBlankPadUpdate();
    DefaultUpdate(0.5f);
    EXPECT_EQ(1.0f, mPads[1].AnalogLeftX());
    EXPECT_EQ(0.5f, mPads[1].GetButtonStateTime(PAD_BUTTON_A, false));
    // Ten seconds is far longer than the half-second update below, so the rumble can end only
    // because the controller is gone.
    mPads[1].StartRumble(10.0f, 0.0f, 0.0f);

    mScript.SetError(1, PAD_ERR_NO_CONTROLLER);
    VBlankPadUpdate();
    DefaultUpdate(0.5f);
    EXPECT_EQ(0.0f, mPads[1].AnalogLeftX());
    EXPECT_EQ(0.0f, mPads[1].GetPressure(PAD_TRIGGER_L, false));
    EXPECT_EQ(0.0f, mPads[1].GetButtonStateTime(PAD_BUTTON_A, false));
    EXPECT_FALSE(mPads[1].RumbleActive());
    // A missing controller makes the code request a reset of that port; port 1 corresponds to
    // channel 1's bit.
    EXPECT_NE(0u, mScript.mResetMask & PAD_CHAN1_BIT);
    // The edge of the last good update stays.
    EXPECT_TRUE(mPads[1].JustPressed(PAD_BUTTON_A, false));
}

TEST_F(cPlatPadTest, NotReadyKeepsTheLastGoodValues)
{
    PADStatus s{};
    s.stickY = -PAD_STICK_RAW_MAX;
    mScript.SetPort(0, s);
    VBlankPadUpdate();
    DefaultUpdate(kStep);
    mScript.SetError(0, PAD_ERR_NOT_READY);
    VBlankPadUpdate();
    DefaultUpdate(kStep);
    // Full deflection survives the failed read, unlike with a missing controller, which zeroes the
    // stick.
    EXPECT_EQ(-1.0f, mPads[0].AnalogLeftY());
    // A port that is merely not ready is not reset.
    EXPECT_EQ(0u, mScript.mResetMask & PAD_CHAN0_BIT);
}

TEST(AnalogToDPadBits, SectorsStartAtTheAxesAndDiagonals)
{
    // Eight sectors of 45 degrees, each including the angle it starts at and alternating between
    // one direction and two. (56, 0) is right alone, and (56, 54) at about 44 degrees still is.
    // (40, 40) at exactly 45 adds up, while (56, -1), one step below the axis, already falls into
    // the last sector.
    const struct {
        s8 mX, mY;
        u16 mWant;
        const char* mpWhat;
    } cases[] = {
        {0, 0, 0, "centred"},
        {56, 0, PAD_BUTTON_RIGHT, "0 degrees"},
        {56, 54, PAD_BUTTON_RIGHT, "44 degrees"},
        {40, 40, PAD_BUTTON_RIGHT | PAD_BUTTON_UP, "45 degrees"},
        {0, 56, PAD_BUTTON_UP, "90 degrees"},
        {-42, 40, PAD_BUTTON_UP | PAD_BUTTON_LEFT, "136 degrees"},
        {-56, 0, PAD_BUTTON_LEFT, "180 degrees"},
        {-40, -40, PAD_BUTTON_LEFT | PAD_BUTTON_DOWN, "225 degrees"},
        {0, -56, PAD_BUTTON_DOWN, "270 degrees"},
        {56, -1, PAD_BUTTON_DOWN | PAD_BUTTON_RIGHT, "359 degrees"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, AnalogToDPadBits(c.mX, c.mY)) << c.mpWhat;
}

TEST_F(cPlatPadTest, SamplingAddsDPadBitsOnlyForMappedPads)
{
    PADStatus s{};
    s.button = PAD_BUTTON_A;
    s.stickX = 100; // clamps to (40, 40): 45 degrees
    s.stickY = 100;
    mScript.SetPort(0, s);
    mScript.SetPort(1, s);
    mPads[1].EnableLeftAnalogToDPadMap();
    // Both ports carry the same raw values, so any difference below comes from the mapping alone.
    VBlankPadUpdate();
    EXPECT_EQ(PAD_BUTTON_A, PadStatus::s_Current[0].button);
    EXPECT_EQ(PAD_BUTTON_A | PAD_BUTTON_RIGHT | PAD_BUTTON_UP, PadStatus::s_Current[1].button);
    // No UpdatePlatPad has run: the direction bits are added while sampling, and the query finds
    // them in the newest sample.
    EXPECT_TRUE(mPads[1].IsPressed(PAD_DPAD_UP, true));
    mPads[1].DisableLeftAnalogToDPadMap();
    // Switching the mapping off affects the next sample, so another one is needed before the bits
    // disappear.
    VBlankPadUpdate();
    EXPECT_EQ(PAD_BUTTON_A, PadStatus::s_Current[1].button);
}

TEST_F(cPlatPadTest, SticksTriggersAndPressure)
{
    PADStatus s{};
    s.button = PAD_BUTTON_A | PAD_TRIGGER_R;
    s.stickX = -PAD_STICK_RAW_MAX;
    s.substickY = PAD_SUBSTICK_RAW_MAX;
    // Triggers scale to 0..1 with 150 as full: 75 gives 0.5.
    s.triggerLeft = 75;
    s.triggerRight = 150;
    mScript.SetPort(2, s);
    VBlankPadUpdate();
    DefaultUpdate(kStep);
    cPlatPad& pad = mPads[2];
    EXPECT_EQ(-1.0f, pad.AnalogLeftX());
    EXPECT_EQ(0.0f, pad.AnalogLeftY());
    EXPECT_EQ(1.0f, pad.AnalogRightY());
    EXPECT_EQ(0.5f, pad.GetPressure(PAD_TRIGGER_L, false));
    EXPECT_EQ(1.0f, pad.GetPressure(PAD_TURBO, true)); // the analog right trigger
    // A digital button has no range, so its pressure is 1 when held, 0 when not, and its
    // derivative is 0.
    EXPECT_EQ(1.0f, pad.GetPressure(PAD_BUTTON_A, false));
    EXPECT_EQ(0.0f, pad.GetPressure(PAD_BUTTON_B, false));
    EXPECT_EQ(0.0f, pad.GetPressureDerivative(PAD_BUTTON_A, false));
    // The trigger pressure belongs to the category: the fixed one has not been updated yet.
    UseFixedUpdatePad();
    EXPECT_EQ(0.0f, pad.GetPressure(PAD_TRIGGER_L, false));
    EXPECT_EQ(1.0f, pad.GetPressure(PAD_BUTTON_A, false)); // digital buttons read the newest sample
}

TEST_F(cPlatPadTest, HoldTimesGrowWhileHeldAndStartHasNone)
{
    mScript.SetButtons(0, PAD_BUTTON_Y | PAD_BUTTON_START);
    VBlankPadUpdate();
    // Three updates of 0.25 add up to 0.75. These values are exact in binary, which allows the
    // comparison without a tolerance.
    for (int i = 0; i < 3; ++i)
        DefaultUpdate(0.25f);
    EXPECT_EQ(0.75f, mPads[0].GetButtonStateTime(PAD_BUTTON_Y, false));
    EXPECT_EQ(0.0f, mPads[0].GetButtonStateTime(PAD_BUTTON_START, false));
    // An empty button mask has no timer and reads as zero.
    EXPECT_EQ(0.0f, mPads[0].GetButtonStateTime(0, false));
    mScript.SetButtons(0, 0);
    VBlankPadUpdate();
    DefaultUpdate(0.25f);
    // The first update after the release sets the time back to zero.
    EXPECT_EQ(0.0f, mPads[0].GetButtonStateTime(PAD_BUTTON_Y, false));
}

TEST_F(cPlatPadTest, RumbleRunsOutOnTheCategoryTimer)
{
    mScript.SetButtons(0, 0);
    VBlankPadUpdate();
    mPads[0].StartRumble(0.05f, 0.0f, 0.0f);
    // The motor starts inside StartRumble, without waiting for an update.
    EXPECT_EQ(static_cast<s32>(PAD_MOTOR_RUMBLE), mScript.mMotor[0]);
    EXPECT_TRUE(mPads[0].RumbleActive());
    // Leaves 0.05 - 0.03 = 0.02 seconds, so the rumble goes on; the next update takes it to -0.01.
    DefaultUpdate(0.03f);
    EXPECT_TRUE(mPads[0].RumbleActive());
    DefaultUpdate(0.03f); // below zero: the motor stops
    EXPECT_FALSE(mPads[0].RumbleActive());
    EXPECT_EQ(static_cast<s32>(PAD_MOTOR_STOP), mScript.mMotor[0]);

    mPads[0].StartRumble(1.0f, 0.0f, 0.0f);
    mPads[0].StopRumble();
    EXPECT_FALSE(mPads[0].RumbleActive());
    // An explicit stop uses the hard stop command, whereas a timer that runs out uses the plain
    // one.
    EXPECT_EQ(static_cast<s32>(PAD_MOTOR_STOP_HARD), mScript.mMotor[0]);
}

TEST_F(cPlatPadTest, DisabledRumbleNeitherStartsTheMotorNorSetsTheFlag)
{
    cPlatPad::m_bDisableRumble = true;
    mPads[3].StartRumble(1.0f, 0.0f, 0.0f);
    // Counts the commands sent to the port: not even a stop may be sent.
    EXPECT_EQ(0, mScript.mMotorCount[3]);
    EXPECT_FALSE(mPads[3].RumbleActive());
    cPlatPad::m_bDisableRumble = false;
}
