// The card file header: what it keeps, and every way a file counts as damaged.
#include "platform/card/CARDFile.h"

#include "tools/card/CardFileWriter.h"

#include <gtest/gtest.h>

#include <functional>

TEST(CARDDecodeHeader, KeepsTheStatusAndLength)
{
    CARDStat stat;
    stat.bannerFormat = 2 | CARD_STAT_ANIM_BOUNCE;
    CARDStatSetIconFormat(stat, 0, 2);
    CARDStatSetIconSpeed(stat, 0, 3);
    CARDStatSetIconFormat(stat, 7, 1);
    stat.commentAddr = 0;
    stat.iconAddr = 64;
    // One byte more than a sector of data, so the stored length must round up to two whole
    // sectors.
    const std::vector<u8> bytes = CardFileBytes(stat, std::vector<u8>(CARD_SECTOR_SIZE + 1, 5));

    CARDStat back;
    ASSERT_TRUE(CARDDecodeHeader(bytes.data(), bytes.size(), bytes.size(), &back));
    EXPECT_EQ(2 * CARD_SECTOR_SIZE, back.length);
    EXPECT_EQ(stat.bannerFormat, back.bannerFormat);
    EXPECT_EQ(2u, CARDStatIconFormat(back, 0));
    EXPECT_EQ(3u, CARDStatIconSpeed(back, 0));
    EXPECT_EQ(1u, CARDStatIconFormat(back, 7));
    // The speed of icon 7 was never set. Zero here shows that setting its format, or the speed of
    // icon 0, does not spill into it.
    EXPECT_EQ(0u, CARDStatIconSpeed(back, 7));
    EXPECT_EQ(64u, back.iconAddr);
}

// Each row damages its own fresh copy of a good file, and the untouched row proves that the
// starting point is accepted.
TEST(CARDDecodeHeader, RefusesDamagedFiles)
{
    const std::vector<u8> whole = CardFileBytes(CARDStat{}, std::vector<u8>(100, 1));
    const struct {
        const char* what;
        std::function<void(std::vector<u8>&)> damage;
    } cases[] = {
        {"whole", [](std::vector<u8>&) {}},
        {"truncated", [](std::vector<u8>& b) { b = CardFileBytes(CARDStat{}, std::vector<u8>(100, 1), CardFileForm::Truncated); }},
        {"bad crc", [](std::vector<u8>& b) { b = CardFileBytes(CARDStat{}, std::vector<u8>(100, 1), CardFileForm::BadCrc); }},
        {"short header", [](std::vector<u8>& b) { b.resize(CARD_FILE_HEADER_SIZE - 1); }},
        {"one byte more", [](std::vector<u8>& b) { b.push_back(0); }},
        {"bad magic", [](std::vector<u8>& b) { b[0] ^= 1; }},
        {"image byte changed (not covered)", [](std::vector<u8>& b) { b[CARD_FILE_HEADER_SIZE] ^= 1; }},
    };
    // Matched to the rows by index, so the two lists must be kept in the same order. The last row
    // stays acceptable because the checksum leaves the image out.
    const bool sound[] = {true, false, false, false, false, false, true};
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<u8> bytes = whole;
        cases[i].damage(bytes);
        CARDStat stat;
        EXPECT_EQ(sound[i], CARDDecodeHeader(bytes.data(), bytes.size(), bytes.size(), &stat)) << cases[i].what;
    }
}

TEST(CARDDecodeHeader, RefusesLengthsThatAreNotWholeSectorsEvenWithAGoodCrc)
{
    // Zero, a length that is no multiple of a sector, and one that is whole sectors but beyond the
    // maximum.
    for (const u32 length : {0u, CARD_SECTOR_SIZE - 512, CARD_FILE_MAX_LENGTH + CARD_SECTOR_SIZE}) {
        u8 header[CARD_FILE_HEADER_SIZE];
        CARDEncodeHeader(CARDStat{}, length, header);
        CARDStat stat;
        // The claimed file size agrees with the header and only the header bytes are handed over,
        // so nothing but the length itself can cause the refusal.
        EXPECT_FALSE(CARDDecodeHeader(header, sizeof(header), u64(CARD_FILE_HEADER_SIZE) + length, &stat)) << length;
    }
}

TEST(CARDDamagedLength, IsWholeSectorsOfTheImageWithinBounds)
{
    // The header takes 64 bytes and the rest rounds up to sectors: 65 leaves one image byte and
    // gives one sector, one byte past a full sector gives two. Files with no image still get one
    // sector, and huge ones stop at the maximum.
    const struct {
        u64 fileSize;
        u32 length;
    } cases[] = {{0, CARD_SECTOR_SIZE}, {64, CARD_SECTOR_SIZE}, {65, CARD_SECTOR_SIZE},
        {64 + CARD_SECTOR_SIZE + 1, 2 * CARD_SECTOR_SIZE}, {u64(1) << 40, CARD_FILE_MAX_LENGTH}};
    for (const auto& c : cases)
        EXPECT_EQ(c.length, CARDDamagedLength(c.fileSize)) << c.fileSize;
}

TEST(CARDIsValidName, AcceptsPlainNamesOnly)
{
    // The two digit strings sit on either side of the limit: 31 characters pass, 32 do not.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"save", true}, {"A b-c_1.dat", true}, {"1234567890123456789012345678901", true},
        {"12345678901234567890123456789012", false}, {"", false}, {".hidden", false}, {"..", false},
        {"a/b", false}, {"tab\there", false}, {"caf\xC3\xA9", false}, {nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, CARDIsValidName(c.name)) << (c.name != nullptr ? c.name : "(null)");
}
