// The cup hub's ticker over real cup states: the order of the messages in a new hub, in a custom league with two
// human teams, in a cup after a round and at a cup's end, the qualification texts, the message length limit, and
// the scroll text asking for the next message.
#include "global/src/fe/cup/CupTickerManager.h"

#include "engine/global/src/fe/zkLocalization.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "tests/global/src/db/CupFixture.h"
#include "tests/global/src/fe/cup/CupStarts.h"
#include "tests/global/src/fe/FEScrollTextFixtures.h"
#include "tools/fe/StringTableWriter.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cup::kLineUp;

// One library text is placed twice on the layer, as TickerText and as Other, so that a test can
// rebind the ticker from one instance to another inside the same package. TextNamed finds them by
// the path Slide1, Layer, name, so those names must stay in step with it.
const char* const kTickerLayout = "text T font=mono box=100,20\n"
                                  "presentation P\n  slide Slide1 start=0 duration=1\n"
                                  "    layer Layer\n      text TickerText lib=T\n      text Other lib=T\n";

// A null pointer becomes an empty string, because building a std::u16string from null is undefined
// behaviour and the buffers compared here may not be set yet.
std::u16string Text(const char16_t* s)
{
    return s != nullptr ? s : u"";
}

std::u16string Loc(u32 key)
{
    return Text(LocString(key));
}

std::u16string Team(eTeamID team)
{
    return Loc(GetLOCTeamName(team));
}

