// The game info manager: modes, the current game, the match steps and the choice of stadiums.
#include "global/src/db/GameInfoManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/db/DbServices.h"

#include <initializer_list>
#include <new>
#include <strings.h>

namespace {

// Holds the state shared by the front end and the matches: the current mode, that mode's game and
// the cup behind it. SetMode chooses the cup, and the accessors then work on the game
// GetCurrentGameInfo returns, doing nothing or giving an invalid value when there is none.
// OnPreGameState freezes a private copy of the options for the match and sets the difficulty;
// OnPostGameState releases it. The friendly and demo records are owned here, whereas cup games are
// pointers into their cup.
BasicGameInfo* NewGameRecord()
{
    return new (zkMalloc(sizeof(BasicGameInfo), 8, false)) BasicGameInfo();
}

// Keeps callers inside the two-element side arrays; a bad side is reported and the caller does
// nothing or returns an invalid value.
bool ValidSide(short side)
{
    if (side == 0 || side == 1)
        return true;
    zkPrintf("Error: side %d is neither 0 nor 1\n", side);
    return false;
}

// The parameter is unsigned, so a pad of -1 arrives as 65535 and is refused as well.
bool ValidPad(unsigned short pad)
{
    if (pad < 4)
        return true;
    zkPrintf("Error: controller %u is not 0-3\n", pad);
    return false;
}

// When the configuration key exists: the id its name converts to, or a warning and the id unchanged when the
// name converts to `invalid`.
template <typename Id>
void OverrideFromKey(const char* key, Id (*convert)(const char*), Id invalid, const char* what, Id& id)
{
    Config& config = Config::Global();
    if (!config.Exists(key))
        return;
    const char* name = config.Get<const char*>(key, "");
    const Id converted = convert(name);
    if (converted != invalid)
        id = converted;
    else
        zkPrintf("Warning: %s \"%s\" names no %s; the %s stays\n", key, name, what, what);
}

} // namespace

GameInfoManager::GameInfoManager()
{
    for (eUserGameResult& result : mUserLastResults)
        result = RESULT_INVALID;
    // Built by placement new on zkMalloc memory; the destructor hands these two records, and no
    // cup game, to zkFree.
    mGameInfo[GM_FRIENDLY] = NewGameRecord();
    mGameInfo[GM_DEMO] = NewGameRecord();

    for (eGameModes mode = GM_TONIC_CUP; mode <= GM_SUPER_VORGATH_CUP; mode = eGameModes(mode + 1))
        League(mode)->mRoundNumber = BaseCup::kRoundNotStarted;

    Config& config = Config::Global();
    // Comes after the friendly record exists, because SetPlayingSide writes through it; SetMode
    // goes first so that it is the current game. Connected pads 0 and 2 join side 0, pads 1 and 3
    // side 1.
    if (config.Get<bool>("skipfe", false)) {
        SetMode(GM_FRIENDLY);
        BasicGameInfo* game = mGameInfo[GM_FRIENDLY];
        game->mTeamIndex[0] = TEAM_ZIBBO;
        game->mTeamIndex[1] = TEAM_TANDRO;
        game->mStadiumIndex = STAD_QUELLA_PUFFET_STADIUM;
        if (!config.Get<bool>("dont_set_sides_when_skipfe", false))
            for (unsigned short pad = 0; pad < 4; ++pad)
                if (g_dbServices.IsConnected(pad))
                    SetPlayingSide(pad, pad % 2 == 0 ? 0 : 1);
    }

    mUserInfo.mSaveID = zkRandom(0xFFFFFFFFu, &zkDefaultSeed);
    mUserInfo.mTrophies[0] = 0;
    mUserInfo.mTrophies[1] = 0;
    mUserInfo.mIsFlowerCupUnlocked = false;
    mUserInfo.mIsAegisCupUnlocked = false;
    mUserInfo.mNumGamesPlayed = 0;
    mUserInfo.mNumGoalsScored = 0;
    mUserInfo.mNumSTSAttempts = 0;
    mUserInfo.mNumPerfectPasses = 0;
    mUserInfo.mNumHits = 0;

    for (s32 pad = 0; pad < 4; ++pad)
        mUserStats[pad] = PlayerStats::Make(PlayerStats::TYPE_USER, pad);

    mUserInfo.mAudioOptions.InitializeDefaults();
    mUserInfo.mVisualOptions.InitializeDefaults();
    mUserInfo.mGameplayOptions.InitializeDefaults();
    mUserInfo.mPowerupOptions.InitializeDefaults();
    mUserInfo.mCheatOptions.InitializeDefaults();
}

