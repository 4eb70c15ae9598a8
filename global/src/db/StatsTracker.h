// Match and career statistics. (Stand-in: records its calls on the call trace until the game database lands.)
#pragma once

struct BasicGameInfo;

enum ePlayerStats { STATS_BUTTON_PRESSES = 18, STATS_NUM = 19 };

class StatsTracker {
public:
    static StatsTracker* Instance();
    static bool Exists();
    static void CreateInstance();
    static void DestroyInstance();

    void SimulateRemainingGames();
    void SetBasicGameInfoPointer(BasicGameInfo* info, bool resetStats);
    // The statistics' game-event handler, while a match exists.
    void CreateEventHandler();
    void DestroyEventHandler();
    // Adds `amount` to a statistic of a side and a player (-1: the side's total).
    void AddStat(ePlayerStats stat, int side, int player, int amount);
    // Adds `amount` to a statistic of the user on controller `pad`.
    void AddUserStatByPad(ePlayerStats stat, int pad, int amount);

    int mButtonPresses[2] = {0, 0};     // STATS_BUTTON_PRESSES per side
    int mUserButtonPresses[4] = {0, 0, 0, 0};

private:
    static StatsTracker* s_pInstance;
};
