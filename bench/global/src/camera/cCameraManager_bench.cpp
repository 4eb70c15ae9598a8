// Cost of the camera stack's frame with the gameplay camera as the base: both framings, the knot-table blend, the
// automatic zoom over the teams' fielders, the shake and the view, over a match of ten characters (four fielders
// and a goalkeeper a side) whose ball carrier runs up and down the pitch; reported per frame.
#include "global/src/ai/Fielder.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cTeam.h"
#include "global/src/camera/cCameraManager.h"
#include "tests/global/src/ai/TestTeams.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_CameraManagerUpdateGameplayTenCharacters(benchmark::State& state)
{
    CreateTestTeams();
    CreateBall();
    cFielder fielders[2][4];
    Goalie keepers[2];
    for (int side = 0; side < 2; ++side) {
        cTeam& team = *g_pTeams[side];
        for (int i = 0; i < 4; ++i) {
            cFielder& f = fielders[side][i];
            f.m_eClassType = FIELDER;
            f.m_pTeam = &team;
            f.m_v3Position = {{{(side == 0 ? -1.0f : 1.0f) * (3.0f + 4.0f * static_cast<float>(i)), 2.0f, 0.0f}}};
            f.m_v3ScreenPosition = {{{0.1f * static_cast<float>(i), -0.2f, 0.0f}}};
            team.m_pPlayers[i] = &f;
            team.m_pAIOrderedFielders[i] = &f;
        }
        keepers[side].m_eClassType = GOALIE;
        keepers[side].m_pTeam = &team;
        team.m_pPlayers[4] = &keepers[side];
    }
    cFielder& carrier = fielders[0][0];
    g_pBall->m_pOwner = &carrier;
    g_eCurrentCameraType = eCameraType_Gameplay;
    cRumbleFilter shake;
    auto* camera = new GameplayCamera;
    camera->m_pFilter = &shake;
    cCameraManager::PushCamera(camera);

    int frame = 0;
    for (auto _ : state) {
        // Up and down the pitch every 8 s; the ball changes hands every 2 s, turning the knot table.
        const float t = static_cast<float>(frame++) / 60.0f;
        carrier.m_v3Position.x = 18.0f * std::sin(t * 0.785f);
        g_pBall->m_pOwner = (frame / 120) % 2 == 0 ? static_cast<cPlayer*>(&carrier) : &fielders[1][1];
        cCameraManager::Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(cCameraManager::m_matView);
    }

    cCameraManager::Remove(eCameraType_Gameplay, true);
    g_pBall->m_pOwner = nullptr;
    for (cTeam* team : g_pTeams) {
        for (cPlayer*& p : team->m_pPlayers)
            p = nullptr;
        for (cFielder*& f : team->m_pAIOrderedFielders)
            f = nullptr;
    }
    DestroyBall();
    DestroyTestTeams();
}
BENCHMARK(BM_CameraManagerUpdateGameplayTenCharacters);

} // namespace
