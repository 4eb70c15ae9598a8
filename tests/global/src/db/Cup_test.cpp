// Cup storage: where each game of a league or knockout lives, the checked accessors and the save image.
#include "global/src/db/Cup.h"
#include "global/src/db/CustomTournament.h"

#include "DbTest.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <memory>
#include <vector>

namespace {

using CupTest = DbTest;

// The buffer is one byte longer than the cup asks for, and that byte starts as 0xAA. Serializing
// must leave it alone, so an image longer than GetSaveDataSize() shows up here. The guard byte is
// then dropped, and callers get a vector of exactly the save size.
std::vector<u8> Image(const BaseCup& cup)
{
    std::vector<u8> bytes(static_cast<size_t>(cup.GetSaveDataSize()) + 1, 0xAA);
    cup.SerializeData(bytes.data());
    EXPECT_EQ(0xAA, bytes.back()) << "nothing past the image";
    bytes.pop_back();
    return bytes;
}

} // namespace

TEST_F(CupTest, GamesAreStoredRoundByRound)
{
    auto league = std::make_unique<Cup<5, 10>>();
    EXPECT_EQ(5, league->GetNumTeams());
    EXPECT_EQ(10, league->GetNumRounds());
    // Five teams make 5 / 2 = 2 games a round with one team resting, so round 3, game 1 is entry 3
    // * 2 + 1 = 7.
    for (int r = 0; r < 10; ++r)
        for (int g = 0; g < 2; ++g)
            EXPECT_EQ(&league->mGameInfo[r * 2 + g], league->GetGameInfo(r, g)) << r << "," << g;

    auto eight = std::make_unique<Knockout<8>>();
    EXPECT_EQ(3, eight->GetNumRounds());
    // Each row is round, game, expected index. The rounds hold 4, 2 and 1 games, so they start at
    // entries 0, 4 and 6.
    const int eightAt[][3] = {{0, 0, 0}, {0, 3, 3}, {1, 0, 4}, {1, 1, 5}, {2, 0, 6}};
    for (const auto& at : eightAt)
        EXPECT_EQ(&eight->mGameInfo[at[2]], eight->GetGameInfo(at[0], at[1])) << at[0] << "," << at[1];
    auto four = std::make_unique<Knockout<4>>();
    EXPECT_EQ(2, four->GetNumRounds());
    EXPECT_EQ(&four->mGameInfo[1], four->GetGameInfo(0, 1));
    EXPECT_EQ(&four->mGameInfo[2], four->GetGameInfo(1, 0));
}

TEST_F(CupTest, IndicesOutsideTheCupGiveNullAndAnError)
{
    auto league = std::make_unique<Cup<4, 3>>();
    auto knockout = std::make_unique<Knockout<8>>();
    // The game index has to be checked against its own round, not against the whole array. In the
    // knockout, round 0, game 4 would land on entry 4, which is the first game of round 1, and in
    // the league, round 0, game 2 would land on entry 2 in the same way.
    struct Case {
        BaseCup* mpCup;
        int mRound;
        int mGame;
    } games[] = {{league.get(), 3, 0},   {league.get(), 0, 2},    {league.get(), -1, 0},   {league.get(), 0, -1},
                 {knockout.get(), 0, 4}, {knockout.get(), 1, 2}, {knockout.get(), 2, 1}, {knockout.get(), 3, 0}};
    for (const Case& c : games) {
        zkCapturePrints prints;
        EXPECT_EQ(nullptr, c.mpCup->GetGameInfo(c.mRound, c.mGame)) << c.mRound << "," << c.mGame;
        EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: ")) << c.mRound << "," << c.mGame;
    }
    zkCapturePrints prints;
    EXPECT_EQ(nullptr, league->GetRoundResults(3));
    EXPECT_EQ(nullptr, league->GetRoundResults(-1));
    EXPECT_EQ(nullptr, knockout->GetRoundResults(3));
    EXPECT_EQ(nullptr, league->GetTeamStats(4));
    EXPECT_EQ(nullptr, knockout->GetTeamStats(-1));
    // One error for each of the five refused calls above; a null return without a message would
    // lower the count.
    EXPECT_EQ(5, zkCapturePrints::Count(prints.Take(), "Error: "));
    // Every knockout keeps three result bytes, whatever its rounds.
    EXPECT_EQ(&knockout->mRoundResults[2], knockout->GetRoundResults(2));
}

TEST_F(CupTest, ANewCupIsEmptyWithResultBytesOfOne)
{
    auto cup = std::make_unique<Cup<6, 5>>();
    EXPECT_EQ(TEAM_INVALID, cup->mUserSelectedTeam);
    EXPECT_EQ(SK_INVALID, cup->mUserSelectedSidekick);
    EXPECT_EQ(0, cup->mRoundNumber);
    EXPECT_EQ(0, cup->mGameNumber);
    EXPECT_EQ(0, cup->mHumanTeams);
    EXPECT_FALSE(cup->mCupStarted);
    EXPECT_EQ(300, cup->mCupSettings.GameTime);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(1, *cup->GetRoundResults(r));
    // The constructor also fills in teams: this reads the last of six standings entries and the
    // away side of the last game, entry 4 * 3 + 2 = 14.
    EXPECT_EQ(TEAM_ZIBBO, cup->GetTeamStats(5)->mTeamIndex);
    EXPECT_EQ(TEAM_TANDRO, cup->GetGameInfo(4, 2)->mTeamIndex[1]);
}

