// The villain in the middle of a stomp attack, drawn headless through the graphics processor's executor from the
// default disc in a running match: he stands where his landing put him, and the field he tilted rolls the gameplay
// camera, so the far boards' foot runs across the picture at a slant, both at the pixels the frame's view puts them.
#include "global/src/ai/cGame.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/main/main.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/NPCManager.h"
#include "global/src/world/StadiumCharacters.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/main/DefaultDiscGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The foot of the far boards: their face toward the field, on the far touchline (the field's wall).
constexpr float kFarWallFootY = 12.0825f;

// The villain's olive skin, however lit: green over red, but far less so than the pitch.
bool Olive(u32 argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 20 && g > r && 2 * g < 5 * r && g > b;
}

// The pitch's white markings (the far touchline runs along the boards' foot).
bool IsMarking(u32 argb)
{
    return ((argb >> 16) & 0xFF) > 170 && ((argb >> 8) & 0xFF) > 170 && (argb & 0xFF) > 170;
}

using VorgathOnScreen = DefaultDiscGameTest;

} // namespace

TEST_F(VorgathOnScreen, MidStompHeStandsOnTheTiltedPitchAtHisPixels)
{
    StartDrawnMatch("3");
    if (HasFatalFailure())
        return;
    BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    ASSERT_NE(nullptr, stadium);
    Vorgath* v = stadium->mpNPCManager->GetVorgath();
    ASSERT_NE(nullptr, v);

    // The second stomp of a stomp attack: the field already leans 1 degree; he comes down left of the centre and
    // his landing tips it further.
    v->mAttackType = VORGATH_ATTACK_STOMP;
    v->mStompStage = 1;
    v->mbAlive = true;
    v->mbDoTilt = true;
    v->SetTiltParameters(1.0f);
    v->mv3TargetPos = {{{-4.0f, 1.0f, 0.0f}}};
    v->ActionStomp();
    for (int i = 0; i < 300 && v->mState != VORGATH_STATE_IDLE; ++i)
        MainPass();
    ASSERT_EQ(VORGATH_STATE_IDLE, v->mState) << "landed";
    ASSERT_TRUE(v->mbIsVisible);
    const float tilt = Vorgath::GetTilt();
    EXPECT_GT(tilt, 1.5f) << "the landing tipped the field";
    const std::vector<u32> picture = ShownPicture("vorgath_on_screen.png");
    ASSERT_EQ(static_cast<size_t>(kWidth) * kHeight, picture.size());
    const auto at = [&](float x, float y) {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        return px >= 0 && py >= 0 && px < static_cast<int>(kWidth) && py < static_cast<int>(kHeight)
                   ? picture[static_cast<size_t>(py) * kWidth + static_cast<size_t>(px)]
                   : 0u;
    };

    // The frame looks at the camera's target, in the middle of the picture.
    const zkVector3 target = cCameraManager::GetActiveCamera()->GetTargetPosition();
    const auto [cx, cy] = ViewPixel(target.x, target.y, target.z);
    EXPECT_NEAR(320.0f, cx, 2.0f);
    EXPECT_NEAR(224.0f, cy, 2.0f);

    // He: his olive body at the height of its middle above where he stands, and the pitch a body's width beside.
    const zkVector3 p = v->mv3Position;
    const auto [vx, vy] = ViewPixel(p.x, p.y, 1.6f);
    EXPECT_TRUE(Olive(at(vx, vy))) << std::hex << at(vx, vy) << std::dec << " at " << vx << ", " << vy;
    const auto [sx, sy] = ViewPixel(p.x - 2.0f, p.y, 0.05f);
    EXPECT_TRUE(IsPitchGreen(at(sx, sy))) << "beside him";

    // The far boards' foot: rolled by the tilt, one side of the picture higher than the other, and in every column
    // away from him the pitch's green ends where the view puts the foot.
    const auto [lx, ly] = ViewPixel(-12.0f, kFarWallFootY, 0.0f);
    const auto [rx, ry] = ViewPixel(12.0f, kFarWallFootY, 0.0f);
    const float slope = (ry - ly) / (rx - lx);
    EXPECT_GT(std::fabs(slope) * kWidth, 12.0f) << "a slant of a dozen pixels or more across the picture";
    int checked = 0;
    for (float column : {60.0f, 180.0f, 300.0f, 420.0f, 540.0f}) {
        if (std::fabs(column - vx) < 60.0f)
            continue;
        const float foot = ly + slope * (column - lx);
        const u32 below = at(column, foot + 4.0f);
        EXPECT_TRUE(IsPitchGreen(below) || IsMarking(below)) << column << ": pitch just below the foot at " << foot;
        EXPECT_FALSE(IsPitchGreen(at(column, foot - 4.0f))) << column << ": boards just above the foot at " << foot;
        ++checked;
    }
    EXPECT_GE(checked, 4);
}
