// Attaching and walking a frame of 10,000 packets in each sort mode of a render list, with the default packet
// hooks: the cost of building and sending one busy view.
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRenderList.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Measures a view's whole cycle: attach a model of many packets, walk them through a callback,
// reset. The packets are built once and reused, so the loop times the render list and not their
// making. The sort mode comes from the benchmark's argument and is set on the view before anything
// is attached. The callback counts into s_sent, which is checked at the end.
constexpr u32 kPackets = 10000;

u32 s_sent = 0;

// The walk's callback does next to nothing, so the time measured is that of the list itself.
void Count(eGLView, u32, const glModelPacket* packet)
{
    s_sent += packet != nullptr ? 1u : 0u;
}

void BM_RenderListAttachAndWalk(benchmark::State& state)
{
    if (!glxInitMemory()) {
        state.SkipWithError("no render memory");
        return;
    }
    gl_StateStartup();
    gl_MatrixStartup();
    glSetDefaultState(true);
    gl_ViewStartup();
    const eGLViewSort sort = static_cast<eGLViewSort>(state.range(0));
    glViewSetSortMode(GLV_Characters, sort);

    // Packets of a few hundred states spread over the scene, each with its own matrix and first vertex.
    std::vector<zkVector3> positions(kPackets);
    std::vector<glModelStream> streams(kPackets);
    std::vector<glModelPacket> packets(kPackets);
    // All packets share this one identity matrix, so their differences in depth come from their
    // vertex positions alone.
    const u32 handle = glAllocMatrix();
    zkMatrix4 m;
    m.SetIdentity();
    glSetMatrix(handle, m);
    // Depths run from 0 to -99.9 in scrambled order, giving the depth sorts real work: i = 1 gives
    // 7919 % 1000 = 919, so z = -91.9. Program and texture repeat together every 600 packets, the
    // least common multiple of 8 and 300.
    for (u32 i = 0; i < kPackets; ++i) {
        positions[i] = zkVector3{{{static_cast<f32>(i % 100), 0.0f, -static_cast<f32>((i * 7919u) % 1000) / 10.0f}}};
        streams[i] = {&positions[i], GLStream_Position, 12};
        glModelPacket& p = packets[i];
        p.state = gl_GetCurrentStateBundle();
        p.state.program = i % 8;
        p.state.texture[GLTT_Diffuse] = (i * 31u) % 300u;
        p.state.texconfig = GLTT_Diffuse_bit;
        p.state.matrix = handle;
        p.numStreams = 1;
        p.streams = &streams[i];
    }
    glModel model;
    model.numPackets = kPackets;
    model.packets = packets.data();

    for (auto _ : state) {
        glViewAttachModel(GLV_Characters, &model);
        // Cleared for each walk, so the check after the loop compares the last walk alone with
        // kPackets.
        s_sent = 0;
        gl_ViewIterate(GLV_Characters, Count);
        benchmark::DoNotOptimize(s_sent);
        gl_ViewReset();
    }
    if (s_sent != kPackets)
        state.SkipWithError("not every packet was walked");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPackets);
    glViewCompact();
}

} // namespace

BENCHMARK(BM_RenderListAttachAndWalk)
    ->ArgName("sort")
    ->Arg(GLVSort_Texture)
    ->Arg(GLVSort_TransformedDepth)
    ->Arg(GLVSort_TransformedMatrixDepth)
    ->Arg(GLVSort_None)
    ->Arg(GLVSort_Reverse)
    ->Unit(benchmark::kMicrosecond);
