// The game info manager: construction, modes and cups, the current game, difficulties, the match steps, the
// stadium draw and the trophy and unlock queries.
#include "global/src/db/GameInfoManager.h"

#include "DbTest.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/pad/FakePad.h"

#include <set>
#include <string>
#include <strings.h>

namespace {

// A bit mask at namespace scope, so the captureless lambda in SetUp can read it. Its value matters
// at the moment a manager is built, because construction may ask which controllers are connected.
u32 s_connectedPads = 0; // bit p: controller p is connected

// Shared setup for the tests below. Config keys, option files, random seeds and controller bits
// have to be in place before Create, because construction reads them. A test that needs several
// managers destroys one before creating the next, and the fixture destroys whatever is left at the
// end.
class GameInfoManagerTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        s_connectedPads = 0;
        // The shift binds tighter than the mask, so the expression reads (bits >> pad) & 1. With
        // 0x9, pad 3 gives 0x1 & 1 and is connected, while pad 1 gives 0x4 & 1 and is not.
        g_dbServices.IsConnected = [](int pad) { return (s_connectedPads >> pad & 1) != 0; };
    }
    void TearDown() override
    {
        // The manager goes first, while the base fixture's environment still stands. Some tests
        // end with their own DestroyInstance, so this call also has to cope with no instance being
        // left.
        GameInfoManager::DestroyInstance();
        DbTest::TearDown();
    }
    static GameInfoManager& Create() { return *GameInfoManager::CreateInstance(); }
};

} // namespace

TEST_F(GameInfoManagerTest, AFreshManager)
{
    GameInfoManager& info = Create();
    EXPECT_EQ(GM_INVALID, info.mCurrentMode);
    EXPECT_TRUE(info.mDemoEnabled);
    EXPECT_EQ(nullptr, info.mCurrentCup);
    // The friendly and demo modes own a game record from construction on. Both start with the same
    // line-up and with every controller on side -1, which means no side.
    for (eGameModes mode : {GM_FRIENDLY, GM_DEMO}) {
        const BasicGameInfo* game = info.mGameInfo[mode];
        ASSERT_NE(nullptr, game);
        EXPECT_EQ(TEAM_ZIBBO, game->mTeamIndex[0]);
        EXPECT_EQ(TEAM_TANDRO, game->mTeamIndex[1]);
        EXPECT_EQ(SK_PUFFET, game->mSidekickIndex[0]);
        EXPECT_EQ(SK_HOBBLE, game->mSidekickIndex[1]);
        EXPECT_EQ(STAD_ZIBBO_STADIUM, game->mStadiumIndex);
        for (s16 side : game->mPadSides)
            EXPECT_EQ(-1, side);
    }
    // The two records must be separate objects, otherwise a change made in a friendly would show
    // up in the demo.
    EXPECT_NE(info.mGameInfo[GM_FRIENDLY], info.mGameInfo[GM_DEMO]);
    // Modes 1 to 9 have no record yet. A cup's entry stays null until one of the cup's matches is
    // put there, as ACupMatchUsesTheCupsSettingsAndItsStep does by hand.
    for (int mode = GM_TONIC_CUP; mode <= GM_TOURNAMENT; ++mode)
        EXPECT_EQ(nullptr, info.mGameInfo[mode]) << mode;

    for (int mode = GM_TONIC_CUP; mode <= GM_SUPER_VORGATH_CUP; ++mode) {
        BaseCup* cup = info.GetCup(static_cast<eGameModes>(mode));
        ASSERT_NE(nullptr, cup) << mode;
        // Round -6 marks a cup that has not begun, and GetNextRoundNumber leads from it to round
        // 0. The two knockout objects checked below start at 0 instead.
        EXPECT_EQ(-6, cup->mRoundNumber) << mode;
        EXPECT_FALSE(cup->mCupStarted) << mode;
    }
    EXPECT_EQ(&info.mVorgathCupSeries, info.GetCup(GM_VORGATH_CUP));
    EXPECT_EQ(0, info.mVorgathCupKnockout.mRoundNumber);
    EXPECT_EQ(0, info.mSuperVorgathCupKnockout.mRoundNumber);
    // Mode 9 is the tournament, which has no cup until one is built. The other values are the
    // friendly, the demo or outside the mode range, and each answers null without indexing
    // anything.
    for (int mode : {-1, 0, 9, 10, 11, 99})
        EXPECT_EQ(nullptr, info.GetCup(static_cast<eGameModes>(mode))) << mode;

    for (int pad = 0; pad < 4; ++pad) {
        EXPECT_EQ(PlayerStats::TYPE_USER, info.mUserStats[pad].mType);
        EXPECT_EQ(pad, info.mUserStats[pad].mRecordType);
    }
    // Or-ing the two bytes gives zero only if neither holds a trophy bit.
    EXPECT_EQ(0, info.mUserInfo.mTrophies[0] | info.mUserInfo.mTrophies[1]);
    EXPECT_EQ(TEAM_INVALID, info.mUserInfo.mSpoils[7].mCurrentChamp);
    EXPECT_EQ(TEAM_ZIBBO, info.mUserInfo.mVorgathCupFinalRound.mTeamIndex[0]);
    EXPECT_EQ(2345, info.mCustomTournamentInfo.m_largestCupSize);
    EXPECT_EQ(&info.mUserInfo.mGameplayOptions, info.GetGameplayOptions());
}

TEST_F(GameInfoManagerTest, TheSaveIdComesFromTheDefaultSeed)
{
    // The save id is drawn while the manager is being built, so the seed has to be set before
    // Create. Setting it afterwards would leave the id depending on earlier draws.
    zkSetRandomSeed(77, &zkDefaultSeed);
    const u32 first = Create().mUserInfo.mSaveID;
    GameInfoManager::DestroyInstance();
    // The first construction advanced the shared seed, so it is put back to 77 before the second
    // one. Without this the two ids would come from different points of the sequence.
    zkSetRandomSeed(77, &zkDefaultSeed);
    EXPECT_EQ(first, Create().mUserInfo.mSaveID);
    GameInfoManager::DestroyInstance();
    zkSetRandomSeed(78, &zkDefaultSeed);
    EXPECT_NE(first, Create().mUserInfo.mSaveID);
}

