// One frame of the presentation director while an entry runs and waits (the script resumed, the replay
// choreography and skip checks, the wiper, the overlay count-down): reported per update, against the 16.7 ms of a
// frame. The letterbox is off (its bars are two quads).
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/cGame.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/main.h"
#include "global/src/render/Presentation.h"
#include "tools/bytecode/ByteCodeAssembler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// An opening that waits for a replay (native 25; none runs in the cut-scene state) inside a skippable section.
constexpr char kScript[] = R"(
function Idle
    enter 0
    native 2
    leave 0
    return 0
function GameBegin
    enter 0
    native 0
    native 25
    native 1
    leave 0
    return 0
)";

void PresentationUpdateWithARunningEntry(benchmark::State& state)
{
    zkTaskManager::Startup(GAMESTATE_CUTSCENE);
    EventManager::SetSetupDestArray(SetupGameEventDestinations);
    EventManager::Create(128, 64);
    CreateGame();
    ByteCodeImage image;
    std::string error;
    if (!AssembleByteCode(kScript, image, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<u8> bytes = WriteByteCode(image);
    Presentation* director = Presentation::Instance();
    director->Detach();
    director->LoadByteCode(bytes.data(), static_cast<u32>(bytes.size()));
    MatchClock::mSimulationTime = 100.0f;
    director->Call("GameBegin", "");
    director->StartOverlay("goal", 0.0f, Presentation::kOverlayUntilStopped);
    for (auto _ : state) {
        director->Update(1.0f / 60.0f);
        g_pEventManager->DispatchEvents();
    }
    if (std::string(director->mCurrentFunction) != "GameBegin")
        state.SkipWithError("the entry did not keep running");
    director->StopOverlay();
    director->Detach();
    director->Call("Idle", "");
    DestroyGame();
    EventManager::Destroy();
    zkTaskManager::Shutdown();
}
BENCHMARK(PresentationUpdateWithARunningEntry)->Unit(benchmark::kMicrosecond);

} // namespace
