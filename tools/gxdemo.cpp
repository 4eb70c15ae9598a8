// gxdemo: draws a coloured quad list and a display list through the GX layer on the headless executor and
// writes the EFB to a PNG, to look at. Usage: gxdemo [out.png]
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 448;

void SetPixelProjection()
{
    const f32 m[4][4] = {{2.0f / kWidth, 0, 0, -1}, {0, -2.0f / kHeight, 0, 1}, {0, 0, -1, -1}, {0, 0, 0, 1}};
    GXSetProjection(m, GX_ORTHOGRAPHIC);
}

// A grid of quads shading from red to blue across and getting greener down, each vertex its own colour.
void DrawQuadList()
{
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    constexpr int kCols = 8, kRows = 6;
    GXBegin(GX_QUADS, GX_VTXFMT0, kCols * kRows * 4);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const f32 x0 = 24.0f + c * 36.0f, y0 = 24.0f + r * 36.0f;
            const f32 xs[4] = {x0, x0 + 32, x0 + 32, x0};
            const f32 ys[4] = {y0, y0, y0 + 32, y0 + 32};
            for (int k = 0; k < 4; ++k) {
                const f32 u = (xs[k] - 24.0f) / (kCols * 36.0f), v = (ys[k] - 24.0f) / (kRows * 36.0f);
                GXPosition3f32(xs[k], ys[k], 0.0f);
                GXColor4u8(static_cast<u8>(255 * (1 - u)), static_cast<u8>(255 * v), static_cast<u8>(255 * u), 255);
            }
        }
    }
    GXEnd();
}

void Put16(std::vector<u8>& out, u32 v)
{
    out.push_back(static_cast<u8>(v >> 8));
    out.push_back(static_cast<u8>(v));
}

// A star as an indexed triangle fan from a display list, positions in 16-bit fixed point with 4 fraction bits.
void DrawDisplayList()
{
    constexpr int kPoints = 10;
    static s16 positions[(kPoints + 2) * 3];
    static u8 colours[(kPoints + 2) * 4];
    const f32 cx = 480, cy = 224;
    for (int i = 0; i <= kPoints + 1; ++i) {
        f32 x = cx, y = cy;
        if (i > 0) {
            const f32 a = static_cast<f32>((i - 1) * 2 * M_PI / kPoints);
            const f32 radius = (i % 2) != 0 ? 150.0f : 60.0f;
            x = cx + radius * std::sin(a);
            y = cy - radius * std::cos(a);
        }
        positions[3 * i] = static_cast<s16>(x * 16);
        positions[3 * i + 1] = static_cast<s16>(y * 16);
        positions[3 * i + 2] = 0;
        const bool centre = i == 0;
        colours[4 * i] = 255;
        colours[4 * i + 1] = centre ? 255 : static_cast<u8>(120 + 10 * i);
        colours[4 * i + 2] = centre ? 200 : 0;
        colours[4 * i + 3] = 255;
    }
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_S16, 4);
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetArray(GX_VA_POS, positions, 6, sizeof(positions));
    GXSetArray(GX_VA_CLR0, colours, 4, sizeof(colours));

    std::vector<u8> list;
    list.push_back(static_cast<u8>(GX_TRIANGLEFAN + static_cast<u32>(GX_VTXFMT1)));
    Put16(list, kPoints + 2);
    for (int i = 0; i <= kPoints + 1; ++i) {
        const u32 index = i == kPoints + 1 ? 1 : i;  // close the fan on the first point
        Put16(list, index);
        Put16(list, index);
    }
    list.resize((list.size() + 31) & ~size_t{31}, GX_NOP);
    GXSetCullMode(GX_CULL_NONE);
    GXCallDisplayList(list.data(), static_cast<u32>(list.size()));
}

} // namespace

int main(int argc, char** argv)
{
    const char* pOut = argc > 1 ? argv[1] : "gxdemo.png";
    gxHostDesc desc;
    desc.m_kind = gxBackendKind::Executor;
    desc.mbHeadless = true;
    if (!gxHostStartup(desc))
        return 1;
    GXInit(nullptr, 0);
    SetPixelProjection();

    // Clear to a dark blue through a display copy with clear.
    static u8 xfb[4];
    GXSetCopyClear(GXColor{16, 24, 48, 255}, 0xFFFFFF);
    GXCopyDisp(xfb, true);

    DrawQuadList();
    DrawDisplayList();
    GXDrawDone();

    const std::vector<u32> pixels = gxHostReadEfb();
    const bool ok = gxHostWritePng(pOut, pixels, kWidth, kHeight);
    gxHostShutdown();
    if (!ok)
        return 1;
    printf("wrote %s\n", pOut);
    return 0;
}