// Widens byte by byte, which is right only for ASCII; it is used here for the digits of scores.
std::u16string U(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

class CupTickerManagerTest : public CupFixture {
protected:
    void SetUp() override
    {
        CupFixture::SetUp();
        // The real English source is read from the source tree, so the expected texts follow the
        // shipped wording of each key, except where a test spells out the joined sentence itself.
        std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/strings/English.txt");
        std::stringstream source;
        source << in.rdbuf();
        ASSERT_TRUE(LoadTable(source.str()));
        // The decoded layout is kept in a member because the font and the ticker are given plain
        // pointers into its package, which must live as long as they use it.
        mDecoded = DecodeFile(CompileLayout(kTickerLayout));
        ASSERT_NE(nullptr, mDecoded.mPackage) << mDecoded.mWhy;
        mFont.Attach(mDecoded.mPackage.get());
    }
    void TearDown() override
    {
        // The localisation is reached through a global and outlives the fixture, so it is
        // initialised again here, as LoadTable does before each load.
        zkLocalization::Initialize();
        CupFixture::TearDown();
    }
    ::testing::AssertionResult LoadTable(const std::string& source)
    {
        // The text source goes through the string table builder, onto the test disc and back in
        // through the game's own loader, so a test can swap the whole table by passing another
        // source.
        std::vector<u8> table;
        std::string error;
        if (!BuildStringTable(source, "English", &table, &error))
            return ::testing::AssertionFailure() << error;
        std::filesystem::create_directories(mDisc / "art/fe");
        // The stream is a temporary: it is destroyed at the end of this statement, which flushes
        // and closes the file before Load reads it below.
        std::ofstream(mDisc / "art/fe/English.loc", std::ios::binary)
            .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
        zkLocalization::Initialize();
        if (!g_pLocalization->Load(zkLocalization::LangEnglish, false))
            return ::testing::AssertionFailure() << "the table does not load";
        return ::testing::AssertionSuccess();
    }
    TLTextInstance* TextNamed(const char* name)
    {
        return FEFinder<TLTextInstance, 3>::Find(mDecoded.mPackage->GetPresentation(), "Slide1", "Layer", name);
    }
    // The ticker bound to the layout's text, and its first message.
    std::u16string Bind()
    {
        // The first binding makes the scroll text and the first message in one step, so no
        // CreateNewMessage is needed before reading the buffer. A later binding does not make a
        // new message.
        mTicker.SetTickerTextInstance(TextNamed("TickerText"));
        return Text(mTicker.mMessageBuffer);
    }
    // Asks for the following message directly instead of scrolling the present one off the band.
    // Each call also moves mState on, so the order of Next calls in a test is the order of the
    // cycle.
    std::u16string Next()
    {
        mTicker.CreateNewMessage();
        return Text(mTicker.mMessageBuffer);
    }
    void StartCup(eGameModes mode) { cup::StartCup(*mpInfo, mode); }
    // The user's game won 2-1 and the round's other games simulated, then the next round's first human game.
    void PlayRound()
    {
        // The previous stats are set before any result of this round is entered; after the
        // simulation or TrackWinner they would already include it.
        mpInfo->SetPreviousTeamStats();
        mpStats->SimulateRemainingGames();
        BasicGameInfo* game = mpInfo->GetCurrentGameInfo();
        ASSERT_NE(nullptr, game);
        // The user's team can be on either side of the pairing. If it is mTeamIndex[1], userSide
        // is 1 and the scores become mScore[1] = 2 and mScore[0] = 1, so the user wins either way.
        const int userSide = game->mTeamIndex[0] == mpInfo->GetUserSelectedCupTeam() ? 0 : 1;
        mpStats->SetBasicGameInfoPointer(game, true);
        mpMatch->mScore[userSide] = 2;
        mpMatch->mScore[1 - userSide] = 1;
        // The scores must be in place by now, since this call settles the game from them.
        mpStats->TrackWinner(-1);
        mpInfo->IncreaseRoundNumber();
        // After the last round there are no further match-ups to determine, so the call is made
        // only while the cup goes on.
        if (mpInfo->GetCurrentRoundNumber() != BaseCup::kRoundOver) {
            ASSERT_TRUE(mpInfo->DetermineNextMatchups(3));
        }
    }
    // The results text of storage round `round` of the current cup, as the ticker words it.
    std::u16string Results(int round)
    {
        // Each game is worded with the winner first, whichever side it played on. With mFinalScore
        // {1, 3}, w is 1 and the text reads team 1 with 3, then team 0 with 1. The first game
        // follows "Last round: " and later ones follow "; ". Equal scores would put side 1 first.
        std::u16string out;
        BaseCup* cup = mpInfo->mCurrentCup;
        for (int g = 0; g < mpInfo->GetNumGamesPerRound(round); ++g) {
            const BasicGameInfo& game = *cup->GetGameInfo(round, g);
            const int w = game.mFinalScore[0] > game.mFinalScore[1] ? 0 : 1;
            out += (g == 0 ? u"Last round: " : u"; ") + Team(game.mTeamIndex[w]) + u" " +
                   U(std::to_string(game.mFinalScore[w])) + u", " + Team(game.mTeamIndex[1 - w]) + u" " +
                   U(std::to_string(game.mFinalScore[1 - w]));
        }
        return out;
    }
    // Reads the current pairing at the moment of the call, so it must be called after the round
    // has been set up and before the next one is.
    std::u16string NextMatch()
    {
        return u"Next match: " + Team(mpInfo->GetTeam(0)) + u" against " + Team(mpInfo->GetTeam(1));
    }

    ScopedScreenSize mScreen{640, 480};
    MonoFontText mFont;
    Decoded mDecoded;
    // Declared last and so destroyed first, while the layout holding its text instance still
    // exists.
    CupTickerManager mTicker;
};

} // namespace

TEST_F(CupTickerManagerTest, ANewHubCyclesInformationNextMatchAndQualification)
{
    StartCup(GM_TONIC_CUP);
    EXPECT_EQ(nullptr, mTicker.mTicker);
    mTicker.CreateNewMessage(); // nothing to show it in yet
    EXPECT_EQ(u"", Text(mTicker.mMessageBuffer));
    // The request without a text did not use up the information message, so the first binding can
    // still show it.
    EXPECT_EQ(TICKER_STATE_INFO, mTicker.mState);

    EXPECT_EQ(Loc(FEStringIds::kCupTickerInfoLeague), Bind());
    ASSERT_NE(nullptr, mTicker.mTicker);
    // The manager's buffer and the scroll text's own buffer are separate; both must hold the
    // message.
    EXPECT_EQ(Text(mTicker.mMessageBuffer), Text(mTicker.mTicker->m_textBuffer));
    // The information leaves mState at the tie-break kind, but that and the goals table have
    // nothing to say in this cup, so one call passes over both.
    EXPECT_EQ(NextMatch(), Next());
    EXPECT_EQ(Loc(FEStringIds::kCupTickerQualify), Next());
    // No round before the first: the cycle starts again past the information text.
    EXPECT_EQ(NextMatch(), Next());
    EXPECT_EQ(Loc(FEStringIds::kCupTickerQualify), Next());

    // After a round the previous results follow the qualification text, and the information comes back.
    PlayRound();
    // No round is played inside the loop, so one expected text serves both cycles. The second pass
    // shows that the information now returns each time instead of being skipped as before the
    // first round.
    const std::u16string results = Results(0);
    for (int cycle = 0; cycle < 2; ++cycle) {
        EXPECT_EQ(results, Next()) << cycle;
        EXPECT_EQ(Loc(FEStringIds::kCupTickerInfoLeague), Next()) << cycle;
        EXPECT_EQ(NextMatch(), Next()) << cycle;
        EXPECT_EQ(Loc(FEStringIds::kCupTickerQualify), Next()) << cycle;
    }
}

TEST_F(CupTickerManagerTest, TheQualificationKindFollowsTheOpenCups)
{
    // The kind depends on the cup being played and on which cups are open. Tonic and Flower show
    // the qualification text while the cup after them is closed; with Flower and Aegis open but
    // Vorgath not, the lower cups show the locked text; the two Vorgath cups show the play-off
    // text.
    struct Case {
        eGameModes mMode;
        bool mFlowerOpen, mAegisOpen, mVorgathOpen;
        u32 mWant; // 0: the kind hands on to the previous results
    } cases[] = {
        {GM_TONIC_CUP, false, false, false, FEStringIds::kCupTickerQualify},
        {GM_FLOWER_CUP, true, false, false, FEStringIds::kCupTickerQualify},
        {GM_TONIC_CUP, true, false, false, 0},
        {GM_TONIC_CUP, true, true, false, FEStringIds::kVorgathLocked},
        {GM_FLOWER_CUP, true, true, false, FEStringIds::kVorgathLocked},
        {GM_AEGIS_CUP, true, true, false, FEStringIds::kVorgathLocked},
        {GM_AEGIS_CUP, true, true, true, 0},
        {GM_VORGATH_CUP, true, true, true, FEStringIds::kCupTickerPlayoff},
        {GM_SUPER_VORGATH_CUP, true, true, true, FEStringIds::kCupTickerPlayoff},
    };
    for (const Case& c : cases) {
        mpInfo->mUserInfo.mIsFlowerCupUnlocked = c.mFlowerOpen;
        mpInfo->mUserInfo.mIsAegisCupUnlocked = c.mAegisOpen;
        // Vorgath has no flag of its own here: it is opened through the three lower cups'
        // trophies. They are cleared first so that one case's trophies do not reach the next.
        for (u8& byte : mpInfo->mUserInfo.mTrophies)
            byte = 0;
        // Trophies are packed eight to a byte: a trophy numbered 10 would be bit 2 of byte 1.
        if (c.mVorgathOpen)
            for (eTrophyType t : {TROPHY_TONIC_CUP, TROPHY_FLOWER_CUP, TROPHY_AEGIS_CUP})
                mpInfo->mUserInfo.mTrophies[t / 8] |= static_cast<u8>(1u << (t % 8));
        StartCup(c.mMode);
        PlayRound(); // so that a kind handing on finds results
        // One ticker serves all the cases, so it is bound only in the first; the state is then
        // forced below for each case.
        if (mTicker.mTicker == nullptr)
            Bind();
        mTicker.mState = TICKER_STATE_QUALIFY;
        mTicker.CreateNewMessage();
        const std::u16string want = c.mWant != 0 ? Loc(c.mWant) : Results(0);
        EXPECT_EQ(want, Text(mTicker.mMessageBuffer)) << "mode " << c.mMode << " flower " << c.mFlowerOpen
                                                      << " aegis " << c.mAegisOpen << " vorgath " << c.mVorgathOpen;
        // mState names the kind to try next, not the one on show. A qualification text leaves the
        // previous results next; when the kind hands on, those results are already shown and the
        // information is next.
        EXPECT_EQ(c.mWant != 0 ? TICKER_STATE_PREVIOUS_MATCH : TICKER_STATE_INFO, mTicker.mState);
    }
}