TEST_F(GameInfoManagerTest, WithoutACurrentRecordGettersAnswerMinusOneAndSettersDoNothing)
{
    GameInfoManager& info = Create();
    // Three ways to have no current record: no mode at all (-1), a cup whose match has not been
    // set, and mode 11, one past the last real mode.
    for (eGameModes mode : {GM_INVALID, GM_TONIC_CUP, GM_NUM_MODES}) {
        info.SetMode(mode);
        info.SetTeam(0, TEAM_JORVEL);
        info.SetSidekick(1, SK_FESSEL);
        info.SetStadium(STAD_SKARNHOLD);
        info.SetPlayingSide(2, 1);
        // The last result is kept per mode and not in the game record, so unlike the setters above
        // it takes effect in the tonic cup even though that mode has no record.
        info.SetResultsOfLastUserGame(RESULT_CUP_WIN);
        EXPECT_EQ(TEAM_INVALID, info.GetTeam(0)) << mode;
        EXPECT_EQ(SK_INVALID, info.GetSidekick(1)) << mode;
        EXPECT_EQ(STAD_INVALID, info.GetStadium()) << mode;
        EXPECT_EQ(-1, info.GetPlayingSide(2)) << mode;
        EXPECT_EQ(0, info.GetNumPlayers()) << mode;
        info.ResetPlayingSides();
        info.ApplyDifficultySettings();
        // With no record there are no playing sides, so side 0 counts as computer-controlled and
        // takes its difficulty from the user's skill level.
        EXPECT_EQ(DIFF_EASY, info.mCurrentDifficulty[0]) << "a rookie computer side, " << mode;
    }
    // The loop went on to mode 11 after the tonic cup. The stored result survives because SetMode
    // clears the result of the mode being entered, not those of the others.
    EXPECT_EQ(RESULT_CUP_WIN, info.mUserLastResults[GM_TONIC_CUP]) << "a cup mode keeps results before its walk";
    EXPECT_EQ(RESULT_INVALID, info.GetResultsOfLastUserGame()) << "mode 11 has none";
    EXPECT_EQ(&info.mUserInfo.mGameplayOptions, info.GetGameplayOptions()) << "no cup before its walk";
    info.SetMode(GM_FRIENDLY);
    EXPECT_EQ(TEAM_ZIBBO, info.GetTeam(0)) << "nothing reached the friendly record";
    EXPECT_EQ(STAD_ZIBBO_STADIUM, info.GetStadium());

    // Sides and controllers outside their ranges are refused.
    zkCapturePrints prints;
    // Two setters and two getters are called with a bad index, and each reports one error, which
    // makes the four counted below. The getters still return their invalid value.
    info.SetTeam(2, TEAM_JORVEL);
    info.SetPlayingSide(4, 0);
    EXPECT_EQ(TEAM_INVALID, info.GetTeam(-1));
    EXPECT_EQ(-1, info.GetPlayingSide(4));
    EXPECT_EQ(4, zkCapturePrints::Count(prints.Take(), "Error: "));
    EXPECT_EQ(0, info.GetNumPlayers());
}

