// Pad creation, the action table and the rumble programs, over the scripted pad backend.
#include "global/src/pad/PadActions.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/qorra/src/pad/PlatPad.h"
#include "global/src/pad/PadMonkey.h"
#include "platform/pad/PADScripted.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs pad creation, action lookup and the rumble programs against a scripted backend that takes
// button states and records motor commands. Setup installs the backend and clears the shared
// configuration and rumble state before InitPads creates the pads, so nothing left by another test
// decides their kind. A rumble test starts a program with BeginRumbleAction, advances it with
// UpdateRumbleActions, and checks both the program's state and the motor commands that reached the
// backend.
class PadActionsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPrevious = PADSetBackend(&mScript);
        Config::Global().Clear();
        cPlatPad::m_bDisableRumble = false;
        // The rumble states are global and indexed by pad slot; a program left running by an
        // earlier test would add motor commands to this one's counts.
        std::memset(rumbleActionState, 0, sizeof(rumbleActionState));
        for (int port = 0; port < 4; ++port)
            mScript.SetButtons(port, 0);
        InitPads();
        VBlankPadUpdate();
        UseDefaultPad();
    }
    void TearDown() override
    {
        // The scripted backend is a member of the fixture, so the previous one goes back in before
        // it is destroyed.
        PADSetBackend(mPrevious);
        cPlatPad::m_bDisableRumble = false;
        g_bEnableQorraPadMonkey = false;
    }

    padScriptedBackend mScript;
    padBackend* mPrevious = nullptr;
};

using InitPadsTest = PadActionsFixture;
using ePadActionsTest = PadActionsFixture;
using BeginRumbleActionTest = PadActionsFixture;

} // namespace

TEST_F(InitPadsTest, InitPadsCreatesConsolePadsWithTheRemapTable)
{
    EXPECT_FALSE(g_bEnableQorraPadMonkey);
    // Setup cleared the configuration, so the key exists here because InitPads looked it up and
    // thereby registered its default.
    EXPECT_TRUE(Config::Global().Exists("enable_pad_monkey"));
    EXPECT_EQ(g_pPadRemapArray, cPadManager::GetRemapArray());
    for (int slot = 0; slot < 4; ++slot) {
        cGlobalPad* pad = cPadManager::GetPad(slot);
        // ASSERT, because the lines below dereference the pad.
        ASSERT_NE(nullptr, dynamic_cast<cPlatPad*>(pad)) << slot;
        EXPECT_EQ(slot, pad->m_nPadNum);
        EXPECT_EQ(0, pad->m_bMapLeftAnalogToDPad);
    }
}

TEST_F(ePadActionsTest, PassAndSwitchBothAnswerA)
{
    mScript.SetButtons(1, PAD_BUTTON_A);
    VBlankPadUpdate();
    cGlobalPad* pad = cPadManager::GetPad(1);
    // With true as the second argument the first is an action, looked up in the remap table, not a
    // button mask. Pass and switch both lead to A, so one press answers both.
    EXPECT_TRUE(pad->IsPressed(PAD_PASS, true));
    EXPECT_TRUE(pad->IsPressed(PAD_SWITCH, true));
    EXPECT_FALSE(pad->IsPressed(PAD_SHOOT, true));
    EXPECT_EQ(PAD_BUTTON_START, g_pPadRemapArray[PAD_NONE]);
}

TEST_F(BeginRumbleActionTest, SmallContactStartsOnTheNextUpdateAndHardStopsWhenItsWaitExpires)
{
    cGlobalPad* pad = cPadManager::GetPad(2);
    BeginRumbleAction(eRP_SMALL_CONTACT, pad);
    EXPECT_EQ(0, mScript.mMotorCount[2]); // nothing until the next update
    // The update that starts the motor does not charge its own time: after 0.02 s the wait is
    // still the full 0.07.
    UpdateRumbleActions(0.02f);
    EXPECT_EQ(static_cast<s32>(PAD_MOTOR_RUMBLE), mScript.mMotor[2]);
    EXPECT_TRUE(rumbleActionState[2].bWaiting);
    EXPECT_FLOAT_EQ(0.07f, rumbleActionState[2].fWaitTimer);
    EXPECT_TRUE(pad->RumbleActive());
    // 0.07 s of wait: still waiting after 0.06 s, hard stop in the update that takes it to or below 0.
    UpdateRumbleActions(0.03f);
    UpdateRumbleActions(0.03f);
    EXPECT_EQ(static_cast<s32>(PAD_MOTOR_RUMBLE), mScript.mMotor[2]);
    UpdateRumbleActions(0.03f);
    EXPECT_EQ(static_cast<s32>(PAD_MOTOR_STOP_HARD), mScript.mMotor[2]);
    EXPECT_FALSE(rumbleActionState[2].bActive);
    EXPECT_EQ(nullptr, rumbleActionState[2].opArray);
    EXPECT_FALSE(pad->RumbleActive());
    // A finished program must stay silent, so the command count is compared rather than the last
    // command, which would look the same if the stop were sent again.
    const s32 commands = mScript.mMotorCount[2];
    UpdateRumbleActions(0.03f);
    EXPECT_EQ(commands, mScript.mMotorCount[2]);
}

