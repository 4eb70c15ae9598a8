// What the character tests share: a skeleton naming every joint the characters look up, clips with root motion
// written by the animation writers, and a bundle of such clips bound into an animation inventory.
#pragma once

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cCharacter.h"
#include "tools/sanim/SAnimWriter.h"

#include <cstring>
#include <string>
#include <vector>

namespace character_test {

// Node indices of the test skeleton.
enum : s32 { kRoot = 0, kSpine = 1, kHead = 2, kRightHand = 3, kProp = 4, kLeftHand = 5, kNumBones = 6 };

// bip01 (root) -> bip01 spine1 (1.1 up) -> bip01 head (0.5 up the spine, 1.6 up in all); the hands 0.3 either side of the
// spine, and prop01 on the right hand.
inline SkeletonDesc Skeleton()
{
    SkeletonDesc s;
    s.mName = "character";
    s.mHash = 0x5151;
    s.mPelvis = 0;
    s.mSpine = 1;
    const struct {
        const char* name;
        s32 parent, mirror;
        f32 x, y, z;
    } bones[] = {{"bip01", -1, 0, 0, 0, 0},           {"bip01 spine1", 0, 1, 0, 0, 1.1f},
                 {"bip01 head", 1, 2, 0, 0, 0.5f},     {"bip01 r hand", 1, 5, 0, -0.3f, 0.2f},
                 {"prop01", 3, 4, 0.1f, 0, 0},         {"bip01 l hand", 1, 3, 0, 0.3f, 0.2f}};
    for (const auto& b : bones) {
        SkeletonBone bone;
        bone.mName = b.name;
        bone.mParent = b.parent;
        bone.mMirror = b.mirror;
        bone.mOffset[0] = b.x;
        bone.mOffset[1] = b.y;
        bone.mOffset[2] = b.z;
        bone.mbFixedLength = b.parent >= 0; // the bones keep their offsets whatever the clips say
        s.mBones.push_back(bone);
    }
    return s;
}

// A clip of `keys` keys over the skeleton whose root moves from the origin to `move` and turns by `turn` (16-bit
// angle units), both evenly over the clip; no root keys when both are zero.
inline ClipDesc Clip(const std::string& name, s32 keys, f32 moveX = 0.0f, f32 moveY = 0.0f, u16 turn = 0)
{
    ClipDesc c;
    c.mName = name;
    c.mNumKeys = keys;
    c.mSignature = 0xC0DE;
    c.mNodes.resize(kNumBones);
    if (moveX == 0.0f && moveY == 0.0f && turn == 0)
        return c;
    for (s32 k = 0; k < keys; ++k) {
        const f32 u = keys > 1 ? static_cast<f32>(k) / static_cast<f32>(keys - 1) : 0.0f;
        c.mRootRot.push_back(static_cast<u16>(static_cast<f32>(turn) * u));
        c.mRootTrans.insert(c.mRootTrans.end(), {moveX * u, moveY * u, 0.0f});
    }
    return c;
}

inline std::vector<u8> Bundle(const std::vector<ClipDesc>& clips)
{
    ChunkWriter w;
    for (const ClipDesc& c : clips)
        WriteClip(w, c);
    return w.Data();
}

// A zkMalloc copy of `bytes` for a loader to take over.
inline void* Block(const std::vector<u8>& bytes)
{
    void* block = zkMalloc(bytes.empty() ? 1 : bytes.size(), 32, false);
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

// The test skeleton, bound.
struct BoundSkeleton {
    cInventory<cSHierarchy> inventory;
    const cSHierarchy* skeleton = nullptr;
    BoundSkeleton()
    {
        ChunkWriter w;
        WriteSkeleton(w, Skeleton());
        const std::vector<u8>& bytes = w.Data();
        inventory.AddBlock(Block(bytes), static_cast<u32>(bytes.size()), "test skeleton");
        skeleton = inventory.m_lItemList.m_Head->entry;
    }
};

// A character over `skeleton` and nothing else (no models, animations or body), its hip and head the test
// skeleton's.
struct BareCharacter : cCharacter {
    explicit BareCharacter(const cSHierarchy* skeleton)
        : cCharacter(ZIBBO, nullptr, skeleton, nullptr, nullptr, 1.0f, 0.3f, nullptr, CHARACTER)
    {
        m_nHeadJointIndex = kHead;
        m_nBip01JointIndex = kRoot;
    }
};

} // namespace character_test
