// The front-end task: reset combination, kiosk idle reset, button-press statistics, the in-game front end and the
// discarding of frames while scenes load.
#include "global/src/main/FrontEndTask.h"

#include "tests/CallTraceHelpers.h"
#include "tests/global/src/pad/FakePad.h"
#include "global/src/pad/PadActions.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/fe/FEPackageFixtures.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/main/ResetTask.h"
#include "global/src/main/main.h"

#include <gtest/gtest.h>

namespace {

// Runs the front-end task and its static kiosk check against fake pads and a hand-set game state,
// then reads the results from globals, singletons and a call trace. A test picks the state with
// SetState, sets pad buttons or axes where it needs them and passes in a time step. The reset
// request, the idle time and the config are static and outlive a test, so SetUp and TearDown both
// put them back. The tests that need scenes create the managers in the order resources, scenes,
// menus, and TearDown destroys them in reverse.
class FrontEndTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zkTaskManager::Startup(GAMESTATE_FRONT_END);
        GameInfoManager::CreateInstance();
        StatsTracker::CreateInstance();
        Config::Global().Clear();
        ResetTask::ResetStatics();
        g_kiosk_Build = false;
        g_fIdleGameTime = 0.0f;
        g_bEnableQorraPadMonkey = false;
    }
    void TearDown() override
    {
        // The scene manager pops only what it has taken: the menus' pushes are carried out first.
        if (FESceneManager::s_pInstance != nullptr)
            FESceneManager::s_pInstance->ProcessPushPopQueue();
        // Tests that create none of these three managers come through here too, so DestroyInstance
        // has to accept a missing instance.
        GameSceneManager::DestroyInstance();
        FESceneManager::DestroyInstance();
        FEResourceManager::DestroyInstance();
        FEResourceManager::s_bHoldHandles = false;
        GameInfoManager::DestroyInstance();
        StatsTracker::DestroyInstance();
        zkTaskManager::Shutdown();
        Config::Global().Clear();
        ResetTask::ResetStatics();
        g_kiosk_Build = false;
        g_fIdleGameTime = 0.0f;
        g_bEnableQorraPadMonkey = false;
    }
    // Writes the current state straight into the task manager, so the next call sees it at once
    // without a requested state change.
    void SetState(u32 state) { zkTaskManager::m_pInstance->m_CurrState = state; }

    // Both members are built before SetUp starts the task manager and destroyed after TearDown
    // shuts it down, so neither may need it in its constructor or destructor.
    FrontEndTask mTask;
    ScopedFakePads mPads;
};

} // namespace

TEST_F(FrontEndTaskTest, StartXAndBTogetherRequestAResetUnlessRandomPads)
{
    mPads[3].mHeld = PAD_BUTTON_START | PAD_BUTTON_X;
    mTask.Run(0.016f);
    EXPECT_EQ(0u, ResetTask::s_ResetState);
    // Start and X stay held from the first step, so from here to the end the combination is
    // complete and the flag alone decides the outcome.
    mPads[3].mHeld |= PAD_BUTTON_B;
    g_bEnableQorraPadMonkey = true;
    mTask.Run(0.016f);
    EXPECT_EQ(0u, ResetTask::s_ResetState);
    g_bEnableQorraPadMonkey = false;
    mTask.Run(0.016f);
    EXPECT_EQ(1u, ResetTask::s_ResetState);
}

