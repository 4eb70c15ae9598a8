// Posing a 40-node skeleton under a blender of two clip controllers: the trees are updated a 60 Hz step, fed
// into the accumulator and the matrices built, once per iteration. Reports poses per millisecond ("kposes"
// per second).
#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "tools/sanim/SAnimWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr s32 kNodes = 40;

template <typename T>
T* BindFile(cInventory<T>& inv, const ChunkWriter& w)
{
    void* block = zkMalloc(w.Size(), 32, false);
    std::memcpy(block, w.Data().data(), w.Size());
    inv.AddBlock(block, static_cast<u32>(w.Size()));
    return inv.m_lItemList.m_Head != nullptr ? inv.m_lItemList.m_Head->entry : nullptr;
}

// A spine of 8 nodes with four limbs of 8 nodes each hanging from its top.
SkeletonDesc Skeleton()
{
    SkeletonDesc s;
    s.mName = "bench";
    s.mPelvis = 1;
    s.mSpine = 2;
    for (s32 i = 0; i < kNodes; ++i) {
        SkeletonBone b;
        char name[16];
        std::snprintf(name, sizeof(name), "n%d", i);
        b.mName = name;
        b.mParent = i % 8 == 0 && i > 0 ? 7 : i - 1;
        b.mMirror = i;
        b.mOffset[2] = 0.1f;
        s.mBones.push_back(b);
    }
    return s;
}

// Quaternion keys on every node, 30 keys, one translation key each.
ClipDesc Clip(const char* name, f32 phase)
{
    ClipDesc c;
    c.mName = name;
    c.mNumKeys = 30;
    c.mNodes.resize(kNodes);
    for (s32 n = 0; n < kNodes; ++n) {
        ClipNode& node = c.mNodes[n];
        node.mProps = cSAnim::PROP_CONST_TRANS;
        node.mTrans = {0.0f, 0.0f, 0.1f};
        for (s32 k = 0; k < 30; ++k) {
            const f32 a = 0.5f * std::sin(phase + 0.2f * k + 0.1f * n);
            node.mRot.insert(node.mRot.end(), {0, 0, static_cast<u16>(static_cast<s16>(16384 * std::sin(a / 2))),
                                               static_cast<u16>(static_cast<s16>(16384 * std::cos(a / 2)))});
        }
    }
    c.mRootRot = {0, 2000};
    c.mRootTrans = {0, 0, 0, 1, 0, 0};
    return c;
}

void BM_PoseBlendOfTwoControllers(benchmark::State& state)
{
    cInventory<cSHierarchy> skeletons;
    cInventory<cSAnim> clips;
    ChunkWriter ws;
    WriteSkeleton(ws, Skeleton());
    ChunkWriter wc;
    WriteClip(wc, Clip("walk", 0.0f));
    WriteClip(wc, Clip("run", 1.0f));
    const cSHierarchy* skeleton = BindFile(skeletons, ws);
    const cSAnim* run = BindFile(clips, wc);  // items run newest first: the file's last clip
    if (skeleton == nullptr || clips.GetItemCount() != 2) {
        state.SkipWithError("the bench files did not bind");
        return;
    }
    const cSAnim* walk = clips.m_lItemList.m_Head->next->entry;
    cPoseNode* tree = new cPN_Blender(new cPN_SAnimController(walk, nullptr, PM_CYCLIC, nullptr, 0, false),
                                      new cPN_SAnimController(run, nullptr, PM_CYCLIC, nullptr, 0, true), 1.0e9f);
    static_cast<cPN_Blender*>(tree)->SetBlendTime(0.4f);
    cPoseAccumulator acc(skeleton, false, true);
    zkMatrix4 root;
    root.SetIdentity();
    for (auto _ : state) {
        tree = tree->Update(1.0f / 60.0f);
        acc.Pose(*tree, root);
        benchmark::DoNotOptimize(acc.GetNodeMatrix(kNodes - 1)->m43);
    }
    // Thousands of poses per second: poses per millisecond.
    state.counters["kposes"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
    delete tree;
}
BENCHMARK(BM_PoseBlendOfTwoControllers);

} // namespace