TEST_F(CupTickerManagerTest, AHumanLeagueAddsTheTieBreakAndTheGoalsTableAfterTheStart)
{
    // The human bits are numbered by team ID, not by place in the line-up, and the user's own team
    // is left out of them.
    cup::StartTournament(*mpInfo, TM_LEAGUE, 4, static_cast<u16>((1u << kLineUp[1]) | (1u << kLineUp[2])));
    // These three are what the first half relies on: two human teams bring in the custom kinds,
    // and round 0 with game 0 is the start at which the goals table is skipped.
    ASSERT_EQ(2, mpInfo->GetNumHumanTeams());
    ASSERT_EQ(0, mpInfo->GetCurrentRoundNumber());
    ASSERT_EQ(0, mpInfo->mCurrentCup->mGameNumber);

    // At the very start the goals table is skipped.
    EXPECT_EQ(Loc(FEStringIds::kCupTickerInfoLeague), Bind());
    EXPECT_EQ(Loc(FEStringIds::kCupTickerTies), Next());
    EXPECT_EQ(NextMatch(), Next());
    EXPECT_EQ(Loc(FEStringIds::kCupTickerTies), Next()) << "no round before the first, no qualification";

    // Later the human teams by goals scored, highest first; computer teams are left out.
    mpInfo->mCurrentCup->mGameNumber = 1;
    for (int i = 0; i < 4; ++i) {
        TeamStats* entry = mpInfo->pGetTeamStatsByIndex(static_cast<u16>(i));
        // Entry 1 gets 3 + 10 = 13 and kLineUp[2] gets 7 in place of its 23. The computer team at
        // entry 3 gets 33, the highest of all, so its absence from the text shows that it was
        // filtered out and not merely outscored.
        entry->mPlayerTotalStats.mNumGoalsFor = static_cast<u16>(entry->mTeamIndex == kLineUp[2] ? 7 : 3 + i * 10);
    }
    EXPECT_EQ(u"Goals: " + Team(kLineUp[1]) + u" 13, " + Team(kLineUp[2]) + u" 7", Next());
    EXPECT_EQ(NextMatch(), Next());

    // One human team: the custom kinds are skipped.
    mpInfo->mCurrentCup->mHumanTeams = 1u << kLineUp[1];
    // The state is forced to the first custom kind, so this one call has to pass over both the
    // tie-break and the goals table.
    mTicker.mState = TICKER_STATE_CUSTOM_TIES;
    EXPECT_EQ(NextMatch(), Next());
}

TEST_F(CupTickerManagerTest, AtTheCupsEndTheWinnerAndTheLastResultsAlternate)
{
    StartCup(GM_TONIC_CUP);
    for (int guard = 0; guard < 8 && mpInfo->GetCurrentRoundNumber() != BaseCup::kRoundOver; ++guard)
        PlayRound();
    ASSERT_EQ(BaseCup::kRoundOver, mpInfo->GetCurrentRoundNumber());
    const std::u16string over = u"The " + Loc(GetLOCModeName(GM_TONIC_CUP)) + u" is over: " +
                                Loc(GetLOCCharacterName(mpInfo->FindWinningTeam(), false, false)) +
                                u" takes the cup!";
    // Storage rounds count from 0, so the last one is the number of rounds less one.
    const std::u16string results = Results(mpInfo->mCurrentCup->GetNumRounds() - 1);
    mTicker.mState = TICKER_STATE_NEXT_MATCH; // whatever the hub was showing
    // A finished cup overrides the forced state: the winner comes first, and the loop below shows
    // that information, next match and qualification no longer take a turn.
    EXPECT_EQ(over, Bind());
    EXPECT_EQ(TICKER_STATE_PREVIOUS_MATCH, mTicker.mState);
    for (int cycle = 0; cycle < 3; ++cycle) {
        EXPECT_EQ(results, Next()) << cycle;
        EXPECT_EQ(over, Next()) << cycle;
    }
}

