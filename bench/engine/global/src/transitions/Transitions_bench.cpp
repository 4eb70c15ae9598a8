// The screen transitions' costs on the default disc: reading the whole transitions script (with its model, clip
// and skeleton), and one frame of its busiest transition, the lit, outlined ring with sparks over a screen grab.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/transitions/ScreenTransitionManager.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "platform/dvd/DVD.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Supplies both benchmarks with the script as text already in memory, so the disc read of the
// script itself is never timed. StartGraphics then prepares the graphics and file system once for
// the process. The first benchmark repeats creating a manager, parsing and destroying it; the
// second parses once and renders frame after frame, enabling the transition again whenever none is
// active.
std::string ReadScript()
{
    std::ifstream in(ZK_DISC_PATH "/art/transitions/transitions.fx", std::ios::binary);
    // A file that cannot be opened yields an empty string, which both benchmarks test for before
    // going on.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool StartGraphics()
{
    // The library may call a benchmark function several times and two benchmarks share this start,
    // so a static keeps it to a single run. A failure is remembered too: later calls return false
    // without another try.
    static const bool started = [] {
        Config::Global().Clear();
        if (!glxInitMemory())
            return false;
        gl_StateStartup();
        gl_MatrixStartup();
        glSetDefaultState(false);
        gl_ViewStartup();
        gl_ConstantStartup();
        GLInventory::Create();
        DVDSetRoot(ZK_DISC_PATH);
        zkInitFileSystem();
        return true;
    }();
    return started;
}

void BM_TransitionsReadDefaultScript(benchmark::State& state)
{
    const std::string script = ReadScript();
    if (script.empty() || !StartGraphics()) {
        state.SkipWithError("no default script or no render memory");
        return;
    }
    for (auto _ : state) {
        // Graphics resources taken during the pass are given back to this mark at its end, so
        // memory does not grow with the iteration count. The manager is destroyed before the
        // release, while what it uses still exists.
        const u64 mark = glResourceMark();
        ScreenTransitionManager* manager = ScreenTransitionManager::CreateInstance();
        manager->AddTransitions(script.data(), static_cast<u32>(script.size()));
        benchmark::DoNotOptimize(manager->m_Transitions.size());
        ScreenTransitionManager::DestroyInstance();
        glResourceRelease(mark);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_TransitionsReadDefaultScript);

// Only Render is timed; choosing a transition and resetting the frame happen with the clock
// paused.
void BM_TransitionsBusiestFrame(benchmark::State& state)
{
    const std::string script = ReadScript();
    if (script.empty() || !StartGraphics()) {
        state.SkipWithError("no default script or no render memory");
        return;
    }
    fxLoadTemplateBundle("art/effects/templates.fx");
    fxLoadGroupBundle("art/effects/scripts.fx");
    ScreenTransitionManager* manager = ScreenTransitionManager::CreateInstance();
    manager->AddTransitions(script.data(), static_cast<u32>(script.size()));
    for (auto _ : state) {
        if (manager->m_pActiveTransition == nullptr) {
            // EnableRandomTransition can pick any variant under the name, so it is repeated until
            // the length is 1.5, which tells the wanted one apart. The script must offer such a
            // variant for the loop to end.
            state.PauseTiming();
            // "swipe_ring" alone, not the ring with fades.
            while (manager->m_pActiveTransition == nullptr || manager->m_fCurrentLength != 1.5f)
                manager->EnableRandomTransition("swipe_ring");
            state.ResumeTiming();
        }
        manager->Render(1.0f / 60.0f);
        state.PauseTiming();
        gl_ViewReset();
        glplatFrameAllocNextFrame();
        state.ResumeTiming();
    }
    // Taken down in the reverse of the set-up order: the manager first, then the groups, then the
    // templates.
    ScreenTransitionManager::DestroyInstance();
    fxUnloadGroups();
    fxUnloadTemplates();
}
BENCHMARK(BM_TransitionsBusiestFrame);

} // namespace
