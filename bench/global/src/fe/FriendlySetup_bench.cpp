// The friendly set-up's costs on the default disc: one turn of the stadium ring (seven pictures copied between
// the images and their texels replaced), and one frame of the choose-captains screen with its six portrait
// loaders (the chooser's input pass, the grids and the loaders' updates) while nobody presses anything.
#include "bench/global/src/render/GameGraphics.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/fe/FEScene.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/friendly/ChooseCaptainsSceneV2.h"
#include "global/src/fe/friendly/StadiumSelectSceneV2.h"
#include "platform/dvd/DVD.h"

#include <benchmark/benchmark.h>

namespace {

// The package of a screen from the default disc, its images' textures marked present, with `handler` bound to
// it and created.
bool Bind(FEScene& scene, const char* path, BaseSceneHandler& handler)
{
    DVDSetRoot(ZK_DISC_PATH);
    if (!StartGameGraphics() || !scene.LoadPackage(path))
        return false;
    FEInput::Initialize();
    if (GameInfoManager::s_pInstance == nullptr)
        GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
    FEResourceHandle* ring = scene.m_pFEPackage->m_pResourceList;
    for (FEResourceHandle* r = ring != nullptr ? ring->next : nullptr; r != nullptr; r = r->next) {
        r->m_bValid = true;
        if (r == ring)
            break;
    }
    handler.SetPresentation(scene.m_pFEPackage->GetPresentation());
    handler.SceneCreated();
    return true;
}

void BM_StadiumRingTurn(benchmark::State& state)
{
    FEScene scene;
    StadiumSelectSceneV2 ring;
    if (!Bind(scene, "art/fe/choose_stadiums_v2.fen", ring)) {
        state.SkipWithError("no graphics or no stadium select package");
        return;
    }
    for (AsyncImage* image : ring.mImages)
        image->Update(true); // each picture's texture added
    for (auto _ : state) {
        ring.ResetFromLeft();
        benchmark::ClobberMemory();
    }
    state.SetLabel("7 pictures of " + std::to_string(ring.mImages[0]->GetLoadBufferSize()) + " bytes");
}
BENCHMARK(BM_StadiumRingTurn);

void BM_ChooseCaptainsFrame(benchmark::State& state)
{
    FEScene scene;
    ChooseCaptainsSceneV2 screen(ChooseCaptainsSceneV2::ST_CHOOSE_CAPTAINS);
    if (!Bind(scene, "art/fe/choose_captains_v3.fen", screen)) {
        state.SkipWithError("no graphics or no choose-captains package");
        return;
    }
    GameInfoManager::s_pInstance->SetTeam(0, TEAM_ZIBBO);
    GameInfoManager::s_pInstance->SetTeam(1, TEAM_GORRIK);
    screen.mChooseCaptain.SetPhaseReady(0); // both sides' portraits streaming
    for (auto _ : state) {
        g_pFEInput->Update(1.0f / 60.0f);
        screen.Update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_ChooseCaptainsFrame);

} // namespace