// Gives each cup type a plain function with the same signature, so the table below can hold types
// as function pointers and build a second cup of the same kind for the read-back.
template <typename CupType>
std::unique_ptr<BaseCup> Make()
{
    return std::make_unique<CupType>();
}

TEST_F(CupTest, SaveImagesHaveTheirSizesAndLayout)
{
    // The offsets follow from 27 base bytes, 32 a game, 64 a team and the result bytes. For Cup<4,
    // 3>, six games put the standings at 27 + 192 = 219, four teams put the results at 219 + 256 =
    // 475, and three result bytes end the image at 478. Knockout<4> has two rounds but still three
    // result bytes: 379 + 3 = 382.
    struct Case {
        std::unique_ptr<BaseCup> (*mMake)();
        int mSize;
        int mStandingsAt;
        int mResultsAt;
    } cases[] = {
        {Make<Cup<4, 3>>, 478, 219, 475},     {Make<Cup<6, 5>>, 896, 507, 891},   {Make<Cup<8, 7>>, 1442, 923, 1435},
        {Make<Knockout<4>>, 382, 123, 379},   {Make<Cup<4, 6>>, 673, 411, 667},   {Make<Cup<6, 10>>, 1381, 987, 1371},
        {Make<Cup<8, 14>>, 2345, 1819, 2331}, {Make<Knockout<8>>, 766, 251, 763}, {Make<Cup<3, 3>>, 318, 123, 315},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<BaseCup> pCup = c.mMake();
        BaseCup& cup = *pCup;
        EXPECT_EQ(c.mSize, cup.GetSaveDataSize());
        cup.mUserSelectedTeam = TEAM_SKELVIN;
        // A negative number and, below, one wider than a byte make sign and byte order visible: -3
        // is saved as FF FD and 0x0120 as 01 20.
        cup.mRoundNumber = -3;
        cup.mGameNumber = 1;
        cup.mHumanTeams = 0x0120;
        cup.mCupStarted = true;
        cup.mCupSettings.GameTime = 240;
        cup.mCupSettings.RumbleEnabled = false;
        cup.GetTeamStats(0)->mTeamIndex = TEAM_VESSA;
        const int lastRound = cup.GetNumRounds() - 1;
        cup.GetGameInfo(lastRound, 0)->mFinalScore[0] = 7;
        *cup.GetRoundResults(lastRound) = 2;

        const std::vector<u8> bytes = Image(cup);
        ASSERT_EQ(static_cast<size_t>(c.mSize), bytes.size());
        // Packed base fields: the settings' four flags at 23-26, straight after the game time.
        const std::vector<u8> base = {0, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD, 0, 1, 0x01, 0x20, 1,
                                      0, 0, 0, 1, 0, 0, 0, 0xF0, 1, 1, 1, 0};
        EXPECT_EQ(base, std::vector<u8>(bytes.begin(), bytes.begin() + 27)) << c.mSize;
        const size_t standings = static_cast<size_t>(c.mStandingsAt);
        // The games lie in one array, so the pointer difference is the game's index: 4 for Cup<4,
        // 3>, which puts the score byte at 27 + 128 + 29 = 184.
        const size_t lastGame = static_cast<size_t>(cup.GetGameInfo(lastRound, 0) - cup.GetGameInfo(0, 0));
        EXPECT_EQ(7, bytes[27 + 32 * lastGame + 29]) << "the last round's first home score, " << c.mSize;
        EXPECT_EQ(0, bytes[standings + 3]) << "the first entry's team, " << c.mSize;
        // This entry was not touched above, so 3 is the team the constructor gave it. Byte 3 is
        // the low byte of a four-byte big-endian value.
        EXPECT_EQ(3, bytes[standings + 64 + 3]) << "the second entry's team, " << c.mSize;
        EXPECT_EQ(1, bytes[static_cast<size_t>(c.mResultsAt)]) << c.mSize;
        EXPECT_EQ(2, bytes[static_cast<size_t>(c.mResultsAt + lastRound)]) << c.mSize;

        // Read back into a fresh cup of the same kind: the same image.
        const std::unique_ptr<BaseCup> copy = c.mMake();
        copy->DeserializeData(bytes.data());
        // Comparing whole images covers fields that are not checked one by one, since a value lost
        // in reading would be written back differently.
        EXPECT_EQ(bytes, Image(*copy)) << c.mSize;
        EXPECT_EQ(7, copy->GetGameInfo(lastRound, 0)->mFinalScore[0]) << c.mSize;
        EXPECT_EQ(-3, copy->mRoundNumber);
        EXPECT_FALSE(copy->mCupSettings.RumbleEnabled);
    }
}

TEST_F(CupTest, TheTournamentSizesItsAreaForTheLargestCupAndFreesItsCup)
{
    CustomTournament tournament;
    EXPECT_EQ(2345, tournament.m_largestCupSize);
    EXPECT_EQ(nullptr, tournament.m_cup);
    EXPECT_EQ(TM_INVALID, tournament.m_tournMode);
    EXPECT_FALSE(tournament.m_cupConstructed);
    // The tournament frees its cup through the base: the derived storage goes with it (ASan checks the leak).
    tournament.m_cup = new (zkMalloc(sizeof(Cup<8, 14>), 8, false)) Cup<8, 14>();
    tournament.ReleaseCup();
    EXPECT_EQ(nullptr, tournament.m_cup);
    // No ReleaseCup() follows, so this cup is still held when the tournament goes out of scope,
    // and its destructor has to free it.
    tournament.m_cup = new (zkMalloc(sizeof(Knockout<8>), 8, false)) Knockout<8>();
}
