// Team names stand-in.
#include "global/src/db/GameInfoManager.h"

const char* GetTeamName(eTeamID team)
{
    static const char* const names[] = {"vessa", "brumm",  "tandro", "zibbo",  "quella",
                                        "skelvin", "gorrik", "jorvel", "mystery"};
    static_assert(sizeof(names) / sizeof(names[0]) == NUM_TEAMS);
    return team >= 0 && team < NUM_TEAMS ? names[team] : "";
}
