// A midfield state for the AI's benchmarks: two teams of four fielders and a keeper spread over the field, the
// ball with a home fielder near the opponents' half, the question cache made and the script globals set to that
// fielder.
#pragma once

#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "tests/global/src/ai/TestTeams.h"

// Constructing one fills the global game, teams, ball, question cache and script globals with a
// fixed arrangement whose game and players are members of the object. The globals then point into
// that object, so it must stay in scope for the whole measurement, two must not exist at once, and
// a copy would leave them aimed at the first. The destructor takes the links apart before the
// members themselves go away.
struct MidfieldState {
    MidfieldState()
    {
        g_pGame = &mGame;
        CreateTestTeams();
        CreateBall();
        for (int side = 0; side < 2; ++side) {
            cTeam& team = *g_pTeams[side];
            for (int i = 0; i < 4; ++i) {
                cFielder& f = mFielders[side][i];
                f.m_ID = i;
                f.m_eClassType = FIELDER;
                f.m_pTeam = &team;
                auto* tweaks = new FielderTweaks("bench.ini"); // the player owns its tuning
                tweaks->fRunningSpeed = 6.0f;
                f.m_pTweaks = tweaks;
                const float sign = side == 0 ? 1.0f : -1.0f;
                // Side 0 gets x = -9, -4, 1, 6 with y = 6, 2, -2, -6; side 1 has the same y and x
                // negated. Fielder 3 of side 0, the carrier, therefore stands at (6, -6).
                f.m_v3Position = {{{sign * (-9.0f + 5.0f * static_cast<float>(i)), 6.0f - 4.0f * static_cast<float>(i),
                                    0.0f}}};
                team.m_pPlayers[i] = &f;
            }
            mGoalies[side].m_ID = 4;
            mGoalies[side].m_eClassType = GOALIE;
            mGoalies[side].m_pTeam = &team;
            // Reads the team's net, so the teams must have been created by now.
            mGoalies[side].m_v3Position = team.m_pNet->m_v3NetLocation;
            team.m_pPlayers[4] = &mGoalies[side];
            for (int i = 0; i < 4; ++i)
                team.m_pBallInterceptOrderedFielders[i] = &mFielders[side][i];
        }
        g_pBall->m_v3Position = mFielders[0][3].m_v3Position;
        g_pBall->m_pOwner = &mFielders[0][3];
        mFielders[0][3].m_pBall = g_pBall;
        ScriptQuestionCache::CreateInstance();
        FuzzyScriptSetCurrentFielder(&mFielders[0][3]);
    }
    ~MidfieldState()
    {
        FuzzyScriptClearGlobals();
        ScriptQuestionCache::DestroyInstance();
        // The ball and its carrier let go of each other while both still exist, ahead of
        // DestroyBall below.
        mFielders[0][3].m_pBall = nullptr;
        g_pBall->m_pOwner = nullptr;
        for (cTeam* team : g_pTeams)
            for (cPlayer*& p : team->m_pPlayers)
                p = nullptr;
        DestroyBall();
        DestroyTestTeams();
        g_pGame = nullptr;
    }
    cFielder* Carrier() { return &mFielders[0][3]; }

    cGame mGame;
    cFielder mFielders[2][4];
    Goalie mGoalies[2];
};

