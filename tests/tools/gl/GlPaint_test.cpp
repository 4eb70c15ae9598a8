// The painted textures: the pitch's markings at the texels the field's geometry gives them (on either half of a
// split pitch), crowds that move from frame to frame and wear brighter colours when happy, big-screen clips whose
// every frame is its own picture, particles' frames each a spot of their own, the menus' framed panels and highlight bars, and bad arguments refused with a
// reason.
#include "tools/gl/GlPaint.h"

#include "tools/gl/GlWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<u8> Paint(const std::string& line, u32 width, u32 height)
{
    std::vector<u8> rgba;
    std::string error;
    EXPECT_TRUE(PaintGlTexture(GlSplitWords(line), width, height, &rgba, &error)) << line << ": " << error;
    return rgba;
}

// Whether a texel next to (x, y) or that one is mostly marking: a line 1.3 texels wide covers one of any three
// texels across it by two thirds or more.
bool WhiteAt(const std::vector<u8>& rgba, u32 width, u32 x, u32 y)
{
    for (u32 dy = 0; dy < 3; ++dy) {
        for (u32 dx = 0; dx < 3; ++dx) {
            const size_t at = (static_cast<size_t>(y + dy - 1) * width + (x + dx - 1)) * 4;
            if (at + 2 < rgba.size() && rgba[at] > 170 && rgba[at + 1] > 170 && rgba[at + 2] > 170)
                return true;
        }
    }
    return false;
}

// The mean of |a - b| over the channels of a band of rows.
u32 BandDifference(const std::vector<u8>& a, const std::vector<u8>& b, size_t from, size_t to)
{
    u64 sum = 0;
    for (size_t i = from; i < to; ++i)
        if (i % 4 != 3)
            sum += static_cast<u64>(std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return static_cast<u32>(sum / std::max<size_t>(1, (to - from) * 3 / 4));
}

u32 Colourfulness(const std::vector<u8>& rgba)
{
    u64 sum = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        sum += static_cast<u64>(std::max({rgba[i], rgba[i + 1], rgba[i + 2]}) -
                                std::min({rgba[i], rgba[i + 1], rgba[i + 2]}));
    return static_cast<u32>(sum / std::max<size_t>(1, rgba.size() / 4));
}

constexpr const char* kField = "20.6 12.0 3 13.5 4.5 60 150 60 50 130 50";

} // namespace

