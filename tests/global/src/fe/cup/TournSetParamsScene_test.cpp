// The tournament parameters made by the scene table: the values each kind allows and its defaults, the games row
// skipped in a knockout, confirming into the game database's tournament (its cup built, the mode switched, the
// user's gameplay settings copied) and B back to the main menu.
#include "global/src/fe/cup/TournSetParamsScene.h"

#include "global/src/db/Cup.h"
#include "global/src/fe/OptionsSubMenu.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/cup/CupScreenFixtures.h"

using namespace chooser;

namespace {

// Each test starts on a freshly opened screen with the main menu pushed before it. Row 0 is the
// kind, row 1 the teams and row 2 the games per pairing.
class TournSetParamsSceneTest : public CupScreenTest {
protected:
    void SetUp() override
    {
        CupScreenTest::SetUp();
        // The starting mode is one that confirming replaces, so finding it unchanged later shows
        // that nothing was written.
        Info()->SetMode(GM_FRIENDLY);
        Menus()->Push(SCENE_MAIN_MENU, SCREEN_FORWARD, false);
        mpScene = Open<TournSetParamsScene>(SCENE_TOURN_SETPARAMS);
        ASSERT_NE(nullptr, mpScene);
    }
    // A list value is an index, not a count: on the teams row 0 means 3 teams and 5 means 8, on
    // the games row 0 means one game.
    s32 Value(s32 row) const { return mpScene->mSlideMenuLists[row]->GetValue(); }
    s32 Row() const { return mpScene->mMenuItems.mCurrentIndex; }
    const char* Shown(const char* component) const
    {
        return Layer(mpScene, component)->GetActiveSlide()->m_szName;
    }

    TournSetParamsScene* mpScene = nullptr;
};

} // namespace

TEST_F(TournSetParamsSceneTest, AKnockoutTakesFourOrEightTeamsAndHasNoGamesRow)
{
    EXPECT_TRUE(mpScene->m_isLeagueMode);
    EXPECT_EQ(0, Value(0));
    EXPECT_EQ(0, Value(1)) << "3 teams";
    // The slides count from 1, so index 0 shows Slide1 and index 5 shows Slide6.
    EXPECT_STREQ("Slide1", Shown("numbers"));
    EXPECT_STREQ("in", Shown("MENU ITEM1"));
    EXPECT_STREQ("out", Shown("MENU ITEM2"));

    EXPECT_EQ(1, Heard("sfx_option_scroll_right", [&] { Frame(mpScene, {{0, kRight}}); }));
    EXPECT_FALSE(mpScene->m_isLeagueMode);
    // A knockout does not allow 3 teams, so changing the kind moves the count as well.
    EXPECT_EQ(1, Value(1)) << "4 teams";
    EXPECT_STREQ("Slide2", Shown("numbers"));
    EXPECT_FALSE(Layer(mpScene, "MENU ITEM3")->m_bVisible);
    EXPECT_FALSE(Layer(mpScene, "numbers2")->m_bVisible);

    Frame(mpScene, {{0, kDown}});
    EXPECT_EQ(1, Row());
    EXPECT_EQ(1, Heard("sfx_option_scroll_right", [&] { Frame(mpScene, {{0, kRight}}); }));
    // The counts between are passed over: one press takes the index from 1 to 5, and the next
    // wraps back to 1.
    EXPECT_EQ(5, Value(1)) << "8 teams";
    Frame(mpScene, {{0, kRight}});
    EXPECT_EQ(1, Value(1)) << "round to 4";
    Frame(mpScene, {{0, kLeft}});
    EXPECT_EQ(5, Value(1)) << "and back to 8";
    EXPECT_STREQ("Slide6", Shown("numbers"));
    Frame(mpScene, {{0, kDown}});
    // With the games row out of use, down from the teams wraps to the kind, and up from the kind
    // wraps to the teams.
    EXPECT_EQ(0, Row()) << "the games row is skipped";
    Frame(mpScene, {{0, kUp}});
    EXPECT_EQ(1, Row());

    // Back to a league: its defaults, whatever was chosen.
    Frame(mpScene, {{0, kUp}});
    Frame(mpScene, {{0, kLeft}});
    EXPECT_TRUE(mpScene->m_isLeagueMode);
    // The 8 teams chosen for the knockout are dropped, although a league would allow them.
    EXPECT_EQ(0, Value(1)) << "3 teams";
    EXPECT_EQ(0, Value(2)) << "one game";
    EXPECT_TRUE(Layer(mpScene, "MENU ITEM3")->m_bVisible);
    EXPECT_TRUE(Layer(mpScene, "numbers2")->m_bVisible);
    // Starts at 3 teams with the cursor on the kind. Each pass goes down, adds one team and goes
    // back up, so 4 teams expects index 1 and 8 teams index 5.
    for (int teams = 4; teams <= 8; ++teams) {
        Frame(mpScene, {{0, kDown}});
        Frame(mpScene, {{0, kRight}});
        EXPECT_EQ(teams - 3, Value(1)) << "a league takes every count";
        Frame(mpScene, {{0, kUp}});
    }
    Frame(mpScene, {{0, kDown}});
    Frame(mpScene, {{0, kDown}});
    EXPECT_EQ(2, Row());
    Frame(mpScene, {{0, kRight}});
    EXPECT_EQ(1, Value(2)) << "two games";
}

