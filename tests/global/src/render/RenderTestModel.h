// What the game-rendering tests share: a started graphics library with the game's blocks (the packet hooks
// registered only when a test asks), a model of indexed packets held in the test's own memory, and the order slot
// of every packet a texture-sorted view holds.
#pragma once

#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "global/src/glapp/glApp.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

// One packet per entry of `packets`, each a triangle list over the model's shared vertices with its own state.
// Streams: float positions, normals (three signed bytes, 64 = 1), colours, then diffuse and light-map
// coordinates (16-bit, 1024 = 1).
class RenderTestModel {
public:
    explicit RenderTestModel(u32 numPackets = 1, u32 id = 0)
    {
        mPositions = {{{{{-1.0f, -1.0f, 0.0f}}}, {{{1.0f, -1.0f, 0.0f}}}, {{{1.0f, 1.0f, 2.0f}}}}};
        for (zkColour& c : mColours)
            c = zkColour{{255, 255, 255, 200}};
        for (int v = 0; v < 3; ++v) {
            mNormals[3 * v + 2] = 64; // facing +z
            mUVs[2 * v] = static_cast<s16>(v * 512);
            mMapUVs[2 * v + 1] = static_cast<s16>(v * 256);
        }
        mStreams = {glModelStream{mPositions.data(), GLStream_Position, 12},
                    glModelStream{mNormals.data(), GLStream_Normal, 3},
                    glModelStream{mColours.data(), GLStream_Colour, 4},
                    glModelStream{mUVs.data(), GLStream_Diffuse, 4},
                    glModelStream{mMapUVs.data(), GLStream_Shadow, 4}};
        mPackets.resize(numPackets);
        for (glModelPacket& p : mPackets) {
            p.indexBuffer = mIndices.data();
            p.numVertices = 3;
            p.primType = GLP_TriList;
            p.numStreams = static_cast<u8>(mStreams.size());
            p.streams = mStreams.data();
            p.state.raster = GL_DEFAULT_RASTER_STATE;
            p.state.texturestate = GL_DEFAULT_TEXTURE_STATE;
            p.state.texconfig = GLTT_Diffuse_bit;
            p.state.texture[GLTT_Diffuse] = glGetTexture("test/diffuse");
        }
        mModel.numPackets = numPackets;
        mModel.id = id;
        mModel.packets = mPackets.data();
    }
    RenderTestModel(const RenderTestModel&) = delete;
    RenderTestModel& operator=(const RenderTestModel&) = delete;

    glModel* Model() { return &mModel; }
    glModelPacket& Packet(u32 i = 0) { return mPackets[i]; }
    void SetGloss(u32 level)
    {
        for (glModelPacket& p : mPackets)
            glSetTextureState(p.state.texturestate, GLTS_GlossLevel, level);
    }

    std::array<zkVector3, 3> mPositions;
    std::array<s8, 9> mNormals = {};
    std::array<zkColour, 3> mColours;
    std::array<s16, 6> mUVs = {};
    std::array<s16, 6> mMapUVs = {};
    std::array<u16, 3> mIndices = {0, 1, 2};
    std::array<glModelStream, 5> mStreams;

private:
    std::vector<glModelPacket> mPackets;
    glModel mModel;
};

// The packets of a texture-sorted view with the order slot each sits in, in walk order. Marks one packet into
// every slot first (so that each slot's batch shows), then leaves them out.
inline std::vector<std::pair<u32, const glModelPacket*>> SlottedPackets(eGLView view)
{
    static glModelPacket marks[7];
    for (u32 s = 0; s < 7; ++s)
        gl_ViewAttachPacket(view, s, &marks[s]);
    static std::vector<std::pair<u32, const glModelPacket*>> out;
    static int batch;
    out.clear();
    batch = -1;
    gl_ViewIterate(view, [](eGLView, u32 flags, const glModelPacket* packet) {
        if ((flags & glv_BatchStart) != 0 && packet == nullptr)
            ++batch;
        else if (packet != nullptr && (packet < marks || packet >= marks + 7))
            out.emplace_back(static_cast<u32>(batch), packet);
    });
    return out;
}

// A graphics library with the game's start-up made; the packet hooks stay the library's defaults unless
// `mbGameHooks`.
class RenderFixture : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        glAppStartup();
        if (!mbGameHooks)
            glplatSetPacketHooks(nullptr, nullptr);
    }
    bool mbGameHooks = false;
};
