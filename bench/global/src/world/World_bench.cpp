// The world's frame over a stadium-sized scene: 1,000 drawables of a small model spread over and around the
// pitch, culled against the frustum's side planes, a quarter fading (tested against a camera behind a goal), the
// light blocks rebuilt from eight lights; one World::Render a frame.
#include "bench/global/src/render/GameGraphics.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "global/src/ai/cField.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/WorldManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr u32 kDrawables = 1000;
constexpr u32 kVertices = 36;

class BenchWorld : public World {
public:
    BenchWorld() : World("bench") {}
    void AddLight(u32 hash, f32 x, u32 flags)
    {
        auto light = std::make_unique<LightObject>();
        light->m_uHashID = hash;
        light->m_fIntensity = 1.0f;
        light->m_worldPosition = zkVector3{{{x, 0.0f, 20.0f}}};
        light->m_emitFlags = flags;
        m_lightMap[hash] = std::move(light);
    }
};

void BM_WorldRender(benchmark::State& state)
{
    if (!StartGameGraphics()) {
        state.SkipWithError("no render memory");
        return;
    }
    glplatSetPacketHooks(nullptr, nullptr); // the world's walk and draws, not the material passes
    std::vector<zkVector3> positions(kVertices);
    std::vector<u16> indices(kVertices);
    for (u32 i = 0; i < kVertices; ++i) {
        positions[i] = zkVector3{{{static_cast<f32>(i % 6), static_cast<f32>(i / 6), 0.0f}}};
        indices[i] = static_cast<u16>(i);
    }
    glModelStream stream = {positions.data(), GLStream_Position, 12};
    glModelPacket packet{};
    packet.indexBuffer = indices.data();
    packet.numVertices = kVertices;
    packet.primType = GLP_TriList;
    packet.numStreams = 1;
    packet.streams = &stream;
    packet.state.raster = GL_DEFAULT_RASTER_STATE;
    packet.state.texturestate = GL_DEFAULT_TEXTURE_STATE;
    glModel model;
    model.numPackets = 1;
    model.packets = &packet;

    BenchWorld world;
    for (u32 i = 0; i < 8; ++i)
        world.AddLight(100 + i, static_cast<f32>(i) * 10.0f - 35.0f, i % 3 == 0 ? u32{LF_SPECULAR} : 0u);
    world.NumberLights();
    // A 40 x 25 grid from -60 to 60 along x: the planes keep -30 < x < 30, so about half are culled.
    for (u32 i = 0; i < kDrawables; ++i) {
        auto d = std::make_unique<DrawableModel>();
        d->m_pModel = &model;
        d->m_pWorldContext = &world;
        d->m_fBoundingRadius = 1.5f;
        d->m_matWorld.SetTranslation(
            zkVector3{{{static_cast<f32>(i % 40) * 3.0f - 60.0f, static_cast<f32>(i / 40) * 2.0f - 25.0f, 0.0f}}});
        if (i % 4 == 0)
            d->m_uObjectCreationFlags = eOC_FADE_WHEN_OCCLUDING;
        world.AddOwnedDrawable(zkStringHash("object") + i, std::move(d));
    }
    world.m_frustumPlane[0][0] = -1.0f;
    world.m_frustumPlane[0][3] = 30.0f;
    world.m_frustumPlane[1][0] = 1.0f;
    world.m_frustumPlane[1][3] = 30.0f;
    World::sbFreezeFrustum = true;
    // The occlusion test of the fading objects measures them against a camera behind the +x goal.
    auto* camera = new MatrixEffectCam;
    const zkVector3 behind = {{{cField::GetGoalLineX(1u) + 5.0f, 0.0f, 2.0f}}};
    camera->Reset(behind, behind, behind);
    cCameraManager::PushCamera(camera);

    for (auto _ : state) {
        world.Render();
        benchmark::ClobberMemory();
        gl_ViewReset();
        glplatFrameAllocNextFrame();
    }
    state.counters["drawn"] = world.m_uNumDrawn;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kDrawables);
    World::sbFreezeFrustum = false;
    cCameraManager::Shutdown();
    world.Clear();
    glViewCompact();
}

} // namespace

BENCHMARK(BM_WorldRender)->Unit(benchmark::kMicrosecond);