TEST_F(GameInfoManagerTest, SkipFrontEndStartsAFriendlyWithTheConnectedControllers)
{
    // Each row gives the two config keys, the mode expected after construction and the side
    // expected for each of the four controllers.
    struct Case {
        bool mbSkip;
        bool mbDontSetSides;
        eGameModes mWantMode;
        s16 mWantSides[4];
    } cases[] = {
        {true, false, GM_FRIENDLY, {0, -1, -1, 1}},
        {true, true, GM_FRIENDLY, {-1, -1, -1, -1}},
        {false, false, GM_INVALID, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        // Construction stores defaults for keys it doesn't find, so the config is emptied to keep
        // one row from leaking into the next.
        Config::Global().Clear();
        Config::Global().Set("skipfe", c.mbSkip);
        Config::Global().Set("dont_set_sides_when_skipfe", c.mbDontSetSides);
        // 0x9 is binary 1001. The first connected controller goes to side 0 and the second to side
        // 1, which gives {0, -1, -1, 1} in the first row.
        s_connectedPads = 0x9; // controllers 0 and 3
        GameInfoManager& info = Create();
        EXPECT_EQ(c.mWantMode, info.mCurrentMode);
        // The record is read directly because in the last row the mode is GM_INVALID, where the
        // getters would answer -1 whatever the record holds.
        const BasicGameInfo* game = info.mGameInfo[GM_FRIENDLY];
        // Skipping the front end changes the stadium but leaves the default teams alone, even when
        // the sides are not assigned.
        EXPECT_EQ(c.mbSkip ? STAD_QUELLA_PUFFET_STADIUM : STAD_ZIBBO_STADIUM, game->mStadiumIndex);
        EXPECT_EQ(TEAM_ZIBBO, game->mTeamIndex[0]);
        EXPECT_EQ(TEAM_TANDRO, game->mTeamIndex[1]);
        for (int pad = 0; pad < 4; ++pad)
            EXPECT_EQ(c.mWantSides[pad], game->mPadSides[pad]) << "skip " << c.mbSkip << " pad " << pad;
        // The keys are read at construction, so the next row needs a new manager to see its own
        // values.
        GameInfoManager::DestroyInstance();
    }
    Config::Global().Clear();
    Create();
    EXPECT_TRUE(Config::Global().Exists("skipfe")) << "the default is stored";
}

TEST_F(GameInfoManagerTest, ByDefaultTheConnectedControllersComeFromThePadManager)
{
    ResetDbServices();
    Config::Global().Set("skipfe", true);
    {
        ScopedFakePads pads;
        // Controllers 1 and 2 are switched off, leaving 0 and 3, the same pattern as mask 0x9 in
        // the previous test. The expected sides are therefore the same.
        pads[1].mbConnected = false;
        pads[2].mbConnected = false;
        GameInfoManager& info = Create();
        const s16 want[4] = {0, -1, -1, 1};
        for (unsigned short pad = 0; pad < 4; ++pad)
            EXPECT_EQ(want[pad], info.GetPlayingSide(pad)) << pad;
        // Destroyed inside the block, while the fake pads still exist.
        GameInfoManager::DestroyInstance();
    }
    // The pad table is global, so its pointers are saved and put back at the end for the tests
    // that follow. The checks in between are EXPECTs, which carry on after a failure and so still
    // reach the restore loop.
    cGlobalPad* saved[4];
    for (int i = 0; i < 4; ++i) {
        saved[i] = cPadManager::m_aPads[i];
        cPadManager::m_aPads[i] = nullptr;
    }
    // The skipfe key is still set, so construction does ask for the controllers. Null pads have to
    // count as not connected instead of being dereferenced.
    EXPECT_EQ(0, Create().GetNumPlayers()) << "no pads yet: nobody is connected";
    // Indexes just outside 0 to 3 must answer false without reading past the pad table.
    EXPECT_FALSE(g_dbServices.IsConnected(4));
    EXPECT_FALSE(g_dbServices.IsConnected(-1));
    for (int i = 0; i < 4; ++i)
        cPadManager::m_aPads[i] = saved[i];
}

TEST_F(GameInfoManagerTest, TheUserRecordTakesTheOptionFiles)
{
    // The files are written before Create because the user record loads them during construction.
    // A key that a file leaves out keeps its default, as Glowstar shows below.
    Write("DefaultAudioOptions.ini", "Music Volume = 2\nMode = MONO\n");
    Write("DefaultPowerupOptions.ini", "Fusebugs = false\n");
    Config::Global().Set("widescreen", true);
    GameInfoManager& info = Create();
    EXPECT_EQ(2, info.GetAudioOptions()->MusicVolume);
    EXPECT_EQ(AudioSettings::MONO, info.GetAudioOptions()->Mode);
    EXPECT_FALSE(info.GetPowerupOptions()->Fusebugs);
    EXPECT_TRUE(info.GetPowerupOptions()->Glowstar);
    EXPECT_TRUE(info.mUserInfo.mVisualOptions.mIsWidescreen);
    EXPECT_EQ(CP_OFF, info.GetCheatOptions()->mCustomPowerups);
    EXPECT_EQ(8, info.mCurGameAudioSettings.MusicVolume) << "the current game's record keeps its own defaults";

    // The post-game step pushes the user's audio settings that changed.
    static int s_music = 0;
    static int s_sfx = 0;
    static int s_mode = 0;
    s_music = s_sfx = s_mode = 0;
    g_dbServices.SetMusicVolume = [](f32) { ++s_music; };
    g_dbServices.SetSFXVolume = [](f32) { ++s_sfx; };
    g_dbServices.SetOutputMode = [](s32) { ++s_mode; };
    info.SetMode(GM_FRIENDLY);
    // The pre-game step comes first because the post-game step undoes what it set up. The counters
    // are already installed, so they cover both steps together.
    info.OnPreGameState();
    info.OnPostGameState();
    ResetDbServices();
    // The user's music volume is 2 against the current game's 8, and the output mode also differs,
    // so each is sent once. The effects volume is the same in both records, so nothing is sent for
    // it.
    EXPECT_EQ(1, s_music);
    EXPECT_EQ(1, s_mode);
    EXPECT_EQ(0, s_sfx);
}

TEST_F(GameInfoManagerTest, SetModeChoosesTheCupAndClearsTheModeState)
{
    GameInfoManager& info = Create();
    info.SetMode(GM_FLOWER_CUP);
    EXPECT_EQ(&info.mFlowerCupSeries, info.mCurrentCup);
    EXPECT_TRUE(info.IsInRegularCupMode());

    // Round -5 means that stage is over. The knockout becomes the current cup when the league is
    // at -5 and the knockout is not. With both at -5, or with the league still at round 3, the
    // league stays current.
    struct Case {
        eGameModes mMode;
        s16 mLeagueRound;
        s16 mKnockoutRound;
        bool mbKnockout;
    } cases[] = {
        {GM_VORGATH_CUP, -5, -3, true},         {GM_VORGATH_CUP, -5, -5, false},
        {GM_VORGATH_CUP, 3, 0, false},          {GM_SUPER_VORGATH_CUP, -5, -1, true},
        {GM_SUPER_VORGATH_CUP, -5, -5, false},
    };
    for (const Case& c : cases) {
        // The two branches point to different classes, so one is cast to BaseCup* to give the
        // conditional a common type.
        BaseCup* league = c.mMode == GM_VORGATH_CUP ? static_cast<BaseCup*>(&info.mVorgathCupSeries)
                                                    : &info.mSuperVorgathCupSeries;
        BaseCup* knockout = c.mMode == GM_VORGATH_CUP ? static_cast<BaseCup*>(&info.mVorgathCupKnockout)
                                                      : &info.mSuperVorgathCupKnockout;
        league->mRoundNumber = c.mLeagueRound;
        knockout->mRoundNumber = c.mKnockoutRound;
        // Each state field gets the opposite of what is expected, or a value that must be cleared.
        // A SetMode that left one of them untouched would then fail the checks below.
        info.mDoingKnockout = !c.mbKnockout;
        info.mIsInVantors101Mode = true;
        info.mCupMatchRequirement = RESULT_USER_WINS;
        info.mDidRoundJustEnd = true;
        info.mUserLastResults[c.mMode] = RESULT_CUP_WIN;
        info.SetMode(c.mMode);
        EXPECT_EQ(c.mbKnockout ? knockout : league, info.mCurrentCup) << c.mMode << " " << c.mLeagueRound;
        EXPECT_EQ(c.mbKnockout, info.mDoingKnockout);
        EXPECT_EQ(c.mbKnockout ? knockout : league, info.GetCup(c.mMode));
        if (c.mbKnockout) {
            // In the knockout case the league stays reachable as the previous cup.
            EXPECT_EQ(league, info.mPreviousCup);
        }
        EXPECT_FALSE(info.mIsInVantors101Mode);
        EXPECT_FALSE(info.mDidRoundJustEnd);
        EXPECT_FALSE(info.IsPossibleCupMatch());
        EXPECT_EQ(RESULT_INVALID, info.mUserLastResults[c.mMode]);
    }

    // The tournament: its cup, knockout or not, and a cup that has not started forgets the user's team.
    CustomTournament& tournament = info.mCustomTournamentInfo;
    info.SetMode(GM_TOURNAMENT);
    EXPECT_EQ(nullptr, info.mCurrentCup) << "nothing built yet";
    // With no current cup the round number reads -5, the same value as a finished cup.
    EXPECT_EQ(-5, info.GetCurrentRoundNumber());
    tournament.m_cup = new (zkMalloc(sizeof(Knockout<8>), 8, false)) Knockout<8>();
    tournament.m_tournMode = TM_KNOCKOUT;
    // This cup has not started, so entering the mode must reset the chosen team to TEAM_INVALID.
    // Further down the same team is kept once mCupStarted is true.
    tournament.m_cup->mUserSelectedTeam = TEAM_BRUMM;
    info.SetMode(GM_TOURNAMENT);
    EXPECT_EQ(tournament.m_cup, info.mCurrentCup);
    EXPECT_TRUE(info.mDoingKnockout);
    EXPECT_EQ(TEAM_INVALID, tournament.m_cup->mUserSelectedTeam);
    tournament.m_cup->mUserSelectedTeam = TEAM_BRUMM;
    tournament.m_cup->mCupStarted = true;
    // The same cup object now counts as a league: mDoingKnockout follows m_tournMode and not the
    // class of the cup.
    tournament.m_tournMode = TM_LEAGUE;
    info.SetMode(GM_TOURNAMENT);
    EXPECT_EQ(TEAM_BRUMM, tournament.m_cup->mUserSelectedTeam);
    EXPECT_FALSE(info.mDoingKnockout);
    EXPECT_EQ(&tournament.m_cup->mCupSettings, info.GetGameplayOptions());

    // Leaving for a mode without a cup must drop the old cup pointer, otherwise the gameplay
    // options would still come from the tournament's settings.
    info.SetMode(GM_DEMO);
    EXPECT_EQ(nullptr, info.mCurrentCup);
    EXPECT_EQ(&info.mUserInfo.mGameplayOptions, info.GetGameplayOptions());
}

TEST_F(GameInfoManagerTest, ModeQueries)
{
    GameInfoManager& info = Create();
    // The rows test the edges of each range: 0 is the friendly, 1 to 4 the regular cups, 5 to 8
    // the super cups, 9 the tournament and 10 the demo. Modes -1 and 11 belong to none of them.
    struct Case {
        int mMode;
        bool mFriendly, mDemo, mTournament, mRegular, mSuper, mCup, mCupOrTournament;
    } cases[] = {
        {-1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 1, 1}, {4, 0, 0, 0, 1, 0, 1, 1},
        {5, 0, 0, 0, 0, 1, 1, 1},  {8, 0, 0, 0, 0, 1, 1, 1}, {9, 0, 0, 1, 0, 0, 0, 1}, {10, 0, 1, 0, 0, 0, 0, 0},
        {11, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        info.SetMode(static_cast<eGameModes>(c.mMode));
        EXPECT_EQ(c.mFriendly, info.IsInFriendlyMode()) << c.mMode;
        EXPECT_EQ(c.mDemo, info.IsInDemoMode()) << c.mMode;
        EXPECT_EQ(c.mTournament, info.IsInTournamentMode()) << c.mMode;
        EXPECT_EQ(c.mRegular, info.IsInRegularCupMode()) << c.mMode;
        EXPECT_EQ(c.mSuper, info.IsInSuperCupMode()) << c.mMode;
        EXPECT_EQ(c.mCup, info.IsInCupMode()) << c.mMode;
        EXPECT_EQ(c.mCupOrTournament, info.IsInCupOrTournamentMode()) << c.mMode;
        // The trophy index is the mode less one, so mode 1 gives trophy 0 and mode 8 gives trophy
        // 7. Modes that are not cups, the tournament included, give -1.
        EXPECT_EQ(c.mCup ? c.mMode - 1 : -1, info.GetTrophyTypeByCurrentMode()) << c.mMode;
    }
}

TEST_F(GameInfoManagerTest, TheSuperTeamHasTheMysterySidekicks)
{
    GameInfoManager& info = Create();
    info.SetMode(GM_FRIENDLY);
    info.SetTeam(1, TEAM_MYSTERY);
    info.SetSidekick(1, SK_BOLTERS);
    // The replacement happens when the sidekick is read and depends on that side's team. Side 0 is
    // unaffected, and the record still holds the kind that was set.
    EXPECT_EQ(SK_MYSTERY, info.GetSidekick(1));
    EXPECT_EQ(SK_PUFFET, info.GetSidekick(0));
    EXPECT_EQ(SK_BOLTERS, info.mGameInfo[GM_FRIENDLY]->mSidekickIndex[1]) << "the stored kind stays";
}

TEST_F(GameInfoManagerTest, DifficultiesFollowSidesAndSkill)
{
    GameInfoManager& info = Create();
    // A side with at least one controller is human whatever the skill. A computer side follows the
    // skill level: TRAINING is braindead, ROOKIE easy, PROFESSIONAL medium, SUPERSTAR hard and
    // LEGEND very hard. The lessons flag makes it braindead regardless. An unknown skill is
    // reported once, even when both sides are computer-controlled.
    struct Case {
        s16 mSides[4];
        s32 mSkill;
        bool mbLessons;
        eDifficultyID mWant[2];
        int mErrors;
    } cases[] = {
        {{0, 0, -1, -1}, SUPERSTAR, false, {DIFF_HUMAN, DIFF_HARD}, 0},
        {{0, -1, -1, -1}, SUPERSTAR, true, {DIFF_HUMAN, DIFF_BRAINDEAD}, 0},
        {{-1, -1, -1, -1}, TRAINING, false, {DIFF_BRAINDEAD, DIFF_BRAINDEAD}, 0},
        {{-1, -1, -1, 1}, ROOKIE, false, {DIFF_EASY, DIFF_HUMAN}, 0},
        {{-1, -1, -1, -1}, PROFESSIONAL, false, {DIFF_MEDIUM, DIFF_MEDIUM}, 0},
        {{1, 0, -1, -1}, LEGEND, false, {DIFF_HUMAN, DIFF_HUMAN}, 0},
        {{-1, -1, -1, -1}, LEGEND, false, {DIFF_VERYHARD, DIFF_VERYHARD}, 0},
        {{-1, -1, 5, -1}, 5, false, {DIFF_EASY, DIFF_EASY}, 1}, // a bad record plays as a rookie; side 5 is nobody
        {{-1, 0, -1, -1}, -1, false, {DIFF_HUMAN, DIFF_EASY}, 1},
    };
    for (const Case& c : cases) {
        info.SetMode(GM_FRIENDLY);
        // Set after SetMode, which clears this flag.
        info.mIsInVantors101Mode = c.mbLessons;
        for (unsigned short pad = 0; pad < 4; ++pad)
            info.SetPlayingSide(pad, c.mSides[pad]);
        info.mUserInfo.mGameplayOptions.SkillLevel = static_cast<eSkillLevel>(c.mSkill);
        // The capture starts after the sides are assigned, so the count covers
        // ApplyDifficultySettings alone and not what SetPlayingSide may say about side 5.
        zkCapturePrints prints;
        info.ApplyDifficultySettings();
        EXPECT_EQ(c.mErrors, zkCapturePrints::Count(prints.Take(), "Error: ")) << c.mSkill;
        EXPECT_EQ(c.mWant[0], info.mCurrentDifficulty[0]) << "skill " << c.mSkill << " lessons " << c.mbLessons;
        EXPECT_EQ(c.mWant[1], info.mCurrentDifficulty[1]) << "skill " << c.mSkill << " lessons " << c.mbLessons;
    }
}

TEST_F(GameInfoManagerTest, PreAndPostGameSettings)
{
    // The demo has its own time and skill with or without the kiosk flag. The lessons come before
    // the kiosk: they take 59940 (999 * 60) and leave the skill alone. A kiosk friendly gets 240
    // and ROOKIE, and a plain friendly keeps the user's 180 and SUPERSTAR.
    struct Case {
        eGameModes mMode;
        bool mbLessons;
        bool mbKiosk;
        s32 mWantTime;
        eSkillLevel mWantSkill;
    } cases[] = {
        {GM_DEMO, false, false, 120, PROFESSIONAL}, {GM_DEMO, false, true, 120, PROFESSIONAL},
        {GM_FRIENDLY, true, true, 59940, SUPERSTAR}, {GM_FRIENDLY, false, true, 240, ROOKIE},
        {GM_FRIENDLY, false, false, 180, SUPERSTAR},
    };
    for (const Case& c : cases) {
        GameInfoManager& info = Create();
        g_kiosk_Build = c.mbKiosk;
        GameplaySettings& user = info.mUserInfo.mGameplayOptions;
        user.GameTime = 180;
        user.SkillLevel = SUPERSTAR;
        info.SetMode(c.mMode);
        info.mIsInVantors101Mode = c.mbLessons;
        info.OnPreGameState();
        EXPECT_TRUE(info.mUseCurGameSettings);
        // Between the pre-game and post-game steps the getter hands out the current game's copy.
        // The overrides are written to that copy, so the user's own settings come back unchanged
        // afterwards.
        EXPECT_EQ(&info.mCurGameGameplayOptions, info.GetGameplayOptions());
        EXPECT_EQ(c.mWantTime, info.GetGameplayOptions()->GameTime) << c.mMode << " kiosk " << c.mbKiosk;
        EXPECT_EQ(c.mWantSkill, info.GetGameplayOptions()->SkillLevel) << c.mMode << " kiosk " << c.mbKiosk;
        info.OnPostGameState();
        EXPECT_FALSE(info.mUseCurGameSettings);
        EXPECT_EQ(&user, info.GetGameplayOptions());
        EXPECT_EQ(180, user.GameTime) << "the user's settings are unchanged";
        EXPECT_EQ(SUPERSTAR, user.SkillLevel);
        GameInfoManager::DestroyInstance();
        // The kiosk flag is a global that outlives the manager, so it is put back for the next row
        // and the next test.
        g_kiosk_Build = false;
    }
}

TEST_F(GameInfoManagerTest, ACupMatchUsesTheCupsSettingsAndItsStep)
{
    GameInfoManager& info = Create();
    info.SetMode(GM_AEGIS_CUP);
    info.mAegisCupSeries.mCupSettings.GameTime = 420;
    // Puts the second match of round 0 into the mode's slot by hand, giving the cup a current game
    // record.
    info.mGameInfo[GM_AEGIS_CUP] = info.mAegisCupSeries.GetGameInfo(0, 1);
    // Fifty games is enough for silver, and the result appears in slot 0 of the colour states
    // after the post-game step.
    info.mUserInfo.mNumGamesPlayed = 50;
    info.OnPreGameState();
    info.OnPostGameState();
    EXPECT_EQ(MILESTONE_SILVER, info.mTrophyColourState[0]) << "the cup step took the milestone levels";
    EXPECT_EQ(420, info.mCurGameGameplayOptions.GameTime);
    // After the match the options come from the cup's own settings again, not from the user's
    // record as they do in a friendly.
    EXPECT_EQ(&info.mAegisCupSeries.mCupSettings, info.GetGameplayOptions());
}

TEST_F(GameInfoManagerTest, DebugKeysOverrideTheCurrentGame)
{
    g_dbServices.ConvertToTeamID = [](const char* name) {
        return strcasecmp(name, "jorvel") == 0 ? TEAM_JORVEL : TEAM_INVALID;
    };
    g_dbServices.ConvertToSidekickID = [](const char* name) {
        return strcasecmp(name, "fessel") == 0 ? SK_FESSEL : SK_INVALID;
    };
    // The position in the table is the stadium id, so "GorRik" has to be matched to entry 3
    // without regard to case. Ids outside the table give null.
    g_dbServices.GetStadiumFilename = [](eStadiumID id) {
        static const char* const kNames[MAX_STADIUMS] = {"zibbo", "quella", "tambo", "gorrik", "jorvel", "super",
                                                         "skarnhold"};
        return id >= 0 && id < MAX_STADIUMS ? kNames[id] : nullptr;
    };
    GameInfoManager& info = Create();
    info.SetMode(GM_FRIENDLY);
    {
        zkCapturePrints prints;
        info.OnPreGameState(); // no keys: nothing changes, nothing is reported
        EXPECT_EQ(0, zkCapturePrints::Count(prints.Take(), "Warning: "));
    }
    // Unlike skipfe and givealltrophies, looking up a missing team key must not store a default,
    // or the next game would find a key nobody set.
    EXPECT_FALSE(Config::Global().Exists("team1"));

    Config& config = Config::Global();
    config.Set("team1", "JORVEL");
    config.Set("team2", "nobody");
    config.Set("sidekick1", "nobody");
    config.Set("sidekick2", "Fessel");
    config.Set("stadium", "GorRik");
    zkCapturePrints prints;
    info.OnPreGameState();
    const std::string text = prints.Take();
    EXPECT_EQ(TEAM_JORVEL, info.GetTeam(0));
    EXPECT_EQ(TEAM_TANDRO, info.GetTeam(1)) << "a name that matches nothing keeps the team";
    EXPECT_EQ(SK_PUFFET, info.GetSidekick(0));
    EXPECT_EQ(SK_FESSEL, info.GetSidekick(1));
    EXPECT_EQ(STAD_GORRIK_STADIUM, info.GetStadium()) << "stadium names ignore case";
    EXPECT_EQ(2, zkCapturePrints::Count(text, "Warning: ")) << text;

    config.Set("stadium", "atlantis");
    zkCapturePrints again;
    info.OnPreGameState();
    EXPECT_EQ(STAD_GORRIK_STADIUM, info.GetStadium()) << "an unknown stadium keeps the stadium";
    // The keys are read again for each game, so the two bad names from before warn a second time
    // and the unknown stadium adds the third.
    EXPECT_EQ(3, zkCapturePrints::Count(again.Take(), "Warning: "));
}

TEST_F(GameInfoManagerTest, PickStadiumDrawsOnlyOpenStadiums)
{
    GameInfoManager& info = Create();
    // Collects the distinct results of 10000 draws. With at most seven stadiums to choose from,
    // any reasonably even draw will hit each open one, so the set can be compared exactly.
    auto draws = [&](bool useCup, eStadiumID exclude) {
        std::set<int> seen;
        for (int i = 0; i < 10000; ++i)
            seen.insert(info.PickStadium(useCup, exclude));
        return seen;
    };
    info.SetMode(GM_FLOWER_CUP);
    // Without trophies stadiums 0, 1 and 3 are open. The flower cup's own stadium 0 is left out
    // when useCup is false, and 3 is excluded by the argument, which leaves 1.
    EXPECT_EQ(std::set<int>{1}, draws(false, STAD_GORRIK_STADIUM)) << "own 0, excluded 3, nothing unlocked";
    EXPECT_EQ((std::set<int>{1, 3}), draws(false, STAD_INVALID));
    EXPECT_EQ(std::set<int>{0}, draws(true, STAD_INVALID));
    info.mUserInfo.mTrophies[0] = 0x01; // the tonic cup opens the Tambo stadium
    EXPECT_EQ((std::set<int>{1, 2, 3}), draws(false, STAD_INVALID));
    info.mUserInfo.mTrophies[0] = 0;

    Config::Global().Set("givealltrophies", true);
    // The key opens all seven stadiums, and the flower cup still leaves out its own, number 0.
    EXPECT_EQ((std::set<int>{1, 2, 3, 4, 5, 6}), draws(false, STAD_INVALID));
    info.SetMode(GM_FRIENDLY);
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5, 6}), draws(false, STAD_INVALID));
    // A friendly has no cup stadium, so asking for one gives STAD_INVALID, which is -1, on each
    // draw.
    EXPECT_EQ(std::set<int>{-1}, draws(true, STAD_ZIBBO_STADIUM));
    info.SetMode(GM_TOURNAMENT);
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 6}), draws(true, STAD_SUPER_STADIUM)) << "the flag is ignored";
    // Indexed by mode less one, so the first entry belongs to the tonic cup.
    const eStadiumID own[] = {STAD_QUELLA_PUFFET_STADIUM, STAD_ZIBBO_STADIUM, STAD_GORRIK_STADIUM,
                              STAD_SUPER_STADIUM,         STAD_JORVEL_STADIUM, STAD_BRUMM_VESSA,
                              STAD_SKARNHOLD,             STAD_SUPER_STADIUM};
    for (int mode = GM_TONIC_CUP; mode <= GM_SUPER_VORGATH_CUP; ++mode) {
        info.SetMode(static_cast<eGameModes>(mode));
        EXPECT_EQ(own[mode - 1], info.PickStadium(true, STAD_INVALID)) << mode;
    }
    g_kiosk_Build = true;
    // On a kiosk the answer is stadium 3 even though it is the excluded one and all the others are
    // open, so the kiosk rule comes before the exclusion and the unlocks.
    EXPECT_EQ(std::set<int>{3}, draws(false, STAD_GORRIK_STADIUM));

    // The draws are the default seed's: the same seed, the same stadiums.
    g_kiosk_Build = false;
    info.SetMode(GM_FRIENDLY);
    // Two draws are compared so that the order of the sequence is checked as well as its first
    // value. Resetting the seed must replay both.
    zkSetRandomSeed(5, &zkDefaultSeed);
    const eStadiumID a = info.PickStadium(false, STAD_INVALID);
    const eStadiumID b = info.PickStadium(false, STAD_INVALID);
    zkSetRandomSeed(5, &zkDefaultSeed);
    EXPECT_EQ(a, info.PickStadium(false, STAD_INVALID));
    EXPECT_EQ(b, info.PickStadium(false, STAD_INVALID));
}

