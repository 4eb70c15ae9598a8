// The skeleton, clip and retarget-list writers over ChunkWriter; every number big-endian.
#include "tools/sanim/SAnimWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/sanim/AnimRetarget.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SHierarchy.h"

namespace {

// 16-bit values (u16 or s16), big-endian.
template <typename T>
void Halves(ChunkWriter& w, const std::vector<T>& v)
{
    // The cast keeps the bits, so a signed -1 goes out as FF FF.
    for (T x : v) {
        u8 b[2];
        WriteBE16(b, static_cast<u16>(x));
        w.Bytes(b, 2);
    }
}

void F32s(ChunkWriter& w, const std::vector<f32>& v)
{
    for (f32 x : v)
        w.F32(x);
}

void Text(ChunkWriter& w, u32 type, const std::string& text)
{
    w.Begin(type);
    // The added 1 writes the closing zero byte too: a three-letter name takes four bytes.
    w.Bytes(text.c_str(), text.size() + 1);
    w.End();
}

void Words(ChunkWriter& w, u32 type, const std::vector<u32>& words)
{
    w.Begin(type);
    for (u32 x : words)
        w.U32(x);
    w.End();
}

} // namespace

// Writes one outer chunk holding a header and then parallel arrays, each in the order of mBones,
// except the child list, which is grouped by parent.
void WriteSkeleton(ChunkWriter& w, const SkeletonDesc& s)
{
    const u32 n = static_cast<u32>(s.mBones.size());
    std::vector<u32> ids;
    std::vector<u32> parents;
    std::vector<u32> counts(n, 0);
    std::vector<u32> mirrors;
    std::vector<u32> list;
    for (const SkeletonBone& b : s.mBones) {
        ids.push_back(zkStringLowerHash(b.mName.c_str()));
        parents.push_back(static_cast<u32>(b.mParent));
        mirrors.push_back(static_cast<u32>(b.mMirror));
        // The root's -1 and a parent outside the skeleton are not counted. The loop below leaves
        // out the same bones, so counts and list agree.
        if (b.mParent >= 0 && static_cast<u32>(b.mParent) < n)
            ++counts[b.mParent];
    }
    // Children are listed parent by parent, so a parent's group starts at the sum of the counts
    // before it. In the characters' rig the root has 3 children and the list opens 1, 2, 11; the
    // ball joint has none, and the hips' 3, 7 come next.
    for (u32 p = 0; p < n; ++p)
        for (u32 c = 0; c < n; ++c)
            if (s.mBones[c].mParent == static_cast<s32>(p))
                list.push_back(c);

    w.Begin(cSHierarchy::kChunkType);
    // A fixed record of 13 words (52 bytes) whose zeros hold places, so fields must not be dropped
    // or reordered.
    w.Begin(0x00018001);
    w.U32(0);  // name: bound when loaded
    // Written as the description gives it, not worked out from the name; RigSkeleton and the text
    // parser each set it.
    w.U32(s.mHash);
    w.U32(n);
    for (int i = 0; i < 6; ++i)
        w.U32(0);  // array addresses: bound when loaded
    w.U32(static_cast<u32>(s.mPelvis));
    w.U32(static_cast<u32>(s.mSpine));
    w.U32(0);
    w.U32(0);
    w.End();
    Text(w, 0x00018002, s.mName);
    Words(w, 0x00018003, ids);
    Words(w, 0x00018004, parents);
    Words(w, 0x00018005, counts);
    Words(w, 0x00018006, std::vector<u32>(n, 0));  // child list table: bound when loaded
    Words(w, 0x00018007, std::vector<u32>(n, 0));  // push/pop words: computed when loaded
    Words(w, 0x00018008, list);
    Words(w, 0x00018009, mirrors);
    w.Begin(0x0001800A);
    for (const SkeletonBone& b : s.mBones)
        for (f32 v : b.mOffset)
            w.F32(v);
    w.End();
    // One byte per bone, not a word: 24 bones make 24 bytes.
    w.Begin(0x0001800B);
    for (const SkeletonBone& b : s.mBones) {
        const u8 flag = b.mbFixedLength ? 1 : 0;
        w.Bytes(&flag, 1);
    }
    w.End();
    w.End();
}

