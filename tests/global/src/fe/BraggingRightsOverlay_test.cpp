// The player awards over the default disc's layout. After a friendly: the controllers that play a side compete,
// the tie-breaks (scoring percentage, then the lower port; the seeded draw of award 4), the no-winner name and
// explanation, the winners in their pads' colours, the wrapping list with its ticker, A back to the front end.
// At a tournament's end: only human teams, perfect passes for award 4, the champion, and A and B on the menu stack.
#include "global/src/fe/BraggingRights.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/fe/FEFinder.h"
#include "global/src/fe/FELocString.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/IChooseSide.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/fe/BootScreenFixtures.h"
#include "tests/global/src/fe/BraggingRightsFixtures.h"
#include "tests/global/src/fe/overlay/OverlayFixtures.h"

#include <string>

namespace {

constexpr int kOpeningFrames = 33; // the half-second opening slide, and the frame that ends it

// The localised text of `id` with "{0}" and "{1}" replaced.
std::string Explained(u32 id, const std::string& who, const std::string& value)
{
    std::string text = BragLoc(id);
    text.replace(text.find("{0}"), 3, who);
    text.replace(text.find("{1}"), 3, value);
    return text;
}

// A seed whose first draw below 100 is below (or above) the second.
u32 SeedWhereSecondDrawWins(bool secondWins)
{
    for (u32 seed = 1;; ++seed) {
        u32 s = seed;
        const u32 first = zkRandom(100, &s);
        const u32 second = zkRandom(100, &s);
        if (first != second && (second > first) == secondWins)
            return seed;
    }
}

class BraggingRightsMatchTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        Layout("player_awards_v3");
        mSavedSeed = zkDefaultSeed;
        GameInfoManager::Instance()->SetPlayingSide(0, 0);
        GameInfoManager::Instance()->SetPlayingSide(1, 1);
    }
    void TearDown() override
    {
        zkDefaultSeed = mSavedSeed;
        while (Overlays()->mCurrentStackDepth > 0)
            Overlays()->Pop();
        OverlayTest::TearDown();
    }
    static PlayerStats& Pad(int pad) { return StatsTracker::Instance()->mCumulativeUserStats[pad]; }
    BraggingRightsOverlay* Open()
    {
        zkCapturePrints prints;
        auto* awards = PushOverlay<BraggingRightsOverlay>(OVERLAY_BRAG);
        EXPECT_TRUE(NoErrors(prints.Take()));
        if (awards != nullptr && awards->m_pFEScene != nullptr && awards->m_pFEScene->m_pFEPackage != nullptr)
            mFont.Attach(awards->m_pFEScene->m_pFEPackage); // the ticker measures its text in a font
        return awards;
    }
    // One update with `buttons` pressed (A, B) or held (directions) on pad 2.
    void Press(BraggingRightsOverlay* awards, u32 buttons = 0)
    {
        mPads[2].mJustPressed = buttons & (kA | kB);
        mPads[2].mHeld = buttons & (kUp | kDown);
        g_pFEInput->Update(kDt);
        awards->Update(kDt);
        mPads[2].mJustPressed = 0;
        mPads[2].mHeld = 0;
        g_pFEInput->Update(kDt);
    }
    void Frames(BraggingRightsOverlay* awards, int n)
    {
        for (int i = 0; i < n; ++i)
            Press(awards);
    }
    static std::string Ticker(BraggingRightsOverlay* awards) { return BragAscii(awards->mTicker->m_textBuffer); }

    ScopedPadActions mActions;
    MonoFontText mFont;
    u32 mSavedSeed = 0;
};

} // namespace

