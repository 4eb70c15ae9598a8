// The back end's skinning: software deformation of the software-skinned packets, the bone slots of the
// hardware-skinned packets' display lists, the skin user data, and the mesh built from a model's skin data.
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkRing.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/ShaderSkinMesh.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "platform/os/OS.h"

#include <cstring>
#include <vector>

namespace {

// Gathers the pose matrices into the mesh's work space by bone index.
struct TempMatrixCopier {
    // The array needs one entry for each index the walked map can yield; the loader's check keeps
    // those indices below the map's element count.
    zkMatrix4* m_TempMatrices;
    ShaderSkinMesh* m_Mesh;

    // The map's value, not its key, picks the slot. A bone without a pose gets the identity,
    // because the slots come from zkMalloc and would otherwise hold stale or unset numbers.
    void CopyMatrix(const u32& boneID, u32* boneIndex)
    {
        if (const zkMatrix4* pose = m_Mesh->GetPoseMatrix(boneID))
            m_TempMatrices[*boneIndex] = *pose;
        else
            m_TempMatrices[*boneIndex].SetIdentity();
    }
};

// The first map is the one software skinning deforms with; callers test for null, which stands for
// a mesh without bone maps.
ShaderSkinMesh::BoneMapList* FirstBoneMap(const ShaderSkinMesh& mesh)
{
    return zkRingGetStart(mesh.boneMaps);
}

// Bytes from one vertex's matrix-index byte to the next in a stitched list: the byte and a 16-bit index for every
// other stream.
u32 StitchStride(const glModelPacket& packet)
{
    // With four streams this is 1 + 2 * 3 = 7 bytes. Zero streams would wrap the subtraction, so
    // the loader's check refuses such a packet before asking for its stride.
    return 1u + 2u * (packet.numStreams - 1u);
}
constexpr u32 kFirstMatrixByte = 3; // after the draw command and the vertex count

} // namespace

// The choice between the two skinning paths is carried per packet in its raster state, so one
// model can mix both kinds.
bool ShaderSkinMesh::IsHardwareSkinned(const glModelPacket& packet)
{
    return glGetRasterState(packet.state.raster, GLS_SolidOffset) == 1;
}

