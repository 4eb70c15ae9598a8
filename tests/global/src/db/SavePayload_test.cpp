// The save payload: its size and layout, byte-identical round trips, the save-ID test, and loads that reject
// every kind of unsound field without changing the game.
#include "global/src/db/GameInfoManager.h"

#include "DbTest.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

namespace {

// Each test makes its manager through Create or Recreate. Tear-down destroys that single instance
// before the base fixture closes, so the next test has to make a new one.
class SavePayloadTest : public DbTest {
protected:
    void TearDown() override
    {
        GameInfoManager::DestroyInstance();
        DbTest::TearDown();
    }
    static GameInfoManager& Create() { return *GameInfoManager::CreateInstance(); }
    // A fresh manager in place of the current one.
    static GameInfoManager& Recreate()
    {
        // References to the previous manager, or to cups inside it, are dead after this. Tests
        // that compare two managers therefore keep a copy of the payload across the call, not a
        // reference.
        GameInfoManager::DestroyInstance();
        return Create();
    }
    static std::vector<u8> Payload(const GameInfoManager& info)
    {
        // The 0xAA filling exposes bytes that the save leaves unwritten: the layout test wants
        // zeros up to the end of the tournament area, and an untouched byte there would still read
        // 0xAA.
        std::vector<u8> bytes(info.GetMemoryCardDataSize(), 0xAA);
        info.GetMemoryCardData(bytes.data());
        return bytes;
    }
    template <class CupType>
    static std::vector<u8> Image(const CupType& cup)
    {
        std::vector<u8> bytes(cup.GetSaveDataSize());
        cup.SerializeData(bytes.data());
        return bytes;
    }
    // Builds the tournament's cup of a kind, as the set-up screen would.
    template <class CupType>
    static CupType& BuildTournament(GameInfoManager& info, eTournamentMode mode, u8 teams, u8 meetings)
    {
        CustomTournament& t = info.mCustomTournamentInfo;
        // ConstructCup takes no arguments, so the mode, team count and meetings must be in place
        // first. The cast then checks the kind it built: a league of 8 teams meeting twice has to
        // be a Cup<8, 14>, or the result is null.
        t.m_tournMode = mode;
        t.m_numTeams = teams;
        t.m_numGamesPerTeam = meetings;
        auto* cup = dynamic_cast<CupType*>(t.ConstructCup());
        EXPECT_NE(nullptr, cup);
        return *cup;
    }
};

void Put32(std::vector<u8>& bytes, u32 at, u32 value)
{
    // Overwrites four bytes in place, high byte first. The vector is not grown, so the offset plus
    // 4 must lie within it.
    WriteBE32(bytes.data() + at, value);
}

void Put16(std::vector<u8>& bytes, u32 at, u16 value)
{
    WriteBE16(bytes.data() + at, value);
}

// Payload offsets of the cups, in member order, and of the tournament's area.
constexpr u32 kTonic = 4092, kFlower = 4570, kAegis = 5466, kVorgath = 6908, kVorgathKo = 8350, kSuperTonic = 8732,
              kSuperFlower = 9405, kSuperAegis = 10786, kSuperVorgath = 13131, kSuperVorgathKo = 15476,
              kTournament = 15858;

} // namespace

