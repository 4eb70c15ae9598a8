// The shoot-to-score meter: the state TurnOnMeter and the setters leave, the shake, where the meter is placed
// on screen, the regions, bars and trail it draws, and a meter drawn headless through the graphics processor's
// executor.
#include "global/src/ai/ShootToScoreMeter.h"
#include "global/src/world/ShootToScoreMeterDraw.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/ai/cGame.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/world/OverlayTestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr float kRadius = 50.56f;
constexpr float kHalfBar = 10.88f;

class ShootToScoreMeterTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        IdentityWorldView();
    }
    void TearDown() override
    {
        M() = ShootToScoreMeter{};
        zkDefaultSeed = 0x12345678u;
        GraphicsFixture::TearDown();
    }
    static ShootToScoreMeter& M() { return ShootToScoreMeter::instance; }
    // One frame of the meter: its packets in order.
    static std::vector<const glModelPacket*> Frame(float dt)
    {
        gl_ViewStartup();
        ShootToScoreMeterDraw::UpdateAndRender(dt);
        return ViewPackets(GLV_UnsortedOrtho);
    }
    // A packet's corner in screen units (the meter frame's translation added).
    static zkVector2 Screen(const glModelPacket& p, int v)
    {
        zkMatrix4 m;
        glGetMatrix(p.state.matrix, m);
        const zkVector3 pos = PacketPosition(p, v);
        return zkVector2{{{pos.x + m.m41, pos.y + m.m42}}};
    }
    // The angle (degrees, 0 left, 90 up) and distance of a local point from the meter centre.
    static void Polar(const glModelPacket& p, int v, float& degrees, float& radius)
    {
        const zkVector3 pos = PacketPosition(p, v);
        radius = std::sqrt(pos.x * pos.x + pos.y * pos.y);
        degrees = std::atan2(-pos.y, -pos.x) * 180.0f / 3.14159265f;
    }
    // The angle of a bar: of the middle of its quad.
    static float BarAngle(const glModelPacket& p)
    {
        const zkVector3 a = PacketPosition(p, 0);
        const zkVector3 b = PacketPosition(p, 2);
        return std::atan2(-0.5f * (a.y + b.y), -0.5f * (a.x + b.x)) * 180.0f / 3.14159265f;
    }
    // a - b turned into -180 to 180.
    static float AngleDifference(float a, float b)
    {
        return std::remainder(a - b, 360.0f);
    }
};

TEST_F(ShootToScoreMeterTest, TurningOnResetsTheBarsAndTakesTheRegionsFromTheTweaks)
{
    M().m_fWhiteBarAngle = 50.0f;
    M().mbShowSavedWhiteBar = true;
    M().mfRumbleAmount = 3.0f;
    M().TurnOnMeter(ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE2, 0.05f);
    EXPECT_TRUE(M().m_bMeterVisible);
    EXPECT_EQ(ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE2, M().m_MeterType);
    EXPECT_EQ(0.0f, M().m_fWhiteBarAngle + M().m_fWhiteBarPreviousAngle + M().m_fSavedWhiteBarAngle);
    EXPECT_EQ(0.0f, M().mfRumbleAmount + M().mfRumbleTime);
    EXPECT_FALSE(M().mbShowSavedWhiteBar);
    // The default tweaks: the yellow span 18 degrees, the green 7.2 centred at 18.
    EXPECT_NEAR(18.0f, M().m_fYellowRegionWidth, 1e-4f);
    EXPECT_NEAR(7.2f, M().m_fGreenRegionWidth, 1e-4f);
    EXPECT_NEAR(18.0f, M().m_fGreenBarAngle, 1e-4f);
    EXPECT_EQ(M().m_fGreenBarAngle, M().m_fSavedGreenBarAngle);
    EXPECT_EQ(M().m_fYellowRegionWidth, M().m_fSavedYellowRegionWidth);

    M().SetWhiteBarPosition(0.5f);
    M().SetWhiteBarPosition(0.25f);
    EXPECT_EQ(45.0f, M().m_fWhiteBarAngle);
    EXPECT_EQ(90.0f, M().m_fWhiteBarPreviousAngle);
    M().SetSavedWhiteBarPosition(0.1f);
    M().SetGreenBarPosition(0.12f);
    M().SetYellowRegionWidth(0.2f);
    EXPECT_FLOAT_EQ(18.0f, M().m_fSavedWhiteBarAngle);
    EXPECT_FLOAT_EQ(21.6f, M().m_fGreenBarAngle);
    EXPECT_FLOAT_EQ(36.0f, M().m_fYellowRegionWidth);
    EXPECT_NEAR(18.0f, M().m_fSavedYellowRegionWidth, 1e-4f) << "the saved copy stays";
}

