// Match and career statistics.
#pragma once

class StatsTracker {
public:
    static StatsTracker* Instance();
    static bool Exists();
    static void CreateInstance();
    static void DestroyInstance();

private:
    static StatsTracker* s_pInstance;
};
