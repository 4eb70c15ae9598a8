// The default disc's stadiums drawn by the whole back end on the executor, headless, from fixed eyes: the pitch's
// white markings where the field's geometry puts them, seen from above; the goalposts seen from the penalty spot;
// and each of the seven levels from the stadium select's eye over the near touchline, every one unlike the others.
#include "engine/global/src/core/zkConfig.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tools/stadiumview/StadiumView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr u32 kViewWidth = kStadiumViewWidth;
constexpr u32 kViewHeight = kStadiumViewHeight;
// The field of the default disc (its FieldCorner and PenaltyCorner helpers).
constexpr f32 kHalfLength = 20.60211f;
constexpr f32 kHalfWidth = 12.0825f;
constexpr f32 kBoxX = 13.5f;
constexpr f32 kBoxY = 4.5f;

u32 Channel(u32 argb, int channel)
{
    return (argb >> (16 - 8 * channel)) & 0xFFu;
}

bool IsWhite(u32 c)
{
    return Channel(c, 0) > 170 && Channel(c, 1) > 170 && Channel(c, 2) > 140;
}

bool IsGrass(u32 c)
{
    return Channel(c, 1) > Channel(c, 0) + 40 && Channel(c, 1) > Channel(c, 2) + 40;
}

class StadiumOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
    }
    void TearDown() override
    {
        StopStadiumView();
        DVDSetRoot("data");
        Config::Global().Clear();
    }
    static void Load(const char* level) { ASSERT_TRUE(LoadStadiumView(level)) << level; }
    // One frame of the current world from `eye` towards `target` (kept as a PNG file in ZK_TEST_PNG_DIR when that
    // is set).
    static std::vector<u32> Frame(const zkVector3& eye, const zkVector3& target, const zkVector3& up,
                                  const std::string& name)
    {
        std::vector<u32> picture = DrawStadiumView(eye, target, up);
        EXPECT_EQ(static_cast<size_t>(kViewWidth) * kViewHeight, picture.size());
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/stadium_" + name + ".png").c_str(), picture, kViewWidth, kViewHeight);
        return picture;
    }
};

// Seen from kEyeHeight straight above the centre spot, north up, a point of the pitch is 320 / kEyeHeight pixels a
// metre from the screen's centre.
constexpr f32 kEyeHeight = 24.0f;

u32 Pixel(const std::vector<u32>& picture, s32 px, s32 py)
{
    return picture.size() == kViewWidth * kViewHeight && px >= 0 && py >= 0 && px < static_cast<s32>(kViewWidth) &&
                   py < static_cast<s32>(kViewHeight)
               ? picture[static_cast<size_t>(py) * kViewWidth + static_cast<size_t>(px)]
               : 0u;
}

// Whether a pixel within one of the pitch point (x, y) is white (the markings are under two pixels wide).
bool WhiteNear(const std::vector<u32>& picture, f32 x, f32 y)
{
    const f32 scale = 320.0f / kEyeHeight;
    const s32 px = static_cast<s32>(320.0f + scale * x), py = static_cast<s32>(224.0f - scale * y);
    for (s32 dy = -1; dy <= 1; ++dy)
        for (s32 dx = -1; dx <= 1; ++dx)
            if (IsWhite(Pixel(picture, px + dx, py + dy)))
                return true;
    return false;
}

u32 PitchAt(const std::vector<u32>& picture, f32 x, f32 y)
{
    const f32 scale = 320.0f / kEyeHeight;
    return Pixel(picture, static_cast<s32>(320.0f + scale * x), static_cast<s32>(224.0f - scale * y));
}

} // namespace

