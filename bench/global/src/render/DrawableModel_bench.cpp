// The scene drawables' cost per frame: one draw of a 40-packet model carrying every block (light, specular,
// translucency, environment with its Fresnel alpha written, no fog, the planar shadow), and the game's attach hook
// turning 10,000 packets of mixed materials into their passes (in batches, a frame each).
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "engine/qorra/src/glPlat/glxUserData.h"
#include "global/src/glapp/glApp.h"
#include "bench/global/src/render/GameGraphics.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/WorldManager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr u32 kModelPackets = 40;
constexpr u32 kVertices = 36; // a dozen triangles a packet
constexpr u32 kHookPackets = 10000;
// Must divide kHookPackets exactly, because the attach loop hands over a full batch from every
// start index: 10000 / 500 gives 20 batches, the last starting at 9500. A size that leaves a
// remainder would read past the end of the packet vector.
constexpr u32 kHookBatch = 500; // packets whose copies one frame's memory holds

// Vertex data shared by every packet: positions, normals, colours, diffuse and light-map coordinates.
struct Vertices {
    std::vector<zkVector3> positions = std::vector<zkVector3>(kVertices);
    std::vector<s8> normals = std::vector<s8>(3 * kVertices);
    std::vector<zkColour> colours = std::vector<zkColour>(kVertices, zkColour{{255, 255, 255, 255}});
    std::vector<s16> uvs = std::vector<s16>(2 * kVertices);
    std::vector<u16> indices = std::vector<u16>(kVertices);
    // These point into the vectors above, and Fill hands the array's address to packets. The
    // object must therefore outlive every packet it filled, and a copy's streams would still point
    // at the original's vectors.
    glModelStream streams[5];

    Vertices()
    {
        // A 6 by 6 grid with three depths: vertex 7 lands at (1, 1, 0.5). The normals lean between
        // -16 and 16 in x, with y left at zero.
        for (u32 i = 0; i < kVertices; ++i) {
            const f32 x = static_cast<f32>(i % 6);
            positions[i] = zkVector3{{{x, static_cast<f32>(i / 6), 0.5f * static_cast<f32>(i % 3)}}};
            normals[3 * i] = static_cast<s8>(static_cast<int>(i % 5) * 8 - 16);
            normals[3 * i + 2] = 60;
            // 7 and 36 share no factor, so the indices visit each vertex exactly once but out of
            // order: 0, 7, 14, 21, 28, 35, 6 and so on.
            indices[i] = static_cast<u16>((i * 7) % kVertices);
        }
        // The last number of each stream matches the bytes one vertex takes in its array: three
        // floats, three s8, four colour bytes, two s16.
        streams[0] = {positions.data(), GLStream_Position, 12};
        streams[1] = {normals.data(), GLStream_Normal, 3};
        streams[2] = {colours.data(), GLStream_Colour, 4};
        streams[3] = {uvs.data(), GLStream_Diffuse, 4};
        streams[4] = {uvs.data(), GLStream_Shadow, 4};
    }
    // Leaves texconfig to the caller and resets the raster and texture state to their defaults, so
    // any per-packet state has to be set after this call.
    void Fill(glModelPacket& p)
    {
        p.indexBuffer = indices.data();
        p.numVertices = kVertices;
        p.primType = GLP_TriList;
        p.numStreams = 5;
        p.streams = streams;
        p.state.raster = GL_DEFAULT_RASTER_STATE;
        p.state.texturestate = GL_DEFAULT_TEXTURE_STATE;
        p.state.texture[GLTT_Diffuse] = 0x100u;
        p.state.texture[GLTT_Shadow] = 0x200u;
        p.state.texture[GLTT_Gloss] = 0x300u;
    }
};

// The block holds a u32 of 1 with one record straight after it, so the record begins at byte 4.
GLUserBlock* SpecularBlock()
{
    GLUserBlock* block = glUserAlloc(GLUD_Specular, sizeof(u32) + sizeof(GLSpecularUserData), true);
    const u32 one = 1;
    const GLSpecularUserData rec = {{0, 0, -1}, {1, 1, 1, 1}, 1.0f, 64.0f};
    std::memcpy(glUserGetData(block), &one, sizeof(one));
    std::memcpy(static_cast<u8*>(glUserGetData(block)) + sizeof(one), &rec, sizeof(rec));
    return block;
}

