// Drawing state on the executor, headless: a call that leaves the state as it was does not end the batch of
// vertices drawn under it; one that changes it does, and what was batched is drawn under the old state.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "tests/platform/gx/HeadlessExecutor.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using gx_test::Peek;

class gxSetStateTest : public gx_test::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
        // The last input is added to a blend of the first three, so with those at zero the stage
        // puts out the rasterised vertex colour as it is.
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    }

    static void Quad(f32 x, u32 rgba)
    {
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        // An 8 × 8 square with its top left corner at (x, 0): Quad(20, ...) covers columns 20 to
        // 27, and column 24 probes its middle.
        const f32 xs[4] = {x, x + 8, x + 8, x}, ys[4] = {0, 0, 8, 8};
        for (int i = 0; i < 4; ++i) {
            GXPosition3f32(xs[i], ys[i], 0);
            GXColor1u32(rgba);
        }
        GXEnd();
    }

};

TEST_F(gxSetStateTest, UnchangedStateKeepsTheBatch)
{
    const f32 identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // The fourth column is the translation: a quad sent at x = 20 lands at 120 and is probed at
    // 124.
    const f32 right[3][4] = {{1, 0, 0, 100}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const struct {
        const char* mpName;
        std::function<void()> m_set;
        bool mbChanges;
        u32 m_secondAt;  // where the second quad lands
    } cases[] = {
        {"same Z mode", [] { GXSetZMode(true, GX_LEQUAL, true); }, false, 20},
        {"same blend mode", [] { GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR); }, false, 20},
        {"same matrix", [&] { GXLoadPosMtxImm(identity, GX_PNMTX0); }, false, 20},
        {"same TEV colour", [] { GXSetTevColor(GX_TEVREG0, GXColor{0, 0, 0, 0}); }, false, 20},
        {"same stage inputs", [] { GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC); },
         false, 20},
        {"another cull mode", [] { GXSetCullMode(GX_CULL_NONE); }, true, 20},
        {"another matrix", [&] { GXLoadPosMtxImm(right, GX_PNMTX0); }, true, 120},
        {"another TEV colour", [] { GXSetTevColor(GX_TEVREG0, GXColor{1, 2, 3, 4}); }, true, 20},
    };
    for (const auto& c : cases) {
        // Run again for each case, so that what the previous case set does not carry over and
        // "same" still means unchanged.
        SetUp();
        GXFlush();
        const u64 before = gxHostGetStats().m_drawCalls;
        Quad(0, 0xFF0000FF);
        c.m_set();
        Quad(20, 0x00FF00FF);
        // Quad takes RGBA but Peek answers with alpha on top: red 0xFF0000FF reads back as
        // 0xFFFF0000.
        EXPECT_EQ(0xFFFF0000u, Peek(4, 4)) << c.mpName;
        EXPECT_EQ(0xFF00FF00u, Peek(c.m_secondAt + 4, 4)) << c.mpName;
        // Read after the pixels, as the loop itself does no flush behind the second quad.
        EXPECT_EQ(before + (c.mbChanges ? 2 : 1), gxHostGetStats().m_drawCalls) << c.mpName;
    }
}

} // namespace
