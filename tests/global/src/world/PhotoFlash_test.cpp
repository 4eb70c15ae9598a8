// The photo flash: a full-screen additive white rectangle fading over eight frames, restarted by a new flash.
#include "global/src/world/ScreenEffects.h"

#include "engine/global/src/gl/glRasterState.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PhotoFlashTest : public GraphicsFixture {
protected:
    void TearDown() override
    {
        // The frame counter is static and shared by the tests; 999 is far past the eight frames of
        // a flash, so the next test starts with nothing to draw.
        PhotoFlash::sNumFramesSinceFlash = 999;
        GraphicsFixture::TearDown();
    }
    // One frame's flash: its grey level, or -1 when nothing is drawn.
    static int RenderFrame()
    {
        // Each frame starts the views afresh, so the packets found below belong to this Render
        // call alone.
        gl_ViewStartup();
        PhotoFlash::Render(1.0f / 60.0f);
        const std::vector<const glModelPacket*> packets = ViewPackets(GLV_FrontEnd);
        if (packets.empty())
            return -1;
        EXPECT_EQ(1u, packets.size());
        const glModelPacket& p = *packets[0];
        EXPECT_EQ(static_cast<u32>(GLB_Additive), glGetRasterState(p.state.raster, GLS_AlphaBlend));
        EXPECT_EQ(0.0f, PacketPosition(p, 0).x);
        // Vertices 0 and 2 are opposite corners, so together they show that the rectangle spans
        // 640 x 480.
        EXPECT_EQ(640.0f, PacketPosition(p, 2).x);
        EXPECT_EQ(480.0f, PacketPosition(p, 2).y);
        const zkColour c = PacketColour(p, 0);
        EXPECT_EQ(c.c[0], c.c[2]);
        // Alpha stays full throughout; the fade is in the colour alone.
        EXPECT_EQ(255, c.c[3]);
        return c.c[0];
    }
};

} // namespace

TEST_F(PhotoFlashTest, AFlashFadesOverEightFramesAndASecondOneRestartsIt)
{
    EXPECT_EQ(-1, RenderFrame()) << "nothing at start-up";
    PhotoFlash::Flash();
    // The level drops by 31 a frame: 255 - 7 * 31 = 38 on the eighth. The ninth would be 7, but
    // nothing is drawn from there on.
    for (const int v : {255, 224, 193, 162, 131, 100, 69, 38, -1, -1})
        EXPECT_EQ(v, RenderFrame());
    PhotoFlash::Flash();
    EXPECT_EQ(255, RenderFrame());
    EXPECT_EQ(224, RenderFrame());
    EXPECT_EQ(193, RenderFrame());
    // Without the restart the next level would be 162.
    PhotoFlash::Flash();
    EXPECT_EQ(255, RenderFrame());
}