TEST_F(SavePayloadTest, LaysOutTheUserRecordTheCupsAndTheTournament)
{
    GameInfoManager& info = Create();
    // 18210 is the tournament's offset, 15858, plus 2352: a 4-byte mode, three single bytes, and
    // room for a cup of 2345 bytes, which is also the size of the super Aegis cup's image (13131 -
    // 10786).
    EXPECT_EQ(18210u, info.GetMemoryCardDataSize());
    info.mUserInfo.mSaveID = 0x11223344;
    // Neighbouring flags get opposite values, so two of them saved in the wrong order would not
    // give the 0, 1, 0, 1 expected below.
    info.mTonicCupSeries.mCupSettings.PowerUps = false;
    info.mTonicCupSeries.mCupSettings.Shoot2Score = true;
    info.mTonicCupSeries.mCupSettings.VorgathAttackEnabled = false;
    info.mTonicCupSeries.mCupSettings.RumbleEnabled = true;
    info.mAegisCupSeries.mRoundNumber = 3;
    info.mSuperVorgathCupKnockout.mGameNumber = 1;
    const std::vector<u8> bytes = Payload(info);
    ASSERT_EQ(18210u, bytes.size());

    EXPECT_EQ(0x11223344u, ReadBE32(bytes.data()));
    const std::vector<u8> user = FileBytes(info.mUserInfo);
    EXPECT_TRUE(std::equal(user.begin(), user.end(), bytes.begin())) << "the user record leads";

    const std::pair<u32, std::vector<u8>> cups[] = {
        {kTonic, Image(info.mTonicCupSeries)},         {kFlower, Image(info.mFlowerCupSeries)},
        {kAegis, Image(info.mAegisCupSeries)},         {kVorgath, Image(info.mVorgathCupSeries)},
        {kVorgathKo, Image(info.mVorgathCupKnockout)}, {kSuperTonic, Image(info.mSuperTonicCupSeries)},
        {kSuperFlower, Image(info.mSuperFlowerCupSeries)}, {kSuperAegis, Image(info.mSuperAegisCupSeries)},
        {kSuperVorgath, Image(info.mSuperVorgathCupSeries)}, {kSuperVorgathKo, Image(info.mSuperVorgathCupKnockout)}};
    // Starts right behind the user record and moves on by the size of each image: 4092 + 478 =
    // 4570 for the flower cup. A gap, an overlap or a cup that changes size shows up at the next
    // offset.
    u32 expectedAt = UserInfo::kFileSize;
    for (const auto& [at, image] : cups) {
        EXPECT_EQ(expectedAt, at);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), bytes.begin() + at)) << "cup image at " << at;
        expectedAt += static_cast<u32>(image.size());
    }
    EXPECT_EQ(kTournament, expectedAt);

    // The tonic cup's four settings flags follow its game time without a gap.
    EXPECT_EQ(300u, ReadBE32(bytes.data() + 4111));
    // The flags sit 23 bytes into the tonic cup's image, 4092 + 23 = 4115, directly behind the
    // 4-byte game time at 4111.
    EXPECT_EQ((std::vector<u8>{0, 1, 0, 1}), std::vector<u8>(bytes.begin() + 4115, bytes.begin() + 4119));

    // An unbuilt tournament: mode -1, counts 0, not built, then zeros to the end.
    EXPECT_EQ(0xFFFFFFFFu, ReadBE32(bytes.data() + kTournament));
    for (u32 i = kTournament + 4; i < bytes.size(); ++i)
        ASSERT_EQ(0, bytes[i]) << i;
}

