// The render snapshot of a match: grabbing the ten characters (each a 48-bone pose copied into the snapshot's
// own storage), 150 power-up slots, 20 pieces and the ball at the end of a step, and blending two such
// snapshots for a frame (the characters' poses blended bone by bone and their matrices built). Reported per
// snapshot.
#include "engine/global/src/replay/Replay.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/render/RenderSnapshot.h"
#include "tests/global/src/ai/CharacterTestData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace character_test;

constexpr int kBones = 48;

// Hips and seven limbs of chained bones, 48 bones as a match character has about.
struct BenchSkeleton {
    cInventory<cSHierarchy> inventory;
    const cSHierarchy* skeleton = nullptr;
    BenchSkeleton()
    {
        SkeletonDesc s;
        s.mName = "bench";
        s.mHash = 0xBE4C;
        s.mPelvis = 0;
        s.mSpine = 1;
        for (int i = 0; i < kBones; ++i) {
            SkeletonBone bone;
            bone.mName = "bone" + std::to_string(i);
            bone.mParent = i == 0 ? -1 : (i - 1) % 7 == 0 ? 0 : i - 1;
            bone.mMirror = i;
            bone.mOffset[2] = i > 0 ? 0.1f : 0.0f;
            s.mBones.push_back(bone);
        }
        ChunkWriter w;
        WriteSkeleton(w, s);
        inventory.AddBlock(Block(w.Data()), static_cast<u32>(w.Size()), "bench skeleton");
        skeleton = inventory.m_lItemList.m_Head->entry;
    }
};


// Ten posed characters in the match table while it lives, each with a pose tree of a blend between two clip
// controllers (its size in a replay frame is what counts).
struct Match {
    BenchSkeleton skeleton;
    std::unique_ptr<BareCharacter> characters[kNumCharacters];
    Match()
    {
        for (int i = 0; i < kNumCharacters; ++i) {
            characters[i] = std::make_unique<BareCharacter>(skeleton.skeleton);
            cPoseAccumulator& pose = *characters[i]->m_pPoseAccumulator;
            pose.InitAccumulators();
            for (s32 n = 0; n < kBones; ++n) {
                const zkQuaternion q = {{{0.0f, 0.0f, 0.1f * static_cast<f32>(n % 7), 1.0f}}};
                const zkVector3 t = {{{0.0f, 0.0f, 0.1f}}};
                pose.BlendRot(n, &q, 1.0f, false);
                pose.BlendTrans(n, &t, 1.0f, false);
            }
            cPN_Blender* tree = new cPN_Blender;
            tree->SetChild(0, new cPN_SAnimController);
            tree->SetChild(1, new cPN_SAnimController);
            characters[i]->m_pPoseTree = tree;
            g_pCharacters[i] = characters[i].get();
        }
    }
    ~Match()
    {
        for (auto& c : characters) {
            delete c->m_pPoseTree;
            c->m_pPoseTree = nullptr;
        }
        for (cCharacter*& c : g_pCharacters)
            c = nullptr;
    }
};

constexpr s32 kReplayMemory = 0x200000;
constexpr s32 kMaxFrame = 0x8000;
constexpr f32 kStep = 0.02f;

void BM_RenderSnapshotGrab(benchmark::State& state)
{
    Match match;
    auto snapshot = std::make_unique<RenderSnapshot>();
    snapshot->Initialize();
    for (auto _ : state) {
        snapshot->Grab();
        benchmark::DoNotOptimize(snapshot->mCharacters[9].mPosition);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderSnapshotGrab);

void BM_RenderSnapshotBlend(benchmark::State& state)
{
    Match match;
    auto a = std::make_unique<RenderSnapshot>();
    auto b = std::make_unique<RenderSnapshot>();
    auto out = std::make_unique<RenderSnapshot>();
    for (RenderSnapshot* s : {a.get(), b.get(), out.get()})
        s->Initialize();
    a->Grab();
    for (auto& c : match.characters)
        c->m_v3Position.x += 0.1f;
    b->Grab();
    const f32 blend[3] = {0.4f, 0.4f, 0.4f};
    for (auto _ : state) {
        out->Blend(blend, *a, *b);
        benchmark::DoNotOptimize(out->mCharacters[9].mPosition);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderSnapshotBlend);

void BM_ReplayRecordStep(benchmark::State& state)
{
    Match match;
    std::vector<u8> memory(kReplayMemory);
    Replay replay(memory.data(), kReplayMemory, kMaxFrame);
    auto snapshot = std::make_unique<RenderSnapshot>();
    snapshot->Initialize();
    f32 time = 0.0f;
    for (auto _ : state) {
        snapshot->Grab();
        time += kStep;
        replay.Record(time, *snapshot, 0);
    }
    // Once the block has wrapped, the seconds it holds.
    state.counters["seconds_held"] = replay.EndTime() - replay.BeginTime();
    state.counters["largest_frame"] = static_cast<double>(replay.mActualMaxFrameSize);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReplayRecordStep)->Iterations(5000);

void BM_ReplayPlayAndBlend(benchmark::State& state)
{
    Match match;
    std::vector<u8> memory(kReplayMemory);
    Replay replay(memory.data(), kReplayMemory, kMaxFrame);
    auto a = std::make_unique<RenderSnapshot>();
    auto b = std::make_unique<RenderSnapshot>();
    auto out = std::make_unique<RenderSnapshot>();
    for (RenderSnapshot* s : {a.get(), b.get(), out.get()})
        s->Initialize();
    for (int i = 1; i <= 500; ++i) {
        a->Grab();
        replay.Record(kStep * static_cast<f32>(i), *a, 0);
    }
    b->Grab();
    f32 blend[3] = {};
    f32 time = replay.BeginTime();
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        if (time >= replay.EndTime())
            time = replay.BeginTime();
        replay.Play(time, *a, *b, blend);
        out->Blend(blend, *a, *b);
        benchmark::DoNotOptimize(out->mCharacters[9].mPosition);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReplayPlayAndBlend);

} // namespace
