// The cup test scene made by the scene table: its counters and sounds, and each declared result booked over a
// real regular cup (standings, round result, the user's counters and milestones, the next cup screen) and a
// real tournament (walked to its next match or its end, then the animated standings with their autosave).
#include "global/src/fe/cup/CupCheaterScene.h"

#include "engine/global/src/fe/FEFinder.h"
#include "global/src/db/Cup.h"
#include "global/src/fe/FESlideMenu.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/cup/CupScreenFixtures.h"

using namespace chooser;

namespace {

// These tests drive the cup test scene with scripted pad input: they walk its nine-item menu, set
// counters and declare results, then read the outcome from the game database and the menu stack.
// Items 1 to 4 declare a result and 5 to 8 change a counter. A result moves the competition on and
// replaces the scene, so a test that declares several opens the scene anew each time. Tests that
// compare absolute totals also start from a fresh database.
class CupCheaterSceneTest : public CupScreenTest {
protected:
    // A fatal assertion cannot be used in a function that returns a value, so a failed open is
    // reported here and the null goes back to the caller, which has to stop on it.
    CupCheaterScene* OpenCheater()
    {
        auto* s = Open<CupCheaterScene>(SCENE_CUP_CHEATER);
        EXPECT_NE(nullptr, s);
        return s;
    }
    // Down to item `item` from the first.
    void GoTo(CupCheaterScene* s, int item)
    {
        // The count is relative, so the menu must stand on item 0 at the start. A failed assertion
        // here leaves this helper but not the test that called it.
        for (int i = 0; i < item; ++i)
            Frame(s, {{0, kDown}});
        ASSERT_EQ(item, s->m_SlideMenu->m_currentSlide);
    }
    // The counter texts of every slide of the menu.
    static std::vector<std::u16string> Numbers(CupCheaterScene* s)
    {
        std::vector<std::u16string> shown;
        TLComponentInstance* menu = s->m_SlideMenu->m_pMenuComp;
        const u8 current = s->m_SlideMenu->m_currentSlide;
        // Nine slides with five numbers each give 45 texts. A slide lacking an element adds "?",
        // which keeps the positions aligned and fails the comparison.
        for (int slide = 1; slide <= 9; ++slide) {
            menu->SetActiveSlide(("Slide" + std::to_string(slide)).c_str());
            for (int n = 1; n <= 5; ++n) {
                auto* text = FEFinder<TLTextInstance>::Find(menu->GetActiveSlide(), ("number" + std::to_string(n)).c_str());
                shown.push_back(text != nullptr ? Shown(text->m_wcUserString) : u"?");
            }
        }
        // The loop switched the component's slides behind the menu's back. This puts the displayed
        // slide back in step with m_currentSlide, which itself must not have changed.
        s->m_SlideMenu->UpdatePresentation();
        EXPECT_EQ(current, s->m_SlideMenu->m_currentSlide);
        return shown;
    }
    static std::vector<std::u16string> Every(std::initializer_list<const char16_t*> five)
    {
        // Each slide is expected to show the same five counters, so the list is repeated nine
        // times to match the order of Numbers().
        std::vector<std::u16string> all;
        for (int slide = 0; slide < 9; ++slide)
            all.insert(all.end(), five.begin(), five.end());
        return all;
    }
    // A fresh game database (trophies, counters and cups as on a new card).
    void FreshDatabase()
    {
        // Pointers to the old database are dead after this, so Info() has to be called again.
        GameInfoManager::DestroyInstance();
        GameInfoManager::CreateInstance();
    }
};

struct Result {
    int mItem;
    int mWinner; // side
    bool mOvertime;
};
// The first two rows are regulation wins for the home and the away side, the last two the same in
// overtime.
const Result kResults[] = {{1, 0, false}, {2, 1, false}, {3, 0, true}, {4, 1, true}};

} // namespace