TEST_F(GameInfoManagerTest, GiveAllTrophiesOpensEverythingButTheTwoFlags)
{
    GameInfoManager& info = Create();
    // This query runs before the key is set. It finds nothing unlocked and, as a side effect,
    // stores the key's default.
    EXPECT_EQ(0u, info.GetUnlockedState());
    EXPECT_TRUE(Config::Global().Exists("givealltrophies")) << "the default is stored";
    Config::Global().Set("givealltrophies", true);
    for (int t = 0; t < NUM_TROPHIES; ++t)
        EXPECT_TRUE(info.HasTrophy(static_cast<eTrophyType>(t))) << t;
    EXPECT_FALSE(info.HasTrophy(INVALID_TROPHY));
    // The Vorgath cup is judged by trophies, so the key opens it. The flower and aegis cups each
    // depend on a flag of their own in the user record, which the key does not touch.
    EXPECT_TRUE(info.IsUserQualified(GM_VORGATH_CUP));
    EXPECT_TRUE(info.IsUserQualified(GM_NUM_MODES));
    EXPECT_FALSE(info.IsUserQualified(GM_FLOWER_CUP));
    EXPECT_FALSE(info.IsUserQualified(GM_AEGIS_CUP));
    EXPECT_FALSE(info.IsUserQualified(GM_TONIC_CUP));
    EXPECT_FALSE(info.IsLegendSkillUnlocked());
    // 0x33DF leaves out 0x20, the legend skill, and 0x400 and 0x800, the flower and aegis flags.
    // Bit 0x1000 is present because the Vorgath cup is open.
    EXPECT_EQ(0x33DFu, info.GetUnlockedState()) << "all but 0x20 and the two qualification flags";
    EXPECT_TRUE(info.IsCustomPucksUnlocked() && info.IsCustomEnhanceUnlocked() && info.IsCustomExplosiveUnlocked() &&
                info.IsCustomFreezingUnlocked() && info.IsCustomGiantUnlocked());
}

