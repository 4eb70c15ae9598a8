// A burst of sprites drawn headless and read back: the particle system's mesh, walked from the particle view's
// render list, goes through the graphics processor's executor as positions and vertex colours.
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "platform/gx/GX.h"
#include "tests/TestHelpers.h"
#include "tests/platform/gx/HeadlessExecutor.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr u32 kBackground = 0xFF000000u;

class ParticlesOnScreen : public GraphicsFixture {
protected:
    static void SetUpTestSuite() { sbReady = gx_test::StartHeadlessExecutor(); }
    static void TearDownTestSuite() { gxHostShutdown(); }

    void SetUp() override
    {
        ASSERT_TRUE(sbReady) << "no headless OpenGL 3.3 context";
        GraphicsFixture::SetUp();
        fxParticleStartup(64);
        GXInit(nullptr, 0);
        gx_test::SetPixelProjection(kWidth, kHeight);
        GXSetCullMode(GX_CULL_NONE);
        GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
        static u8 scratch[32 * 32];
        GXSetTexCopySrc(0, 0, kWidth, kHeight);
        GXSetTexCopyDst(8, 4, GX_CTF_R8, false);
        GXCopyTex(scratch, true);  // clears the frame
    }
    void TearDown() override
    {
        fxUnloadTemplates();
        fxParticleShutdown();
        GraphicsFixture::TearDown();
    }

    // Draws the particle view's packets untextured, with their vertex colours, and reads the frame back.
    static std::vector<u32> DrawParticleView()
    {
        for (const glModelPacket* p : ViewPackets(GLV_Particles)) {
            GXClearVtxDesc();
            GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
            GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
            GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
            GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
            GXSetNumTevStages(1);
            GXSetNumTexGens(0);
            GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
            GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
            GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
            GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
            GXBegin(p->primType == GLP_QuadList ? GX_QUADS : GX_TRIANGLES, GX_VTXFMT0, p->numVertices);
            for (int v = 0; v < p->numVertices; ++v) {
                const zkVector3 pos = PacketPosition(*p, v);
                const zkColour c = PacketColour(*p, v);
                GXPosition3f32(pos.x, pos.y, 0.0f);
                GXColor4u8(c.c[0], c.c[1], c.c[2], c.c[3]);
            }
            GXEnd();
        }
        GXDrawDone();
        return gxHostReadEfb();
    }
    static u32 At(const std::vector<u32>& pixels, u32 x, u32 y) { return pixels[y * kWidth + x]; }

    static bool sbReady;
};

bool ParticlesOnScreen::sbReady = false;

} // namespace

TEST_F(ParticlesOnScreen, ABurstOfSpritesLightsItsPixels)
{
    // Three still 40-pixel red sprites (the frame reads back as ARGB words) laid flat, one on the emitter and two 100 pixels either side of it.
    const std::string text = "begin red\nfountainmode false\nnumber 1 0\nparticlelife 10 0\nsizebegin 40 0\n"
                             "sizeend 40 0\nbillboardmode groundboard\n"
                             "red 0:255 49:255\ngreen 0:0 49:0\nblue 0:0 49:0\nalpha 0:255 49:255\nend\n";
    fxParseTemplates(text.c_str(), static_cast<u32>(text.size()));
    const EffectsTemplate* t = fxGetTemplate(zkStringHash("red"));
    ASSERT_NE(nullptr, t);
    std::vector<ParticleSystem*> systems;
    for (f32 x : {220.0f, 320.0f, 420.0f}) {
        ParticleSystem* s = new ParticleSystem(t, nullptr);
        s->m_vPosition = {x, 224.0f, 0.0f};
        s->m_vForward = {0.0f, 1.0f, 0.0f};  // the circle lies across y; its radius is 0
        ASSERT_TRUE(s->Update(0.02f));
        s->RenderAllParticles(GLV_Particles);
        systems.push_back(s);
    }
    const std::vector<u32> pixels = DrawParticleView();
    ASSERT_EQ(kWidth * kHeight, pixels.size());
    for (u32 x : {220u, 320u, 420u}) {
        EXPECT_EQ(0xFFFF0000u, At(pixels, x, 224)) << x;
        EXPECT_EQ(0xFFFF0000u, At(pixels, x + 15, 224 + 15)) << x;
        EXPECT_EQ(kBackground, At(pixels, x + 25, 224)) << x;
    }
    EXPECT_EQ(kBackground, At(pixels, 10, 10));
    for (ParticleSystem* s : systems)
        delete s;
}
