// The card tools' folder reader: whole files with their status and image, and damaged ones as the card library
// would open them, without following links or touching anything.
#include "tools/card/CardFolderReader.h"

#include "platform/card/CARDFile.h"
#include "tools/card/CardFileWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Fills a fresh temporary folder with one file of each form, reads the folder back and compares
// the entries in name order. SetUp makes the folder that the paths start from, and TearDown
// removes it with its contents, deleting a link itself and not its target. A damaged file still
// gets an entry, so the count includes it.
class ReadCardFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zkcardtoolXXXXXX";
        mDir = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }
    std::string mDir;
};

TEST_F(ReadCardFolderTest, ReadsWholeFilesAndMarksEveryDamagedForm)
{
    CARDStat stat;
    stat.bannerFormat = 2;
    stat.iconAddr = 64;
    std::vector<u8> image(100);
    // The bytes run from 1 to 100, never zero, so they can't be mistaken for the blank image of a
    // damaged file.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<u8>(i + 1);
    ASSERT_TRUE(WriteCardFile(mDir, "a_whole", stat, image));
    ASSERT_TRUE(WriteCardFile(mDir, "b_truncated", stat, std::vector<u8>(2 * CARD_SECTOR_SIZE), CardFileForm::Truncated));
    ASSERT_TRUE(WriteCardFile(mDir, "c_badcrc", stat, image, CardFileForm::BadCrc));
    ASSERT_EQ(0, symlink((mDir + "/a_whole.card").c_str(), (mDir + "/d_link.card").c_str()));
    // Opening a pipe for reading normally waits for a writer, so a reader that did so would hang
    // here.
    ASSERT_EQ(0, mkfifo((mDir + "/e_pipe.card").c_str(), 0600));
    std::ofstream(mDir + "/notes.txt") << "not a card file";

    std::vector<CardFolderEntry> entries;
    ASSERT_TRUE(ReadCardFolder(mDir, entries, true));
    ASSERT_EQ(5u, entries.size());
    const bool damaged[] = {false, true, true, true, true};
    const char* names[] = {"a_whole", "b_truncated", "c_badcrc", "d_link", "e_pipe"};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(names[i], entries[i].name);
        EXPECT_EQ(damaged[i], entries[i].damaged) << names[i];
        // The 100-byte image is rounded up to one sector; damaged files get that length too, even
        // the one made from two sectors.
        EXPECT_EQ(CARD_SECTOR_SIZE, entries[i].stat.length) << names[i];
        EXPECT_EQ(CARD_SECTOR_SIZE, entries[i].image.size()) << names[i];
    }
    EXPECT_EQ(64u, entries[0].stat.iconAddr);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), entries[0].image.begin()));
    EXPECT_EQ(0u, entries[2].stat.iconAddr) << "a damaged file has a zeroed status";
    EXPECT_EQ(std::vector<u8>(CARD_SECTOR_SIZE, 0), entries[2].image);
    EXPECT_FALSE(ReadCardFolder(mDir + "/missing", entries, false));
}

} // namespace
