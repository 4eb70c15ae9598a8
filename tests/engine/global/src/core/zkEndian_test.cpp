// Byte swaps and the big-endian field accessors.
#include "engine/global/src/core/zkEndian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

// Checks byte order in both directions, first with free functions on fixed bytes and then with the
// writer and reader cursors. A cursor keeps an offset and a failure flag: a field that fits moves
// the offset on, and one that does not sets the flag and leaves the offset alone. The flag is
// never cleared, so a caller can handle a whole run of fields and ask Failed() once at the end.
// Data is written, compared byte by byte and then read back in the same order.
TEST(zkSwapEndian, ReversesBytes)
{
    u32 r32 = 0xDEADBEEFu;
    zkSwapEndian(0x11223344u, &r32);
    EXPECT_EQ(0x44332211u, r32);
    u16 r16 = 0x1234;
    zkSwapEndian(static_cast<u16>(0xAABB), &r16);
    EXPECT_EQ(0xBBAA, r16);
}

TEST(ReadBE32, ReadsFileOrderAtAnyOffset)
{
    // The leading zero puts the fields at offsets 1 and 5, so the accessors cannot assume that an
    // offset is a multiple of the field's width.
    const u8 bytes[] = {0x00, 0x3F, 0x80, 0x00, 0x00, 0xFF, 0xFE, 0x12, 0x34};
    EXPECT_EQ(0x3F800000u, ReadBE32(bytes + 1));
    // 3F 80 00 00 has sign 0, exponent 127 and an empty fraction, which is 1.0 in IEEE single
    // precision.
    EXPECT_EQ(1.0f, ReadBEF32(bytes + 1));
    EXPECT_EQ(0x3F80u, ReadBE16(bytes + 1));
    // FF FE is 65534 unsigned, and 65534 - 65536 gives -2, so the sign has to come from the 16-bit
    // value before it is widened.
    EXPECT_EQ(-2, ReadBES16(bytes + 5));
    EXPECT_EQ(static_cast<s32>(0xFFFE1234u), ReadBES32(bytes + 5));
}

TEST(WriteBE32, RoundTripsThroughTheReaders)
{
    u8 buffer[16] = {};
    WriteBE32(buffer + 1, 0x01020304u);
    EXPECT_EQ(0x01, buffer[1]);
    EXPECT_EQ(0x04, buffer[4]);
    EXPECT_EQ(0x01020304u, ReadBE32(buffer + 1));
    WriteBE16(buffer + 7, 0xA1B2);
    EXPECT_EQ(0xA1, buffer[7]);
    EXPECT_EQ(0xA1B2, ReadBE16(buffer + 7));
    // The bits are compared because -0.0f == 0.0f would hide a lost sign. The denormal shows up
    // any flushing to zero on the way.
    for (f32 value : {0.0f, -0.0f, 3.25f, -1.0e30f, std::numeric_limits<f32>::denorm_min()}) {
        WriteBEF32(buffer + 9, value);
        EXPECT_EQ(std::bit_cast<u32>(value), std::bit_cast<u32>(ReadBEF32(buffer + 9)));
    }
    // A NaN is unequal even to itself, so it gets a check of its own instead of a place in the
    // loop.
    WriteBEF32(buffer + 9, std::numeric_limits<f32>::quiet_NaN());
    EXPECT_TRUE(std::isnan(ReadBEF32(buffer + 9)));
}

TEST(zkBEWriter, WritesEachWidthBigEndianAndCountsBytes)
{
    u8 buffer[20];
    // The filler is not zero, so the last two bytes prove that Zero() stores zeros and does more
    // than move the offset.
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    zkBEWriter out(buffer, sizeof buffer);
    out.U8(0x01);
    out.U16(0x0203);
    out.U32(0x04050607u);
    out.S16(-2);
    out.S32(-3);
    out.F32(0.5f);
    out.Bool(true);
    out.Zero(2);
    EXPECT_FALSE(out.Failed());
    // The widths add up to the whole buffer: 1 + 2 + 4 + 2 + 4 + 4 + 1 + 2 = 20. The last field
    // must therefore be allowed to end exactly at the limit.
    EXPECT_EQ(20u, out.Offset());
    const u8 want[20] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFF, 0xFE, 0xFF,
                         0xFF, 0xFF, 0xFD, 0x3F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(want[i], buffer[i]) << "byte " << i;

    // Nothing in the bytes marks a field's type, so the reads must repeat the order and widths of
    // the writes.
    zkBEReader in(buffer, sizeof buffer);
    EXPECT_EQ(0x01, in.U8());
    EXPECT_EQ(0x0203, in.U16());
    EXPECT_EQ(0x04050607u, in.U32());
    EXPECT_EQ(-2, in.S16());
    EXPECT_EQ(-3, in.S32());
    EXPECT_EQ(0.5f, in.F32());
    EXPECT_TRUE(in.Bool());
    in.Skip(2);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(20u, in.Offset());
}

