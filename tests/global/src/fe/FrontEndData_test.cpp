// The default disc holds what the front end's code names: a package for every scene, the in-match textures, and
// a sound for every front-end sound marker.
#include "engine/global/src/core/zkString.h"
#include "global/src/fe/SceneFactory.h"
#include "tools/gl/GlLister.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kSource = ZK_SOURCE_DIR;

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(FrontEndData, EveryScenePackageIsOnTheDisc)
{
    for (s32 id = 0; id < NUM_SCENES; ++id) {
        for (bool tradeShow : {false, true}) {
            const char* file = GetScenePushFileName(id, tradeShow);
            if (file == nullptr)
                continue;
            const std::string relative = file[0] == '/' ? file + 1 : file;
            EXPECT_TRUE(std::filesystem::exists(kSource / "data" / relative)) << id << " " << file;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(kSource / "data/art/fe/fe.glt"));
}

TEST(FrontEndData, EverySoundMarkerIsInTheSoundTable)
{
    std::set<std::string> markers;
    std::istringstream table(Read(kSource / "data/audio/FEAnimAudio.txt"));
    for (std::string line; std::getline(table, line);)
        markers.insert(line.substr(0, line.find(' ')));
    int used = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "global/src/fe")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
            continue;
        // Every quoted name beginning "sfx_".
        const std::string text = Read(entry.path());
        for (size_t at = text.find("\"sfx_"); at != std::string::npos; at = text.find("\"sfx_", at + 1)) {
            const size_t close = text.find('"', at + 1);
            const std::string marker = text.substr(at + 1, close - at - 1);
            EXPECT_EQ(1u, markers.count(marker)) << marker << " in " << entry.path().filename();
            ++used;
        }
    }
    EXPECT_GT(used, 0);
}

TEST(FrontEndData, TheInMatchTexturesAreInTheirBundle)
{
    const std::string bytes = Read(kSource / "data/art/fe/fe.glt");
    const std::string listing = ListTextureBundle(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
    EXPECT_EQ(0u, listing.rfind("textures 9\n", 0)) << listing;
    EXPECT_EQ(std::string::npos, listing.find("Error")) << listing;
    for (const char* name : {"fe/controller_1_indicator", "fe/controller_2_indicator", "fe/controller_3_indicator",
                             "fe/controller_4_indicator", "fe/controller_1_indicator_E", "fe/controller_2_indicator_E",
                             "fe/controller_3_indicator_E", "fe/controller_4_indicator_E",
                             "fe/shoot_to_score_track_black"}) {
        char hash[32];
        std::snprintf(hash, sizeof hash, "hash 0x%08X ", zkStringLowerHash(name));
        EXPECT_NE(std::string::npos, listing.find(hash)) << name << "\n" << listing;
    }
}