TEST_F(FrontEndTaskTest, KioskIdleTable)
{
    zkCapturePrints prints; // the menus' packages are not on this disc
    FEResourceManager::CreateInstance();
    FESceneManager::CreateInstance();
    GameSceneManager::CreateInstance();
    const struct {
        const char* mpWhat;
        u32 mState;
        // The rows at 0.4 and 0.5 bracket the threshold, and the one at -0.5 shows that the sign
        // does not matter.
        float mfStickX;      // left stick x held for the whole minute
        bool mbNoTimeout;    // "notimeout"
        bool mbTitleOnStack; // the title screen already shown
        bool mbWantTitle;    // the menus were replaced by the title screen
        bool mbWantReset;
    } cases[] = {
        {"front end, idle", GAMESTATE_FRONT_END, 0.0f, false, false, true, false},
        {"front end, title already there", GAMESTATE_FRONT_END, 0.0f, false, true, false, false},
        {"play, idle", GAMESTATE_PLAY, 0.0f, false, false, false, true},
        {"in-game menu, idle", GAMESTATE_INGAME_MENU, 0.0f, false, false, false, true},
        {"stick at 0.4 is no input", GAMESTATE_PLAY, 0.4f, false, false, false, true},
        {"stick at 0.5 is input", GAMESTATE_PLAY, 0.5f, false, false, false, false},
        {"stick at -0.5 is input", GAMESTATE_FRONT_END, -0.5f, false, false, false, false},
        {"notimeout", GAMESTATE_PLAY, 0.0f, true, false, false, false},
        {"replay presentation does not count", GAMESTATE_REPLAY_PRESENTATION, 0.0f, false, false, false, false},
    };
    for (const auto& c : cases) {
        // The rows share the managers and statics, so each row first clears what the one before
        // may have left: idle time, reset request, config key and menu stack.
        g_kiosk_Build = true;
        g_fIdleGameTime = 0.0f;
        ResetTask::s_ResetState = 0;
        Config::Global().Set("notimeout", c.mbNoTimeout);
        GameSceneManager* menus = GameSceneManager::s_pInstance;
        menus->PopEntireStack();
        menus->Push(c.mbTitleOnStack ? SCENE_TITLE : SCENE_MAIN_MENU, SCREEN_NOTHING, false);
        // Carries out the queued scene changes now, so the idle check starts from a settled stack
        // with one menu on it.
        FESceneManager::s_pInstance->ProcessPushPopQueue();
        mPads[1].mAxes[0] = c.mfStickX;
        SetState(c.mState);
        // 59.9 s do nothing; the frame that reaches 60 s acts.
        FrontEndTask::HandleKioskIdleReset(59.9f);
        EXPECT_EQ(0u, ResetTask::s_ResetState) << c.mpWhat;
        EXPECT_FALSE(menus->m_sceneStack[0] == SCENE_TITLE && !c.mbTitleOnStack) << c.mpWhat;
        // In single precision 59.9f + 0.1f rounds to exactly 60.0f, so the limit has to include 60
        // itself.
        FrontEndTask::HandleKioskIdleReset(0.1f);
        EXPECT_EQ(c.mbWantReset ? 1u : 0u, ResetTask::s_ResetState) << c.mpWhat;
        // A title screen that the row pushed itself does not count as a replacement, hence the
        // last term.
        const bool title =
            menus->mCurrentStackDepth == 1 && menus->m_sceneStack[0] == SCENE_TITLE && !c.mbTitleOnStack;
        EXPECT_EQ(c.mbWantTitle, title) << c.mpWhat;
        // The idle time must start again from zero after either action; for the other rows the
        // table makes no claim about it.
        if (c.mbWantTitle || c.mbWantReset) {
            EXPECT_EQ(0.0f, g_fIdleGameTime) << c.mpWhat;
        }
    }
}

TEST_F(FrontEndTaskTest, KioskIdleNeverCountsInADemoGameOrOutsideTheKioskBuild)
{
    SetState(GAMESTATE_PLAY);
    // 120 s is twice the limit, yet with the kiosk flag still false from SetUp the time is not
    // even added up.
    FrontEndTask::HandleKioskIdleReset(120.0f);
    EXPECT_EQ(0u, ResetTask::s_ResetState);
    EXPECT_EQ(0.0f, g_fIdleGameTime);

    g_kiosk_Build = true;
    GameInfoManager::s_pInstance->SetMode(GM_DEMO);
    // Starting from 30 shows that a demo game clears the idle time: merely pausing it would leave
    // 30, and counting on would give 150.
    g_fIdleGameTime = 30.0f;
    FrontEndTask::HandleKioskIdleReset(120.0f);
    EXPECT_EQ(0u, ResetTask::s_ResetState);
    EXPECT_EQ(0.0f, g_fIdleGameTime);
}

// A press is credited twice, to the side's total and to the user. Pad 0 plays for side 1 and has A
// and B counted, giving 2 in both places; pad 2 would add 3 to side 0 if it were connected.
TEST_F(FrontEndTaskTest, ButtonPressesInPlayCountPerSideAndUser)
{
    SetState(GAMESTATE_PLAY);
    GameInfoManager* info = GameInfoManager::s_pInstance;
    info->SetMode(GM_FRIENDLY);
    info->SetPlayingSide(0, 1);
    info->SetPlayingSide(2, 0);
    mPads[0].mJustPressed = PAD_BUTTON_A | PAD_BUTTON_B | PAD_BUTTON_START; // Start does not count
    mPads[1].mJustPressed = PAD_BUTTON_A;                                  // no side
    mPads[2].mJustPressed = PAD_BUTTON_X | PAD_BUTTON_Y | PAD_BUTTON_B;
    mPads[2].mbConnected = false;                                          // unplugged
    mTask.Run(0.016f);
    StatsTracker* stats = StatsTracker::Instance();
    EXPECT_EQ(2u, stats->mCurrentTeamStats[1].mPlayerTotalStats.mNumButtonPresses);
    EXPECT_EQ(0u, stats->mCurrentTeamStats[0].mPlayerTotalStats.mNumButtonPresses);
    EXPECT_EQ(2u, stats->mCurrentUserStats[0].mNumButtonPresses);
    EXPECT_EQ(0u, stats->mCurrentUserStats[1].mNumButtonPresses);
    EXPECT_EQ(0u, stats->mCurrentUserStats[2].mNumButtonPresses);

    // Outside play nothing is counted.
    SetState(GAMESTATE_INGAME_MENU);
    // Pad 0's presses are not cleared by the test, so counting them here as well would raise the
    // total to 4.
    mTask.Run(0.016f);
    EXPECT_EQ(2u, stats->mCurrentTeamStats[1].mPlayerTotalStats.mNumButtonPresses);
}

