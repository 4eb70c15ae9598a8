// What tests that draw on the GPU executor without a window share.
#pragma once

#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"

#include <gtest/gtest.h>

namespace gx_test {

// Starts the executor on a headless context; false where no OpenGL 3.3 context can be had.
inline bool StartHeadlessExecutor()
{
    gxHostDesc desc;
    desc.m_kind = gxBackendKind::Executor;
    desc.mbHeadless = true;
    return gxHostStartup(desc);
}

// A projection in frame-buffer pixels: x to the right, y down, from the top-left corner.
inline void SetPixelProjection(u32 width, u32 height)
{
    const f32 m[4][4] = {{2.0f / static_cast<f32>(width), 0, 0, -1},
                         {0, -2.0f / static_cast<f32>(height), 0, 1},
                         {0, 0, -1, -1},
                         {0, 0, 0, 1}};
    GXSetProjection(m, GX_ORTHOGRAPHIC);
}

// The EFB pixel at (x, y), 0xAARRGGBB.
inline u32 Peek(u32 x, u32 y)
{
    u32 c = 0;
    GXPeekARGB(static_cast<u16>(x), static_cast<u16>(y), &c);
    return c;
}

// Clears the whole EFB (width × height) to black with zero alpha and the far depth, through a copy with clear.
inline void ClearEfb(u32 width, u32 height)
{
    alignas(32) static u8 scratch[32];
    GXSetCopyClear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
    GXSetTexCopySrc(0, 0, static_cast<u16>(width), static_cast<u16>(height));
    GXSetTexCopyDst(8, 4, GX_CTF_R8, false);
    GXCopyTex(scratch, true);
}

// A suite drawing on one headless executor: each test starts from GXInit, a pixel projection over the whole EFB
// and a cleared EFB.
class HeadlessTest : public ::testing::Test {
protected:
    static constexpr u32 kWidth = 640;
    static constexpr u32 kHeight = 448;

    static void SetUpTestSuite() { sbReady = StartHeadlessExecutor(); }
    static void TearDownTestSuite() { gxHostShutdown(); }

    void SetUp() override
    {
        ASSERT_TRUE(sbReady) << "no headless OpenGL 3.3 context";
        GXInit(nullptr, 0);
        SetPixelProjection(kWidth, kHeight);
        ClearEfb(kWidth, kHeight);
    }

    static inline bool sbReady = false;
};

} // namespace gx_test