// Every field width, one byte short: nothing is written past the end or at all, the read gives zero, and the
// cursor stays failed for the fields after it.
TEST(zkBEWriter, AnOverrunAtEveryWidthWritesNothingAndReadsZero)
{
    // Each entry pairs a write with the read of the same width, and every read is turned into a
    // u32 so one check serves them all. The "zero" entry returns 0 by itself, so only its Failed()
    // check says anything about Skip().
    struct Case {
        const char* mpName;
        u32 mWidth;
        void (*mWrite)(zkBEWriter&);
        u32 (*mRead)(zkBEReader&);
    } cases[] = {
        {"u8", 1, [](zkBEWriter& w) { w.U8(0x7F); }, [](zkBEReader& r) { return u32(r.U8()); }},
        {"bool", 1, [](zkBEWriter& w) { w.Bool(true); }, [](zkBEReader& r) { return u32(r.Bool()); }},
        {"u16", 2, [](zkBEWriter& w) { w.U16(0x7F7F); }, [](zkBEReader& r) { return u32(r.U16()); }},
        {"s16", 2, [](zkBEWriter& w) { w.S16(-1); }, [](zkBEReader& r) { return u32(r.S16()); }},
        {"u32", 4, [](zkBEWriter& w) { w.U32(0x7F7F7F7F); }, [](zkBEReader& r) { return r.U32(); }},
        {"s32", 4, [](zkBEWriter& w) { w.S32(-1); }, [](zkBEReader& r) { return u32(r.S32()); }},
        {"f32", 4, [](zkBEWriter& w) { w.F32(-1.0f); }, [](zkBEReader& r) { return std::bit_cast<u32>(r.F32()); }},
        {"zero", 3, [](zkBEWriter& w) { w.Zero(3); }, [](zkBEReader& r) { r.Skip(3); return 0u; }},
    };
    for (const Case& c : cases) {
        for (u32 room = 0; room < c.mWidth; ++room) {
            // The buffer is larger than any room tried, so a stray write lands in bytes that the
            // loop below inspects.
            u8 buffer[8];
            std::fill(std::begin(buffer), std::end(buffer), 0xAA);
            zkBEWriter out(buffer, room);
            c.mWrite(out);
            EXPECT_TRUE(out.Failed()) << c.mpName << " in " << room;
            EXPECT_EQ(0u, out.Offset()) << c.mpName;
            out.U8(1); // refused after a failure even though it would fit
            for (u8 b : buffer)
                EXPECT_EQ(0xAA, b) << c.mpName << " in " << room;

            zkBEReader in(buffer, room);
            // The buffer still holds 0xAA, so a zero here can only come from the failure path and
            // not from the data.
            EXPECT_EQ(0u, c.mRead(in)) << c.mpName << " in " << room;
            EXPECT_TRUE(in.Failed()) << c.mpName;
            EXPECT_EQ(0, in.U8()) << "reads stay zero after a failure";
        }
        // Exactly the room it needs.
        u8 buffer[8] = {};
        // Guards the limit from the other side: an offset plus width equal to the size must still
        // be accepted.
        zkBEWriter out(buffer, c.mWidth);
        c.mWrite(out);
        EXPECT_FALSE(out.Failed()) << c.mpName;
        zkBEReader in(buffer, c.mWidth);
        c.mRead(in);
        EXPECT_FALSE(in.Failed()) << c.mpName;
    }
    // No buffer at all.
    zkBEWriter none(nullptr, 16);
    // By its size the cursor has 16 bytes of room, so the null pointer has to be tested
    // separately.
    none.U8(1);
    EXPECT_TRUE(none.Failed());
    zkBEReader noneIn(nullptr, 16);
    EXPECT_EQ(0u, noneIn.U32());
    EXPECT_TRUE(noneIn.Failed());
}
