// A seeded match on the default disc drawn headless through the graphics processor's executor: in most of its
// frames the pitch's white markings are on the screen and the bottom of the picture is pitch, not scenery standing
// between the gameplay camera and the near touchline.
#include "global/src/main/main.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/main/DefaultDiscGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool IsLinePaint(u32 argb)
{
    return std::min({(argb >> 16) & 0xFFu, (argb >> 8) & 0xFFu, argb & 0xFFu}) > 190;
}

using FieldLinesInMatch = DefaultDiscGameTest;

} // namespace

TEST_F(FieldLinesInMatch, TheMarkingsAreSeenInMostFrames)
{
    // Without the opening's cut-scenes: from the first frames on, the match is seen through the gameplay camera.
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "true"}, {"DisableComListener", "true"}, {"no_audio", "true"},
                         {"no_presentation", "true"}, {"seed", "300"}});
    MainStart();
    constexpr int kFirst = 150, kLast = 750, kEvery = 25;
    int seen = 0, looked = 0;
    std::string missed;
    for (int frame = 1; frame <= kLast; ++frame) {
        MainPass();
        if (frame < kFirst || frame % kEvery != 0)
            continue;
        const std::vector<u32> picture = ShownPicture(frame == kFirst ? "field_lines_first.png" : "field_lines.png");
        ASSERT_EQ(static_cast<size_t>(kWidth) * kHeight, picture.size());
        // Below the score display: the markings' pixels, and how much of the bottom rows is pitch or marking.
        u32 marks = 0, bottom = 0, bottomPitch = 0;
        for (u32 y = 60; y < kHeight; ++y) {
            for (u32 x = 0; x < kWidth; ++x) {
                const u32 c = picture[y * kWidth + x];
                marks += IsLinePaint(c);
                if (y >= 400) {
                    ++bottom;
                    bottomPitch += IsLinePaint(c) || IsPitchGreen(c);
                }
            }
        }
        ++looked;
        if (marks >= 150 && 2 * bottomPitch >= bottom)
            ++seen;
        else
            missed += " " + std::to_string(frame) + " (" + std::to_string(marks) + " marking pixels, " +
                      std::to_string(100 * bottomPitch / bottom) + "% pitch at the bottom)";
    }
    EXPECT_GE(seen * 5, looked * 4) << "frames without the field:" << missed;
}
