// The loading screen and the versus screen: the statistics texts by mode and round, the portraits put in only
// once all four images are ready, each outline sliding with its portrait, the end of each slide by type (the
// menus' screen asks for play, the match's pops itself, one left untyped stays), and the versus screen's pops and
// push.
#include "global/src/fe/SuperLoadingScene.h"

#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/gl/glRasterState.h"
#include "global/src/ai/GameStates.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/friendly/LoadingTransitionScene.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/fe/BootScreenFixtures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// These tests push the loading screen or the versus screen on a real menu stack, run it frame by
// frame and compare its texts, pictures, stack and requested game state. The set-up puts graphics,
// textures and the task manager under the boot-screen fixture and chooses a match, which the
// screens read from mpInfo. Loading() is the usual way in: it pushes the screen, sets its type and
// waits for its layout. Tests that run several cases share one stack and one set of globals, so
// each round ends by emptying the stack and draining it.
class SuperLoadingSceneTest : public BootScreenTest {
protected:
    // The base set-up has to come first because Match() writes through mpInfo. The task manager
    // starts in the front-end state, so a later pending GAMESTATE_PLAY can come only from a screen
    // that asked for it.
    void SetUp() override
    {
        BootScreenTest::SetUp();
        ASSERT_TRUE(StartTestGraphics());
        glxInitTex();
        zkTaskManager::Startup(GAMESTATE_FRONT_END);
        Match();
    }
    // Quella at home against Brumm in the Zibbo stadium.
    void Match()
    {
        mpInfo->SetTeam(0, TEAM_QUELLA);
        mpInfo->SetTeam(1, TEAM_BRUMM);
        mpInfo->SetStadium(STAD_ZIBBO_STADIUM);
    }
    void TearDown() override
    {
        zkTaskManager::Shutdown();
        BootScreenTest::TearDown();
    }
    // The type has to be set between Push and the first Process(), because a screen processed
    // without one reports an error and stays. The resource manager then runs until the layout is
    // valid, at most 20 times, so a layout that does not load ends in a failed expectation and not
    // in a hang.
    SuperLoadingScene* Loading(s32 type)
    {
        auto* loading = static_cast<SuperLoadingScene*>(mpMenus->Push(SCENE_SUPER_LOADING, SCREEN_NOTHING, false));
        loading->mType = type;
        Process();
        for (int i = 0; i < 20 && !loading->m_pFEScene->m_bValid; ++i)
            FEResourceManager::s_pInstance->Run(0.0f);
        return loading;
    }
    // A missing element or one without a user string gives an empty string, so a comparison with
    // the expected text fails without reading through null.
    static std::u16string Shown(const TLTextInstance* text)
    {
        return text != nullptr && text->m_wcUserString != nullptr ? std::u16string(text->m_wcUserString)
                                                                  : std::u16string();
    }
    static TLTextInstance* Text(SuperLoadingScene* s, const char* name)
    {
        return FEFinder<TLTextInstance>::Find(s->m_pFEPresentation->m_pActiveSlide, "Layer", name);
    }
};

} // namespace

