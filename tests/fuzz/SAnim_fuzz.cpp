// Fuzz target for the three animation binders: the input goes whole to a skeleton, a clip and a retarget-list
// inventory (each binds the containers of its type). Whatever binds is then used: input clips are played,
// mirrored and mapped, on a small skeleton of the writer's, input skeletons pose a clip of the writer's, and the
// input is also read as a replay frame. Nothing may crash, read outside its data or leak.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/sanim/AnimRetarget.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "tools/sanim/SAnimWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Being unsigned, the total may wrap round over a long run without undefined behaviour.
u32 s_sum = 0;  // keeps every value read

// Gives the inventory its own copy of the bytes, so several inventories can take the same input
// without sharing a block. Empty input still gets a one-byte block, but is added with size 0.
template <typename T>
void Add(cInventory<T>& inv, const void* data, size_t size)
{
    void* block = zkMalloc(size != 0 ? size : 1, 32, false);
    if (size != 0)
        std::memcpy(block, data, size);
    inv.AddBlock(block, static_cast<u32>(size), "fuzz");
}

// The writer's skeleton (root, pelvis, spine, two legs) and one clip keyed on it, bound once.
struct Fixtures {
    // The inventories stay as members because the two pointers below refer to their entries.
    cInventory<cSHierarchy> skeletons;
    cInventory<cSAnim> clips;
    const cSHierarchy* skeleton = nullptr;
    const cSAnim* clip = nullptr;
    Fixtures()
    {
        SkeletonDesc s;
        s.mName = "fuzz";
        s.mPelvis = 1;
        s.mSpine = 2;
        // Bone 0 is the root, bone 1 hangs from it, and bones 2, 3 and 4 all hang from bone 1.
        const s32 parents[] = {-1, 0, 1, 1, 1};
        // Bones 3 and 4 mirror each other; the rest mirror themselves.
        const s32 mirrors[] = {0, 1, 2, 4, 3};
        for (int i = 0; i < 5; ++i) {
            SkeletonBone b;
            b.mName = "b" + std::to_string(i);
            b.mParent = parents[i];
            b.mMirror = mirrors[i];
            b.mOffset[2] = 0.5f;
            s.mBones.push_back(b);
        }
        ClipDesc c;
        c.mName = "fuzz";
        c.mNumKeys = 2;
        c.mNodes.resize(5);
        // With two keys, these eight values are four per key. Node 2 is marked PROP_ROT_Z and
        // holds one value per key instead.
        c.mNodes[1].mRot = {0, 0, 0, 16384, 0, 16384, 0, 0};
        c.mNodes[2].mProps = cSAnim::PROP_ROT_Z;
        c.mNodes[2].mRot = {0, 30000};
        c.mRootRot = {0, 1000};
        c.mRootTrans = {0, 0, 0, 1, 1, 0};
        ChunkWriter ws;
        WriteSkeleton(ws, s);
        ChunkWriter wc;
        WriteClip(wc, c);
        Add(skeletons, ws.Data().data(), ws.Size());
        Add(clips, wc.Data().data(), wc.Size());
        // The heads are read without a null test, so what the writer produces must bind in both
        // inventories.
        skeleton = skeletons.m_lItemList.m_Head->entry;
        clip = clips.m_lItemList.m_Head->entry;
    }
};