TEST_F(GameInfoManagerTest, EachTrophyOpensItsFeatures)
{
    GameInfoManager& info = Create();
    // Trophy 3 sets three bits at once, 0x08, 0x10 and 0x40, together 0x58. Trophies 8 to 12 open
    // custom power-ups, which have no bit in the mask, so their rows expect 0 and rely on the
    // member function for the check.
    struct Case {
        int mTrophy;   // -1: none; -2 the flower flag; -3 the aegis flag
        u32 mWantMask; // the unlocked-state mask with only this held
        bool (GameInfoManager::*mUnlock)() const;
    } cases[] = {
        {0, 0x0001, &GameInfoManager::IsTamboUnlocked},
        {1, 0x0002, &GameInfoManager::IsJorvelUnlocked},
        {2, 0x0004, &GameInfoManager::IsForbiddenUnlocked},
        {3, 0x0008 | 0x0010 | 0x0040, &GameInfoManager::IsSuperTeamUnlocked},
        {4, 0x0080, &GameInfoManager::IsAllSTSCheatUnlocked},
        {5, 0x0100, &GameInfoManager::IsTiltCheatUnlocked},
        {6, 0x2000, &GameInfoManager::IsGlassJawGoalieUnlocked},
        {7, 0x0200, &GameInfoManager::IsUnlimtedPowerupsUnlocked},
        {8, 0, &GameInfoManager::IsCustomPucksUnlocked},
        {9, 0, &GameInfoManager::IsCustomEnhanceUnlocked},
        {10, 0, &GameInfoManager::IsCustomExplosiveUnlocked},
        {11, 0, &GameInfoManager::IsCustomFreezingUnlocked},
        {12, 0, &GameInfoManager::IsCustomGiantUnlocked},
        {-2, 0x0400, nullptr},
        {-3, 0x0800, nullptr},
    };
    for (const Case& c : cases) {
        info.mUserInfo.mTrophies[0] = info.mUserInfo.mTrophies[1] = 0;
        info.mUserInfo.mIsFlowerCupUnlocked = c.mTrophy == -2;
        info.mUserInfo.mIsAegisCupUnlocked = c.mTrophy == -3;
        // Trophies are packed eight to a byte. Trophy 10, for example, is bit 2 of byte 1, which
        // is the value 0x04.
        if (c.mTrophy >= 0)
            info.mUserInfo.mTrophies[c.mTrophy / 8] = static_cast<u8>(1u << (c.mTrophy % 8));
        EXPECT_EQ(c.mWantMask, info.GetUnlockedState()) << c.mTrophy;
        if (c.mUnlock != nullptr) {
            EXPECT_TRUE((info.*c.mUnlock)()) << c.mTrophy;
        }
        // Asks about all trophies, so that a bit read from the wrong byte or position shows up as
        // a second trophy held.
        for (int t = 0; t < NUM_TROPHIES; ++t)
            EXPECT_EQ(t == c.mTrophy, info.HasTrophy(static_cast<eTrophyType>(t))) << c.mTrophy << " asks " << t;
    }
    // The last row of the table left the aegis flag set, which is what this relies on.
    EXPECT_TRUE(info.IsUserQualified(GM_AEGIS_CUP));
    info.mUserInfo.mTrophies[0] = 0x07; // tonic, flower and aegis cups open the Vorgath cup
    info.mUserInfo.mIsAegisCupUnlocked = false;
    EXPECT_TRUE(info.IsUserQualified(GM_VORGATH_CUP));
    // 0x1007 is the three cups' own features, 0x1, 0x2 and 0x4, plus 0x1000 for the Vorgath cup.
    // Taking away the aegis bit below closes the Vorgath cup again.
    EXPECT_EQ(0x1007u, info.GetUnlockedState());
    info.mUserInfo.mTrophies[0] = 0x03;
    EXPECT_FALSE(info.IsUserQualified(GM_VORGATH_CUP));
}