TEST_F(SuperLoadingSceneTest, StatisticsShowOnlyInALeagueRoundOfACupOrTournament)
{
    // The standings (set after the mode, which starts them afresh): team i has 10 - i points.
    struct Case {
        const char* name;
        eGameModes mode;
        bool knockout;
        eTournamentMode tournament;
        bool shown;
    };
    // The last two rows have the same mode and knockout flag and differ in m_tournMode alone,
    // while the second row differs from the last in the flag too. Either knockout setting is
    // therefore expected to hide the statistics by itself.
    const Case cases[] = {
        {"friendly", GM_FRIENDLY, false, TM_INVALID, false},
        {"cup knockout", GM_VORGATH_CUP, true, TM_INVALID, false},
        {"knockout tournament", GM_VORGATH_CUP, false, TM_KNOCKOUT, false},
        {"cup league round", GM_VORGATH_CUP, false, TM_LEAGUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mpInfo->SetMode(c.mode);
        // A friendly match gets its teams set by hand. The cup rows take theirs from the schedule,
        // so the teams on show are whichever pair the first game has, and the checks below read
        // them back from mpInfo.
        if (c.mode == GM_FRIENDLY) {
            Match();
        } else {
            const eTeamID teams[8] = {TEAM_VESSA, TEAM_BRUMM,   TEAM_TANDRO, TEAM_ZIBBO,
                                      TEAM_QUELLA, TEAM_SKELVIN, TEAM_GORRIK, TEAM_JORVEL};
            const eSidekickID sidekicks[8] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL,
                                              SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};
            mpInfo->SetupRoundRobinSchedule(teams, sidekicks);
            mpInfo->mVorgathCupSeries.mRoundNumber = 0;
            mpInfo->mVorgathCupSeries.mGameNumber = 0;
            mpInfo->DetermineNextMatchups(0); // the first round's first game is the one played
        }
        mpInfo->mDoingKnockout = c.knockout;
        mpInfo->mCustomTournamentInfo.m_tournMode = c.tournament;
        // The points fall from 10 for team 0 to 3 for team 7 without a tie, so the ranking follows
        // the team ids and the expected rank is simply id + 1.
        for (int i = 0; i < 8; ++i) {
            mpInfo->mPreviousTeamStats[i] = TeamStats(static_cast<eTeamID>(i));
            mpInfo->mPreviousTeamStats[i].mNumPoints = static_cast<u16>(10 - i);
        }
        SuperLoadingScene* loading = Loading(0);
        for (const char* name : {"stats_left1", "stats_left2", "stats_right1", "stats_right2"}) {
            ASSERT_NE(nullptr, Text(loading, name));
            EXPECT_EQ(c.shown, Text(loading, name)->m_bVisible) << name;
        }
        if (c.shown) {
            // Team t is at rank t + 1 with 10 - t points.
            const auto text = [](const char* what, int n) {
                // Team 2, for example, gives "Rank 3" and "8 points". Wrapping `what` in a
                // std::string makes the comparison one of contents, not of pointers, and copying
                // char by char into UTF-16 is right because the texts are ASCII.
                const std::string s = std::string(what) == "rank" ? "Rank " + std::to_string(n)
                                                                  : std::to_string(n) + " points";
                return std::u16string(s.begin(), s.end());
            };
            const int home = mpInfo->GetTeam(0), away = mpInfo->GetTeam(1);
            // Ids below zero would make the expected texts meaningless, and two equal teams would
            // hide a mix-up of the left and right columns.
            ASSERT_TRUE(home >= 0 && away >= 0 && home != away);
            EXPECT_EQ(text("rank", home + 1), Shown(Text(loading, "stats_left1")));
            EXPECT_EQ(text("points", 10 - home), Shown(Text(loading, "stats_left2")));
            EXPECT_EQ(text("rank", away + 1), Shown(Text(loading, "stats_right1")));
            EXPECT_EQ(text("points", 10 - away), Shown(Text(loading, "stats_right2")));
        }
        // The stadium name is expected in all four rows, with or without statistics, and is
        // compared by string id and not by its text.
        TLTextInstance* stadium = Text(loading, "stadiumname");
        EXPECT_EQ(GetStadiumStringID(mpInfo->GetStadium()), stadium->m_LocStrId);
        mpMenus->PopEntireStack();
        Drain();
    }
}

TEST_F(SuperLoadingSceneTest, PortraitsGoInOnlyWhenAllFourImagesAreReady)
{
    SuperLoadingScene* loading = Loading(0);
    for (TLImageInstance* image : loading->mImageInstances)
        ASSERT_NE(nullptr, image);
    // The handle is noted before the swap, so that the next check can tell the layout's own
    // picture from a portrait.
    const u32 layoutPicture = loading->mImageInstances[0]->m_pTextureResource->m_glTextureHandle;
    // Holding back the last image while checking the first catches a screen that swaps each
    // picture as soon as that one is ready.
    loading->mImageInstances[3]->m_pTextureResource->m_bValid = false;
    Frame();
    EXPECT_FALSE(loading->mAlreadySwappedTextures);
    EXPECT_EQ(layoutPicture, loading->mImageInstances[0]->m_pTextureResource->m_glTextureHandle);
    loading->mImageInstances[3]->m_pTextureResource->m_bValid = true;
    Frame();
    EXPECT_TRUE(loading->mAlreadySwappedTextures);
    const char* names[] = {"fe/loadingscreens/quella_l", "fe/loadingscreens/quella_l_bg",
                           "fe/loadingscreens/brumm_r", "fe/loadingscreens/brumm_r_bg"};
    // Indices 0 and 1 are the home picture and its background, 2 and 3 the away pair. The first
    // check covers the handle that was looked up, the second that it reached the image being
    // drawn.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(glGetTexture(names[i]), loading->mTextureHandles[i]) << names[i];
        EXPECT_EQ(glGetTexture(names[i]), loading->mImageInstances[i]->m_pTextureResource->m_glTextureHandle)
            << names[i];
    }
}

