// The seek rules the characters move by: the direction seek with its falloff, the linear and the exponential
// speed seeks.
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/cCharacter.h"

#include <gtest/gtest.h>

namespace {

TEST(SeekDirection, StepsByCase)
{
    const struct {
        const char* what;
        u16 c, d;
        float v, f;
        u16 want;
    } cases[] = {
        {"outside the falloff: v dt", 0, 1000, 1000, 0, 20},
        {"the negative way", 0, 65000, 1000, 0, 65516},
        {"half a turn reads as -32768: the negative way", 0, 32768, 1000, 0, 65516},
        {"half a turn inside a large falloff", 0, 32768, 1000, 100000, 65534},
        {"a remainder below the step lands exactly", 100, 115, 1000, 0, 115},
        {"across zero the shorter way", 65530, 10, 1000, 0, 10},
        // D 500 in a falloff of 1000 at 10000/s: k = 100, D - k / (k / D + dt) = 45.45, truncated.
        {"inside the falloff: slowed, truncated", 0, 500, 10000, 1000, 45},
        {"already there", 1234, 1234, 1000, 0, 1234},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, SeekDirection(c.c, c.d, c.v, c.f, 0.02f)) << c.what;
}

TEST(SeekSpeed, AccelUpDecelDownStoppingAtTheTarget)
{
    EXPECT_FLOAT_EQ(2.0f, SeekSpeed(1.0f, 5.0f, 50.0f, 10.0f, 0.02f));
    EXPECT_FLOAT_EQ(4.8f, SeekSpeed(5.0f, 1.0f, 50.0f, 10.0f, 0.02f));
    EXPECT_FLOAT_EQ(1.5f, SeekSpeed(1.0f, 1.5f, 50.0f, 10.0f, 0.02f));
    EXPECT_FLOAT_EQ(4.9f, SeekSpeed(5.0f, 4.9f, 50.0f, 10.0f, 0.02f));
}

TEST(cCharacterSeekSpeedExponential, ApproachesThenSnapsWithinATenth)
{
    // D 10, k 5, dt 0.02: the step is 10 - 1 / (0.1 + 0.1) = 5.
    EXPECT_FLOAT_EQ(5.0f, cCharacter::SeekSpeedExponential(0.0f, 10.0f, 5.0f, 0.02f));
    EXPECT_FLOAT_EQ(5.0f, cCharacter::SeekSpeedExponential(10.0f, 0.0f, 5.0f, 0.02f));
    EXPECT_EQ(3.1f, cCharacter::SeekSpeedExponential(3.0f, 3.1f, 0.001f, 0.02f));
    EXPECT_EQ(2.95f, cCharacter::SeekSpeedExponential(3.0f, 2.95f, 0.001f, 0.02f));
}

} // namespace
