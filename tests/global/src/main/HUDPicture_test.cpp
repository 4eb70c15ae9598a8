// The score display drawn by the whole back end on the headless executor: the in-match front end as the shell
// builds it (string table, fonts, the match's resource bundle, the score display's package) over a match at 2-1
// with 75.4 s left, slid in. A dark band lies behind the top of the display; lit pixels lie only in the boxes of
// the clock, the scores, the captains' names and icons, with text in the clock's and both scores' boxes; with
// 29 s left the clock's lit pixels are red. Set
// ZK_TEST_PNG_DIR to keep the pictures.
#include "global/src/fe/overlay/HUDOverlay.h"

#include "tests/global/src/main/FrontEndPictureFixture.h"

#include "global/src/main/FrontEndTask.h"

#include "engine/global/src/clock/zkClock.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/main/TransitionTask.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/ai/TestTeams.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

struct Box {
    int mLeft, mRight, mBottom, mTop;
};
// The layout's boxes (data/src/fe/layouts/hud.txt, slide "IN" at rest), with a few units of slack.
constexpr Box kClock = {-63, 63, 181, 219};
constexpr Box kScores[2] = {{-97, -43, 181, 219}, {43, 97, 181, 219}};
constexpr Box kAllowed[] = {kClock, kScores[0], kScores[1],
                            {-273, -107, 199, 229}, {107, 273, 199, 229},  // the captains' names
                            {-290, -250, 180, 220}, {250, 290, 180, 220}}; // their icons

class HUDPicture : public FrontEndPictureTest {
protected:
    void TearDown() override
    {
        g_pGame = nullptr;
        mpGame.reset();
        DestroyTestTeams();
        StatsTracker::DestroyInstance();
        GameInfoManager::DestroyInstance();
        FrontEndPictureTest::TearDown();
    }
    std::unique_ptr<cGame> mpGame;
};

} // namespace