TEST_F(BraggingRightsMatchTest, EachAwardGoesToTheBestPlayingControllerByItsTieBreak)
{
    for (bool secondDrawWins : {true, false}) {
        for (int pad = 0; pad < 4; ++pad)
            Pad(pad) = PlayerStats::Make(PlayerStats::TYPE_USER, pad);
        // Shots: equal, the better scoring percentage wins.
        Pad(0).mNumShotsOnGoal = 10;
        Pad(0).mNumGoalsFor = 3;
        Pad(1).mNumShotsOnGoal = 10;
        Pad(1).mNumGoalsFor = 5;
        // Hits and fouls: a full tie, the lower port keeps it.
        Pad(0).mNumHitsMade = Pad(1).mNumHitsMade = 4;
        Pad(0).mNumFouls = Pad(1).mNumFouls = 2;
        // Interceptions and steals: equal sums, more steals win; pad 2 plays no side and never wins.
        Pad(0).mNumPassesIntercepted = 1;
        Pad(0).mNumSteals = 2;
        Pad(1).mNumPassesIntercepted = 2;
        Pad(1).mNumSteals = 1;
        Pad(2).mNumPassesIntercepted = 50;
        // Power-ups: nobody. Button presses: equal, the seeded draw decides.
        Pad(0).mNumButtonPresses = Pad(1).mNumButtonPresses = 300;
        zkDefaultSeed = SeedWhereSecondDrawWins(secondDrawWins);
        BraggingRightsOverlay* awards = Open();
        ASSERT_NE(nullptr, awards);
        EXPECT_FALSE(awards->mIsTournamentScene);
        const int winners[5] = {1, 0, 0, -1, secondDrawWins ? 1 : 0};
        const int best[5] = {10, 4, 3, 0, 300};
        for (int a = 0; a < 5; ++a) {
            EXPECT_EQ(best[a], awards->mHighestStats[a]) << a;
            const std::string shown = BragText(awards, TEXT_NAMES[a]);
            if (winners[a] < 0) {
                EXPECT_EQ(BragLoc(FEStringIds::kAwardNoWinner), shown) << a;
                continue;
            }
            EXPECT_EQ(winners[a], awards->mAwardWinners[a]) << a;
            EXPECT_EQ(BragLoc(CONTROLLER_TEXT[winners[a]]), shown) << a;
            auto* text = FEFinder<TLTextInstance>::Find(awards->m_pFEPresentation, "Slide1", "Layer", TEXT_NAMES[a]);
            const zkColour* colour = text->GetAssetColour();
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(PAD_COLOURS[winners[a]][c], colour->c[c]) << a;
            EXPECT_EQ(255, colour->c[3]) << a;
        }
        EXPECT_EQ(Explained(DETAIL_NAMES[0], "Player 2", "10"), Ticker(awards));
        for (const char* hidden : {"Placement", "Placement_Title"}) {
            auto* text = FEFinder<TLTextInstance>::Find(awards->m_pFEPresentation, "Slide1", "Layer", hidden);
            EXPECT_FALSE(text->m_bVisible) << hidden;
        }
        auto* buttons = FEFinder<TLComponentInstance>::Find(awards->m_pFEPresentation, "Slide1", "Layer", "buttons");
        EXPECT_STREQ("a", Active(buttons));
        Overlays()->Pop();
        Process();
    }
}

TEST_F(BraggingRightsMatchTest, TheListWrapsTheTickerFollowsAndALeaves)
{
    Pad(1).mNumPowerupsUsed = 6;
    BraggingRightsOverlay* awards = Open();
    ASSERT_NE(nullptr, awards);
    EXPECT_EQ(BragLoc(FEStringIds::kAwardNoWinnerDetail), Ticker(awards)) << "nobody took a shot";
    // During the opening slide the list does not move.
    Press(awards, kDown);
    EXPECT_EQ(0, awards->mMenuItems.mCurrentIndex);
    Frames(awards, kOpeningFrames);
    for (int step = 1; step <= 5; ++step) {
        Press(awards, kDown);
        Frames(awards, 40);
        const int at = step % 5;
        EXPECT_EQ(at, awards->mMenuItems.mCurrentIndex) << step;
        EXPECT_STREQ("in", Active(awards->mMenuItems.mMenuItems[at].mType)) << step;
        EXPECT_STREQ("out", Active(awards->mMenuItems.mMenuItems[(at + 4) % 5].mType)) << step;
    }
    Press(awards, kUp);
    EXPECT_EQ(4, awards->mMenuItems.mCurrentIndex);
    Frames(awards, 40);
    Press(awards, kUp);
    EXPECT_EQ(3, awards->mMenuItems.mCurrentIndex);
    EXPECT_EQ(Explained(DETAIL_NAMES[3], "Player 2", "6"), Ticker(awards));
    // The new explanation starts from the right and scrolls, the ticker's box being open.
    EXPECT_EQ(0.0f, awards->mTicker->m_msgTime);
    Frames(awards, 2);
    EXPECT_NEAR(2 * kDt, awards->mTicker->m_msgTime, 1e-5f);
    Press(awards, kB);
    EXPECT_EQ(static_cast<u32>(GAMESTATE_PLAY), zkTaskManager::m_pInstance->m_PendingState) << "B does nothing";
    Press(awards, kA);
    EXPECT_EQ(static_cast<u32>(GAMESTATE_FRONT_END), zkTaskManager::m_pInstance->m_PendingState);
}