TEST_F(FrontEndTaskTest, InGameFrontEndAndScenesInOrderAndLoadingFramesDiscarded)
{
    FETempDisc disc;
    disc.Write("art/fe/menu.fen", CompileLayout("presentation P\n  slide S start=0 duration=1\n    layer L\n"));
    FEResourceManager::CreateInstance();
    FESceneManager::CreateInstance();
    GameSceneManager::CreateInstance();
    FESceneManager::QueueScenePush(new BaseSceneHandler(), "art/fe/menu.fen");
    FESceneManager::s_pInstance->ForceImmediateStackProcessing();
    // Lets the queued load finish, so that the first traced frame has a scene ready to draw.
    FEResourceManager::s_pInstance->Run(0.0f);
    // Opened after the set-up so that the resource manager's run above is not in the expected
    // list.
    ScopedCallTrace trace;
    SetState(GAMESTATE_PLAY);
    mTask.Run(0.02f);
    // The scene is updated (with its input grant) and then drawn.
    const std::vector<std::string> want = {"FEInput::Update", "FrontEnd::Update", "FEResourceManager::Run",
                                           "FEInput::EnableInputIfSceneHasFocus", "FERender::RenderScene"};
    // The whole list is compared, so an extra call such as a discarded frame fails the test as
    // surely as a wrong order.
    EXPECT_EQ(want, TraceNames());

    // In the front end the in-game front end is left alone; a scene still loading discards the frame.
    zkCallTrace::Clear();
    SetState(GAMESTATE_FRONT_END);
    // Keeps the second scene's load from completing. The discard count adds up from the last
    // Clear: 1 while held, 2 on the frame after the release, and still 2 once the scene is ready.
    FEResourceManager::s_bHoldHandles = true;
    FESceneManager::QueueScenePush(new BaseSceneHandler(), "art/fe/menu.fen");
    mTask.Run(0.02f);
    EXPECT_EQ(0u, zkCallTrace::CountOf("FrontEnd::Update"));
    EXPECT_EQ(1u, zkCallTrace::CountOf("glDiscardFrame"));
    FEResourceManager::s_bHoldHandles = false;
    mTask.Run(0.02f); // the scene's own handle costs a frame
    EXPECT_EQ(2u, zkCallTrace::CountOf("glDiscardFrame"));
    mTask.Run(0.02f);
    EXPECT_EQ(2u, zkCallTrace::CountOf("glDiscardFrame"));
    // One pop for each of the two pushes, carried out while the disc and the managers still exist.
    FESceneManager::s_pInstance->QueueScenePop();
    FESceneManager::s_pInstance->QueueScenePop();
    FESceneManager::s_pInstance->ForceImmediateStackProcessing();
}

TEST_F(FrontEndTaskTest, MemorySnapshotsOnlyInTheMatchWithTheKey)
{
    ScopedCallTrace trace;
    SetState(GAMESTATE_PLAY);
    mTask.Run(0.02f);
    // SetUp emptied the config, so the key is there because the first run in play added it, and
    // the zero count shows that its default is off.
    EXPECT_TRUE(Config::Global().Exists("domemsnapshot"));
    EXPECT_EQ(0u, zkCallTrace::CountOf("TakeGameMemSnapshot::Update"));
    Config::Global().Set("domemsnapshot", true);
    mTask.Run(0.02f);
    SetState(GAMESTATE_FRONT_END);
    mTask.Run(0.02f);
    // Of the three runs only the second counts: the first had the key off, and the third had it on
    // but was in the front end.
    EXPECT_EQ(1u, zkCallTrace::CountOf("TakeGameMemSnapshot::Update"));
}