TEST_F(TournSetParamsSceneTest, ConfirmingALeagueBuildsItsTournament)
{
    // A value set only to be recognised again in the cup's own settings after confirming.
    Info()->mUserInfo.mGameplayOptions.GameTime = 240;
    Frame(mpScene, {{0, kDown}});
    Frame(mpScene, {{0, kRight}});
    Frame(mpScene, {{0, kRight}}); // 5 teams
    Frame(mpScene, {{0, kDown}});
    Frame(mpScene, {{0, kRight}}); // two games
    EXPECT_EQ(1, Heard("sfx_accept", [&] { Frame(mpScene, {{0, kA}}); }));
    const CustomTournament& tournament = Info()->mCustomTournamentInfo;
    EXPECT_EQ(TM_LEAGUE, tournament.m_tournMode);
    EXPECT_EQ(5, tournament.m_numTeams);
    EXPECT_EQ(2, tournament.m_numGamesPerTeam);
    // The scene's own fields hold real counts, unlike the indices in its lists.
    EXPECT_EQ(5, mpScene->m_numTeams);
    EXPECT_EQ(2, mpScene->m_numGames);
    EXPECT_EQ(GM_TOURNAMENT, Info()->mCurrentMode);
    ASSERT_NE(nullptr, Info()->mCurrentCup);
    EXPECT_EQ(tournament.m_cup, Info()->mCurrentCup);
    EXPECT_EQ(5, Info()->GetNumPlayingTeams());
    EXPECT_EQ(240, Info()->mCurrentCup->mCupSettings.GameTime);
    EXPECT_EQ(SCENE_CUP_OPTIONS_INITIAL_TOURN, Top());
    EXPECT_FALSE(Menus()->IsOnStack(SCENE_TOURN_SETPARAMS)) << "replaced";
}

TEST_F(TournSetParamsSceneTest, AConfirmedKnockoutKeepsTheStoredGamesPerPairing)
{
    // Set after the screen has opened. The hidden games row stands for one game, so writing it on
    // confirming would turn this 2 into 1.
    Info()->mCustomTournamentInfo.m_numGamesPerTeam = 2;
    Frame(mpScene, {{0, kRight}});
    Frame(mpScene, {{0, kDown}});
    Frame(mpScene, {{0, kRight}}); // 8 teams
    Frame(mpScene, {{0, kA}});
    const CustomTournament& tournament = Info()->mCustomTournamentInfo;
    EXPECT_EQ(TM_KNOCKOUT, tournament.m_tournMode);
    EXPECT_EQ(8, tournament.m_numTeams);
    EXPECT_EQ(2, tournament.m_numGamesPerTeam);
    EXPECT_EQ(GM_TOURNAMENT, Info()->mCurrentMode);
    EXPECT_EQ(SCENE_CUP_OPTIONS_INITIAL_TOURN, Top());
}

TEST_F(TournSetParamsSceneTest, BRebuildsTheStackWithTheMainMenu)
{
    // Changes the kind first, so that there is a choice on the screen for B to throw away.
    Frame(mpScene, {{0, kRight}});
    EXPECT_EQ(1, Heard("sfx_back", [&] { Frame(mpScene, {{0, kB}}); }));
    EXPECT_EQ(GM_FRIENDLY, Info()->mCurrentMode) << "nothing written";
    EXPECT_EQ(TM_INVALID, Info()->mCustomTournamentInfo.m_tournMode);
    // The whole stack is compared, as the background has to come back beneath the menu.
    EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_MAIN_MENU}), Stack(Menus()));
}

TEST_F(TournSetParamsSceneTest, ATournamentThatCannotBeBuiltKeepsTheScreenAndTheMode)
{
    // A layout without the team counts chooses none: no cup can be built for it.
    Menus()->PopEntireStack();
    Process();
    std::string layout = DiscLayout("custom_tournament_options_v2");
    const std::string numbers = "component \"numbers\"";
    const size_t at = layout.find(numbers);
    // Without a match the replace below would throw, so a renamed component fails here. The
    // closing quote in the search text keeps it from matching "numbers2".
    ASSERT_NE(std::string::npos, at);
    layout.replace(at, numbers.size(), "component \"nothing\"");
    mDisc.Write("art/fe/custom_tournament_options_v2.fen", CompileLayout(layout, "custom_tournament_options_v2"));
    // Capturing starts before the screen opens, because the missing component is reported while
    // its layout is bound.
    zkCapturePrints prints;
    mpScene = Open<TournSetParamsScene>(SCENE_TOURN_SETPARAMS);
    ASSERT_NE(nullptr, mpScene);
    EXPECT_EQ(1, Heard("sfx_deny", [&] { Frame(mpScene, {{0, kA}}); }));
    const std::string printed = prints.Take();
    EXPECT_EQ(1, zkCapturePrints::Count(printed, "Error: custom_tournament_options_v2: missing Layer/numbers"));
    EXPECT_EQ(2, zkCapturePrints::Count(printed, "Error: ")) << "and the tournament's own: " << printed;
    EXPECT_EQ(GM_FRIENDLY, Info()->mCurrentMode);
    EXPECT_EQ(SCENE_TOURN_SETPARAMS, Top());
    // The refused confirm neither replaced the screen nor put another over it.
    EXPECT_EQ(1, Menus()->mCurrentStackDepth);
}
