// A team's name, through the database services.
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"

const char* GetTeamName(eTeamID team)
{
    return g_dbServices.GetTeamName(team);
}
