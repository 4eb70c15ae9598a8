// The default disc holds what the front end's code names: a package for every scene, the names the menu
// widgets' packages bind, the in-match textures, and a sound for every front-end sound marker.
#include "engine/global/src/core/zkString.h"
#include "global/src/fe/SceneFactory.h"
#include "tools/gl/GlLister.h"

#include "engine/global/src/fe/FEFinder.h"
#include "tests/engine/global/src/fe/FEPackageFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Compares names used by the front end's code with the files under the source tree's data
// directory, without starting any scene. Scene file names come from the scene factory, and sound
// markers are scanned out of the source text itself. Widget packages are decoded and searched by
// path, and textures are looked up by hash in a listing of their bundle. A name changed on one
// side only therefore fails here.
const std::filesystem::path kSource = ZK_SOURCE_DIR;

// A file that cannot be opened gives an empty string instead of an error, so it shows up only
// through the callers' checks on the content.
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
            // Null means that this scene has no package to push, which is not a failure.
            const char* file = GetScenePushFileName(id, tradeShow);
            if (file == nullptr)
                continue;
            // The leading slash has to go: joining a path with an absolute one drops the left
            // side, so "data" / "/art/x" would become "/art/x".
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
            // Both quotes are left out: with the opening quote at 10 and the closing one at 16,
            // this takes 5 characters from 11, "sfx_a".
            const std::string marker = text.substr(at + 1, close - at - 1);
            EXPECT_EQ(1u, markers.count(marker)) << marker << " in " << entry.path().filename();
            ++used;
        }
    }
    // Without this, a scan that found no markers would pass with nothing checked.
    EXPECT_GT(used, 0);
}

TEST(FrontEndData, TheMenuWidgetPackagesHoldEveryNameTheirScenesFind)
{
    auto load = [](const char* file) {
        std::ifstream in(kSource / "data/art/fe" / file, std::ios::binary);
        return DecodeFile(std::vector<u8>(std::istreambuf_iterator<char>(in), {}));
    };
    Decoded popup = load("popup_menu.fen");
    ASSERT_NE(nullptr, popup.mPackage) << popup.mWhy;
    FEPresentation* p = popup.mPackage->GetPresentation();
    for (const char* text : {"Message", "Option1", "Option2", "Option3", "Option4"})
        EXPECT_NE(nullptr, (FEFinder<TLTextInstance, 3>::Find(p, "Slide1", "Layer", text))) << text;
    TLComponentInstance* highlite = FEFinder<TLComponentInstance, 3>::Find(p, "Slide1", "Layer", "highlite");
    ASSERT_NE(nullptr, highlite);
    // The search starts at the component's active slide instead of the presentation, so one name
    // is enough.
    EXPECT_NE(nullptr, (FEFinder<TLImageInstance, 1>::Find(highlite->GetActiveSlide(), "Highlight")));
    EXPECT_NEAR(0.25f, p->m_pActiveSlide->m_fDuration, 1e-6f);

    Decoded ticker = load("ticker.fen");
    ASSERT_NE(nullptr, ticker.mPackage) << ticker.mWhy;
    // Each slide holds its own instances, so the same three images have to be found in both; the
    // text is required only in "open".
    for (const char* slide : {"closed", "open"})
        for (const char* image : {"ticker_ball_left", "ticker_ball_right", "Rectangle"})
            EXPECT_NE(nullptr, (FEFinder<TLImageInstance, 3>::Find(ticker.mPackage->GetPresentation(), slide, "Layer",
                                                                   image)))
                << slide << "/" << image;
    EXPECT_NE(nullptr, (FEFinder<TLTextInstance, 3>::Find(ticker.mPackage->GetPresentation(), "open", "Layer", "Text")));

    Decoded lesson = load("igticker.fen");
    ASSERT_NE(nullptr, lesson.mPackage) << lesson.mWhy;
    // The text sits inside a group here, so the path takes four names instead of three.
    for (const char* slide : {"Intro", "Normal", "Outro"})
        EXPECT_NE(nullptr, (FEFinder<TLTextInstance, 4>::Find(lesson.mPackage->GetPresentation(), slide, "Layer",
                                                              "Group", "Text")))
            << slide;
}

TEST(FrontEndData, TheInMatchTexturesAreInTheirBundle)
{
    const std::string bytes = Read(kSource / "data/art/fe/fe.glt");
    const std::string listing = ListTextureBundle(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
    // Finding the text at position 0 means that the listing starts with it. The count matches the
    // nine names below, so an added texture fails too.
    EXPECT_EQ(0u, listing.rfind("textures 9\n", 0)) << listing;
    EXPECT_EQ(std::string::npos, listing.find("Error")) << listing;
    for (const char* name : {"fe/controller_1_indicator", "fe/controller_2_indicator", "fe/controller_3_indicator",
                             "fe/controller_4_indicator", "fe/controller_1_indicator_E", "fe/controller_2_indicator_E",
                             "fe/controller_3_indicator_E", "fe/controller_4_indicator_E",
                             "fe/shoot_to_score_track_black"}) {
        char hash[32];
        // The listing is searched by hash, written with eight digits: 0x1A2B would be looked for
        // as "hash 0x00001A2B ".
        std::snprintf(hash, sizeof hash, "hash 0x%08X ", zkStringLowerHash(name));
        EXPECT_NE(std::string::npos, listing.find(hash)) << name << "\n" << listing;
    }
}
