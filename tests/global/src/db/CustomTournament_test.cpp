// The custom tournament: the cup each choice builds, the fixed-size save area, and choices no cup fits.
#include "CupFixture.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <vector>

namespace {

using CustomTournamentTest = CupFixture;

// One selectable tournament with the cup it should lead to. mMeetings is how often each pair of
// teams meets, and it is 0 for a knockout.
struct Choice {
    eTournamentMode mMode;
    int mTeams;
    int mMeetings;
    int mRounds; // storage rounds of the cup built
    int mSize;   // its save image
};

// Adds the base fields, the games, the standings and one result byte a round. The integer division
// leaves out the resting team of an odd league: 5 teams over 10 rounds give 27 + 32 * 2 * 10 + 64
// * 5 + 10 = 997.
int LeagueSize(int teams, int rounds)
{
    return 27 + 32 * (teams / 2) * rounds + 64 * teams + rounds;
}

// An even league needs teams - 1 rounds for each meeting and an odd one needs as many rounds as
// teams, so 8 teams meeting twice take 14 and 5 teams take 10. The knockout sizes are written out
// because their rounds shrink and LeagueSize() does not fit them.
const Choice kChoices[] = {
    {TM_LEAGUE, 3, 1, 3, LeagueSize(3, 3)},    {TM_LEAGUE, 4, 1, 3, LeagueSize(4, 3)},
    {TM_LEAGUE, 5, 1, 5, LeagueSize(5, 5)},    {TM_LEAGUE, 6, 1, 5, LeagueSize(6, 5)},
    {TM_LEAGUE, 7, 1, 7, LeagueSize(7, 7)},    {TM_LEAGUE, 8, 1, 7, LeagueSize(8, 7)},
    {TM_LEAGUE, 3, 2, 6, LeagueSize(3, 6)},    {TM_LEAGUE, 4, 2, 6, LeagueSize(4, 6)},
    {TM_LEAGUE, 5, 2, 10, LeagueSize(5, 10)},  {TM_LEAGUE, 6, 2, 10, LeagueSize(6, 10)},
    {TM_LEAGUE, 7, 2, 14, LeagueSize(7, 14)},  {TM_LEAGUE, 8, 2, 14, LeagueSize(8, 14)},
    {TM_KNOCKOUT, 4, 0, 2, 382},               {TM_KNOCKOUT, 8, 0, 3, 766}};

// Only records the choice; no cup exists for it until ConstructCup() runs or a saved area is
// loaded.
void Choose(CustomTournament& tournament, eTournamentMode mode, int teams, int meetings)
{
    tournament.m_tournMode = mode;
    tournament.m_numTeams = static_cast<u8>(teams);
    tournament.m_numGamesPerTeam = static_cast<u8>(meetings);
}

} // namespace

TEST_F(CustomTournamentTest, EveryChoiceBuildsItsCupAndSavesInTheSameArea)
{
    // Ties the formula to the literal sizes in the cup tests, so a mistake in it cannot quietly
    // agree with itself.
    EXPECT_EQ(318, LeagueSize(3, 3));
    EXPECT_EQ(2345, LeagueSize(8, 14));
    for (const Choice& c : kChoices) {
        CustomTournament tournament;
        // 7 header bytes plus 2345 for the largest cup. The size is asked for before any choice is
        // made, so it cannot depend on the cup.
        EXPECT_EQ(2352, tournament.GetSaveDataSize());
        Choose(tournament, c.mMode, c.mTeams, c.mMeetings);
        zkCapturePrints prints;
        BaseCup* cup = tournament.ConstructCup();
        ASSERT_NE(nullptr, cup) << c.mTeams;
        EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Tournament Cup Constructed\n"));
        EXPECT_TRUE(tournament.m_cupConstructed);
        EXPECT_EQ(c.mTeams, cup->GetNumTeams());
        EXPECT_EQ(c.mRounds, cup->GetNumRounds());
        EXPECT_EQ(c.mSize, cup->GetSaveDataSize()) << c.mTeams << " teams, " << c.mMeetings;
        EXPECT_EQ(TEAM_INVALID, cup->mUserSelectedTeam);
        EXPECT_FALSE(cup->mCupStarted);

        // The area holds the choice, the cup's image at byte 7, and nothing written past it.
        cup->mRoundNumber = 2;
        cup->mHumanTeams = 0x21;
        // The 0xAA fill makes bytes that were never written recognizable after the save.
        std::vector<u8> area(2352, 0xAA);
        tournament.SerializeData(area.data());
        // The mode takes four big-endian bytes, then come one byte each for teams and meetings and
        // the flag that a cup was built.
        const std::vector<u8> head = {0, 0, 0, static_cast<u8>(c.mMode), static_cast<u8>(c.mTeams),
                                      static_cast<u8>(c.mMeetings), 1};
        EXPECT_EQ(head, std::vector<u8>(area.begin(), area.begin() + 7));
        // The smallest image here, 318 bytes for three teams, must leave everything from byte 325
        // on untouched.
        for (size_t i = 7 + static_cast<size_t>(c.mSize); i < area.size(); ++i)
            ASSERT_EQ(0xAA, area[i]) << c.mTeams << " teams: byte " << i;

        CustomTournament loaded;
        // ConstructCup() is not called on this tournament: loading has to build the right cup from
        // the stored choice before it can read the cup's image.
        loaded.DeserializeData(area.data());
        ASSERT_NE(nullptr, loaded.m_cup);
        EXPECT_EQ(c.mSize, loaded.m_cup->GetSaveDataSize());
        EXPECT_EQ(2, loaded.m_cup->mRoundNumber);
        EXPECT_EQ(0x21, loaded.m_cup->mHumanTeams);
    }
}

