// The game's database of what is being played: the mode, per mode the record of the game to be played next,
// the settings in force for the match, the AI difficulty of each side, the ten cups, the saved user record with
// trophies and unlocks, and the custom tournament. One instance, created at start-up after the configuration
// files are loaded; match, render, audio and front-end code ask it instead of keeping copies.
#pragma once

#include "engine/global/src/core/zkSingleton.h"
#include "global/src/db/CustomTournament.h"
#include "global/src/db/UserInfo.h"

#include <array>

class GameInfoManager : public zkSingleton<GameInfoManager> {
public:
    using enum eGameModes; // the modes also as GameInfoManager::GM_...

    // The instance (null when none) and whether there is one.
    static GameInfoManager* Instance() { return s_pInstance; }
    static bool Exists() { return s_pInstance != nullptr; }

    // Builds the cups, the user record (a random save ID, fresh trophies, the option files' defaults) and the
    // friendly and demo records; with "skipfe" it goes straight into a friendly game.
    GameInfoManager();
    virtual ~GameInfoManager();
    GameInfoManager(const GameInfoManager&) = delete;
    GameInfoManager& operator=(const GameInfoManager&) = delete;

    // ---- Mode
    // Switches the mode and picks its cup (the knockout of a Vorgath cup whose league is over); clears lessons,
    // the cup match requirement and the mode's last result. Modes outside 0-10 have no cup and no record.
    void SetMode(eGameModes mode);
    bool IsInFriendlyMode() const { return mCurrentMode == GM_FRIENDLY; }
    bool IsInDemoMode() const { return mCurrentMode == GM_DEMO; }
    bool IsInTournamentMode() const { return mCurrentMode == GM_TOURNAMENT; }
    bool IsInRegularCupMode() const { return mCurrentMode >= GM_TONIC_CUP && mCurrentMode <= GM_VORGATH_CUP; }
    bool IsInSuperCupMode() const
    {
        return mCurrentMode >= GM_SUPER_TONIC_CUP && mCurrentMode <= GM_SUPER_VORGATH_CUP;
    }
    bool IsInCupMode() const { return mCurrentMode >= GM_TONIC_CUP && mCurrentMode <= GM_SUPER_VORGATH_CUP; }
    bool IsInCupOrTournamentMode() const { return mCurrentMode >= GM_TONIC_CUP && mCurrentMode <= GM_TOURNAMENT; }
    // The cup object of a mode: its league, the knockout of modes 4 and 8 once the league is over and the
    // knockout is not, the tournament's cup in mode 9; null otherwise.
    BaseCup* GetCup(eGameModes mode);

    // ---- Current game: the mode's record. Without one (no mode, a cup before its walk, a tournament whose cup was
    // rebuilt since its walk) the getters answer -1
    // (GetNumPlayers 0) and the setters do nothing. A side is 0 or 1, a pad 0-3; others are refused alike.
    BasicGameInfo* GetCurrentGameInfo() const;
    eTeamID GetTeam(short side) const;
    void SetTeam(short side, eTeamID team);
    // SK_MYSTERY for the super team's side, else the stored sidekick.
    eSidekickID GetSidekick(short side) const;
    void SetSidekick(short side, eSidekickID sidekick);
    eStadiumID GetStadium() const;
    void SetStadium(eStadiumID stadium);
    s16 GetPlayingSide(unsigned short pad) const;
    void SetPlayingSide(unsigned short pad, short side);
    void ResetPlayingSides();
    int GetNumPlayers() const;
    // The user's last result in the current mode (-1 without a mode).
    void SetResultsOfLastUserGame(eUserGameResult result);
    eUserGameResult GetResultsOfLastUserGame() const;
    bool IsPossibleCupMatch() const { return mCupMatchRequirement != RESULT_INVALID; }

    // ---- Settings (pointers into the manager)
    // The match copy between the pre- and post-game steps; else the user's in friendly and demo mode and
    // whenever there is no cup; else the current cup's.
    const GameplaySettings* GetGameplayOptions() const;
    AudioSettings* GetAudioOptions() { return &mUserInfo.mAudioOptions; }
    const PowerupSettings* GetPowerupOptions() const { return &mUserInfo.mPowerupOptions; }
    const CheatSettings* GetCheatOptions() const { return &mUserInfo.mCheatOptions; }
    // Human sides get DIFF_HUMAN, computer sides the difficulty of the skill in force (lessons: the lowest).
    void ApplyDifficultySettings();

