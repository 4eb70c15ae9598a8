// The trophy pictures drawn from the trophies' models: each trophy's outline is its own (a cup narrows to its stem,
// unlike a round spot), the metal is shaded, the super cups stand on their dark plinth, a given metal replaces the
// textures' colours, and a missing file, model or a bad geometry line is refused with a reason. Set
// ZK_TEST_PNG_DIR to keep the pictures.
#include "tools/gl/GlModelPicture.h"

#include "tools/gl/GlWords.h"
#include "platform/gx/gxHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kTrophies = ZK_SOURCE_DIR "/data/src/gl/trophy.txt";
constexpr u32 kSide = 64;

std::vector<u8> Picture(const std::string& model, const u8* pMetal = nullptr)
{
    std::vector<u8> rgba;
    std::string error;
    EXPECT_TRUE(PaintModelPicture(kTrophies, model, pMetal, kSide, kSide, &rgba, &error)) << model << ": " << error;
    if (const char* dir = std::getenv("ZK_TEST_PNG_DIR")) {
        std::vector<u32> argb;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            argb.push_back(static_cast<u32>(rgba[i + 3]) << 24 | static_cast<u32>(rgba[i]) << 16 |
                           static_cast<u32>(rgba[i + 1]) << 8 | rgba[i + 2]);
        gxHostWritePng((std::string(dir) + "/trophy_" + model + ".png").c_str(), argb, kSide, kSide);
    }
    return rgba;
}

// How many pixels of row y are mostly covered.
u32 RowWidth(const std::vector<u8>& rgba, u32 y)
{
    u32 n = 0;
    for (u32 x = 0; x < kSide; ++x)
        n += rgba[(static_cast<size_t>(y) * kSide + x) * 4 + 3] >= 128 ? 1 : 0;
    return n;
}

// The share of pixels, in 1/1000, whose coverage differs by more than half between two pictures.
u32 OutlineDifference(const std::vector<u8>& a, const std::vector<u8>& b)
{
    u32 n = 0;
    for (size_t i = 3; i < a.size() && i < b.size(); i += 4)
        n += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])) > 128 ? 1 : 0;
    return n * 1000 / (kSide * kSide);
}

const char* const kModels[] = {"TonicCup",      "FlowerCup",      "AegisCup",      "VorgathCup",
                               "SuperTonicCup", "SuperFlowerCup", "SuperAegisCup", "SuperVorgathCup",
                               "VeteranTrophy", "SniperTrophy",   "SuperStrikerTrophy", "SuperTeamTrophy",
                               "SkyvoTrophy"};

} // namespace

TEST(GlModelPicture, EachTrophyHasAnOutlineOfItsOwnInShadedMetal)
{
    std::vector<std::vector<u8>> pictures;
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        pictures.push_back(Picture(model));
        const std::vector<u8>& p = pictures.back();
        ASSERT_EQ(kSide * kSide * 4u, p.size());
        // Clear at the corners and along the edges' margin, opaque down the middle for most of the height.
        for (const size_t corner : {size_t{0}, size_t{kSide - 1}, size_t{kSide * (kSide - 1)}, size_t{kSide * kSide - 1}})
            EXPECT_EQ(0, p[corner * 4 + 3]);
        u32 tall = 0, lo = 255, hi = 0;
        for (u32 y = 0; y < kSide; ++y) {
            const u8* mid = &p[(static_cast<size_t>(y) * kSide + kSide / 2) * 4];
            if (mid[3] == 255) {
                ++tall;
                lo = std::min<u32>(lo, mid[1]);
                hi = std::max<u32>(hi, mid[1]);
            }
        }
        EXPECT_GT(tall, kSide * 3 / 4);
        EXPECT_GT(hi, lo + 60) << "lit, not flat";
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_LT(15u, OutlineDifference(pictures[i], pictures[j])) << kModels[i] << " and " << kModels[j];
    // The tonic cup narrows from its bowl to a stem no wider than a quarter of it: a cup, not a round spot.
    const std::vector<u8>& tonic = pictures[0];
    u32 bowl = 0, stem = kSide;
    for (u32 y = 4; y < kSide / 3; ++y)
        bowl = std::max(bowl, RowWidth(tonic, y));
    for (u32 y = kSide / 3; y < kSide * 3 / 4; ++y)
        stem = std::min(stem, RowWidth(tonic, y));
    EXPECT_LT(0u, stem);
    EXPECT_LE(stem * 4, bowl);
}

TEST(GlModelPicture, SuperCupsStandOnTheirPlinthAndAGivenMetalReplacesTheTextures)
{
    // The bottom rows of the super tonic cup are the plinth's dark red-brown, its bowl platinum, nearly grey.
    const std::vector<u8> super = Picture("SuperTonicCup");
    const u8* foot = &super[(static_cast<size_t>(kSide - 6) * kSide + kSide / 2) * 4];
    EXPECT_LT(foot[0], 110);
    const u8* bowl = &super[(static_cast<size_t>(12) * kSide + kSide / 2) * 4];
    EXPECT_GT(bowl[2] + 30, bowl[0]) << "platinum, not gold";

    const u8 bronze[3] = {176, 110, 50}, silver[3] = {200, 200, 210};
    const std::vector<u8> b = Picture("SniperTrophy", bronze), s = Picture("SniperTrophy", silver);
    u32 warm = 0, opaque = 0;
    for (size_t i = 0; i + 3 < b.size(); i += 4) {
        if (b[i + 3] < 255)
            continue;
        ++opaque;
        warm += b[i] > b[i + 2] + 40 && s[i] < s[i + 2] + 10 ? 1 : 0;
    }
    EXPECT_GT(warm, opaque * 3 / 4) << "bronze warm, silver grey (but for the gleams)";
    EXPECT_EQ(0u, OutlineDifference(b, s)) << "one shape";
}

TEST(GlModelPicture, BadSourcesAreRefusedWithAReason)
{
    const std::string dir = ::testing::TempDir();
    const std::string badLathe = dir + "/bad_lathe.txt";
    if (FILE* f = std::fopen(badLathe.c_str(), "w")) {
        std::fputs("[models Cup]\npacket\nlathe 2 0 0 1 1\n", f);
        std::fclose(f);
    }
    const struct {
        std::string path, model, why;
    } cases[] = {
        {dir + "/no_such_file.txt", "Cup", "no_such_file"},
        {kTrophies, "NoSuchCup", "no geometry"},
        {badLathe, "Cup", "lathe needs"},
    };
    for (const auto& c : cases) {
        std::vector<u8> rgba;
        std::string error;
        EXPECT_FALSE(PaintModelPicture(c.path, c.model, nullptr, kSide, kSide, &rgba, &error)) << c.model;
        EXPECT_NE(std::string::npos, error.find(c.why)) << error;
    }
}
