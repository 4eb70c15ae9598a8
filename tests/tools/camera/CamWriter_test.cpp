// The camera animation source, writer and lister: keys and orbits read from text, the file's chunks, and a listing
// that names what is wrong with a damaged file.
#include "tools/camera/CamWriter.h"

#include "global/src/camera/CamFileFormat.h"
#include "tools/bundle/BundleWriter.h"
#include "tools/camera/CamLister.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Reads camera text into keys and checks them against values worked out by hand, then writes keys
// to a file and lists it back. A key line adds one key and an orbit line several, in the order of
// the lines, so 2 + 5 = 7 here. Bad text returns false with an error that starts with its line
// number, or with "no key" when there is none.
TEST(ParseCamText, ReadsKeysAndOrbitsAndNamesTheFirstBadLine)
{
    std::vector<CamKey> keys;
    std::string error;
    ASSERT_TRUE(ParseCamText("# a move\n"
                             "key 1 2 3 4 5 6 40 value 7\n"
                             "key 0 -10 0 0 0 0 30 rotation 0 0 1 0   # turned a half\n"
                             "orbit 5 1 1 0 10 4 0 180 45\n",
                             &keys, &error))
        << error;
    ASSERT_EQ(7u, keys.size());
    EXPECT_EQ(7.0f, keys[0].mValue);
    EXPECT_EQ(1.0f, keys[1].mRotation[2]);
    // The orbit's five keys are 180 / 4 = 45 degrees apart round (1, 1) at radius 10: x is 1 + 10
    // at the first, y is 1 + 10 at the middle one, x is 1 - 10 at the last.
    EXPECT_NEAR(11.0f, keys[2].mPosition[0], 1e-5f) << "the orbit starts at angle 0";
    EXPECT_NEAR(1.0f, keys[4].mPosition[0], 1e-4f);
    EXPECT_NEAR(11.0f, keys[4].mPosition[1], 1e-4f) << "a quarter of the way round at the middle key";
    EXPECT_NEAR(-9.0f, keys[6].mPosition[0], 1e-4f);
    EXPECT_EQ(4.0f, keys[6].mPosition[2]);
    EXPECT_EQ(45.0f, keys[6].mFov);
    // The orbit line gives no rotation, so the one worked out for it must be shown to have length
    // 1.
    const float* q = keys[2].mRotation;
    EXPECT_NEAR(1.0f, q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1e-5f);

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"key 1 2 3 4 5 6\n", "line 1: "},
        {"key 1 2 3 4 5 6 40 colour 2\n", "line 1: "},
        {"\n\norbit 0 0 0 0 1 1 0 90 40\n", "line 3: "},
        {"orbit 3 0 0 0 1 1 0 90 40 extra\n", "line 1: "},
        {"move 1 2 3\n", "line 1: "},
        {"# nothing\n", "no key"},
    };
    for (const auto& c : bad) {
        std::vector<CamKey> none;
        EXPECT_FALSE(ParseCamText(c.text, &none, &error)) << c.text;
        EXPECT_EQ(0u, error.rfind(c.error, 0)) << c.text << " gave " << error;
    }
}

TEST(ListCamFile, ListsEveryKeyAndNamesDamage)
{
    std::vector<CamKey> keys(2);
    keys[1].mPosition[0] = 2.5f;
    keys[1].mFov = 33.0f;
    const std::vector<u8> file = WriteCamFile(keys);
    const std::string listing = ListCamFile(file.data(), file.size());
    EXPECT_EQ(0u, listing.find("keys 2 (0.033 s)\n")) << listing;
    EXPECT_NE(std::string::npos, listing.find("position 1: 2.5 0 0\n")) << listing;
    EXPECT_NE(std::string::npos, listing.find("fov 1: 33\n")) << listing;
    EXPECT_NE(std::string::npos, listing.find("rotation 0: 0 0 0 1\n")) << listing;
    EXPECT_EQ(std::string::npos, listing.find("Error: "));

    // The count says 3 keys but the fov chunk holds one float: 4 bytes where 12 are needed.
    ChunkWriter w;
    w.Begin(kCamFileChunk);
    w.Begin(kCamCountChunk);
    w.U32(3);
    w.End();
    w.Begin(kCamFovChunk);
    w.F32(1.0f);
    w.End();
    w.End();
    EXPECT_NE(std::string::npos, ListCamFile(w.Data().data(), w.Size()).find("Error: the fov chunk is shorter"));
    EXPECT_EQ(0u, ListCamFile(nullptr, 0).find("Error: "));
}

} // namespace
