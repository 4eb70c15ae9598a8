// One frame of every in-match overlay on the default disc (score display, captions, goal banner, match summary,
// winner screen and demo banner, all shown): the overlays' updates and drawing into the recorded render lists, the
// score display's clock rewritten every frame, over a match at 2-1 in its last half minute.
#include "bench/engine/global/src/fe/FEBenchDisc.h"
#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/fe/FERender.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "engine/global/src/font/FontManager.h"
#include "engine/global/src/gl/glView.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchAlloc.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/overlay/HUDOverlay.h"
#include "global/src/fe/overlay/InGameTextOverlay.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/main/main.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds by hand the match state the overlays read (teams, field, score, clock), without running
// the game's main loop. The teardown after the measurement also runs when the HUD is missing, so
// only the early return above it skips the clean-up.
void BM_InMatchOverlaysFrame(benchmark::State& state)
{
    FEResourceManager* resources = StartFrontEndOnTheDisc("art/fe/InGameUI.Res");
    if (resources == nullptr) {
        state.SkipWithError("no render memory");
        return;
    }
    zkTaskManager::Startup(GAMESTATE_PLAY);
    // Set before Create, so the game's event destinations are in place when the manager is made.
    EventManager::SetSetupDestArray(SetupGameEventDestinations);
    EventManager::Create(32, 64);
    GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
    GameInfoManager::Instance()->SetTeam(0, TEAM_ZIBBO);
    GameInfoManager::Instance()->SetTeam(1, TEAM_BRUMM);
    StatsTracker::CreateInstance();
    for (int side = 0; side < 2; ++side)
        g_pTeams[side] = NewMatchObject<cTeam>(side);
    // Takes the nets from the teams, so both teams must exist by now.
    cField::Init(g_pTeams[0]->m_pNet, g_pTeams[1]->m_pNet);
    g_pTeams[0]->m_nScore = 2;
    g_pTeams[1]->m_nScore = 1;
    g_pTeams[0]->SetCurrentPowerUp(POWERUP_AEGIS, 3);
    auto game = std::make_unique<cGame>();
    // The global only borrows the game; the unique_ptr owns it until the teardown.
    g_pGame = game.get();
    // Both the tweak and the game's own copy are set, so the two agree on a 120 second match.
    game->m_pGameTweaks->fGameDuration = game->m_fGameDuration = 120.0f;
    FESceneManager::CreateInstance();
    OverlayManager* overlays = OverlayManager::CreateInstance();
    for (SceneList scene : {OVERLAY_HUD, OVERLAY_TEXT, OVERLAY_GOAL, OVERLAY_SUMMARY, OVERLAY_WINNER, OVERLAY_DEMO})
        overlays->Push(scene, SCREEN_NOTHING, false);
    FESceneManager* scenes = FESceneManager::s_pInstance;
    // Pushes are queued, so the scenes are entered here, before the loop below serves their
    // resources.
    scenes->ProcessPushPopQueue();
    // Stops as soon as every scene is valid, and after eight steps at most, so a missing package
    // cannot hang the run.
    for (int i = 0; i < 8 && !scenes->AreAllScenesValid(); ++i)
        resources->Run(0.0f);
    // Null when no handler is loaded for the HUD or it has another type; the check below then
    // skips the measurement.
    auto* hud = dynamic_cast<HUDOverlay*>(OverlayManager::FindLoadedHandler(OVERLAY_HUD));
    overlays->SetCurrentTextOverlaySlide(SLIDE_NAME_TEXT_SHOOT);
    for (int i = 0; i < static_cast<int>(scenes->GetSceneCount()); ++i)
        scenes->GetScene(static_cast<u32>(i))->SetVisible(true);
    if (hud == nullptr) {
        state.SkipWithError("art/fe/hud.fen missing (run the data build)");
    } else {
        hud->SetSlideIn();
        f32 elapsed = 95.0f;
        for (auto _ : state) {
            game->m_pGameClock->m_fTimer = elapsed;
            // The clock runs from 95 to about 119 seconds and wraps, some 1440 frames a lap. It
            // stays short of the 120 second end however many iterations run.
            elapsed = elapsed < 119.0f ? elapsed + 1.0f / 60.0f : 95.0f;
            hud->mSeconds = 0xFFFFFFFFu; // the clock's text is written every frame
            resources->Run(1.0f / 60.0f);
            overlays->Update(1.0f / 60.0f);
            scenes->Update(1.0f / 60.0f);
            scenes->RenderActiveScenes();
            // Ends the frame after its draws are recorded, so the next iteration starts on fresh
            // views and frame memory.
            gl_ViewReset();
            glplatFrameAllocNextFrame();
        }
        // An item is one overlay in one frame: with six scenes, 1000 iterations count as 6000
        // items.
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * scenes->GetSceneCount());
    }
    // A pop is only queued, so the queue must be processed on each turn for the count to reach
    // zero.
    while (scenes->GetSceneCount() != 0) {
        scenes->QueueScenePop();
        scenes->ProcessPushPopQueue();
    }
    OverlayManager::DestroyInstance();
    FESceneManager::DestroyInstance();
    // Cleared before the game is destroyed, so the global never points at a dead object.
    g_pGame = nullptr;
    game.reset();
    // The field was given the teams' nets, so it lets go of them before the teams are deleted.
    cField::Init(nullptr, nullptr);
    for (cTeam*& team : g_pTeams)
        DeleteMatchObject(team);
    StatsTracker::DestroyInstance();
    GameInfoManager::DestroyInstance();
    EventManager::Destroy();
    // Undoes the set-up hook, so a later user of the event manager in this process does not
    // inherit it.
    EventManager::SetSetupDestArray(nullptr);
    zkTaskManager::Shutdown();
    StopFrontEndOnTheDisc(resources);
}
BENCHMARK(BM_InMatchOverlaysFrame)->Unit(benchmark::kMicrosecond);

} // namespace