TEST_F(CupCheaterSceneTest, CountersStayAtZeroOrAboveAndOnlyTheActionsPlayTheAcceptSound)
{
    StartCup(GM_TONIC_CUP);
    CupCheaterScene* s = OpenCheater();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(0, s->m_SlideMenu->m_currentSlide);
    EXPECT_EQ(Every({u"0", u"0", u"0", u"0", u"0"}), Numbers(s));
    EXPECT_EQ(1, Heard("sfx_menu_move_up", [&] { Frame(s, {{0, kUp}}); }));
    EXPECT_EQ(8, s->m_SlideMenu->m_currentSlide) << "wrapping";
    EXPECT_EQ(1, Heard("sfx_menu_move_down", [&] { Frame(s, {{0, kDown}}); }));
    EXPECT_EQ(0, s->m_SlideMenu->m_currentSlide);
    EXPECT_EQ(0, Heard("sfx_option_scroll_left", [&] { Frame(s, {{0, kLeft}}); })) << "no counter on item 0";

    GoTo(s, 5);
    // The left step still sounds at zero although the value stays there.
    EXPECT_EQ(1, Heard("sfx_option_scroll_left", [&] { Frame(s, {{0, kLeft}}); }));
    EXPECT_EQ(0, s->mSniper);
    EXPECT_EQ(2, Heard("sfx_option_scroll_right", [&] {
        Frame(s, {{0, kRight}});
        Frame(s, {{0, kRight}});
    }));
    Frame(s, {{0, kLeft}});
    EXPECT_EQ(1, s->mSniper);
    // Item 6 gets two presses, item 7 three and item 8 four, so each counter ends on its own value
    // and a mix-up between them would show.
    for (int item = 6; item <= 8; ++item) {
        Frame(s, {{0, kDown}});
        for (int n = 0; n < item - 4; ++n)
            Frame(s, {{0, kRight}});
    }
    EXPECT_EQ(2, s->mStriker);
    EXPECT_EQ(3, s->mTactician);
    EXPECT_EQ(4, s->mParamedic);
    // The veteran counter is worked by the triggers and not by left and right. At zero the left
    // trigger leaves it there, then two steps up and one down give 1.
    Frame(s, {{0, kTriggerL}});
    EXPECT_EQ(0, s->mVeteran);
    EXPECT_EQ(0, Heard("sfx_option_scroll_right", [&] {
        Frame(s, {{0, kTriggerR}});
        Frame(s, {{0, kTriggerR}});
        Frame(s, {{0, kTriggerL}});
    }));
    EXPECT_EQ(1, s->mVeteran);
    EXPECT_EQ(Every({u"1", u"2", u"3", u"4", u"1"}), Numbers(s));
    EXPECT_EQ(8, s->m_SlideMenu->m_currentSlide);

    // A on the counter items does nothing, silently.
    for (int item = 8; item >= 5; --item) {
        EXPECT_EQ(0, Heard("sfx_accept", [&] { Frame(s, {{0, kA}}); })) << item;
        Frame(s, {{0, kUp}});
    }
    EXPECT_EQ(1, Menus()->mCurrentStackDepth);
    EXPECT_EQ(SCENE_CUP_CHEATER, Top());
}

TEST_F(CupCheaterSceneTest, PlayingTheMatchOpensTheLoadingScreen)
{
    StartCup(GM_TONIC_CUP);
    CupCheaterScene* s = OpenCheater();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(1, Heard("sfx_accept", [&] { Frame(s, {{0, kA}}); }));
    EXPECT_EQ(1, Menus()->mCurrentStackDepth);
    EXPECT_EQ(SCENE_SUPER_LOADING, Top());
    auto* loading = dynamic_cast<SuperLoadingScene*>(TopHandler());
    ASSERT_NE(nullptr, loading);
    EXPECT_EQ(0, loading->mType);
}

