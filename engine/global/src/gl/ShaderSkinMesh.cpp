// The skinned mesh: set-up, posing, morphs and the skin user data.
#include "engine/global/src/gl/ShaderSkinMesh.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkMemoryQx.h"
#include "engine/global/src/core/zkRing.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SHierarchy.h"

#include <cstring>
#include <new>

namespace {

// The morphed positions of the mesh being prepared; one mesh uses it at a time.
zkVector3 sharedMorphBuffer[ShaderSkinMesh::kSharedMorphVerts];

// Copies raw bytes, so T must be trivially copyable. The result belongs to the caller, who
// releases it with zkFree.
template <typename T>
T* CopyArray(const T* source, size_t count)
{
    if (count == 0 || source == nullptr)
        return nullptr;
    auto* copy = static_cast<T*>(zkMalloc(sizeof(T) * count, 32));
    std::memcpy(copy, source, sizeof(T) * count);
    return copy;
}

// Frees every element of a ring (after `release` has freed what it holds) and empties the ring.
template <typename T, typename F>
void FreeRing(T*& last, F release)
{
    T* entry = zkRingGetStart(last);
    while (entry != nullptr) {
        // The successor is read before the entry is freed. Comparing with `last` ends the walk,
        // since the last entry of a ring links back to the first.
        T* next = entry == last ? nullptr : entry->next;
        release(*entry);
        zkFree(entry);
        entry = next;
    }
    last = nullptr;
}

} // namespace

GLSkinMesh::~GLSkinMesh() = default;

ShaderSkinMesh::ShaderSkinMesh() = default;

// pModel is left alone, as the mesh does not own it. numPackets must still hold the count that
// stitchArray was made with, because it bounds the loop that frees the rows.
ShaderSkinMesh::~ShaderSkinMesh()
{
    zkFree(morphNumDeltas);
    zkFree(morphData);
    zkFree(morphIDs);
    FreeRing(boneMaps, [](BoneMapList& entry) {
        // The map was built by placement new in zkMalloc memory, so its destructor is run by hand
        // before the raw block is freed.
        entry.boneMap->~BoneMap();
        zkFree(entry.boneMap);
    });
    zkFree(tempNormals);
    zkFree(tempMatrices);
    FreeRing(skinPairs, [](SkinPairList& entry) { zkFree(entry.pairs); });
    if (stitchArray != nullptr)
        for (int i = 0; i < numPackets; ++i)
            zkFree(stitchArray[i]);
    zkFree(stitchArray);
    zkFree(stitchLengths);
    zkFree(softwareVertices);
}

void ShaderSkinMesh::SetSoftwareVertices(int count, const SkinVertex* vertices)
{
    zkFree(softwareVertices);
    numSoftwareVerts = count > 0 ? count : 0;
    softwareVertices = CopyArray(vertices, static_cast<size_t>(numSoftwareVerts));
}

// An empty list still gets an entry, with null pairs, so the ring keeps one entry per call in call
// order.
void ShaderSkinMesh::AppendSkinPairList(u32 count, const SkinPair* pairs)
{
    auto* entry = static_cast<SkinPairList*>(zkMalloc(sizeof(SkinPairList)));
    entry->num = count;
    entry->pairs = count != 0 ? CopyArray(pairs, count) : nullptr;
    zkRingAddEnd(skinPairs, entry);
}

// The first call with a positive packetCount fixes the number of packets; later values are
// ignored. After a first call with 4, a packet index of 4 is dropped. A second call for the same
// packet replaces its indices.
void ShaderSkinMesh::AppendStitchingInfo(int packetIndex, int packetCount, int indexCount, const u8* indices)
{
    if (stitchArray == nullptr && packetCount > 0) {
        numPackets = packetCount;
        stitchArray = static_cast<u8**>(zkMalloc(sizeof(u8*) * static_cast<size_t>(packetCount)));
        stitchLengths = static_cast<int*>(zkMalloc(sizeof(int) * static_cast<size_t>(packetCount)));
        // Every row starts out null, so packets that never receive indices can still be freed and
        // replaced like the others.
        for (int i = 0; i < packetCount; ++i) {
            stitchArray[i] = nullptr;
            stitchLengths[i] = 0;
        }
    }
    if (indexCount > 0 && packetIndex >= 0 && packetIndex < numPackets) {
        zkFree(stitchArray[packetIndex]);
        stitchArray[packetIndex] = CopyArray(indices, static_cast<size_t>(indexCount));
        stitchLengths[packetIndex] = indexCount;
    }
}

