// A blast between two benches on the near sideline: 24 flying pieces (12 each) thrown over the field and stepped
// with the match's physics until they are gone (about two seconds of fixed steps). Reported per blast, with the
// steps it took.
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "global/src/ai/cField.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "global/src/world/WorldManager.h"
#include "tests/global/src/world/TestExplodables.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kStep = 0.02f;
constexpr int kPieces = 12;

// The match's physics, a world holding the pieces' drawables, and two benches 6 m apart.
class BlastScene {
public:
    BlastScene()
    {
        cNet::SetNetDimensions(3.0f, 1.8f, 0.06f, 0.0f);
        ThePhysicsLoader.StartLoad(nullptr);
        WorldManager::s_World = &mWorld;
        mRow.mNumFragmentModels = kPieces;
        for (int i = 0; i < kPieces; ++i) {
            const u32 hash = 0xB0000u + static_cast<u32>(i);
            mWorld.AddOwnedDrawable(hash, std::make_unique<DrawableModel>());
            mRow.mFragmentModelList[i] = hash;
            mRow.mInitialTransforms[i].SetIdentity();
            mRow.mInitialTransforms[i].SetTranslation({{{0.25f * static_cast<float>(i - kPieces / 2), 0.0f, 0.5f}}});
        }
        mLeft = std::make_unique<TestExplodable>(zkVector3{{{-3.0f, -13.8f, 0.0f}}}, &mRow);
        mRight = std::make_unique<TestExplodable>(zkVector3{{{3.0f, -13.8f, 0.0f}}}, &mRow);
        SidelineExplodableManager::Update(0.0f);
    }
    ~BlastScene()
    {
        mLeft.reset();
        mRight.reset();
        SidelineExplodableManager::CleanUp();
        WorldManager::s_World = nullptr;
        ThePhysicsLoader.DestroyPhysics();
    }
    // One blast: both benches go off and their pieces are stepped until none is left; the steps taken.
    int Blast()
    {
        SidelineExplodableManager::DestroyAllActiveFragments(true);
        SidelineExplodableManager::TriggerExplosions({{{0.0f, -13.0f, 0.0f}}}, 3.0f);
        int steps = 0;
        do {
            SidelineExplodableManager::Update(kStep);
            PhysicsUpdate(g_PhysicsWorld, kStep);
            ++steps;
        } while ((mLeft->mNumActiveFragments > 0 || mRight->mNumActiveFragments > 0 || steps < 10) && steps < 500);
        return steps;
    }

    World mWorld{"Bench"};
    ExplodableCategoryData mRow;
    std::unique_ptr<TestExplodable> mLeft, mRight;
};

void BM_SidelineBlastOfTwoBenches(benchmark::State& state)
{
    BlastScene scene;
    int steps = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(steps = scene.Blast());
    state.counters["steps"] = steps;
    state.counters["bodies"] = 2 * kPieces;
}
BENCHMARK(BM_SidelineBlastOfTwoBenches)->Unit(benchmark::kMillisecond);

} // namespace
