// Byte swaps and the big-endian field accessors.
#include "engine/global/src/core/zkEndian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    const u8 bytes[] = {0x00, 0x3F, 0x80, 0x00, 0x00, 0xFF, 0xFE, 0x12, 0x34};
    EXPECT_EQ(0x3F800000u, ReadBE32(bytes + 1));
    EXPECT_EQ(1.0f, ReadBEF32(bytes + 1));
    EXPECT_EQ(0x3F80u, ReadBE16(bytes + 1));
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
    for (f32 value : {0.0f, -0.0f, 3.25f, -1.0e30f, std::numeric_limits<f32>::denorm_min()}) {
        WriteBEF32(buffer + 9, value);
        EXPECT_EQ(std::bit_cast<u32>(value), std::bit_cast<u32>(ReadBEF32(buffer + 9)));
    }
    WriteBEF32(buffer + 9, std::numeric_limits<f32>::quiet_NaN());
    EXPECT_TRUE(std::isnan(ReadBEF32(buffer + 9)));
}
