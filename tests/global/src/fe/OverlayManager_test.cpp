// The overlay stack: the score display's timed and immediate slides, the overlays' visibility by game state, and
// the match's events.
#include "FrontEndFixtures.h"

#include "global/src/db/Cup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/overlay/HUDOverlay.h"
#include "global/src/fe/overlay/SummaryOverlay.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/TestTeams.h"

namespace {

// The fixture keeps two overlays at the bottom of the stack: the captions in slot 0 and the score
// display in slot 1. Tests rely on this order, so whatever the end of a match adds is found in
// slot 2.
class OverlayManagerTest : public InMatchFrontEndTest {
protected:
    void SetUp() override
    {
        InMatchFrontEndTest::SetUp();
        for (const char* file : {"art/fe/ingame_text.fen", "art/fe/goal_overlay.fen", "art/fe/summary.fen",
                                 "art/fe/pausemenu_v3.fen", "art/fe/winner.fen"})
            Package(file);
        std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/layouts/hud.txt");
        std::stringstream layout;
        layout << in.rdbuf();
        mDisc.Write("art/fe/hud.fen", CompileLayout(layout.str(), "hud"));
        CreateTestTeams();
        Overlays()->Push(OVERLAY_TEXT, SCREEN_NOTHING, false);
        // The stack owns the score display; this pointer is only a typed view of it and must not
        // be used once the stack has been drained.
        mpHud = static_cast<HUDOverlay*>(Overlays()->Push(OVERLAY_HUD, SCREEN_NOTHING, false));
        zkCapturePrints quiet; // the captain icons' bundle is not on this disc
        Process();
    }
    void TearDown() override
    {
        // The stack is emptied first, while the teams that the score display reads still exist.
        Drain();
        DestroyTestTeams();
        InMatchFrontEndTest::TearDown();
    }
    static void Goal(u16 type)
    {
        // The record is filled in between posting and dispatching, because the handlers read the
        // goal type during DispatchEvents.
        if (GoalScoredData* goal = PostGameEvent<GoalScoredData>(GE_GOAL_SCORED))
            goal->uGoalType = type;
        g_pEventManager->DispatchEvents();
    }
    // The score display's slide as the overlay stack left it.
    bool SlidIn() const
    {
        // Both halves must agree: the display's own flag and the slide that is really active. A
        // flag that is set without the slide having changed counts as not slid in, and so does a
        // display with no active slide.
        const TLSlide* slide = mpHud->m_pFEPresentation->m_pActiveSlide;
        return mpHud->mIsHUDSlideIn && slide != nullptr && std::string(slide->m_szName) == "IN";
    }
    // Updates the stack for `seconds` of frames.
    static void Run(float seconds)
    {
        // The loop rounds up to whole frames of 1/64 s: 0.2 s gives 13 updates (0.203 s) and 0.1 s
        // gives 7 (0.109 s).
        for (float t = 0.0f; t < seconds; t += kDt)
            Overlays()->Update(kDt);
    }

    HUDOverlay* mpHud = nullptr;
};

} // namespace

TEST_F(OverlayManagerTest, TheKickOffSlideInWaitsThroughAPause)
{
    Post(GE_KICKOFF_RESET_DONE);
    EXPECT_TRUE(mpHud->m_bVisible);
    // The state is written straight into the task manager, so no transition runs and only the
    // stack's own timer is tested. A full second in the menu must not use up any of the delay that
    // the kick-off reset started.
    zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_INGAME_MENU;
    Run(1.0f);
    EXPECT_FALSE(SlidIn());
    zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_PLAY;
    // After 13 frames of play the slide is still pending, and after 7 more, about 0.31 s in all,
    // it has happened. Had the second spent in the menu counted, the display would already be in
    // at the first check.
    Run(0.2f);
    EXPECT_FALSE(SlidIn());
    Run(0.1f);
    EXPECT_TRUE(SlidIn());
    EXPECT_TRUE(Overlays()->mIsHUDSlideIn);
    // The time is planted by hand, so that a slide started again during the next second would show
    // up as a changed value.
    mpHud->m_pFEPresentation->m_fCurrentTime = 0.5f;
    Run(1.0f);
    EXPECT_EQ(0.5f, mpHud->m_pFEPresentation->m_fCurrentTime) << "slid in once: the slide is not restarted";
}