// Deforms the software vertices with the current pose, then points the model's packets at the
// result. The packets are changed in place, so the model shows the pose of the latest call.
void ShaderSkinMesh::AttachSkinData(u32 program, const zkMatrix4* reflection)
{
    BoneMapList* first = FirstBoneMap(*this);
    const u32 n = first != nullptr ? first->boneMap->CountElements() : 0;
    zkVector3* positions = nullptr;
    zkVector3* normals = nullptr;
    // Without a first bone map both arrays stay null and the packet loop leaves the streams as
    // they are.
    if (n != 0) {
        // Allocated on the first call and reused later with the same size, so the first bone map
        // must not grow once this has run.
        if (tempMatrices == nullptr) {
            tempMatrices = static_cast<zkMatrix4*>(zkMalloc(sizeof(zkMatrix4) * n, 8));
            numTempMatrices = n;
        }
        const u32 bytes = static_cast<u32>(numSoftwareVerts) * 12u;
        positions = static_cast<zkVector3*>(glFrameAlloc(bytes, GLM_VertexData));
        normals = static_cast<zkVector3*>(glFrameAlloc(bytes, GLM_VertexData));
        // The loop below adds into these arrays, so they must start at zero. A vertex that no pair
        // names stays at the origin.
        std::memset(positions, 0, bytes);
        std::memset(normals, 0, bytes);
        TempMatrixCopier copier{tempMatrices, this};
        first->boneMap->Walk(&copier, &TempMatrixCopier::CopyMatrix);

        SkinPairList* list = zkRingGetStart(skinPairs);
        // The lists carry no bone number: the k-th list in the ring is deformed by matrix k.
        // Reordering or dropping a list would therefore move vertices with the wrong bone.
        for (u32 k = 0; list != nullptr; ++k) {
            const zkMatrix4& m = tempMatrices[k];
            for (u32 i = 0; i < list->num; ++i) {
                const SkinPair& pair = list->pairs[i];
                const u32 v = pair.vertexIndex;
                // A weight of 65535 becomes 1.0. The weights are not normalised here, so a vertex
                // keeps its full size when its pairs add up to 65535.
                const f32 w = pair.vertexWeight / 65535.0f;
                // Morphed positions replace the rest positions when a morph buffer exists; the
                // normals still come from the unmorphed vertex.
                const zkVector3& p = morphBuffer != nullptr ? morphBuffer[v] : softwareVertices[v].position;
                const s8* packed = softwareVertices[v].packed_normal;
                zkVector3 normal;
                // The packed normal has six fraction bits: 64 becomes 1.0 and -32 becomes -0.5.
                normal.Set(packed[0] / 64.0f, packed[1] / 64.0f, packed[2] / 64.0f);
                zkVector3 tp;
                zkVector3 tn;
                zkMultPosVectorMatrix(tp, p, m);
                zkMultDirVectorMatrix(tn, normal, m);
                // A vertex shared by two bones at half weight each, moved to x = 2 by one and x =
                // 4 by the other, ends near x = 3. Blended normals are summed in the same way and
                // are not brought back to unit length.
                positions[v].x += w * tp.x;
                positions[v].y += w * tp.y;
                positions[v].z += w * tp.z;
                normals[v].x += w * tn.x;
                normals[v].y += w * tn.y;
                normals[v].z += w * tn.z;
            }
            // The ring closes on itself, so the end has to be tested before following next, or the
            // walk would start over.
            list = zkRingIsEnd(skinPairs, list) ? nullptr : list->next;
        }
        // The graphics processor reads main memory, not the processor's cache. Both ranges are
        // queued without waiting, and the single sync afterwards waits for the two together.
        DCFlushRangeNoSync(positions, bytes);
        DCFlushRangeNoSync(normals, bytes);
        PPCSync();
    }

    // The packets share one matrix: the identity, or a newly allocated handle holding the
    // reflection when one is given.
    u32 matrix = glGetIdentityMatrix();
    if (reflection != nullptr) {
        matrix = glAllocMatrix();
        if (matrix != GL_INVALID_MATRIX)
            glSetMatrix(matrix, *reflection);
    }

    // Packets take the bone maps in turn, starting after the first (the first itself when it is alone).
    BoneMapList* entry = first != nullptr ? first->next : nullptr;
    for (u32 i = 0; i < pModel->numPackets; ++i) {
        glModelPacket& packet = pModel->packets[i];
        packet.state.matrix = matrix;
        // 0xFFFFFFFF means that the packets keep the programs they have.
        if (program != 0xFFFFFFFFu)
            packet.state.program = program;
        if (IsHardwareSkinned(packet)) {
            if (entry != nullptr)
                glUserAttach(MakeUserData(*entry->boneMap), &packet, false);
        } else if (positions != nullptr) {
            // The deformed arrays hold three floats per vertex, so the normal stream's stride
            // becomes 12 in place of that of its former format.
            packet.streams[0].address = positions;
            packet.streams[1].address = normals;
            packet.streams[1].stride = 12;
        }
        // Software packets use up a turn too. With maps A, B and C, packets 0, 1 and 2 are paired
        // with B, C and A, whichever of them are hardware-skinned.
        if (entry != nullptr)
            entry = entry->next;
    }
}

// Writes the matrix slots into the display lists themselves. It does no range checks of its own on
// the bone indices or list lengths, so Check must have passed first.
void ShaderSkinMesh::StitchModel()
{
    for (u32 i = 0; i < pModel->numPackets && static_cast<int>(i) < numPackets; ++i) {
        const glModelPacket& packet = pModel->packets[i];
        if (!IsHardwareSkinned(packet))
            continue;
        DisplayList* dl = dlGetStruct(packet.indexBuffer);
        // 0xFF in the first matrix byte marks a list still waiting for its slots; a list with
        // another value there is left untouched.
        if (dl == nullptr || dl->size <= kFirstMatrixByte || dl->list[kFirstMatrixByte] != 0xFF)
            continue;
        const u32 stride = StitchStride(packet);
        // A position matrix fills three rows of matrix memory, so slots step by 3, and the +1
        // keeps clear of GX_PNMTX0, which holds the model-view. Bone 0 gives 3 and bone 2 gives 9.
        // With a stride of 7, vertex 2's byte is at 3 + 14 = 17.
        for (u32 j = 0; j < packet.numVertices; ++j)
            dl->list[kFirstMatrixByte + j * stride] = static_cast<u8>((stitchArray[i][j] + 1) * 3);
        DCStoreRangeNoSync(dl->list, dl->size);
    }
    // One wait covers the stores queued for the lists in the loop.
    PPCSync();
}

