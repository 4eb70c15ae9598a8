// The front end's frame on the default disc: loading the menus' permanent resource bundle (every texture read
// and entered), and one frame of the largest test scene (200 animated instances) updated and drawn into the
// recorded render lists, its textures from that bundle and its texts in the default font.
#include "bench/engine/global/src/fe/FEBenchDisc.h"
#include "engine/global/src/fe/FERender.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/font/FontManager.h"
#include "engine/global/src/gl/glView.h"

#include <benchmark/benchmark.h>

namespace {

// Times the two sides of the front end: loading a resource bundle, and running a scene that uses
// it. The load benchmark makes a manager, loads, counts the textures and tears everything down in
// each pass, so no pass finds the previous one's manager. The frame benchmark does its loading
// once, before timing, and then repeats manager, scene and renderer in that order. Both start the
// graphics on the disc first and give up if there is no render memory.
void BM_FEResourceManagerLoadMainUI(benchmark::State& state)
{
    if (!StartGraphicsOnTheDisc()) {
        state.SkipWithError("no render memory");
        return;
    }
    u32 textures = 0;
    for (auto _ : state) {
        FEResourceManager* manager = FEResourceManager::CreateInstance();
        manager->LoadPermanentResourceBundle("art/fe/MainUI.Dmn");
        textures = manager->GetLoadedTextureCount();
        manager->UnloadPermanentResourceBundle();
        FEResourceManager::DestroyInstance();
    }
    // Checked after the loop because the count comes from the last load; zero would make the items
    // figure meaningless.
    if (textures == 0)
        state.SkipWithError("art/fe/MainUI.Dmn holds no texture (run the data build)");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * textures);
}
BENCHMARK(BM_FEResourceManagerLoadMainUI)->Unit(benchmark::kMicrosecond);

// Set-up and teardown stay outside the timed loop. A missing package takes the error branch
// instead of returning, so the renderer, manager and fonts are still taken down.
void BM_FEFrame200Instances(benchmark::State& state)
{
    if (!StartGraphicsOnTheDisc()) {
        state.SkipWithError("no render memory");
        return;
    }
    FontManager::CreateInstance()->LoadFont("art/fe/fonts/engfonttext18.res", "fe/fonts/engfonttext18",
                                            "fot-rodinprob18");
    FEResourceManager* manager = FEResourceManager::CreateInstance();
    manager->LoadPermanentResourceBundle("art/fe/MainUI.Dmn");
    FERender::Initialize();
    {
        // The inner block ends the scene's life before FERender, the manager and the fonts are
        // taken down below.
        FEScene scene;
        scene.m_uRenderView = GLV_Stage;
        if (!scene.LoadPackage("art/fe/fe_test_grid.fen")) {
            state.SkipWithError("art/fe/fe_test_grid.fen missing (run the data build)");
        } else {
            // Gives the manager up to four runs of zero time to make the scene valid, so that this
            // start-up work stays out of the timing and no animation time passes.
            for (int i = 0; i < 4 && !scene.m_bValid; ++i)
                manager->Run(0.0f);
            for (auto _ : state) {
                manager->Run(1.0f / 60.0f);
                scene.Update(1.0f / 60.0f);
                FERender::RenderScene(&scene);
                gl_ViewReset();
                glplatFrameAllocNextFrame();
            }
            state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200);
            scene.UnloadPackage();
        }
    }
    FERender::Cleanup();
    manager->UnloadPermanentResourceBundle();
    FEResourceManager::DestroyInstance();
    FontManager::DestroyInstance();
    glViewCompact();
}
BENCHMARK(BM_FEFrame200Instances)->Unit(benchmark::kMicrosecond);

} // namespace