TEST_F(SavePayloadTest, RoundTripsByteForByte)
{
    struct Case {
        const char* name;
        void (*setUp)(GameInfoManager&);
    };
    const Case cases[] = {
        {"fresh", [](GameInfoManager&) {}},
        {"mid Vorgath knockout",
         [](GameInfoManager& info) {
             info.mVorgathCupSeries.mRoundNumber = BaseCup::kRoundOver;
             info.mVorgathCupSeries.mUserSelectedTeam = TEAM_GORRIK;
             info.mVorgathCupSeries.mTeamStats[2].mNumPoints = 12;
             info.mVorgathCupKnockout.mRoundNumber = BaseCup::kRoundFinal;
             info.mVorgathCupKnockout.mGameNumber = 0;
             info.mVorgathCupKnockout.mCupStarted = true;
             info.mVorgathCupKnockout.mGameInfo[2].mFinalScore[1] = 3;
             info.mVorgathCupKnockout.mRoundResults[0] = 0;
             // The two trophy bytes set bits 0 to 2 and bits 8 to 12. Bit 12 is the last one a
             // load takes, since the rejection test refuses bit 13.
             info.mUserInfo.mTrophies[0] = 0x07;
             info.mUserInfo.mTrophies[1] = 0x1F;
             info.mUserInfo.mSpoils[3].mNumRecords = 1;
             // The fifth field is the month. 11 is the highest value that loads; 12 is refused in
             // the rejection test.
             info.mUserInfo.mSpoils[3].mCupHistory[0].mDate = {5, 4, 3, 17, 11, 2026, 4, 350, 0, 0};
             info.mUserInfo.mSpoils[3].mCupHistory[0].mPlace = -2;
             info.mUserInfo.mNumHits = 9999;
         }},
        {"8-team double league",
         [](GameInfoManager& info) {
             auto& cup = BuildTournament<Cup<8, 14>>(info, TM_LEAGUE, 8, 2);
             // These are the last places of the biggest league: 8 teams meeting twice play 14
             // rounds of 4 games, 56 in all, so round 13, game 55 and standings entry 7 are the
             // upper ends.
             cup.mRoundNumber = 13;
             cup.mGameInfo[55].mStadiumIndex = STAD_SKARNHOLD;
             cup.mTeamStats[7].mTeamIndex = TEAM_MYSTERY;
         }},
        {"4-team knockout",
         [](GameInfoManager& info) { BuildTournament<Knockout<4>>(info, TM_KNOCKOUT, 4, 0).mRoundNumber = -3; }},
        {"unbuilt tournament",
         [](GameInfoManager& info) {
             // ConstructCup is not called here, so the built flag stays 0. The mode and the counts
             // must survive the trip even without a cup behind them.
             info.mCustomTournamentInfo.m_tournMode = TM_LEAGUE;
             info.mCustomTournamentInfo.m_numTeams = 5;
             info.mCustomTournamentInfo.m_numGamesPerTeam = 2;
         }},
    };
    for (const Case& c : cases) {
        GameInfoManager& info = Recreate();
        c.setUp(info);
        const std::vector<u8> saved = Payload(info);
        // Loading into a new manager makes sure that equal bytes come from the payload and not
        // from what setUp left behind. It also ends the life of info, whose payload has been
        // copied by then.
        GameInfoManager& loaded = Recreate();
        EXPECT_NE(saved, Payload(loaded)) << c.name << ": a new save ID at least";
        ASSERT_TRUE(loaded.SetMemoryCardData(saved.data())) << c.name;
        EXPECT_EQ(saved, Payload(loaded)) << c.name;
    }
    // A fresh game's cups come back not started: leagues at -6, knockouts at 0.
    GameInfoManager& info = Recreate();
    ASSERT_TRUE(info.SetMemoryCardData(Payload(info).data()));
    // -6 is the lowest round a league may have in a payload; the rejection test refuses -7.
    EXPECT_EQ(BaseCup::kRoundNotStarted, info.mSuperAegisCupSeries.mRoundNumber);
    EXPECT_EQ(0, info.mSuperVorgathCupKnockout.mRoundNumber);
    EXPECT_FALSE(info.mTonicCupSeries.mCupStarted);
}

TEST_F(SavePayloadTest, TheSaveIdTestReadsTheFirstFourBytesOnly)
{
    GameInfoManager& info = Create();
    info.mUserInfo.mSaveID = 0xCAFEF00D;
    // Everything behind the ID is 0x5A and would not pass as a payload: the music volume, for one,
    // reads 0x5A5A5A5A. The check has to answer without looking at it.
    std::vector<u8> bytes(18210, 0x5A);
    Put32(bytes, 0, 0xCAFEF00D);
    EXPECT_FALSE(info.CheckSaveIDChanged(bytes.data()));
    // The new ID differs in the lowest bit of its last byte, so a check that skipped that byte
    // would report no change.
    Put32(bytes, 0, 0xCAFEF00C);
    EXPECT_TRUE(info.CheckSaveIDChanged(bytes.data()));
}