TEST_F(StadiumOnScreen, TheMarkingsLieWhereTheFieldsGeometryPutsThem)
{
    if (!StartStadiumView())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    Load("Zibbo_Stadium");
    zkCapturePrints prints;
    const std::vector<u32> picture = Frame(V(0, 0, kEyeHeight), V(0, 0, 0), V(0, 1, 0), "markings");
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));

    const struct {
        f32 x, y;
        const char* what;
    } lines[] = {
        {0.0f, 6.0f, "halfway line"},           {0.0f, -9.0f, "halfway line"},
        {0.0f, 3.0f, "centre circle, north"},  {3.0f, 0.0f, "centre circle, east"},
        {0.0f, 0.0f, "centre spot"},           {-10.0f, kHalfWidth, "north touchline"},
        {10.0f, -kHalfWidth, "south touchline"}, {kHalfLength, 6.0f, "east goal line"},
        {-kHalfLength, -6.0f, "west goal line"}, {kBoxX, 2.0f, "east box front"},
        {-kBoxX, -3.0f, "west box front"},     {16.5f, kBoxY, "east box side"},
        {-17.5f, -kBoxY, "west box side"},
    };
    for (const auto& l : lines)
        EXPECT_TRUE(WhiteNear(picture, l.x, l.y)) << l.what << " at " << l.x << ", " << l.y;
    const struct {
        f32 x, y;
        const char* what;
    } grass[] = {{1.0f, 6.0f, "beside the halfway line"}, {-6.0f, 8.0f, "the west half"},
                 {12.5f, 2.0f, "before the east box"},     {16.5f, 3.5f, "inside the east box"},
                 {-10.0f, 11.0f, "inside the north touchline"}};
    for (const auto& g : grass)
        EXPECT_TRUE(IsGrass(PitchAt(picture, g.x, g.y))) << g.what;
}

TEST_F(StadiumOnScreen, TheGoalpostsStandOnTheGoalLine)
{
    if (!StartStadiumView())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    Load("Zibbo_Stadium");
    // From 10.6 m before the east goal at 1.5 m: the posts (0.06 m round, 1.56 m either side of the middle) are
    // 47 pixels either side of the centre, from the ground (row 269) to the crossbar (row 213); +y is on the left.
    const std::vector<u32> picture = Frame(V(10, 0, 1.5f), V(kHalfLength, 0, 1.5f), V(0, 0, 1), "goal");
    const auto whiteIn = [&](s32 x0, s32 x1, s32 y0, s32 y1) {
        u32 n = 0;
        for (s32 y = y0; y < y1; ++y)
            for (s32 x = x0; x < x1; ++x)
                n += IsWhite(Pixel(picture, x, y));
        return n;
    };
    for (const s32 x : {273, 367}) {
        SCOPED_TRACE(x);
        // Every row of the post's height has a white pixel in a band round its column.
        u32 rows = 0;
        for (s32 y = 220; y < 262; ++y)
            rows += whiteIn(x - 4, x + 5, y, y + 1) > 0;
        EXPECT_EQ(42u, rows) << "a post from the ground up";
    }
    EXPECT_LT(60u, whiteIn(290, 350, 208, 218)) << "the crossbar between them";
}

TEST_F(StadiumOnScreen, EachLevelLooksItsOwn)
{
    if (!StartStadiumView())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    const char* const levels[] = {"Zibbo_Stadium",  "The_Palace",    "Brumm_Vessa", "Gorrik_Stadium",
                                  "Jorvel_Stadium", "Super_Stadium", "Skarnhold"};
    std::vector<std::vector<u32>> pictures;
    for (const char* level : levels) {
        SCOPED_TRACE(level);
        Load(level);
        zkCapturePrints prints;
        pictures.push_back(Frame(StadiumSelectEye(), StadiumSelectTarget(), V(0, 0, 1), level));
        EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
    }
    // Any two differ by more than 24 (of 765) on average over the picture.
    for (size_t a = 0; a < pictures.size(); ++a) {
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            ASSERT_EQ(pictures[a].size(), pictures[b].size());
            u64 sum = 0;
            for (size_t i = 0; i < pictures[a].size(); ++i)
                for (int k = 0; k < 3; ++k)
                    sum += static_cast<u64>(std::abs(static_cast<int>(Channel(pictures[a][i], k)) -
                                                     static_cast<int>(Channel(pictures[b][i], k))));
            EXPECT_LT(24u, sum / std::max<size_t>(1, pictures[a].size())) << levels[a] << " and " << levels[b];
        }
    }
}
