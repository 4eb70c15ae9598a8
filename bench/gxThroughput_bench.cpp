// Vertices per second through the GX executor, headless on Mesa's software renderer: immediate drawing
// (GXBegin/GXEnd) and display lists over indexed arrays; frames per second of a static textured scene; and the
// bytes of vertex data handed to OpenGL per vertex for the common vertex formats; the first draw under a new
// texture-environment program. Each iteration ends with GXDrawDone, so the figures include the rasteriser.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr u32 kQuadsAcross = 64;
constexpr u32 kQuadsDown = 32;  // 2048 small quads, 8192 vertices a frame

bool StartExecutor(const std::string& programCache = "")
{
    gxHostDesc desc;
    desc.m_kind = gxBackendKind::Executor;
    desc.mbHeadless = true;
    desc.m_programCache = programCache;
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

void PutBE16(std::vector<u8>& out, u32 v)
{
    out.insert(out.end(), {static_cast<u8>(v >> 8), static_cast<u8>(v)});
}

// A static scene as a frame of the game draws one: the EFB cleared by a copy, about 100,000 vertices of a textured
// and coloured mesh over the whole 640 × 448 frame from display lists (triangle strips over indexed arrays, as
// the model files keep them), a display copy and GXDrawDone.
void BM_GXStaticScene(benchmark::State& state)
{
    if (!StartExecutor()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    constexpr u32 kColumns = 200;  // quads a strip
    constexpr u32 kStrips = 249;   // 402 vertices a strip: 100,098 in all
    std::vector<f32> positions, coords;
    std::vector<u8> colours;
    for (u32 row = 0; row <= kStrips; ++row) {
        for (u32 col = 0; col <= kColumns; ++col) {
            const f32 x = 640.0f * static_cast<f32>(col) / kColumns, y = 448.0f * static_cast<f32>(row) / kStrips;
            positions.insert(positions.end(), {x, y, -0.5f});
            coords.insert(coords.end(), {static_cast<f32>(col) / 16.0f, static_cast<f32>(row) / 16.0f});
            colours.insert(colours.end(), {static_cast<u8>(128 + col % 128), static_cast<u8>(row), 200, 255});
        }
    }
    std::vector<u8> list;
    u32 verts = 0;
    for (u32 row = 0; row < kStrips; ++row) {
        const u32 count = 2 * (kColumns + 1);
        list.push_back(static_cast<u8>(GX_TRIANGLESTRIP));
        PutBE16(list, count);
        for (u32 col = 0; col <= kColumns; ++col) {
            for (u32 r : {row + 1, row}) {  // clockwise on screen
                const u32 index = r * (kColumns + 1) + col;
                for (int attr = 0; attr < 3; ++attr)
                    PutBE16(list, index);
            }
        }
        verts += count;
    }
    list.resize((list.size() + 31) & ~size_t{31}, 0);
    std::vector<u8> texels(64 * 64 * 2);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<u8>(i * 37 >> 3);
    GXTexObj tex;
    GXInitTexObj(&tex, texels.data(), 64, 64, GX_TF_RGB565, GX_REPEAT, GX_REPEAT, false);
    GXLoadTexObj(&tex, GX_TEXMAP0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
    GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
    GXSetArray(GX_VA_POS, positions.data(), 12, static_cast<u32>(positions.size() * sizeof(f32)));
    GXSetArray(GX_VA_CLR0, colours.data(), 4, static_cast<u32>(colours.size()));
    GXSetArray(GX_VA_TEX0, coords.data(), 8, static_cast<u32>(coords.size() * sizeof(f32)));
    alignas(32) static u8 scratch[320 * 224];
    alignas(32) static u8 xfb[32];
    GXSetCopyClear(GXColor{0, 0, 64, 255}, 0xFFFFFF);
    for (auto _ : state) {
        GXSetTexCopySrc(0, 0, 640, 448);
        GXSetTexCopyDst(320, 224, GX_CTF_R8, true);
        GXCopyTex(scratch, true);
        GXCallDisplayList(list.data(), static_cast<u32>(list.size()));
        GXCopyDisp(xfb, false);
        GXDrawDone();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["vertices"] = verts;
    gxHostShutdown();
}
BENCHMARK(BM_GXStaticScene)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Bytes of vertex data sent to OpenGL per vertex drawn (immediate triangles, so no vertex is repeated), by
// vertex format: 0 position and colour, 1 position, colour and one texture coordinate, 2 position, normal and one
// texture coordinate, 3 position, normal, colour and two texture coordinates, 4 16-bit position and texture
// coordinate.
void BM_GXUploadBytesPerVertex(benchmark::State& state)
{
    if (!StartExecutor()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    const int kind = static_cast<int>(state.range(0));
    const bool nrm = kind == 2 || kind == 3, clr = kind != 2 && kind != 4, tex = kind != 0, tex1 = kind == 3;
    const bool fixed = kind == 4;
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    if (nrm)
        GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
    if (clr)
        GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    if (tex)
        GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    if (tex1)
        GXSetVtxDesc(GX_VA_TEX1, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_TEX0, GX_TEX_ST, GX_S16, 8);
    constexpr u32 kTriangles = 2000;
    const u64 before = gxHostGetStats().m_uploadBytes;
    u64 verts = 0;
    for (auto _ : state) {
        GXBegin(GX_TRIANGLES, fixed ? GX_VTXFMT1 : GX_VTXFMT0, static_cast<u16>(3 * kTriangles));
        for (u32 t = 0; t < kTriangles; ++t) {
            for (u32 k = 0; k < 3; ++k) {
                const f32 x = static_cast<f32>(t % 64 * 10 + (k == 1 ? 8 : 0));
                const f32 y = static_cast<f32>(t / 64 * 14 + (k == 2 ? 12 : 0));
                if (fixed)
                    GXPosition3s16(static_cast<s16>(x), static_cast<s16>(y), 0);
                else
                    GXPosition3f32(x, y, 0);
                if (nrm)
                    GXNormal3f32(0, 0, 1);
                if (clr)
                    GXColor1u32(0xFF8040FFu);
                if (fixed)
                    GXTexCoord2s16(static_cast<s16>(256 * static_cast<int>(k)), 0);
                else if (tex)
                    GXTexCoord2f32(static_cast<f32>(k), 0);
                if (tex1)
                    GXTexCoord2f32(0, static_cast<f32>(k));
            }
        }
        GXEnd();
        GXDrawDone();
        verts += 3 * kTriangles;
    }
    state.counters["bytes/vertex"] =
        verts > 0 ? static_cast<double>(gxHostGetStats().m_uploadBytes - before) / static_cast<double>(verts) : 0.0;
    gxHostShutdown();
}
BENCHMARK(BM_GXUploadBytesPerVertex)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Draws a quad under a two-stage texture environment of its own, one of 16^8 (`shader`), and waits until the GPU
// has drawn it: the seconds that took.
double FirstDraw(u64 shader)
{
    const auto start = std::chrono::steady_clock::now();
    GXSetNumTevStages(2);
    for (u32 stage = 0; stage < 2; ++stage) {
        const auto in = [&](u32 k) { return static_cast<u32>(shader >> (4 * (4 * stage + k)) & 15); };
        GXSetTevColorIn(static_cast<u32>(GX_TEVSTAGE0 + stage), in(0), in(1), in(2), in(3));
    }
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (u32 k = 0; k < 4; ++k) {
        f32 x, y;
        Corner(k, 3, 3, &x, &y);
        GXPosition3f32(x, y, 0);
        GXColor1u32(0xFF8040FFu);
    }
    GXEnd();
    GXDrawDone();
    GXDrawDone();  // the second waits for the first's fence: the quad is drawn
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The hitch of a texture environment's first draw in a run. Arg 0: its program compiled and linked from
// sources no earlier run has seen; 1: the same sources compiled again in a later run, with only the OpenGL
// driver's own shader cache (Mesa's, when it is on) to help; 2: the program read from the executor's program
// cache, which an earlier run filled.
void BM_GXProgramFirstDraw(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    char dir[] = "/tmp/zk_bench_programs_XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string cache = kind == 2 ? dir : "";
    // Sources this process has not compiled before, nor (most likely) any earlier run.
    u64 shader = static_cast<u64>(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ull;
    for (auto _ : state) {
        shader = shader * 6364136223846793005ull + 1442695040888963407ull;
        const u64 key = shader >> 32;
        if (kind != 0) {
            if (!StartExecutor(cache)) {
                state.SkipWithError("no headless OpenGL context");
                break;
            }
            FirstDraw(key);
            gxHostShutdown();
        }
        if (!StartExecutor(cache)) {
            state.SkipWithError("no headless OpenGL context");
            break;
        }
        state.SetIterationTime(FirstDraw(key));
        if (kind == 2 && gxHostGetStats().m_cachedPrograms == 0)
            state.SkipWithError("the program was not read from the program cache");
        gxHostShutdown();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_GXProgramFirstDraw)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace
