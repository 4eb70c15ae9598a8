// The custom tournament's team set-up over the default disc's layout and the real game database, in scripted
// frames of 1/64 s: the rows and their scrolling, the random fill, the captain and sidekick choice with the
// grid's locks, the checks of Start and the tournament it builds.
#include "global/src/fe/cup/TournTeamSetupSceneV2.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/db/Cup.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/ICaptainGridComponent.h"
#include "global/src/fe/ISidekickGridComponent.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/friendly/ScreenFixtures.h"

#include <set>

namespace {

using namespace chooser;

// Start opens the screen on a new tournament and runs it to STATE_SCROLLING. From there A leads to
// STATE_CAPTAIN and then STATE_SIDEKICK, and the second choice returns to STATE_SCROLLING; Choose
// walks that path for one team.
class TournTeamSetupSceneV2Test : public SetupScreenTest {
protected:
    void SetUp() override
    {
        SetupScreenTest::SetUp();
        // Created after the base fixture is up but destroyed only after its TearDown, so the
        // tracker still exists while the base fixture is taken down.
        StatsTracker::CreateInstance();
        mDisc.Write("art/fe/custom_tournament_capt_chooser.fen",
                    CompileLayout(DiscLayout("custom_tournament_capt_chooser"), "custom_tournament_capt_chooser"));
        // The default generator gets a fixed seed, so a random fill draws the same teams on every
        // run.
        zkSetRandomSeed(1234, &zkDefaultSeed);
    }
    void TearDown() override
    {
        SetupScreenTest::TearDown();
        StatsTracker::DestroyInstance();
    }
    // The screen of a fresh tournament, past its entry slide.
    TournTeamSetupSceneV2* Start(eTournamentMode mode, int teams)
    {
        // As the main menu leaves it: no cup of the mode's (ConstructCup frees the tournament's old cup).
        Info()->SetMode(GM_FRIENDLY);
        // The kind, team count and games are written before ConstructCup, which builds the cup
        // from them; the screen is opened only once that cup exists.
        CustomTournament& tournament = Info()->mCustomTournamentInfo;
        tournament.m_tournMode = mode;
        tournament.m_numTeams = static_cast<u8>(teams);
        tournament.m_numGamesPerTeam = 1;
        EXPECT_NE(nullptr, tournament.ConstructCup());
        auto* screen = Open<TournTeamSetupSceneV2>(SCENE_TOURN_SETTEAMS);
        EXPECT_NE(nullptr, screen);
        // The entry slide gets at most 64 frames, one second, to finish; the check after the loop
        // fails if it is still playing.
        for (int i = 0; i < 64 && screen != nullptr && screen->mCurrentState == TournTeamSetupSceneV2::STATE_IN; ++i)
            Frame(screen);
        EXPECT_EQ(TournTeamSetupSceneV2::STATE_SCROLLING, screen->mCurrentState);
        return screen;
    }
    // A missing instance counts as hidden, so a hidden result alone does not prove that the layout
    // has the component.
    static bool Visible(const TLInstance* instance) { return instance != nullptr && instance->m_bVisible; }
    // Picks `captain` on the grid as the pads would leave it, then confirms it (and the sidekick under the cursor).
    void Choose(TournTeamSetupSceneV2* s, eTeamID captain, eSidekickID sidekick)
    {
        // Needs STATE_SCROLLING with the cursor on the wanted team, since the first A opens the
        // grid for the current row.
        Frame(s, {{0, kA}});
        ASSERT_EQ(TournTeamSetupSceneV2::STATE_CAPTAIN, s->mCurrentState);
        // Highlight and mCurrentCaptain are set together because the screen keeps them equal when
        // the pads move; setting one alone would leave a state that the pads cannot produce.
        s->mCaptainGrid->MoveHighlightToTarget(captain);
        s->mCurrentCaptain = captain;
        Frame(s, {{0, kA}});
        // The super team has no sidekick to choose: the screen is already back at the rows, and
        // another A would open the grid again.
        if (captain == TEAM_MYSTERY)
            return;
        ASSERT_EQ(TournTeamSetupSceneV2::STATE_SIDEKICK, s->mCurrentState);
        s->mSKGrid->MoveHighlightToTarget(sidekick);
        s->mCurrentSK = sidekick;
        Frame(s, {{0, kA}});
    }
    static std::vector<SceneList> MenuStack() { return Stack(Menus()); }
};

} // namespace

TEST_F(TournTeamSetupSceneV2Test, BindsTheLayoutWithoutErrors)
{
    // Capturing starts before the screen opens, so that errors printed while binding the layout
    // are included in the last check.
    zkCapturePrints prints;
    TournTeamSetupSceneV2* s = Start(TM_LEAGUE, 8);
    ASSERT_NE(nullptr, s->mCaptainGrid);
    ASSERT_NE(nullptr, s->mSKGrid);
    ASSERT_NE(nullptr, s->mTicker);
    for (TLComponentInstance* c : s->mComponents)
        EXPECT_FALSE(Visible(c)) << "panels start hidden";
    EXPECT_FALSE(Visible(s->mPressStartComponent));
    EXPECT_NE(nullptr, s->mUpArrow);
    EXPECT_NE(nullptr, s->mDownArrow);
    // Eight teams share four rows on screen; the rest are reached by scrolling.
    EXPECT_EQ(4, s->mMenuItems.mNumItemsAdded);
    EXPECT_EQ(Localised(FEStringIds::Id("CHOOSE_CAPTAIN_CUSTOM_TOURNAMENT")), Shown(s->mTicker->m_textBuffer));
    // An empty row names itself "empty", with its number.
    TLSlide* row = s->mMenuItems.mMenuItems[1].mType->GetActiveSlide();
    // The second row is used, so its number also shows that row index 1 is labelled as team 2.
    EXPECT_EQ(FEStringIds::Id("FIELD_EMPTY"), FEFinder<TLTextInstance>::Find(row, "pauseresume")->m_LocStrId);
    EXPECT_EQ(FEStringIds::Id("TOURNAMENT_2"), FEFinder<TLTextInstance>::Find(row, "NUMBER")->m_LocStrId);
    // An unknown key gives the text "missing loc string", so each key is compared with that
    // instead of with its exact wording.
    for (const char* key : {"FIELD_EMPTY", "TOURNAMENT_1", "TOURNAMENT_8", "CUP_ATTR_MYSTERY_LOCKED"})
        EXPECT_NE(u"missing loc string", Localised(FEStringIds::Id(key))) << key;
    for (u32 id : FEStringIds::kTournCaptainDescriptions)
        EXPECT_NE(u"missing loc string", Localised(id));
    const std::string out = prints.Take();
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
}

TEST_F(TournTeamSetupSceneV2Test, ThreeTeamsShowThreeRowsAndNeverScroll)
{
    TournTeamSetupSceneV2* s = Start(TM_LEAGUE, 3);
    // With fewer teams than rows, the row left over and the scroll arrows are both hidden.
    EXPECT_EQ(3, s->mMenuItems.mNumItemsAdded);
    TLComponentInstance* fourth = Layer(s, "MENU ITEM4");
    EXPECT_FALSE(Visible(fourth));
    EXPECT_FALSE(Visible(Layer(s, "ARROWS")));
    Frame(s, {{0, kDown}});
    Frame(s, {{0, kDown}});
    EXPECT_EQ(2, s->mCurrentRow);
    // The list stops at its last team with a deny sound and does not wrap to the top.
    EXPECT_EQ(1, Heard("sfx_deny", [&] { Frame(s, {{0, kDown}}); }));
    EXPECT_EQ(2, s->mCurrentRow);
    EXPECT_EQ(0, s->mRowOffset);
}

TEST_F(TournTeamSetupSceneV2Test, EightTeamsScrollOneRowAtATimeWithArrowsHiddenAtTheEnds)
{
    TournTeamSetupSceneV2* s = Start(TM_LEAGUE, 8);
    EXPECT_TRUE(Visible(Layer(s, "ARROWS")));
    EXPECT_FALSE(Visible(s->mUpArrow));
    EXPECT_TRUE(Visible(s->mDownArrow));
    EXPECT_EQ(1, Heard("sfx_deny", [&] { Frame(s, {{0, kUp}}); }));
    // mCurrentRow is the team and mRowOffset the first team on screen. The first three presses
    // move the cursor down to the bottom row; from the fourth on it stays there and the list
    // moves, so team index 7 is reached with offset 4.
    const int expectedOffset[7] = {0, 0, 0, 1, 2, 3, 4};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(0, Heard("sfx_deny", [&] { Frame(s, {{0, kDown}}); })) << i;
        EXPECT_EQ(i + 1, s->mCurrentRow);
        EXPECT_EQ(expectedOffset[i], s->mRowOffset) << i;
    }
    EXPECT_TRUE(Visible(s->mUpArrow));
    EXPECT_FALSE(Visible(s->mDownArrow));
    EXPECT_EQ(1, Heard("sfx_deny", [&] { Frame(s, {{0, kDown}}); }));
    EXPECT_EQ(7, s->mCurrentRow);
    // The bottom row shows team 8.
    TLSlide* row = s->mMenuItems.mMenuItems[3].mType->GetActiveSlide();
    // Bottom row 3 plus offset 4 is team index 7, which is labelled 8.
    EXPECT_EQ(FEStringIds::Id("TOURNAMENT_8"), FEFinder<TLTextInstance>::Find(row, "NUMBER")->m_LocStrId);
    // The first three presses move the cursor from the bottom row to the top one with the offset
    // still 4; the fourth scrolls, leaving team index 3 at the top with offset 3.
    for (int i = 0; i < 4; ++i)
        Frame(s, {{0, kUp}});
    EXPECT_EQ(3, s->mCurrentRow);
    EXPECT_EQ(3, s->mRowOffset);
    EXPECT_TRUE(Visible(s->mUpArrow));
    EXPECT_TRUE(Visible(s->mDownArrow));
}

TEST_F(TournTeamSetupSceneV2Test, YFillsTheEmptyTeamsWithDistinctCaptainsAndShowsTheLastTeam)
{
    // The locked case has to come first, because a trophy once given is not taken back within the
    // loop.
    for (bool superTeam : {false, true}) {
        SCOPED_TRACE(superTeam ? "super team open" : "super team locked");
        if (superTeam)
            GiveTrophy(TROPHY_VORGATH_CUP);
        TournTeamSetupSceneV2* s = Start(TM_LEAGUE, 8);
        Choose(s, TEAM_QUELLA, SK_FESSEL); // team 1 by hand
        ASSERT_EQ(TournTeamSetupSceneV2::STATE_SCROLLING, s->mCurrentState);
        Frame(s, {{0, kY}});
        std::set<int> captains;
        for (int t = 0; t < 8; ++t) {
            EXPECT_FALSE(s->mTeamData[t].isEmpty) << t;
            captains.insert(s->mTeamData[t].captain);
            // A captain in use is no longer valid on the grid, whether chosen by hand or by the
            // fill.
            EXPECT_FALSE(s->mCaptainGrid->IsValid(s->mTeamData[t].captain)) << t;
        }
        // The set drops duplicates, so a size of 8 means that no captain was drawn twice.
        EXPECT_EQ(8u, captains.size());
        EXPECT_EQ(TEAM_QUELLA, s->mTeamData[0].captain);
        EXPECT_EQ(SK_FESSEL, s->mTeamData[0].sidekick);
        // Only the locked case is checked: with the super team open the draw may include it but
        // does not have to.
        if (!superTeam) {
            EXPECT_EQ(0u, captains.count(TEAM_MYSTERY));
        }
        // The view jumps to the end: offset 4 plus cursor 3 is team index 7, and the current
        // captain follows that row.
        EXPECT_EQ(4, s->mRowOffset);
        EXPECT_EQ(3, s->mMenuItems.mCurrentIndex);
        EXPECT_EQ(7, s->mCurrentRow);
        EXPECT_EQ(s->mTeamData[7].captain, s->mCurrentCaptain);
        // Nobody plays yet: no prompt. Y again changes nothing.
        EXPECT_FALSE(Visible(s->mPressStartComponent));
        // A copy is taken because the teams are compared after the second Y has acted on the same
        // array.
        TournTeamSetupSceneV2::TeamData before[8];
        std::copy(std::begin(s->mTeamData), std::end(s->mTeamData), before);
        // Moves off the last team first; otherwise a second jump to the end would go unnoticed.
        Frame(s, {{0, kUp}});
        Frame(s, {{0, kY}});
        for (int t = 0; t < 8; ++t)
            EXPECT_EQ(before[t].captain, s->mTeamData[t].captain) << t;
        EXPECT_EQ(6, s->mCurrentRow) << "a full list stays where it is";
        // Left makes the team human: the prompt shows; right makes it computer again.
        EXPECT_EQ(1, Heard("sfx_option_scroll_left", [&] { Frame(s, {{0, kLeft}}); }));
        EXPECT_TRUE(s->mTeamData[6].isHumanPlayer);
        EXPECT_TRUE(Visible(s->mPressStartComponent));
        Frame(s, {{0, kRight}});
        EXPECT_FALSE(s->mTeamData[6].isHumanPlayer);
        // The prompt needs at least one human team, and this was the only one.
        EXPECT_FALSE(Visible(s->mPressStartComponent));
        Menus()->PopEntireStack();
        Process();
    }
}

TEST_F(TournTeamSetupSceneV2Test, ReChoosingFreesTheOldCaptainAndBKeepsItLocked)
{
    TournTeamSetupSceneV2* s = Start(TM_LEAGUE, 4);
    // An empty row cannot switch control.
    EXPECT_EQ(0, Heard("sfx_option_scroll_left", [&] { Frame(s, {{0, kLeft}}); }));
    EXPECT_FALSE(s->mTeamData[0].isHumanPlayer);
    Choose(s, TEAM_GORRIK, SK_HOBBLE);
    EXPECT_EQ(TournTeamSetupSceneV2::STATE_SCROLLING, s->mCurrentState);
    EXPECT_FALSE(s->mTeamData[0].isEmpty);
    EXPECT_EQ(TEAM_GORRIK, s->mTeamData[0].captain);
    EXPECT_EQ(SK_HOBBLE, s->mTeamData[0].sidekick);
    EXPECT_FALSE(s->mCaptainGrid->IsValid(TEAM_GORRIK));
    TLSlide* row = s->mMenuItems.mMenuItems[0].mType->GetActiveSlide();
    EXPECT_EQ(GetLOCCharacterName(TEAM_GORRIK, false, false),
              FEFinder<TLTextInstance>::Find(row, "pauseresume")->m_LocStrId);
    EXPECT_STREQ("gorrik", FEFinder<TLComponentInstance>::Find(row, "captain heads")->GetActiveSlide()->m_szName);

    // Team 2 cannot take that captain.
    Frame(s, {{0, kDown}});
    Frame(s, {{0, kA}});
    // The highlight may rest on a captain already taken; only confirming it is refused, and the
    // grid stays open.
    s->mCaptainGrid->MoveHighlightToTarget(TEAM_GORRIK);
    s->mCurrentCaptain = TEAM_GORRIK;
    EXPECT_EQ(1, Heard("sfx_deny", [&] { Frame(s, {{0, kA}}); }));
    EXPECT_EQ(TournTeamSetupSceneV2::STATE_CAPTAIN, s->mCurrentState);
    // Leaves team 2 without a captain, so the checks below concern team 1 alone.
    Frame(s, {{0, kB}});
    EXPECT_EQ(TournTeamSetupSceneV2::STATE_SCROLLING, s->mCurrentState);

    // Team 1 again: its captain is free while choosing, locked again after B.
    Frame(s, {{0, kUp}});
    Frame(s, {{0, kA}});
    // The team's own captain is released on entering the grid, as it would otherwise be refused
    // when chosen again.
    EXPECT_TRUE(s->mCaptainGrid->IsValid(TEAM_GORRIK));
    EXPECT_TRUE(Visible(s->mComponents[0])) << "the name panel shows while choosing";
    // The pads move the grid's highlight and the name panel follows.
    Frame(s, {{0, kRight}});
    EXPECT_NE(TEAM_GORRIK, s->mCurrentCaptain);
    EXPECT_EQ(s->mCaptainGrid->GetSelectedItem(), s->mCurrentCaptain);
    EXPECT_EQ(1, Heard("sfx_back", [&] { Frame(s, {{0, kB}}); }));
    EXPECT_EQ(TournTeamSetupSceneV2::STATE_SCROLLING, s->mCurrentState);
    // B undoes the release and puts mCurrentCaptain back from wherever the pads had moved it, so
    // grid, cursor and team data agree again.
    EXPECT_FALSE(s->mCaptainGrid->IsValid(TEAM_GORRIK));
    EXPECT_EQ(TEAM_GORRIK, s->mCurrentCaptain);
    EXPECT_EQ(TEAM_GORRIK, s->mTeamData[0].captain);
    EXPECT_FALSE(Visible(s->mComponents[0]));

    // B from the sidekick grid goes back to the captain grid.
    Frame(s, {{0, kA}});
    s->mCaptainGrid->MoveHighlightToTarget(TEAM_JORVEL);
    s->mCurrentCaptain = TEAM_JORVEL;
    Frame(s, {{0, kA}});
    ASSERT_EQ(TournTeamSetupSceneV2::STATE_SIDEKICK, s->mCurrentState);
    Frame(s, {{0, kB}});
    EXPECT_EQ(TournTeamSetupSceneV2::STATE_CAPTAIN, s->mCurrentState);
    // The cursor still has the team's stored sidekick, since the new captain alone does not change
    // it.
    EXPECT_EQ(SK_HOBBLE, s->mCurrentSK);
}

TEST_F(TournTeamSetupSceneV2Test, TheSuperTeamSkipsTheSidekick)
{
    GiveTrophy(TROPHY_VORGATH_CUP);
    TournTeamSetupSceneV2* s = Start(TM_LEAGUE, 3);
    // A recognisable value, needed because the sidekick grid is never opened in this test.
    s->mCurrentSK = SK_BOLTERS; // the sidekick last under the cursor
    // Choose returns before its sidekick step for this captain, so the SK_INVALID passed here is
    // not used.
    Choose(s, TEAM_MYSTERY, SK_INVALID);
    EXPECT_EQ(TournTeamSetupSceneV2::STATE_SCROLLING, s->mCurrentState);
    EXPECT_EQ(TEAM_MYSTERY, s->mTeamData[0].captain);
    // The stored sidekick is simply the one last under the cursor; the row hides it, so it must
    // not be read as a choice.
    EXPECT_EQ(SK_BOLTERS, s->mTeamData[0].sidekick);
    EXPECT_FALSE(s->mTeamData[0].isEmpty);
    TLSlide* row = s->mMenuItems.mMenuItems[0].mType->GetActiveSlide();
    EXPECT_FALSE(Visible(FEFinder<TLComponentInstance>::Find(row, "sidekick heads")));
}

TEST_F(TournTeamSetupSceneV2Test, StartChecksTheTeamsThenBuildsTheTournamentAndOpensItsHub)
{
    // mHumans holds places in the team list, counted from 0, not team IDs. Both kinds run with one
    // and with two human teams, as that decides whether the user gets a team; a league and a
    // knockout also open different hubs.
    const struct {
        eTournamentMode mMode;
        int mTeams;
        std::vector<int> mHumans;
        SceneList mHub;
    } cases[] = {{TM_LEAGUE, 5, {2}, SCENE_TOURNAMENT_STANDINGS_ANIM},
                 {TM_LEAGUE, 3, {0, 2}, SCENE_TOURNAMENT_STANDINGS_ANIM},
                 {TM_KNOCKOUT, 4, {3}, SCENE_TOURNAMENT_STANDINGS},
                 {TM_KNOCKOUT, 8, {1, 6}, SCENE_TOURNAMENT_STANDINGS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mMode << ", " << c.mTeams << " teams, "
                                        << c.mHumans.size() << " human");
        Menus()->PopEntireStack();
        Process();
        Info()->SetMode(GM_FRIENDLY);
        TournTeamSetupSceneV2* s = Start(c.mMode, c.mTeams);
        // Empty teams: the fill-all pop-up, the screen stays.
        Frame(s, {{0, kStart}});
        Process();
        ASSERT_EQ((std::vector<SceneList>{SCENE_TOURN_SETTEAMS, SCENE_POPUP_MENU}), MenuStack());
        // The cast relies on the stack check just above, which shows that entry 1 is the pop-up.
        EXPECT_EQ(POPUP_FILLALLSLOTS, static_cast<FEPopupMenu*>(Menus()->mBaseSceneHandlerStack[1])->mType);
        Menus()->Pop();
        Process();
        // Fills the teams so that the next Start passes the check for empty slots and reaches the
        // one for human players.
        Frame(s, {{0, kY}});
        // Nobody plays: the no-human pop-up.
        Frame(s, {{0, kStart}});
        Process();
        ASSERT_EQ((std::vector<SceneList>{SCENE_TOURN_SETTEAMS, SCENE_POPUP_MENU}), MenuStack());
        EXPECT_EQ(POPUP_NO_HUMAN_TOURNAMENT, static_cast<FEPopupMenu*>(Menus()->mBaseSceneHandlerStack[1])->mType);
        Menus()->Pop();
        Process();
        // The flags are set directly, which spares moving the cursor to each team and pressing
        // left.
        for (int t : c.mHumans)
            s->mTeamData[t].isHumanPlayer = true;
        // Bits are numbered by the captain's team ID: a human at place 1 whose captain has ID 5
        // sets bit 5, not bit 1. The fill is random, so the mask is worked out from the teams it
        // produced.
        u16 mask = 0;
        for (int t : c.mHumans)
            mask = static_cast<u16>(mask | (1u << s->mTeamData[t].captain));
        // Read before Start is pressed, because the hub then replaces this screen and s must not
        // be used any more.
        const eTeamID firstHuman = s->mTeamData[c.mHumans[0]].captain;
        Frame(s, {{0, kStart}});
        ASSERT_EQ((std::vector<SceneList>{c.mHub}), MenuStack());
        EXPECT_TRUE(static_cast<CupHubScene*>(Menus()->mBaseSceneHandlerStack[0])->mDoAutoSave);
        EXPECT_EQ(GM_TOURNAMENT, Info()->mCurrentMode);
        BaseCup* cup = Info()->mCurrentCup;
        ASSERT_EQ(Info()->mCustomTournamentInfo.m_cup, cup);
        EXPECT_EQ(mask, cup->mHumanTeams);
        // A single human team becomes the user's team; with two there is no one team to name, so
        // it is TEAM_INVALID.
        EXPECT_EQ(c.mHumans.size() == 1 ? firstHuman : TEAM_INVALID, Info()->GetUserSelectedCupTeam());
        // The walk stopped at a game a human team plays.
        const BasicGameInfo* game = Info()->GetCurrentGameInfo();
        ASSERT_NE(nullptr, game);
        // One human side is enough: games between two computer teams are passed over on the way
        // here.
        EXPECT_TRUE(((mask >> game->mTeamIndex[0]) & 1u) != 0 || ((mask >> game->mTeamIndex[1]) & 1u) != 0);
        // Lets the hub run once before the next case clears the stack.
        Process();
    }
}

TEST_F(TournTeamSetupSceneV2Test, BGoesBackToTheTournamentOptions)
{
    TournTeamSetupSceneV2* s = Start(TM_KNOCKOUT, 4);
    EXPECT_EQ(1, Heard("sfx_back", [&] { Frame(s, {{0, kB}}); }));
    EXPECT_EQ((std::vector<SceneList>{SCENE_CUP_OPTIONS_INITIAL_TOURN}), MenuStack());
}

TEST_F(TournTeamSetupSceneV2Test, SurvivesTenThousandFramesOfRandomPads)
{
    // The leading 0 is a frame without a button, so that releases and pauses occur as well.
    const u32 kButtons[] = {0, kA, kB, kY, kStart, kUp, kDown, kLeft, kRight};
    // A seed of its own keeps the button sequence the same even if the screen draws a different
    // amount from the default generator.
    u32 seed = 4321;
    TournTeamSetupSceneV2* s = Start(TM_LEAGUE, 8);
    int restarts = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        Frame(s, {{0, kButtons[zkRandom(std::size(kButtons), &seed)]}});
        Process();
        // Fails at the first frame on which scenes pile up, instead of letting the stack grow for
        // the rest of the run.
        ASSERT_LE(Menus()->mCurrentStackDepth, 32);
        const SceneList top = Menus()->m_sceneStack[Menus()->mCurrentStackDepth - 1];
        if (top == SCENE_TOURN_SETTEAMS)
            continue;
        // Pop-ups from a refused Start are closed at once so that the presses go back to the
        // screen itself.
        if (top == SCENE_POPUP_MENU) {
            Menus()->Pop();
            Process();
            continue;
        }
        // Left for the hub or the options: a new tournament, alternately a knockout.
        Menus()->PopEntireStack();
        Process();
        ++restarts;
        // The first restart is a knockout of 4, the second a league of 8, and so on. s has to be
        // assigned again because the old screen left with the stack.
        s = Start(restarts % 2 == 0 ? TM_LEAGUE : TM_KNOCKOUT, restarts % 2 == 0 ? 8 : 4);
        ASSERT_NE(nullptr, s);
    }
    // Without a restart the run would never have left the screen, and opening it again would have
    // gone untested.
    EXPECT_GT(restarts, 0);
}
