// The scene drawables, the game's hooks and the character shadows drawn by the whole back end on the executor,
// headless: models from a written model file, seen from straight above, over a white ground; a translucent
// square, an object and its planar shadow, a Fresnel-faded square and a character's projected shadow, over two
// frames. The shown pictures are checked against colours worked out here.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "global/src/glapp/glApp.h"
#include "global/src/render/CharacterShadows.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/WorldManager.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/render/TopDownScreen.h"
#include "tools/gl/GlgWriter.h"
#include "tools/gl/GltWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace top_down;

// The models of the scene file, in its order.
enum { kGround, kCaster, kRed, kFresnel, kCharacter, kModels };
constexpr f32 kAxis = 0.70710677f;

std::vector<u8> SceneModels()
{
    const u8 white[4] = {255, 255, 255, 255};
    const u8 red[4] = {255, 0, 0, 255};
    const s8 up[3] = {0, 0, 64};
    const s8 tilted[3] = {0, 55, 32}; // half turned from the eye above: facing 0.5
    GlgBundle bundle;
    bundle.m_models = {
        Quad(1, V(0, 0, 0), V(20, 0, 0), V(0, 15, 0), white, up, GLB_None, true),
        Quad(2, V(0, 0, 2), V(2, 0, 0), V(0, 2, 0), white, up, GLB_None, true),
        Quad(3, V(0, 0, 1), V(2, 0, 0), V(0, 2, 0), red, up, GLB_None, true),
        Quad(4, V(0, 0, 1), V(2, 0, 0), V(0, 2, 0), red, tilted, GLB_Standard, true),
        // The character: a card across the light's view through its feet at (0, 8, 0), larger than that view.
        Quad(5, V(0, 8, 0), V(3, 0, 0), V(0, 3 * kAxis, 3 * kAxis), white, up, GLB_None, false),
    };
    return BuildModelFile({bundle}, false);
}

class DrawablesOnScreen : public top_down::TopDownScreen {
protected:
    void SetUp() override
    {
        TopDownScreen::SetUp();
        mLight.m_worldPosition = V(2.0f, 1.0f, 4.0f);
        mWorld.m_pShadowLight = &mLight;
    }
    DrawableModel& Add(u32 id, const zkVector3& at)
    {
        DrawableModel& d = mDrawables[mCount++];
        d.m_pModel = &mpModels[id];
        d.m_pWorldContext = &mWorld;
        d.m_matWorld.SetTranslation(at);
        return d;
    }
    // One frame seen from above; the picture shown.
    std::vector<u32> Frame(u32 gloss, s32 partition)
    {
        BeginTopDownFrame({GLV_Shadowed, GLV_Characters, GLV_CoPlanar0, GLV_CoPlanar, GLV_Particles});
        SetCharacterShadowUpdated(partition, false);
        glSetTextureState(mpModels[kFresnel].packets[0].state.texturestate, GLTS_GlossLevel, gloss);
        for (int i = 0; i < mCount; ++i)
            mDrawables[i].Draw();
        ProjectedShadowParams p = {};
        p.vLight = zkVector4{{{0.0f, -10.0f, 10.0f, 1.0f}}};
        p.vPosition = V(0, 8, 0);
        p.fRadius = 1.0f;
        p.pModel = &mpModels[kCharacter];
        p.fWidth = 1.0f;
        p.fHeight = 2.0f;
        p.fScalar = 3.0f;
        p.nPartitionIndex = partition;
        RenderCharacterIntoTexture(p);
        RenderProjectedShadow(p);
        return EndTopDownFrame("drawables_on_screen_" + std::to_string(gloss));
    }

    LightObject mLight;
    glModel* mpModels = nullptr;
    DrawableModel mDrawables[4];
    int mCount = 0;
};

} // namespace

TEST_F(DrawablesOnScreen, TranslucencyPlanarAndProjectedShadowsAndFresnelAlpha)
{
    GlTestDisc disc(GlobalBundle());
    if (!StartGraphics())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    mpModels = LoadModels(SceneModels(), kModels);
    ASSERT_NE(nullptr, mpModels);

    Add(kGround, V(0, 0, 0));
    // An object 2 above the ground at (-10, 0), its planar shadow cast by the light at (2, 1, 4) 1 further along
    // -x and 0.5 along -y.
    Add(kCaster, V(-10, 0, 0)).m_bRenderPlanarShadow = true;
    // A red square at half translucency at (10, 0): blended in the characters' view.
    DrawableModel& red = Add(kRed, V(10, 0, 0));
    red.m_uObjectCreationFlags = 0x1000;
    red.m_translucency = 0.5f;
    // A red square at (10, -10) faded by its Fresnel alpha, in the particle view (where the hooks leave it be).
    DrawableModel& fresnel = Add(kFresnel, V(10, -10, 0));
    fresnel.m_uObjectCreationFlags = eOC_FRESNEL;
    fresnel.m_uObjectFlags |= eOF_PARTICLE_VIEW;

    // Frame 0 with partition 1: the character's tile is not drawn yet, its empty texture shows nothing.
    const std::vector<u32> first = Frame(32, 1);
    // The shadow: black at the translucent block's opacity (0.3 as 76 of 255) over the white ground.
    const f32 shadow = 255.0f - 76.0f;
    // Half translucency (127 of 255) of red over white.
    const f32 halfRed = 255.0f - 127.0f;
    // Gloss 32 of 63 fades by the square of the facing: alpha int(255.5 x 0.25) = 63.
    const struct {
        f32 x, y;
        f32 r, g, b;
        const char* what;
    } checks[] = {
        {-15.0f, 10.0f, 255, 255, 255, "bare ground"},
        {-10.0f, 0.0f, 255, 255, 255, "the object"},
        {-12.5f, -2.25f, shadow, shadow, shadow, "its shadow, beyond the object"},
        {-7.5f, 1.0f, 255, 255, 255, "beside the object, towards the light: no shadow"},
        {10.0f, 0.0f, 255, halfRed, halfRed, "the translucent square"},
        {10.0f, -10.0f, 255, 255.0f - 63.0f, 255.0f - 63.0f, "the Fresnel square"},
        {0.0f, 10.875f, 255, 255, 255, "the projected shadow of an empty tile"},
    };
    for (const auto& c : checks)
        EXPECT_RGB(c.r, c.g, c.b, At(first, c.x, c.y), c.what);

    // Frame 1: the tile is drawn (the card fills the light's view) and shown at once. Half way along the ground
    // quad its vertex alpha is 80. The Fresnel square's new gloss (15: the fourth power, alpha 15) reaches the
    // graphics processor though its vertices were drawn before.
    const std::vector<u32> second = Frame(15, 1);
    EXPECT_RGB(175, 175, 175, At(second, 0.0f, 10.875f), "the projected shadow, half way");
    EXPECT_RGB(255, 240, 240, At(second, 10.0f, -10.0f), "the Fresnel square, new gloss");
    EXPECT_RGB(255, 255, 255, At(second, 2.0f, 10.875f), "beside the projected shadow");
    // Towards the feet the shadow darkens (alpha 159 at 8.5), towards the far end it lightens (46 at 13).
    EXPECT_RGB(96, 96, 96, At(second, 0.0f, 8.5f), "the projected shadow near the feet");
    EXPECT_RGB(209, 209, 209, At(second, 0.0f, 13.0f), "the projected shadow near its far end");
    EXPECT_RGB(255, 255, 255, At(second, 0.0f, 14.5f), "past the far end");
    EXPECT_RGB(shadow, shadow, shadow, At(second, -12.5f, -2.25f), "the planar shadow again");
    glInventory->ReleaseLevel(0);
}