GameInfoManager::~GameInfoManager()
{
    for (eGameModes mode : {GM_FRIENDLY, GM_DEMO}) {
        zkFree(mGameInfo[mode]);
        mGameInfo[mode] = nullptr;
    }
}

// Returns the league object of a cup mode and null for other modes; SetMode relies on the null to
// leave friendly and demo play without a cup.
BaseCup* GameInfoManager::League(eGameModes mode)
{
    switch (mode) {
    case GM_TONIC_CUP: return &mTonicCupSeries;
    case GM_FLOWER_CUP: return &mFlowerCupSeries;
    case GM_AEGIS_CUP: return &mAegisCupSeries;
    case GM_VORGATH_CUP: return &mVorgathCupSeries;
    case GM_SUPER_TONIC_CUP: return &mSuperTonicCupSeries;
    case GM_SUPER_FLOWER_CUP: return &mSuperFlowerCupSeries;
    case GM_SUPER_AEGIS_CUP: return &mSuperAegisCupSeries;
    case GM_SUPER_VORGATH_CUP: return &mSuperVorgathCupSeries;
    default: return nullptr;
    }
}

// Just the two Vorgath modes have a knockout object; other modes get null.
Knockout<4>* GameInfoManager::KnockoutOf(eGameModes mode)
{
    if (mode == GM_VORGATH_CUP)
        return &mVorgathCupKnockout;
    if (mode == GM_SUPER_VORGATH_CUP)
        return &mSuperVorgathCupKnockout;
    return nullptr;
}

// Switches mode and finds its cup again, clearing the mode's last result and the match
// requirement. The cup's round and game numbers are left alone.
void GameInfoManager::SetMode(eGameModes mode)
{
    mCurrentMode = mode;
    mCupMatchRequirement = RESULT_INVALID;
    mIsInVantors101Mode = false;
    mDidRoundJustEnd = false;
    if (mode >= 0 && mode < GM_NUM_MODES)
        mUserLastResults[mode] = RESULT_INVALID;

    mCurrentCup = nullptr;
    if (mode == GM_TOURNAMENT) {
        BaseCup* cup = mCustomTournamentInfo.m_cup;
        mCurrentCup = cup;
        mDoingKnockout = mCustomTournamentInfo.m_tournMode == TM_KNOCKOUT;
        // An unstarted tournament forgets the user's team; a started one keeps it so play can go
        // on.
        if (cup != nullptr && !cup->mCupStarted)
            cup->mUserSelectedTeam = TEAM_INVALID;
    } else if (BaseCup* league = League(mode)) {
        mCurrentCup = league;
        mDoingKnockout = false;
        Knockout<4>* knockout = KnockoutOf(mode);
        // A finished league with an unfinished knockout means the knockout stage is under way, so
        // the knockout becomes current again and the league stays reachable as mPreviousCup.
        if (knockout != nullptr && league->mRoundNumber == BaseCup::kRoundOver &&
            knockout->mRoundNumber != BaseCup::kRoundOver) {
            mPreviousCup = league;
            mCurrentCup = knockout;
            mDoingKnockout = true;
        }
    }
}

