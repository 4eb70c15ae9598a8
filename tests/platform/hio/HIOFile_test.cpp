// Host debug text files: replace, append, flush and failure to open.
#include "platform/hio/HIOFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class HIOFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test, so that tests do not see each other's files.
        mDir = std::filesystem::temp_directory_path() /
               ("hio_file_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, which would upset the append checks.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        HIOSetFileRoot(mDir.c_str());
    }
    void TearDown() override
    {
        // The root outlives the fixture, so it is reset before its directory goes.
        HIOSetFileRoot(nullptr);
        std::filesystem::remove_all(mDir);
    }
    std::string Read(const char* name) const
    {
        // Binary, so line ends are compared as stored. A file that cannot be opened reads as an
        // empty string.
        std::ifstream in(mDir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path mDir;
};

} // namespace

TEST_F(HIOFileTest, WritesIntoRootReplacingOrAppending)
{
    HIOFile* f = HIOFileOpen("log.txt", false, false);
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(HIOFileWrite(f, "one\n"));
    HIOFileFlush(f);
    EXPECT_EQ("one\n", Read("log.txt")) << "flushed text is on the host before the close";
    HIOFileClose(f);

    f = HIOFileOpen("log.txt", false, true);
    ASSERT_NE(nullptr, f);
    HIOFileWrite(f, "two");
    HIOFileClose(f);
    EXPECT_EQ("one\ntwo", Read("log.txt"));

    // Both modes must replace the file: overwriting without cutting would leave "new\ntwo" on the
    // first pass, and appending would give "newnew" on the second.
    for (bool binary : {false, true}) {
        f = HIOFileOpen("log.txt", binary, false);
        ASSERT_NE(nullptr, f);
        HIOFileWrite(f, "new");
        HIOFileClose(f);
        EXPECT_EQ("new", Read("log.txt")) << "binary " << binary;
    }
}

TEST_F(HIOFileTest, UnopenableFilesGiveNullAndNullIsIgnored)
{
    EXPECT_EQ(nullptr, HIOFileOpen("missing_dir/log.txt", false, false));
    EXPECT_EQ(nullptr, HIOFileOpen("", false, false));
    EXPECT_EQ(nullptr, HIOFileOpen(nullptr, false, false));
    EXPECT_FALSE(HIOFileWrite(nullptr, "x"));
    HIOFileFlush(nullptr);
    HIOFileClose(nullptr);

    // The name is one that opens under a good root, so the failure comes from the root alone.
    HIOSetFileRoot((mDir / "missing_dir").c_str());
    EXPECT_EQ(nullptr, HIOFileOpen("log.txt", false, false));
    HIOSetFileRoot(nullptr);
    // A null root reads back as an empty string, not as null.
    EXPECT_STREQ("", HIOGetFileRoot());
}
