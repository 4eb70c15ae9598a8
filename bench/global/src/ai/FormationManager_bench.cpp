// The formations of one match step: both teams' formation managers updated (formation choice, centre, evaluators,
// slot sorting) and every fielder's target asked for once, on the default disc's formations, with the ball
// moving round the field so that the ball formations change. Reported per step, against the 67 us a whole step
// of the match may take (a four-minute match in 0.8 s).
#include "engine/global/src/core/zkFile.h"
#include "global/src/ai/FormationManager.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/MatchAlloc.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "platform/dvd/DVD.h"
#include "tests/global/src/ai/TestTeams.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Two teams of passive fielders in a spread, a ball, the match's tuning and the loaded formations.
struct FormationMatch {
    FormationMatch()
    {
        DVDSetRoot(ZK_DISC_PATH);
        zkInitFileSystem();
        g_pGame = NewMatchObject<cGame>();
        CreateTestTeams();
        CreateBall();
        ScriptQuestionCache::CreateInstance();
        for (int side = 0; side < 2; ++side) {
            cTeam& team = *g_pTeams[side];
            for (int i = 0; i < 4; ++i) {
                cFielder& f = mFielders[side][i];
                f.m_ID = i;
                f.m_pTeam = &team;
                f.m_eCharacterClass = i == 0 ? VESSA : PUFFET;
                const float sign = side == 0 ? -1.0f : 1.0f;
                f.m_v3Position.Set(sign * (3.0f + 4.0f * static_cast<float>(i)), static_cast<float>(i % 2) * 6.0f - 3.0f,
                                   0.0f);
                team.m_pPlayers[i] = &f;
                team.m_pAIOrderedFielders[i] = &f;
                team.m_pBallInterceptOrderedFielders[i] = &f;
            }
            mGoalies[side].m_pTeam = &team;
            mGoalies[side].m_ID = 4;
            team.m_pPlayers[4] = &mGoalies[side];
        }
        FormationManager::LoadFormationSets();
    }
    ~FormationMatch()
    {
        FormationManager::UnloadFormationSets();
        ScriptQuestionCache::DestroyInstance();
        for (cTeam* team : g_pTeams) {
            for (cPlayer*& p : team->m_pPlayers)
                p = nullptr;
            for (int i = 0; i < 4; ++i)
                team->m_pAIOrderedFielders[i] = team->m_pBallInterceptOrderedFielders[i] = nullptr;
        }
        DestroyTestTeams();
        DestroyBall();
        DeleteMatchObject(g_pGame);
    }

    cFielder mFielders[2][4];
    Goalie mGoalies[2];
};

void FormationManagersStep(benchmark::State& state)
{
    FormationMatch match;
    if (FormationManager::GetFormationSpec(FORMATION_OFF_DEF_22_SQUARE) == nullptr) {
        state.SkipWithError("no formations on the default disc");
        return;
    }
    bool inPosition[2][4] = {};
    int inPositionCount = 0;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        g_pBall->m_v3Position.Set(15.0f * std::cos(angle), 9.0f * std::sin(angle), 0.18f);
        for (cTeam* team : g_pTeams) {
            FuzzyScriptSetCurrentTeam(team);
            team->m_pFormationManager->Update(0.02f);
            FuzzyScriptClearGlobals();
        }
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 4; ++i) {
                cFielder& f = match.mFielders[side][i];
                zkVector3 target;
                FuzzyScriptSetCurrentFielder(&f);
                inPosition[side][i] = g_pTeams[side]->CalculateFormationPosition(target, &f, inPosition[side][i], 1.0f);
                inPositionCount += inPosition[side][i] ? 1 : 0;
                FuzzyScriptClearGlobals();
                benchmark::DoNotOptimize(target);
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["in_position"] = benchmark::Counter(inPositionCount, benchmark::Counter::kAvgIterations);
}
BENCHMARK(FormationManagersStep)->Unit(benchmark::kMicrosecond);

} // namespace