// Writes the clip's 18-word header, its name, the root keys, one chunk per node, and last the
// morph channels and node flags, all inside one outer chunk.
void WriteClip(ChunkWriter& w, const ClipDesc& c)
{
    const u32 n = static_cast<u32>(c.mNodes.size());
    w.Begin(cSAnim::kChunkType);
    w.Begin(0x00017001);
    w.U32(0);
    w.U32(zkStringHash(c.mName.c_str()));
    w.U32(static_cast<u32>(c.mNumKeys));
    w.U32(n);
    w.U32(static_cast<u32>(c.mMorphs.size()));
    for (int i = 0; i < 4; ++i)
        w.U32(0);
    // The root key count comes from the headings alone, so mRootTrans must hold three floats for
    // each; the text parser adds both together.
    w.U32(static_cast<u32>(c.mRootRot.size()));
    for (int i = 0; i < 6; ++i)
        w.U32(0);
    w.F32(0.0f);  // linear speed: computed when loaded
    w.U32(c.mSignature);
    w.End();
    Text(w, 0x00017002, c.mName);
    for (u32 type : {0x00017003u, 0x00017004u, 0x00017005u})
        Words(w, type, std::vector<u32>(n, 0));  // key tables: bound when loaded
    w.Begin(0x00017006);
    Halves(w, c.mRootRot);
    w.End();
    w.Begin(0x00017007);
    F32s(w, c.mRootTrans);
    w.End();
    for (const ClipNode& node : c.mNodes) {
        if (node.mbSkipBefore)
            w.Chunk(cSAnim::kSkipChunkType, {});
        w.Begin(cSAnim::kNodeChunkType);
        // A channel without keys gets no chunk, and a node without any still gets its own empty
        // one, so the nodes keep their positions.
        if (!node.mRot.empty()) {
            w.Begin(cSAnim::kRotKeysType);
            Halves(w, node.mRot);
            w.End();
        }
        if (!node.mTrans.empty()) {
            w.Begin(cSAnim::kTransKeysType);
            F32s(w, node.mTrans);
            w.End();
        }
        if (!node.mScale.empty()) {
            w.Begin(cSAnim::kScaleKeysType);
            Halves(w, node.mScale);
            w.End();
        }
        w.End();
    }
    // Weights of all channels run together in one chunk, and the counts tell where each ends:
    // channels of 3 and 2 keys give counts 3, 2 and five bytes.
    std::vector<u32> counts;
    std::vector<u32> ids;
    for (const ClipMorph& m : c.mMorphs) {
        counts.push_back(static_cast<u32>(m.mKeys.size()));
        ids.push_back(m.mId);
    }
    Words(w, 0x00017200, counts);
    Words(w, 0x00017201, ids);
    w.Begin(0x00017202);
    for (const ClipMorph& m : c.mMorphs)
        w.Bytes(m.mKeys.data(), m.mKeys.size());
    w.End();
    // One word per node in the same order as the node chunks; this is what tells single-angle
    // rotation keys from quaternions.
    w.Begin(0x00017203);
    for (const ClipNode& node : c.mNodes)
        w.U32(node.mProps);
    w.End();
    w.End();
}

void WriteRetargetList(ChunkWriter& w, const RetargetDesc& r)
{
    w.Begin(AnimRetargetList::kChunkType);
    w.Begin(0x00017105);
    w.U32(r.mName);
    w.U32(r.mHash);
    w.U32(static_cast<u32>(r.mMaps.size()));
    w.U32(0);  // entry array: bound when loaded
    w.End();
    // The 8 bytes the reader skips: an empty chunk header.
    w.Chunk(0x00017106, {});
    // All the 12-byte entries come first, then one chunk of node numbers per map; both loops must
    // keep the same order, since the map chunks carry no signature.
    w.Begin(0x00017107);
    for (const RetargetMap& m : r.mMaps) {
        w.U32(m.mSignature);
        w.U32(static_cast<u32>(m.mMap.size()));
        w.U32(0);  // map: bound when loaded
    }
    w.End();
    for (const RetargetMap& m : r.mMaps) {
        w.Begin(0x00017108);
        Halves(w, m.mMap);
        w.End();
    }
    w.End();
}
