// Stadium characters made without the disc: skeleton and clip files written in memory with the animation
// writers, bound into an empty NPC manager as if read from their files, and the two hazards made on them (no
// models, so they draw nothing).
#pragma once

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/world/NPCManager.h"
#include "tools/sanim/SAnimWriter.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The test skeletons' nodes: a root, "bip01 head" above it and a jaw under the head.
constexpr s32 kTestNPCBones = 3;
constexpr s32 kTestNPCHeadNode = 1;

// A 32-byte aligned zkMalloc copy of a file's bytes, as a whole-file read gives it.
inline void* TestNPCBlock(const std::vector<u8>& bytes)
{
    void* block = zkMalloc(bytes.size(), 32);
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

inline std::vector<u8> TestNPCSkeletonFile(const char* name)
{
    SkeletonDesc s;
    s.mName = name;
    s.mHash = zkStringHash(name);
    const char* names[kTestNPCBones] = {"bip01", "bip01 head", "bip01 jaw"};
    for (s32 i = 0; i < kTestNPCBones; ++i) {
        SkeletonBone b;
        b.mName = names[i];
        b.mParent = i - 1;
        b.mMirror = i;
        b.mOffset[2] = i == 0 ? 0.0f : 0.5f;
        s.mBones.push_back(b);
    }
    ChunkWriter w;
    WriteSkeleton(w, s);
    return w.Data();
}

// Still clips of `keys` keys whose root moves `ahead` along x and turns `turn` (16-bit angle) over the clip.
inline std::vector<u8> TestNPCClipFile(std::initializer_list<const char*> names, s32 keys = 30, f32 ahead = 0.0f,
                                       u16 turn = 0, f32 rise = 0.0f)
{
    ChunkWriter w;
    for (const char* name : names) {
        ClipDesc c;
        c.mName = name;
        c.mNumKeys = keys;
        c.mNodes.resize(kTestNPCBones);
        c.mRootRot = {0, turn};
        c.mRootTrans = {0.0f, 0.0f, 0.0f, ahead, 0.0f, rise};
        WriteClip(w, c);
    }
    return w.Data();
}

// Still clips of these names and key counts.
inline std::vector<u8> TestNPCClipFile(std::initializer_list<std::pair<const char*, s32>> clips)
{
    ChunkWriter w;
    for (const auto& [name, keys] : clips) {
        ClipDesc c;
        c.mName = name;
        c.mNumKeys = keys;
        c.mNodes.resize(kTestNPCBones);
        c.mRootRot = {0, 0};
        c.mRootTrans = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        WriteClip(w, c);
    }
    return w.Data();
}

// Binds template row `row` from a test skeleton of the row's name and the clip file `anims`, without a model.
inline void BindTestNPCRow(NPCManager& npcs, int row, const std::vector<u8>& anims)
{
    const std::vector<u8> skeleton = TestNPCSkeletonFile(gNPCTemplateInfo[row].hierarchyName);
    npcs.BindNPCTemplate(row, -1, TestNPCBlock(skeleton), static_cast<u32>(skeleton.size()), TestNPCBlock(anims),
                         static_cast<u32>(anims.size()));
}

// Binds template row `row` from a test skeleton of the row's name and clips of these names, without a model.
inline void BindTestNPCRow(NPCManager& npcs, int row, std::initializer_list<const char*> clips)
{
    BindTestNPCRow(npcs, row, TestNPCClipFile(clips));
}

// Binds rows 5 and 6 of a manager that has not loaded them and makes both hazards (hidden at home).
inline void AddTestHazards(NPCManager& npcs)
{
    BindTestNPCRow(npcs, NPC_TEMPLATE_SNAPJAW, {"chain_idle", "landing", "drop"});
    // The villain's clips as long as the default disc's, so that every cue falls inside its clip.
    BindTestNPCRow(npcs, NPC_TEMPLATE_VORGATH,
                   TestNPCClipFile({{"vorgath_idle", 30}, {"vorgath_drop_and_land", 30}, {"vorgath_exit", 24},
                                    {"vorgath_walk_fwd", 30}, {"vorgath_throw", 40}, {"vorgath_fire_up", 30},
                                    {"vorgath_roll", 34}}));
    npcs.CreateHazards();
}

// An empty manager with both hazards; the caller owns it.
inline NPCManager* MakeTestNPCManager()
{
    auto* npcs = new NPCManager(NPCManager::Empty{});
    AddTestHazards(*npcs);
    return npcs;
}
