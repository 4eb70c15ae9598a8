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
#include "tools/gl/GlgWriter.h"
#include "tools/gl/GltWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The models of the scene file, in its order.
enum { kGround, kCaster, kRed, kFresnel, kCharacter, kModels };
constexpr f32 kAxis = 0.70710677f;

// A 4 x 4 RGB565 texture of one colour.
std::vector<u8> Plain(u8 byte)
{
    GltTexture t;
    t.m_format = GXTex_RGB565;
    t.m_width = 4;
    t.m_height = 4;
    t.m_texels.assign(32, byte);
    return BuildTextureRecord(t);
}

std::vector<u8> GlobalBundle()
{
    GltWriter w;
    w.Add("global/white", Plain(0xFF));
    w.Add("global/black", Plain(0x00));
    return w.Build();
}

// A quad model: corners c ± a ± b, one colour and normal, textured white, unlit, indexed, never culled.
GlgModel Quad(u32 id, const zkVector3& c, const zkVector3& a, const zkVector3& b, const u8 (&colour)[4],
              const s8 (&normal)[3], u32 blend, bool depth)
{
    GlgPacket packet;
    packet.m_numVertices = 4;
    packet.m_primType = GLP_QuadList;
    packet.m_indices = {0, 1, 2, 3};
    GlgStream pos{GLStream_Position, 12, {}};
    GlgStream nrm{GLStream_Normal, 3, {}};
    GlgStream clr{GLStream_Colour, 4, {}};
    GlgStream uv{GLStream_Diffuse, 4, {}};
    const f32 signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& s : signs) {
        for (int k = 0; k < 3; ++k)
            AppendBEF32(pos.m_data, c.e[k] + s[0] * a.e[k] + s[1] * b.e[k]);
        nrm.m_data.insert(nrm.m_data.end(), {static_cast<u8>(normal[0]), static_cast<u8>(normal[1]),
                                             static_cast<u8>(normal[2])});
        clr.m_data.insert(clr.m_data.end(), colour, colour + 4);
        AppendBE16(uv.m_data, s[0] < 0 ? 0 : 1024);
        AppendBE16(uv.m_data, s[1] < 0 ? 0 : 1024);
    }
    packet.m_streams = {pos, nrm, clr, uv};
    packet.m_program = glHash("3d unlit");
    packet.m_texconfig = GLTT_Diffuse_bit;
    packet.m_textures[GLTT_Diffuse] = glHash("global/white");
    u32 raster = GL_DEFAULT_RASTER_STATE;
    glSetRasterState(raster, GLS_Culling, GLC_None);
    glSetRasterState(raster, GLS_AlphaBlend, blend);
    glSetRasterState(raster, GLS_DepthTest, depth ? 1 : 0);
    glSetRasterState(raster, GLS_DepthWrite, depth ? 1 : 0);
    packet.m_raster = raster;
    return GlgModel{id, {packet}};
}

zkVector3 V(f32 x, f32 y, f32 z)
{
    return zkVector3{{{x, y, z}}};
}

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

u32 Channel(u32 argb, int channel)
{
    return (argb >> (16 - 8 * channel)) & 0xFFu;
}

class DrawablesOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        Config::Global().Set("swapmode", "simple"); // the picture of a frame is in the buffer then shown
        VISetHeadless(true);
        mSaved = WorldManager::s_World;
        WorldManager::s_World = &mWorld;
        mLight.m_worldPosition = V(2.0f, 1.0f, 4.0f);
        mWorld.m_pShadowLight = &mLight;
    }
    void TearDown() override
    {
        WorldManager::s_World = mSaved;
        glplatSetPacketHooks(nullptr, nullptr);
        glxShutdownSwap();
        gxHostShutdown();
        Config::Global().Clear();
    }
    DrawableModel& Add(u32 id, const zkVector3& at)
    {
        DrawableModel& d = mDrawables[mCount++];
        d.m_pModel = &mpModels[id];
        d.m_pWorldContext = &mWorld;
        d.m_matWorld.SetTranslation(at);
        return d;
    }
    // One frame seen from above (10 pixels a metre, the origin at the screen's centre); the picture shown.
    std::vector<u32> Frame(u32 gloss, s32 partition)
    {
        glBeginFrame();
        zkMatrix4 m;
        glMatrixOrthographicCentered(m, 64.0f, 44.8f, 1.0f, 100.0f);
        const u32 projection = glAllocMatrix();
        glSetMatrix(projection, m);
        glMatrixLookAt(m, V(0, 0, 50), V(0, 0, 0), V(0, 1, 0));
        const u32 view = glAllocMatrix();
        glSetMatrix(view, m);
        for (eGLView v : {GLV_Shadowed, GLV_Characters, GLV_CoPlanar0, GLV_CoPlanar, GLV_Particles}) {
            glViewSetProjectionMatrix(v, projection);
            glViewSetViewMatrix(v, view);
        }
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
        glEndFrame();
        glSendFrame();
        glFinish();
        u32 w = 0;
        u32 h = 0;
        std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
        EXPECT_EQ(640u, w);
        EXPECT_EQ(448u, h);
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/drawables_on_screen_" + std::to_string(gloss) + ".png").c_str(),
                           picture, w, h);
        return picture;
    }
    // The colour shown at a ground point: 10 pixels a metre, x to the right and y up from the screen's centre.
    static u32 At(const std::vector<u32>& picture, f32 x, f32 y)
    {
        const u32 px = static_cast<u32>(320.0f + 10.0f * x);
        const u32 py = static_cast<u32>(224.0f - 10.0f * y);
        return picture.size() == 640u * 448u && px < 640u && py < 448u ? picture[py * 640u + px] : 0u;
    }

    World mWorld;
    World* mSaved = nullptr;
    LightObject mLight;
    glModel* mpModels = nullptr;
    DrawableModel mDrawables[4];
    int mCount = 0;
};

} // namespace

#define EXPECT_RGB(r, g, b, argb, what)                                                                           \
    do {                                                                                                          \
        EXPECT_NEAR(r, Channel(argb, 0), 4) << what;                                                              \
        EXPECT_NEAR(g, Channel(argb, 1), 4) << what;                                                              \
        EXPECT_NEAR(b, Channel(argb, 2), 4) << what;                                                              \
    } while (0)

TEST_F(DrawablesOnScreen, TranslucencyPlanarAndProjectedShadowsAndFresnelAlpha)
{
    GlTestDisc disc(GlobalBundle());
    ASSERT_TRUE(glStartup());
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    glx_SetFog(-1);
    glAppStartup();
    std::vector<u8> file = SceneModels();
    void* block = zkMalloc(file.size(), 32);
    std::memcpy(block, file.data(), file.size());
    u32 count = 0;
    mpModels = glxLoadModelFromMemory(block, static_cast<u32>(file.size()), &count, "scene.glg");
    zkFree(block);
    ASSERT_NE(nullptr, mpModels);
    ASSERT_EQ(static_cast<u32>(kModels), count);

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
