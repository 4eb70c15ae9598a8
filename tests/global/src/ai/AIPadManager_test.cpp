// The controller slots: field directions through the camera, lengths past the dead zones, the turbo trigger, and
// start-up filling the slots with the controllers' pads.
#include "global/src/ai/AIPadManager.h"

#include "global/src/ai/MatchView.h"
#include "global/src/pad/FlickDetection.h"
#include "global/src/pad/PadActions.h"
#include "tests/global/src/pad/FakePad.h"

#include <gtest/gtest.h>

namespace {

// The view's yaw the controller directions follow, as the camera stack would publish it.
u16 sViewYaw = 0;
u16 ViewYaw()
{
    return sViewYaw;
}

class TurboPad : public FakePad {
public:
    f32 GetPressure(int action, bool remap) override { return remap && action == PAD_TURBO ? mTurbo : 0.0f; }
    f32 mTurbo = 0.0f;
};

TEST(cAIPad, SticksReadPastTheirDeadZonesInFieldDirections)
{
    TurboPad pad;
    cAIPad slot;
    slot.m_pGlobalPad = &pad;
    const struct {
        float radius;
        float move;  // past the main stick's dead zone (0.3)
        float cstick; // past the second stick's (0.5)
    } cases[] = {{0.0f, -0.3f / 0.7f, -1.0f}, {0.3f, 0.0f, -0.4f}, {0.5f, 0.2f / 0.7f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        pad.polarAnalogLeft = {0x4000, c.radius};
        pad.polarAnalogRight = {0x4000, c.radius};
        EXPECT_FLOAT_EQ(c.move, slot.GetMovementStickMagnitude());
        EXPECT_FLOAT_EQ(c.cstick, slot.GetCStickMovementStickMagnitude());
    }
    // Stick up (0x4000) is along the field's x with the camera unturned; the camera's yaw turns it.
    EXPECT_EQ(0, slot.GetMovementStickDirection()) << "the view at rest";
    g_matchView.JoystickRemap = ViewYaw;
    sViewYaw = 0x8000;
    EXPECT_EQ(0x8000, slot.GetMovementStickDirection());
    pad.polarAnalogRight = {0x2000, 1.0f};
    EXPECT_EQ(0x6000, slot.GetCStickMovementStickDirection());
    ResetMatchView();
    // The turbo trigger counts past a fifth of its travel.
    pad.mTurbo = 0.2f;
    EXPECT_FALSE(slot.IsTurboPressed());
    pad.mTurbo = 0.21f;
    EXPECT_TRUE(slot.IsTurboPressed());
}

TEST(cAIPad, ASlotWithoutAPadReadsAsACentredController)
{
    cAIPad slot;
    EXPECT_LT(slot.GetMovementStickMagnitude(), 0.0f);
    EXPECT_LT(slot.GetCStickMovementStickMagnitude(), 0.0f);
    EXPECT_FALSE(slot.IsTurboPressed());
}

// The flick view that start-up installs reads the slots' second sticks.
TEST(AIPadManager, StartupGivesEachSlotItsControllersPad)
{
    ScopedFakePads pads;
    cGlobalPad* saved[4];
    for (int n = 0; n < 4; ++n)
        saved[n] = AIPadManager::mAIPads[n].m_pGlobalPad;
    AIPadManager::Startup();
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(&pads[n], AIPadManager::mAIPads[n].m_pGlobalPad) << n;
    FlickDetection::SetStickView(nullptr);
    for (int n = 0; n < 4; ++n)
        AIPadManager::mAIPads[n].m_pGlobalPad = saved[n];
}

} // namespace
