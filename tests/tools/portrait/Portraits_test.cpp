// The captains' pictures drawn from their models by the engine's renderer, headless: every captain's portrait and
// icon differs from every other's, the figure fills the middle of the picture on its team's backdrop, the
// outline is the figure's shape in white, and the winner's action picture holds the whole figure, feet to fist.
#include "tools/portrait/Portraits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kCaptains[] = {"vessa", "brumm", "tandro", "zibbo", "quella", "skelvin", "gorrik", "jorvel", "superteam"};

// The mean difference of two pictures of one size, 0 to 255 a channel.
double Difference(const std::vector<u8>& a, const std::vector<u8>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return sum / static_cast<double>(a.size());
}

class Portraits : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(ReadClassSetSources(ZK_SOURCE_DIR "/data/src/characters", &mSources, &error)) << error;
        if (!mStudio.Open(mSources, &error))
            GTEST_SKIP() << error;
    }
    std::vector<u8> Draw(PortraitRequest r)
    {
        std::vector<u8> rgba;
        std::string error;
        EXPECT_TRUE(mStudio.Draw(r, &rgba, &error)) << r.mClass << ": " << error;
        return rgba;
    }
    ClassSetSources mSources;
    PortraitStudio mStudio;
};

TEST_F(Portraits, EveryCaptainsPortraitAndIconDifferFromEveryOthers)
{
    std::vector<std::vector<u8>> portraits, icons;
    for (const char* name : kCaptains) {
        PortraitRequest r;
        r.mClass = name;
        r.mMotion = "portrait";
        r.mfTurn = 35.0f;
        portraits.push_back(Draw(r));
        r.mbHead = true;
        r.mMotion = "icon";
        icons.push_back(Draw(r));
    }
    for (size_t i = 0; i < portraits.size(); ++i)
        for (size_t j = i + 1; j < portraits.size(); ++j) {
            EXPECT_GT(Difference(portraits[i], portraits[j]), 12.0) << kCaptains[i] << " and " << kCaptains[j];
            EXPECT_GT(Difference(icons[i], icons[j]), 12.0) << kCaptains[i] << " and " << kCaptains[j];
        }
}

TEST_F(Portraits, TheOutlineIsTheFigureInWhiteFillingTheMiddle)
{
    PortraitRequest r;
    r.mClass = "brumm";
    r.mMotion = "portrait";
    r.mKind = PortraitRequest::OUTLINE;
    const std::vector<u8> outline = Draw(r);
    ASSERT_EQ(32u * 32u * 4u, outline.size());
    int white = 0, black = 0;
    for (size_t i = 0; i < outline.size(); i += 4) {
        white += outline[i] == 255 && outline[i + 1] == 255 && outline[i + 2] == 255 ? 1 : 0;
        black += outline[i] == 0 && outline[i + 1] == 0 && outline[i + 2] == 0 ? 1 : 0;
    }
    EXPECT_EQ(32 * 32, white + black) << "the outline is white on black only";
    EXPECT_GT(white, 32 * 32 / 4) << "the figure fills the middle";
    // The middle column at mid height is the body; the corners are not.
    EXPECT_EQ(255, outline[(16u * 32u + 16u) * 4u]);
    EXPECT_EQ(0, outline[0]);
    EXPECT_EQ(0, outline[(31u * 32u + 31u) * 4u]);
}

TEST_F(Portraits, TheWinnersActionPictureHoldsTheWholeFigureFromItsFeetToItsRaisedFist)
{
    PortraitRequest r;
    r.mClass = "vessa";
    r.mMotion = "winner";
    r.mbWhole = true;
    r.mfTurn = 30.0f;
    r.mKind = PortraitRequest::OUTLINE;
    const std::vector<u8> outline = Draw(r);
    ASSERT_EQ(32u * 32u * 4u, outline.size());
    int top = 32, bottom = -1, left = 32, right = -1;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (outline[(static_cast<size_t>(y) * 32u + static_cast<size_t>(x)) * 4u] == 255) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "a figure is drawn";
    EXPECT_GT(top, 0) << "the fist is inside the picture";
    EXPECT_LT(top, 6) << "the raised fist reaches the top";
    EXPECT_LT(bottom, 31) << "the feet are inside the picture";
    EXPECT_GT(bottom, 27) << "the feet reach the bottom";
    EXPECT_GT(bottom - top, 2 * (right - left)) << "a standing figure, much taller than wide";
}

} // namespace
