// The random pad: its draws on the shared seed, chances at the extremes, edges, and its configuration keys.
#include "global/src/pad/PadMonkey.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/pad/PadActions.h"
#include "platform/pad/PAD.h"

#include <gtest/gtest.h>

namespace {

// Number of draws that took `before` to `after` (the generator has a long period; 40 is far above one update).
int DrawsBetween(u32 before, u32 after)
{
    // Advances a copy one draw at a time, so counting does not disturb the shared seed. The result
    // is 0 when nothing was drawn and -1 when `after` is not met within 40 draws.
    u32 seed = before;
    for (int n = 0; n <= 40; ++n) {
        if (seed == after)
            return n;
        zkRandom(1, &seed);
    }
    return -1;
}

int ButtonsDown(PadMonkey& pad)
{
    int down = 0;
    // Button i has the raw mask 1 << i; false keeps the mask from being taken for an action.
    for (int i = 0; i < PAD_MONKEY_BUTTONS; ++i)
        down += pad.IsPressed(1 << i, false) ? 1 : 0;
    return down;
}

class PadMonkeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed is global. A fixed start makes the draws repeatable, and the saved value goes
        // back afterwards so that other tests are unaffected.
        mSavedSeed = zkDefaultSeed;
        zkDefaultSeed = 0x12345678;
        // Needed where a test asks by action, as with PAD_SHOOT and true.
        cPadManager::m_pRemapArray = g_pPadRemapArray;
    }
    void TearDown() override { zkDefaultSeed = mSavedSeed; }
    u32 mSavedSeed = 0;
};

using UpdateMonkeyStateTest = PadMonkeyTest;

} // namespace

TEST_F(PadMonkeyTest, DrawsPerUpdateFollowTheState)
{
    PadMonkey pad(1);
    pad.mConnectedChance = 50.0f;
    pad.SetButtonChance(PAD_BUTTON_A, 60.0f);
    int connected = 0, disconnected = 0;
    for (int update = 0; update < 64; ++update) {
        const u32 before = zkDefaultSeed;
        pad.Update(0.02f);
        // A connected pad draws once for the connection, once per button, once more for the
        // pressure of each button that is down, and four times for the stick axes. With two
        // buttons down that is 1 + PAD_MONKEY_BUTTONS + 2 + 4. A disconnected pad stops after the
        // first draw.
        const int want = pad.IsConnected() ? 1 + PAD_MONKEY_BUTTONS + ButtonsDown(pad) + 4 : 1;
        EXPECT_EQ(want, DrawsBetween(before, zkDefaultSeed)) << update;
        (pad.IsConnected() ? connected : disconnected) += 1;
    }
    // Makes sure the 64 updates went through both branches of the count above.
    EXPECT_GT(connected, 0);
    EXPECT_GT(disconnected, 0);
}

TEST_F(PadMonkeyTest, DrawOrderFromAKnownSeed)
{
    // Replays the documented order on a copy of the seed: connection, then per button a chance draw and, when
    // down, a pressure draw, then the four sticks.
    PadMonkey pad(0);
    pad.mConnectedChance = 100.0f;
    for (int i = 0; i < PAD_MONKEY_BUTTONS; ++i)
        pad.mButtonChance[i] = 50.0f;
    // Copied before the update, so that the replay below starts from the same point as the pad
    // did.
    u32 seed = zkDefaultSeed;
    pad.Update(0.0f);
    // ASSERT, because a different connection result would put every later draw out of step.
    ASSERT_EQ(100.0f > zkRandomf(100.0f, &seed), pad.IsConnected());
    for (int i = 0; i < PAD_MONKEY_BUTTONS; ++i) {
        const bool down = 50.0f > zkRandomf(100.0f, &seed);
        // The pressure draw happens only when the button is down, as in the pad; drawing it
        // regardless would shift all that follows. It maps 0..1 to 0.5..1, so a draw of 0.4 gives
        // 0.7.
        const f32 want = down ? 0.5f * zkRandomf(1.0f, &seed) + 0.5f : 0.0f;
        EXPECT_EQ(want, pad.GetPressure(1 << i, false)) << i;
    }
    // A draw from 0 to 2 less 1 centres the axis on zero: 0.5 gives -0.5. The order of the four
    // checks is the order of the draws.
    EXPECT_EQ(zkRandomf(2.0f, &seed) - 1.0f, pad.AnalogLeftX());
    EXPECT_EQ(zkRandomf(2.0f, &seed) - 1.0f, pad.AnalogLeftY());
    EXPECT_EQ(zkRandomf(2.0f, &seed) - 1.0f, pad.AnalogRightX());
    EXPECT_EQ(zkRandomf(2.0f, &seed) - 1.0f, pad.AnalogRightY());
    // Equal seeds show that the pad drew nothing beyond the replayed sequence.
    EXPECT_EQ(seed, zkDefaultSeed);
}

