// The title and background screens: the first second without input, A or Start opening the main menu, the
// idle time-out starting the demo (before a press in the same frame), the demo's draws, the demo switched off,
// and the backgrounds' play modes.
#include "global/src/fe/TitleScene.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/fe/BackgroundScene.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "tests/global/src/fe/BootScreenFixtures.h"

namespace {

class TitleSceneTest : public BootScreenTest {
protected:
    TitleScene* Title() { return PushScreen<TitleScene>(SCENE_TITLE); }
};

} // namespace

TEST_F(TitleSceneTest, ThePlayerOpensTheMainMenuAfterTheFirstSecond)
{
    AudioLoader::s_pLastFEStream = nullptr;
    TitleScene* title = Title();
    ASSERT_NE(nullptr, AudioLoader::s_pLastFEStream);
    EXPECT_STREQ("FE_Main_Title", AudioLoader::s_pLastFEStream);
    Frames(62);
    Frame(kA); // 63/64 s
    EXPECT_FLOAT_EQ(63.0f / 64.0f, title->m_fTimeElapsed);
    EXPECT_EQ(std::vector<SceneList>{SCENE_TITLE}, Stack());
    Frame(kA); // 1.0 s
    EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_MAIN_MENU}), Stack());

    // Start does the same.
    mpMenus->PopEntireStack();
    Drain();
    Title();
    Frames(64);
    Frame(kStart);
    EXPECT_EQ(SCENE_MAIN_MENU, Top());
}

TEST_F(TitleSceneTest, TheTimeOutStartsTheDemoEvenWithAPressInTheSameFrame)
{
    Config::Global().Set("fe_demo_mode_time_out", 2.0f);
    TitleScene* title = Title();
    Frames(127);
    EXPECT_EQ(SCENE_TITLE, Top());
    EXPECT_NE(GM_DEMO, mpInfo->mCurrentMode);
    Frame(kA); // 2.0 s
    ASSERT_EQ(std::vector<SceneList>{SCENE_SUPER_LOADING}, Stack());
    EXPECT_EQ(0, static_cast<SuperLoadingScene*>(TopHandler())->mType);
    EXPECT_EQ(GM_DEMO, mpInfo->mCurrentMode);
    EXPECT_EQ(0.0f, title->m_fTimeElapsed);
    for (u16 pad = 0; pad < 4; ++pad)
        EXPECT_EQ(-1, mpInfo->GetPlayingSide(pad));
}

TEST_F(TitleSceneTest, WithoutTheDemoTheTimeOutOnlyRestartsTheWait)
{
    Config::Global().Set("fe_demo_mode_time_out", 2.0f);
    mpInfo->mDemoEnabled = false;
    TitleScene* title = Title();
    Frames(128);
    EXPECT_EQ(std::vector<SceneList>{SCENE_TITLE}, Stack());
    EXPECT_EQ(0.0f, title->m_fTimeElapsed);
    EXPECT_NE(GM_DEMO, mpInfo->mCurrentMode);
    Frames(64);
    Frame(kA); // the first second counts again from the restart
    EXPECT_EQ(SCENE_MAIN_MENU, Top());
}

// A thousand demos from one seed: two different teams of the eight (never the mystery team), two different
// sidekicks; the trade-show build draws from its four teams and plays Puffet against Hobble.
TEST_F(TitleSceneTest, DemoDrawsNeverRepeatATeamOrPickTheMysteryTeamOrEqualSidekicks)
{
    for (bool tradeShow : {false, true}) {
        SCOPED_TRACE(tradeShow);
        g_kiosk_Build = tradeShow;
        zkSetRandomSeed(1, &zkDefaultSeed);
        mpMenus->Push(SCENE_TITLE, SCREEN_NOTHING, false);
        bool seen[NUM_TEAMS] = {};
        for (int i = 0; i < 1000; ++i) {
            TitleScene::StartDemo();
            Process();
            const eTeamID home = mpInfo->GetTeam(0);
            const eTeamID away = mpInfo->GetTeam(1);
            ASSERT_NE(home, away) << i;
            ASSERT_TRUE(home >= 0 && home < TEAM_MYSTERY) << i;
            ASSERT_TRUE(away >= 0 && away < TEAM_MYSTERY) << i;
            seen[home] = seen[away] = true;
            if (tradeShow) {
                for (eTeamID t : {home, away})
                    ASSERT_TRUE(t == TEAM_BRUMM || t == TEAM_ZIBBO || t == TEAM_QUELLA || t == TEAM_GORRIK) << i;
                EXPECT_EQ(SK_PUFFET, mpInfo->GetSidekick(0));
                EXPECT_EQ(SK_HOBBLE, mpInfo->GetSidekick(1));
            } else {
                ASSERT_NE(mpInfo->GetSidekick(0), mpInfo->GetSidekick(1)) << i;
            }
            ASSERT_NE(STAD_INVALID, mpInfo->GetStadium());
        }
        int teams = 0;
        for (bool s : seen)
            teams += s ? 1 : 0;
        EXPECT_EQ(tradeShow ? 4 : 8, teams);
        EXPECT_EQ(std::vector<SceneList>{SCENE_SUPER_LOADING}, Stack());
        mpMenus->PopEntireStack();
        Drain();
    }
}

TEST_F(TitleSceneTest, BackgroundsPlayAsAuthoredAndARequestedModeHasNoEffect)
{
    auto* background = PushScreen<BackgroundScene>(SCENE_ZIBBO_BACKGROUND);
    EXPECT_EQ(BackgroundScene::PLAY_AS_AUTHORED, background->mPlayMode);
    TLSlide* slide = background->m_pFEPresentation->m_pActiveSlide;
    ASSERT_NE(nullptr, slide);
    EXPECT_EQ(TLPM_LOOPING, slide->m_uPlayMode);
    Frames(10);
    background->mDesiredPlayMode = BackgroundScene::PLAY_HOLD;
    const f32 before = background->m_pFEPresentation->m_fCurrentTime;
    Frame();
    EXPECT_EQ(TLPM_LOOPING, slide->m_uPlayMode);
    EXPECT_FLOAT_EQ(before + kDt, background->m_pFEPresentation->m_fCurrentTime) << "not restarted";
    // SCENE_MAIN_BACKGROUND is pushed as the main menu's background; every background row makes one.
    for (SceneList scene : {SCENE_FRIENDLY_BACKGROUND, SCENE_CUP_BACKGROUND, SCENE_SUPER_CUP_BACKGROUND,
                            SCENE_MAIN_BACKGROUND}) {
        BaseSceneHandler* handler = mpMenus->Push(scene, SCREEN_NOTHING, false);
        EXPECT_NE(nullptr, dynamic_cast<BackgroundScene*>(handler)) << scene;
    }
    EXPECT_EQ(SCENE_ZIBBO_BACKGROUND, Top());
}