// Plays the clip once unmirrored and once mirrored through a blender whose child 0 is a controller
// and whose child 1 is a feather over two more. The feather's controllers have opposite mirror
// flags, so each pass covers both settings. A null map is accepted.
void Play(const cSAnim* clip, const AnimRetarget* map, const cSHierarchy* skeleton)
{
    for (bool mirror : {false, true}) {
        cPN_SAnimController* a = new cPN_SAnimController(clip, map, PM_CYCLIC, nullptr, 0, mirror);
        cPN_SAnimController* b = new cPN_SAnimController(clip, nullptr, PM_HOLD, nullptr, 0, !mirror);
        cPN_Feather* feather = new cPN_Feather(skeleton, nullptr, 0);
        feather->SetChild(0, a);
        feather->SetChild(1, b);
        // Weights the last node: number 4 on the five-bone skeleton.
        feather->SetNodeWeight(skeleton->GetNumNodes() - 1, 1.0f, 0.5f);
        feather->BeginBlendIn(0.1f);
        cPoseNode* tree = new cPN_Blender(nullptr, feather, 0.3f);
        static_cast<cPN_Blender*>(tree)->SetChild(0, new cPN_SAnimController(clip, map, PM_CYCLIC, nullptr, 0, true));
        cPoseAccumulator acc(skeleton, true, mirror);
        zkMatrix4 root;
        root.SetIdentity();
        // The steps cover no time, a step backwards and one longer than a whole unit.
        for (f32 dt : {0.0f, 0.37f, -0.2f, 1.9f, 0.05f}) {
            // Update returns the node to carry on with, so the result must replace the root for
            // posing and for the delete at the end.
            tree = tree->Update(dt);
            acc.Pose(*tree, root);
            u16 heading;
            zkVector3 v;
            // The heading has to be fetched first, because GetRootTrans takes it as an argument.
            tree->GetRootRot(&heading);
            tree->GetRootTrans(&v, heading);
            s_sum += heading + static_cast<u32>(acc.GetNodeMatrix(skeleton->GetNumNodes() - 1)->m43 != 0.0f);
        }
        // Runs from -1 up to and including kMaxMorphChannels, so the numbers at both limits are
        // asked for as well.
        for (s32 m = -1; m <= cSAnim::kMaxMorphChannels; ++m)
            s_sum += static_cast<u32>(clip->GetMorphWeight(m, 0.5f) > 0.5f);
        delete tree;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixtures* fixtures = new Fixtures;  // lives for the run
    {
        // Play deletes its trees before it returns, so none of them still uses an entry when this
        // scope destroys the inventories.
        cInventory<cSHierarchy> skeletons;
        cInventory<cSAnim> clips;
        cInventory<AnimRetargetList> lists;
        Add(skeletons, data, size);
        Add(clips, data, size);
        Add(lists, data, size);
        for (auto* e = clips.m_lItemList.m_Head; e != nullptr; e = e->next) {
            const AnimRetarget* map = nullptr;
            // The search stops at the first list that has a retarget for this clip. If none has,
            // map stays null and the clip is played unmapped.
            for (auto* l = lists.m_lItemList.m_Head; l != nullptr && map == nullptr; l = l->next)
                map = l->entry->GetAnimRetargetWithSignature(e->entry);
            Play(e->entry, map, fixtures->skeleton);
        }
        // The node count here comes from the input, so it need not match the five nodes of the
        // clip.
        for (auto* e = skeletons.m_lItemList.m_Head; e != nullptr; e = e->next)
            Play(fixtures->clip, nullptr, e->entry);
        // Each retarget is tried with the writer's clip directly, without a signature lookup.
        for (auto* l = lists.m_lItemList.m_Head; l != nullptr; l = l->next)
            for (s32 i = 0; i < l->entry->GetNumAnimRetargets(); ++i)
                Play(fixtures->clip, l->entry->GetAnimRetarget(i), fixtures->skeleton);
    }
    // The input as a replay frame.
    struct Frame : cReplayFrame {
        const uint8_t* mpData;
        size_t mSize;
        size_t mRead = 0;
        bool Write(const void*, u32) override { return false; }
        bool Read(void* p, u32 n) override
        {
            // A read that does not fit copies nothing and leaves the position alone: with 10
            // bytes, 8 of them read, asking for 4 fails but asking for 2 succeeds.
            if (mRead + n > mSize)
                return false;
            std::memcpy(p, mpData + mRead, n);
            mRead += n;
            return true;
        }
    } frame;
    frame.mpData = data;
    frame.mSize = size;
    LoadFrame load{frame};
    cPoseNode* tree = nullptr;
    // The tree is tested as well as the result, since it starts null and is dereferenced below.
    if (ReplayPoseNode(load, &tree) && tree != nullptr) {
        cPoseAccumulator acc(fixtures->skeleton, false, true);
        zkMatrix4 root;
        root.SetIdentity();
        acc.Pose(*tree, root);
        delete tree;
    }
    return 0;
}
