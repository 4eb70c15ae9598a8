// The cup's bragging rights over the default disc's layout: the record, the place (a rank or knocked out), the
// milestone rows with their gold counts and progress texts, a user team missing from the standings, the intro
// that A and B only skip, A through the save or straight to the main menu, and B back to the final standings
// of each mode.
#include "global/src/fe/BraggingRights.h"

#include "engine/global/src/fe/FEFinder.h"
#include "global/src/fe/FELocString.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/BootScreenFixtures.h"
#include "tests/global/src/fe/BraggingRightsFixtures.h"

#include <algorithm>
#include <string>

namespace {

// Tests that need a button to act play the intro out with this count first, because A or B pressed
// earlier only ends the intro.
constexpr int kOpeningFrames = 33; // the half-second opening slide, and the frame that ends it

// Each test that opens the screen prepares the game info first: Cup() sets mode, standings and
// user team, the test adds its own numbers, and Open() then pushes the screen that shows them.
class BraggingRightsSceneTest : public BootScreenTest {
protected:
    void SetUp() override
    {
        BootScreenTest::SetUp();
        mDisc.Write("art/fe/bragging_rights.fen", CompileLayout(DiscLayout("bragging_rights")));
        // The two sounds the tests count by name when A or B leaves the screen.
        Sounds("sfx_accept = WORLDSFX_FE_ACCEPT\nsfx_back = WORLDSFX_FE_BACK\n");
    }
    // The cup of `mode`, standings entry i holding team i, with the user on the team of entry 1, which has
    // `wins`, `losses` and `otLosses` and leads the standings.
    TeamStats* Cup(eGameModes mode, int wins = 0, int losses = 0, int otLosses = 0)
    {
        // The mode comes first, because the team count and the standings entries below are those
        // of the current mode's cup.
        mpInfo->SetMode(mode);
        // Giving entry i the team id i makes the teams distinct, so the user's team matches
        // exactly one entry.
        for (int i = 0; i < mpInfo->GetNumPlayingTeams(); ++i)
            mpInfo->pGetTeamStatsByIndex(static_cast<unsigned short>(i))->mTeamIndex = static_cast<eTeamID>(i);
        TeamStats* user = mpInfo->pGetTeamStatsByIndex(1);
        // Callers assert on the result, so a missing entry stops the test before the screen is
        // opened.
        if (user == nullptr)
            return nullptr;
        // Has to follow the loop above, which gives entry 1 its team.
        mpInfo->SetUserSelectedCupTeam(user->mTeamIndex);
        user->mNumWins = static_cast<u16>(wins);
        user->mNumLosses = static_cast<u16>(losses);
        user->mNumOTLosses = static_cast<u16>(otLosses);
        user->mNumPoints = 99;
        return user;
    }
    BraggingRightsScene* Open()
    {
        // Capturing starts before the push so that errors printed while the layout loads are
        // counted as well.
        zkCapturePrints prints;
        auto* screen = PushScreen<BraggingRightsScene>(SCENE_CUP_BRAG);
        EXPECT_TRUE(OnlyTextureErrors(prints.Take()));
        return screen;
    }
};

} // namespace

