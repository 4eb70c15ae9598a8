// The card tools' save file writer and check, and the banner and icon writer read back as the game reads them.
#include "tools/card/SaveFileWriter.h"

#include "global/src/db/SaveFile.h"
#include "tools/card/CardArtWriter.h"

#include <gtest/gtest.h>

namespace {

// Builds a save image from patterned bytes and checks its layout, then damages copies of it in
// different ways and expects the check to refuse each with a reason. The pattern steps by 3 from
// the seed, so banner, icon and payload differ and a misplaced part shows. The last test turns a
// text description into banner art and reads it back through the game's own SaveFile code.
std::vector<u8> Bytes(size_t n, u8 seed)
{
    std::vector<u8> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<u8>(seed + i * 3);
    return v;
}

} // namespace

TEST(SaveFileImage, HoldsCommentsArtAndTheRecordAndVerifies)
{
    const std::vector<u8> banner = Bytes(SaveFile::kBannerSize, 1);
    const std::vector<u8> icon = Bytes(SaveFile::kIconSize, 2);
    const std::vector<u8> payload = Bytes(18210, 3);
    const std::vector<u8> image =
        SaveFileImage(payload, CardArtBytes(96, 32, banner), CardArtBytes(32, 32, icon));
    // The size and checksum at 16384 take 8 bytes; with the payload of 18210 that reaches at least
    // 34602, past four sectors (32768), so the image needs five.
    ASSERT_EQ(5u * 8192, image.size());
    EXPECT_STREQ("Zibbo Soccer", reinterpret_cast<const char*>(image.data()));
    EXPECT_TRUE(std::equal(banner.begin(), banner.end(), image.begin() + 64));
    EXPECT_TRUE(std::equal(icon.begin(), icon.end(), image.begin() + 6208));
    EXPECT_EQ(18210u, ReadBE32(image.data() + 16384));
    EXPECT_EQ(OSCrc32(0, payload.data(), payload.size()), ReadBE32(image.data() + 16388));

    std::string why;
    EXPECT_TRUE(VerifySaveFile(SaveFileStat(), image, 18210, why)) << why;
    EXPECT_TRUE(VerifySaveFile(SaveFileStat(), image, 0, why)) << "the game's size: " << why;

    // size is the payload size the check is told to expect, and 0 stands for the game's own.
    struct Case {
        const char* what;
        std::vector<u8> image;
        u8 bannerFormat;
        u32 size;
    };
    std::vector<u8> flipped = image;
    // Byte 20000 lies in the payload, so the size still agrees but the checksum does not.
    flipped[20000] ^= 4;
    std::vector<u8> zeroRecord = image;
    std::fill(zeroRecord.begin() + 16384, zeroRecord.end(), 0);
    const Case bad[] = {
        {"a flipped payload byte", flipped, 2, 18210},
        {"another payload size", image, 2, 18209},
        {"a paletted banner", image, 1, 18210},
        {"cut before the record", std::vector<u8>(image.begin(), image.begin() + 16384), 2, 0},
        {"cut inside the payload", std::vector<u8>(image.begin(), image.begin() + 3 * 8192), 2, 0},
        {"a first save cut short (its record all zero)", zeroRecord, 2, 0},
        {"a payload of another size than the game's", SaveFileImage(Bytes(300, 3)), 2, 0},
    };
    for (const Case& c : bad) {
        CARDStat stat = SaveFileStat();
        stat.bannerFormat = c.bannerFormat;
        EXPECT_FALSE(VerifySaveFile(stat, c.image, c.size, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(CardArtFromSource, WritesAGradientTheGameReadsAndRejectsBadLines)
{
    std::vector<u8> file;
    std::string error;
    ASSERT_TRUE(CardArtFromSource("# banner\nsize 96 32\ntop FF0000\nbottom 0000FF\n", file, error)) << error;
    // Two bytes more than a banner, so the request for 6146 below has room and is refused for the
    // file's size alone.
    std::vector<u8> pixels(SaveFile::kBannerSize + 2);
    ASSERT_TRUE(SaveFile::CopyFirstImage(file.data(), static_cast<u32>(file.size()), pixels.data(), 6144));
    // The top bit marks an opaque pixel, followed by 5 bits each of red, green and blue. FF
    // becomes 31, so red is 0xFC00 and blue 0x801F.
    EXPECT_EQ(0x8000u | 31u << 10, ReadBE16(pixels.data())) << "opaque red on top";
    EXPECT_EQ(0x8000u | 31u, ReadBE16(pixels.data() + 6142)) << "opaque blue at the bottom";
    EXPECT_FALSE(SaveFile::CopyFirstImage(file.data(), static_cast<u32>(file.size()), pixels.data(), 6146))
        << "no more pixels than the file holds";

    for (const char* source : {"top 123456\n", "size 0 4\n", "size 96\n", "colour red\nsize 2 2\n"}) {
        EXPECT_FALSE(CardArtFromSource(source, file, error)) << source;
        EXPECT_FALSE(error.empty()) << source;
    }
}
