// Quantised floats in replay frames: the codes of the ranges in use, limits, infinities and NaN, and the bytes
// a member writes through Replayable (low byte first for codes, big-endian for raw values).
#include "engine/global/src/replay/FloatCompressor.h"

#include "engine/global/src/replay/ReplayCursor.h"
#include "engine/global/src/replay/Replayable.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Position = FloatCompressor<-63, 63, 3>;
using Velocity = FloatCompressor<-252, 252, 3>;
using Orientation = FloatCompressor<-1, 1, 13>;
using BlendByte = FloatCompressor<0, 1, 7>;

constexpr f32 kInf = std::numeric_limits<f32>::infinity();

TEST(FloatCompressorTest, CodesAreTruncatedOffsetsWithinTheRange)
{
    const struct {
        f32 value;
        u32 position;
        u32 orientation;
        u32 blend;
    } cases[] = {
        {70.0f, 1008, 16384, 128},   // above every range: the top
        {-63.06f, 0, 0, 0},          // below: the bottom
        {1.0f, 512, 16384, 128},     // 1 exactly
        {-1.0f, 496, 0, 0},
        {0.3f, 506, 10649, 38},      // truncated, never rounded
        {kInf, 1008, 16384, 128},
        {-kInf, 0, 0, 0},
        {std::numeric_limits<f32>::quiet_NaN(), 0, 0, 0}, // NaN is the range's bottom
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.position, Position::Encode(c.value)) << c.value;
        EXPECT_EQ(c.orientation, Orientation::Encode(c.value)) << c.value;
        EXPECT_EQ(c.blend, BlendByte::Encode(c.value)) << c.value;
    }
    EXPECT_EQ(63.0f, Position::Decode(Position::Encode(70.0f)));
    EXPECT_EQ(-63.0f, Position::Decode(Position::Encode(-63.06f)));
    EXPECT_EQ(1.0f, Orientation::Decode(16384));
    EXPECT_EQ(-1.0f, Orientation::Decode(0));
    EXPECT_EQ(2u, Velocity::kBytes);
    EXPECT_EQ(1u, BlendByte::kBytes);
}

// A frame in memory.
struct Bytes {
    std::vector<u8> mData = std::vector<u8>(64, 0xEE);
    cReplayCursor mCursor{mData.data(), 64};
    std::vector<u8> Written() const { return {mData.begin(), mData.begin() + mCursor.Used()}; }
};

TEST(FloatCompressorTest, MembersWriteTheirBytesOnlyInFramesOfTheirInterval)
{
    Bytes b;
    SaveFrame save{b.mCursor, 1};
    f32 velocity = 1.0f;
    Replayable<1, Velocity>(save, velocity);
    f32 slow = 2.0f;
    Replayable<3>(save, slow); // not in an interval-1 frame
    u16 angle = 0x1234;
    Replayable<0>(save, angle);
    s8 owner = -1;
    Replayable<1>(save, owner);
    EXPECT_EQ((std::vector<u8>{0xE8, 0x07, 0x12, 0x34, 0xFF}), b.Written());

    cReplayCursor in(b.mData.data(), b.mCursor.Used());
    LoadFrame load{in};
    load.mInterval = 1;
    f32 v = 0.0f;
    f32 untouched = 5.0f;
    u16 a = 0;
    s8 o = 0;
    Replayable<1, Velocity>(load, v);
    Replayable<3>(load, untouched);
    Replayable<0>(load, a);
    Replayable<1>(load, o);
    EXPECT_EQ(1.0f, v);
    EXPECT_EQ(5.0f, untouched);
    EXPECT_EQ(0x1234, a);
    EXPECT_EQ(-1, o);
    EXPECT_FALSE(in.Failed());

    // Past the end nothing is read and the member keeps its value.
    f32 past = 9.0f;
    Replayable<1>(load, past);
    EXPECT_EQ(9.0f, past);
    EXPECT_TRUE(in.Failed());
}

} // namespace
