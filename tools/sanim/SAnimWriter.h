// Writers of the three skeletal-animation chunk files: skeletons (".shier"), clips (".sanim") and retarget lists
// (".bin"), shared by the tests, the zkanim tool and the data build. Each writes one container into a
// ChunkWriter; a file is a run of containers. The layouts are the ones engine/global/src/sanim binds.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "tools/bundle/BundleWriter.h"

#include <string>
#include <vector>

struct SkeletonBone {
    std::string mName;   // its id is the lower-case hash of the name
    s32 mParent = -1;    // an earlier bone (pre-order), -1 for the root
    s32 mMirror = 0;     // the mirror partner (itself for a centre bone)
    f32 mOffset[3] = {0.0f, 0.0f, 0.0f};
    bool mbFixedLength = false;
};

struct SkeletonDesc {
    std::string mName;
    u32 mHash = 0;
    s32 mPelvis = 0;
    s32 mSpine = 0;
    std::vector<SkeletonBone> mBones;  // in pre-order; the child lists are derived from the parents
};

// Keys of one clip node; a channel without keys writes no key chunk (the node then samples its identity).
struct ClipNode {
    u32 mProps = 0;              // cSAnim::PROP_* bits
    std::vector<u16> mRot;       // one z angle per key (PROP_ROT_Z), else x y z w per key, each x 16384
    std::vector<f32> mTrans;     // x y z per key
    std::vector<s16> mScale;     // x y z per key, each x 4096
    bool mbSkipBefore = false;   // a skipped 0x1001 chunk stands before this node's container
};

struct ClipMorph {
    u32 mId = 0;
    std::vector<u8> mKeys;       // weight x 255
};

struct ClipDesc {
    std::string mName;           // the hash is the case-sensitive hash of the name
    s32 mNumKeys = 0;
    u32 mSignature = 0;          // the skeleton signature retarget lists match
    std::vector<ClipNode> mNodes;
    std::vector<u16> mRootRot;   // one heading per root key
    std::vector<f32> mRootTrans; // x y z per root key
    std::vector<ClipMorph> mMorphs;
};

struct RetargetMap {
    u32 mSignature = 0;
    std::vector<s16> mMap;       // the clip node per skeleton node, -1 for none
};

struct RetargetDesc {
    u32 mName = 0;
    u32 mHash = 0;
    std::vector<RetargetMap> mMaps;
};

void WriteSkeleton(ChunkWriter& w, const SkeletonDesc& skeleton);
void WriteClip(ChunkWriter& w, const ClipDesc& clip);
void WriteRetargetList(ChunkWriter& w, const RetargetDesc& list);

// Offsets of the record fields inside a file holding one container written above (the record is the first
// child's data): tests patch fields there.
constexpr size_t kFirstRecordOffset = 16;
