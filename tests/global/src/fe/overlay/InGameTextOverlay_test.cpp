// The in-game captions: a requested caption becomes current at the next update with its states, the goal caption
// hides the overlay, a repeated request restarts nothing, and the winner caption's texts, faces, statistics and A.
#include "global/src/fe/overlay/InGameTextOverlay.h"

#include "OverlayFixtures.h"
#include "engine/global/src/fe/FEFinder.h"
#include "global/src/fe/overlay/SummaryOverlay.h"

namespace {

// Tests request captions through the overlay manager and then update the overlay, because a
// request alone changes nothing on screen.
class InGameTextOverlayTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        Layout("ingame_text");
        Layout("summary");
        zkCapturePrints prints;
        mpText = PushOverlay<InGameTextOverlay>(OVERLAY_TEXT);
        EXPECT_TRUE(NoErrors(prints.Take()));
        ASSERT_NE(nullptr, mpText);
        // Requests go to the manager's mInGameTextOverlay, so it must be the overlay pushed here,
        // or the tests would be watching the wrong one.
        ASSERT_EQ(mpText, Overlays()->mInGameTextOverlay);
    }
    // Requests the winner caption with the overlay visible and makes it current.
    void Winner(int home, int away)
    {
        // The score comes first, because the caption writes its texts and counts the win when the
        // update makes it current. The game state is one of those in which the winner caption
        // shows.
        Score(home, away);
        mpText->mWasLastVisible = true;
        zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_INGAME_MENU;
        Overlays()->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_WINNER);
        mpText->Update(kDt);
    }
    TLTextInstance* WinnerText(const char* name) const
    {
        return FEFinder<TLTextInstance>::Find(mpText->m_pFEPresentation, "WINNER!", "Layer", name);
    }
    TLComponentInstance* Face(const char* name) const
    {
        return FEFinder<TLComponentInstance>::Find(mpText->m_pFEPresentation, "WINNER!", "Layer", name);
    }

    InGameTextOverlay* mpText = nullptr;
};

} // namespace

TEST_F(InGameTextOverlayTest, StartsHiddenWithNoCaption)
{
    EXPECT_FALSE(mpText->m_bVisible);
    EXPECT_EQ(SLIDE_NAME_INVALID, mpText->mCurrentSlideName);
    EXPECT_EQ(0x2u, mpText->mVisibilityMask);
    // The table is read by caption number, so row n must describe caption n. Each row's slide must
    // also exist in the layout under exactly that name.
    for (int kind = 0; kind < NUM_SLIDE_NAMES; ++kind) {
        EXPECT_EQ(kind, IGTTable[kind].mOverlayEnum);
        EXPECT_NE(nullptr, FEFinder<TLSlide>::Find(mpText->m_pFEPresentation, IGTTable[kind].mSlideName))
            << IGTTable[kind].mSlideName;
    }
}

TEST_F(InGameTextOverlayTest, AReplayOverShootSwitchesAtTheNextUpdate)
{
    mpText->mWasLastVisible = true;
    Overlays()->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_SHOOT);
    mpText->Update(kDt);
    EXPECT_STREQ("Shoot!", Active(mpText->m_pFEPresentation));
    EXPECT_TRUE(mpText->m_bVisible) << "play is among the shoot caption's states";
    // Lets the shoot caption play for a while, so that time 0 after the switch can only come from
    // a restart.
    for (int i = 0; i < 10; ++i)
        mpText->Update(kDt);

    // The request is only noted down: slide and current caption are still those of the shoot
    // caption until the next update.
    Overlays()->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_REPLAY);
    EXPECT_STREQ("Shoot!", Active(mpText->m_pFEPresentation));
    EXPECT_EQ(SLIDE_NAME_TEXT_SHOOT, mpText->mCurrentSlideName);
    mpText->Update(kDt);
    EXPECT_STREQ("REPLAY", Active(mpText->m_pFEPresentation));
    EXPECT_EQ(0.0f, mpText->m_pFEPresentation->m_fCurrentTime) << "the caption starts from time 0";
    EXPECT_EQ(0x10u, mpText->mVisibilityMask);
    // The caption's states hide the overlay, but mWasLastVisible keeps the wish to be visible. The
    // two must stay separate for the overlay to come back in a fitting state.
    EXPECT_FALSE(mpText->m_bVisible) << "not in the replay state";
    EXPECT_TRUE(mpText->mWasLastVisible);
}

TEST_F(InGameTextOverlayTest, TheGoalCaptionHidesAndRemembers)
{
    mpText->SetVisible(true);
    // Set to false first, so that the true value found later must have been written by the goal
    // caption as it hid the overlay.
    mpText->mWasLastVisible = false;
    Overlays()->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_GOAL);
    mpText->Update(kDt);
    EXPECT_FALSE(mpText->m_bVisible);
    EXPECT_TRUE(mpText->mWasLastVisible);
    EXPECT_EQ(0u, mpText->mVisibilityMask);
}

