// Statistics singleton.
#include "global/src/db/StatsTracker.h"

#include "engine/global/src/core/zkCallTrace.h"

StatsTracker* StatsTracker::s_pInstance = nullptr;

StatsTracker* StatsTracker::Instance()
{
    return s_pInstance;
}

bool StatsTracker::Exists()
{
    return s_pInstance != nullptr;
}

void StatsTracker::CreateInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new StatsTracker();
}

void StatsTracker::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void StatsTracker::SimulateRemainingGames()
{
    zkCallTrace::Record("StatsTracker::SimulateRemainingGames");
}

void StatsTracker::SetBasicGameInfoPointer(BasicGameInfo*, bool)
{
    zkCallTrace::Record("StatsTracker::SetBasicGameInfoPointer");
}

void StatsTracker::CreateEventHandler()
{
    zkCallTrace::Record("StatsTracker::CreateEventHandler");
}

void StatsTracker::DestroyEventHandler()
{
    zkCallTrace::Record("StatsTracker::DestroyEventHandler");
}

void StatsTracker::AddStat(ePlayerStats stat, int side, int, int amount)
{
    if (stat == STATS_BUTTON_PRESSES && side >= 0 && side < 2)
        mButtonPresses[side] += amount;
}

void StatsTracker::AddUserStatByPad(ePlayerStats stat, int pad, int amount)
{
    if (stat == STATS_BUTTON_PRESSES && pad >= 0 && pad < 4)
        mUserButtonPresses[pad] += amount;
}
