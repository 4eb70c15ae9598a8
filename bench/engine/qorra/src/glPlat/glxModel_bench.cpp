// Loading a model file of 10,000 vertices (one indexed packet of a sphere, positions, normals and texture
// coordinates) from memory: the checking pass, the copies into render memory in host order and the display list.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "tools/gl/GlSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

static void BM_glxLoadModel10kVertices(benchmark::State& state)
{
    Config::Global().Clear();
    glxInitMemory();
    gl_StateStartup();
    gl_MatrixStartup();
    gl_ConstantStartup();
    GLInventory::Create();
    // 99 slices x 99 stacks: 100 x 100 = 10,000 vertices, 58,806 indices.
    GlgBundle b;
    b.m_models = {GlgModel{1, {PacketFromMesh(MakeSphereMesh(1.0f, 99, 99))}}};
    const std::vector<u8> file = BuildModelFile({b}, true);
    // Chunk alignment counts from the block's address: the disc loads into 32-byte aligned blocks.
    u8* block = static_cast<u8*>(zkMalloc(file.size(), 32, false));
    for (auto _ : state) {
        std::copy(file.begin(), file.end(), block);
        const u64 mark = glResourceMark();
        if (glxLoadModelFromMemory(block, static_cast<u32>(file.size()), nullptr, "bench") == nullptr)
            state.SkipWithError("the model file did not load");
        glResourceRelease(mark);
    }
    zkFree(block);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_glxLoadModel10kVertices)->Unit(benchmark::kMicrosecond);