TEST_F(OverlayManagerTest, ShotsToScoreSlowMotionAndGoals)
{
    zkCapturePrints prints;
    // The overlay stack and the score display each keep a slide-in flag. Both are set here, so
    // that each step starts from a state in which the two agree.
    auto slideIn = [this] {
        Overlays()->mIsHUDSlideIn = true;
        mpHud->SetSlideIn();
    };
    slideIn();
    Post(GE_PERFECT_PASS_OVER); // without its start
    EXPECT_EQ(0.0f, Overlays()->mHUDDelay);
    // The start slides the display out at once, while the matching end only arms a delay of one
    // second. The same end event a few lines earlier armed nothing, because no slow motion had
    // begun.
    Post(GE_SLOW_MOTION_STARTS);
    EXPECT_FALSE(SlidIn());
    Post(GE_PERFECT_PASS_OVER);
    EXPECT_EQ(1.0f, Overlays()->mHUDDelay);

    // Goals of a shot to score keep the display where it is; others slide it out. Each goal's count becomes
    // the display's target.
    struct Case {
        u16 mType;
        bool mbStaysIn;
    };
    // The count runs on through the cases, so the away score goes 1, 2, 3, 4 and each goal has a
    // target of its own. A target left over from the case before would fail the check.
    int goals = 0;
    for (const Case& c : {Case{SHOOT_TO_SCORE, true}, Case{CAPTAIN_SHOOT_TO_SCORE, true}, Case{NORMAL_SHOT, false},
                          Case{OWN_GOAL, false}}) {
        slideIn();
        // The score is raised before the event goes out, because the handler takes the display's
        // target from the team.
        g_pTeams[1]->m_nScore = ++goals;
        Goal(c.mType);
        EXPECT_EQ(c.mbStaysIn, SlidIn()) << c.mType;
        EXPECT_EQ(goals, mpHud->mNewScore[1]) << c.mType;
    }

    // After a goal the end of a shot to score does not slide the display in, until the next kick-off.
    Overlays()->mIsHUDSlideIn = false;
    // The display is put out by hand, so that a slide caused by the next event can be seen. The
    // last case's goal still holds that slide back.
    mpHud->SetSlideOut();
    Post(GE_SHOOT_TO_SCORE_OVER);
    EXPECT_FALSE(SlidIn());
    // The reset ends the hold left by the goal and also arms the timed slide. The next event then
    // slides the display in without a single update of the stack, which shows that it does not
    // wait for the timer.
    Post(GE_KICKOFF_RESET_DONE);
    EXPECT_EQ(0.5f, mpHud->mScoreUpdateDelay[1]) << "the kick-off reset starts the count-up";
    Post(GE_SHOOT_TO_SCORE_OVER);
    EXPECT_TRUE(SlidIn());
    EXPECT_EQ(0.0f, Overlays()->mHUDDelay) << "the immediate slide cancels the timed one";
    // Each goal above carried its record, so the handler had no reason to print an error; the next
    // test covers the goal that has none.
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
}

TEST_F(OverlayManagerTest, AGoalWithoutItsRecordStillCounts)
{
    zkCapturePrints prints;
    Overlays()->mIsHUDSlideIn = true;
    mpHud->SetSlideIn();
    g_pTeams[0]->m_nScore = 1;
    // The event is posted without data, so the handler cannot learn the goal's type. It prints an
    // error, still takes over the new score, leaves the display where it is and sets the goal
    // flag.
    Post(GE_GOAL_SCORED);
    EXPECT_EQ(1, mpHud->mNewScore[0]);
    EXPECT_TRUE(SlidIn());
    Post(GE_SHOOT_TO_SCORE_OVER);
    Overlays()->mIsHUDSlideIn = false;
    mpHud->SetSlideOut();
    Post(GE_SHOOT_TO_SCORE_OVER);
    EXPECT_FALSE(SlidIn()) << "the goal flag is set";
    EXPECT_NE(std::string::npos, prints.Take().find("Error: Trying to get event data on event with none!"));
}

TEST_F(OverlayManagerTest, TheEndOfTheMatchShowsTheSummary)
{
    ScopedCallTrace trace;
    Overlays()->mIsHUDSlideIn = true;
    mpHud->SetSlideIn();
    // Scores other than zero are planted, so that the checks for zero below prove a reset and not
    // merely an untouched display.
    mpHud->mScore[0] = mpHud->mNewScore[0] = 3;
    Post(GE_PRESENTATION_ENDED);
    ASSERT_EQ((std::vector<SceneList>{OVERLAY_TEXT, OVERLAY_HUD, OVERLAY_SUMMARY}), OverlayStack());
    EXPECT_EQ(1, static_cast<SummaryOverlay*>(Overlays()->mBaseSceneHandlerStack[2])->mButtonState);
    EXPECT_FALSE(SlidIn());
    EXPECT_EQ(1u, zkCallTrace::CountOf("Presentation::StopOverlay"));
    EXPECT_EQ(0, mpHud->mScore[0]);
    EXPECT_EQ(0, mpHud->mNewScore[0]);
    EXPECT_STREQ("FE_Game_Over", AudioLoader::s_pLastFEStream);
}

