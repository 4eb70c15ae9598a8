// Fuzz target for the presentation's two script languages: any bytes attached as the director's and as the replay
// choreography's byte code, every entry the director calls and a goal's and a highlight's replay run for a few
// frames through their natives, over a match without a stadium, audio or overlays. Nothing may crash or hang.
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/cGame.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/render/Presentation.h"
#include "global/src/render/ReplayChoreo.h"

#include <cstddef>
#include <cstdint>

namespace {

void Frames(Presentation* director, int count)
{
    for (int i = 0; i < count; ++i) {
        director->Update(1.0f / 60.0f);
        g_pEventManager->DispatchEvents();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFF)
        return 0;
    static bool started = [] {
        zkTaskManager::Startup(GAMESTATE_PLAY);
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(128, 64);
        CreateGame();
        return true;
    }();
    (void)started;
    Presentation* director = Presentation::Instance();
    ReplayChoreo* choreo = ReplayChoreo::Instance();
    director->Detach();
    choreo->Detach();
    director->Reset();
    const bool attached = director->LoadByteCode(data, static_cast<u32>(size));
    choreo->LoadByteCode(data, static_cast<u32>(size));
    if (attached) {
        for (const char* entry : {"GameBegin", "GoalCaptainCelebration", "GoalJumbotron", "EndOfGame",
                                  "PlayHighlight", "PlayCupThrophy"}) {
            zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_CUTSCENE;
            director->Call(entry, "high");
            Frames(director, 4);
            zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_REPLAY_PRESENTATION;
            Frames(director, 4);
            director->Call("Idle", "");
        }
    }
    zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_REPLAY_PRESENTATION;
    for (s32 type : {REPLAY_TYPE_GOAL, REPLAY_TYPE_HIGHLIGHT}) {
        choreo->StartAutoReplay(type);
        for (int i = 0; i < 4; ++i)
            choreo->Update(1.0f / 60.0f);
    }
    director->Detach();
    choreo->Detach();
    choreo->Reset(); // the replay camera leaves the camera stack before the run ends
    director->Call("Idle", "");
    g_pEventManager->DispatchEvents();
    zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_PLAY;
    return 0;
}
