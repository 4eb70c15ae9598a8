// Scripted transitions: the quad each modifier leaves at a given time (computed, not drawn), the time curves,
// the order of modifiers and the once-a-run screen grab.
#include "engine/global/src/transitions/ScriptedScreenTransition.h"

#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/transitions/TransitionTestHelpers.h"

#include <gtest/gtest.h>

using transition_test::ManagerHolder;

namespace {

class ScriptedScreenTransitionTest : public GraphicsFixture {
protected:
    // The quad of the block `lines` (length 1) at run time `time`.
    static glPoly2 QuadAt(const std::string& lines, f32 time)
    {
        ManagerHolder manager("transition t\nlength 1\n" + lines + "\nend\n");
        auto* t = manager.Get<ScriptedScreenTransition>("t");
        EXPECT_NE(nullptr, t);
        glPoly2 quad;
        if (t == nullptr)
            return quad;
        t->Reset();
        t->Update(time);
        t->BuildQuad(quad);
        return quad;
    }
    static f32 Pixel() { return glGetScreenInfo().PixelCentre; }
};

} // namespace

TEST_F(ScriptedScreenTransitionTest, UntouchedCornersCoverTheScreenAndTextureCoordinatesRunZeroToOne)
{
    const glPoly2 quad = QuadAt("", 0.5f);
    const f32 p = Pixel();
    EXPECT_FLOAT_EQ(p, quad.pos[0].x);
    EXPECT_FLOAT_EQ(p, quad.pos[0].y);
    EXPECT_FLOAT_EQ(640.0f + p, quad.pos[2].x);
    EXPECT_FLOAT_EQ(480.0f + p, quad.pos[2].y);
    EXPECT_FLOAT_EQ(0.0f, quad.uv[0].x);
    EXPECT_FLOAT_EQ(1.0f, quad.uv[2].y);
    EXPECT_FLOAT_EQ(-1.0f, quad.z);
    EXPECT_EQ(255, quad.c[3].c[3]);
}

TEST_F(ScriptedScreenTransitionTest, ModifiersChangeTheQuadInScriptOrder)
{
    // A shift of 0.5 in the -1 to 1 space is a quarter of the texture.
    EXPECT_FLOAT_EQ(0.25f, QuadAt("textureshift 0.5 0", 1.0f).uv[0].x);
    EXPECT_FLOAT_EQ(0.125f, QuadAt("textureshift 0 0 0.5 0", 0.5f).uv[0].x) << "end values blend in";
    // A texture rotation recomputes the coordinates from the corners: the shift before it is gone.
    EXPECT_FLOAT_EQ(0.0f, QuadAt("textureshift 0.5 0\ntexturerotate 0 0 1 0", 1.0f).uv[0].x);
    // A quarter turn of the texture about z maps corner (-1, -1) to (1, -1) or (-1, 1).
    const glPoly2 turned = QuadAt("texturerotate 0 0 1 90", 1.0f);
    EXPECT_NEAR(1.0f, turned.uv[0].x + turned.uv[0].y, 1e-5f);
    EXPECT_NEAR(0.0f, turned.uv[0].x * turned.uv[0].y, 1e-5f);
    // Half size, then half the -1 to 1 width over: the centre moves half the screen. The other way, a quarter.
    const glPoly2 scaledFirst = QuadAt("modelscale 0.5 0.5\nmodelshift 1 0", 0.0f);
    const glPoly2 shiftedFirst = QuadAt("modelshift 1 0\nmodelscale 0.5 0.5", 0.0f);
    EXPECT_FLOAT_EQ(320.0f + 320.0f, 0.5f * (scaledFirst.pos[0].x + scaledFirst.pos[2].x) - Pixel());
    EXPECT_FLOAT_EQ(320.0f + 160.0f, 0.5f * (shiftedFirst.pos[0].x + shiftedFirst.pos[2].x) - Pixel());
    EXPECT_FLOAT_EQ(320.0f, scaledFirst.pos[2].x - scaledFirst.pos[0].x);
    const glPoly2 scaledTexture = QuadAt("texturescale 2 3", 1.0f);
    EXPECT_FLOAT_EQ(-0.5f, scaledTexture.uv[0].x);
    EXPECT_FLOAT_EQ(-1.0f, scaledTexture.uv[0].y);
}

TEST_F(ScriptedScreenTransitionTest, ColourBlendsFromAlmostFullToTheEndColour)
{
    const char* line = "colour 255 255 255 255 0 0 0 0";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(254, QuadAt(line, 0.0f).c[0].c[i]) << "full white blends to 254";
        EXPECT_EQ(0, QuadAt(line, 1.0f).c[3].c[i]);
    }
    // The end defaults to the start: (255 x 10) >> 8 at any time.
    EXPECT_EQ(9, QuadAt("colour 10 20 30 40", 0.5f).c[1].c[0]);
}

TEST_F(ScriptedScreenTransitionTest, TimeCurvesAndZeroLength)
{
    ManagerHolder manager("transition a\nlength 2\ntime accelerate\nend\ntransition d\nlength 2\ntime decelarate\n"
                          "end\ntransition z\nend\n");
    const struct {
        const char* name;
        f32 curved;
    } cases[] = {{"a", 0.25f}, {"d", 0.70710678f}};
    for (const auto& c : cases) {
        auto* t = manager.Get<ScriptedScreenTransition>(c.name);
        t->Reset();
        t->Update(1.0f);
        EXPECT_NEAR(c.curved, t->CurvedTime(), 1e-6f) << c.name;
        EXPECT_FLOAT_EQ(0.5f, t->Time());
    }
    auto* zero = manager.Get<ScriptedScreenTransition>("z");
    zero->Reset();
    EXPECT_EQ(0.0f, zero->Time()) << "no division by a zero length";
    EXPECT_FALSE(zero->IsFinished());
    zero->Update(0.01f);
    EXPECT_EQ(0.0f, zero->Time());
    EXPECT_TRUE(zero->IsFinished());
}

TEST_F(ScriptedScreenTransitionTest, TheScreenIsGrabbedOncePerRun)
{
    ManagerHolder manager("transition g\nlength 1\nscreengrab\nend\n");
    auto* t = manager.Get<ScriptedScreenTransition>("g");
    glPoly2 quad;
    auto grabs = [&] {
        t->BuildQuad(quad);
        return glViewGetFilter(GLV_ScreenGrab) == GLFilter_Blt;
    };
    t->Reset();
    EXPECT_TRUE(grabs());
    EXPECT_EQ(GLTG_Main, glViewSetFilterSource(GLV_ScreenGrab, GLTG_Main));
    EXPECT_FALSE(grabs());
    t->Reset();
    EXPECT_FALSE(grabs()) << "a second reset without a cancel does not grab again";
    t->Cancel();
    EXPECT_EQ(GLFilter_None, glViewGetFilter(GLV_ScreenGrab));
    t->Reset();
    EXPECT_TRUE(grabs()) << "a cancel re-arms the grab";
    t->Cancel();
}
