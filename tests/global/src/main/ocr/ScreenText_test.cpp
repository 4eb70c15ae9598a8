// Every menu screen of the scene table on the generated default disc, pushed alone as the screen checks push it,
// and every in-match screen and overlay, pushed over a drawn match as the in-match screen check pushes it, is
// photographed once it has settled, and its visible text is read back from the picture by tesseract (one
// process for every picture): each word of three letters or more of the texts the screen shows must be read.
// Text under an opaque panel, outside the screen, cut inside a word or bleeding into its neighbours is not
// read. Set ZK_TEST_PNG_DIR to keep the pictures and the table of screens, words expected and words read
// (menu_screens/screen_text.txt, in_match_screens/screen_text.txt). Runs on the optimised build only: under the sanitizers it checks nothing the
// screen checks do not.
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/overlay/GoalOverlay.h"
#include "global/src/fe/overlay/InGameTextOverlay.h"
#include "tests/global/src/main/InMatchScreenFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZK_SANITIZED 1
#endif
#endif

namespace {

constexpr int kSettleFrames = 128; // 2 s at 1/64 s: every opening slide has played

// The words of three letters or more, in lower case, escapes left out.
void Words(const std::u16string& text, std::set<std::string>* pWords)
{
    std::string word;
    bool escape = false;
    auto end = [&] {
        if (word.size() >= 3)
            pWords->insert(word);
        word.clear();
    };
    for (char16_t c : text) {
        if (c == u'{') {
            end();
            escape = true;
        } else if (c == u'}') {
            escape = false;
        } else if (!escape && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            word += static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
        } else {
            end();
        }
    }
    end();
}

// The texts the screen shows now: visible instances of the active slides, not faded below half, each ticker
// (a box wider than the screen, its text scrolling past the edges) left out.
void ShownWords(const TLInstance* ring, f32 alpha, int depth, std::set<std::string>* pWords)
{
    if (ring == nullptr || depth > 16)
        return;
    for (const TLInstance* e = ring->next;; e = e->next) {
        const f32 a = alpha * e->GetColour()->c[3] / 255.0f;
        if (e->IsVisible() && a >= 0.5f) {
            if (e->type == TLAT_TEXT) {
                const auto* text = static_cast<const TLTextInstance*>(e);
                const char16_t* shown = (text->m_OverloadFlags & TLT_USE_LOC_STRING) != 0
                                            ? g_pLocalization->GetString(text->m_LocStrId)
                                            : text->m_wcUserString;
                if (shown != nullptr && text->m_OverloadedAttributes.BoxSize.x <= 640.0f)
                    Words(shown, pWords);
            } else if (e->type == TLAT_COMPONENT) {
                if (const TLSlide* slide = static_cast<const TLComponentInstance*>(e)->GetActiveSlide())
                    ShownWords(slide->pChildren, a, depth + 1, pWords);
            }
            ShownWords(e->pChildren, a, depth + 1, pWords);
        }
        if (e == ring)
            break;
    }
}

// A picture as tesseract reads it best, dark text on light: the frame's brightness turned over, and a mask of
// its near-white pixels (white text on a bright highlight, which turned over stays grey on grey; sunlit grass,
// bright but green, stays out of the mask, or a button over the pitch reads as a dark frame round a box). Both at twice
// the size: the body font's small letters are some 8 pixels high, below what tesseract reads reliably over a
// busy picture (it lost the "P" of a prompt on its panel over the pitch).
void WriteGreyPictures(const std::vector<u32>& argb, u32 w, u32 h, const std::string& stem)
{
    for (int kind = 0; kind < 2; ++kind) {
        std::ofstream out(stem + (kind == 0 ? "_grey.pgm" : "_white.pgm"), std::ios::binary);
        out << "P5\n" << 2 * w << " " << 2 * h << "\n255\n";
        std::string row(2 * static_cast<size_t>(w), '\0');
        for (u32 y = 0; y < h; ++y) {
            for (u32 x = 0; x < w; ++x) {
                const u32 p = argb[static_cast<size_t>(y) * w + x];
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
                const int v = kind == 0 ? 255 - (r * 299 + g * 587 + b * 114) / 1000
                                        : (hi >= 190 && (hi - lo < 90 || lo > 150) ? 0 : 255);
                row[2 * x] = row[2 * x + 1] = static_cast<char>(v);
            }
            out << row << row;
        }
    }
}

struct Shot {
    std::string mScreen;
    std::set<std::string> mExpected, mRead;
};


// Reads every shot's pictures (listed in dir/screens.txt) back in one tesseract process, writes the table of
// screens, words expected and words read into dir/`table`, and requires every expected word to be read.
void ReadBackAndCheck(const std::filesystem::path& dir, const std::vector<Shot>& shots, const char* table)
{
    // Its pages come back in list order, each ended by a form feed.
    const std::string text = (dir / "read").string();
    const std::string command = "OMP_THREAD_LIMIT=1 tesseract " + (dir / "screens.txt").string() + " " + text +
                                " --psm 11 > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    std::ifstream readBack(text + ".txt");
    std::stringstream all;
    all << readBack.rdbuf();
    std::vector<std::string> pages;
    std::string page;
    for (char c : all.str()) {
        if (c == '\f') {
            pages.push_back(page);
            page.clear();
        } else {
            page += c;
        }
    }
    if (!page.empty())
        pages.push_back(page); // the last page may end without a form feed
    ASSERT_EQ(2 * shots.size(), pages.size());
    std::ofstream out(dir / table);
    out << "screen | words expected | words read\n";
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        std::set<std::string> read;
        Words(std::u16string(pages[2 * i].begin(), pages[2 * i].end()), &read);
        Words(std::u16string(pages[2 * i + 1].begin(), pages[2 * i + 1].end()), &read);
        std::string expected, found, missing;
        for (const std::string& word : s.mExpected) {
            expected += " " + word;
            if (read.count(word) != 0)
                found += " " + word;
            else
                missing += " " + word;
        }
        out << s.mScreen << " |" << expected << " |" << found << "\n";
        EXPECT_EQ("", missing) << s.mScreen << ": read" << found;
    }
}

