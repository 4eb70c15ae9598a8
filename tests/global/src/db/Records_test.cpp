// The records the game database saves: their file form at their offsets, with padding zero, and round trips.
#include "global/src/db/BasicGameInfo.h"
#include "global/src/db/PlayerStats.h"
#include "global/src/db/UserInfo.h"

#include "DbTest.h"

#include <string>
#include <vector>

namespace {

using RecordsTest = DbTest;

// The bytes of `bytes` from `at` on, `count` of them.
std::vector<u8> Slice(const std::vector<u8>& bytes, size_t at, size_t count)
{
    // There is no range check: at plus count must not pass the end of the vector, or the iterators
    // are invalid. The casts are there because iterator offsets are signed.
    return std::vector<u8>(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + count));
}

} // namespace

TEST_F(RecordsTest, BasicGameInfoDefaultsAndGoldenBytes)
{
    // Two teams (3 and 2), two sidekicks (0 and 1) and the stadium take four bytes each; then come
    // four 16-bit pad sides of -1 and two 16-bit scores, 32 bytes in all.
    const std::vector<u8> fresh = {0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(fresh, FileBytes(BasicGameInfo()));

    BasicGameInfo game;
    game.mTeamIndex[0] = TEAM_MYSTERY;
    game.mSidekickIndex[1] = SK_MYSTERY;
    game.mStadiumIndex = STAD_SKARNHOLD;
    game.mPadSides[2] = 1;
    game.mFinalScore[1] = 300;
    const std::vector<u8> bytes = FileBytes(game);
    // Each changed field shows up in its own place: SK_MYSTERY is -2 and so ends in 0xFE, pad side
    // 2 sits at offset 24, and the score of 300 is 0x012C in the last two bytes.
    const std::vector<u8> want = {0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 6,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0xFF, 0xFF, 0, 0, 0x01, 0x2C};
    EXPECT_EQ(want, bytes);
    EXPECT_EQ(want, FileBytes(FromBytes<BasicGameInfo>(want)));

    // Values no enumerator names survive a round trip.
    const BasicGameInfo odd = FromBytes<BasicGameInfo>(
        {0x7F, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xF0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(0x7F000000, odd.mTeamIndex[0]);
    // The top bit is set, so the value comes back as the lowest 32-bit integer; the same goes for
    // 0xFFFFFFF0, which reads as -16 below.
    EXPECT_EQ(static_cast<s32>(0x80000000u), odd.mTeamIndex[1]);
    EXPECT_EQ(-16, odd.mStadiumIndex);
    EXPECT_EQ(5, odd.mPadSides[0]);
}

TEST_F(RecordsTest, TeamStatsLayoutWithItsPlayerTotals)
{
    // The team given here is also passed on to the embedded player totals, as their record type.
    TeamStats stats(TEAM_JORVEL);
    EXPECT_EQ(PlayerStats::TYPE_TEAM, stats.mPlayerTotalStats.mType);
    EXPECT_EQ(TEAM_JORVEL, stats.mPlayerTotalStats.mRecordType);
    EXPECT_EQ(TEAM_ZIBBO, TeamStats().mTeamIndex);
    // The test values have differing bytes, so a swapped byte order or a shifted field changes the
    // result; a value like 0x0101 would hide a swap.
    stats.mNumWins = 1;
    stats.mNumOTLosses = 0x0203;
    stats.mNumPoints = 0xFFFF;
    stats.mPlayerTotalStats.mNumShotsOnGoal = 0x1122;
    stats.mPlayerTotalStats.mNumPerfectPasses = 0x3344;
    stats.mPlayerTotalStats.mBallPossessionTime = 0x01020304;
    stats.mPlayerTotalStats.mNumButtonPresses = 0xA0B0C0D0;
    const std::vector<u8> bytes = FileBytes(stats);
    EXPECT_EQ((std::vector<u8>{0, 0, 0, 7, 0, 1, 0, 0, 2, 3, 0xFF, 0xFF, 0x11, 0x22}), Slice(bytes, 0, 14));
    // The player totals start at offset 12 and their last 16-bit counter lies 32 bytes in, at 44.
    // Two bytes of padding then bring the 32-bit possession time to 48, a multiple of four.
    EXPECT_EQ((std::vector<u8>{0x33, 0x44, 0, 0}), Slice(bytes, 12 + 32, 4)) << "the last counter, then padding";
    EXPECT_EQ((std::vector<u8>{1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0, 0, 0, 0, 7, 0, 0, 0, 1}), Slice(bytes, 48, 16));
    EXPECT_EQ(bytes, FileBytes(FromBytes<TeamStats>(bytes)));
}

TEST_F(RecordsTest, UserInfoFieldsSitAtTheirOffsets)
{
    UserInfo user;
    user.mSaveID = 0xCAFEF00D;
    user.mTrophies[0] = 0x81;
    user.mTrophies[1] = 0x1F;
    Spoil& spoil = user.mSpoils[3];
    spoil.mNumRecords = 2;
    spoil.mNumWins = 999;
    spoil.mCurrentChamp = TEAM_BRUMM;
    spoil.mIsCPUChamp = true;
    CupRecord& record = spoil.mCupHistory[1];
    record.mDate.sec = 1;
    record.mDate.year = 2026;
    record.mDate.usec = 999;
    record.mPlace = -2;
    record.mTeam = TEAM_QUELLA;
    user.mIsAegisCupUnlocked = true;
    user.mNumGamesPlayed = 99;
    user.mNumHits = 9999;
    user.mVorgathCupFinalRound.mTeamIndex[0] = TEAM_GORRIK;
    const std::vector<u8> bytes = FileBytes(user);

    EXPECT_EQ((std::vector<u8>{0xCA, 0xFE, 0xF0, 0x0D, 0, 0, 0, 8}), Slice(bytes, 0, 8)) << "save ID, then audio";
    EXPECT_EQ((std::vector<u8>{0x81, 0x1F, 0, 0}), Slice(bytes, 76, 4)) << "trophies and padding";
    // The cups start at 80 and take 496 bytes each, so cup 3 is at 1568. A history record takes 48
    // bytes, which puts record 1 at 1616.
    const size_t spoilAt = 80 + 496 * 3;
    const size_t recordAt = spoilAt + 48;
    EXPECT_EQ((std::vector<u8>{0, 0, 0, 1}), Slice(bytes, recordAt, 4));
    EXPECT_EQ((std::vector<u8>{0, 0, 0x07, 0xEA}), Slice(bytes, recordAt + 20, 4)) << "the year";
    EXPECT_EQ((std::vector<u8>{0, 0, 0x03, 0xE7}), Slice(bytes, recordAt + 36, 4)) << "microseconds";
    // The place is one signed byte, -2 as 0xFE, with three bytes of padding before the 32-bit
    // team.
    EXPECT_EQ((std::vector<u8>{0xFE, 0, 0, 0, 0, 0, 0, 4}), Slice(bytes, recordAt + 40, 8)) << "place, team";
    // The history fills the first 480 bytes of a cup. After it come the record count in one byte,
    // padding, the wins as 999 = 0x03E7, four bytes that are zero here, the champion and the CPU
    // flag.
    EXPECT_EQ((std::vector<u8>{2, 0, 0x03, 0xE7, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}), Slice(bytes, spoilAt + 480, 16));
    EXPECT_EQ((std::vector<u8>{0xFF, 0xFF, 0xFF, 0xFF}), Slice(bytes, 80 + 480 + 8, 4)) << "cup 0's champion: none";
    // The cup found at 4049 is the Aegis flag, and the 16-bit number of games follows at 4050.
    EXPECT_EQ((std::vector<u8>{0, 1, 0, 99}), Slice(bytes, 4048, 4));
    EXPECT_EQ((std::vector<u8>{0x27, 0x0F}), Slice(bytes, 4058, 2));
    EXPECT_EQ((std::vector<u8>{0, 0, 0, 6}), Slice(bytes, 4060, 4)) << "the Vorgath cup final";
    // This works only as long as no field holds a 0xAA byte itself, so test values added above
    // must avoid it.
    for (u8 b : bytes)
        ASSERT_NE(0xAA, b) << "every byte is written";
    EXPECT_EQ(bytes, FileBytes(FromBytes<UserInfo>(bytes)));
}

TEST_F(RecordsTest, ReadingPastTheEndGivesZeroFields)
{
    // Half a game record: the teams arrive, the rest reads as zero and the cursor reports it.
    const std::vector<u8> half = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0};
    // The 14 bytes hold three whole 32-bit values and two bytes of a fourth. A new record starts
    // with second sidekick 1 and pad sides of -1, so the zeros checked below show that Read
    // overwrites the defaults even after the data runs out.
    BasicGameInfo game;
    zkBEReader in(half.data(), static_cast<u32>(half.size()));
    game.Read(in);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(TEAM_BRUMM, game.mTeamIndex[0]);
    EXPECT_EQ(SK_FESSEL, game.mSidekickIndex[0]);
    EXPECT_EQ(0, game.mSidekickIndex[1]);
    EXPECT_EQ(0, game.mPadSides[3]);

    // And a record that does not fit its buffer is not written past it.
    std::vector<u8> small(UserInfo::kFileSize - 1, 0xAA);
    // A marker directly behind the space the writer is told about: it has one byte too few for the
    // record, so a single byte of overrun would change the marker.
    small.push_back(0x55);
    zkBEWriter out(small.data(), UserInfo::kFileSize - 1);
    UserInfo().Write(out);
    EXPECT_TRUE(out.Failed());
    EXPECT_EQ(0x55, small.back());
}

TEST_F(RecordsTest, TrophyModelNames)
{
    // The position in the list is the trophy's enum value, so the order here must match the enum.
    const char* const want[] = {"gameplay/TonicCup",      "gameplay/FlowerCup",      "gameplay/AegisCup",
                                "gameplay/VorgathCup",    "gameplay/SuperTonicCup",  "gameplay/SuperFlowerCup",
                                "gameplay/SuperAegisCup", "gameplay/SuperVorgathCup"};
    for (int t = 0; t < 8; ++t)
        EXPECT_STREQ(want[t], GetThrophyModelName(static_cast<eTrophyType>(t)));
    // -1 and 8 lie just outside the valid range of 0 to 7; the others lie further out.
    for (int t : {-1, 8, 12, 13, 1000})
        EXPECT_STREQ("invalid eTrophyType", GetThrophyModelName(static_cast<eTrophyType>(t))) << t;
}