TEST_F(ShootToScoreMeterTest, RumbleGrowsTheAmplitudeAndAddsTimeOnlyWhenNearlyOut)
{
    M().TurnOnMeter(ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE1, 0.05f);
    M().RumbleMeter(1);
    EXPECT_FLOAT_EQ(0.1f, M().mfRumbleTime);
    EXPECT_FLOAT_EQ(0.02f, M().mfRumbleAmount);
    M().RumbleMeter(2);
    EXPECT_FLOAT_EQ(0.1f, M().mfRumbleTime) << "still shaking: no time added";
    EXPECT_FLOAT_EQ(0.03f, M().mfRumbleAmount);
    M().RumbleMeter(0);
    M().RumbleMeter(-3);
    EXPECT_FLOAT_EQ(0.03f, M().mfRumbleAmount) << "no level, no shake";
    M().m_bMeterVisible = false;
    M().RumbleMeter(1);
    EXPECT_FLOAT_EQ(0.05f, M().mfRumbleAmount) << "only TurnOnMeter resets it";
    // Time is added only below a thousandth of a second left.
    for (const float left : {0.0005f, 0.002f}) {
        M().mfRumbleTime = left;
        M().RumbleMeter(4);
        EXPECT_FLOAT_EQ(left < 0.001f ? left + 0.1f : left, M().mfRumbleTime) << left;
    }
    M().TurnOnMeter(ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE1, 0.05f);
    EXPECT_EQ(0.0f, M().mfRumbleAmount);
}

TEST_F(ShootToScoreMeterTest, AShakingMeterMovesEachCoordinateByTheEasedAmplitude)
{
    M().TurnOnMeter(ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE1, 0.05f);
    M().m_v3OriginalMeterPosition = M().m_v3MeterPosition = V(1.0f, 2.0f, 3.0f);
    M().mfRumbleAmount = 0.2f;
    M().mfRumbleTime = 0.2f;
    Frame(0.15f); // 0.05 s left: half the amplitude
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(0.1f, std::fabs(M().m_v3MeterPosition.e[i] - M().m_v3OriginalMeterPosition.e[i]), 1e-5f) << i;
    // The same seed shakes the same way.
    zkVector3 shaken[2];
    for (zkVector3& out : shaken) {
        zkDefaultSeed = 0x12345678u;
        M().mfRumbleTime = 0.2f;
        Frame(0.15f);
        out = M().m_v3MeterPosition;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shaken[0].e[i], shaken[1].e[i]) << i;
    // Out of shake time: left where it is, time 0.
    const zkVector3 at = M().m_v3MeterPosition;
    const u32 seed = zkDefaultSeed;
    Frame(0.1f);
    EXPECT_EQ(0.0f, M().mfRumbleTime);
    EXPECT_EQ(at.x, M().m_v3MeterPosition.x);
    EXPECT_EQ(seed, zkDefaultSeed) << "no draws without shake";
}

