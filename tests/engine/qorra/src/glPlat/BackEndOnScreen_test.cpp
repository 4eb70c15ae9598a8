// The whole back end on the executor, headless: glStartup, then one frame whose four world views each hold a
// textured, lit, fogged square of its own colour from a written model file, sent through the views, packets,
// texture configuration, user data and swap; each quadrant of the displayed picture is checked against the
// colour worked out here for the view whose camera puts its square there.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glplatMatrix.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/qorra/src/glPlat/glxUserData.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tools/gl/GlgWriter.h"
#include "tools/gl/GltWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// One texture colour per square (R, G, B, A), each far from the others in every channel pair.
constexpr u8 kTex[4][4] = {{200, 160, 120, 255}, {40, 220, 60, 255}, {70, 90, 250, 255}, {250, 40, 200, 255}};
constexpr const char* kWalls[4] = {"test/wall0", "test/wall1", "test/wall2", "test/wall3"};
constexpr const char* kSquares[4] = {"test/square0", "test/square1", "test/square2", "test/square3"};
constexpr f32 kDistance = 67.5f; // fog 0 runs linearly from 5 to 130: half way
constexpr f32 kAmbient = 0.2f;
constexpr f32 kLight = 0.5f;

// Four 4 x 4 RGBA8 textures of one colour each, tiled: alpha and red pairs, then green and blue pairs.
std::vector<u8> WallBundle()
{
    GltWriter w;
    for (int k = 0; k < 4; ++k) {
        GltTexture t;
        t.m_format = GXTex_RGBA8;
        t.m_width = 4;
        t.m_height = 4;
        for (int i = 0; i < 16; ++i)
            t.m_texels.insert(t.m_texels.end(), {kTex[k][3], kTex[k][0]});
        for (int i = 0; i < 16; ++i)
            t.m_texels.insert(t.m_texels.end(), {kTex[k][1], kTex[k][2]});
        w.Add(kWalls[k], BuildTextureRecord(t));
    }
    return w.Build();
}

// A 20-unit square facing +z, white, with normals and texture coordinates, lit by "3d pointlit" with texture
// configuration 0x01 (diffuse modulated by the lit colour), drawn without culling; one model per wall texture.
std::vector<u8> SquareModels()
{
    GlgPacket packet;
    packet.m_numVertices = 4;
    packet.m_primType = GLP_QuadList;
    GlgStream pos{GLStream_Position, 12, {}};
    GlgStream nrm{GLStream_Normal, 3, {}};
    GlgStream clr{GLStream_Colour, 4, {}};
    GlgStream uv{GLStream_Diffuse, 4, {}};
    const f32 corners[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    for (const auto& c : corners) {
        AppendBEF32(pos.m_data, c[0]);
        AppendBEF32(pos.m_data, c[1]);
        AppendBEF32(pos.m_data, 0.0f);
        nrm.m_data.insert(nrm.m_data.end(), {0, 0, 64});
        clr.m_data.insert(clr.m_data.end(), {255, 255, 255, 255});
        AppendBE16(uv.m_data, c[0] < 0 ? 0 : 1024);
        AppendBE16(uv.m_data, c[1] < 0 ? 0 : 1024);
    }
    packet.m_streams = {pos, nrm, clr, uv};
    packet.m_program = glHash("3d pointlit");
    packet.m_texconfig = GLTT_Diffuse_bit;
    u32 raster = GL_DEFAULT_RASTER_STATE;
    glSetRasterState(raster, GLS_Culling, GLC_None);
    packet.m_raster = raster;
    GlgBundle bundle;
    for (int k = 0; k < 4; ++k) {
        packet.m_textures[GLTT_Diffuse] = glHash(kWalls[k]);
        bundle.m_models.push_back(GlgModel{glHash(kSquares[k]), {packet}});
    }
    return BuildModelFile({bundle}, false);
}

// Channel arithmetic as worked out by hand: ambient plus one head-on light, times the texture, then half way to
// the fog colour.
u8 Expected(int square, int channel)
{
    const f32 lit = std::min(1.0f, static_cast<f32>(static_cast<u8>(255.0f * kAmbient)) / 255.0f +
                                       static_cast<f32>(static_cast<u8>(255.5f * kLight)) / 255.0f);
    const f32 surface = lit * kTex[square][channel];
    const u8 fog[3] = {174, 115, 85};
    return static_cast<u8>(surface + (fog[channel] - surface) * 0.5f + 0.5f);
}

u32 Channel(u32 argb, int channel)
{
    return (argb >> (16 - 8 * channel)) & 0xFFu;
}

class BackEndOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        VISetHeadless(true);
    }
    void TearDown() override
    {
        glx_SetFog(-1);
        glxShutdownSwap();
        gxHostShutdown();
        Config::Global().Clear();
    }
};

} // namespace

