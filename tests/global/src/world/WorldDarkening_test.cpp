// World darkening: the fade towards its target from either side, the black polygon it draws while active, and a
// white frame darkened headless through the graphics processor's executor.
#include "global/src/world/WorldDarkening.h"

#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/world/OverlayTestHelpers.h"

#include <gtest/gtest.h>

namespace {

class WorldDarkeningTest : public GraphicsFixture {
protected:
    void TearDown() override
    {
        *WorldDarkening::Instance() = WorldDarkening{};
        GraphicsFixture::TearDown();
    }
    // One frame: the polygon's alpha, or -1 when nothing is drawn.
    static int Frame(float dt)
    {
        gl_ViewStartup();
        WorldDarkening::UpdateAndRender(dt);
        const std::vector<const glModelPacket*> packets = ViewPackets(GLV_BigBlackPolygon);
        if (packets.empty())
            return -1;
        EXPECT_EQ(1u, packets.size());
        const glModelPacket& p = *packets[0];
        EXPECT_EQ(static_cast<u32>(GLB_Standard), glGetRasterState(p.state.raster, GLS_AlphaBlend));
        EXPECT_EQ(0u, glGetRasterState(p.state.raster, GLS_DepthTest));
        EXPECT_EQ(640.0f, PacketPosition(p, 2).x);
        EXPECT_EQ(480.0f, PacketPosition(p, 2).y);
        EXPECT_EQ(-1.0f, PacketPosition(p, 0).z);
        const zkColour c = PacketColour(p, 0);
        EXPECT_EQ(0, c.c[0] | c.c[1] | c.c[2]);
        return c.c[3];
    }
};

TEST_F(WorldDarkeningTest, TheDarknessStopsAtItsTargetFromEitherSide)
{
    WorldDarkening& d = *WorldDarkening::Instance();
    const u32 rasterBefore = glGetCurrentRasterState();
    d.Fade(2.0f, 0.5f);
    EXPECT_EQ(-1, Frame(0.0f)) << "nothing before the fade moves";
    EXPECT_FALSE(d.mActive);
    EXPECT_EQ(static_cast<int>(255.0f * 0.2f), Frame(0.1f));
    EXPECT_TRUE(d.mActive);
    EXPECT_EQ(127, Frame(0.2f)) << "0.6 stops at 0.5";
    EXPECT_FLOAT_EQ(0.5f, d.mPos);
    EXPECT_EQ(127, Frame(1.0f)) << "a target above 0 keeps it drawn";
    EXPECT_EQ(rasterBefore, glGetCurrentRasterState());

    // Back down: a negative rate stops at the target from above, and at 0 nothing is drawn.
    d.Fade(-1.0f, 0.3f);
    EXPECT_EQ(static_cast<int>(255.0f * 0.3f), Frame(0.5f));
    d.Fade(-1.0f, 0.0f);
    EXPECT_EQ(-1, Frame(1.0f));
    EXPECT_FALSE(d.mActive);
    EXPECT_EQ(0.0f, d.mPos);
    // A fast positive rate towards a lower target snaps down to it.
    d.mPos = 0.8f;
    d.Fade(100.0f, 0.0f);
    EXPECT_EQ(-1, Frame(0.02f));
    EXPECT_EQ(0.0f, d.mPos);
}

using WorldDarkeningOnScreen = HeadlessSuite<WorldDarkeningTest, 0xFFFFFF>;

TEST_F(WorldDarkeningOnScreen, HalfDarknessHalvesAWhiteFrame)
{
    WorldDarkening::Instance()->Fade(1.0f, 0.5f);
    gl_ViewStartup();
    WorldDarkening::UpdateAndRender(1.0f);
    DrawQuadPackets(ViewPackets(GLV_BigBlackPolygon));
    const std::vector<u32> pixels = gxHostReadEfb();
    ASSERT_EQ(640u * 448u, pixels.size());
    for (const u32 at : {0u, 320u * 640u + 200u, 447u * 640u + 639u}) {
        const u32 red = (pixels[at] >> 16) & 0xFF;
        EXPECT_GE(red, 127u) << at;
        EXPECT_LE(red, 129u) << at;
        EXPECT_EQ(red, pixels[at] & 0xFF) << "grey";
    }
}

} // namespace
