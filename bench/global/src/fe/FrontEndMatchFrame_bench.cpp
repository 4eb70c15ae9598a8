// The front end's share of a match frame on the default disc: a seeded match started in this process (headless,
// nothing drawn, no presentation) until play runs with six overlays loaded, then per frame the in-match state
// machine (FrontEnd::Update, with the overlay stack's update), the resource manager's step, the scene manager's
// update of every overlay and their draw requests into the recorded render lists.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/main/main.h"
#include "platform/card/CARD.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

void BM_FrontEndMatchFrame(benchmark::State& state)
{
    char cardDir[] = "/tmp/zk_fe_frame_bench_XXXXXX";
    if (mkdtemp(cardDir) == nullptr) {
        state.SkipWithError("no folder for the memory card");
        return;
    }
    VISetHeadless(true);
    DVDSetRoot(ZK_DISC_PATH);
    CARDSetSlotDir(0, cardDir);
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"no_presentation", "true"}, {"seed", "1"},
                         {"DisableComListener", "true"}, {"no_audio", "true"}});
    MainStart();
    const auto ready = [] {
        return FrontEnd::m_feStateCurrent == eFE_INGAME && FESceneManager::s_pInstance != nullptr &&
               FESceneManager::s_pInstance->AreAllScenesValid();
    };
    for (int frame = 0; frame < 900 && !ready(); ++frame)
        MainPass();
    // A friendly's three overlays (text, score display, goal banner) and three more, for six.
    if (OverlayManager::s_pInstance != nullptr)
        for (SceneList overlay : {OVERLAY_POPUP, OVERLAY_BRAG, OVERLAY_LESSON_TICKER})
            OverlayManager::s_pInstance->Push(overlay, SCREEN_NOTHING, false);
    for (int frame = 0; frame < 60; ++frame) // the pushed overlays loaded, the score display's slide-in done
        MainPass();
    if (!ready() || OverlayManager::s_pInstance == nullptr) {
        state.SkipWithError("the match did not reach play with its overlays (run the data build)");
    } else {
        const float dt = 1.0f / 60.0f;
        FEResourceManager* resources = FEResourceManager::s_pInstance;
        FESceneManager* scenes = FESceneManager::s_pInstance;
        for (auto _ : state) {
            FrontEnd::Update(dt);
            resources->Run(dt);
            scenes->Update(dt);
            scenes->RenderActiveScenes();
            gl_ViewReset();
            glplatFrameAllocNextFrame();
        }
        state.counters["overlays"] = static_cast<double>(OverlayManager::s_pInstance->mCurrentStackDepth);
    }
    ShutdownForTests();
    gxHostShutdown();
    Config::Global().Clear();
    std::error_code ignored;
    std::filesystem::remove_all(cardDir, ignored);
}
BENCHMARK(BM_FrontEndMatchFrame)->Unit(benchmark::kMicrosecond);

} // namespace