TEST_F(CustomTournamentTest, AChoiceNoCupFitsBuildsNothingAndNothingBreaks)
{
    // Uses the manager's own tournament, so that the manager's walk below runs with no cup behind
    // it.
    CustomTournament& tournament = mpInfo->mCustomTournamentInfo;
    // Each row is mode, teams, meetings: too many teams, too many meetings, no mode, and a
    // knockout size that has no cup.
    const int bad[][3] = {{TM_LEAGUE, 9, 1}, {TM_LEAGUE, 4, 3}, {TM_INVALID, 4, 1}, {TM_KNOCKOUT, 6, 0}};
    for (const auto& b : bad) {
        Choose(tournament, static_cast<eTournamentMode>(b[0]), b[1], b[2]);
        zkCapturePrints prints;
        EXPECT_EQ(nullptr, tournament.ConstructCup());
        EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: "));
        EXPECT_FALSE(tournament.m_cupConstructed);
        EXPECT_EQ(nullptr, tournament.m_cup);
    }
    // The last choice, a knockout of 6 teams, is the one in force.
    mpInfo->SetMode(GM_TOURNAMENT);
    EXPECT_FALSE(mpInfo->DetermineNextMatchups(27));
    mpInfo->IncreaseRoundNumber();
    mpInfo->IncreaseGameNumber(true);
    mpStats->SimulateRemainingGames();
    // With no cup the round reads as -5, the same value as a finished cup, so a loop that plays
    // until -5 stops at once.
    EXPECT_EQ(-5, mpInfo->GetCurrentRoundNumber());
    EXPECT_EQ(TEAM_INVALID, mpInfo->FindWinningTeam());

    // Saved unbuilt: the choice and flag 0, no cup data; loading builds nothing.
    std::vector<u8> area(2352, 0xAA);
    tournament.SerializeData(area.data());
    EXPECT_EQ(0, area[6]);
    // The fill at byte 7 shows that saving stops after the flag.
    EXPECT_EQ(0xAA, area[7]);
    CustomTournament loaded;
    loaded.DeserializeData(area.data());
    EXPECT_EQ(nullptr, loaded.m_cup);
    EXPECT_EQ(6, loaded.m_numTeams);
    EXPECT_EQ(TM_KNOCKOUT, loaded.m_tournMode);

    // A stored choice outside the table with the flag set reads no cup data.
    area[6] = 1;
    zkCapturePrints prints;
    loaded.DeserializeData(area.data());
    EXPECT_EQ(nullptr, loaded.m_cup);
    EXPECT_FALSE(loaded.m_cupConstructed);
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: "));
}

TEST_F(CustomTournamentTest, AGameOfAReleasedCupIsNoLongerCurrent)
{
    CustomTournament& tournament = mpInfo->mCustomTournamentInfo;
    const eTeamID teams[3] = {TEAM_VESSA, TEAM_BRUMM, TEAM_TANDRO};
    const eSidekickID sidekicks[3] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS};
    // The second pass is the one that matters: the first leaves a game of its cup current, and
    // building again replaces that cup. The manager must then report no game and no team instead
    // of reading from the old cup.
    for (int build = 0; build < 2; ++build) {
        Choose(tournament, TM_LEAGUE, 3, 1);
        tournament.ConstructCup();
        mpInfo->SetMode(GM_TOURNAMENT);
        EXPECT_EQ(nullptr, mpInfo->GetCurrentGameInfo()) << "build " << build;
        EXPECT_EQ(TEAM_INVALID, mpInfo->GetTeam(0));
        mpInfo->SetUserSelectedCupTeam(TEAM_VESSA);
        mpInfo->SetupRoundRobinSchedule(teams, sidekicks);
        // Setting up the schedule leaves the cup before its first round, so one step is needed
        // before a matchup can be found.
        mpInfo->IncreaseRoundNumber();
        ASSERT_TRUE(mpInfo->DetermineNextMatchups(27));
        EXPECT_EQ(TEAM_VESSA, mpInfo->GetTeam(0));
    }
}