TEST_F(GameInfoManagerTest, MilestoneLevels)
{
    GameInfoManager& info = Create();
    UserInfo& user = info.mUserInfo;
    // Many rows sit on or just below a threshold: 24 games is black and 25 bronze, 99 is silver
    // and 100 gold. The scales differ per trophy, so 499 hits is still black while 50 of the
    // striker cup's count is already silver.
    struct Case {
        eTrophyType mTrophy;
        u16* mpCounter;
        u16 mCount;
        eMilestoneColour mWant;
    } cases[] = {
        {TROPHY_VETERAN_CUP, &user.mNumGamesPlayed, 24, MILESTONE_BLACK},
        {TROPHY_VETERAN_CUP, &user.mNumGamesPlayed, 25, MILESTONE_BRONZE},
        {TROPHY_VETERAN_CUP, &user.mNumGamesPlayed, 99, MILESTONE_SILVER},
        {TROPHY_VETERAN_CUP, &user.mNumGamesPlayed, 100, MILESTONE_GOLD},
        {TROPHY_SNIPER_CUP, &user.mNumGoalsScored, 149, MILESTONE_BRONZE},
        {TROPHY_SNIPER_CUP, &user.mNumGoalsScored, 300, MILESTONE_GOLD},
        {TROPHY_STRIKER_CUP, &user.mNumSTSAttempts, 50, MILESTONE_SILVER},
        {TROPHY_TACTICIAN_CUP, &user.mNumPerfectPasses, 599, MILESTONE_SILVER},
        {TROPHY_TACTICIAN_CUP, &user.mNumPerfectPasses, 9999, MILESTONE_GOLD},
        {TROPHY_PARAMEDIC_CUP, &user.mNumHits, 499, MILESTONE_BLACK},
        {TROPHY_PARAMEDIC_CUP, &user.mNumHits, 1000, MILESTONE_SILVER},
        {TROPHY_PARAMEDIC_CUP, &user.mNumHits, 2000, MILESTONE_GOLD},
    };
    // Counters from earlier rows are left in place, so a level worked out from another trophy's
    // counter is likely to show.
    for (const Case& c : cases) {
        *c.mpCounter = c.mCount;
        EXPECT_EQ(c.mWant, info.GetMilestoneLevel(c.mTrophy)) << c.mTrophy << " at " << c.mCount;
    }
    // These values are not milestone trophies and must give the invalid colour, which differs from
    // black, the level of a milestone trophy below its first threshold.
    for (int t : {-1, 0, 7, 13})
        EXPECT_EQ(INVALID_MILESTONE_COLOUR, info.GetMilestoneLevel(static_cast<eTrophyType>(t))) << t;
}