// One screen's shot: its words from the presentation of `top`, its two pictures written and listed.
Shot TakeShot(const std::string& name, const BaseSceneHandler* top, const std::vector<u32>& picture, u32 w, u32 h,
              const std::filesystem::path& dir, std::ofstream& list)
{
    Shot shot;
    shot.mScreen = name;
    const FEPackage* package = top != nullptr && top->m_pFEScene != nullptr ? top->m_pFEScene->m_pFEPackage : nullptr;
    const TLSlide* slide = package != nullptr && package->m_pFEPresentation != nullptr
                               ? package->m_pFEPresentation->m_pActiveSlide
                               : nullptr;
    if (slide != nullptr)
        ShownWords(slide->pChildren, 1.0f, 0, &shot.mExpected);
    const std::string stem = (dir / name).string();
    WriteGreyPictures(picture, w, h, stem);
    if (std::getenv("ZK_TEST_PNG_DIR") != nullptr)
        gxHostWritePng((stem + ".png").c_str(), picture, w, h);
    list << stem << "_grey.pgm\n" << stem << "_white.pgm\n";
    return shot;
}

// The folder of the pictures: ZK_TEST_PNG_DIR, else a temporary one.
std::filesystem::path PictureFolder(const char* name)
{
    const char* keep = std::getenv("ZK_TEST_PNG_DIR");
    const std::filesystem::path dir =
        keep != nullptr ? std::filesystem::path(keep) / name : std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    return dir;
}

using ScreenText = MenuScreenTest;

using InMatchScreenText = InMatchScreenTest;

} // namespace