// ---------------------------------------------------------------------------------------------------------------
// The mesh from skin data, as the model loader keeps it (payload fields in host order); every count and index is
// checked before the mesh is built, and a malformed skin builds nothing.

namespace {

// A 4-byte bone ID followed by sixteen floats.
constexpr u32 kBoneMatrixRecord = 68;
constexpr u32 kBoneMapRecord = 8;
// Three floats of offset and a signed 32-bit vertex index.
constexpr u32 kMorphDeltaRecord = 16;
// Three floats of position and four bytes of packed normal.
constexpr u32 kVertexRecord = 16;
constexpr u32 kPairRecord = 4;

// Payload fields of the skin children: host byte order in the inventory's copy (chunk headers stay big-endian
// and are read by the chunk walk). Fields may lie at any alignment.
template <typename T>
T SkinField(const u8* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}
u32 SkinU32(const u8* p)
{
    return SkinField<u32>(p);
}
s32 SkinS32(const u8* p)
{
    return SkinField<s32>(p);
}
f32 SkinF32(const u8* p)
{
    return SkinField<f32>(p);
}
u16 SkinU16(const u8* p)
{
    return SkinField<u16>(p);
}

// Returns null so that a caller can report the reason, drop the partly built mesh and leave in one
// statement.
GLSkinMesh* Reject(ShaderSkinMesh* mesh, const char* why)
{
    zkPrintf("Error: skin data rejected: %s\n", why);
    glDeleteObject(mesh);
    return nullptr;
}

// Reads 64 bytes without a size check; the caller has already made sure of whole records.
zkMatrix4 ReadMatrix(const u8* p)
{
    zkMatrix4 m;
    for (int i = 0; i < 16; ++i)
        m.e[i] = SkinF32(p + 4 * i);
    return m;
}

// Reads one child into the mesh; null when it is well formed, else what is wrong with it.
const char* ReadChild(ShaderSkinMesh& mesh, const zkChunk& c)
{
    const u8* p = c.mpData;
    const u32 size = c.DataSize();
    switch (c.Type()) {
    case GLG_SKIN_BONES:
        if (size % kBoneMatrixRecord != 0)
            return "bone matrices are not whole records";
        for (u32 off = 0; off < size; off += kBoneMatrixRecord) {
            zkMatrix4 inverse;
            // The mesh keeps the inverse, not the matrix as it stands in the chunk.
            zkInvertMatrix(inverse, ReadMatrix(p + off + 4));
            zkMatrix4* existing = mesh.boneMatrices.Add(SkinU32(p + off), inverse);
            // Add hands back the entry already present for a repeated bone ID, so the last record
            // wins.
            if (existing != nullptr)
                *existing = inverse;
        }
        return nullptr;
    case GLG_SKIN_BONEMAP: {
        if (size % kBoneMapRecord != 0)
            return "a bone map is not whole records";
        // One map per chunk, in chunk order. That order matters: the first map drives software
        // skinning and the later ones are dealt out to packets.
        ShaderSkinMesh::BoneMap* map = mesh.AppendBoneMap();
        for (u32 off = 0; off < size; off += kBoneMapRecord) {
            const u32 value = SkinU32(p + off + 4);
            u32* existing = map->Add(SkinU32(p + off), value);
            if (existing != nullptr)
                *existing = value;
        }
        return nullptr;
    }
    case GLG_SKIN_MORPHS: {
        // The layout is k, the base vertex count, k IDs, k delta counts, the delta total and the
        // deltas. For k = 2 the IDs start at byte 8, the counts at 16, the total at 24 and the
        // deltas at 28.
        if (size < 8)
            return "the morph chunk is truncated";
        const u32 k = SkinU32(p);
        // Bounding k here also keeps 12 + 8 * k from overflowing in the next test.
        if (k > ShaderSkinMesh::kMaxMorphs)
            return "more than 8 morphs";
        if (size < 12 + 8 * k)
            return "the morph chunk is truncated";
        const u32 total = SkinU32(p + 8 + 8 * k);
        // Dividing the space left, rather than multiplying the total, keeps a huge total from
        // wrapping past the test. A 60-byte chunk with k = 2 has room for (60 - 28) / 16 = 2
        // deltas.
        if (total > (size - 12 - 8 * k) / kMorphDeltaRecord)
            return "the morph deltas run past their chunk";
        std::vector<u32> ids(k), counts(k);
        // 64 bits wide, so that counts which wrap in 32 bits cannot appear to match the total.
        u64 sum = 0;
        for (u32 i = 0; i < k; ++i) {
            ids[i] = SkinU32(p + 8 + 4 * i);
            counts[i] = SkinU32(p + 8 + 4 * k + 4 * i);
            sum += counts[i];
        }
        if (sum != total)
            return "the morphs' delta counts do not add up to the delta total";
        std::vector<MorphDelta> deltas(total);
        const u8* d = p + 12 + 8 * k;
        for (u32 i = 0; i < total; ++i, d += kMorphDeltaRecord) {
            deltas[i].delta.Set(SkinF32(d), SkinF32(d + 4), SkinF32(d + 8));
            deltas[i].index = SkinS32(d + 12);
        }
        // Set ahead of the setters, since the ID and count arrays are handed over as bare pointers
        // without a length.
        mesh.numMorphs = static_cast<int>(k);
        mesh.numBaseVerts = SkinS32(p + 4);
        mesh.SetMorphIDs(ids.data());
        mesh.SetMorphNumDeltas(counts.data());
        mesh.SetMorphDeltas(total, deltas.data());
        return nullptr;
    }
    case GLG_SKIN_VERTICES: {
        if (size % kVertexRecord != 0)
            return "software vertices are not whole records";
        std::vector<SkinVertex> vertices(size / kVertexRecord);
        for (u32 i = 0; i < vertices.size(); ++i) {
            const u8* v = p + i * kVertexRecord;
            vertices[i].position.Set(SkinF32(v), SkinF32(v + 4), SkinF32(v + 8));
            std::memcpy(vertices[i].packed_normal, v + 12, 4);
        }
        mesh.SetSoftwareVertices(static_cast<int>(vertices.size()), vertices.data());
        return nullptr;
    }
    case GLG_SKIN_PAIRS: {
        if (size % kPairRecord != 0)
            return "skin pairs are not whole records";
        std::vector<SkinPair> pairs(size / kPairRecord);
        for (u32 i = 0; i < pairs.size(); ++i)
            pairs[i] = SkinPair{SkinU16(p + i * kPairRecord), SkinU16(p + i * kPairRecord + 2)};
        // An empty chunk still appends a list, which keeps the later lists lined up with their
        // bone indices.
        mesh.AppendSkinPairList(static_cast<u32>(pairs.size()), pairs.data());
        return nullptr;
    }
    case GLG_SKIN_STITCH: {
        if (size < 8)
            return "the stitching chunk is truncated";
        const u32 count = SkinU32(p);
        const u32 index = SkinU32(p + 4);
        if (count == 0 || index >= count || count > 0xFFFF)
            return "stitching names a packet out of range";
        // The first stitching chunk fixes the packet count; a later one with another count would
        // index the arrays by a different size.
        if (mesh.stitchArray != nullptr && static_cast<int>(count) != mesh.numPackets)
            return "stitching chunks disagree on the packet count";
        // After the two header words comes one bone index byte per vertex.
        mesh.AppendStitchingInfo(static_cast<int>(index), static_cast<int>(count), static_cast<int>(size - 8),
                                 p + 8);
        return nullptr;
    }
    default:
        return nullptr; // not used by the mesh
    }
}

// Every index the mesh will follow lies inside what it indexes; null when so, else what is wrong.
const char* Check(const ShaderSkinMesh& mesh, const glModel& model)
{
    const u32 verts = static_cast<u32>(mesh.numSoftwareVerts);
    if (mesh.numMorphs > 0 && mesh.numSoftwareVerts > ShaderSkinMesh::kSharedMorphVerts)
        return "a morphing mesh has more than 3072 software vertices";
    for (u32 i = 0; i < mesh.numMorphDeltas; ++i)
        if (mesh.morphData[i].index < 0 || static_cast<u32>(mesh.morphData[i].index) >= verts)
            return "a morph delta names a vertex out of range";

    const ShaderSkinMesh::BoneMapList* first = FirstBoneMap(mesh);
    const u32 n = first != nullptr ? first->boneMap->CountElements() : 0;
    struct IndexCheck {
        u32 limit;
        bool ok;
        // The flag can go from true to false but not back, so one bad index anywhere in the map is
        // remembered.
        void Visit(const u32&, u32* index) { ok = ok && *index < limit; }
    } indices{n, true};
    if (first != nullptr)
        first->boneMap->Walk(&indices, &IndexCheck::Visit);
    // The matrix array has n entries: with three bones, indices 0 to 2 pass and 3 is refused.
    if (!indices.ok)
        return "the first bone map has a bone index beyond its size";

    u32 lists = 0;
    for (ShaderSkinMesh::SkinPairList* list = zkRingGetStart(mesh.skinPairs); list != nullptr;
         list = zkRingIsEnd(mesh.skinPairs, list) ? nullptr : list->next) {
        ++lists;
        for (u32 i = 0; i < list->num; ++i)
            if (list->pairs[i].vertexIndex >= verts)
                return "a skin pair names a vertex out of range";
    }
    // List k reads matrix k, so a surplus list would read past the matrix array.
    if (lists > n)
        return "more skin pair lists than bones in the first bone map";

    for (u32 i = 0; i < model.numPackets; ++i) {
        const glModelPacket& packet = model.packets[i];
        if (ShaderSkinMesh::IsHardwareSkinned(packet)) {
            // The order of the tests matters: the array and the packet index are checked before
            // the entry is read.
            if (mesh.stitchArray == nullptr || static_cast<int>(i) >= mesh.numPackets ||
                mesh.stitchArray[i] == nullptr || mesh.stitchLengths[i] < packet.numVertices)
                return "a hardware-skinned packet has no stitching for every vertex";
            for (int j = 0; j < packet.numVertices; ++j)
                if (mesh.stitchArray[i][j] > ShaderSkinMesh::kMaxStitchBone)
                    return "a stitched bone index is beyond the graphics processor's matrix slots";
            if (packet.numStreams == 0)
                return "a hardware-skinned packet has no streams";
            const DisplayList* dl = dlGetStruct(packet.indexBuffer);
            // This is the offset of the last byte stitching writes. Four vertices at stride 7
            // reach 3 + 21 = 24, so the list needs at least 25 bytes.
            if (dl != nullptr && packet.numVertices > 0 &&
                kFirstMatrixByte + (packet.numVertices - 1u) * StitchStride(packet) >= dl->size)
                return "a stitched display list is shorter than its vertices";
        } else {
            if (n == 0)
                return "software-skinned packets without a first bone map";
            // AttachSkinData overwrites streams 0 and 1 without looking at the stream count.
            if (packet.numStreams < 2 || packet.streams == nullptr)
                return "a software-skinned packet lacks its position and normal streams";
            // Its vertices are drawn from the deformed arrays, which hold the skin's vertices only.
            const u16* drawn = dlGetIndices(packet.indexBuffer);
            // Without an index list the vertices are drawn in order from 0, so comparing the
            // counts is enough; otherwise each index is tested below.
            if (drawn == nullptr && packet.numVertices > verts)
                return "a software-skinned packet draws more vertices than the skin has";
            for (u32 j = 0; drawn != nullptr && j < packet.numVertices; ++j)
                if (drawn[j] >= verts)
                    return "a software-skinned packet draws a vertex the skin does not have";
        }
    }
    return nullptr;
}

} // namespace