    // ---- Match steps
    // Before a match is built: fixes the match's settings, applies the debug keys, the cup step, the demo,
    // lessons and trade-show adjustments and the difficulties.
    void OnPreGameState();
    // When the front end takes over again: the user's settings are in force again and re-applied.
    void OnPostGameState();

    // ---- Stadium
    // The cup's own stadium (useCupStadium, outside the tournament), else a seeded draw among the unlocked
    // stadiums that is neither the cup's own (in a cup) nor `exclude`. The trade-show build always plays the
    // Gorrik stadium.
    eStadiumID PickStadium(bool useCupStadium, eStadiumID exclude) const;

    // ---- Trophies and unlocks ("givealltrophies" opens every trophy)
    bool HasTrophy(eTrophyType trophy) const;
    eTrophyType GetTrophyTypeByCurrentMode() const;
    // The level of a lifetime counter against its trophy's thresholds; -1 for a trophy that is not a milestone.
    eMilestoneColour GetMilestoneLevel(eTrophyType trophy) const;
    // Entry to the flower (2), aegis (3) and Vorgath (4) cups and, with 11, the super cups; false otherwise.
    bool IsUserQualified(eGameModes mode) const;
    bool IsTamboUnlocked() const { return HasTrophy(TROPHY_TONIC_CUP); }
    bool IsJorvelUnlocked() const { return HasTrophy(TROPHY_FLOWER_CUP); }
    bool IsForbiddenUnlocked() const { return HasTrophy(TROPHY_AEGIS_CUP); }
    bool IsSuperStadiumUnlocked() const { return HasTrophy(TROPHY_VORGATH_CUP); }
    bool IsSuperTeamUnlocked() const { return HasTrophy(TROPHY_VORGATH_CUP); }
    bool IsSuperCupModeUnlocked() const { return IsUserQualified(GM_NUM_MODES); }
    bool IsAllSTSCheatUnlocked() const { return HasTrophy(TROPHY_SUPER_TONIC_CUP); }
    bool IsTiltCheatUnlocked() const { return HasTrophy(TROPHY_SUPER_FLOWER_CUP); }
    bool IsGlassJawGoalieUnlocked() const { return HasTrophy(TROPHY_SUPER_AEGIS_CUP); }
    bool IsUnlimtedPowerupsUnlocked() const { return HasTrophy(TROPHY_SUPER_VORGATH_CUP); }
    bool IsCustomPucksUnlocked() const { return HasTrophy(TROPHY_VETERAN_CUP); }
    bool IsCustomEnhanceUnlocked() const { return HasTrophy(TROPHY_SNIPER_CUP); }
    bool IsCustomExplosiveUnlocked() const { return HasTrophy(TROPHY_STRIKER_CUP); }
    bool IsCustomFreezingUnlocked() const { return HasTrophy(TROPHY_TACTICIAN_CUP); }
    bool IsCustomGiantUnlocked() const { return HasTrophy(TROPHY_PARAMEDIC_CUP); }
    bool IsLegendSkillUnlocked() const { return false; }
    // The unlocked-state mask: one bit per unlockable feature.
    u32 GetUnlockedState() const;

