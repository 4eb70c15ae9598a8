// The script globals.
#include "global/src/ai/scripts/ScriptGlobals.h"

#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptCaching.h"

// Holds the context that script questions read in place of arguments. Both setters go through
// SetBallAndTeams, which copies the match ball, its fielder owner and the two teams as they are at
// that moment, so a later change of owner shows only after the next set. A null argument falls
// back to the full clear.
cFielder* g_pScriptCurrentFielder = nullptr;
cFielder* g_pScriptCurrentMark = nullptr;
cFielder* g_pScriptBallOwner = nullptr;
cTeam* g_pScriptCurrentTeam = nullptr;
cTeam* g_pScriptOtherTeam = nullptr;
cBall* g_pScriptBall = nullptr;

namespace {

// The second team when `team` is the first, else the first.
cTeam* OtherTeamOf(const cTeam* team)
{
    return team == g_pTeams[0] ? g_pTeams[1] : g_pTeams[0];
}

void SetBallAndTeams(cTeam* team)
{
    g_pScriptBall = g_pBall;
    g_pScriptBallOwner = g_pBall != nullptr ? g_pBall->GetOwnerFielder() : nullptr;
    g_pScriptCurrentTeam = team;
    g_pScriptOtherTeam = OtherTeamOf(team);
}

} // namespace

void FuzzyScriptClearGlobals()
{
    g_pScriptCurrentFielder = nullptr;
    g_pScriptCurrentMark = nullptr;
    g_pScriptBallOwner = nullptr;
    g_pScriptCurrentTeam = nullptr;
    g_pScriptOtherTeam = nullptr;
    g_pScriptBall = nullptr;
    if (ScriptQuestionCache* cache = ScriptQuestionCache::s_pInstance)
        cache->Clear();
}

void FuzzyScriptSetCurrentTeam(cTeam* team)
{
    if (team == nullptr) {
        FuzzyScriptClearGlobals();
        return;
    }
    // A fielder left from an earlier call could belong to the other team, so both pointers go
    // before the team changes.
    g_pScriptCurrentFielder = nullptr;
    g_pScriptCurrentMark = nullptr;
    SetBallAndTeams(team);
}

void FuzzyScriptSetCurrentFielder(cFielder* fielder)
{
    if (fielder == nullptr) {
        FuzzyScriptClearGlobals();
        return;
    }
    g_pScriptCurrentFielder = fielder;
    g_pScriptCurrentMark = fielder->m_pMark;
    // The fielder's own team becomes the current one.
    SetBallAndTeams(fielder->m_pTeam);
}