TEST_F(SavePayloadTest, RejectsEveryUnsoundFieldAndChangesNothing)
{
    struct Case {
        const char* what;
        void (*edit)(std::vector<u8>&);
    };
    // A cup image has a 27-byte head, then 32 bytes a game, 64 a standings entry and one a round
    // result. In the tonic cup, with 4 teams and 6 games, the standings start at 27 + 6 * 32 = 219
    // and the results at 219 + 4 * 64 = 475; three rounds end it at 478. In the user record the
    // trophy-room data starts at 80.
    const Case cases[] = {
        {"music volume 11", [](std::vector<u8>& b) { Put32(b, 4, 11); }},
        {"audio mode 3", [](std::vector<u8>& b) { Put32(b, 16, 3); }},
        {"zoom not a number", [](std::vector<u8>& b) { Put32(b, 40, 0x7FC00000); }},
        {"skill level 5", [](std::vector<u8>& b) { Put32(b, 48, 5); }},
        {"custom power-ups 6", [](std::vector<u8>& b) { Put32(b, 68, 6); }},
        {"a bool of 2", [](std::vector<u8>& b) { b[4048] = 2; }},
        {"padding after the trophies", [](std::vector<u8>& b) { b[78] = 1; }},
        {"trophy bit 13", [](std::vector<u8>& b) { b[77] = 0x20; }},
        {"11 trophy-room records", [](std::vector<u8>& b) { b[80 + 480] = 11; }},
        {"1000 cup wins", [](std::vector<u8>& b) { Put16(b, 80 + 486, 1000); }},
        {"champion team 9", [](std::vector<u8>& b) { Put32(b, 80 + 488, 9); }},
        {"month 12", [](std::vector<u8>& b) { Put32(b, 80 + 16, 12); }},
        {"record team 9", [](std::vector<u8>& b) { Put32(b, 80 + 44, 9); }},
        {"10000 games", [](std::vector<u8>& b) { Put16(b, 4050, 10000); }},
        {"final round stadium 7", [](std::vector<u8>& b) { Put32(b, 4060 + 16, 7); }},
        {"cup user team 9", [](std::vector<u8>& b) { Put32(b, kTonic, 9); }},
        {"cup sidekick -3", [](std::vector<u8>& b) { Put32(b, kFlower + 4, 0xFFFFFFFD); }},
        {"tonic cup round 3", [](std::vector<u8>& b) { Put16(b, kTonic + 8, 3); }},
        {"aegis cup round -7", [](std::vector<u8>& b) { Put16(b, kAegis + 8, 0xFFF9); }},
        {"knockout round 2", [](std::vector<u8>& b) { Put16(b, kVorgathKo + 8, 2); }},
        {"game number 5 of 4 teams", [](std::vector<u8>& b) { Put16(b, kSuperTonic + 10, 3); }},
        {"human team bit 9", [](std::vector<u8>& b) { Put16(b, kAegis + 12, 0x200); }},
        {"cup started 2", [](std::vector<u8>& b) { b[kSuperFlower + 14] = 2; }},
        {"cup game time 0", [](std::vector<u8>& b) { Put32(b, kSuperAegis + 19, 0); }},
        {"scheduled pad side 2", [](std::vector<u8>& b) { Put16(b, kSuperVorgath + 27 + 20, 2); }},
        {"standings team -2", [](std::vector<u8>& b) { Put32(b, kTonic + 219, 0xFFFFFFFE); }},
        {"standings padding", [](std::vector<u8>& b) { b[kTonic + 219 + 12 + 34] = 1; }},
        {"round result 3", [](std::vector<u8>& b) { b[kTonic + 475] = 3; }},
        {"tournament mode 2", [](std::vector<u8>& b) { Put32(b, kTournament, 2); }},
        {"tournament of 9 teams", [](std::vector<u8>& b) { b[kTournament + 4] = 9; }},
        {"a built 6-team knockout",
         [](std::vector<u8>& b) {
             // With the built flag at +6 set to 1, the mode and the team count must fit together:
             // a knockout of 6 teams is refused.
             Put32(b, kTournament, TM_KNOCKOUT);
             b[kTournament + 4] = 6;
             b[kTournament + 6] = 1;
         }},
        {"a built league meeting 0 times",
         [](std::vector<u8>& b) {
             // The meetings at +5 keep the 0 of the fresh payload. That 0 loads as long as the
             // tournament is unbuilt, but not with the built flag set.
             Put32(b, kTournament, TM_LEAGUE);
             b[kTournament + 4] = 4;
             b[kTournament + 6] = 1;
         }},
        {"built flag 2", [](std::vector<u8>& b) { b[kTournament + 6] = 2; }},
        {"bytes after the tournament", [](std::vector<u8>& b) { b.back() = 1; }},
    };
    for (const Case& c : cases) {
        GameInfoManager& info = Recreate();
        std::vector<u8> bytes = Payload(info);
        const u32 savedID = info.mUserInfo.mSaveID;
        // The payload carries another ID than the running game, and the round below changes after
        // the payload was taken. A load that copied either one before refusing would make the
        // final comparison fail.
        Put32(bytes, 0, savedID ^ 1);
        c.edit(bytes);
        info.mTonicCupSeries.mRoundNumber = 1; // state that a load would overwrite
        const std::vector<u8> before = Payload(info);
        zkCapturePrints prints;
        EXPECT_FALSE(info.SetMemoryCardData(bytes.data())) << c.what;
        EXPECT_NE(std::string::npos, prints.Take().find("Error: ")) << c.what;
        EXPECT_EQ(before, Payload(info)) << c.what << ": nothing changed";
    }
}