void BM_DrawModelEveryBlock(benchmark::State& state)
{
    if (!StartGameGraphics()) {
        state.SkipWithError("no render memory");
        return;
    }
    glplatSetPacketHooks(nullptr, nullptr); // the draw alone
    Vertices v;
    std::vector<glModelPacket> packets(kModelPackets);
    for (glModelPacket& p : packets) {
        v.Fill(p);
        p.state.texconfig = GLTT_Diffuse_bit | GLTT_Gloss_bit;
        // Has to follow Fill, which would put the default texture state back.
        glSetTextureState(p.state.texturestate, GLTS_GlossLevel, 20);
    }
    glModel model;
    model.numPackets = kModelPackets;
    model.packets = packets.data();

    World world;
    LightObject light;
    light.m_worldPosition = zkVector3{{{2.0f, 1.0f, 4.0f}}};
    world.m_pShadowLight = &light;
    world.m_pIntensityData = glUserAlloc(GLUD_Light, sizeof(u32), true);
    std::memset(glUserGetData(world.m_pIntensityData), 0, sizeof(u32));
    world.m_pSpecularData = SpecularBlock();
    // The world is a local of this function, so the global pointer is put back before returning;
    // otherwise it would dangle once the benchmark ends.
    World* saved = WorldManager::s_World;
    WorldManager::s_World = &world;
    DrawableModel drawable;
    drawable.m_pModel = &model;
    drawable.m_pWorldContext = &world;
    drawable.m_uObjectCreationFlags = eOC_SHINY | eOC_FRESNEL | eOC_NO_FOG | 0x1000;
    drawable.m_translucency = 0.5f;
    drawable.m_bRenderPlanarShadow = true;

    // The view reset and the move to the next frame's memory are inside the timed loop, so the
    // reported time includes them as well as the draw.
    for (auto _ : state) {
        drawable.Draw();
        benchmark::ClobberMemory();
        gl_ViewReset();
        glplatFrameAllocNextFrame();
    }
    // Items are packets, so the rate is per packet while the reported time is for the whole
    // 40-packet model.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kModelPackets);
    WorldManager::s_World = saved;
    glViewCompact();
}

void BM_AttachHook(benchmark::State& state)
{
    if (!StartGameGraphics()) {
        state.SkipWithError("no render memory");
        return;
    }
    // A mix of the materials a stadium holds: plain, translucent, gloss, light-mapped, glossy over a light map,
    // environment-mapped; a quarter blended.
    Vertices v;
    // Picked by i % 8, while the translucent block goes to every fifth packet, so the mix repeats
    // every 40 packets and each config appears both with and without that block. Blending takes i
    // % 4 == 1, which only ever meets entries 1 and 5, that is 0x01 and 0x37.
    const u8 configs[] = {0x01, 0x01, 0x21, 0x33, 0x07, 0x37, 0x11, 0x23};
    GLUserBlock* translucent = glUserAlloc(GLUD_Translucent, sizeof(f32), true);
    GLUserBlock* env = glUserAlloc(GLUD_EnvDiffuse, 0, true);
    GLUserBlock* lights = glUserAlloc(GLUD_Light, sizeof(u32), true);
    std::vector<glModelPacket> packets(kHookPackets);
    for (u32 i = 0; i < kHookPackets; ++i) {
        glModelPacket& p = packets[i];
        v.Fill(p);
        p.state.texconfig = configs[i % std::size(configs)];
        glUserAttach(lights, &p, true);
        if (i % 5 == 0)
            glUserAttach(translucent, &p, true);
        if (p.state.texconfig == 0x11)
            glUserAttach(env, &p, true);
        if (i % 4 == 1)
            glSetRasterState(p.state.raster, GLS_AlphaBlend, GLB_Standard);
    }
    // The copies live in frame memory: a new frame for each batch.
    for (auto _ : state) {
        // One iteration covers all 20 batches. Each batch model only points into the prepared
        // packets, so building it costs next to nothing beside the attach.
        for (u32 first = 0; first < kHookPackets; first += kHookBatch) {
            glModel batch;
            batch.numPackets = kHookBatch;
            batch.packets = packets.data() + first;
            glViewAttachModel(GLV_Shadowed, 2, &batch);
            benchmark::ClobberMemory();
            gl_ViewReset();
            glplatFrameAllocNextFrame();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kHookPackets);
    glViewCompact();
}

} // namespace

BENCHMARK(BM_DrawModelEveryBlock)->Unit(benchmark::kMicrosecond);
// The time shown is for 10,000 packets over 20 frames; divide it by 20 for the cost of one
// 500-packet frame.
BENCHMARK(BM_AttachHook)->Unit(benchmark::kMicrosecond);
