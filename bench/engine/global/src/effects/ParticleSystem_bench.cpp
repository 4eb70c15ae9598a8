// The full particle pool (1536 particles, as the game sizes it) updated and drawn each frame: six billboard
// sprite systems of 256 long-lived particles each, one mesh per system into the particle view.
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Measures one frame of particle work at full load. The graphics layers start first, then the
// pool, then a template parsed from script text, from which the six systems are made. One small
// update before timing gives the systems their particles, so the loop sees a full pool from its
// first pass. Each pass updates and draws every system, then clears the views and moves the frame
// memory on.
constexpr s32 kPool = 1536;
constexpr s32 kSystems = 6;

void BM_ParticlePoolUpdateAndRender(benchmark::State& state)
{
    if (!glxInitMemory()) {
        state.SkipWithError("no render memory");
        return;
    }
    gl_StateStartup();
    gl_MatrixStartup();
    glSetDefaultState(true);
    gl_ViewStartup();
    gl_ConstantStartup();
    GLInventory::Create();
    fxParticleStartup(kPool);
    // "number 256 0" sets the load: 6 systems x 256 = 1536 = kPool. A change to this number,
    // kSystems or kPool needs the others to follow, or the check below skips the run.
    const std::string text = "begin bench\nfountainmode false\nnumber 256 0\nparticlelife 1000 0\n"
                             "sizebegin 0.2 0.1\nsizeend 0.5 0.1\nrotation 90 60\nvelocity 2 1\nmass 0.2 0\n"
                             "emitter sphere\nblendmode additive\ntexturenumframes 4\nparticlefps 10 0\n"
                             "red 0:255 49:255\ngreen 0:200 49:50\nblue 0:100 49:0\nalpha 0:255 49:0\nend\n";
    fxParseTemplates(text.c_str(), static_cast<u32>(text.size()));
    const EffectsTemplate* t = fxGetTemplate(zkStringHash("bench"));
    std::vector<std::unique_ptr<ParticleSystem>> systems;
    for (s32 i = 0; i < kSystems; ++i) {
        systems.push_back(std::make_unique<ParticleSystem>(t, nullptr));
        systems.back()->m_vPosition = {static_cast<f32>(i), 0.0f, 1.0f};
        systems.back()->Update(0.001f);
        systems.back()->m_bVisible = true;
    }
    // No return here: a benchmark loop entered after SkipWithError runs zero times, so control
    // still reaches the teardown below.
    if (fxParticlesFree() != 0)
        state.SkipWithError("the pool is not full");

    for (auto _ : state) {
        for (auto& s : systems) {
            s->Update(0.001f);
            s->RenderAllParticles(GLV_Particles);
        }
        gl_ViewReset();
        glplatFrameAllocNextFrame();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPool);
    // The systems were built from the template t, so they go before the templates are unloaded and
    // the pool is shut down.
    systems.clear();
    fxUnloadTemplates();
    fxParticleShutdown();
}

} // namespace

BENCHMARK(BM_ParticlePoolUpdateAndRender)->Unit(benchmark::kMicrosecond);