TEST_F(ShootToScoreMeterTest, AMeterOffScreenIsClampedInside)
{
    M().TurnOnMeter(ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE1, 0.05f);
    struct Case {
        zkVector3 at;
        float x, y;
    };
    // The identity views project (x, y, -1) to (x, -y).
    for (const Case c : {Case{V(0.0f, 0.0f, -1.0f), 320.0f, 220.0f}, Case{V(-5.0f, -5.0f, -1.0f), 96.0f, 392.0f},
                         Case{V(5.0f, 5.0f, -1.0f), 544.0f, 88.0f}, Case{V(0.5f, 0.0f, -1.0f), 480.0f, 220.0f}}) {
        M().m_v3MeterPosition = c.at;
        const std::vector<const glModelPacket*> packets = Frame(0.02f);
        ASSERT_FALSE(packets.empty());
        zkMatrix4 frame;
        ASSERT_TRUE(glGetMatrix(packets[0]->state.matrix, frame));
        EXPECT_FLOAT_EQ(c.x, frame.m41);
        EXPECT_FLOAT_EQ(c.y, frame.m42);
        EXPECT_FLOAT_EQ(-0.1f, frame.m43);
    }
    M().m_bMeterVisible = false;
    EXPECT_TRUE(Frame(0.02f).empty()) << "hidden: nothing";
}

TEST_F(ShootToScoreMeterTest, TheMeterDrawsTrackRegionsBarAndTrail)
{
    M().TurnOnMeter(ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE1, 0.05f);
    M().m_v3MeterPosition = V(0.0f, 0.0f, -1.0f);
    M().SetWhiteBarPosition(0.5f);
    std::vector<const glModelPacket*> packets = Frame(0.02f);
    // Track, 3 regions of 8 segments, the bar, 20 trail bars.
    ASSERT_EQ(1u + 24u + 1u + 20u, packets.size());
    const glModelPacket& track = *packets[0];
    EXPECT_EQ(zkStringLowerHash("fe/shoot_to_score_track_black"), track.state.texture[GLTT_Diffuse]);
    EXPECT_EQ(static_cast<u32>(GLB_Standard), glGetRasterState(track.state.raster, GLS_AlphaBlend));
    EXPECT_EQ(0u, glGetRasterState(track.state.raster, GLS_DepthTest));
    EXPECT_EQ(0u, glGetRasterState(track.state.raster, GLS_DepthWrite));
    EXPECT_EQ(-64.0f, PacketPosition(track, 0).x);
    EXPECT_EQ(64.0f, PacketPosition(track, 2).y);

    // The first yellow band runs from 9 to 14.4 degrees in eight segments 21.76 deep around radius 50.56.
    float degrees = 0.0f;
    float radius = 0.0f;
    for (int k = 0; k < 8; ++k) {
        const glModelPacket& seg = *packets[1 + k];
        EXPECT_EQ(zkStringLowerHash("global/white"), seg.state.texture[GLTT_Diffuse]);
        Polar(seg, 0, degrees, radius);
        EXPECT_NEAR(9.0f + 5.4f * static_cast<float>(k) / 8.0f, degrees, 0.02f) << k;
        EXPECT_NEAR(kRadius - kHalfBar, radius, 1e-3f);
        Polar(seg, 2, degrees, radius);
        EXPECT_NEAR(9.0f + 5.4f * static_cast<float>(k + 1) / 8.0f, degrees, 0.02f) << k;
        EXPECT_NEAR(kRadius + kHalfBar, radius, 1e-3f);
        EXPECT_EQ(-100.0f, PacketPosition(seg, 0).z);
        const zkColour c = PacketColour(seg, 3);
        EXPECT_EQ(200, c.c[0]);
        EXPECT_EQ(178, c.c[3]);
    }
    // The green band, centred at 18 degrees, 7.2 wide.
    Polar(*packets[17], 0, degrees, radius);
    EXPECT_NEAR(14.4f, degrees, 0.02f);
    Polar(*packets[24], 2, degrees, radius);
    EXPECT_NEAR(21.6f, degrees, 0.02f);
    EXPECT_EQ(150, PacketColour(*packets[17], 0).c[1]);

    // The white bar at 90 degrees: straight up from the centre.
    const glModelPacket& bar = *packets[25];
    const zkVector2 inner = Screen(bar, 0);
    const zkVector2 outer = Screen(bar, 2);
    EXPECT_NEAR(320.0f - 1.12f, inner.x, 1e-3f);
    EXPECT_NEAR(220.0f - (kRadius - kHalfBar), inner.y, 1e-3f);
    EXPECT_NEAR(320.0f + 1.12f, outer.x, 1e-3f);
    EXPECT_NEAR(220.0f - (kRadius + kHalfBar), outer.y, 1e-3f);
    EXPECT_EQ(255, PacketColour(bar, 0).c[3]);

    // The trail runs back towards the previous angle (0) a quarter step per bar, fading.
    for (int k = 0; k < 20; ++k) {
        const glModelPacket& t = *packets[26 + k];
        const int want = static_cast<int>(255.0f * 0.6f * (1.0f - static_cast<float>(k) / 20.0f));
        EXPECT_EQ(want, PacketColour(t, 0).c[3]) << k;
        EXPECT_NEAR(0.0f, AngleDifference(90.0f - 22.5f * static_cast<float>(k), BarAngle(t)), 0.05f) << k;
    }
    EXPECT_EQ(153, PacketColour(*packets[26], 0).c[3]);
    EXPECT_EQ(76, PacketColour(*packets[36], 0).c[3]);

    // A bar that has not moved stacks its trail; the saved result adds its regions and bar.
    M().SetWhiteBarPosition(0.5f);
    M().mbShowSavedWhiteBar = true;
    M().SetSavedWhiteBarPosition(0.1f);
    M().m_MeterType = ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE2;
    packets = Frame(0.02f);
    ASSERT_EQ(1u + 24u + 1u + 24u + 1u + 20u, packets.size());
    const zkVector3 top = PacketPosition(*packets[25], 1);
    for (int k = 0; k < 20; ++k) {
        const zkVector3 p = PacketPosition(*packets[51 + k], 1);
        EXPECT_NEAR(top.x, p.x, 1e-4f);
        EXPECT_NEAR(top.y, p.y, 1e-4f);
    }
    EXPECT_NEAR(18.0f, BarAngle(*packets[50]), 0.05f) << "the saved bar";
    // Phase 2 draws the track unmirrored.
    const auto uv = PacketElement<std::array<s16, 2>>(*packets[0], GLStream_Diffuse, 0);
    EXPECT_EQ(0, uv[0]);
}