// The mesh keeps a pointer to the model and changes its packets and display lists, so the model
// must outlive the mesh's use.
GLSkinMesh* glx_MakeSkinMesh(void* skinData, glModel* model)
{
    if (skinData == nullptr || model == nullptr)
        return Reject(nullptr, skinData == nullptr ? "no skin data" : "no model");
    zkChunk container;
    // The length comes from the container's own header, whose size field at byte 4 is big-endian
    // even though the payload is in host order.
    zkChunkWalk outer(skinData, zkChunk::kHeaderSize + ReadBE32(static_cast<u8*>(skinData) + 4), "skin data");
    if (!outer.Next(&container) || container.Type() != GLG_SKIN)
        return Reject(nullptr, "not a skin container");

    auto* mesh = glNewObject<ShaderSkinMesh>();
    mesh->pModel = model;
    zkChunkWalk walk(container, "skin data");
    zkChunk child;
    while (walk.Next(&child))
        if (const char* why = ReadChild(*mesh, child))
            return Reject(mesh, why);
    // The loop also ends when the walk meets a damaged chunk, so running out of children does not
    // by itself mean success.
    if (walk.Damaged())
        return Reject(mesh, "a damaged chunk");
    // Runs after the last child because the checks compare chunks with one another, such as pairs
    // against vertices, and these may arrive in different orders. It must also come before
    // stitching, which writes to the display lists.
    if (const char* why = Check(*mesh, *model))
        return Reject(mesh, why);
    mesh->StitchModel();
    return mesh;
}