// Picks the cup by the same rule as SetMode but changes no state.
BaseCup* GameInfoManager::GetCup(eGameModes mode)
{
    if (mode == GM_TOURNAMENT)
        return mCustomTournamentInfo.m_cup;
    BaseCup* league = League(mode);
    Knockout<4>* knockout = KnockoutOf(mode);
    if (knockout != nullptr && league->mRoundNumber == BaseCup::kRoundOver &&
        knockout->mRoundNumber != BaseCup::kRoundOver)
        return knockout;
    return league;
}

BasicGameInfo* GameInfoManager::GetCurrentGameInfo() const
{
    if (mCurrentMode < 0 || mCurrentMode >= GM_NUM_MODES)
        return nullptr;
    if (mCurrentMode == GM_TOURNAMENT && mTournamentGameSerial != mCustomTournamentInfo.m_cupSerial)
        return nullptr; // the game lived in a cup that has been released
    return mGameInfo[mCurrentMode];
}

eTeamID GameInfoManager::GetTeam(short side) const
{
    const BasicGameInfo* game = GetCurrentGameInfo();
    if (game == nullptr || !ValidSide(side))
        return TEAM_INVALID;
    return game->mTeamIndex[side];
}

void GameInfoManager::SetTeam(short side, eTeamID team)
{
    BasicGameInfo* game = GetCurrentGameInfo();
    if (game != nullptr && ValidSide(side))
        game->mTeamIndex[side] = team;
}

eSidekickID GameInfoManager::GetSidekick(short side) const
{
    const BasicGameInfo* game = GetCurrentGameInfo();
    if (game == nullptr || !ValidSide(side))
        return SK_INVALID;
    // The mystery team shows SK_MYSTERY whatever is stored; SetupKnockoutRound stores SK_PUFFET
    // for it.
    return game->mTeamIndex[side] == TEAM_MYSTERY ? SK_MYSTERY : game->mSidekickIndex[side];
}

void GameInfoManager::SetSidekick(short side, eSidekickID sidekick)
{
    BasicGameInfo* game = GetCurrentGameInfo();
    if (game != nullptr && ValidSide(side))
        game->mSidekickIndex[side] = sidekick;
}

eStadiumID GameInfoManager::GetStadium() const
{
    const BasicGameInfo* game = GetCurrentGameInfo();
    return game != nullptr ? game->mStadiumIndex : STAD_INVALID;
}

void GameInfoManager::SetStadium(eStadiumID stadium)
{
    if (BasicGameInfo* game = GetCurrentGameInfo())
        game->mStadiumIndex = stadium;
}

// -1 means the pad plays on neither side, and is also the answer without a game or for a bad pad.
s16 GameInfoManager::GetPlayingSide(unsigned short pad) const
{
    const BasicGameInfo* game = GetCurrentGameInfo();
    if (game == nullptr || !ValidPad(pad))
        return -1;
    return game->mPadSides[pad];
}

void GameInfoManager::SetPlayingSide(unsigned short pad, short side)
{
    BasicGameInfo* game = GetCurrentGameInfo();
    if (game != nullptr && ValidPad(pad))
        game->mPadSides[pad] = side;
}

void GameInfoManager::ResetPlayingSides()
{
    if (BasicGameInfo* game = GetCurrentGameInfo())
        for (s16& side : game->mPadSides)
            side = -1;
}

int GameInfoManager::GetNumPlayers() const
{
    const BasicGameInfo* game = GetCurrentGameInfo();
    int count = 0;
    if (game != nullptr)
        for (s16 side : game->mPadSides)
            count += side != -1 ? 1 : 0;
    return count;
}

// Results are kept per mode, so one cup's outcome does not replace another's; SetMode clears the
// entry of the mode it enters.
void GameInfoManager::SetResultsOfLastUserGame(eUserGameResult result)
{
    if (mCurrentMode >= 0 && mCurrentMode < GM_NUM_MODES)
        mUserLastResults[mCurrentMode] = result;
}

eUserGameResult GameInfoManager::GetResultsOfLastUserGame() const
{
    if (mCurrentMode < 0 || mCurrentMode >= GM_NUM_MODES)
        return RESULT_INVALID;
    return mUserLastResults[mCurrentMode];
}

