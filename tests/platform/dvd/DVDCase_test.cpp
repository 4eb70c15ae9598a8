// Disc paths that differ from the disc's files in letter case.
#include "platform/dvd/DVD.h"
#include "platform/dvd/HostFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class DVDCaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zkdvdcaseXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mTop = pattern;
        fs::create_directories(mTop / "disc" / "art" / "animation");
        DVDSetRoot((mTop / "disc").c_str());
        Write("art/animation/brumm.cph", "lower");
        Write("GameTweaks.ini", "capitals");
        Write("gametweaks.ini", "lower");
        Write("ZZ.ini", "upper");
        Write("zz.INI", "mixed");
        std::ofstream(mTop / "outside.ini") << "outside";
    }
    void TearDown() override
    {
        DVDSetRoot("data");
        fs::remove_all(mTop);
    }
    void Write(const char* path, const char* text) { std::ofstream(mTop / "disc" / path) << text; }

    // The contents of the disc file found for `path`, or "(none)".
    static std::string Read(const char* path)
    {
        HostFile* file = HostFileOpen(path);
        if (file == nullptr)
            return "(none)";
        char buffer[32] = {};
        const s32 n = HostFileRead(file, buffer, sizeof(buffer) - 1, 0);
        HostFileClose(file);
        return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    }

    fs::path mTop;
};

TEST_F(DVDCaseTest, MissesAreRetriedIgnoringCaseAndExactNamesWin)
{
    struct Case {
        const char* path;
        const char* contents;
    } cases[] = {
        {"art/animation/Brumm.cph", "lower"},   // the name as the game spells it
        {"ART/Animation/BRUMM.CPH", "lower"},   // every segment, directories too
        {"/Art/./animation//brumm.cph", "lower"},
        {"GameTweaks.ini", "capitals"},         // exact matches are never second-guessed
        {"gametweaks.ini", "lower"},
        {"GAMETWEAKS.INI", "capitals"},         // two candidates: the first in byte order
        {"zz.ini", "upper"},
        {"art/animation/brumm.cph/x", "(none)"},
        {"art/animation/Missing.cph", "(none)"},
        {"art/../GameTweaks.ini", "(none)"},     // ".." is refused before any lookup
        {"../OUTSIDE.ini", "(none)"},
        {"Art/../../outside.ini", "(none)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.contents, Read(c.path)) << c.path;

    const s32 exact = DVDConvertPathToEntrynum("art/animation/brumm.cph");
    ASSERT_GE(exact, 0);
    EXPECT_EQ(exact, DVDConvertPathToEntrynum("Art/Animation/Brumm.cph")); // one file, one entry
    EXPECT_EQ(-1, DVDConvertPathToEntrynum("ART/.."));
    EXPECT_EQ(-1, DVDConvertPathToEntrynum("Art")); // a directory is not a file, in any case
}

} // namespace
