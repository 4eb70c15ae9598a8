// Lens flares: halos and glows from helper matrices, their camera-facing quads, and none in a captain's shot.
#include "global/src/world/FlareHandler.h"

#include "global/src/ai/cGame.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/render/RenderTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class FlareHandlerTest : public RenderFixture {
protected:
    void TearDown() override
    {
        // The handler is shared by all tests and keeps its halos and glows until cleaned up; left
        // over, they would add to the next test's quads.
        FlareHandler::Instance()->Cleanup();
        RenderFixture::TearDown();
    }
};

// A helper matrix as the handler reads it: the uniform scale becomes the flare's size and the
// translation its position.
zkMatrix4 At(f32 x, f32 y, f32 z, f32 size)
{
    zkMatrix4 m;
    zkMakeScaleMatrix(m, size, size, size);
    m.SetTranslation(zkVector3{{{x, y, z}}});
    return m;
}

TEST_F(FlareHandlerTest, AFlareStraightAheadTurnsAnEighth)
{
    FlareStruct flare;
    // A size of 2 makes each half edge 1 long. The two stand at right angles, so a corner is the
    // square root of 2 from the centre.
    flare.size = 2.0f;
    flare.worldPosition.Set(0.0f, 5.0f, 0.0f);
    zkMatrix4 view;
    view.SetIdentity();
    const glQuad3 q = FlareHandler::MakeQuad(flare, view);
    // The first corner W + e1 + e2 with e1 and e2 at 45 degrees: (0, 5 + sqrt 2, 0) in this view.
    const f32 r = std::sqrt(2.0f);
    EXPECT_NEAR(0.0f, q.pos[0].x, 1e-3f);
    EXPECT_NEAR(5.0f + r, q.pos[0].y, 1e-3f);
    EXPECT_NEAR(-r, q.pos[1].x, 1e-3f);
    EXPECT_EQ(0.0f, q.uv[0].x);
    EXPECT_EQ(1.0f, q.uv[2].y);
    EXPECT_EQ(255, q.c[3].c[3]);

    // A flare on the view's y = 0 plane is not turned: its corners lie along the camera's axes.
    flare.worldPosition.Set(3.0f, 0.0f, 0.0f);
    // Unturned, the first corner is the centre plus one half edge along each axis: (3 + 1, 0 + 1).
    const glQuad3 flat = FlareHandler::MakeQuad(flare, view);
    EXPECT_NEAR(4.0f, flat.pos[0].x, 1e-5f);
    EXPECT_NEAR(1.0f, flat.pos[0].y, 1e-5f);
}

TEST_F(FlareHandlerTest, DrawsOneQuadPerFlareUnlessACaptainShoots)
{
    FlareHandler& flares = *FlareHandler::Instance();
    flares.AddHalo(At(1.0f, 2.0f, 3.0f, 4.0f));
    flares.AddGlow(At(0.0f, 0.0f, 0.0f, 1.0f));
    flares.AddGlow(At(5.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_EQ(1u, flares.Halos().size());
    EXPECT_EQ(4.0f, flares.Halos()[0].size);
    EXPECT_EQ(3.0f, flares.Halos()[0].worldPosition.z);
    flares.Render();
    const auto packets = ViewPackets(GLV_Particles);
    ASSERT_EQ(3u, packets.size());
    // Counts by texture, so the test does not depend on whether halos or glows are drawn first.
    const auto textured = [&](const char* texture) {
        return std::count_if(packets.begin(), packets.end(), [&](const glModelPacket* p) {
            return p->state.texture[GLTT_Diffuse] == glGetTexture(texture);
        });
    };
    EXPECT_EQ(1, textured("global/flare_halo"));
    EXPECT_EQ(2, textured("global/flare_glow"));
    EXPECT_EQ(static_cast<u32>(GLB_ScaledAdditive), glGetRasterState(packets[0]->state.raster, GLS_AlphaBlend));
    // Flares are added to the picture without writing depth, so they hide nothing drawn after
    // them.
    EXPECT_EQ(0u, glGetRasterState(packets[0]->state.raster, GLS_DepthWrite));

    // Clears the three quads drawn above; otherwise the check for an empty view could not pass.
    gl_ViewReset();
    CreateGame();
    // The flag belongs to the game, which is why one is created here and destroyed again once the
    // flares have been drawn.
    g_pGame->mbCaptainShotToScoreOn = true;
    flares.Render();
    EXPECT_TRUE(ViewPackets(GLV_Particles).empty());
    DestroyGame();
    flares.Cleanup();
    EXPECT_TRUE(flares.Glows().empty());
}

} // namespace