TEST_F(GameInfoManagerTest, RoundOrderInEachKindOfCup)
{
    GameInfoManager& info = Create();
    // League rounds count up from 0 and end in -5, which means over. The knockout rounds run -4,
    // -3, -2, -1 and then -5. When the Vorgath knockout follows the league, round 6 leads to -3,
    // and going back from -3 returns to 6.
    struct Case {
        eGameModes mMode;
        bool mbKnockout; // the Vorgath league is over and its knockout runs
        bool mbSuperTeam;
        short mRound;
        s16 mNext;
        s16 mPrevious;
    } cases[] = {
        {GM_TONIC_CUP, false, false, -6, 0, -7},  {GM_TONIC_CUP, false, false, 0, 1, -1},
        {GM_TONIC_CUP, false, false, 2, -5, 1},   {GM_TONIC_CUP, false, false, -5, -4, 2},
        {GM_VORGATH_CUP, false, false, 6, -5, 5}, {GM_VORGATH_CUP, true, false, 6, -3, 5},
        {GM_VORGATH_CUP, true, false, -3, -2, 6}, {GM_VORGATH_CUP, true, false, -2, -1, -3},
        {GM_VORGATH_CUP, true, true, -2, -5, -3}, {GM_VORGATH_CUP, true, false, -1, -5, -2},
        {GM_VORGATH_CUP, true, false, -5, -4, -2}, {GM_SUPER_VORGATH_CUP, true, false, -2, -5, -3},
        {GM_SUPER_VORGATH_CUP, true, false, 13, -3, 12}, {GM_TOURNAMENT, true, false, -4, -3, -5},
        {GM_TOURNAMENT, true, false, -3, -2, -4},
    };
    Knockout<8>* custom = new (zkMalloc(sizeof(Knockout<8>), 8, false)) Knockout<8>();
    info.mCustomTournamentInfo.m_cup = custom;
    info.mCustomTournamentInfo.m_tournMode = TM_KNOCKOUT;
    for (const Case& c : cases) {
        info.mVorgathCupSeries.mRoundNumber = c.mbKnockout ? -5 : 0;
        info.mSuperVorgathCupSeries.mRoundNumber = c.mbKnockout ? -5 : 0;
        // Bit 0x08 is trophy 3, which unlocks the super team. With it the Vorgath cup ends after
        // round -2; without it round -1 still follows. The super Vorgath cup ends after -2 even
        // without that bit.
        info.mUserInfo.mTrophies[0] = c.mbSuperTeam ? 0x08 : 0;
        // Comes after the rounds are set, because SetMode is what looks at them to choose between
        // league and knockout.
        info.SetMode(c.mMode);
        EXPECT_EQ(c.mNext, info.GetNextRoundNumber(c.mRound)) << c.mMode << " after " << c.mRound;
        EXPECT_EQ(c.mPrevious, info.GetPreviousRoundNumber(c.mRound)) << c.mMode << " before " << c.mRound;
    }
    info.SetMode(GM_TONIC_CUP);
    info.mTonicCupSeries.mRoundNumber = 1;
    EXPECT_EQ(2, info.GetNextRoundNumber(-7)) << "-7 is the current round";
    EXPECT_EQ(0, info.GetPreviousRoundNumber(-7));
    EXPECT_EQ(0, info.GetFirstRoundNumber());
    info.SetMode(GM_TOURNAMENT);
    // Eight teams need three knockout rounds, -4, -3 and -2, so the first is -4.
    EXPECT_EQ(-4, info.GetFirstRoundNumber());
    EXPECT_EQ(8, info.GetNumPlayingTeams());
    EXPECT_EQ(3, info.GetNumRounds());
}

