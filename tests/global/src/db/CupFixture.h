// Common ground of the cup, statistics and tournament tests: a game info manager, the statistics tracker, and
// the two teams of a match with five players each, the players of controllers 0-3 as the test binds them.
#pragma once

#include "DbTest.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "tests/global/src/ai/TestTeams.h"
#include "tests/global/src/main/FakePad.h"

// A line-up of the eight teams with their sidekicks, in cup slot order.
inline constexpr eTeamID kCupLineUp[8] = {TEAM_VESSA,  TEAM_BRUMM,   TEAM_TANDRO, TEAM_ZIBBO,
                                          TEAM_QUELLA, TEAM_SKELVIN, TEAM_GORRIK, TEAM_JORVEL};
inline constexpr eSidekickID kCupSidekicks[8] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL,
                                                 SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};

class CupFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        mpInfo = GameInfoManager::CreateInstance();
        StatsTracker::CreateInstance();
        mpStats = StatsTracker::Instance();
        CreateTestTeams();
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 5; ++i) {
                cPlayer& p = mPlayers[side][i];
                p.m_ID = i;
                p.m_pTeam = g_pTeams[side];
                p.m_pController = nullptr;
                g_pTeams[side]->m_pPlayers[i] = &p;
            }
        }
        for (int pad = 0; pad < 4; ++pad) {
            mPads[pad].m_nPadNum = pad;
            mAIPads[pad].m_pGlobalPad = &mPads[pad];
        }
    }
    void TearDown() override
    {
        DestroyTestTeams();
        StatsTracker::DestroyInstance();
        GameInfoManager::DestroyInstance();
        DbTest::TearDown();
    }

    // Controller `pad` plays player `player` of `side`.
    void Bind(int pad, int side, int player) { mPlayers[side][player].m_pController = &mAIPads[pad]; }

    // The standings entry of `team` in the cup whose standings count; null when it has none.
    TeamStats* Entry(eTeamID team)
    {
        for (int i = 0; i < mpInfo->GetNumPlayingTeams(); ++i)
            if (TeamStats* stats = mpInfo->pGetTeamStatsByIndex(static_cast<u16>(i)); stats->mTeamIndex == team)
                return stats;
        return nullptr;
    }

    GameInfoManager* mpInfo = nullptr;
    StatsTracker* mpStats = nullptr;
    cFielder mPlayers[2][5];  // fielders, so they can stand in every record
    FakePad mPads[4];
    cAIPad mAIPads[4]; // controller slot n holds pad n
};
