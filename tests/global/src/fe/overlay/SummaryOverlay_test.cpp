// The match summary: the figures copied when it opens and written into both columns, the end-of-match A (the
// post-game menu in a friendly, the front end otherwise), the pause context's B of the pausing pad only, and the
// in-game menu state that holds A and the triggers.
#include "global/src/fe/overlay/SummaryOverlay.h"

#include "OverlayFixtures.h"
#include "engine/global/src/fe/FEFinder.h"
#include "global/src/fe/FESlideMenu.h"
#include "global/src/fe/PauseMenuScene.h"

namespace {

// Open pushes a summary for a given context, Press feeds it one update of a pad's buttons, and
// Cell reads the page on show. The tests compare those cells, the page index and the overlay
// stack, with Accepts telling whether a press was taken.
class SummaryOverlayTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        Layout("summary");
        Layout("post_game_menu_v2");
        // The pause menu is needed by the test that returns to it from the statistics.
        Package("art/fe/pausemenu_v3.fen");
        Sounds("sfx_accept = WORLDSFX_FE_DENY\n");
        FrontEnd::m_feStateCurrent = eFE_END_GAME;
    }
    SummaryOverlay* Open(SceneList scene, ButtonComponent::ButtonState buttons, eFEINPUT_PAD pad = FE_ALL_PADS)
    {
        // Pushed directly and not through PushOverlay, because the buttons and the controlling pad
        // have to be set between the push and Process, which carries it out.
        auto* summary = dynamic_cast<SummaryOverlay*>(Overlays()->Push(scene, SCREEN_NOTHING, false));
        if (summary == nullptr)
            return nullptr;
        summary->mButtonState = buttons;
        summary->m_controllingInput = pad;
        zkCapturePrints prints;
        Process();
        EXPECT_TRUE(NoErrors(prints.Take()));
        // One update without input, so that a test's first press does not fall on the summary's
        // first frame.
        summary->Update(kDt);
        return summary;
    }
    // One update with `buttons` just pressed on `pad`.
    void Press(SummaryOverlay* summary, int pad, u32 buttons)
    {
        // The button counts as just pressed for exactly one update; clearing it keeps a later
        // update from taking it again.
        mPads[pad].mJustPressed = buttons;
        summary->Update(kDt);
        mPads[pad].mJustPressed = 0;
    }
    static std::string Cell(SummaryOverlay* summary, int side, const char* name)
    {
        // The lookup starts at the slide menu's active slide, so it reads the page now displayed.
        auto* column = FEFinder<TLComponentInstance>::Find(summary->mSlideMenu->m_pMenuComp->GetActiveSlide(),
                                                           SUMMARY_COL_NAMES[side]);
        return column != nullptr ? Narrow(Shown(FEFinder<TLTextInstance>::Find(column->GetActiveSlide(), name)))
                                 : "(no column)";
    }
    // Counts every world sound played by name, so zero means that a press made no sound at all.
    static u32 Accepts() { return zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"); }
};

} // namespace

TEST_F(SummaryOverlayTest, ShowsTheFiguresAsTheyStoodWhenItOpened)
{
    PlayerStats& home = StatsTracker::Instance()->mCurrentTeamStats[0].mPlayerTotalStats;
    home.mRecordType = TEAM_ZIBBO;
    StatsTracker::Instance()->mCurrentTeamStats[1].mPlayerTotalStats.mRecordType = TEAM_BRUMM;
    home.mNumGoalsFor = 3;
    home.mNumShotsOnGoal = 9;
    home.mNumHitsMade = 4;
    home.mNumSteals = 2;
    home.mNumSTSAttempts = 1;
    home.mNumPerfectPasses = 12;
    SummaryOverlay* summary = Open(OVERLAY_SUMMARY, ButtonComponent::BS_A_ONLY);
    ASSERT_NE(nullptr, summary);
    // The cells must still show 3, which proves that the summary works from its own copy and not
    // from the live statistics.
    home.mNumGoalsFor = 7; // after the summary opened
    ASSERT_NE(nullptr, summary->mSlideMenu);
    EXPECT_EQ(1, summary->mSlideMenu->m_size) << "the match page only";
    // The columns follow SUMMARY_ROW_NAMES: goals, shots, hits, steals, STS attempts and perfect
    // passes. Side 1 has no figures set and must show "0", not an empty cell.
    const char* const want[2][6] = {{"3", "9", "4", "2", "1", "12"}, {"0", "0", "0", "0", "0", "0"}};
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(want[side][row], Cell(summary, side, SUMMARY_ROW_NAMES[row])) << side << " " << row;
    EXPECT_EQ("Zibbo", Cell(summary, 0, "TEAM"));
    EXPECT_EQ("Brumm", Cell(summary, 1, "TEAM"));
    auto* title = FEFinder<TLTextInstance>::Find(summary->mSlideMenu->m_pMenuComp->GetActiveSlide(), "Title");
    EXPECT_EQ(Loc("match_summary"), Shown(title));
    auto* buttons = FEFinder<TLComponentInstance>::Find(summary->m_pFEPresentation, "Slide1", "Layer", "buttons");
    EXPECT_STREQ("a", Active(buttons));

    // A trigger redisplays the one page.
    Press(summary, 0, 0x20);
    // The index moves from 0 to 1 although there is one page, so the cell is read again to show
    // that the same figures are still there.
    EXPECT_EQ(1, summary->mCurrentSummaryIndex);
    EXPECT_EQ("3", Cell(summary, 0, "LINE_0"));
}

