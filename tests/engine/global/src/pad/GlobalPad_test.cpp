// The pad interface's shared code: button indices, polar sticks and the pad manager's update.
#include "engine/global/src/pad/GlobalPad.h"

#include <gtest/gtest.h>

namespace {

// A pad whose sticks the test sets; everything else is idle.
class StickPad : public cGlobalPad {
public:
    bool IsConnected() override { return true; }
    bool IsPressed(int, bool) override { return false; }
    f32 GetPressure(int, bool) override { return 0.0f; }
    f32 GetPressureDerivative(int, bool) override { return 0.0f; }
    bool PlatJustPressed(int, bool) override { return false; }
    bool PlatJustReleased(int, bool) override { return false; }
    f32 GetButtonStateTime(int, bool) override { return 0.0f; }
    f32 AnalogLeftX() override { return mLX; }
    f32 AnalogLeftY() override { return mLY; }
    f32 AnalogRightX() override { return mRX; }
    f32 AnalogRightY() override { return mRY; }
    bool RumbleActive() override { return false; }
    void StartRumble(float, float, float) override {}
    void StopRumble() override {}
    void Update(float dt) override
    {
        // The stamp is taken from a counter shared by all StickPads, so comparing the stamps of
        // several pads afterwards shows the order in which they were updated.
        mOrder = s_nextOrder++;
        cGlobalPad::Update(dt);
    }

    f32 mLX = 0.0f, mLY = 0.0f, mRX = 0.0f, mRY = 0.0f;
    // Stays -1 until the first Update, so a pad the manager skipped cannot match a slot number.
    int mOrder = -1;
    // Never reset by the class: a test that checks order must set it to 0 first, because updates
    // in earlier tests advance it too.
    static int s_nextOrder;
};
int StickPad::s_nextOrder = 0;

} // namespace

// Lower bits are ignored: 0x1100 has bits 8 and 12 set and gives 12. An empty mask gives -1, and
// bit 31 must work although the mask is then a negative int.
TEST(GetButtonIndex, HighestSetBit)
{
    const struct {
        int mMask;
        int mWant;
    } cases[] = {
        {0, -1}, {0x0001, 0}, {0x0040, 6}, {0x0100, 8}, {0x1000, 12}, {0x1100, 12}, {0x0003, 1},
        {static_cast<int>(0x80000000u), 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, GetButtonIndex(c.mMask)) << c.mMask;
}

TEST(cGlobalPad, UpdateComputesPolarSticks)
{
    StickPad pad;
    pad.mLX = 0.0f;
    pad.mLY = 1.0f; // straight up: a quarter turn
    pad.mRX = -1.0f;
    pad.mRY = 0.0f; // left: half a turn
    pad.Update(0.02f);
    EXPECT_NEAR(1.0f, pad.polarAnalogLeft.r, 1e-6f);
    // A full turn is 0x10000 in these units, so a quarter is 0x4000 and a half 0x8000.
    EXPECT_EQ(0x4000, pad.polarAnalogLeft.a);
    EXPECT_NEAR(1.0f, pad.polarAnalogRight.r, 1e-6f);
    EXPECT_EQ(0x8000, pad.polarAnalogRight.a);

    // A centred stick keeps its angle; only the radius drops to 0.
    pad.mLY = 0.0f;
    pad.mRX = 0.0f;
    pad.Update(0.02f);
    EXPECT_EQ(0.0f, pad.polarAnalogLeft.r);
    EXPECT_EQ(0x4000, pad.polarAnalogLeft.a);
    EXPECT_EQ(0.0f, pad.polarAnalogRight.r);
    EXPECT_EQ(0x8000, pad.polarAnalogRight.a);
}

TEST(cPadManager, UpdatesPadsInSlotOrderAndKeepsTheStep)
{
    StickPad pads[4];
    // Filled in reverse, so updating in array order of the local pads would give 3, 2, 1, 0 and
    // fail.
    for (int i = 0; i < 4; ++i)
        cPadManager::m_aPads[3 - i] = &pads[i]; // slot 0 holds pads[3]
    StickPad::s_nextOrder = 0;
    cPadManager::Update(0.25f);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(slot, static_cast<StickPad*>(cPadManager::GetPad(slot))->mOrder);
    EXPECT_EQ(0.25f, cPadManager::m_DeltaT);
    // The slots are static but the pads are locals, so the pointers must be cleared before the
    // pads go out of scope.
    for (auto& pad : cPadManager::m_aPads)
        pad = nullptr;
}