    // ---- Cup queries, on the current cup (without one: no rounds, no teams, no games, round -5)
    // The current cup's round; -5 (over) when there is no cup.
    s16 GetCurrentRoundNumber() const;
    int GetNumRounds() const;
    // 8 in the Vorgath cups (their league), else the current cup's teams.
    int GetNumPlayingTeams() const;
    int GetNumGamesPerRound(int round) const;
    // -3 or -4 in a four- or eight-team custom knockout, else 0.
    s16 GetFirstRoundNumber() const;
    // The round after and before `round`; -7 stands for the current round.
    s16 GetNextRoundNumber(short round) const;
    s16 GetPreviousRoundNumber(short round) const;
    // A game by round number: knockout rounds map to their storage rounds, league rounds of a Vorgath cup read
    // its league. Null, with an "Error: ", outside the schedule.
    BasicGameInfo* GetMatchupInfo(short round, unsigned short game) const;
    eTeamID GetUserSelectedCupTeam() const;
    // The user's team; unless it is -1, it becomes the only human team.
    void SetUserSelectedCupTeam(eTeamID team);
    void SetUserSelectedCupSidekick(eSidekickID sidekick);
    // Standings entries (the league's in the Vorgath cups) whose team is human.
    int GetNumHumanTeams();
    // Standings entry i of the Vorgath league in modes 4 and 8, else of the current cup; null outside.
    TeamStats* pGetTeamStatsByIndex(unsigned short i);
    // A copy of it; a fresh entry when there is none.
    TeamStats GetTeamStatsByIndex(unsigned short i);
    // In the cups and the tournament: the standings as they are now, for the standings animation.
    void SetPreviousTeamStats();

    // In the tournament: whether a game with a human team comes before the current game (true elsewhere).
    bool HasHumanGameBeenPlayed() const;
    // The cup's winner: the final's winner in a knockout, else the top of the sorted standings.
    eTeamID FindWinningTeam();

    // ---- Schedules and the walk through a cup
    // A league schedule from a line-up of the cup's team slots (modes 4 and 8: their league's eight).
    void SetupRoundRobinSchedule(const eTeamID* teams, const eSidekickID* sidekicks);
    // The first round of a custom knockout whose round is already its first knockout round.
    void SetupTournamentKnockout(const eTeamID* teams, const eSidekickID* sidekicks);
    // The Vorgath semi-finals from the league's standings; true when the user's team takes part.
    bool SetupVorgathKnockout();
    // A knockout round from the previous round's winners (-3, -2), or the super-team match (-1); true when a
    // human team plays in it.
    bool SetupKnockoutRound(short round);
    // The next round: knockout set-up, simulated eliminations, the Vorgath switch from league to knockout.
    void IncreaseRoundNumber();
    // The next game; at the round's end, with `advanceRound`, the next round.
    void IncreaseGameNumber(bool advanceRound);
    // The walk to the next game: bits 1 stop at a human game, 2 advance the game, 4 advance the round when its
    // games are done, 8 stop at the end of a round, 16 simulate computer-only games. True at a human game;
    // false at a round's end, at the cup's end, or (with an "Error: ") when the walk would leave the schedule.
    bool DetermineNextMatchups(int flags);
    // The user's result of the current round: 0 won, 1 lost, 2 lost in overtime.
    void SetRoundResult(bool overtime, int winningSide);

    // ---- Cup completion
    // Before a cup match: the unlocked-state mask and milestone levels now, and what the user needs in the match
    // to take the cup (mCupMatchRequirement).
    void OnPreCupGameState();
    // After a cup match: the milestone pages due, qualification for the flower and aegis cups, the next round,
    // the next front-end scene and the features the match unlocked (mUnlockedTriggers).
    void OnPostCupGameState();
    // The next front-end scene after a cup match: a milestone page that is due, else (with the trophy-room entry at
    // a cup's end) the super-team reveal or the standings, whose hub then saves. The milestone page calls it again
    // when it closes.
    void DetermineNextCupScreen();
    // The trophy-room entry of the current cup mode at the cup's end: dated, with the user's place and team.
    void TimeStampCupEnd();
    // The user's final place in the current cup (0 first; -2 out of a knockout; -1 without the user's team); with
    // a record, also adds the user's team's wins and losses to it (each count at most 999).
    s8 DetermineUserPlacement(Spoil* record);

    // ---- Save payload: the user record, the ten cups in member order and the custom tournament's area
    // 18210 bytes.
    u32 GetMemoryCardDataSize() const;
    // Writes the payload (GetMemoryCardDataSize bytes) at `dst`; padding and unused room are zero.
    void GetMemoryCardData(void* dst) const;
    // Replaces the user record, the cups and the tournament by the payload at `src` when every field of it is
    // sound; otherwise an "Error: ", false, and nothing changes.
    bool SetMemoryCardData(const void* src);
    // The payload's save ID (its first four bytes) is not the user record's.
    bool CheckSaveIDChanged(const void* src) const;