TEST_F(HUDPicture, OnlyTheDisplaysBoxesAreLitAndTheLastSecondsAreRed)
{
    GlTestDisc disc;
    disc.Write("art/fe/English.loc", BuildFrontEndFile("loc", kFrontEndSource + "strings/English.txt"));
    for (const char* font : {"engfonttext18", "engfontheading24"})
        disc.Write(std::string("art/fe/fonts/") + font + ".res", BuildFrontEndFile("font", kFrontEndSource + "fonts/" + font + ".txt"));
    disc.Write("art/fe/InGameUI.Res", BuildFrontEndFile("res", kFrontEndSource + "textures/InGameUI.Res.txt"));
    disc.Write("art/fe/hud.fen", BuildFrontEndFile("fen", kFrontEndSource + "layouts/hud.txt"));
    ASSERT_TRUE(glStartup());
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";

    // The match: 2-1 with 75.4 s of 120 left.
    GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
    GameInfoManager::Instance()->SetTeam(0, TEAM_ZIBBO);
    GameInfoManager::Instance()->SetTeam(1, TEAM_BRUMM);
    StatsTracker::CreateInstance();
    CreateTestTeams();
    g_pTeams[0]->m_nScore = 2;
    g_pTeams[1]->m_nScore = 1;
    {
        zkCapturePrints quiet; // no tuning files on this disc
        mpGame = std::make_unique<cGame>();
    }
    g_pGame = mpGame.get();
    mpGame->m_pGameTweaks->fGameDuration = mpGame->m_fGameDuration = 120.0f;
    mpGame->m_pGameClock->m_fTimer = 44.6f;

    // The in-match front end as the shell builds it.
    zkLocalization::Initialize();
    ASSERT_TRUE(g_pLocalization->Load(zkLocalization::LangEnglish, false));
    LoadFonts();
    FEResourceManager* resources = FEResourceManager::CreateInstance();
    resources->Initialize();
    resources->LoadPermanentResourceBundle("art/fe/InGameUI.Res");
    FESceneManager::CreateInstance()->m_uDefaultRenderView = GLV_Stage;
    glViewSetTarget(GLV_Stage, GLTG_Main);
    glViewSetSortMode(GLV_Stage, GLVSort_Reverse);
    auto* hud = new HUDOverlay();
    FESceneManager::QueueScenePush(hud, "art/fe/hud.fen");

    FrontEndTask task;
    std::vector<u32> picture;
    u32 w = 0, h = 0;
    bool discarded = true;
    zkCapturePrints prints; // the captains' pictures are the friendly set-up's data, not on this disc
    for (int frame = 0; frame < 8 && discarded; ++frame)
        discarded = !DrawFrame(task, &picture, &w, &h);
    ASSERT_FALSE(discarded) << "the display never became valid";
    hud->UpdateScore();
    hud->DisplayNewScore();
    hud->SetSlideIn();
    for (int frame = 0; frame < 150; ++frame) // the slide-in, then both scores counted up
        discarded = !DrawFrame(task, &picture, &w, &h);
    ASSERT_EQ(640u, w);
    ASSERT_GT(h, 0u);
    ASSERT_EQ(2, hud->mScore[0]);
    if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
        gxHostWritePng((std::string(dir) + "/hud_75s.png").c_str(), picture, w, h);

    const zkColour clear = glGetClearColour();
    const u32 background = Rgb(clear.c[0], clear.c[1], clear.c[2]);
    // The band, sampled where it holds nothing else (front-end x 300, y 200), darker than what stands on it.
    const u32 bandPixel = picture[static_cast<u32>((240.0f - 200.0f) * static_cast<f32>(h) / 480.0f) * w + 620];
    const u32 band = bandPixel & 0xFFFFFFu;
    EXPECT_FALSE(Near(band, background)) << "no band behind the display";
    EXPECT_LT(((band >> 16) & 0xFFu) + ((band >> 8) & 0xFFu) + (band & 0xFFu), 3u * 96u) << std::hex << band;
    auto plain = [&](u32 p) { return Near(p, background) || Near(p, band); };
    auto in = [h](u32 x, u32 y, const Box& b) { return InsideBox(x, y, h, b.mLeft, b.mRight, b.mBottom, b.mTop); };
    u32 clockLit = 0, scoreLit[2] = {};
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            if (plain(picture[y * w + x]))
                continue;
            bool allowed = false;
            for (const Box& b : kAllowed)
                allowed = allowed || in(x, y, b);
            EXPECT_TRUE(allowed) << x << ", " << y << ": " << std::hex << picture[y * w + x];
            if (::testing::Test::HasFailure())
                return;
            clockLit += in(x, y, kClock) ? 1 : 0;
            for (int side = 0; side < 2; ++side)
                scoreLit[side] += in(x, y, kScores[side]) ? 1 : 0;
        }
    }
    EXPECT_GT(clockLit, 40u);
    EXPECT_GT(scoreLit[0], 10u);
    EXPECT_GT(scoreLit[1], 10u);

    // 29 s left: the clock is drawn in the warning colour.
    mpGame->m_pGameClock->m_fTimer = 91.0f;
    for (int frame = 0; frame < 3; ++frame)
        discarded = !DrawFrame(task, &picture, &w, &h);
    if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
        gxHostWritePng((std::string(dir) + "/hud_29s.png").c_str(), picture, w, h);
    u32 lit = 0, red = 0;
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            const u32 p = picture[y * w + x];
            // The text's own pixels: its black outline and shadow are not the warning colour.
            const u32 brightest = std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu});
            if (!in(x, y, kClock) || plain(p) || brightest < 100)
                continue;
            ++lit;
            red += ((p >> 16) & 0xFFu) > 2 * ((p >> 8) & 0xFFu) ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 40u);
    EXPECT_GE(red * 10, lit * 9) << red << " of " << lit << " lit pixels are red-dominant";
    FESceneManager::s_pInstance->QueueScenePop();
    FESceneManager::s_pInstance->ForceImmediateStackProcessing();
}
