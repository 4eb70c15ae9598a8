// Statistics singleton.
#include "global/src/db/StatsTracker.h"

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