TEST_F(BackEndOnScreen, ATexturedLitFoggedModelInEveryWorldView)
{
    GlTestDisc disc(WallBundle());
    ASSERT_TRUE(glStartup());
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";

    std::vector<u8> file = SquareModels();
    void* block = zkMalloc(file.size(), 32);
    std::memcpy(block, file.data(), file.size());
    u32 loaded = 0;
    glModel* array = glxLoadModelFromMemory(block, static_cast<u32>(file.size()), &loaded, "squares.glg");
    zkFree(block);
    ASSERT_NE(nullptr, array);
    glModel* models[4] = {};
    for (int k = 0; k < 4; ++k) {
        for (u32 m = 0; m < loaded; ++m)
            if (array[m].id == glHash(kSquares[k]))
                models[k] = &array[m];
        ASSERT_NE(nullptr, models[k]) << kSquares[k];
    }
    // One light from in front (a zero outer radius makes it directional), from resource memory for the run.
    GLUserBlock* light = glUserAlloc(GLUD_Light, sizeof(u32) + sizeof(GLLightUserData), true);
    ASSERT_NE(nullptr, light);
    const u32 count = 1;
    const GLLightUserData rec{{0, 0, 1}, {kLight, kLight, kLight, 1}, 1.0f, 0.0f, 0.0f};
    std::memcpy(glUserGetData(light), &count, sizeof(count));
    std::memcpy(static_cast<u8*>(glUserGetData(light)) + sizeof(count), &rec, sizeof(rec));
    for (glModel* model : models)
        glUserAttach(light, &model->packets[0], true);
    glConstantSet("lighting/ambient_colour", zkVector4{{{kAmbient, kAmbient, kAmbient, 1.0f}}});
    glx_SetFog(0);

    // Each world view's matrix moves its square by the view's offset (left and up for the first view), so that
    // the square lands in its own quarter of the picture.
    const eGLView views[4] = {GLV_Shadowed, GLV_WorldShadowed, GLV_Unshadowed, GLV_Characters};
    const f32 offsets[4][2] = {{-18, 10}, {18, 10}, {-18, -10}, {18, -10}};
    zkMatrix4 projection;
    glMatrixPerspective(projection, 1.0f, 640.0f / 448.0f, 0.25f, 130.0f);
    glBeginFrame();
    const u32 proj = glAllocMatrix();
    glSetMatrix(proj, projection);
    for (int i = 0; i < 4; ++i) {
        zkMatrix4 view;
        view.SetIdentity();
        view.SetTranslation(zkVector3{{{offsets[i][0], offsets[i][1], -kDistance}}});
        const u32 handle = glAllocMatrix();
        glSetMatrix(handle, view);
        glViewSetViewMatrix(views[i], handle);
        glViewSetProjectionMatrix(views[i], proj);
        glViewAttachModel(views[i], models[i]);
    }
    glEndFrame();
    glSendFrame();
    glFinish();

    // The frame was copied to one of the two frame buffers.
    std::vector<u32> picture;
    u32 w = 0;
    u32 h = 0;
    for (u32 b = 0; b < 2 && picture.empty(); ++b)
        picture = gxHostReadXfb(glx_GetFrameBuffer(b), &w, &h);
    ASSERT_EQ(640u, w);
    ASSERT_EQ(448u, h);
    if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
        gxHostWritePng((std::string(dir) + "/backend_on_screen.png").c_str(), picture, w, h);
    // Each square spans about 122 pixels either way from the centre outwards (a 20-unit square 67.5 units away,
    // a vertical field of view of 1 radian): the middle of each quarter of the picture lies inside one of them.
    // Rows count from the top.
    struct Probe {
        u32 x, y;
        int square;
        const char* where;
    };
    const Probe probes[] = {{160, 112, 0, "top left"}, {480, 112, 1, "top right"}, {160, 336, 2, "bottom left"},
                            {480, 336, 3, "bottom right"}};
    for (const Probe& p : probes) {
        const u32 pixel = picture[p.y * w + p.x];
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(Expected(p.square, ch), Channel(pixel, ch), 4)
                << p.where << ": view " << views[p.square] << " channel " << ch;
    }
    // Between the squares: the clear colour, black.
    EXPECT_EQ(0u, picture[224u * w + 320u] & 0x00FFFFFFu);
    glInventory->ReleaseLevel(0);
}
