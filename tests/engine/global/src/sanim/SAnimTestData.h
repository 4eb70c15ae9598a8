// What the skeletal-animation tests share: small skeletons and clips written with the project's writers, bound
// through the inventories, and helpers that cut or patch written files.
#pragma once

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/sanim/AnimRetarget.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tools/sanim/SAnimWriter.h"

#include <cstring>
#include <string>
#include <vector>

namespace sanim_test {

inline std::vector<u8> File(const SkeletonDesc& d)
{
    ChunkWriter w;
    WriteSkeleton(w, d);
    return w.Data();
}
inline std::vector<u8> File(const ClipDesc& d)
{
    ChunkWriter w;
    WriteClip(w, d);
    return w.Data();
}
inline std::vector<u8> File(const RetargetDesc& d)
{
    ChunkWriter w;
    WriteRetargetList(w, d);
    return w.Data();
}

// Hands a copy of `bytes` to the inventory; the newest item it made, or null.
template <typename T>
T* Bind(cInventory<T>& inv, const std::vector<u8>& bytes)
{
    void* block = zkMalloc(bytes.empty() ? 1 : bytes.size(), 32, false);
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
    const s32 before = inv.m_nItemCount;
    inv.AddBlock(block, static_cast<u32>(bytes.size()), "test file");
    return inv.m_nItemCount > before ? inv.m_lItemList.m_Head->entry : nullptr;
}

// Binds `bad` followed by `good` in one file: the bad item must be rejected with `report` ("Error: skeleton
// rejected") and the good one must still bind.
template <typename T>
void ExpectRejectedAndInventoryGoesOn(std::vector<u8> bad, const std::vector<u8>& good, const char* report,
                                      const char* what)
{
    bad.insert(bad.end(), good.begin(), good.end());
    cInventory<T> inv;
    zkCapturePrints prints;
    Bind(inv, bad);
    const std::string out = prints.Take();
    EXPECT_EQ(1, inv.GetItemCount()) << what;
    EXPECT_NE(std::string::npos, out.find(report)) << what;
}

// The first container cut at every length short of its own is rejected; whole, it binds.
template <typename T>
void ExpectEveryTruncationRejected(const std::vector<u8>& file);

// The first container with its data cut to `size` bytes (its header's size says so too).
inline std::vector<u8> Truncated(const std::vector<u8>& bytes, u32 size)
{
    std::vector<u8> out(bytes.begin(), bytes.begin() + 8 + size);
    WriteBE32(out.data() + 4, size);
    return out;
}

// Offset in the file of the data of child `index` of the first container.
inline size_t ChildData(std::vector<u8> bytes, s32 index)
{
    zkChunkWalk top(bytes.data(), static_cast<u32>(bytes.size()));
    zkChunk container;
    top.Next(&container);
    zkChunkWalk children(container);
    zkChunk child;
    for (s32 i = 0; i <= index; ++i)
        children.Next(&child);
    return static_cast<size_t>(child.mpData - bytes.data());
}

template <typename T>
void ExpectEveryTruncationRejected(const std::vector<u8>& file)
{
    const u32 full = ReadBE32(file.data() + 4);
    cInventory<T> inv;
    zkCapturePrints prints;
    for (u32 size = 0; size < full; ++size)
        EXPECT_EQ(nullptr, Bind(inv, Truncated(file, size))) << size;
    prints.Take();
    EXPECT_NE(nullptr, Bind(inv, Truncated(file, full)));
}

inline void PatchBE32(std::vector<u8>& bytes, size_t at, u32 value)
{
    WriteBE32(bytes.data() + at, value);
}

// root(0) -> pelvis(1) -> spine(2) -> neck(3) -> head(4); pelvis -> left thigh(5), right thigh(6).
inline SkeletonDesc TestSkeleton()
{
    SkeletonDesc s;
    s.mName = "test";
    s.mHash = 0x1234;
    s.mPelvis = 1;
    s.mSpine = 2;
    const struct {
        const char* name;
        s32 parent;
        s32 mirror;
        f32 x, y, z;
    } bones[] = {{"root", -1, 0, 0, 0, 1},          {"pelvis", 0, 1, 0, 0, 0.1f},
                 {"spine", 1, 2, 0, 0, 0.2f},       {"neck", 2, 3, 0, 0, 0.3f},
                 {"head", 3, 4, 0, 0, 0.1f},        {"l thigh", 1, 6, 0, 0.1f, 0},
                 {"r thigh", 1, 5, 0, -0.1f, 0}};
    for (const auto& b : bones) {
        SkeletonBone bone;
        bone.mName = b.name;
        bone.mParent = b.parent;
        bone.mMirror = b.mirror;
        bone.mOffset[0] = b.x;
        bone.mOffset[1] = b.y;
        bone.mOffset[2] = b.z;
        s.mBones.push_back(bone);
    }
    return s;
}

// A clip of `keys` keys and `nodes` nodes with no channel keyed.
inline ClipDesc EmptyClip(const char* name, s32 keys, s32 nodes)
{
    ClipDesc c;
    c.mName = name;
    c.mNumKeys = keys;
    c.mSignature = 0xABCD;
    c.mNodes.resize(static_cast<size_t>(nodes));
    return c;
}

} // namespace sanim_test