TEST_F(SummaryOverlayTest, AFriendlysAOpensThePostGameMenuInItsPlace)
{
    SummaryOverlay* summary = Open(OVERLAY_SUMMARY, ButtonComponent::BS_A_ONLY);
    ASSERT_NE(nullptr, summary);
    Press(summary, 3, 0x200); // B does nothing
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_SUMMARY}), OverlayStack());
    EXPECT_EQ(0u, Accepts());
    Press(summary, 3, 0x100);
    EXPECT_EQ((std::vector<SceneList>{IGSCENE_PAUSE_POST_GAME}), OverlayStack());
    // Exactly one: the ignored B before it made no sound.
    EXPECT_EQ(1u, Accepts());
}

TEST_F(SummaryOverlayTest, ACupsAReturnsToTheFrontEnd)
{
    GameInfoManager::Instance()->SetMode(GM_TONIC_CUP);
    SummaryOverlay* summary = Open(OVERLAY_SUMMARY, ButtonComponent::BS_A_ONLY);
    ASSERT_NE(nullptr, summary);
    Press(summary, 0, 0x100);
    // Leaving is only requested here, which is why the summary is still on the stack below.
    EXPECT_EQ(static_cast<u32>(GAMESTATE_FRONT_END), zkTaskManager::m_pInstance->m_PendingState);
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_SUMMARY}), OverlayStack());
    EXPECT_EQ(1u, Accepts());
}

TEST_F(SummaryOverlayTest, AnInGameMenuHoldsAAndTheTriggers)
{
    SummaryOverlay* summary = Open(OVERLAY_SUMMARY, ButtonComponent::BS_A_ONLY);
    ASSERT_NE(nullptr, summary);
    // Set after opening, as when a menu comes up over a summary that is already on show.
    FrontEnd::m_feStateCurrent = eFE_PROCESS_MENU_INPUT;
    // A and a trigger go down in the same update, so neither may slip through while the other is
    // held back.
    Press(summary, 0, 0x100 | 0x40);
    Press(summary, 0, 0x20);
    EXPECT_EQ(0, summary->mCurrentSummaryIndex);
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_SUMMARY}), OverlayStack());
    EXPECT_EQ(0u, Accepts());
}

TEST_F(SummaryOverlayTest, FromThePauseMenuOnlyThePausingPadsBReturns)
{
    // The same state that holds the input of an end-of-match summary; opened from the pause menu,
    // the summary has to work in it.
    FrontEnd::m_feStateCurrent = eFE_PROCESS_MENU_INPUT;
    // FE_PAD2_ID is mPads[1], so index 1 is the pausing pad in the presses below.
    SummaryOverlay* summary = Open(OVERLAY_SUMMARY_PAUSE, ButtonComponent::BS_B_ONLY, FE_PAD2_ID);
    ASSERT_NE(nullptr, summary);
    auto* title = FEFinder<TLTextInstance>::Find(summary->mSlideMenu->m_pMenuComp->GetActiveSlide(), "Title");
    EXPECT_EQ(Loc("statistics"), Shown(title));
    Press(summary, 2, 0x40); // another pad's trigger
    EXPECT_EQ(0, summary->mCurrentSummaryIndex);
    Press(summary, 1, 0x40); // the pause context steps pages in the menu state
    // One step back from page 0 wraps round to index 3.
    EXPECT_EQ(3, summary->mCurrentSummaryIndex);
    // Each press is wrong in one way: B on another pad, then A on the pausing pad. Neither may
    // close the summary.
    Press(summary, 0, 0x200);
    Press(summary, 1, 0x100);
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_SUMMARY_PAUSE}), OverlayStack());
    Press(summary, 1, 0x200);
    ASSERT_EQ((std::vector<SceneList>{IGSCENE_PAUSE}), OverlayStack());
    auto* pause = dynamic_cast<PauseMenuScene*>(Overlays()->mBaseSceneHandlerStack[0]);
    ASSERT_NE(nullptr, pause);
    // The pause menu on the stack is a new one, and the summary has to pass this flag on to it.
    EXPECT_TRUE(pause->mStartAnimAtEnd);
}