TEST_F(GameInfoManagerTest, GamesPerRoundAndGamesByRoundNumber)
{
    GameInfoManager& info = Create();
    info.SetMode(GM_FLOWER_CUP);
    EXPECT_EQ(6, info.GetNumPlayingTeams());
    EXPECT_EQ(5, info.GetNumRounds());
    // Six teams make three matches a round. The not-started and finished markers, -6 and -5, give
    // the same count as a league round.
    for (int round : {0, 4, -5, -6})
        EXPECT_EQ(3, info.GetNumGamesPerRound(round)) << round;
    const int knockoutRounds[][2] = {{-4, 4}, {-3, 2}, {-2, 1}, {-1, 1}};
    for (const auto& r : knockoutRounds)
        EXPECT_EQ(r[1], info.GetNumGamesPerRound(r[0])) << r[0];
    EXPECT_EQ(info.mFlowerCupSeries.GetGameInfo(3, 2), info.GetMatchupInfo(3, 2));
    // In a league the knockout numbers stand for the closing rounds: -2 is the last one, index 4
    // of five, and -4 is two rounds earlier, index 2.
    EXPECT_EQ(info.mFlowerCupSeries.GetGameInfo(4, 0), info.GetMatchupInfo(-2, 0)) << "the final is the last round";
    EXPECT_EQ(info.mFlowerCupSeries.GetGameInfo(2, 1), info.GetMatchupInfo(-4, 1));

    info.SetMode(GM_VORGATH_CUP);
    EXPECT_EQ(4, info.GetNumGamesPerRound(3));
    EXPECT_EQ(info.mVorgathCupSeries.GetGameInfo(6, 3), info.GetMatchupInfo(6, 3));
    info.mVorgathCupSeries.mRoundNumber = -5;
    info.mVorgathCupKnockout.mRoundNumber = -3;
    // Changing the round numbers does not switch cups. SetMode has to run again to make the
    // knockout current.
    info.SetMode(GM_VORGATH_CUP);
    EXPECT_EQ(1, info.GetNumGamesPerRound(-5));
    EXPECT_EQ(4, info.GetNumGamesPerRound(0)) << "league rounds count the league's teams";
    // The knockout keeps its matches in one array: round -3 uses entries 0 and 1, and the rounds
    // after it share entry 2.
    EXPECT_EQ(&info.mVorgathCupKnockout.mGameInfo[1], info.GetMatchupInfo(-3, 1));
    for (short round : {-2, -1, -5})
        EXPECT_EQ(&info.mVorgathCupKnockout.mGameInfo[2], info.GetMatchupInfo(round, 0)) << round;
    EXPECT_EQ(info.mVorgathCupSeries.GetGameInfo(2, 0), info.GetMatchupInfo(2, 0)) << "the league while knocking out";
    zkCapturePrints prints;
    // Round -3 has two matches, so index 2 is refused with an error. Without that check it would
    // return entry 2, which belongs to the next round.
    EXPECT_EQ(nullptr, info.GetMatchupInfo(-3, 2));
    info.SetMode(GM_FRIENDLY);
    EXPECT_EQ(nullptr, info.GetMatchupInfo(0, 0));
    EXPECT_EQ(2, zkCapturePrints::Count(prints.Take(), "Error: "));
    EXPECT_EQ(0, info.GetNumRounds());
    EXPECT_EQ(0, info.GetNumPlayingTeams());
    info.mDoingKnockout = false; // a friendly leaves the knockout flag as the last cup had it
    EXPECT_EQ(0, info.GetNumGamesPerRound(0));
}

TEST_F(GameInfoManagerTest, UserTeamHumanTeamsAndStandings)
{
    GameInfoManager& info = Create();
    info.SetMode(GM_TONIC_CUP);
    const eTeamID lineUp[4] = {TEAM_VESSA, TEAM_QUELLA, TEAM_JORVEL, TEAM_MYSTERY};
    for (int i = 0; i < 4; ++i)
        info.mTonicCupSeries.mTeamStats[i] = TeamStats(lineUp[i]);
    // Choosing a team also marks it as human in the cup's bit mask, with the team id as the bit
    // position.
    info.SetUserSelectedCupTeam(TEAM_JORVEL);
    info.SetUserSelectedCupSidekick(SK_BOLTERS);
    EXPECT_EQ(TEAM_JORVEL, info.GetUserSelectedCupTeam());
    EXPECT_EQ(SK_BOLTERS, info.mTonicCupSeries.mUserSelectedSidekick);
    EXPECT_EQ(1u << TEAM_JORVEL, info.mTonicCupSeries.mHumanTeams);
    EXPECT_EQ(1, info.GetNumHumanTeams());
    info.mTonicCupSeries.mHumanTeams |= 1u << TEAM_MYSTERY | 1u << TEAM_BRUMM; // Brumm is not in this cup
    // The mask now has three bits, but the count goes through the teams in the cup. Jorvel and
    // Mystery are there and Brumm is not, so the answer is 2.
    EXPECT_EQ(2, info.GetNumHumanTeams());
    info.SetUserSelectedCupTeam(TEAM_INVALID);
    EXPECT_EQ(TEAM_INVALID, info.GetUserSelectedCupTeam());
    EXPECT_EQ(2, info.GetNumHumanTeams()) << "no team leaves the human teams as they are";
    zkCapturePrints prints;
    // Team 40 has to be refused before it is used as a bit position, because shifting a 32-bit
    // value by 40 is undefined.
    info.SetUserSelectedCupTeam(static_cast<eTeamID>(40));
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: "));

    info.mTonicCupSeries.mTeamStats[2].mNumPoints = 9;
    EXPECT_EQ(9, info.GetTeamStatsByIndex(2).mNumPoints);
    EXPECT_EQ(&info.mTonicCupSeries.mTeamStats[3], info.pGetTeamStatsByIndex(3));
    // Takes a copy of the standings, so the later change to 12 points must leave 9 in the previous
    // table.
    info.SetPreviousTeamStats();
    info.mTonicCupSeries.mTeamStats[2].mNumPoints = 12;
    EXPECT_EQ(9, info.mPreviousTeamStats[2].mNumPoints);
    EXPECT_EQ(TEAM_MYSTERY, info.mPreviousTeamStats[3].mTeamIndex);

    // In the Vorgath cups the standings are the league's, knockout or not.
    info.mSuperVorgathCupSeries.mTeamStats[7] = TeamStats(TEAM_SKELVIN);
    info.mSuperVorgathCupSeries.mRoundNumber = -5;
    info.mSuperVorgathCupKnockout.mRoundNumber = -2;
    info.SetMode(GM_SUPER_VORGATH_CUP);
    // Asserted because the standings checks below prove nothing unless the knockout really is the
    // current cup while the league supplies the table.
    ASSERT_EQ(&info.mSuperVorgathCupKnockout, info.mCurrentCup);
    EXPECT_EQ(TEAM_SKELVIN, info.GetTeamStatsByIndex(7).mTeamIndex);
    info.SetPreviousTeamStats();
    EXPECT_EQ(TEAM_SKELVIN, info.mPreviousTeamStats[7].mTeamIndex);

    info.SetMode(GM_FRIENDLY);
    // With no cup the pointer getter answers null, while the one that returns a record gives a
    // default one, whose team is TEAM_ZIBBO. A caller can't tell that default from a real entry by
    // the team alone.
    EXPECT_EQ(nullptr, info.pGetTeamStatsByIndex(0));
    EXPECT_EQ(TEAM_ZIBBO, info.GetTeamStatsByIndex(0).mTeamIndex);
    EXPECT_EQ(0, info.GetNumHumanTeams());
    info.SetUserSelectedCupTeam(TEAM_BRUMM); // nothing to set
    EXPECT_EQ(TEAM_INVALID, info.GetUserSelectedCupTeam());
}