TEST_F(InGameTextOverlayTest, ARepeatedRequestDoesNotRestartTheCaption)
{
    Overlays()->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_PAUSE);
    mpText->Update(kDt);
    // The first update makes the caption current and these play 20/64 = 0.31 s of it, which is
    // what the 0.2 s check relies on.
    for (int i = 0; i < 20; ++i)
        mpText->Update(kDt);
    const float played = mpText->m_pFEPresentation->m_fCurrentTime;
    ASSERT_LT(0.2f, played);
    Overlays()->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_PAUSE);
    EXPECT_EQ(played, mpText->m_pFEPresentation->m_fCurrentTime);
    EXPECT_STREQ("Pause", Active(mpText->m_pFEPresentation));
    zkCapturePrints prints;
    // NUM_SLIDE_NAMES is 8, the first number past the table. Such a request is reported and
    // dropped, and the pending caption stays as it was.
    mpText->SetSlide(static_cast<OverlaySlideName>(NUM_SLIDE_NAMES));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: caption 8 does not exist"));
    EXPECT_EQ(SLIDE_NAME_TEXT_PAUSE, mpText->mPendingSlideName);
}

TEST_F(InGameTextOverlayTest, TheWinnerCaptionWritesScoreNameAndFaces)
{
    // The teams are changed before the caption is requested, so names and faces have to come from
    // the teams at that moment.
    GameInfoManager::Instance()->SetTeam(0, TEAM_VESSA);
    GameInfoManager::Instance()->SetTeam(1, TEAM_ZIBBO);
    Winner(3, 1);
    EXPECT_TRUE(mpText->m_bVisible);
    EXPECT_EQ("3 - 1", Narrow(Shown(WinnerText("Score"))));
    EXPECT_EQ("Vessa wins!", Narrow(Shown(WinnerText("name"))));
    EXPECT_STREQ("VESSA", Active(Face("left_face")));
    EXPECT_STREQ("ZIBBO", Active(Face("right_face")));
}

TEST_F(InGameTextOverlayTest, ZibbosNameTakesOneSpace)
{
    Winner(0, 2); // side 1 is Brumm
    EXPECT_EQ("Brumm wins!", Narrow(mpText->mWinnerBuffer));
    // Another caption has to come in between, because requesting the current one again restarts
    // nothing and the second result would not be written.
    Overlays()->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_PAUSE);
    mpText->Update(kDt);
    Winner(2, 0); // side 0 is Zibbo
    // Zibbo's text has two spaces before "wins!" where Brumm's has one.
    EXPECT_EQ("Zibbo  wins!", Narrow(mpText->mWinnerBuffer));
}

TEST_F(InGameTextOverlayTest, TheWinIsCountedOnceAndATieNotAtAll)
{
    StatsTracker* stats = StatsTracker::Instance();
    // A friendly: the winner's games-won counter.
    Winner(1, 2);
    // With 1-2 the win belongs to side 1, so side 0 must stay at 0.
    EXPECT_EQ(0, stats->mNumGamesWon[0]);
    EXPECT_EQ(1, stats->mNumGamesWon[1]);
    // A tie shows the caption but counts nothing (it would credit side 1 with a win).
    Overlays()->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_PAUSE);
    mpText->Update(kDt);
    // The caption is shown again for the tie, so the counter still being 1 means the tie was
    // skipped, not that the caption failed to run.
    Winner(2, 2);
    EXPECT_EQ("2 - 2", Narrow(mpText->mScoresBuffer));
    EXPECT_EQ(1, stats->mNumGamesWon[1]);
    EXPECT_EQ(0, stats->mCurrentTeamStats[1].mNumWins);

    // A cup match won in golden-goal overtime.
    GameInfoManager::Instance()->SetMode(GM_TONIC_CUP);
    // The overtime state must be set before the caption becomes current, because it decides
    // whether the loser gets an overtime loss or a normal one.
    mpGame->m_eGameState = cGame::GS_OVERTIME;
    Overlays()->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_PAUSE);
    mpText->Update(kDt);
    Winner(3, 2);
    // In a cup the result goes to the team statistics and the games-won counter of the friendly
    // stays untouched. The loser's entry counts as an overtime loss and not as a normal loss too.
    EXPECT_EQ(1, stats->mCurrentTeamStats[0].mNumWins);
    EXPECT_EQ(1, stats->mCurrentTeamStats[1].mNumOTLosses);
    EXPECT_EQ(0, stats->mCurrentTeamStats[1].mNumLosses);
    EXPECT_EQ(0, stats->mNumGamesWon[0]);
}

TEST_F(InGameTextOverlayTest, AOpensTheSummaryOnlyWhileVisible)
{
    Winner(2, 1);
    mpText->SetVisible(false);
    // The press stays set over both updates, so the overlay's visibility is the only difference
    // between them. It comes from the third pad, which shows that A is not limited to the first
    // one.
    mPads[2].mJustPressed = 0x100;
    mpText->Update(kDt);
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_TEXT}), OverlayStack());
    mpText->SetVisible(true);
    mpText->Update(kDt);
    mPads[2].mJustPressed = 0;
    ASSERT_EQ((std::vector<SceneList>{OVERLAY_TEXT, OVERLAY_SUMMARY}), OverlayStack());
    // The summary lies above the caption overlay, at index 1. The cast also confirms that the
    // scene there really is a SummaryOverlay.
    auto* summary = dynamic_cast<SummaryOverlay*>(Overlays()->mBaseSceneHandlerStack[1]);
    ASSERT_NE(nullptr, summary);
    EXPECT_EQ(ButtonComponent::BS_A_ONLY, summary->mButtonState);
    EXPECT_FALSE(mpText->m_bVisible);
}
