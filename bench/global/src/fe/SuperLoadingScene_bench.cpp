// The loading screen's set-up on the default disc: the game started in this process (headless, nothing drawn,
// the legal pages and the memory card off) until the title shows, then per iteration the loading screen pushed on
// the menu stack, its package read and bound (SceneCreated), its resources served, its first update (which reads
// the four portraits from their bundle and enters them as textures) and its removal, which frees them.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "platform/card/CARD.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SuperLoadingSceneCreated(benchmark::State& state)
{
    VISetHeadless(true);
    DVDSetRoot(ZK_DISC_PATH);
    TransitionTask::ResetStatics(); // each run boots through the legal screen's hand-over again
    SetStartupOverrides({{"draw", "false"}, {"showlegal", "false"}, {"DisableMemCard", "true"}, {"seed", "1"},
                         {"DisableComListener", "true"}, {"no_audio", "true"}});
    MainStart();
    const auto onTitle = [] {
        const GameSceneManager* menus = GameSceneManager::s_pInstance;
        return menus != nullptr && menus->mCurrentStackDepth > 0 &&
               menus->m_sceneStack[menus->mCurrentStackDepth - 1] == SCENE_TITLE;
    };
    for (int frame = 0; frame < 900 && !onTitle(); ++frame)
        MainPass();
    if (!onTitle()) {
        state.SkipWithError("the front end did not reach the title (run the data build)");
    } else {
        GameInfoManager::s_pInstance->SetMode(GM_FRIENDLY);
        GameInfoManager::s_pInstance->SetTeam(0, TEAM_QUELLA);
        GameInfoManager::s_pInstance->SetTeam(1, TEAM_BRUMM);
        GameSceneManager* menus = GameSceneManager::s_pInstance;
        FESceneManager* scenes = FESceneManager::s_pInstance;
        FEResourceManager* resources = FEResourceManager::s_pInstance;
        int portraits = 0;
        for (auto _ : state) {
            auto* loading = static_cast<SuperLoadingScene*>(menus->Push(SCENE_SUPER_LOADING, SCREEN_NOTHING, false));
            loading->mType = 0;
            scenes->ProcessPushPopQueue();
            for (int i = 0; i < 20 && !loading->m_pFEScene->m_bValid; ++i)
                resources->Run(0.0f);
            scenes->Update(0.0f);
            portraits = 0;
            for (u32 handle : loading->mTextureHandles)
                portraits += handle != 0xFFFFFFFFu ? 1 : 0;
            menus->Pop();
            scenes->ProcessPushPopQueue();
        }
        state.counters["portraits"] = portraits;
    }
    ShutdownForTests();
    gxHostShutdown();
    Config::Global().Clear();
}
BENCHMARK(BM_SuperLoadingSceneCreated)->Unit(benchmark::kMicrosecond);

} // namespace
