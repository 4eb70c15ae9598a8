// Vertices per second through the GX executor, headless on Mesa's software renderer: immediate drawing
// (GXBegin/GXEnd) and display lists over indexed arrays. Each iteration ends with GXDrawDone, so the figure
// includes the rasteriser.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr u32 kQuadsAcross = 64;
constexpr u32 kQuadsDown = 32;  // 2048 small quads, 8192 vertices a frame

bool StartExecutor()
{
    gxHostDesc desc;
    desc.m_kind = gxBackendKind::Executor;
    desc.mbHeadless = true;
    if (!gxHostStartup(desc))
        return false;
    GXInit(nullptr, 0);
    const f32 m[4][4] = {{2.0f / 640, 0, 0, -1}, {0, -2.0f / 448, 0, 1}, {0, 0, -1, -1}, {0, 0, 0, 1}};
    GXSetProjection(m, GX_ORTHOGRAPHIC);
    return true;
}

void Corner(u32 k, u32 col, u32 row, f32* pX, f32* pY)
{
    *pX = static_cast<f32>(col * 10 + ((k == 1 || k == 2) ? 8 : 0));
    *pY = static_cast<f32>(row * 14 + (k >= 2 ? 12 : 0));
}

void BM_GXBeginEndQuads(benchmark::State& state)
{
    if (!StartExecutor()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    const u32 verts = kQuadsAcross * kQuadsDown * 4;
    for (auto _ : state) {
        GXBegin(GX_QUADS, GX_VTXFMT0, static_cast<u16>(verts));
        for (u32 row = 0; row < kQuadsDown; ++row) {
            for (u32 col = 0; col < kQuadsAcross; ++col) {
                for (u32 k = 0; k < 4; ++k) {
                    f32 x, y;
                    Corner(k, col, row, &x, &y);
                    GXPosition3f32(x, y, 0);
                    GXColor1u32(0xFF8040FFu + (col << 8));
                }
            }
        }
        GXEnd();
        GXDrawDone();
    }
    state.counters["vertices/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * verts, benchmark::Counter::kIsRate);
    gxHostShutdown();
}
BENCHMARK(BM_GXBeginEndQuads)->Unit(benchmark::kMillisecond);

void BM_GXDisplayListTriangles(benchmark::State& state)
{
    if (!StartExecutor()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    // Shared corners in arrays; the list names each triangle's corners by 16-bit index.
    std::vector<f32> positions;
    std::vector<u8> colours;
    for (u32 row = 0; row < kQuadsDown; ++row) {
        for (u32 col = 0; col < kQuadsAcross; ++col) {
            for (u32 k = 0; k < 4; ++k) {
                f32 x, y;
                Corner(k, col, row, &x, &y);
                positions.insert(positions.end(), {x, y, 0.0f});
                colours.insert(colours.end(), {255, static_cast<u8>(col * 4), 64, 255});
            }
        }
    }
    const u32 quads = kQuadsAcross * kQuadsDown;
    const u32 verts = quads * 6;
    std::vector<u8> list = {static_cast<u8>(GX_TRIANGLES), static_cast<u8>(verts >> 8), static_cast<u8>(verts)};
    for (u32 q = 0; q < quads; ++q) {
        for (u32 k : {0u, 1u, 2u, 0u, 2u, 3u}) {
            const u32 index = q * 4 + k;
            for (int attr = 0; attr < 2; ++attr)
                list.insert(list.end(), {static_cast<u8>(index >> 8), static_cast<u8>(index)});
        }
    }
    list.resize((list.size() + 31) & ~size_t{31}, 0);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
    GXSetArray(GX_VA_POS, positions.data(), 12, static_cast<u32>(positions.size() * sizeof(positions[0])));
    GXSetArray(GX_VA_CLR0, colours.data(), 4, static_cast<u32>(colours.size() * sizeof(colours[0])));
    for (auto _ : state) {
        GXCallDisplayList(list.data(), static_cast<u32>(list.size()));
        GXDrawDone();
    }
    state.counters["vertices/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * verts, benchmark::Counter::kIsRate);
    gxHostShutdown();
}
BENCHMARK(BM_GXDisplayListTriangles)->Unit(benchmark::kMillisecond);

} // namespace