TEST_F(BraggingRightsSceneTest, ShowsTheRecordThePlaceAndTheMilestones)
{
    // The record has one number for both kinds of loss: 2 losses and 1 overtime loss read "lost
    // 3".
    TeamStats* user = Cup(GM_TONIC_CUP, 6, 2, 1);
    ASSERT_NE(nullptr, user);
    // The five numbers of this cup all differ, so a row that reads the wrong counter shows up as a
    // wrong text.
    user->mPlayerTotalStats.mNumGamesPlayed = 9;
    user->mPlayerTotalStats.mNumGoalsFor = 14;
    user->mPlayerTotalStats.mNumSTSAttempts = 3;
    user->mPlayerTotalStats.mNumPerfectPasses = 40;
    user->mPlayerTotalStats.mNumHitsMade = 22;
    UserInfo& life = mpInfo->mUserInfo;
    // A count below its goal is shown with the goal, "99 of 100", and a count that has reached it
    // stands alone, "300".
    life.mNumGamesPlayed = 99;    // one short of gold
    life.mNumGoalsScored = 300;   // gold
    life.mNumSTSAttempts = 100;   // gold
    life.mNumPerfectPasses = 0;
    life.mNumHits = 9999;         // the capped count
    BraggingRightsScene* screen = Open();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(BragLoc(FEStringIds::kBragTitle), BragText(screen, "Title"));
    EXPECT_EQ("Won 6, lost 3", BragText(screen, "Win_Loss_Record"));
    // Places count from 0, so 0 is the lead that the 99 points of Cup() give.
    EXPECT_EQ(0, screen->mUserPlace);
    EXPECT_EQ(BragLoc(GetLOCRank(0)), BragText(screen, "Placement"));
    // The element names do not tell what a row shows: "Goals" holds games played, "Hits" goals
    // scored, "Steals" the STS attempts, "Weapons" perfect passes and "Buttons" hits made.
    const struct {
        const char* mpRow;
        const char* mpLabelKey;
        const char* mpThisCup;
        const char* mpLifetime;
    } rows[] = {
        {"Goals", "CUP_MILESTONEUPDATE_VETERAN", "9", "99 of 100"},
        {"Hits", "CUP_MILESTONEUPDATE_SNIPER", "14", "300"},
        {"Steals", "CUP_MILESTONEUPDATE_SUPERSTRIKER", "3", "100"},
        {"Weapons", "CUP_MILESTONEUPDATE_TACTICIAN", "40", "0 of 600"},
        {"Buttons", "CUP_MILESTONEUPDATE_PARAMEDIC", "22", "9999"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(BragLoc(FEStringIds::Id(r.mpLabelKey)), BragText(screen, r.mpRow)) << r.mpRow;
        // The suffix picks the column: "Goals_Detail" is this cup's 9 and "Goals_Detail2" the
        // lifetime's "99 of 100". The joined string lives until the statement ends, so its c_str()
        // stays valid during the call.
        EXPECT_EQ(r.mpThisCup, BragText(screen, (std::string(r.mpRow) + "_Detail").c_str())) << r.mpRow;
        EXPECT_EQ(r.mpLifetime, BragText(screen, (std::string(r.mpRow) + "_Detail2").c_str())) << r.mpRow;
    }
}

TEST_F(BraggingRightsSceneTest, ALifetimeGoalShortOfGoldShowsTheProgress)
{
    ASSERT_NE(nullptr, Cup(GM_TONIC_CUP));
    // Together with the 300 of the test before, this pins the edge from both sides: 299 still
    // shows the goal, 300 does not.
    mpInfo->mUserInfo.mNumGoalsScored = 299;
    BraggingRightsScene* screen = Open();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ("299 of 300", BragText(screen, "Hits_Detail2"));
}

TEST_F(BraggingRightsSceneTest, KnockedOutShowsItsTextAndAMissingTeamCountsZero)
{
    // The Vorgath cup's knockout without a cup win: out in a knockout stage.
    ASSERT_NE(nullptr, Cup(GM_VORGATH_CUP, 5, 1));
    BraggingRightsScene* screen = Open();
    ASSERT_NE(nullptr, screen);
    // -2 is the place of a knocked out user, and it selects a text of its own in place of a rank
    // name; the points set by Cup() do not change that.
    EXPECT_EQ(-2, screen->mUserPlace);
    EXPECT_EQ(BragLoc(FEStringIds::kBragKnockedOut), BragText(screen, "Placement"));
    EXPECT_EQ("Won 5, lost 1", BragText(screen, "Win_Loss_Record"));
    Drain();
    // The first screen leaves the stack before the mode changes and the second one opens.
    mpMenus->Pop();

    // A user team that is not in the standings: every number 0, and the place is not read past the rank names.
    TeamStats* other = Cup(GM_TONIC_CUP, 4, 4);
    ASSERT_NE(nullptr, other);
    // Entry 1 keeps this goal count and its 4 to 4 record, so the zeros expected below can't come
    // from reading that entry by mistake.
    other->mPlayerTotalStats.mNumGoalsFor = 7;
    std::vector<eTeamID> inCup;
    for (int i = 0; i < mpInfo->GetNumPlayingTeams(); ++i)
        inCup.push_back(mpInfo->pGetTeamStatsByIndex(static_cast<unsigned short>(i))->mTeamIndex);
    // Counts up from TEAM_VESSA to the first id that no standings entry holds, then replaces the
    // selection Cup() made.
    eTeamID missing = TEAM_VESSA;
    while (std::find(inCup.begin(), inCup.end(), missing) != inCup.end())
        missing = static_cast<eTeamID>(missing + 1);
    mpInfo->SetUserSelectedCupTeam(missing);
    screen = Open();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ("Won 0, lost 0", BragText(screen, "Win_Loss_Record"));
    for (const char* row : {"Goals_Detail", "Hits_Detail", "Steals_Detail", "Weapons_Detail", "Buttons_Detail"})
        EXPECT_EQ("0", BragText(screen, row)) << row;
    EXPECT_EQ(BragLoc(GetLOCRank(0)), BragText(screen, "Placement"));
}

TEST_F(BraggingRightsSceneTest, AOrBDuringTheIntroOnlySkipsIt)
{
    ASSERT_NE(nullptr, Cup(GM_TONIC_CUP));
    BraggingRightsScene* screen = Open();
    ASSERT_NE(nullptr, screen);
    Frame(kA);
    EXPECT_EQ(std::vector<SceneList>{SCENE_CUP_BRAG}, Stack());
    const TLSlide* slide = screen->m_pFEPresentation->m_pActiveSlide;
    // The skip moves the slide's time to its end, start plus duration, and leaves the scene stack
    // alone; the next press is therefore already taken as an answer.
    EXPECT_GE(screen->m_pFEPresentation->m_fCurrentTime, slide->m_fStartTime + slide->m_fDuration);
    Frame(kB);
    EXPECT_EQ(std::vector<SceneList>{SCENE_CUP_STANDINGS}, Stack()) << "the intro is over: B goes back";
}

TEST_F(BraggingRightsSceneTest, ALeavesForTheMainMenuThroughTheSaveWhenSavingIsOn)
{
    for (bool saving : {true, false}) {
        // The setting is the opposite of the loop's flag: DisableMemCard is false in the pass that
        // saves.
        Config::Global().Set("DisableMemCard", !saving);
        ASSERT_NE(nullptr, Cup(GM_TONIC_CUP));
        ASSERT_NE(nullptr, Open());
        Frames(kOpeningFrames);
        EXPECT_EQ(1, CountSound("sfx_accept", [&] { Frame(kA); }));
        if (saving) {
            ASSERT_EQ(std::vector<SceneList>{SCENE_SAVE}, Stack());
            auto* save = dynamic_cast<SaveLoadScene*>(TopHandler());
            ASSERT_NE(nullptr, save);
            // The save screen carries the scene that follows it, so the main menu is still the
            // goal here, one step later than without saving.
            EXPECT_EQ(SCENE_MAIN_MENU, save->mNextScene);
        } else {
            EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_MAIN_MENU}), Stack());
        }
        mpMenus->PopEntireStack();
        Drain();
        // This state is static and outlives the popped scene, so it is reset before the next pass.
        SaveLoadScene::ResetState();
    }
}