// Copies numMorphs ids, so changing numMorphs afterwards would leave the array with the wrong
// length.
void ShaderSkinMesh::SetMorphIDs(const u32* ids)
{
    zkFree(morphIDs);
    morphIDs = CopyArray(ids, static_cast<size_t>(numMorphs));
}

// ApplyMorphs steps through morphData by these counts, so their sum must not exceed the number of
// deltas given to SetMorphDeltas.
void ShaderSkinMesh::SetMorphNumDeltas(const u32* counts)
{
    zkFree(morphNumDeltas);
    morphNumDeltas = CopyArray(counts, static_cast<size_t>(numMorphs));
}

void ShaderSkinMesh::SetMorphDeltas(u32 count, const MorphDelta* deltas)
{
    zkFree(morphData);
    // Cleared before the early return, so that a count of 0 does not leave a pointer to the freed
    // block.
    morphData = nullptr;
    numMorphDeltas = count;
    if (count == 0)
        return;
    const u32 size = static_cast<u32>(sizeof(MorphDelta)) * count;
    // The virtual-memory heap when it has room to spare, else the main heap.
    morphData = zkVirtualLargestBlock() >= size + 256
                    ? static_cast<MorphDelta*>(zkVirtualAlloc(size, false))
                    : static_cast<MorphDelta*>(zkMalloc(size, 32));
    std::memcpy(morphData, deltas, size);
}

ShaderSkinMesh::BoneMap* ShaderSkinMesh::AppendBoneMap()
{
    auto* map = new (zkMalloc(sizeof(BoneMap))) BoneMap();
    auto* entry = static_cast<BoneMapList*>(zkMalloc(sizeof(BoneMapList)));
    entry->boneMap = map;
    zkRingAddEnd(boneMaps, entry);
    return map;
}

// Nothing to link: Pose looks each bone up by its id on every call.
void ShaderSkinMesh::ConnectToPose(cPoseAccumulator*) {}

// Only bones present in boneMatrices get a pose, and a bone that the skeleton lacks keeps the pose
// it had before.
void ShaderSkinMesh::Pose(const cPoseAccumulator& pose)
{
    const cSHierarchy* skeleton = pose.GetSkeleton();
    for (s32 i = 0; i < pose.GetNumNodes(); ++i) {
        const u32 bone = skeleton->GetNodeID(i);
        zkMatrix4* rest = nullptr;
        if (!boneMatrices.Find(bone, &rest))
            continue;
        zkMatrix4 m;
        zkMultMatrices(m, *rest, *pose.GetNodeMatrix(i));
        // Add hands back the matrix already held for this bone, if there is one. Overwriting it
        // lets later frames replace the first pose.
        zkMatrix4* existing = poseMatrices.Add(bone, m);
        if (existing != nullptr)
            *existing = m;
    }
    // morphWeights has kMaxMorphs elements, so numMorphs must not exceed 8.
    for (int i = 0; i < numMorphs; ++i)
        morphWeights[i] = pose.GetMorphWeight(i);
}

// Each morphed position is the rest position plus the sum of weight times delta. A rest x of 2
// with deltas 4 and 8 at weights 0.5 and 0.25 gives 2 + 2 + 2 = 6. With morphs present,
// numSoftwareVerts must not exceed kSharedMorphVerts, and each delta index must lie below
// numSoftwareVerts.
void ShaderSkinMesh::ApplyMorphs()
{
    if (numMorphs == 0) {
        morphBuffer = nullptr;
        return;
    }
    morphBuffer = sharedMorphBuffer;
    for (int v = 0; v < numSoftwareVerts; ++v)
        morphBuffer[v] = softwareVertices[v].position;
    const MorphDelta* delta = morphData;
    for (int k = 0; k < numMorphs; ++k) {
        const f32 w = morphWeights[k];
        if (w > 0.0f)
            for (u32 d = 0; d < morphNumDeltas[k]; ++d) {
                zkVector3& p = morphBuffer[delta[d].index];
                p.x += w * delta[d].delta.x;
                p.y += w * delta[d].delta.y;
                p.z += w * delta[d].delta.z;
            }
        // Advances even when the morph was skipped for its weight, because the deltas lie back to
        // back. With counts 3 and 5, the second morph starts at delta 3 whatever the first one's
        // weight.
        delta += morphNumDeltas[k];
    }
}