TEST_F(BeginRumbleActionTest, ReplacingARunningProgramRestartsIt)
{
    cGlobalPad* pad = cPadManager::GetPad(0);
    BeginRumbleAction(eRP_SHOT_CONTACT, pad);
    UpdateRumbleActions(0.1f);
    UpdateRumbleActions(0.1f);
    // The first update starts the program and loads 0.333 uncharged; the second takes 0.1 off,
    // leaving 0.233.
    EXPECT_FLOAT_EQ(0.333f - 0.1f, rumbleActionState[0].fWaitTimer);
    BeginRumbleAction(eRP_SOLID_CONTACT, pad);
    // Replacement takes effect at once in the state, but the new wait is loaded by the next
    // update. It then reads the full 0.5, with nothing carried over from the old program's 0.233.
    EXPECT_EQ(0, rumbleActionState[0].nCurrentOpIndex);
    EXPECT_FALSE(rumbleActionState[0].bWaiting);
    UpdateRumbleActions(0.1f);
    EXPECT_FLOAT_EQ(0.5f, rumbleActionState[0].fWaitTimer);
    EXPECT_EQ(static_cast<s32>(PAD_MOTOR_RUMBLE), mScript.mMotor[0]);
}

TEST_F(BeginRumbleActionTest, NullPadOrUnknownPresetIsIgnored)
{
    BeginRumbleAction(eRP_SMALL_CONTACT, nullptr);
    // The values 5 and -1 lie on either side of the valid presets; neither may activate a state or
    // reach a motor.
    BeginRumbleAction(static_cast<eRumbleActionPreset>(5), cPadManager::GetPad(1));
    BeginRumbleAction(static_cast<eRumbleActionPreset>(-1), cPadManager::GetPad(1));
    for (const RumbleActionState& state : rumbleActionState)
        EXPECT_FALSE(state.bActive);
    UpdateRumbleActions(0.02f);
    for (s32 count : mScript.mMotorCount)
        EXPECT_EQ(0, count);
}

TEST_F(BeginRumbleActionTest, DisabledRumbleStillSendsTheStop)
{
    cPlatPad::m_bDisableRumble = true;
    BeginRumbleAction(eRP_MEDIUM_CONTACT, cPadManager::GetPad(3));
    UpdateRumbleActions(0.1f);
    // The start command is suppressed, yet the program still enters its wait, which the 0.222 s
    // update below runs out.
    EXPECT_EQ(0, mScript.mMotorCount[3]);
    UpdateRumbleActions(0.222f);
    EXPECT_EQ(static_cast<s32>(PAD_MOTOR_STOP_HARD), mScript.mMotor[3]);
}

TEST_F(InitPadsTest, MonkeyKeyMakesRandomPadsWithoutRumble)
{
    Config::Global().Set("enable_pad_monkey", true);
    // Setup has already made console pads, so the pads are created again now that the key is set.
    InitPads();
    EXPECT_TRUE(g_bEnableQorraPadMonkey);
    EXPECT_TRUE(cPlatPad::m_bDisableRumble);
    for (int slot = 0; slot < 4; ++slot) {
        PadMonkey* pad = dynamic_cast<PadMonkey*>(cPadManager::GetPad(slot));
        ASSERT_NE(nullptr, pad) << slot;
        EXPECT_EQ(slot, pad->m_nPadNum);
        EXPECT_EQ(100.0f, pad->mConnectedChance); // read for mode 0 at creation
    }
    EXPECT_TRUE(Config::Global().Exists("0_pad_monkey_3/button_start"));
    // Programs run on random pads without effect.
    BeginRumbleAction(eRP_SMALL_CONTACT, cPadManager::GetPad(0));
    // The first update starts the program and the second takes 0.1 from its 0.07 s wait, which
    // ends it. Unlike a console pad with rumble disabled, a random pad sends no stop either.
    UpdateRumbleActions(0.1f);
    UpdateRumbleActions(0.1f);
    EXPECT_FALSE(rumbleActionState[0].bActive);
    EXPECT_EQ(0, mScript.mMotorCount[0]);
}
