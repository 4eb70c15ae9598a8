// Front-end input on scripted pads: input locks and the focus grant, the auto-repeat pulses, the queries over
// one pad and all four, and the arguments that name no pad, action or button.
#include "engine/global/src/fe/FEInput.h"

#include "engine/global/src/pad/GlobalPad.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pad whose held buttons, just-pressed buttons and held time are set by the test.
class ScriptedPad : public cGlobalPad {
public:
    bool IsConnected() override { return mbConnected; }
    bool IsPressed(int button, bool) override { return (mHeld & static_cast<u32>(button)) != 0; }
    f32 GetPressure(int, bool) override { return 0.0f; }
    f32 GetPressureDerivative(int, bool) override { return 0.0f; }
    bool PlatJustPressed(int button, bool) override { return (mJustPressed & static_cast<u32>(button)) != 0; }
    bool PlatJustReleased(int, bool) override { return false; }
    f32 GetButtonStateTime(int button, bool remap) override { return IsPressed(button, remap) ? mHeldTime : 0.0f; }
    f32 AnalogLeftX() override { return 0.0f; }
    f32 AnalogLeftY() override { return 0.0f; }
    f32 AnalogRightX() override { return 0.0f; }
    f32 AnalogRightY() override { return 0.0f; }
    bool RumbleActive() override { return false; }
    void StartRumble(float, float, float) override {}
    void StopRumble() override {}

    bool mbConnected = true;
    u32 mHeld = 0;
    u32 mJustPressed = 0;
    f32 mHeldTime = 0.0f;
};

class BaseSceneHandlerStub {};

// Actions of the test's remap table.
enum { kLeft = 0, kConfirm = 1, kNothing = 2, kActionCount = 3 };
s32 s_remap[kActionCount] = {0x0001, 0x0100, 0};

constexpr u32 kButtonA = 0x100;

class FEInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) {
            mpSaved[i] = cPadManager::m_aPads[i];
            mPads[i].m_nPadNum = i;
            cPadManager::m_aPads[i] = &mPads[i];
        }
        mpSavedRemap = cPadManager::m_pRemapArray;
        mSavedRemapCount = cPadManager::m_nRemapCount;
        cPadManager::m_pRemapArray = s_remap;
        cPadManager::m_nRemapCount = kActionCount;
        FEInput::Initialize();
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i)
            cPadManager::m_aPads[i] = mpSaved[i];
        cPadManager::m_pRemapArray = mpSavedRemap;
        cPadManager::m_nRemapCount = mSavedRemapCount;
        FEInput::Initialize();
    }
    // Scene handlers are only compared by address here.
    BaseSceneHandler* Scene(int i) { return reinterpret_cast<BaseSceneHandler*>(&mScenes[i]); }

    ScriptedPad mPads[4];
    cGlobalPad* mpSaved[4] = {};
    s32* mpSavedRemap = nullptr;
    u32 mSavedRemapCount = 0;
    BaseSceneHandlerStub mScenes[4];
};

} // namespace

TEST_F(FEInputTest, OnlyTheSceneHoldingTheTopLockGetsAnswers)
{
    FEInput* input = g_pFEInput;
    mPads[0].mJustPressed = kButtonA;
    BaseSceneHandler* a = Scene(0);
    BaseSceneHandler* b = Scene(1);
    const auto asks = [&](BaseSceneHandler* scene) {
        input->EnableInputIfSceneHasFocus(scene);
        return input->JustPressed(FE_PAD1_ID, kButtonA, false);
    };
    EXPECT_TRUE(asks(a));
    EXPECT_TRUE(asks(b)); // no lock: every scene
    input->PushExclusiveInputLock(b, 7);
    input->PushExclusiveInputLock(a, 8);
    EXPECT_TRUE(input->HasInputLock(a));
    EXPECT_FALSE(asks(b));
    EXPECT_TRUE(asks(a));
    // After the walk the flag keeps the last scene's answer, for code that asks outside the updates.
    input->EnableInputIfSceneHasFocus(b);
    EXPECT_FALSE(input->IsInputAllowed());
    EXPECT_FALSE(input->JustPressed(FE_ALL_PADS, kButtonA, false));
    // A pop by a scene that is not on top removes the top lock anyway.
    input->PopExclusiveInputLock(b);
    EXPECT_TRUE(input->HasInputLock(b));
    EXPECT_TRUE(asks(b));
    EXPECT_FALSE(asks(a));
}

TEST_F(FEInputTest, TheLockStackRefusesAFifthLockAndAnEmptyPop)
{
    FEInput* input = g_pFEInput;
    zkCapturePrints prints;
    for (int i = 0; i < 4; ++i)
        input->PushExclusiveInputLock(Scene(i), i);
    input->PushExclusiveInputLock(Scene(0), 9);
    EXPECT_EQ(4, input->GetInputLockDepth());
    EXPECT_TRUE(input->HasInputLock(Scene(3)));
    for (int i = 0; i < 5; ++i)
        input->PopExclusiveInputLock(nullptr);
    EXPECT_EQ(0, input->GetInputLockDepth());
    const std::string report = prints.Take();
    EXPECT_EQ(1, zkCapturePrints::Count(report, "Error: front-end input already holds 4 locks")) << report;
    EXPECT_EQ(1, zkCapturePrints::Count(report, "Error: front-end input holds no lock to remove")) << report;
}