TEST_F(OverlayManagerTest, TheEndOfACupsFinalShowsTheWinnerBeforeTheSummary)
{
    struct Case {
        eGameModes mMode;
        s16 mRound;
        SceneList mShown;
    };
    // Only a cup's final and its super team match lead to the winner. Round 2, the semi-final and
    // a friendly go straight to the summary.
    const Case cases[] = {
        {GM_FRIENDLY, 0, OVERLAY_SUMMARY},
        {GM_VORGATH_CUP, 2, OVERLAY_SUMMARY},
        {GM_VORGATH_CUP, BaseCup::kRoundSemiFinal, OVERLAY_SUMMARY},
        {GM_VORGATH_CUP, BaseCup::kRoundFinal, OVERLAY_WINNER},
        {GM_VORGATH_CUP, BaseCup::kRoundSuperTeamMatch, OVERLAY_WINNER},
        {GM_SUPER_TONIC_CUP, BaseCup::kRoundFinal, OVERLAY_WINNER},
    };
    for (const Case& c : cases) {
        GameInfoManager::s_pInstance->SetMode(c.mMode);
        // A friendly may have no current cup, hence the test for null. The round has to be in
        // place before the event, since the handler chooses the overlay from it.
        if (BaseCup* cup = GameInfoManager::s_pInstance->mCurrentCup)
            cup->mRoundNumber = c.mRound;
        ScopedCallTrace trace;
        zkCapturePrints quiet; // the winner's pictures are not on this disc
        Post(GE_PRESENTATION_ENDED);
        EXPECT_EQ((std::vector<SceneList>{OVERLAY_TEXT, OVERLAY_HUD, c.mShown}), OverlayStack())
            << "mode " << c.mMode << ", round " << c.mRound;
        // Takes off the overlay this case added, so that the next one starts again from the
        // captions and the score display.
        Overlays()->Pop();
        Process();
    }
}

TEST_F(OverlayManagerTest, TheTradeShowDemoOnlyResets)
{
    int resets = 0;
    // The hook's lambda captures nothing, so it reaches the local count through a static pointer,
    // which is set again on every run.
    static int* s_resets = nullptr;
    s_resets = &resets;
    OverlayManager::s_pRequestConsoleReset = [] { ++*s_resets; };
    g_kiosk_Build = true;
    GameInfoManager::s_pInstance->SetMode(GM_DEMO);
    ScopedCallTrace trace;
    Post(GE_PRESENTATION_ENDED);
    // The build flag and the hook are globals that outlive the fixture, so both are put back
    // before the test ends.
    g_kiosk_Build = false;
    OverlayManager::s_pRequestConsoleReset = nullptr;
    EXPECT_EQ(1, resets);
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_TEXT, OVERLAY_HUD}), OverlayStack());
    // The trade-show branch leaves before the ordinary end-of-match steps: nothing is pushed and
    // the presentation's overlay is not stopped.
    EXPECT_EQ(0u, zkCallTrace::CountOf("Presentation::StopOverlay"));
}

TEST_F(OverlayManagerTest, OverlaysFollowTheGameState)
{
    BaseSceneHandler* text = Overlays()->mBaseSceneHandlerStack[0]; // the captions: play only, as first made
    text->SetVisible(true);
    mpHud->SetVisible(true);
    // The transition hides each overlay whose mask lacks the new state and remembers whether it
    // was showing. The way back restores what was remembered instead of showing everything.
    Overlays()->HandleStateTransition(GAMESTATE_PLAY, GAMESTATE_INGAME_MENU);
    EXPECT_FALSE(mpHud->m_bVisible);
    EXPECT_FALSE(text->m_bVisible);
    Overlays()->HandleStateTransition(GAMESTATE_INGAME_MENU, GAMESTATE_PLAY);
    EXPECT_TRUE(mpHud->m_bVisible);
    EXPECT_TRUE(text->m_bVisible);

    // Hidden before the menu: stays hidden after it.
    mpHud->SetVisible(false);
    Overlays()->HandleStateTransition(GAMESTATE_PLAY, GAMESTATE_INGAME_MENU);
    Overlays()->HandleStateTransition(GAMESTATE_INGAME_MENU, GAMESTATE_PLAY);
    EXPECT_FALSE(mpHud->m_bVisible);

    // By id: the mask decides unless forced; the demo handles the score display only.
    zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_INGAME_MENU;
    // The second argument is the wish and the third forces it. In the menu state the mask refuses
    // the unforced request, while the forced one goes through.
    Overlays()->SetVisible(OVERLAY_HUD, true, false);
    EXPECT_FALSE(mpHud->m_bVisible);
    Overlays()->SetVisible(OVERLAY_HUD, true, true);
    EXPECT_TRUE(mpHud->m_bVisible);
    GameInfoManager::s_pInstance->SetMode(GM_DEMO);
    Overlays()->SetVisible(OVERLAY_TEXT, false, true);
    EXPECT_TRUE(text->m_bVisible);
    Overlays()->SetVisible(OVERLAY_HUD, false, true);
    EXPECT_FALSE(mpHud->m_bVisible);
}