// Each outline lies under its portrait and moves with it, in and out: one left standing where the portrait was is
// a big white figure on black over the match's opening.
TEST_F(SuperLoadingSceneTest, EachOutlineSlidesWithItsPortrait)
{
    for (s32 type : {0, 1}) {
        SCOPED_TRACE(type == 0 ? "appear" : "disappear");
        SuperLoadingScene* loading = Loading(type);
        TLImageInstance** images = loading->mImageInstances;
        for (int i = 0; i < SuperLoadingScene::kNumPortraits; ++i)
            ASSERT_NE(nullptr, images[i]) << i;
        // The starting position is taken before any frame runs, and travel below keeps the largest
        // horizontal distance from it.
        const float restX = images[0]->GetPosition()->x;
        float travel = 0.0f;
        // Eleven samples are taken, at frames 0, 5 and so on up to 50, and the loop ends after 55
        // frames. That is before the slide's end, which matters because `images` points into the
        // screen and the disappearing one pops itself.
        for (int frame = 0; frame <= 50; frame += 5) {
            // An outline's index is its captain's index plus one.
            for (int captain : {SuperLoadingScene::kHomeCaptain, SuperLoadingScene::kAwayCaptain}) {
                const zkVector3* portrait = images[captain]->GetPosition();
                const zkVector3* outline = images[captain + 1]->GetPosition();
                EXPECT_FLOAT_EQ(portrait->x, outline->x) << "frame " << frame << ", captain " << captain;
                EXPECT_FLOAT_EQ(portrait->y, outline->y) << "frame " << frame << ", captain " << captain;
            }
            travel = std::max(travel, std::fabs(images[0]->GetPosition()->x - restX));
            Frames(5);
        }
        // Two pictures that both stand still would pass the position checks above, so the test
        // also demands a real movement.
        EXPECT_GT(travel, 100.0f) << "the portraits did not move";
        mpMenus->PopEntireStack();
        Drain();
    }
}

TEST_F(SuperLoadingSceneTest, AMissingPortraitKeepsTheLayoutsPictureWithOneError)
{
    // An invalid team contributes no name, which leaves "_r" alone as the file name in the
    // expected message.
    mpInfo->SetTeam(1, TEAM_INVALID);
    zkCapturePrints prints;
    SuperLoadingScene* loading = Loading(0);
    Frames(2);
    const std::string out = prints.Take();
    EXPECT_NE(std::string::npos, out.find("Error: portrait fe/loadingscreens/_r is not in")) << out;
    // All bits set marks a picture that was not found. The home side must still have its handle,
    // so one missing portrait does not spoil the other.
    EXPECT_EQ(0xFFFFFFFFu, loading->mTextureHandles[SuperLoadingScene::kAwayCaptain]);
    EXPECT_NE(0xFFFFFFFFu, loading->mTextureHandles[SuperLoadingScene::kHomeCaptain]);
}

TEST_F(SuperLoadingSceneTest, TheMenusScreenAsksForPlayAtItsSlidesEnd)
{
    // The trace has to be open before the screen is pushed, or audio calls made during its
    // creation would be lost.
    ScopedCallTrace trace;
    SuperLoadingScene* loading = Loading(0);
    ASSERT_STREQ("appear", loading->m_pFEPresentation->m_pActiveSlide->m_szName);
    // A frame is 1/64 s, so 63 frames stay just under one second and two more go past it. The
    // request for play is expected in between.
    Frames(63);
    EXPECT_NE(GAMESTATE_PLAY, zkTaskManager::m_pInstance->m_PendingState);
    Frames(2);
    EXPECT_EQ(GAMESTATE_PLAY, zkTaskManager::m_pInstance->m_PendingState);
    // The whole filtered list is compared, so a repeated call or a changed order fails as well as
    // a missing one.
    EXPECT_EQ((std::vector<std::string>{"AudioLoader::StopStreaming", "PlatAudio::ConfigureStreamBuffers",
                                        "AudioLoader::PlayLoadLoopMusic"}),
              TraceNamesOf({"AudioLoader::StopStreaming", "PlatAudio::ConfigureStreamBuffers",
                            "AudioLoader::PlayLoadLoopMusic"}));
}