TEST_F(PadMonkeyTest, ChancesAtTheExtremes)
{
    PadMonkey pad(2);
    // Never connected: everything released and centred.
    pad.mConnectedChance = 0.0f;
    for (int update = 0; update < 20; ++update) {
        pad.Update(0.02f);
        EXPECT_FALSE(pad.IsConnected());
        EXPECT_EQ(0, ButtonsDown(pad));
        EXPECT_EQ(0.0f, pad.AnalogLeftX());
        EXPECT_EQ(0.0f, pad.AnalogRightY());
    }
    // Always connected, B always down and Y never: B is just pressed only in the first update.
    pad.mConnectedChance = 100.0f;
    pad.SetButtonChance(PAD_BUTTON_B, 100.0f);
    pad.SetButtonChance(PAD_BUTTON_Y, 0.0f);
    for (int update = 0; update < 20; ++update) {
        pad.Update(0.02f);
        EXPECT_TRUE(pad.IsConnected());
        // The chance was set by the raw B mask, while this asks by action: PAD_SHOOT maps to B.
        EXPECT_TRUE(pad.IsPressed(PAD_SHOOT, true));
        EXPECT_GE(pad.GetPressure(PAD_BUTTON_B, false), 0.5f);
        // The loop above left every button released, so the first update sees B go down and the
        // later ones see it held.
        EXPECT_EQ(update == 0, pad.JustPressed(PAD_BUTTON_B, false)) << update;
        EXPECT_FALSE(pad.IsPressed(PAD_BUTTON_Y, false));
    }
    // Losing the connection releases the held buttons, so B reports a release edge in this same
    // update.
    pad.mConnectedChance = 0.0f;
    pad.Update(0.02f);
    EXPECT_TRUE(pad.JustReleased(PAD_BUTTON_B, false));
    EXPECT_FALSE(pad.RumbleActive());
    EXPECT_EQ(0.0f, pad.GetButtonStateTime(PAD_BUTTON_B, false));
}

TEST_F(PadMonkeyTest, MasksOutsideTheButtonsReadReleased)
{
    PadMonkey pad(0);
    pad.mConnectedChance = 100.0f;
    for (f32& chance : pad.mButtonChance)
        chance = 100.0f;
    pad.Update(0.0f);
    EXPECT_TRUE(pad.IsPressed(0x0080, false)); // index 7 is drawn like the others
    // A mask of 0 names no button, and 0x2000 lies above the last one drawn; both read released
    // although every chance is 100.
    EXPECT_FALSE(pad.IsPressed(0, false));
    EXPECT_FALSE(pad.IsPressed(0x2000, false));
    pad.SetButtonChance(0, 0.0f); // ignored
    pad.SetButtonChance(0x4000, 0.0f);
    for (f32 chance : pad.mButtonChance)
        EXPECT_EQ(100.0f, chance);
}

TEST_F(UpdateMonkeyStateTest, UpdateMonkeyStateReadsPerModeKeysWithDefaults)
{
    Config& config = Config::Global();
    config.Clear();
    // A key is made of the mode, the pad's slot and the input's name: this one is mode 1, slot 2,
    // button A.
    config.Set("1_pad_monkey_2/button_a", 75.0f);
    config.Set("1_pad_monkey_2/connected", 40.0f);
    PadMonkey pads[4] = {PadMonkey(0), PadMonkey(1), PadMonkey(2), PadMonkey(3)};
    cGlobalPad* previous[4];
    for (int slot = 0; slot < 4; ++slot) {
        previous[slot] = cPadManager::m_aPads[slot];
        cPadManager::m_aPads[slot] = &pads[slot];
    }

    // Off: nothing is read.
    g_bEnableQorraPadMonkey = false;
    UpdateMonkeyState(1);
    EXPECT_FALSE(config.Exists("1_pad_monkey_0/connected"));

    g_bEnableQorraPadMonkey = true;
    const u32 before = zkDefaultSeed;
    UpdateMonkeyState(1);
    EXPECT_NE(before, zkDefaultSeed); // each pad updated once
    EXPECT_EQ(40.0f, pads[2].mConnectedChance);
    // Index 8 is button A (mask 0x0100), set to 75 above. Index 9 has no key and gets the default
    // of 10, while an unset connection chance defaults to 100.
    EXPECT_EQ(75.0f, pads[2].mButtonChance[8]);
    EXPECT_EQ(10.0f, pads[2].mButtonChance[9]);
    EXPECT_EQ(100.0f, pads[0].mConnectedChance);
    const char* names[] = {"connected", "button_left", "button_right", "button_down", "button_up", "trigger_z",
                           "trigger_r", "trigger_l", "button_a", "button_b", "button_x", "button_y", "button_start"};
    for (const char* name : names) {
        const std::string key = std::string("1_pad_monkey_3/") + name;
        EXPECT_TRUE(config.Exists(key.c_str())) << key;
    }
    // The fallback here is -1, so reading 10 proves that the default was stored in the
    // configuration by the update.
    EXPECT_EQ(10.0f, config.Get<float>("1_pad_monkey_3/trigger_l", -1.0f));
    EXPECT_FALSE(config.Exists("0_pad_monkey_3/connected"));

    g_bEnableQorraPadMonkey = false;
    // The pads are locals of this test, so the slots must stop pointing at them before it returns.
    for (int slot = 0; slot < 4; ++slot)
        cPadManager::m_aPads[slot] = previous[slot];
    config.Clear();
}