TEST(GlPaint, ThePitchsMarkingsLieWhereTheFieldPutsThem)
{
    // 52 x 36 m on 520 x 360 texels: a texel a tenth of a metre, texel (i, j) at x = i / 10 - 26, y = 18 - j / 10.
    const std::vector<u8> whole = Paint(std::string("pitch grass 52 36 0 0 ") + kField, 520, 360);
    const auto at = [&](f32 x, f32 y) {
        return WhiteAt(whole, 520, static_cast<u32>((x + 26.0f) * 10.0f), static_cast<u32>((18.0f - y) * 10.0f));
    };
    const struct {
        f32 x, y;
        bool white;
        const char* what;
    } cases[] = {
        {0.0f, 5.0f, true, "halfway line"},        {0.5f, 5.0f, false, "beside it"},
        {3.0f, 0.02f, true, "centre circle"},      {0.0f, 0.0f, true, "centre spot"},
        {-8.0f, 12.0f, true, "north touchline"},   {-8.0f, 11.5f, false, "inside it"},
        {8.0f, -12.0f, true, "south touchline"},   {20.6f, 0.0f, true, "east goal line"},
        {-13.5f, 2.0f, true, "west box front"},    {16.0f, -4.5f, true, "east box side"},
        {16.0f, -3.5f, false, "inside the box"},   {18.6f, 1.0f, true, "goal area front"},
        {23.0f, 14.0f, false, "beyond the field"}, {19.0f, 10.4f, false, "inside the rounded corner"},
        {19.72f, 11.12f, true, "the rounded corner"}, {20.5f, 11.9f, false, "the square corner, cut off"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.white, at(c.x, c.y)) << c.what << " at " << c.x << ", " << c.y;
    // The east half of the same pitch, painted on its own quad (26 x 36 centred on x = 13), matches the whole.
    const std::vector<u8> east = Paint(std::string("pitch grass 26 36 13 0 ") + kField, 260, 360);
    for (const f32 x : {13.5f, 18.6f, 20.6f})
        for (const f32 y : {-4.5f, 0.0f, 2.0f})
            EXPECT_EQ(at(x, y), WhiteAt(east, 260, static_cast<u32>(x * 10.0f), static_cast<u32>((18.0f - y) * 10.0f)))
                << x << ", " << y;
}

TEST(GlPaint, EverySurfaceOfTheTerrainsPaints)
{
    for (const char* surface : {"grass", "bluegrass", "concrete", "blueconcrete", "wood", "metal", "rubber"}) {
        SCOPED_TRACE(surface);
        const std::vector<u8> p = Paint(std::string("pitch ") + surface + " 52 36 0 0 " + kField, 128, 96);
        EXPECT_EQ(128u * 96u * 4u, p.size());
    }
}

TEST(GlPaint, TheCrowdMovesFromFrameToFrameAndCheersInBrighterColours)
{
    const std::vector<u8> idle = Paint("crowd idle", 256, 512);
    const std::vector<u8> happy = Paint("crowd happy", 256, 512);
    const size_t band = 256 * 64 * 4;
    for (size_t f = 0; f + 1 < 8; ++f) {
        EXPECT_LT(0u, BandDifference(idle, std::vector<u8>(idle.begin() + band, idle.end()), f * band, (f + 1) * band))
            << "idle frame " << f;
        EXPECT_LT(4u, BandDifference(happy, std::vector<u8>(happy.begin() + band, happy.end()), f * band,
                                     (f + 1) * band))
            << "happy frame " << f;
    }
    EXPECT_LT(20u, BandDifference(idle, happy, 0, idle.size()));
    EXPECT_LT(Colourfulness(idle) + 10, Colourfulness(happy));
}

TEST(GlPaint, EachFrameOfAClipIsItsOwnPicture)
{
    for (const char* kind : {"kickoff", "goal", "wins"}) {
        SCOPED_TRACE(kind);
        std::vector<std::vector<u8>> frames;
        for (int f = 0; f < 16; ++f)
            frames.push_back(Paint(std::string("clip ") + kind + " " + std::to_string(f) + " 200 40 40", 128, 128));
        for (size_t a = 0; a < frames.size(); ++a)
            for (size_t b = a + 1; b < frames.size(); ++b)
                EXPECT_NE(frames[a], frames[b]) << a << " and " << b;
    }
}

// A menu panel is seen through inside its frame, solid on the frame, clear outside its rounded corners, and shaded
// from its top colour to its bottom one; a highlight bar fades out towards both ends.
TEST(GlPaint, PanelsAreFramedAndSeenThroughAndBarsFadeAtTheirEnds)
{
    const std::vector<u8> panel = Paint("panel 200 0 0 0 0 200 120 250 200 0 3", 64, 32);
    const auto at = [&](u32 x, u32 y) { return &panel[(static_cast<size_t>(y) * 64 + x) * 4]; };
    EXPECT_EQ(0, at(0, 0)[3]) << "the corner";
    EXPECT_EQ(255, at(32, 1)[3]) << "the frame";
    EXPECT_GT(at(32, 1)[0], 140);
    EXPECT_EQ(120, at(32, 16)[3]) << "inside";
    EXPECT_GT(at(32, 5)[0], at(32, 5)[2]) << "red at the top";
    EXPECT_GT(at(32, 27)[2], at(32, 27)[0]) << "blue at the bottom";

    const std::vector<u8> bar = Paint("glow 255 255 255", 128, 32);
    const auto alpha = [&](u32 x) { return bar[(16 * 128 + x) * 4 + 3]; };
    EXPECT_LT(alpha(0), 4);
    EXPECT_LT(alpha(4), alpha(12));
    EXPECT_EQ(255, alpha(64));
    EXPECT_EQ(alpha(10), alpha(117));
}

// A particle's frames are cells of their own: a spot in the middle of each, clear along every cell's edge (one spot
// over the whole sheet showed each frame a bright corner cut off square), dark where clear, and no two frames alike.
TEST(GlPaint, EachFrameOfASparkIsASpotOfItsOwn)
{
    const std::vector<u8> sheet = Paint("sparks 2 255 240 200", 32, 32);
    const auto at = [&](u32 x, u32 y) { return &sheet[(static_cast<size_t>(y) * 32 + x) * 4]; };
    std::vector<std::vector<u8>> frames;
    for (u32 cy = 0; cy < 2; ++cy) {
        for (u32 cx = 0; cx < 2; ++cx) {
            SCOPED_TRACE(testing::Message() << "frame " << cy * 2 + cx);
            EXPECT_GT(at(cx * 16 + 8, cy * 16 + 8)[3], 140) << "the spot's heart";
            EXPECT_GT(at(cx * 16 + 8, cy * 16 + 8)[0], 140);
            for (u32 k = 0; k < 16; ++k)
                for (const auto& [x, y] : {std::pair{cx * 16 + k, cy * 16}, std::pair{cx * 16 + k, cy * 16 + 15},
                                           std::pair{cx * 16, cy * 16 + k}, std::pair{cx * 16 + 15, cy * 16 + k}}) {
                    EXPECT_LT(at(x, y)[3], 8) << x << "," << y;
                    EXPECT_LT(at(x, y)[0], 8) << x << "," << y;
                }
            std::vector<u8> frame;
            for (u32 y = 0; y < 16; ++y)
                frame.insert(frame.end(), at(cx * 16, cy * 16 + y), at(cx * 16, cy * 16 + y) + 16 * 4);
            frames.push_back(frame);
        }
    }
    for (size_t a = 0; a < frames.size(); ++a)
        for (size_t b = a + 1; b < frames.size(); ++b)
            EXPECT_NE(frames[a], frames[b]) << a << " and " << b;
}

// A closed stadium's picture reads as locked: the lock's body in the middle, its dark keyhole, the shackle's arch
// above with the panel showing through it, the panel round it.
TEST(GlPaint, TheClosedStadiumIsAPadlock)
{
    const std::vector<u8> p = Paint("padlock 70 76 92 205 170 60", 128, 88);
    const auto at = [&](u32 x, u32 y) { return &p[(static_cast<size_t>(y) * 128 + x) * 4]; };
    const auto gold = [&](u32 x, u32 y) { return at(x, y)[0] > 150 && at(x, y)[1] > 120 && at(x, y)[2] < 100; };
    EXPECT_TRUE(gold(64 - 15, 70)) << "the body";
    EXPECT_TRUE(gold(64 + 15, 70)) << "the body";
    EXPECT_LT(at(64, 61)[0], 80) << "the keyhole";
    EXPECT_TRUE(gold(64 - 12, 33)) << "the shackle's side";
    EXPECT_TRUE(gold(64, 23)) << "the arch's top";
    EXPECT_FALSE(gold(64, 32)) << "the panel inside the arch";
    EXPECT_FALSE(gold(4, 4));
    EXPECT_FALSE(gold(124, 84));
    EXPECT_GT(at(4, 4)[2], at(4, 84)[2]) << "shaded down";
}

TEST(GlPaint, BadArgumentsAreRefusedWithAReason)
{
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"pitch lava 52 36 0 0 20.6 12.0 3 13.5 4.5 60 150 60 50 130 50", "pitch needs"},
        {"pitch grass 52 36 0 0 20.6 12.0 3 13.5 4.5 60 150 60", "pitch needs"},
        {"pitch grass 52 36 0 0 20.6 12.0 30 13.5 4.5 60 150 60 50 130 50", "pitch needs"},
        {"crowd sad", "crowd needs"},
        {"seats 1 2 3", "seats needs"},
        {"boards 1 2 3", "boards needs"},
        {"boards 1 2 3 4 5 6 7", "boards needs"},
        {"sky 1 2 3 4 5 6", "sky needs"},
        {"clip goal 16 1 2 3", "clip needs"},
        {"clip replay 0 1 2 3", "clip needs"},
        {"clip goal 0 1 2 x", "clip needs"},
        {"panel 1 2 3 4 5 6 7 8 9 10", "panel needs"},
        {"panel 1 2 3 4 5 6 7 8 9 10 -1", "panel needs"},
        {"glow 1 2", "glow needs"},
        {"sparks 0 1 2 3", "sparks needs"},
        {"sparks 3 1 2 3", "sparks needs"},
        {"sparks 2.5 1 2 3", "sparks needs"},
        {"sparks 2 1 2", "sparks needs"},
        {"padlock 1 2 3 4 5", "padlock needs"},
    };
    for (const auto& c : cases) {
        std::vector<u8> rgba;
        std::string error;
        EXPECT_FALSE(PaintGlTexture(GlSplitWords(c.line), 64, 64, &rgba, &error)) << c.line;
        EXPECT_NE(std::string::npos, error.find(c.why)) << c.line << ": " << error;
    }
    std::vector<u8> rgba;
    std::string error;
    EXPECT_FALSE(PaintGlTexture(GlSplitWords("crowd idle"), 64, 60, &rgba, &error)) << "not eight frames high";
}