    // ---- State, in declaration order
    AudioSettings mCurGameAudioSettings;
    GameplaySettings mCurGameGameplayOptions; // the match copy
    BasicGameInfo* mGameInfo[GM_NUM_MODES] = {};
    eUserGameResult mUserLastResults[GM_NUM_MODES];
    eUserGameResult mCupMatchRequirement = RESULT_INVALID;
    bool mDoingKnockout = false;
    bool mDidRoundJustEnd = false;
    eDifficultyID mCurrentDifficulty[2] = {DIFF_DEFAULT, DIFF_DEFAULT};
    Cup<4, 3> mTonicCupSeries;
    Cup<6, 5> mFlowerCupSeries;
    Cup<8, 7> mAegisCupSeries;
    Cup<8, 7> mVorgathCupSeries;
    Knockout<4> mVorgathCupKnockout;
    Cup<4, 6> mSuperTonicCupSeries;
    Cup<6, 10> mSuperFlowerCupSeries;
    Cup<8, 14> mSuperAegisCupSeries;
    Cup<8, 14> mSuperVorgathCupSeries;
    Knockout<4> mSuperVorgathCupKnockout;
    s32 mCheckpointTeamPoints[9] = {};
    UserInfo mUserInfo;
    CustomTournament mCustomTournamentInfo;
    eGameModes mCurrentMode = GM_INVALID;
    bool mDemoEnabled = true;
    bool mIsInVantors101Mode = false; // lessons: friendly mode with this flag
    bool mGoToChooseCaptains = false;
    s32 mMainUserPadNumber = 0; // controller of the main user
    BaseCup* mCurrentCup = nullptr;
    BaseCup* mPreviousCup = nullptr; // the league while a Vorgath cup is in its knockout
    PlayerStats mUserStats[4];
    TeamStats mPreviousTeamStats[8];
    bool mUseCurGameSettings = false;
    bool mDisplayTrophy[6] = {};
    eMilestoneColour mTrophyColourState[5] = {MILESTONE_BLACK, MILESTONE_BLACK, MILESTONE_BLACK, MILESTONE_BLACK,
                                              MILESTONE_BLACK};
    u32 mPreGameUnlockedState = 0;
    u32 mUnlockedTriggers = 0;
    eStadiumID mLastHumanStadium = STAD_INVALID;
    // The tournament cup (its m_cupSerial) that mGameInfo[GM_TOURNAMENT] points into.
    u32 mTournamentGameSerial = 0;

private:
    // What the user needs in the coming cup match to take the cup; -1 when the match does not decide it.
    eUserGameResult CupMatchRequirement();
    // The standings entries (the Vorgath league's in modes 4 and 8) in standings order: their indices into
    // `order` (room for 8), their count returned.
    int SortedStandings(int* order);
    // The user's team's 0-based place in the sorted standings; -1 when it has no entry.
    int UserSortedPlace();
    // The current mode's cup by SetMode's rule.
    void SelectModeCup();
    // The cups in save order.
    std::array<BaseCup*, 10> SavedCups();
    std::array<const BaseCup*, 10> SavedCups() const;
    // The league and knockout of modes 4 and 8, and the league of the other cup modes (null outside 1-8).
    BaseCup* League(eGameModes mode);
    Knockout<4>* KnockoutOf(eGameModes mode);
    bool IsVorgathMode() const { return mCurrentMode == GM_VORGATH_CUP || mCurrentMode == GM_SUPER_VORGATH_CUP; }
    // The cup whose standings count: the league in the Vorgath cups, else the current cup.
    BaseCup* StandingsCup();
    // The cup's own stadium of the current mode, -1 outside the cup modes.
    eStadiumID CupStadium() const;
    // The storage round of a round number in the current cup.
    int StorageRound(s16 round) const;
    bool IsHumanTeam(eTeamID team) const;
    // Each team's sidekick, from storage round 0 of `cup`, where every team plays.
    static void CupSidekicks(BaseCup& cup, eSidekickID (&sidekicks)[NUM_TEAMS]);
    // "team1", "team2", "sidekick1", "sidekick2" and "stadium", each when the key exists.
    void ApplyDebugOverrides(BasicGameInfo& game);
};

#include "global/src/fe/FENames.h" // GetTeamName, for the match's callers
