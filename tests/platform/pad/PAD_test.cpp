// The controller library over the scripted backend: reads, the stick clamp, motors and retrace sampling.
#include "platform/pad/PAD.h"
#include "platform/pad/PADScripted.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

namespace {

// Runs the controller library on a scripted backend, so button states, errors and motor commands
// can be set and inspected without hardware. SetUp installs the script and keeps the backend it
// replaces. TearDown drops the sampling callback and restores that backend before the script is
// destroyed with the fixture, so the library is not left pointing at it. The clamp test works on
// plain status arrays and needs no fixture.
class PADTest : public ::testing::Test {
protected:
    void SetUp() override { mPrevious = PADSetBackend(&mScript); }
    void TearDown() override
    {
        PADSetSamplingCallback(nullptr);
        PADSetBackend(mPrevious);
    }
    padScriptedBackend mScript;
    padBackend* mPrevious = nullptr;
};

// The sampling callback takes no argument, so its count has to live outside the fixture; the test
// that uses it resets it first.
s32 s_samples = 0;
void CountSample()
{
    ++s_samples;
}

} // namespace

TEST_F(PADTest, PADReadReportsAnsweringChannels)
{
    mScript.SetButtons(1, PAD_BUTTON_A | PAD_BUTTON_START);
    mScript.SetButtons(3, 0);
    mScript.SetError(3, PAD_ERR_TRANSFER);
    PADStatus status[PAD_MAX_CONTROLLERS];
    // Channel 3 is scripted but has a transfer error, so its bit stays out of the mask; the error
    // shows in its status instead. Channel 0 was never scripted and reads as having no controller.
    EXPECT_EQ(PAD_CHAN1_BIT, PADRead(status));
    EXPECT_EQ(PAD_BUTTON_A | PAD_BUTTON_START, status[1].button);
    EXPECT_EQ(PAD_ERR_NO_CONTROLLER, status[0].err);
    EXPECT_EQ(PAD_ERR_TRANSFER, status[3].err);
}

TEST(PADClampCircle, DeadZoneAndRadius)
{
    // The clamp works on the length of the stick's vector, not on each axis. For (100, 100) the
    // length is about 141, which is cut to the radius; the result (40, 40) has a length of about
    // 57 and the same direction. Below the cap the dead zone is subtracted, so 20 past its edge
    // reads 20.
    const struct {
        s8 mX, mY;
        s8 mWantX, mWantY;
        bool mbSub;
    } cases[] = {
        {0, 0, 0, 0, false},
        {PAD_STICK_DEAD_ZONE, 0, 0, 0, false},          // on the dead zone's edge: centred
        {PAD_STICK_RAW_MAX, 0, PAD_STICK_RADIUS, 0, false}, // full deflection reads the radius
        {0, -PAD_STICK_RAW_MAX, 0, -PAD_STICK_RADIUS, false},
        {127, 0, PAD_STICK_RADIUS, 0, false},            // beyond full: capped
        {-128, 0, -PAD_STICK_RADIUS, 0, false},
        {100, 100, 40, 40, false},                       // diagonal keeps 45 degrees, capped at the radius
        {PAD_STICK_DEAD_ZONE + 20, 0, 20, 0, false},     // dead zone taken off the length
        {PAD_SUBSTICK_RAW_MAX, 0, PAD_SUBSTICK_RADIUS, 0, true},
        {0, 127, 0, PAD_SUBSTICK_RADIUS, true},
    };
    for (const auto& c : cases) {
        PADStatus status[PAD_MAX_CONTROLLERS] = {};
        if (c.mbSub) {
            status[2].substickX = c.mX;
            status[2].substickY = c.mY;
        } else {
            status[2].stickX = c.mX;
            status[2].stickY = c.mY;
        }
        PADClampCircle(status);
        const s8 x = c.mbSub ? status[2].substickX : status[2].stickX;
        const s8 y = c.mbSub ? status[2].substickY : status[2].stickY;
        EXPECT_EQ(c.mWantX, x) << int(c.mX) << "," << int(c.mY);
        EXPECT_EQ(c.mWantY, y) << int(c.mX) << "," << int(c.mY);
    }
}

TEST_F(PADTest, MotorAndResetReachTheBackend)
{
    PADControlMotor(2, PAD_MOTOR_RUMBLE);
    EXPECT_EQ(static_cast<s32>(PAD_MOTOR_RUMBLE), mScript.mMotor[2]);
    PADControlMotor(2, PAD_MOTOR_STOP_HARD);
    EXPECT_EQ(static_cast<s32>(PAD_MOTOR_STOP_HARD), mScript.mMotor[2]);
    // Bad ports and commands never reach the backend.
    PADControlMotor(4, PAD_MOTOR_RUMBLE);
    PADControlMotor(-1, PAD_MOTOR_RUMBLE);
    // The port is valid here, so the command alone must cause the refusal. Port 1 therefore still
    // counts 0 calls, while port 2 counts the two accepted above.
    PADControlMotor(1, 3);
    EXPECT_EQ(0, mScript.mMotorCount[1]);
    EXPECT_EQ(2, mScript.mMotorCount[2]);

    EXPECT_TRUE(PADReset(PAD_CHAN0_BIT | PAD_CHAN3_BIT));
    EXPECT_EQ(PAD_CHAN0_BIT | PAD_CHAN3_BIT, mScript.mResetMask);
}

TEST_F(PADTest, SamplingCallbackRunsOnceAfterEachRetrace)
{
    // Retraces are then driven by the calls below without a window.
    VISetHeadless(true);
    SISetSamplingRate(0);
    s_samples = 0;
    EXPECT_EQ(nullptr, PADSetSamplingCallback(CountSample));
    // The game's post-retrace slot stays its own: installing a callback there keeps sampling running.
    VISetPostRetraceCallback([](u32) {});
    VIWaitForRetrace();
    VIWaitForRetrace();
    EXPECT_EQ(2, s_samples);
    VISetPostRetraceCallback(nullptr);
    // Setting a callback returns the one it replaces, here the counter. The retrace after it must
    // leave the count at 2.
    EXPECT_EQ(CountSample, PADSetSamplingCallback(nullptr));
    VIWaitForRetrace();
    EXPECT_EQ(2, s_samples);
    VISetHeadless(false);
}