TEST_F(CupTickerManagerTest, AMessageIsCutTo511Characters)
{
    // Replaces the table loaded in SetUp with one holding a single text, longer than the message
    // buffer.
    ASSERT_TRUE(LoadTable("CUPHUB_TICKER_INFO_LEAGUE = " + std::string(600, 'x') + "\n"));
    StartCup(GM_TONIC_CUP);
    Bind();
    // The buffer's index 511 is kept for the terminator, so 511 of the 600 characters remain.
    EXPECT_EQ(std::u16string(511, u'x'), Text(mTicker.mMessageBuffer));
    EXPECT_EQ(0, mTicker.mMessageBuffer[511]);
}

TEST_F(CupTickerManagerTest, TheScrollTextAsksForTheNextMessageAndARebindKeepsTheMessage)
{
    StartCup(GM_TONIC_CUP);
    EXPECT_EQ(Loc(FEStringIds::kCupTickerInfoLeague), Bind());
    // A message crosses the band in 3.5 s, then as long again as it is wide; the second follows.
    for (int frame = 0; frame < 64 * 60 && mTicker.mState == TICKER_STATE_CUSTOM_TIES; ++frame)
        mTicker.Update(1.0f / 64.0f);
    // The loop ends early when the state moves on. Had it run to its limit of 3840 frames, or 60
    // s, the information would still be in the buffer and this would fail.
    EXPECT_EQ(NextMatch(), Text(mTicker.mMessageBuffer));
    EXPECT_EQ(Text(mTicker.mMessageBuffer), Text(mTicker.mTicker->m_textBuffer));

    FEScrollText* scroller = mTicker.mTicker;
    TLTextInstance* other = TextNamed("Other");
    // Rebinding only points the existing scroll text at the other instance. The message stays and
    // mState is not advanced, so the cycle neither repeats nor loses a message.
    mTicker.SetTickerTextInstance(other);
    EXPECT_EQ(scroller, mTicker.mTicker);
    EXPECT_EQ(other, mTicker.mTicker->m_controlText);
    EXPECT_EQ(NextMatch(), Text(mTicker.mTicker->m_textBuffer));
    EXPECT_EQ(TICKER_STATE_QUALIFY, mTicker.mState);
    // A null instance is ignored and the previous binding stays.
    mTicker.SetTickerTextInstance(nullptr);
    EXPECT_EQ(other, mTicker.mTicker->m_controlText);
}

TEST_F(CupTickerManagerTest, EveryMessageKeyIsInTheEnglishTable)
{
    const u32 keys[] = {FEStringIds::kCupTickerNextMatch,   FEStringIds::kVorgathLocked,
                        FEStringIds::kCupTickerInfoLeague,  FEStringIds::kCupTickerInfoKnockout,
                        FEStringIds::kCupTickerTies,        FEStringIds::kCupTickerGoalsFirst,
                        FEStringIds::kCupTickerGoalsNext,   FEStringIds::kCupTickerQualify,
                        FEStringIds::kCupTickerPlayoff,     FEStringIds::kCupTickerCupOver,
                        FEStringIds::kCupTickerResultsFirst, FEStringIds::kCupTickerResultsNext};
    // The text given for an unknown key is fetched first, so a key absent from the table shows up
    // as equal to it.
    const std::u16string missing = Loc(FEStringIds::Id("NO_SUCH_KEY_ANYWHERE"));
    for (u32 key : keys) {
        EXPECT_NE(missing, Loc(key)) << std::hex << key;
        // Loc turns a null text into an empty one, so this also catches a key without any text.
        EXPECT_FALSE(Loc(key).empty()) << std::hex << key;
    }
}