TEST_F(BraggingRightsSceneTest, BGoesBackToTheModesFinalStandings)
{
    // The table asks FinalStandingsScene directly, without a screen. Only the two GM_TOURNAMENT
    // rows depend on the tournament mode: knockout goes to the animated standings, league to the
    // plain ones.
    const struct {
        eGameModes mMode;
        eTournamentMode mTournament;
        SceneList mBack;
    } cases[] = {
        {GM_TONIC_CUP, TM_INVALID, SCENE_CUP_STANDINGS},
        {GM_AEGIS_CUP, TM_INVALID, SCENE_CUP_STANDINGS},
        {GM_VORGATH_CUP, TM_INVALID, SCENE_CUP_STANDINGS_FINAL_ANIM},
        {GM_SUPER_FLOWER_CUP, TM_INVALID, SCENE_SUPER_CUP_STANDINGS},
        {GM_SUPER_VORGATH_CUP, TM_INVALID, SCENE_SUPER_CUP_STANDINGS_FINAL_ANIM},
        {GM_TOURNAMENT, TM_KNOCKOUT, SCENE_TOURNAMENT_STANDINGS_FINAL_ANIM},
        {GM_TOURNAMENT, TM_LEAGUE, SCENE_TOURNAMENT_STANDINGS},
        {GM_FRIENDLY, TM_INVALID, SCENE_INVALID},
    };
    for (const auto& c : cases) {
        mpInfo->SetMode(c.mMode);
        mpInfo->mCustomTournamentInfo.m_tournMode = c.mTournament;
        EXPECT_EQ(c.mBack, FinalStandingsScene(mpInfo)) << c.mMode << " " << c.mTournament;
    }
    // One case is then played through the real screen, to show that B goes where the function
    // says.
    ASSERT_NE(nullptr, Cup(GM_SUPER_VORGATH_CUP));
    ASSERT_NE(nullptr, Open());
    Frames(kOpeningFrames);
    EXPECT_EQ(1, CountSound("sfx_back", [&] { Frame(kB); }));
    EXPECT_EQ(std::vector<SceneList>{SCENE_SUPER_CUP_STANDINGS_FINAL_ANIM}, Stack());
}
