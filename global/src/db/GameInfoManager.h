// The record of the game mode, the current game's settings, cups, user record and unlocks. (Stand-in: plain
// fields behind the queries the shell makes, until the game database lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct GameplaySettings {
    bool RumbleEnabled = true;
};

struct VisualSettings {
    bool mIsWidescreen = false;
};

struct BasicGameInfo {
    u32 mGamesPlayed = 0;
};

class GameInfoManager {
public:
    enum eGameModes { GM_FRIENDLY = 0, GM_DEMO = 10, GM_NUM = 11 };

    static GameInfoManager* Instance();
    static bool Exists();
    static void CreateInstance();
    static void DestroyInstance();

    bool IsInCupMode() const { return mbCupMode; }
    bool IsInDemoMode() const { return mCurrentMode == GM_DEMO; }
    bool IsInTournamentMode() const { return mbTournamentMode; }
    bool IsInCupOrTournamentMode() const { return mbCupMode || mbTournamentMode; }
    bool IsInRegularCupMode() const { return mbCupMode && !mbSuperCup; }
    bool IsInSuperCupMode() const { return mbCupMode && mbSuperCup; }

    // Hooks around a match.
    void OnPreGameState();
    void OnPostGameState();
    void OnPostCupGameState();

    void SetMode(eGameModes mode) { mCurrentMode = mode; }
    // The side a controller plays for, or -1.
    s16 GetPlayingSide(u16 pad) const { return pad < 4 ? mPlayingSides[pad] : -1; }
    void SetPlayingSide(u16 pad, s16 side);
    void ResetPlayingSides();

    void IncreaseGameNumber(bool custom);
    void IncreaseRoundNumber();
    // The current round; -5 once the tournament is over.
    s32 GetCurrentRoundNumber() const { return mRoundNumber; }
    // True when the round has matches to play.
    bool DetermineNextMatchups(int teams);

    GameplaySettings& GetGameplayOptions() { return mGameplaySettings; }

    eGameModes mCurrentMode = GM_FRIENDLY;
    bool mIsInVantors101Mode = false; // lesson mode
    bool mGoToChooseCaptains = false;
    VisualSettings mVisualSettings;   // the user record's visual settings
    GameplaySettings mGameplaySettings;
    BasicGameInfo mGameInfo[GM_NUM];  // per-mode game records given to the statistics

    // Stand-in state behind the queries.
    bool mbCupMode = false;
    bool mbTournamentMode = false;
    bool mbSuperCup = false;
    s16 mPlayingSides[4] = {-1, -1, -1, -1};
    s32 mRoundNumber = 0;
    s32 mFirstRoundWithMatches = 0; // DetermineNextMatchups succeeds from this round on

private:
    static GameInfoManager* s_pInstance;
};