using ShootToScoreMeterOnScreen = HeadlessSuite<ShootToScoreMeterTest>;

TEST_F(ShootToScoreMeterOnScreen, TheBarAndTheGreenRegionLandWhereComputed)
{
    M().TurnOnMeter(ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE1, 0.05f);
    M().m_v3MeterPosition = V(0.0f, 0.0f, -1.0f); // the centre at (320, 220)
    M().SetWhiteBarPosition(0.5f);
    M().SetWhiteBarPosition(0.5f);
    std::vector<const glModelPacket*> packets = Frame(0.02f);
    packets.erase(packets.begin()); // the track's texture is not drawn here
    DrawQuadPackets(packets);
    const std::vector<u32> pixels = gxHostReadEfb();
    ASSERT_EQ(640u * 448u, pixels.size());
    auto at = [&](int x, int y) { return pixels[static_cast<u32>(y) * 640 + static_cast<u32>(x)] & 0x00FFFFFFu; };
    EXPECT_EQ(0xFFFFFFu, at(320, 170)) << "the bar, 50.56 above the centre";
    EXPECT_EQ(0u, at(320, 150)) << "beyond the bar";
    EXPECT_EQ(0u, at(325, 170)) << "beside the bar";
    // The green region's middle at 18 degrees: left of and a little above the centre; blended over black.
    const float a = 18.0f * 3.14159265f / 180.0f;
    const u32 green =
        at(static_cast<int>(320.0f - kRadius * std::cos(a)), static_cast<int>(220.0f - kRadius * std::sin(a)));
    EXPECT_GT((green >> 8) & 0xFF, 90u);
    EXPECT_LT((green >> 16) & 0xFF, 10u);
    EXPECT_EQ(0u, at(320 + 50, 220)) << "nothing on the right half";
}

} // namespace