TEST_F(ScreenText, EveryMenuScreenShowsTheWordsOfItsTexts)
{
#ifdef ZK_SANITIZED
    GTEST_SKIP() << "runs on the optimised build";
#endif
    if (std::system("tesseract --version > /dev/null 2>&1") != 0)
        FAIL() << "tesseract is not installed (scripts/setup installs tesseract-ocr)";
    const std::filesystem::path dir = PictureFolder("menu_screens");
    std::vector<Shot> shots;
    std::ofstream list(dir / "screens.txt");
    for (SceneList scene : MenuScenes()) {
        // The movie players show a movie, not texts of the table.
        if (scene == SCENE_MOVIE_PLAYER || scene == IGSCENE_LESSON_MOVIE_PLAYER)
            continue;
        SCOPED_TRACE(SceneName(scene));
        TearDown();
        SetUp();
        if (!Start())
            GTEST_SKIP() << "no headless OpenGL 3.3 context";
        SetUpDatabase(scene);
        ASSERT_NE(nullptr, PushAsItsPusherDoes(scene));
        // Drawn only at the end: what is laid out as it is drawn (the tickers) is laid out then.
        for (int i = 0; i < kSettleFrames; ++i)
            UndrawnFrame();
        Frame();
        std::vector<u32> picture;
        u32 w = 0, h = 0;
        for (int i = 0; i < 4 && !DrawFrame(mTask, &picture, &w, &h, 1.0f / 64.0f); ++i) {
        }
        ASSERT_FALSE(picture.empty());
        // What the player sees: the screen on top of the stack (a screen may have moved on by itself).
        const s32 depth = mpMenus->mCurrentStackDepth;
        const BaseSceneHandler* top = depth > 0 ? mpMenus->mBaseSceneHandlerStack[depth - 1] : nullptr;
        shots.push_back(TakeShot(SceneName(scene), top, picture, w, h, dir, list));
    }
    list.close();
    ReadBackAndCheck(dir, shots, "screen_text.txt");
}


// The match's own overlays are photographed where the match put them; every other in-match screen is pushed over
// them (the in-game menus in the in-game menu state), settles and is popped with whatever it pushed. A screen's
// words are those of its own presentation while it is shown.
TEST_F(InMatchScreenText, EveryInMatchScreenShowsTheWordsOfItsTexts)
{
#ifdef ZK_SANITIZED
    GTEST_SKIP() << "runs on the optimised build";
#endif
    if (std::system("tesseract --version > /dev/null 2>&1") != 0)
        FAIL() << "tesseract is not installed (scripts/setup installs tesseract-ocr)";
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "true"}, {"DisableComListener", "true"}, {"no_audio", "true"},
                         {"no_presentation", "true"}, {"seed", "2"}, {"DisableMemCard", "true"}});
    MainStart();
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    for (int frame = 0; frame < 2000 && (g_pGame == nullptr || g_pGame->m_eGameState != cGame::GS_GAMEPLAY); ++frame)
        MainPass();
    ASSERT_EQ(eFE_INGAME, FrontEnd::m_feStateCurrent);
    ASSERT_NE(nullptr, g_pGame);
    ASSERT_EQ(cGame::GS_GAMEPLAY, g_pGame->m_eGameState);
    OverlayManager* overlays = OverlayManager::s_pInstance;
    ASSERT_NE(nullptr, overlays);
    const s32 base = overlays->mCurrentStackDepth;
    const std::filesystem::path dir = PictureFolder("in_match_screens");
    std::vector<Shot> shots;
    std::ofstream list(dir / "screens.txt");
    for (s32 id = IGSCENE_PAUSE; id < NUM_SCENES; ++id) {
        const SceneList scene = static_cast<SceneList>(id);
        // The lesson's movie shows a movie, not texts of the table.
        if (scene == OVERLAY_START || scene == IGSCENE_LESSON_MOVIE_PLAYER)
            continue;
        SCOPED_TRACE(SceneName(scene));
        bool pushed = false;
        BaseSceneHandler* handler = ShowOverTheMatch(scene, &pushed);
        ASSERT_NE(nullptr, handler);
        // The banners the match shows at a goal and at its end, shown as it shows them.
        if (scene == OVERLAY_GOAL) {
            static_cast<GoalOverlay*>(handler)->UpdateGoalInfo(1, 0, false, 1);
            overlays->SetVisible(OVERLAY_GOAL, true, true);
        } else if (scene == OVERLAY_TEXT) {
            overlays->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_WINNER);
            MainPass();
            overlays->SetVisible(OVERLAY_TEXT, true, true);
        }
        for (int i = 0; i < kSettleFrames; ++i)
            MainPass();
        u32 w = 0, h = 0;
        const std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
        ASSERT_FALSE(picture.empty());
        // A screen that has gone by itself, or is hidden, shows none of its words.
        const bool shown = overlays->GetScene(scene) == handler && handler->m_bVisible;
        shots.push_back(TakeShot(SceneName(scene), shown ? handler : nullptr, picture, w, h, dir, list));
        if (scene == OVERLAY_GOAL || scene == OVERLAY_TEXT)
            overlays->SetVisible(scene, false, true);
        BackToTheMatch(scene, pushed, base);
    }
    list.close();
    ReadBackAndCheck(dir, shots, "screen_text.txt");
}