const GameplaySettings* GameInfoManager::GetGameplayOptions() const
{
    // During a match the frozen copy wins over everything. Otherwise friendly and demo play, and
    // modes with no cup, use the user's options, and a cup uses the settings stored with it.
    if (mUseCurGameSettings)
        return &mCurGameGameplayOptions;
    if (IsInFriendlyMode() || IsInDemoMode() || mCurrentCup == nullptr)
        return &mUserInfo.mGameplayOptions;
    return &mCurrentCup->mCupSettings;
}

void GameInfoManager::ApplyDifficultySettings()
{
    // One row per skill level: {a human side, a computer side}.
    static const eDifficultyID kDifficultyMap[NUM_SKILL_LEVELS][2] = {{DIFF_HUMAN, DIFF_BRAINDEAD},
                                                                      {DIFF_HUMAN, DIFF_EASY},
                                                                      {DIFF_HUMAN, DIFF_MEDIUM},
                                                                      {DIFF_HUMAN, DIFF_HARD},
                                                                      {DIFF_HUMAN, DIFF_VERYHARD}};
    // A side is human when at least one pad plays on it, so a match without pads has two computer
    // sides.
    bool human[2] = {false, false};
    if (const BasicGameInfo* game = GetCurrentGameInfo())
        for (s16 side : game->mPadSides)
            if (side == 0 || side == 1)
                human[side] = true;

    s32 skill = mIsInVantors101Mode ? TRAINING : GetGameplayOptions()->SkillLevel;
    // The level indexes the table, so a value out of range must be replaced first.
    if (skill < TRAINING || skill >= NUM_SKILL_LEVELS) {
        zkPrintf("Error: skill level %d is not 0-4; the match is played as a rookie\n", skill);
        skill = ROOKIE;
    }
    // Skill 2 with pads on side 0 alone gives DIFF_HUMAN and DIFF_MEDIUM.
    for (int side = 0; side < 2; ++side)
        mCurrentDifficulty[side] = kDifficultyMap[skill][human[side] ? 0 : 1];
}

// Overrides go straight into the game record, so in a cup they change the scheduled game itself.
// An absent key or unknown name leaves its field as it was.
void GameInfoManager::ApplyDebugOverrides(BasicGameInfo& game)
{
    const DbServices& services = g_dbServices;
    const char* const teamKeys[2] = {"team1", "team2"};
    const char* const sidekickKeys[2] = {"sidekick1", "sidekick2"};
    for (int side = 0; side < 2; ++side)
        OverrideFromKey(teamKeys[side], services.ConvertToTeamID, TEAM_INVALID, "team", game.mTeamIndex[side]);
    for (int side = 0; side < 2; ++side)
        OverrideFromKey(sidekickKeys[side], services.ConvertToSidekickID, SK_INVALID, "sidekick",
                        game.mSidekickIndex[side]);
}

void GameInfoManager::OnPreGameState()
{
    // Copied before the flag is set: once it is, GetGameplayOptions returns this copy, and the
    // user's or cup's settings would no longer be picked up.
    mCurGameGameplayOptions = *GetGameplayOptions();
    mUseCurGameSettings = true;

    BasicGameInfo* game = GetCurrentGameInfo();
    if (game != nullptr)
        ApplyDebugOverrides(*game);

    if (IsInCupMode())
        OnPreCupGameState();

    // These changes touch the copy alone, so the stored options of the user or the cup survive the
    // match. Demo play takes precedence over mIsInVantors101Mode, and that over the kiosk build.
    if (IsInDemoMode()) {
        mCurGameGameplayOptions.GameTime = 120;
        mCurGameGameplayOptions.SkillLevel = PROFESSIONAL;
    } else if (mIsInVantors101Mode) {
        mCurGameGameplayOptions.GameTime = 59940;
    } else if (g_kiosk_Build) {
        mCurGameGameplayOptions.GameTime = 240;
        mCurGameGameplayOptions.SkillLevel = ROOKIE;
    }

    // Runs after the cases above because it reads the skill level they may have changed.
    ApplyDifficultySettings();

    Config& config = Config::Global();
    if (game != nullptr && config.Exists("stadium")) {
        const char* name = config.Get<const char*>("stadium", "");
        bool found = false;
        // Compares the key with each stadium's file name, ignoring case, and stops at the first
        // match; an unknown name leaves the stadium chosen earlier.
        for (s32 id = 0; id < MAX_STADIUMS && !found; ++id) {
            const char* file = g_dbServices.GetStadiumFilename(static_cast<eStadiumID>(id));
            if (file != nullptr && strcasecmp(file, name) == 0) {
                game->mStadiumIndex = static_cast<eStadiumID>(id);
                found = true;
            }
        }
        if (!found)
            zkPrintf("Warning: stadium \"%s\" names no stadium; the stadium stays\n", name);
    }
}

