// Depth of field: the focus distance handed to the back end every frame, and the overlay laid over the screen
// while on, opaque, blended or in its debug colour.
#include "global/src/world/DepthOfField.h"

#include "engine/global/src/gl/glConstant.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

namespace {

class DepthOfFieldTest : public GraphicsFixture {
protected:
    void TearDown() override
    {
        // The manager is a static instance, so a distance, intensity or debug flag set by one test
        // would otherwise carry over into the next.
        DepthOfFieldManager::instance = DepthOfFieldManager{};
        GraphicsFixture::TearDown();
    }
    static std::vector<const glModelPacket*> Frame()
    {
        // Starts the views afresh, so the packets returned belong to this frame alone. The count
        // of exactly one packet per case depends on it.
        gl_ViewStartup();
        DepthOfFieldManager::Instance()->Update();
        return ViewPackets(GLV_DepthOfField);
    }
};

TEST_F(DepthOfFieldTest, OffItHandsOverTheFocusDistanceAndDrawsNothing)
{
    DepthOfFieldManager& dof = *DepthOfFieldManager::Instance();
    EXPECT_EQ(16.0f, dof.m_fDistanceFromCamera);
    dof.m_fDistanceFromCamera = 7.5f;
    EXPECT_TRUE(Frame().empty());
    const zkVector4 range = glConstantGet("dof/range");
    // x carries the distance and y is the switch, 0 while off and 1 while on. The distance is
    // handed over even when nothing is drawn.
    EXPECT_EQ(7.5f, range.x);
    EXPECT_EQ(0.0f, range.y);
    EXPECT_EQ(0.0f, range.z + range.w);
    dof.TurnOn();
    Frame();
    EXPECT_EQ(1.0f, glConstantGet("dof/range").y);
}

TEST_F(DepthOfFieldTest, OnItLaysTheBlurredCopyOverTheScreenAtTheBackEndsDepth)
{
    DepthOfFieldManager& dof = *DepthOfFieldManager::Instance();
    dof.TurnOn();
    // The overlay takes its z from x of this constant, so it is set before the first Update.
    glConstantSet("dof/depth", zkVector4{{{-0.25f, 0.0f, 0.0f, 0.0f}}});
    struct Case {
        float intensity;
        bool debug;
        u32 blend;
        zkColour colour;
        const char* texture;
    };
    // Intensity is held to 0..1 and becomes the alpha, cut to a whole number: 0.5 x 255 = 127.5
    // gives 127. At 2.0 it counts as 1 and needs no blending; at -1.0 the overlay is still drawn,
    // with alpha 0. The debug view blends its fixed colour over plain white even at full
    // intensity.
    for (const Case c : {Case{1.0f, false, GLB_None, {{255, 255, 255, 255}}, "target/dof"},
                         Case{0.5f, false, GLB_Standard, {{255, 255, 255, 127}}, "target/dof"},
                         Case{2.0f, false, GLB_None, {{255, 255, 255, 255}}, "target/dof"},
                         Case{-1.0f, false, GLB_Standard, {{255, 255, 255, 0}}, "target/dof"},
                         Case{1.0f, true, GLB_Standard, {{255, 200, 200, 128}}, "global/white"}}) {
        SCOPED_TRACE(testing::Message() << c.intensity << " " << c.debug);
        dof.m_fIntensity = c.intensity;
        dof.m_bDebugView = c.debug;
        const std::vector<const glModelPacket*> packets = Frame();
        ASSERT_EQ(1u, packets.size());
        const glModelPacket& p = *packets[0];
        EXPECT_EQ(c.blend, glGetRasterState(p.state.raster, GLS_AlphaBlend));
        EXPECT_EQ(1u, glGetRasterState(p.state.raster, GLS_DepthTest));
        EXPECT_EQ(static_cast<u32>(GLTM_ClampClamp), glGetTextureState(p.state.texturestate, GLTS_DiffuseWrap));
        EXPECT_EQ(glGetTexture(c.texture), p.state.texture[GLTT_Diffuse]);
        const zkColour got = PacketColour(p, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.colour.c[i], got.c[i]) << i;
        EXPECT_EQ(-0.25f, PacketPosition(p, 0).z);
        // Vertex 2 lies on the right edge of the 640 wide screen, so the overlay spans the full
        // width.
        EXPECT_EQ(640.0f, PacketPosition(p, 2).x);
    }
}

} // namespace
