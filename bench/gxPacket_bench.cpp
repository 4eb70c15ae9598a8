// Textured, lit packets through the GX executor, headless on Mesa's software renderer: a few hundred small
// packets a frame, each switching texture, light colour and one of four texture-environment set-ups, as the
// packet sender does. Reports fragments per second and how often the generated-shader cache already held the
// program for the state in force.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr u32 kPackets = 300;
constexpr u32 kSize = 16;  // pixels a side of each packet's quad

void SetTevConfig(u32 config)
{
    // Stage 0: texture × lit colour; then one of: nothing, × constant, + second texture, doubled.
    GXSetNumTevStages(config == 0 ? 1 : 2);
    GXSetTevOrder(0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevColorIn(0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
    GXSetTevAlphaIn(0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
    GXSetTevOrder(1, GX_TEXCOORD0, config == 2 ? GX_TEXMAP1 : GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevColorIn(1, config == 2 ? GX_CC_TEXC : GX_CC_ZERO, GX_CC_CPREV, config == 1 ? GX_CC_KONST : GX_CC_ONE,
                    config == 2 ? GX_CC_CPREV : GX_CC_ZERO);
    GXSetTevColorOp(1, GX_TEV_ADD, GX_TB_ZERO, config == 3 ? GX_CS_SCALE_2 : GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevAlphaIn(1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
    GXSetTevKColorSel(1, GX_TEV_KCSEL_K0);
}

void BM_GXTexturedLitPackets(benchmark::State& state)
{
    gxHostDesc desc;
    desc.m_kind = gxBackendKind::Executor;
    desc.mbHeadless = true;
    if (!gxHostStartup(desc)) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    GXInit(nullptr, 0);
    const f32 m[4][4] = {{2.0f / 640, 0, 0, -1}, {0, -2.0f / 448, 0, 1}, {0, 0, -1, -1}, {0, 0, 0, 1}};
    GXSetProjection(m, GX_ORTHOGRAPHIC);
    // Eight 32 × 32 RGB565 textures of different colours.
    std::vector<std::vector<u8>> texels(8);
    std::vector<GXTexObj> objs(8);
    for (u32 t = 0; t < 8; ++t) {
        texels[t].resize(32 * 32 * 2);
        for (size_t i = 0; i < texels[t].size(); i += 2) {
            texels[t][i] = static_cast<u8>(0x20 * t + (i & 0x1F));
            texels[t][i + 1] = static_cast<u8>(i >> 3);
        }
        GXInitTexObj(&objs[t], texels[t].data(), 32, 32, GX_TF_RGB565, GX_REPEAT, GX_REPEAT, false);
    }
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, true, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT0, GX_DF_CLAMP, GX_AF_SPOT);
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{40, 40, 40, 255});
    GXSetTevKColor(GX_KCOLOR0, GXColor{200, 180, 160, 255});
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    const gxHostStats before = gxHostGetStats();
    for (auto _ : state) {
        for (u32 p = 0; p < kPackets; ++p) {
            SetTevConfig(p % 4);
            GXLoadTexObj(&objs[p % 8], GX_TEXMAP0);
            GXLoadTexObj(&objs[(p + 3) % 8], GX_TEXMAP1);
            GXLightObj light;
            GXInitLightColor(&light, GXColor{static_cast<u8>(p), 200, 255, 255});
            GXInitLightPos(&light, 320, 224, 100);
            GXInitLightAttn(&light, 1, 0, 0, 1, 0, 0);
            GXLoadLightObjImm(&light, GX_LIGHT0);
            const f32 x = static_cast<f32>((p % 40) * kSize), y = static_cast<f32>((p / 40) * kSize);
            GXBegin(GX_QUADS, GX_VTXFMT0, 4);
            const f32 xs[4] = {x, x + kSize, x + kSize, x}, ys[4] = {y, y, y + kSize, y + kSize};
            const f32 ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k) {
                GXPosition3f32(xs[k], ys[k], 0);
                GXNormal3f32(0, 0, 1);
                GXColor4u8(255, 255, 255, 255);
                GXTexCoord2f32(ss[k], ts[k]);
            }
            GXEnd();
        }
        GXDrawDone();
    }
    const gxHostStats after = gxHostGetStats();
    const f64 lookups = static_cast<f64>(after.m_shaderLookups - before.m_shaderLookups);
    state.counters["fragments/s"] = benchmark::Counter(
        static_cast<f64>(state.iterations()) * kPackets * kSize * kSize, benchmark::Counter::kIsRate);
    state.counters["packets/s"] =
        benchmark::Counter(static_cast<f64>(state.iterations()) * kPackets, benchmark::Counter::kIsRate);
    state.counters["shader hit %"] =
        lookups > 0 ? 100.0 * static_cast<f64>(after.m_shaderHits - before.m_shaderHits) / lookups : 0.0;
    state.counters["texture decodes"] = static_cast<f64>(after.m_textureDecodes - before.m_textureDecodes);
    gxHostShutdown();
}
// Long enough that the first frame's shader builds do not dominate.
BENCHMARK(BM_GXTexturedLitPackets)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