TEST_F(SavePayloadTest, ALoadInTheTournamentLeavesNoDanglingCup)
{
    GameInfoManager& info = Create();
    // The payload holds a 3-team league; the running game is in a built 8-team knockout.
    BuildTournament<Cup<3, 3>>(info, TM_LEAGUE, 3, 1).mRoundNumber = 2;
    const std::vector<u8> saved = Payload(info);
    BuildTournament<Knockout<8>>(info, TM_KNOCKOUT, 8, 0);
    info.SetMode(GM_TOURNAMENT);
    // This pointer leads into the knockout's own games, and the load puts a league in the
    // knockout's place. It must come back null, or it would point into a cup that is gone.
    info.mGameInfo[GM_TOURNAMENT] = info.mCurrentCup->GetGameInfo(0, 0);
    ASSERT_TRUE(info.SetMemoryCardData(saved.data()));
    // The current cup has to follow to the newly built league; the round 2 read below through the
    // manager shows that it is the loaded one.
    EXPECT_EQ(info.mCustomTournamentInfo.m_cup, info.mCurrentCup);
    EXPECT_FALSE(info.mDoingKnockout);
    EXPECT_EQ(nullptr, info.mGameInfo[GM_TOURNAMENT]);
    EXPECT_EQ(2, info.GetCurrentRoundNumber());
    EXPECT_EQ(TEAM_INVALID, info.GetTeam(0)) << "no record until the next walk";

    // In a Vorgath cup whose league is over, the loaded state picks the knockout.
    GameInfoManager& other = Recreate();
    other.mVorgathCupSeries.mRoundNumber = BaseCup::kRoundOver;
    other.mVorgathCupKnockout.mRoundNumber = BaseCup::kRoundSemiFinal;
    const std::vector<u8> knockout = Payload(other);
    GameInfoManager& playing = Recreate();
    playing.SetMode(GM_VORGATH_CUP);
    // A fresh league is not over, so setting the mode picks the league. No further SetMode follows
    // the load, which must therefore choose again from the loaded round numbers.
    ASSERT_EQ(&playing.mVorgathCupSeries, playing.mCurrentCup);
    ASSERT_TRUE(playing.SetMemoryCardData(knockout.data()));
    EXPECT_EQ(&playing.mVorgathCupKnockout, playing.mCurrentCup);
    EXPECT_TRUE(playing.mDoingKnockout);
}