TEST_F(SuperLoadingSceneTest, TheMatchsScreenPopsItselfAndAnUntypedOneStays)
{
    // During a match the screen lives on the overlay manager, so the menus' manager is taken down
    // first. Loading() cannot be used here because it pushes on mpMenus.
    GameSceneManager::DestroyInstance();
    Drain();
    OverlayManager* overlays = OverlayManager::CreateInstance();
    auto* loading = static_cast<SuperLoadingScene*>(overlays->Push(SCENE_SUPER_LOADING, SCREEN_NOTHING, false));
    loading->mType = 1;
    Process();
    FEResourceManager::s_pInstance->Run(0.0f);
    ASSERT_STREQ("disappear", loading->m_pFEPresentation->m_pActiveSlide->m_szName);
    // Seventy frames go past the slide's end. The screen has popped itself by then, and `loading`
    // must not be used any more.
    Frames(70);
    EXPECT_EQ(0, overlays->mCurrentStackDepth);

    auto* untyped = static_cast<SuperLoadingScene*>(overlays->Push(SCENE_SUPER_LOADING, SCREEN_NOTHING, false));
    Process();
    zkCapturePrints prints;
    Frames(200);
    EXPECT_EQ(1, overlays->mCurrentStackDepth);
    EXPECT_EQ(untyped, overlays->mBaseSceneHandlerStack[0]);
    // The pending state is still the one from the set-up, so neither the match's screen nor the
    // untyped one asked for play.
    EXPECT_EQ(GAMESTATE_FRONT_END, zkTaskManager::m_pInstance->m_PendingState);
    const std::string out = prints.Take();
    EXPECT_NE(std::string::npos, out.find("Error: the loading screen's type was never set")) << out;
    // Equal first and last positions mean that the message came once, not once per frame of the
    // 200.
    EXPECT_EQ(out.find("Error: the loading screen's type"), out.rfind("Error: the loading screen's type"));
    OverlayManager::DestroyInstance();
    Drain();
    // The menus' manager is made again so that mpMenus is valid for the tear-down.
    mpMenus = GameSceneManager::CreateInstance();
}

// The versus screen holds the input while its slide plays, then leaves for the loading screen: over the stadium
// choice in a friendly match (both go), alone in a cup or in the trade-show build.
TEST_F(SuperLoadingSceneTest, TheVersusScreenPopsOneOrTwoScreensAndPushesTheLoadingScreen)
{
    struct Case {
        const char* name;
        eGameModes mode;
        bool tradeShow;
        std::vector<SceneList> left;
    };
    // The lists run from the bottom of the stack to the top. All rows start with captains, stadium
    // and versus screen: the friendly match drops the upper two, which leaves the captains under
    // the loading screen, while the others drop the versus screen alone.
    const Case cases[] = {
        {"friendly", GM_FRIENDLY, false, {SCENE_CHOOSE_CAPTAINS, SCENE_SUPER_LOADING}},
        {"cup", GM_TONIC_CUP, false, {SCENE_CHOOSE_CAPTAINS, SCENE_STADIUM_SELECT, SCENE_SUPER_LOADING}},
        {"trade show", GM_FRIENDLY, true, {SCENE_CHOOSE_CAPTAINS, SCENE_STADIUM_SELECT, SCENE_SUPER_LOADING}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mpInfo->SetMode(c.mode);
        g_kiosk_Build = c.tradeShow;
        mpMenus->Push(SCENE_CHOOSE_CAPTAINS, SCREEN_NOTHING, false);
        mpMenus->Push(SCENE_STADIUM_SELECT, SCREEN_NOTHING, false);
        auto* versus = PushScreen<LoadingTransitionScene>(SCENE_LOADING_TRANSITION);
        EXPECT_TRUE(g_pFEInput->HasInputLock(versus));
        Frames(63);
        EXPECT_EQ(SCENE_LOADING_TRANSITION, Top());
        Frames(2);
        EXPECT_EQ(c.left, Stack());
        // Type 0 is the kind that asks for play at its slide's end, so the new screen carries on
        // into the match.
        EXPECT_EQ(0, static_cast<SuperLoadingScene*>(TopHandler())->mType);
        // The lock count is read after this call because the popped screen gives up its lock when
        // it is disposed of, not at the pop.
        Process();
        EXPECT_EQ(0, g_pFEInput->GetInputLockDepth()) << "the lock goes with the screen";
        mpMenus->PopEntireStack();
        Drain();
        // This is a global that outlives the test, so it is put back in each round.
        g_kiosk_Build = false;
    }
}
