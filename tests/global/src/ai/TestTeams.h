// The two teams of a match, with their goals on the field, for tests that need teams without the whole match.
#pragma once

#include "global/src/ai/MatchAlloc.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cTeam.h"

inline void CreateTestTeams()
{
    for (int side = 0; side < 2; ++side)
        if (g_pTeams[side] == nullptr)
            g_pTeams[side] = NewMatchObject<cTeam>(side);
    cField::Init(g_pTeams[0]->m_pNet, g_pTeams[1]->m_pNet);
}

inline void DestroyTestTeams()
{
    cField::Init(nullptr, nullptr);
    for (cTeam*& team : g_pTeams)
        DeleteMatchObject(team);
}