TEST_F(FEInputTest, HeldDirectionsPulseOnTheFirstFrameThenAfterTheDelayAtTheInterval)
{
    // dt = 1/64 s: held times are exact in binary. Delay 0.5 s, interval 0.1 s.
    FEInput* input = g_pFEInput;
    input->SetAutoRepeatParams(FE_ALL_PADS, kLeft, 0.5f, 0.1f);
    std::vector<int> pulses;
    mPads[2].mHeld = 0x0001;
    for (int frame = 1; frame <= 64; ++frame) {
        mPads[2].mHeldTime = static_cast<f32>(frame) / 64.0f;
        input->Update(1.0f / 64.0f);
        if (input->IsAutoPressed(FE_PAD3_ID, kLeft, true))
            pulses.push_back(frame);
        EXPECT_FALSE(input->IsAutoPressed(FE_PAD1_ID, kLeft, true)); // another pad, not held
    }
    // 0.5 s at frame 32; then each first frame at least 0.1 s (less 0.0001) of held time past the last pulse.
    EXPECT_EQ((std::vector<int>{1, 32, 39, 46, 53, 60}), pulses);

    // Released for a frame: the next hold pulses at once; FE_ALL_PADS names the pad.
    mPads[2].mHeld = 0;
    input->Update(1.0f / 64.0f);
    mPads[2].mHeld = 0x0001;
    mPads[2].mHeldTime = 1.0f / 64.0f;
    input->Update(1.0f / 64.0f);
    s32 pad = -1;
    EXPECT_TRUE(input->IsAutoPressed(FE_ALL_PADS, 0x0001, false, &pad));
    EXPECT_EQ(FE_PAD3_ID, pad);
    // Reset clears the delays: every held frame pulses.
    input->Reset();
    input->Update(1.0f / 64.0f);
    mPads[2].mHeldTime = 2.0f / 64.0f;
    input->Update(1.0f / 64.0f);
    EXPECT_TRUE(input->IsAutoPressed(FE_PAD3_ID, kLeft, true));
}

TEST_F(FEInputTest, QueriesOverOnePadAllPadsAndArgumentsThatNameNothing)
{
    FEInput* input = g_pFEInput;
    mPads[1].mJustPressed = kButtonA;
    mPads[3].mJustPressed = kButtonA;
    mPads[0].mbConnected = false;
    mPads[1].mbConnected = false;
    s32 pad = -1;
    EXPECT_TRUE(input->JustPressed(FE_ALL_PADS, kConfirm, true, &pad));
    EXPECT_EQ(FE_PAD2_ID, pad);
    EXPECT_TRUE(input->JustPressed(FE_PAD4_ID, kButtonA, false));
    EXPECT_FALSE(input->JustPressed(FE_PAD1_ID, kButtonA, false));
    const struct {
        const char* mpWhat;
        s32 mPad;
        s32 mButton;
        bool mbRemap;
    } nothing[] = {
        {"pad 4 names no controller", 4, kButtonA, false},
        {"pad 7 names no controller", 7, kButtonA, false},
        {"pad -1", -1, kButtonA, false},
        {"an action past the table", FE_ALL_PADS, kActionCount, true},
        {"a negative action", FE_PAD2_ID, -1, true},
        {"an action without a button", FE_ALL_PADS, kNothing, true},
    };
    for (const auto& c : nothing) {
        SCOPED_TRACE(c.mpWhat);
        EXPECT_FALSE(input->JustPressed(c.mPad, c.mButton, c.mbRemap));
        EXPECT_FALSE(input->IsAutoPressed(c.mPad, c.mButton, c.mbRemap));
    }
    for (s32 p : {-1, 4, 7})
        EXPECT_FALSE(input->IsConnected(p)) << p;
    input->SetAutoRepeatParams(FE_ALL_PADS, kActionCount, 1.0f, 1.0f); // ignored
    input->SetAutoRepeatParams(FE_ALL_PADS, kNothing, 1.0f, 1.0f);     // ignored

    EXPECT_FALSE(input->IsConnected(FE_PAD1_ID));
    EXPECT_TRUE(input->IsConnected(FE_PAD3_ID));
    EXPECT_TRUE(input->IsConnected(FE_ALL_PADS));
    EXPECT_TRUE(FEInput::IsPadConnected(2));
    EXPECT_FALSE(FEInput::IsPadConnected(1));
    for (ScriptedPad& p : mPads)
        p.mbConnected = false;
    EXPECT_FALSE(input->IsConnected(FE_ALL_PADS));
}

TEST_F(FEInputTest, AnalogToDirectionMappingForOneOrAllPads)
{
    FEInput* input = g_pFEInput;
    input->EnableAnalogToDPadMapping(FE_PAD2_ID, true);
    EXPECT_EQ(1, mPads[1].m_bMapLeftAnalogToDPad);
    EXPECT_EQ(0, mPads[0].m_bMapLeftAnalogToDPad);
    input->EnableAnalogToDPadMapping(FE_ALL_PADS, true);
    for (ScriptedPad& p : mPads)
        EXPECT_EQ(1, p.m_bMapLeftAnalogToDPad);
    input->Reset();
    for (ScriptedPad& p : mPads)
        EXPECT_EQ(0, p.m_bMapLeftAnalogToDPad);
}