void GameInfoManager::OnPostGameState()
{
    // Cleared first, so that GetGameplayOptions below returns the stored options rather than the
    // match's copy.
    mUseCurGameSettings = false;
    mUserInfo.mAudioOptions.ApplySettings();
    GetGameplayOptions()->OnSettingsUpdated();
    mUserInfo.mPowerupOptions.OnSettingsUpdated();
    mUserInfo.mCheatOptions.OnSettingsUpdated();
}

// The table starts at the first cup mode, hence the minus one, and must follow the order of
// eGameModes.
eStadiumID GameInfoManager::CupStadium() const
{
    static const eStadiumID kCupStadiums[GM_SUPER_VORGATH_CUP] = {
        STAD_QUELLA_PUFFET_STADIUM, STAD_ZIBBO_STADIUM,  STAD_GORRIK_STADIUM, STAD_SUPER_STADIUM,
        STAD_JORVEL_STADIUM,        STAD_BRUMM_VESSA,    STAD_SKARNHOLD,      STAD_SUPER_STADIUM};
    return IsInCupMode() ? kCupStadiums[mCurrentMode - 1] : STAD_INVALID;
}

eStadiumID GameInfoManager::PickStadium(bool useCupStadium, eStadiumID exclude) const
{
    if (g_kiosk_Build)
        return STAD_GORRIK_STADIUM;
    const eStadiumID cupStadium = CupStadium();
    // A tournament has no entry in the cup stadium table, so it takes a draw instead.
    if (IsInTournamentMode())
        useCupStadium = false;
    if (useCupStadium)
        return cupStadium;

    // Stadiums 0, 1 and 3 are always open and at most two of them are rejected, so a draw is always accepted.
    for (;;) {
        const eStadiumID s = static_cast<eStadiumID>(zkRandom(MAX_STADIUMS, &zkDefaultSeed));
        // In a cup its own stadium is left out of the draw and stays reserved for the rounds that
        // ask for it. An exclude of STAD_INVALID rejects nothing.
        if ((IsInCupMode() && s == cupStadium) || s == exclude)
            continue;
        switch (s) {
        case STAD_ZIBBO_STADIUM:
        case STAD_QUELLA_PUFFET_STADIUM:
        case STAD_GORRIK_STADIUM: return s;
        case STAD_BRUMM_VESSA:
            // When the stadium is locked, break leaves the switch and the loop draws again.
            if (IsTamboUnlocked())
                return s;
            break;
        case STAD_JORVEL_STADIUM:
            if (IsJorvelUnlocked())
                return s;
            break;
        case STAD_SKARNHOLD:
            if (IsForbiddenUnlocked())
                return s;
            break;
        case STAD_SUPER_STADIUM:
            if (IsSuperStadiumUnlocked())
                return s;
            break;
        default: break;
        }
    }
}

void GameInfoManager::OnPreCupGameState()
{
    zkCallTrace::Record("GameInfoManager::OnPreCupGameState");
}

void GameInfoManager::OnPostCupGameState()
{
    zkCallTrace::Record("GameInfoManager::OnPostCupGameState");
}
