// One frame of the custom tournament's eight-team set-up on the default disc, every team drawn: the screen's
// update (its ticker, input pass and arrows) and the drawing of all its rows, grids and panels into the recorded
// render lists, while nobody presses anything.
#include "bench/engine/global/src/fe/FEBenchDisc.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/cup/TournTeamSetupSceneV2.h"

#include <benchmark/benchmark.h>

namespace {

constexpr f32 kDt = 1.0f / 60.0f;

void BM_TournTeamSetupFrame(benchmark::State& state)
{
    FEResourceManager* resources = StartFrontEndOnTheDisc("art/fe/MainUI.Dmn");
    if (resources == nullptr) {
        state.SkipWithError("no render memory");
        return;
    }
    FEInput::Initialize();
    GameInfoManager* info = GameInfoManager::CreateInstance();
    CustomTournament& tournament = info->mCustomTournamentInfo;
    tournament.m_tournMode = TM_LEAGUE;
    tournament.m_numTeams = 8;
    tournament.m_numGamesPerTeam = 1;
    tournament.ConstructCup();
    FESceneManager::CreateInstance();
    GameSceneManager* menus = GameSceneManager::CreateInstance();
    auto* screen = static_cast<TournTeamSetupSceneV2*>(menus->Push(SCENE_TOURN_SETTEAMS, SCREEN_NOTHING, false));
    FESceneManager* scenes = FESceneManager::s_pInstance;
    scenes->ProcessPushPopQueue();
    for (int i = 0; i < 8 && !scenes->AreAllScenesValid(); ++i)
        resources->Run(0.0f);
    // Past the entry slide; every team drawn.
    for (int i = 0; i < 120 && screen->mCurrentState == TournTeamSetupSceneV2::STATE_IN; ++i)
        scenes->Update(kDt);
    if (screen->mCurrentState != TournTeamSetupSceneV2::STATE_SCROLLING || !scenes->AreAllScenesValid()) {
        state.SkipWithError("art/fe/custom_tournament_capt_chooser.fen missing or not loaded (run the data build)");
    } else {
        screen->AutoFill();
        for (auto _ : state) {
            g_pFEInput->Update(kDt);
            resources->Run(kDt);
            scenes->Update(kDt);
            scenes->RenderActiveScenes();
            gl_ViewReset();
            glplatFrameAllocNextFrame();
        }
    }
    GameSceneManager::DestroyInstance();
    while (scenes->GetSceneCount() != 0) {
        scenes->QueueScenePop();
        scenes->ProcessPushPopQueue();
    }
    FESceneManager::DestroyInstance();
    GameInfoManager::DestroyInstance();
    FEInput::Initialize();
    StopFrontEndOnTheDisc(resources);
}
BENCHMARK(BM_TournTeamSetupFrame);

} // namespace
