// The walk of a custom tournament to its next match over real leagues and knockouts: it stops at the next game
// with a human team, simulating the games before it, and runs to the end when no human game is left.
#include "CupFixture.h"
#include "global/src/db/AdvanceTournamentToNextMatch.h"

namespace {

using AdvanceTournamentToNextMatchTest = CupFixture;

} // namespace

TEST_F(AdvanceTournamentToNextMatchTest, StopsAtTheNextHumanGameOrRunsToTheEnd)
{
    const struct {
        eTournamentMode mMode;
        int mTeams;
        int mHumanSlot; // -1: nobody plays
    } cases[] = {{TM_LEAGUE, 4, 3}, {TM_LEAGUE, 7, 6}, {TM_KNOCKOUT, 4, 2}, {TM_KNOCKOUT, 8, 7},
                 {TM_LEAGUE, 5, -1}, {TM_KNOCKOUT, 8, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mMode << " " << c.mTeams << " human " << c.mHumanSlot);
        CustomTournament& tournament = mpInfo->mCustomTournamentInfo;
        tournament.m_tournMode = c.mMode;
        tournament.m_numTeams = static_cast<u8>(c.mTeams);
        tournament.m_numGamesPerTeam = 1;
        ASSERT_NE(nullptr, tournament.ConstructCup());
        mpInfo->SetMode(GM_TOURNAMENT);
        if (c.mMode == TM_LEAGUE) {
            mpInfo->SetupRoundRobinSchedule(cupfixture::kLineUp, cupfixture::kSidekicks);
            mpInfo->IncreaseRoundNumber();
        } else {
            tournament.m_cup->mRoundNumber = c.mTeams == 4 ? -3 : -4;
            mpInfo->SetupTournamentKnockout(cupfixture::kLineUp, cupfixture::kSidekicks);
        }
        tournament.m_cup->mHumanTeams = c.mHumanSlot < 0 ? 0 : static_cast<u16>(1u << cupfixture::kLineUp[c.mHumanSlot]);
        const bool found = AdvanceTournamentToNextMatch(*mpInfo);
        if (c.mHumanSlot < 0) {
            EXPECT_FALSE(found);
            EXPECT_EQ(-5, mpInfo->GetCurrentRoundNumber());
            continue;
        }
        ASSERT_TRUE(found);
        const BasicGameInfo* game = mpInfo->GetCurrentGameInfo();
        ASSERT_NE(nullptr, game);
        const eTeamID human = cupfixture::kLineUp[c.mHumanSlot];
        EXPECT_TRUE(game->mTeamIndex[0] == human || game->mTeamIndex[1] == human);
        // Asked again at the same game, the walk stays.
        const s16 round = mpInfo->GetCurrentRoundNumber();
        const s16 number = tournament.m_cup->mGameNumber;
        EXPECT_TRUE(AdvanceTournamentToNextMatch(*mpInfo));
        EXPECT_EQ(round, mpInfo->GetCurrentRoundNumber());
        EXPECT_EQ(number, tournament.m_cup->mGameNumber);
    }
}

TEST_F(AdvanceTournamentToNextMatchTest, WithoutACupThereIsNothingToWalk)
{
    mpInfo->SetMode(GM_TOURNAMENT);
    EXPECT_FALSE(AdvanceTournamentToNextMatch(*mpInfo));
    EXPECT_EQ(-5, mpInfo->GetCurrentRoundNumber());
}