TEST_F(CupCheaterSceneTest, AResultInACupIsBookedWithTheCountersAndTheCupMovesOn)
{
    for (const Result& r : kResults) {
        FreshDatabase();
        StartCup(GM_TONIC_CUP);
        GameInfoManager* info = Info();
        // A copy is needed because declaring the result moves the cup on, after which the current
        // game is another one.
        const BasicGameInfo game = *info->GetCurrentGameInfo();
        ASSERT_EQ(cup::kLineUp[0], game.mTeamIndex[0]) << "the user plays at home";
        CupCheaterScene* s = OpenCheater();
        ASSERT_NE(nullptr, s);
        s->mSniper = 2;
        s->mStriker = 1;
        s->mTactician = 3;
        s->mParamedic = 0;
        s->mVeteran = 2;
        GoTo(s, r.mItem);
        EXPECT_EQ(1, Heard("sfx_accept", [&] { Frame(s, {{0, kA}}); })) << r.mItem;

        // The user's team is at index 0 and its opponent at index 1, so the winning side also
        // serves as the index. The team check below confirms it.
        const TeamStats& winner = *info->pGetTeamStatsByIndex(0 + (r.mWinner == 0 ? 0 : 1));
        const TeamStats& loser = *info->pGetTeamStatsByIndex(r.mWinner == 0 ? 1 : 0);
        ASSERT_EQ(game.mTeamIndex[r.mWinner], winner.mTeamIndex);
        // A win is worth 3 points, an overtime loss 1 and a regulation loss none. An overtime loss
        // is counted apart and does not add to mNumLosses.
        EXPECT_EQ(1, winner.mNumWins) << r.mItem;
        EXPECT_EQ(3, winner.mNumPoints) << r.mItem;
        EXPECT_EQ(r.mOvertime ? 0 : 1, loser.mNumLosses) << r.mItem;
        EXPECT_EQ(r.mOvertime ? 1 : 0, loser.mNumOTLosses) << r.mItem;
        EXPECT_EQ(r.mOvertime ? 1 : 0, loser.mNumPoints) << r.mItem;
        // The round's other game was simulated and booked too: every team played once.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(1, info->pGetTeamStatsByIndex(static_cast<u16>(i))->mPlayerTotalStats.mNumGamesPlayed);
        const int userWon = r.mWinner == 0 ? 1 : 0;
        // The round result is 0 for the user's win, 1 for a regulation loss and 2 for an overtime
        // loss.
        EXPECT_EQ(userWon ? 0 : r.mOvertime ? 2 : 1, *info->mTonicCupSeries.GetRoundResults(0)) << r.mItem;

        // The user's side, player 0, got the counters; one goal went to the winner.
        const TeamStats& user = r.mWinner == 0 ? winner : loser;
        // With the sniper counter at 2, a winning user has 3 goals and a losing one keeps 2,
        // because the deciding goal belongs to the other side.
        EXPECT_EQ(2 + userWon, user.mPlayerTotalStats.mNumGoalsFor) << r.mItem;
        EXPECT_EQ(1, user.mPlayerTotalStats.mNumSTSAttempts);
        EXPECT_EQ(3, user.mPlayerTotalStats.mNumPerfectPasses);
        EXPECT_EQ(0, user.mPlayerTotalStats.mNumHitsMade);
        const UserInfo& lifetime = info->mUserInfo;
        EXPECT_EQ(2 + 1, lifetime.mNumGamesPlayed) << "the veteran counter and the game itself";
        EXPECT_EQ(2 + userWon, lifetime.mNumGoalsScored);
        EXPECT_EQ(1, lifetime.mNumSTSAttempts);
        EXPECT_EQ(3, lifetime.mNumPerfectPasses);
        EXPECT_EQ(0, lifetime.mNumHits);

        // The cup moved on to its next round and shows the animated standings.
        EXPECT_EQ(1, info->GetCurrentRoundNumber());
        ASSERT_EQ(1, Menus()->mCurrentStackDepth) << r.mItem;
        EXPECT_EQ(SCENE_CUP_STANDINGS_ANIM, Top());
        auto* hub = dynamic_cast<CupHubScene*>(TopHandler());
        ASSERT_NE(nullptr, hub);
        EXPECT_TRUE(hub->mDoAutoSave);
        Menus()->PopEntireStack();
        Process();
    }
}

