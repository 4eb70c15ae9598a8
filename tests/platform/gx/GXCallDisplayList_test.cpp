// Display lists on the executor, headless: a list drawn again unchanged comes from the buffers its first decoding
// made, and anything its vertices come from (its bytes, the arrays, the vertex formats) changing shows in the next
// draw; the current matrix is not part of the kept vertices.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "platform/os/OS.h"
#include "tests/platform/gx/HeadlessExecutor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using gx_test::Peek;

u64 Decodes()
{
    return gxHostGetStats().m_listDecodes;
}

class GXCallDisplayListTest : public gx_test::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
        GXSetVtxDesc(GX_VA_CLR0, GX_INDEX8);
        GXSetArray(GX_VA_POS, m_positions.data(), 12, static_cast<u32>(m_positions.size() * 4));
        GXSetArray(GX_VA_CLR0, m_colours.data(), 4, static_cast<u32>(m_colours.size()));
    }

    static void Clear() { gx_test::ClearEfb(kWidth, kHeight); }

    // A quad from position indices 0-3 over 20 × 20 pixels at (10, 10), colour index `colour`; a triangle
    // strip of the same corners after it, 40 pixels to the right.
    std::vector<u8> QuadList(u8 colour) const
    {
        std::vector<u8> list(64, GX_NOP);
        size_t at = 0;
        const auto draw = [&](u8 primitive, std::initializer_list<u8> corners) {
            list[at++] = primitive;
            list[at++] = 0;
            list[at++] = static_cast<u8>(corners.size());
            for (u8 i : corners) {
                list[at++] = 0;
                list[at++] = i;
                list[at++] = colour;
            }
        };
        draw(GX_QUADS, {0, 1, 2, 3});
        draw(GX_TRIANGLESTRIP, {4, 5, 7, 6});
        return list;
    }

    std::vector<f32> m_positions = {10, 10, 0, 30, 10, 0, 30, 30, 0, 10, 30, 0,
                                    50, 10, 0, 70, 10, 0, 70, 30, 0, 50, 30, 0};
    std::vector<u8> m_colours = {255, 0, 0, 255, 0, 255, 0, 255};
};

TEST_F(GXCallDisplayListTest, DrawnTwiceDecodesOnce)
{
    const std::vector<u8> list = QuadList(0);
    const u64 before = Decodes();
    GXCallDisplayList(list.data(), static_cast<u32>(list.size()));
    EXPECT_EQ(0xFFFF0000u, Peek(20, 20));
    EXPECT_EQ(0xFFFF0000u, Peek(60, 20));
    Clear();
    GXCallDisplayList(list.data(), static_cast<u32>(list.size()));
    EXPECT_EQ(before + 1, Decodes());
    EXPECT_EQ(0xFFFF0000u, Peek(20, 20));
    EXPECT_EQ(0xFFFF0000u, Peek(60, 20));
    EXPECT_EQ(0u, Peek(40, 20));
    // The current matrix is applied when the list is drawn, not when it was decoded.
    const f32 down[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 100}, {0, 0, 1, 0}};
    GXLoadPosMtxImm(down, GX_PNMTX3);
    GXSetCurrentMtx(GX_PNMTX3);
    GXCallDisplayList(list.data(), static_cast<u32>(list.size()));
    EXPECT_EQ(before + 1, Decodes());
    EXPECT_EQ(0xFFFF0000u, Peek(20, 120));
}

// What the list's vertices come from changes: the list's bytes (rewritten and flushed, as the engine does), an
// array's bytes, a vertex format, the array the descriptor names. Each shows in the next draw.
TEST_F(GXCallDisplayListTest, EditsShowInTheNextDraw)
{
    std::vector<u8> list = QuadList(0);
    const auto call = [&] { GXCallDisplayList(list.data(), static_cast<u32>(list.size())); };
    call();
    EXPECT_EQ(0xFFFF0000u, Peek(20, 20));
    u64 decodes = Decodes();

    for (size_t i = 5; i < 3 + 4 * 3; i += 3)
        list[i] = 1;  // the quad's colour index: green
    DCStoreRange(list.data(), static_cast<u32>(list.size()));
    call();
    EXPECT_EQ(++decodes, Decodes());
    EXPECT_EQ(0xFF00FF00u, Peek(20, 20));
    EXPECT_EQ(0xFFFF0000u, Peek(60, 20));

    m_colours[0] = 0;
    m_colours[2] = 255;  // colour 0: blue
    DCFlushRange(m_colours.data(), static_cast<u32>(m_colours.size()));
    Clear();
    call();
    EXPECT_EQ(++decodes, Decodes());
    EXPECT_EQ(0xFF0000FFu, Peek(60, 20));

    m_positions[13] = 50;  // the strip's top moves down to y = 50: (60, 20) is left uncovered
    m_positions[16] = 50;
    m_positions[19] = 70;
    m_positions[22] = 70;
    Clear();
    call();
    EXPECT_EQ(++decodes, Decodes());
    EXPECT_EQ(0u, Peek(60, 20));
    EXPECT_EQ(0xFF0000FFu, Peek(60, 60));

    // Colours as RGB8 (the alpha byte no longer read): opaque whatever the array says.
    m_colours[7] = 0;
    call();
    ++decodes;
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGB, GX_RGB8, 0);
    Clear();
    call();
    EXPECT_EQ(++decodes, Decodes());
    EXPECT_EQ(0xFF00FF00u, Peek(20, 20));

    // Another array of the same size at another address.
    const std::vector<u8> colours = {255, 255, 0, 255, 255, 255, 0, 255};
    GXSetArray(GX_VA_CLR0, colours.data(), 4, static_cast<u32>(colours.size()));
    Clear();
    call();
    EXPECT_EQ(++decodes, Decodes());
    EXPECT_EQ(0xFFFFFF00u, Peek(20, 20));

    // Changed on so many calls in a row, the list is taken for one rebuilt every frame: it is decoded each time,
    // and kept again once it has held still for a call.
    call();
    const u64 settled = Decodes();
    call();
    call();
    EXPECT_EQ(settled, Decodes());
    EXPECT_EQ(0xFFFFFF00u, Peek(20, 20));
}

// A list that cannot be drawn whole is never kept: each call decodes it and reports again, and draws what it
// drew the first time.
TEST_F(GXCallDisplayListTest, BadListsAreReportedEachCall)
{
    std::vector<u8> pastArray = QuadList(0);
    pastArray[3 + 3 * 3 - 1] = 9;  // the quad's last colour index: past the array, the quad is refused
    std::vector<u8> pastEnd = QuadList(0);
    pastEnd.resize(3 + 4 * 3 + 3 + 2 * 3);  // the strip's vertices run past the list
    for (const std::vector<u8>* list : {&pastArray, &pastEnd}) {
        for (int call = 0; call < 2; ++call) {
            Clear();
            const u64 decodes = Decodes();
            testing::internal::CaptureStderr();
            GXCallDisplayList(list->data(), static_cast<u32>(list->size()));
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(decodes + 1, Decodes());
            EXPECT_NE(std::string::npos, err.find("Error: ")) << call;
            EXPECT_EQ(list == &pastArray ? 0u : 0xFFFF0000u, Peek(20, 20)) << call;
            EXPECT_EQ(list == &pastArray ? 0xFFFF0000u : 0u, Peek(60, 20)) << call;
        }
    }
}

} // namespace