namespace {

class BraggingRightsTournamentTest : public BootScreenTest {
protected:
    void SetUp() override
    {
        BootScreenTest::SetUp();
        mDisc.Write("art/fe/player_awards_v3.fen", CompileLayout(DiscLayout("player_awards_v3")));
        CustomTournament& tournament = mpInfo->mCustomTournamentInfo;
        tournament.m_tournMode = TM_LEAGUE;
        tournament.m_numTeams = 4;
        tournament.m_numGamesPerTeam = 1;
        ASSERT_NE(nullptr, tournament.ConstructCup());
        mpInfo->SetMode(GM_TOURNAMENT);
        const eTeamID lineUp[4] = {TEAM_VESSA, TEAM_BRUMM, TEAM_TANDRO, TEAM_ZIBBO};
        const eSidekickID sidekicks[4] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};
        mpInfo->SetupRoundRobinSchedule(lineUp, sidekicks);
        for (int i = 0; i < 4; ++i)
            mpInfo->pGetTeamStatsByIndex(static_cast<unsigned short>(i))->mTeamIndex = lineUp[i];
        mpInfo->GetCup(GM_TOURNAMENT)->mHumanTeams = 1u << TEAM_VESSA | 1u << TEAM_TANDRO;
    }
    PlayerStats& Team(int slot)
    {
        return mpInfo->pGetTeamStatsByIndex(static_cast<unsigned short>(slot))->mPlayerTotalStats;
    }
};

} // namespace

TEST_F(BraggingRightsTournamentTest, OnlyHumanTeamsWinAndTheLastAwardIsPerfectPasses)
{
    Team(1).mNumShotsOnGoal = 30; // the computer's Brumm
    Team(0).mNumShotsOnGoal = 4;
    Team(2).mNumShotsOnGoal = 2;
    Team(0).mNumButtonPresses = 999; // not an award of the tournament
    Team(0).mNumPerfectPasses = Team(2).mNumPerfectPasses = 5;
    Team(0).mNumPassesReceived = 1;
    Team(2).mNumPassesReceived = 3;
    Team(2).mNumHitsMade = 1;
    mpInfo->pGetTeamStatsByIndex(1)->mNumPoints = 9; // Brumm take the tournament
    zkCapturePrints prints;
    auto* awards = PushScreen<BraggingRightsOverlay>(SCENE_TOURNEY_BRAG);
    EXPECT_TRUE(OnlyTextureErrors(prints.Take()));
    ASSERT_NE(nullptr, awards);
    EXPECT_TRUE(awards->mIsTournamentScene);
    EXPECT_EQ("Vessa", BragText(awards, "PLAYER"));
    EXPECT_EQ("Tandro", BragText(awards, "PLAYER2"));
    EXPECT_EQ(BragLoc(FEStringIds::kAwardNoWinner), BragText(awards, "PLAYER3"));
    EXPECT_EQ("Tandro", BragText(awards, "PLAYER5")) << "equal perfect passes: more passes received";
    EXPECT_EQ(5, awards->mHighestStats[4]);
    EXPECT_EQ("Brumm", BragText(awards, "Placement"));
    EXPECT_EQ(Explained(DETAIL_NAMES[0], "Vessa", "4"), BragAscii(awards->mTicker->m_textBuffer));
    auto* last = awards->mMenuItems.mMenuItems[4].mType;
    ASSERT_NE(nullptr, last);
    auto* label = FEFinder<TLTextInstance>::Find(last->GetActiveSlide(), "R JUST");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(FEStringIds::kAwardPerfectPasses, label->m_LocStrId);
    auto* buttons = FEFinder<TLComponentInstance>::Find(awards->m_pFEPresentation, "Slide1", "Layer", "buttons");
    EXPECT_STREQ("a and b", buttons->GetActiveSlide()->m_szName);
    Frames(kOpeningFrames);
    Frame(kUp); // from the first to the fifth
    EXPECT_EQ(Explained(DETAIL_NAMES[5], "Tandro", "5"), BragAscii(awards->mTicker->m_textBuffer));
    Frame(kB);
    EXPECT_EQ(std::vector<SceneList>{SCENE_TOURNAMENT_STANDINGS}, Stack());
}

TEST_F(BraggingRightsTournamentTest, ALeavesForTheMainMenu)
{
    Config::Global().Set("DisableMemCard", true);
    ASSERT_NE(nullptr, PushScreen<BraggingRightsOverlay>(SCENE_TOURNEY_BRAG));
    Frame(kA); // the intro skipped
    EXPECT_EQ(std::vector<SceneList>{SCENE_TOURNEY_BRAG}, Stack());
    Frame(kA);
    EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_MAIN_MENU}), Stack());
}