TEST_F(CupCheaterSceneTest, AResultInATournamentWalksToTheNextMatchOrTheEnd)
{
    for (const Result& r : kResults) {
        FreshDatabase();
        StartTournament(TM_KNOCKOUT, 4);
        GameInfoManager* info = Info();
        ASSERT_EQ(BaseCup::kRoundSemiFinal, info->GetCurrentRoundNumber());
        const u16 gamesPlayed = info->mUserInfo.mNumGamesPlayed;
        int matches = 0;
        // The limit of four keeps a tournament that does not finish from looping for ever, and the
        // check after the loop then reports it.
        for (; matches < 4 && info->GetCurrentRoundNumber() != BaseCup::kRoundOver; ++matches) {
            const BasicGameInfo game = *info->GetCurrentGameInfo();
            CupCheaterScene* s = OpenCheater();
            ASSERT_NE(nullptr, s);
            s->mSniper = 5; // counted in a cup only
            s->mVeteran = 5;
            GoTo(s, r.mItem);
            Frame(s, {{0, kA}});
            ASSERT_EQ(1, Menus()->mCurrentStackDepth);
            EXPECT_EQ(SCENE_TOURNAMENT_STANDINGS_ANIM, Top());
            auto* hub = dynamic_cast<CupHubScene*>(TopHandler());
            ASSERT_NE(nullptr, hub);
            EXPECT_TRUE(hub->mDoAutoSave);
            // The declared winner went on (or took the tournament); the walk stopped at a human game or the end.
            const s16 round = info->GetCurrentRoundNumber();
            // With four teams the semi-final is followed directly by the final, so no other round
            // is possible while the tournament is still running.
            if (round != BaseCup::kRoundOver) {
                EXPECT_EQ(BaseCup::kRoundFinal, round);
                const BasicGameInfo& next = *info->GetCurrentGameInfo();
                EXPECT_TRUE(next.mTeamIndex[0] == game.mTeamIndex[r.mWinner] ||
                            next.mTeamIndex[1] == game.mTeamIndex[r.mWinner] ||
                            next.mTeamIndex[0] == cup::kLineUp[0] || next.mTeamIndex[1] == cup::kLineUp[0]);
            } else {
                EXPECT_EQ(game.mTeamIndex[r.mWinner], info->FindWinningTeam()) << r.mItem;
            }
            Menus()->PopEntireStack();
            Process();
        }
        EXPECT_EQ(BaseCup::kRoundOver, info->GetCurrentRoundNumber()) << r.mItem;
        // A home win takes the user through the semi-final and the final, two matches. An away win
        // puts the user out in the first, and the rest is walked to the end without another stop.
        EXPECT_EQ(r.mWinner == 0 ? 2 : 1, matches) << "the human team loses at once when the away side wins";
        EXPECT_EQ(gamesPlayed, info->mUserInfo.mNumGamesPlayed) << "no milestones outside the cups";
    }
}

TEST_F(CupCheaterSceneTest, AResultOutsideACupOrTournamentIsRefused)
{
    Info()->SetMode(GM_FRIENDLY);
    CupCheaterScene* s = OpenCheater();
    ASSERT_NE(nullptr, s);
    GoTo(s, 1);
    // The capture starts after the menu has been walked, so the one expected error must come from
    // pressing A.
    zkCapturePrints prints;
    Frame(s, {{0, kA}});
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: cup test scene"));
    EXPECT_EQ(1, Menus()->mCurrentStackDepth);
    EXPECT_EQ(SCENE_CUP_CHEATER, Top());
}
