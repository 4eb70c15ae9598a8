// What the on-screen tests of the game's drawables share: a disc bundle of plain textures, a world made current,
// and frames drawn through the whole back end on the executor, headless, seen from straight above (10 pixels a
// metre, the origin at the screen's centre), whose shown pictures they read.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "global/src/glapp/glApp.h"
#include "global/src/world/WorldManager.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/TestHelpers.h"
#include "tools/gl/GlgWriter.h"
#include "tools/gl/GltWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace top_down {

// A 4 x 4 RGB565 texture of one colour.
inline std::vector<u8> Plain(u8 byte)
{
    GltTexture t;
    t.m_format = GXTex_RGB565;
    t.m_width = 4;
    t.m_height = 4;
    t.m_texels.assign(32, byte);
    return BuildTextureRecord(t);
}

// "global/white" and "global/black".
inline std::vector<u8> GlobalBundle()
{
    GltWriter w;
    w.Add("global/white", Plain(0xFF));
    w.Add("global/black", Plain(0x00));
    return w.Build();
}

// A quad model: corners c ± a ± b, one colour and normal, textured white, unlit, indexed, never culled.
inline GlgModel Quad(u32 id, const zkVector3& c, const zkVector3& a, const zkVector3& b, const u8 (&colour)[4],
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

// Channel 0 (red), 1 (green) or 2 (blue) of a shown ARGB pixel.
inline u32 Channel(u32 argb, int channel)
{
    return (argb >> (16 - 8 * channel)) & 0xFFu;
}

class TopDownScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        Config::Global().Set("swapmode", "simple"); // the picture of a frame is in the buffer then shown
        VISetHeadless(true);
        mSaved = WorldManager::s_World;
        WorldManager::s_World = &mWorld;
    }
    void TearDown() override
    {
        WorldManager::s_World = mSaved;
        glplatSetPacketHooks(nullptr, nullptr);
        glxShutdownSwap();
        gxHostShutdown();
        Config::Global().Clear();
    }
    // Starts the graphics library and the game's hooks; false (the test is to be skipped) when the back end is
    // not the executor, for want of a headless OpenGL 3.3 context.
    static bool StartGraphics()
    {
        EXPECT_TRUE(glStartup());
        if (gxHostGetBackend() != gxBackendKind::Executor)
            return false;
        glx_SetFog(-1);
        glAppStartup();
        return true;
    }
    // The models of a model file held in memory; null (and a failure) unless it holds `expected` models.
    static glModel* LoadModels(const std::vector<u8>& file, u32 expected)
    {
        void* block = zkMalloc(file.size(), 32);
        std::memcpy(block, file.data(), file.size());
        u32 count = 0;
        glModel* models = glxLoadModelFromMemory(block, static_cast<u32>(file.size()), &count, "scene.glg");
        zkFree(block);
        EXPECT_NE(nullptr, models);
        EXPECT_EQ(expected, count);
        return count == expected ? models : nullptr;
    }
    // Begins a frame whose `views` look straight down at the ground.
    static void BeginTopDownFrame(std::initializer_list<eGLView> views)
    {
        glBeginFrame();
        zkMatrix4 m;
        glMatrixOrthographicCentered(m, 64.0f, 44.8f, 1.0f, 100.0f);
        const u32 projection = glAllocMatrix();
        glSetMatrix(projection, m);
        glMatrixLookAt(m, V(0, 0, 50), V(0, 0, 0), V(0, 1, 0));
        const u32 view = glAllocMatrix();
        glSetMatrix(view, m);
        for (eGLView v : views) {
            glViewSetProjectionMatrix(v, projection);
            glViewSetViewMatrix(v, view);
        }
    }
    // Ends and shows the frame; its picture (written as `name`.png into $ZK_TEST_PNG_DIR when that is set).
    static std::vector<u32> EndTopDownFrame(const std::string& name)
    {
        glEndFrame();
        glSendFrame();
        glFinish();
        u32 w = 0;
        u32 h = 0;
        std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
        EXPECT_EQ(640u, w);
        EXPECT_EQ(448u, h);
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/" + name + ".png").c_str(), picture, w, h);
        return picture;
    }
    // The colour shown at a ground point: x to the right and y up from the screen's centre.
    static u32 At(const std::vector<u32>& picture, f32 x, f32 y)
    {
        const u32 px = static_cast<u32>(320.0f + 10.0f * x);
        const u32 py = static_cast<u32>(224.0f - 10.0f * y);
        return picture.size() == 640u * 448u && px < 640u && py < 448u ? picture[py * 640u + px] : 0u;
    }

    World mWorld;
    World* mSaved = nullptr;
};

} // namespace top_down

#define EXPECT_RGB(r, g, b, argb, what)                                                                           \
    do {                                                                                                          \
        EXPECT_NEAR(r, top_down::Channel(argb, 0), 4) << what;                                                    \
        EXPECT_NEAR(g, top_down::Channel(argb, 1), 4) << what;                                                    \
        EXPECT_NEAR(b, top_down::Channel(argb, 2), 4) << what;                                                    \
    } while (0)
