// Start-up's configuration: the four ini files of the disc in order, then the command line's pairs.
#include "global/src/main/main.h"

#include "engine/global/src/core/zkConfig.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "platform/dvd/DVD.h"
#include "platform/vi/VI.h"
#include "tools/gl/GltWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs the game's real start-up against a throwaway disc folder, so each test controls exactly
// what the ini files and the command line's pairs say. A test writes its ini files, hands over the
// overrides and only then calls MainStart, after which the global Config and the audio loader's
// flag hold the outcome. Those are process-wide, so the fixture resets them around every test.
class LoadConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so `pattern` holds the real folder name only
        // after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "zkiniXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDisc = pattern;
        DVDSetRoot(mDisc.c_str());
        // Graphics start-up needs the global texture bundle; an empty one will do.
        const std::vector<u8> bundle = GltWriter().Build();
        std::filesystem::create_directories(mDisc / "art");
        std::ofstream(mDisc / "art/global.glt", std::ios::binary)
            .write(reinterpret_cast<const char*>(bundle.data()), static_cast<std::streamsize>(bundle.size()));
        VISetHeadless(true);
        Config::Global().Clear();
        // These flags outlive a test; left set by an earlier start-up, they would carry over into
        // this one.
        CrowdMood::s_bConfigRead = false;
        AudioLoader::s_bStarted = false;
    }
    void TearDown() override
    {
        // The game shuts down while its disc folder still exists; the root moves back to "data"
        // before the folder is deleted.
        ShutdownForTests();
        Config::Global().Clear();
        DVDSetRoot("data");
        std::filesystem::remove_all(mDisc);
    }
    void Write(const char* pName, const char* pText) { std::ofstream(mDisc / pName) << pText; }

    std::filesystem::path mDisc;
};

} // namespace

TEST_F(LoadConfigurationTest, LaterFilesAndTheCommandLineOverrideEarlierKeys)
{
    // Each key stops at a different layer: c stays 1 from common, p ends at 2 from platform, l at
    // 3 from locale, and u goes 1, 4, then 5 from the command line. The spellings order, ORDER and
    // Order must meet in one entry, and width under [Window] is the same key as window/width.
    Write("common.ini", "order = common\nc = 1\np = 1\nl = 1\nu = 1\n[Window]\nwidth = 320\n");
    Write("platform.ini", "order = platform\np = 2\n");
    Write("locale.ini", "ORDER = locale\nl = 3\n");
    Write("user.ini", "Order = user\nu = 4\nwindow/width = 800\n");
    SetStartupOverrides({{"u", "5"}, {"no_audio", "yes"}});
    MainStart();
    Config& c = Config::Global();
    EXPECT_STREQ("user", c.Get<const char*>("order", ""));
    EXPECT_EQ(1, c.Get<int>("c", 0));
    EXPECT_EQ(2, c.Get<int>("p", 0));
    EXPECT_EQ(3, c.Get<int>("l", 0));
    EXPECT_EQ(5, c.Get<int>("u", 0));
    EXPECT_EQ(800, c.Get<int>("WINDOW/WIDTH", 0));
    EXPECT_TRUE(AudioLoader::gbDisableAudio) << "the command line's pairs reach the start-up keys";
}

TEST_F(LoadConfigurationTest, TheCommandLineWinsEvenOverAFullTable)
{
    // More keys than the table has slots: the files fill it, the command line's keys still hold.
    std::string user;
    // The keys are all distinct, so they alone outnumber the slots by 100. The two false values
    // come after them, at the end of the last file.
    for (u32 i = 0; i < Config::kNumSlots + 100; ++i)
        user += "k" + std::to_string(i) + " = 1\n";
    Write("user.ini", (user + "skipfe = false\nno_audio = false\n").c_str());
    SetStartupOverrides({{"skipfe", "true"}, {"no_audio", "yes"}});
    MainStart();
    EXPECT_TRUE(Config::Global().Get<bool>("skipfe", false));
    EXPECT_TRUE(AudioLoader::gbDisableAudio);
}
