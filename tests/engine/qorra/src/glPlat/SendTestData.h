// Packets for the sender's tests, and a started graphics library whose GX calls go to the recorder.
#pragma once

#include "engine/global/src/gl/glModel.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxSend.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/qorra/src/glPlat/gxState.h"
#include "platform/gx/gxHost.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// A triangle (or quad) with positions, colours and texture coordinates, each stream an indexed array.
struct TestPacket {
    f32 positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    s8 normals[4][3] = {{0, 0, 64}, {0, 0, 64}, {0, 0, 64}, {0, 0, 64}};
    u8 colours[4][4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    s16 uvs[4][2] = {{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}};
    glModelStream streams[4];
    glModelPacket packet;

    TestPacket(u32 program, u8 texconfig, u16 vertices = 3, u8 prim = GLP_TriList)
    {
        streams[0] = glModelStream{positions, GLStream_Position, 12};
        streams[1] = glModelStream{colours, GLStream_Colour, 4};
        streams[2] = glModelStream{uvs, GLStream_Diffuse, 4};
        streams[3] = glModelStream{normals, GLStream_Normal, 3};
        packet.streams = streams;
        packet.numStreams = 4;
        packet.numVertices = vertices;
        packet.primType = prim;
        packet.state.program = program;
        packet.state.texconfig = texconfig;
        packet.state.raster = GL_DEFAULT_RASTER_STATE;
        packet.state.texturestate = GL_DEFAULT_TEXTURE_STATE;
        packet.state.matrix = glGetIdentityMatrix();
    }
    TestPacket(const TestPacket&) = delete;
    TestPacket& operator=(const TestPacket&) = delete;
};

inline std::string Fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline std::string Fmt(const char* fmt, ...)
{
    char text[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    return text;
}

// The recorded calls that start with `prefix`.
inline std::vector<std::string> Calls(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : gxHostGetLog())
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

inline bool Called(const std::string& line)
{
    for (const std::string& l : gxHostGetLog())
        if (l == line)
            return true;
    return false;
}

// A 4 x 4 RGBA8 texture entered under the name (its texels stay the caller's).
inline PlatTexture* MakeTestTexture(const char* name, u8* texels)
{
    PlatTexture* t = glx_CreatePlatTexture();
    t->CreateWithMemory(4, 4, GXTex_RGBA8, 1, texels);
    t->Prepare();
    glx_AddTex(glGetTexture(name), t);
    return t;
}

// The library started without a disc, the GX calls recorded, the sender reset, the log cleared.
class SendFixture : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        gxHostDesc desc;
        desc.m_kind = gxBackendKind::Recorder;
        ASSERT_TRUE(gxHostStartup(desc));
        GXInit(nullptr, 0);
        gxInit();
        glx_SetFog(-1);
        glx_SendReset();
        gxHostClearLog();
    }
    void TearDown() override
    {
        glx_SetFog(-1);
        glx_SendEnd();
        GraphicsFixture::TearDown();
    }

    // Sends one view's packets as the view loop does.
    static void SendView(eGLView view) { gl_ViewIterate(view, glx_SendFrame_cb); }
};