void ShaderSkinMesh::PrepareToRender(u32 program, const zkMatrix4* reflection)
{
    if (pModel == nullptr)
        return;
    // User data from an earlier frame lives in frame memory, so the old pointers are dropped
    // before new blocks are attached.
    for (u32 i = 0; i < pModel->numPackets; ++i)
        pModel->packets[i].userData = nullptr;
    // Morphing has to come before skinning, which starts from the morphed positions. The pointer
    // is cleared afterwards because the next mesh overwrites the shared buffer.
    ApplyMorphs();
    AttachSkinData(program, reflection);
    morphBuffer = nullptr;
}

// The result points at the stored matrix, so a later Pose or SetPoseMatrices changes what it
// shows.
const zkMatrix4* ShaderSkinMesh::GetPoseMatrix(u32 boneID)
{
    zkMatrix4* m = nullptr;
    return poseMatrices.Find(boneID, &m) ? m : nullptr;
}

u32 ShaderSkinMesh::GetNumPoseMatrices()
{
    return poseMatrices.CountElements();
}

u32 ShaderSkinMesh::GetPoseMatrices(GLSkinMeshMatrix* out, u32 capacity)
{
    // Carries the output position through the tree walk. Once `out` is full the walk goes on
    // without writing: 5 matrices with a capacity of 3 give 3.
    struct Writer {
        GLSkinMeshMatrix* out;
        u32 capacity;
        u32 written;
        void Write(const u32& bone, zkMatrix4* m)
        {
            if (written < capacity)
                out[written++] = GLSkinMeshMatrix{bone, *m};
        }
    } writer{out, capacity, 0};
    poseMatrices.Walk(&writer, &Writer::Write);
    return writer.written;
}

// If a bone is listed twice, the later entry wins.
void ShaderSkinMesh::SetPoseMatrices(u32 count, const GLSkinMeshMatrix* matrices)
{
    for (u32 i = 0; i < count; ++i) {
        if (!boneMatrices.Find(matrices[i].boneID))
            continue;
        zkMatrix4* existing = poseMatrices.Add(matrices[i].boneID, matrices[i].matrix);
        if (existing != nullptr)
            *existing = matrices[i].matrix;
    }
}

// Called by the walk in MakeUserData once per bone; m_Bone must point at an unfilled record and is
// moved on to the next.
void ShaderSkinMesh::CopyUserData(const u32& boneID, u32* boneIndex)
{
    // Each bone takes three registers, one per matrix row: index 0 gives -96, index 1 gives -93.
    // The cast to signed comes first because small indices give negative results.
    m_Bone->reg = 3 * static_cast<s32>(*boneIndex) - 96;
    zkMatrix4 pose;
    if (const zkMatrix4* m = GetPoseMatrix(boneID))
        pose = *m;
    else
        pose.SetIdentity();
    // Rows and columns are swapped, so mat[0][3] comes from e2[3][0]. The e2[c][3] elements are
    // not stored.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m_Bone->mat[r][c] = pose.e2[c][r];
    ++m_Bone;
}

GLUserBlock* ShaderSkinMesh::MakeUserData(BoneMap& boneMap)
{
    const u32 n = boneMap.CountElements();
    // Four bytes for the count plus 52 per bone: three bones need 160 bytes.
    GLUserBlock* block = glUserAlloc(GLUD_Skin, 4 + static_cast<u32>(sizeof(GLSkinUserData)) * n, false);
    if (block == nullptr)
        return nullptr;
    auto* payload = static_cast<u8*>(glUserGetData(block));
    std::memcpy(payload, &n, 4);
    // The walk passes only the bone id and its index, so the write position travels in this
    // member. It is valid only during the walk.
    m_Bone = reinterpret_cast<GLSkinUserData*>(payload + 4);
    boneMap.Walk(this, &ShaderSkinMesh::CopyUserData);
    m_Bone = nullptr;
    return block;
}
