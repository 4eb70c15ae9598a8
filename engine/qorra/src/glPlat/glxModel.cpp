// Model file loading: a checking pass over the whole file, then a building pass that cannot fail.
#include "engine/qorra/src/glPlat/glxModel.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkMemoryQx.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Turns a big-endian model file into models in render memory, registered with the inventory.
// glplatLoadModel builds the path, glxLoadModelFromDisk reads the file, and glxLoadModelFromMemory
// does the rest: CollectBundles finds the bundles, CheckBundle verifies each one and ResourceNeed
// sums their demand before BuildBundle makes the first allocation. BuildBundle repeats none of the
// range checks, so a field it starts to use must first be verified in CheckBundle. What it keeps
// is copied, so the file block can be freed afterwards.
constexpr u32 kTransfer = 524288;

// When set, a model whose id is already known is still built and returned, but the inventory keeps
// its present entry.
bool glIgnoreDuplicateModels = false;
const zkVirtualMemoryHooks kEngineHeap = {zkVirtualAlloc, zkVirtualFree, zkVirtualLargestBlock, zkVirtualTotalFree};
const zkVirtualMemoryHooks* s_skinHeap = &kEngineHeap;

// Bytes swapped together in a stream's vertices, by stream kind and stride: 1 means none.
u32 SwapUnit(u32 id, u32 stride)
{
    // A wrong unit scrambles the data: three floats (stride 12) swap by 4, three 16-bit values
    // (stride 6) by 2, and other strides of these kinds are left as bytes.
    switch (id) {
    case GLStream_Position:
    case GLStream_Normal:
    case GLStream_BasisS:
    case GLStream_BasisT:
    case GLStream_BasisSxT: return stride == 12 ? 4 : stride == 6 ? 2 : 1;
    case GLStream_Colour:
    case GLStream_Indices: return 1;
    case GLStream_Weights:
    case GLStream_Position4: return 4;
    default: return 2; // texture coordinates: 16-bit fixed point
    }
}

// Reverses unconditionally, which gives host order only on a little-endian host; a second call on
// the same bytes undoes the first.
void Swap(u8* p, u32 unit)
{
    std::reverse(p, p + unit);
}

// The six basic chunks and the rest of one bundle chunk, found while checking.
struct Bundle {
    // These point into the caller's file block, so a Bundle must not outlive it.
    zkChunk basic[6];
    bool have[6] = {};
    std::vector<zkChunk> extras; // skin, texture and vertex animations, material lists, in file order
    u32 models = 0, packets = 0, streams = 0, matrices = 0;
    std::vector<u32> vertexCount; // per stream descriptor: vertices it must hold (largest need over its packets)
};
// Slots count up from GLG_MATRICES, so the kSlot names below must keep the order of the chunk
// types; a type outside the range gives -1.
int BasicSlot(u32 type)
{
    return type >= GLG_MATRICES && type <= GLG_INDICES ? static_cast<int>(type - GLG_MATRICES) : -1;
}
enum { kSlotMatrices, kSlotModels, kSlotPackets, kSlotStreams, kSlotVertices, kSlotIndices };

struct Checker {
    const char* what;
    bool Fail(const char* why, u32 value = 0)
    {
        zkPrintf("Error: %s: %s (%u); the file is not loaded\n", what, why, value);
        return false;
    }
};

bool CheckSkin(const zkChunk& skin, Checker& c)
{
    // CopySkin reserves 32 bytes of padding per chunk; an exponent of 6 would mean 64-byte
    // alignment and could push data past its block.
    if (zkChunk::AlignExponent(skin.m_ID) > 5)
        return c.Fail("skin data asks for an alignment above 32 bytes", zkChunk::AlignExponent(skin.m_ID));
    zkChunkWalk walk(skin, c.what);
    zkChunk child;
    while (walk.Next(&child)) {
        const u32 n = child.DataSize();
        const u8* p = child.mpData;
        if (zkChunk::AlignExponent(child.m_ID) > 5 || child.IsContainer())
            return c.Fail("skin data holds a container or an alignment above 32 bytes", child.m_ID);
        switch (child.Type()) {
        case GLG_SKIN_BONES:
            if (n % 68 != 0)
                return c.Fail("bone matrices are not whole 68-byte records", n);
            break;
        case GLG_SKIN_BONEMAP:
            if (n % 8 != 0)
                return c.Fail("a bone map is not whole 8-byte pairs", n);
            break;
        case GLG_SKIN_VERTICES:
            if (n % 16 != 0)
                return c.Fail("skin vertices are not whole 16-byte records", n);
            break;
        case GLG_SKIN_PAIRS:
            if (n % 4 != 0)
                return c.Fail("skin pairs are not whole 4-byte records", n);
            break;
        case GLG_SKIN_STITCH:
            // CopySkin swaps two 4-byte counts without looking at the size, so both must be there.
            if (n < 8)
                return c.Fail("stitching information is shorter than its counts", n);
            break;
        case GLG_SKIN_MORPHS: {
            if (n < 8)
                return c.Fail("morphs are shorter than their counts", n);
            const u64 k = ReadBE32(p);
            // The head is two words, two arrays of k words and the delta total. For k = 2 it takes
            // 28 bytes, with the counts at 16 and 20 and the total at 24; counts 3 and 5 need a
            // total of 8 and 28 + 128 = 156 bytes.
            const u64 head = 8 + 8 * k + 4;
            if (head > n)
                return c.Fail("morph count runs past its chunk", static_cast<u32>(k));
            u64 sum = 0;
            for (u64 i = 0; i < k; ++i)
                sum += ReadBE32(p + 8 + 4 * k + 4 * i);
            const u64 d = ReadBE32(p + 8 + 8 * k);
            if (sum != d || head + 16 * d > n)
                return c.Fail("morph delta counts do not match their deltas", static_cast<u32>(d));
            break;
        }
        default: break; // skipped
        }
    }
    // The loop also ends when a child is damaged, and only this test tells that from a full walk.
    return !walk.Damaged();
}

// Checks one bundle chunk; fills `b` for the building pass.
bool CheckBundle(const zkChunk& bundle, Bundle& b, Checker& c)
{
    zkChunkWalk walk(bundle, c.what);
    zkChunk chunk;
    while (walk.Next(&chunk)) {
        const u32 type = chunk.Type();
        const int slot = BasicSlot(type);
        if (slot >= 0 && !chunk.IsContainer()) {
            if (b.have[slot])
                return c.Fail("a bundle holds a basic chunk twice", type);
            b.basic[slot] = chunk;
            b.have[slot] = true;
        } else if (type == GLG_SKIN || type == GLG_VERTEXANIM) {
            if (!b.have[kSlotModels])
                return c.Fail("skin data or a vertex animation comes before the bundle's models", type);
            if (type == GLG_SKIN && !CheckSkin(chunk, c))
                return false;
            b.extras.push_back(chunk);
        } else if (type == GLG_TEXANIM || type == GLG_MATERIALS) {
            b.extras.push_back(chunk);
        }
    }
    if (walk.Damaged())
        return false;
    // Empty chunks pass but absent ones do not, since the code below reads every slot. A basic
    // type flagged as a container was passed over above and counts as lacking here.
    for (int i = 0; i < 6; ++i)
        if (!b.have[i])
            return c.Fail("a bundle lacks a basic chunk", GLG_MATRICES + static_cast<u32>(i));
    // Whole records only: bytes left over at the end of a chunk are ignored.
    b.models = b.basic[kSlotModels].DataSize() / kGlgModelSize;
    b.packets = b.basic[kSlotPackets].DataSize() / kGlgPacketSize;
    b.streams = b.basic[kSlotStreams].DataSize() / kGlgStreamSize;
    b.matrices = b.basic[kSlotMatrices].DataSize() / kGlgMatrixSize;
    const u32 vertexBytes = b.basic[kSlotVertices].DataSize();
    const u32 indexBytes = b.basic[kSlotIndices].DataSize();
    const u8* models = b.basic[kSlotModels].mpData;
    const u8* packets = b.basic[kSlotPackets].mpData;
    const u8* streams = b.basic[kSlotStreams].mpData;
    const u8* indices = b.basic[kSlotIndices].mpData;
    for (u32 m = 0; m < b.models; ++m) {
        const u8* r = models + m * kGlgModelSize;
        // The offset is in bytes and must fall on a record; 64-bit sums keep a huge count from
        // wrapping back into range.
        const u64 n = ReadBE32(r), first = ReadBE32(r + 12);
        if (first % kGlgPacketSize != 0 || first / kGlgPacketSize + n > b.packets)
            return c.Fail("a model's packets lie outside the packet chunk", m);
    }
    b.vertexCount.assign(b.streams, 0);
    for (u32 i = 0; i < b.packets; ++i) {
        const u8* r = packets + i * kGlgPacketSize;
        const u32 index = ReadBE32(r + 4), numVertices = ReadBE16(r + 8), prim = r[10], numStreams = r[11];
        const u32 streamOffset = ReadBE32(r + 12), matrix = ReadBE32(r + 36);
        if (prim >= GLP_Num)
            return c.Fail("a packet has an unknown primitive", prim);
        if (streamOffset % kGlgStreamSize != 0 || u64(streamOffset / kGlgStreamSize) + numStreams > b.streams)
            return c.Fail("a packet's stream descriptors lie outside their chunk", i);
        if (matrix % kGlgMatrixSize != 0 || matrix / kGlgMatrixSize >= b.matrices)
            return c.Fail("a packet's matrix lies outside the matrix chunk", i);
        // Without indices a packet reads numVertices vertices; with them, as many as its highest
        // index plus one, so indices 0, 7, 3 need 8.
        u32 need = numVertices;
        if (index != kGlgNoIndices) {
            // Checked before the loop below reads the indices from the file.
            if (index % 2 != 0 || u64(index) + 2ull * numVertices > indexBytes)
                return c.Fail("a packet's indices lie outside the index chunk", i);
            need = 0;
            for (u32 v = 0; v < numVertices; ++v)
                need = std::max<u32>(need, ReadBE16(indices + index + 2 * v) + 1u);
        }
        for (u32 s = 0; s < numStreams; ++s) {
            const u32 d = streamOffset / kGlgStreamSize + s;
            // Packets may share a descriptor, so it must satisfy the most demanding one.
            b.vertexCount[d] = std::max(b.vertexCount[d], need);
        }
    }
    for (u32 d = 0; d < b.streams; ++d) {
        const u8* r = streams + d * kGlgStreamSize;
        const u32 address = ReadBE32(r), id = r[4], stride = r[5];
        if (id >= GLStream_Num)
            return c.Fail("a stream descriptor names no stream kind", id);
        if (stride == 0)
            return c.Fail("a stream descriptor has no stride", d);
        // At address 96 with stride 12 and 8 vertices the stream ends at byte 192. A descriptor
        // that no packet uses has a count of 0, yet its address must still not pass the chunk's
        // end because BuildBundle forms a pointer from it.
        if (u64(address) + u64(b.vertexCount[d]) * stride > vertexBytes)
            return c.Fail("a stream's vertices run past the vertex chunk", d);
    }
    for (const zkChunk& e : b.extras) {
        const u32 n = e.DataSize();
        const u8* p = e.mpData;
        if (e.Type() == GLG_TEXANIM) {
            // The size test comes first, so the count is read only when the 16-byte header is
            // there; two textures then need 16 + 16 = 32 bytes.
            if (n < 16 || ReadBE32(p + 4) == 0 || 16 + 8ull * ReadBE32(p + 4) > n)
                return c.Fail("a texture animation's frame count does not fit it", n < 16 ? 0 : ReadBE32(p + 4));
            // BuildTexAnim casts this number straight to the enum.
            if (ReadBE32(p + 8) >= GLAnimMode_Num)
                return c.Fail("a texture animation has an unknown play mode", ReadBE32(p + 8));
        } else if (e.Type() == GLG_VERTEXANIM) {
            if (n < 16)
                return c.Fail("a vertex animation is shorter than its header", n);
            const u64 f = ReadBE32(p + 4), v = ReadBE32(p + 8);
            if (f == 0 || v == 0 || f > 0x7FFFFFFF || v > 0x7FFFFFFF || 16 + 12 * f * v > n)
                return c.Fail("a vertex animation's frames times vertices do not fit it", static_cast<u32>(f));
        } else if (e.Type() == GLG_MATERIALS) {
            if (n < 8 || 8 + 12ull * ReadBE32(p + 4) > n)
                return c.Fail("a material list's entries do not fit it", n);
            const u32 id = ReadBE32(p);
            const u8* model = nullptr;
            // The first model with the id wins, and the packet ranges below are measured against
            // its packet count.
            for (u32 m = 0; m < b.models && model == nullptr; ++m)
                model = ReadBE32(models + m * kGlgModelSize + 4) == id ? models + m * kGlgModelSize : nullptr;
            if (model == nullptr)
                return c.Fail("a material list names no model of its bundle", id);
            for (u32 i = 0; i < ReadBE32(p + 4); ++i) {
                const u8* r = p + 8 + 12 * i;
                if (u64(ReadBE32(r + 4)) + ReadBE32(r + 8) > ReadBE32(model))
                    return c.Fail("a material's packet range lies outside its model", i);
            }
        }
    }
    return true;
}

// Render memory a checked bundle will take (every request rounded up to 32 bytes; display lists and the extra
// stitching descriptors counted for every packet), so that a file asking for more is refused instead of
// exhausting the heap.
u64 ResourceNeed(const Bundle& b)
{
    // Zero counts as one byte because the builders ask for at least one: 0 and 1 give 32, 33 gives
    // 64.
    auto r32 = [](u64 n) { return (std::max<u64>(n, 1) + 31) / 32 * 32; };
    u64 need = r32(u64(b.matrices) * kGlgMatrixSize) + r32(b.basic[kSlotVertices].DataSize()) +
               r32(b.basic[kSlotIndices].DataSize()) + r32(u64(b.streams) * sizeof(glModelStream)) +
               r32(u64(b.packets) * sizeof(glModelPacket)) + r32(u64(b.models) * sizeof(glModel));
    const u8* packets = b.basic[kSlotPackets].mpData;
    for (u32 i = 0; i < b.packets; ++i) {
        const u8* r = packets + i * kGlgPacketSize;
        // The added stream is the stitching descriptor; whether a packet gets one is settled only
        // while building, when the skinned flag is known.
        const u64 streams = r[11] + 1u;
        need += r32(streams * sizeof(glModelStream));
        // An indexed packet of 10 vertices with two streams counts 3 streams of 20 bytes plus 3,
        // so 63 rounded to 64, and a separate block for the record.
        if (ReadBE32(r + 4) != kGlgNoIndices)
            need += r32(u64(ReadBE16(r + 8)) * 2 * streams + 3) + r32(sizeof(DisplayList));
    }
    // Skins are left out because CopySkin takes them from other heaps.
    for (const zkChunk& e : b.extras)
        if (e.Type() == GLG_VERTEXANIM)
            need += r32(12ull * ReadBE32(e.mpData + 4) * ReadBE32(e.mpData + 8));
    return need;
}

// The bundle chunks of a file: the outer container's children, or the top-level chunks.
bool CollectBundles(void* block, u32 size, std::vector<zkChunk>& out, Checker& c)
{
    zkChunkWalk top(block, size, c.what);
    zkChunk first;
    if (!top.Next(&first))
        return top.Damaged() ? false : c.Fail("the file holds no chunk", size);
    // With an outer container, chunks after it are not looked at; without one, each top-level
    // chunk is taken as a bundle, whatever its type, and CheckBundle decides.
    if (first.Type() == GLG_FILE) {
        zkChunkWalk inner(first, c.what);
        for (zkChunk b; inner.Next(&b);)
            out.push_back(b);
        if (inner.Damaged())
            return false;
    } else {
        out.push_back(first);
        for (zkChunk b; top.Next(&b);)
            out.push_back(b);
        if (top.Damaged())
            return false;
    }
    if (out.empty())
        return c.Fail("the file holds no bundle chunk", 0);
    return true;
}

template <typename T>
T* ResourceArray(u32 count, eGLMemory kind)
{
    // Asks for at least one byte so that an empty array still has an address, then constructs in
    // place because the heap hands out raw memory.
    T* p = static_cast<T*>(glResourceAlloc(static_cast<u32>(std::max<size_t>(sizeof(T) * count, 1)), kind));
    for (u32 i = 0; i < count; ++i)
        new (p + i) T();
    return p;
}

// Copies the skin chunk with its children re-laid from a fresh block, converting payloads to host order.
void* CopySkin(const zkChunk& skin)
{
    // Upper bound: 8 bytes of header and 32 of padding for the container and for each child.
    // Children of 68 and 16 bytes give 40 + 108 + 56 = 204.
    u32 bound = 8 + 32;
    {
        zkChunkWalk walk(skin, "skin data");
        for (zkChunk child; walk.Next(&child);)
            bound += 8 + 32 + child.DataSize();
    }
    const u32 payload = skin.m_Size;
    // The largest free block decides the heap: without enough room there, the skin goes to the
    // ordinary heap, 32-byte aligned.
    u8* block = s_skinHeap->mpLargestBlock() >= u64(payload) + 264 ? static_cast<u8*>(s_skinHeap->mpAlloc(bound, false))
                                                                   : static_cast<u8*>(zkMalloc(bound, 32, false));
    auto dataAt = [](u8* header, u32 id) {
        return reinterpret_cast<u8*>(zkChunk::DataAddress(reinterpret_cast<uintptr_t>(header), id));
    };
    // Data addresses follow from the real address of the block, so the padding can differ from the
    // file's and each size has to be computed anew.
    u8* data = dataAt(block, skin.m_ID);
    u8* at = data;
    zkChunkWalk walk(skin, "skin data");
    for (zkChunk child; walk.Next(&child);) {
        u8* d = dataAt(at, child.m_ID);
        const u32 n = child.DataSize();
        std::memcpy(d, child.mpData, n);
        WriteBE32(at, child.m_ID);
        // The size covers the padding as well: data 32 bytes past the start of the header with 68
        // bytes of payload is stored as 24 + 68 = 92.
        WriteBE32(at + 4, static_cast<u32>(d - at - 8) + n);
        switch (child.Type()) {
        case GLG_SKIN_BONES:
        case GLG_SKIN_BONEMAP:
        case GLG_SKIN_MORPHS:
            for (u32 i = 0; i + 4 <= n; i += 4)
                Swap(d + i, 4);
            break;
        case GLG_SKIN_VERTICES:
            // The first 12 bytes are three 4-byte values; the last 4 of each record are copied as
            // they stand.
            for (u32 i = 0; i + 16 <= n; i += 16)
                for (u32 k = 0; k < 12; k += 4)
                    Swap(d + i + k, 4);
            break;
        case GLG_SKIN_PAIRS:
            for (u32 i = 0; i + 2 <= n; i += 2)
                Swap(d + i, 2);
            break;
        case GLG_SKIN_STITCH:
            // Only the two leading counts are converted; what follows keeps the file's byte order.
            Swap(d, 4);
            Swap(d + 4, 4);
            break;
        default: break;
        }
        at = d + n;
    }
    // The container's header comes last because its size is known only once the children are laid
    // out.
    WriteBE32(block, skin.m_ID);
    WriteBE32(block + 4, static_cast<u32>(at - block - 8));
    return block;
}

// Picks a blend mode from the diffuse texture for packets that set none. Raster state is edited
// through the one current state, so that is saved as a handle, replaced by the packet's, changed,
// turned into a new handle and restored. One bit gives an alpha test above 64 with depth writes
// untouched; more bits give blending with depth writes off; zero bits change no setting.
void DeriveAlphaMode(glModelPacket& p)
{
    if (glGetRasterState(p.state.raster, GLS_AlphaBlend) != 0 || !glTextureLoad(p.state.texture[GLTT_Diffuse]))
        return;
    const u32 saved = glHandleizeRasterState();
    glUnHandleizeRasterState(p.state.raster);
    const u32 bits = glTextureGetNumBits(3);
    if (bits == 1) {
        glSetRasterState(GLS_AlphaBlend, GLB_None);
        glSetRasterState(GLS_AlphaTest, GLA_Greater);
        glSetRasterState(GLS_AlphaTestRef, 64);
    } else if (bits > 1) {
        glSetRasterState(GLS_AlphaBlend, GLB_Standard);
        glSetRasterState(GLS_AlphaTest, GLA_Greater);
        glSetRasterState(GLS_AlphaTestRef, 0);
        glSetRasterState(GLS_DepthWrite, 0);
    }
    p.state.raster = glHandleizeRasterState();
    glUnHandleizeRasterState(saved);
}

void BuildTexAnim(const u8* p)
{
    const u32 hash = ReadBE32(p), n = ReadBE32(p + 4);
    if (glInventory->GetTextureAnim(hash) != nullptr) {
        tDebugPrintManager::Print(DC_LOADER, "skipping duplicate texanim 0x%08X\n", hash);
        return;
    }
    GLTextureAnim* anim = glNewObject<GLTextureAnim>();
    anim->m_uHashID = hash;
    anim->SetNumTextures(static_cast<s32>(n));
    anim->m_ePlayMode = static_cast<eGLTexAnimMode>(ReadBE32(p + 8));
    const f32 start = ReadBEF32(p + 12);
    // Converting a float outside the s32 range is undefined, so such values start at frame 0; NaN
    // fails both comparisons and lands there too, while 2.7 becomes 2.
    anim->SetFrame(start > -2147483648.0f && start < 2147483648.0f ? static_cast<s32>(start) : 0);
    for (u32 i = 0; i < n; ++i)
        anim->SetTexture(static_cast<s32>(i), GLAnimTex{ReadBE32(p + 16 + 8 * i), ReadBEF32(p + 20 + 8 * i)});
    // On success the inventory holds the object; only a refused one is deleted here.
    if (!glInventory->AddTextureAnim(hash, anim))
        glDeleteObject(anim);
}

void BuildVertexAnim(const u8* p)
{
    const u32 id = ReadBE32(p), f = ReadBE32(p + 4), v = ReadBE32(p + 8);
    GLVertexAnim* anim = glNewObject<GLVertexAnim>();
    anim->m_uHashID = id;
    anim->m_nNumFrames = static_cast<s32>(f);
    anim->m_nNumVertices = static_cast<s32>(v);
    anim->m_fFrameRate = static_cast<f32>(ReadBE32(p + 12));
    const u64 floats = 3ull * f * v;
    auto* positions = static_cast<zkVector3*>(glResourceAlloc(static_cast<u32>(floats * 4), GLM_VertexData));
    f32* out = reinterpret_cast<f32*>(positions);
    for (u64 i = 0; i < floats; ++i)
        out[i] = ReadBEF32(p + 16 + 4 * i);
    DCFlushRange(positions, static_cast<u32>(floats * 4));
    anim->m_pVertices = positions;
    anim->m_pModel = glInventory->GetModel(id);
    anim->Reset();
    if (!glInventory->AddVertexAnim(id, anim))
        glDeleteObject(anim);
}

void BuildMaterials(const u8* p)
{
    const u32 id = ReadBE32(p), m = ReadBE32(p + 4);
    std::vector<GLMaterialEntry> entries(m);
    for (u32 i = 0; i < m; ++i)
        entries[i] = {ReadBE32(p + 8 + 12 * i), ReadBE32(p + 12 + 12 * i), ReadBE32(p + 16 + 12 * i)};
    GLMaterialList* list = glNewObject<GLMaterialList>();
    list->m_uHashID = id;
    list->SetMaterials(static_cast<s32>(m), entries.data());
    if (!glInventory->AddMaterialList(id, list))
        glDeleteObject(list);
}

// Builds one checked bundle; returns its model array.
glModel* BuildBundle(const Bundle& b, bool& skinned)
{
    // Matrices, host floats.
    const zkChunk& mc = b.basic[kSlotMatrices];
    f32* matrices = static_cast<f32*>(glResourceAlloc(std::max(b.matrices * kGlgMatrixSize, 1u), GLM_Matrix));
    for (u32 i = 0; i < b.matrices * 16; ++i)
        matrices[i] = ReadBEF32(mc.mpData + 4 * i);
    // Vertex data: each stream's vertices swapped once, bytes already swapped marked.
    const zkChunk& vc = b.basic[kSlotVertices];
    const u32 vertexBytes = vc.DataSize();
    u8* vertices = static_cast<u8*>(glResourceAlloc(std::max(vertexBytes, 1u), GLM_VertexData));
    std::memcpy(vertices, vc.mpData, vertexBytes);
    // Descriptors may overlap or repeat, and a second swap would restore the file's order, so
    // swapped bytes are remembered.
    std::vector<bool> done(vertexBytes, false);
    const u8* sp = b.basic[kSlotStreams].mpData;
    glModelStream* streams = ResourceArray<glModelStream>(b.streams, GLM_Header);
    for (u32 d = 0; d < b.streams; ++d) {
        const u32 address = ReadBE32(sp + d * kGlgStreamSize), id = sp[d * kGlgStreamSize + 4], stride = sp[d * kGlgStreamSize + 5];
        streams[d].address = vertices + address;
        streams[d].id = static_cast<u8>(id);
        streams[d].stride = static_cast<u8>(stride);
        const u32 unit = SwapUnit(id, stride);
        if (unit == 1)
            continue;
        // Only vertices that some packet needs are swapped. For address 96, stride 12 and unit 4,
        // vertex 1 swaps at 108, 112 and 116.
        for (u32 v = 0; v < b.vertexCount[d]; ++v) {
            for (u32 k = 0; k + unit <= stride; k += unit) {
                const u32 at = address + v * stride + k;
                if (done[at])
                    continue;
                Swap(vertices + at, unit);
                std::fill(done.begin() + at, done.begin() + at + unit, true);
            }
        }
    }
    // DCFlushRange writes the converted data from the CPU cache to main memory, where the graphics
    // hardware reads it.
    DCFlushRange(vertices, vertexBytes);
    // Index data: 16-bit values.
    const zkChunk& ic = b.basic[kSlotIndices];
    const u32 indexBytes = ic.DataSize();
    u8* indices = static_cast<u8*>(glResourceAlloc(std::max(indexBytes, 1u), GLM_IndexData));
    for (u32 i = 0; i + 2 <= indexBytes; i += 2) {
        const u16 v = ReadBE16(ic.mpData + i);
        std::memcpy(indices + i, &v, 2);
    }
    DCFlushRange(indices, indexBytes);
    // Packets.
    const u8* pp = b.basic[kSlotPackets].mpData;
    glModelPacket* packets = ResourceArray<glModelPacket>(b.packets, GLM_Header);
    for (u32 i = 0; i < b.packets; ++i) {
        const u8* r = pp + i * kGlgPacketSize;
        glModelPacket& p = packets[i];
        const u32 index = ReadBE32(r + 4);
        // Still a plain index array here; the last loop replaces it with a display list.
        p.indexBuffer = index != kGlgNoIndices ? indices + index : nullptr;
        p.numVertices = ReadBE16(r + 8);
        p.primType = r[10];
        p.numStreams = r[11];
        p.streams = streams + ReadBE32(r + 12) / kGlgStreamSize;
        p.state.texturestate = u64(ReadBE32(r + 16)) << 32 | ReadBE32(r + 20);
        p.state.materialstate = ReadBE32(r + 24);
        p.state.program = ReadBE32(r + 28);
        p.state.raster = ReadBE32(r + 32);
        // The file's byte offset becomes a float index, so 128 gives float 32; the packet then
        // keeps a handle rather than a pointer.
        p.state.matrix = glxHandleFromAddress(matrices + ReadBE32(r + 36) / 4);
        for (int t = 0; t < GLTT_Num; ++t)
            p.state.texture[t] = ReadBE32(r + 40 + 4 * t);
        p.state.texconfig = r[64];
        p.state.pad = r[65];
        p.state.userStateKey = ReadBE32(r + 66);
        p.materialset = ReadBE32(r + 70);
        // Needs the raster handle and the textures set above.
        DeriveAlphaMode(p);
    }
    // Models.
    const u8* mp = b.basic[kSlotModels].mpData;
    glModel* models = ResourceArray<glModel>(b.models, GLM_Header);
    for (u32 m = 0; m < b.models; ++m) {
        models[m].numPackets = ReadBE32(mp + m * kGlgModelSize);
        models[m].id = ReadBE32(mp + m * kGlgModelSize + 4);
        models[m].pad = ReadBE32(mp + m * kGlgModelSize + 8);
        models[m].packets = packets + ReadBE32(mp + m * kGlgModelSize + 12) / kGlgPacketSize;
        if (!glIgnoreDuplicateModels || glInventory->GetModel(models[m].id) == nullptr)
            glInventory->AddModel(models[m].id, &models[m]);
    }
    // Extras wait until the models are registered, since a vertex animation looks its model up by
    // id.
    for (const zkChunk& e : b.extras) {
        switch (e.Type()) {
        case GLG_SKIN: {
            // Stays set for the later bundles of the file, as the caller passes the same flag to
            // each.
            skinned = true;
            // A skin the inventory refuses (a model loaded twice keeps its first) is not kept.
            void* skin = CopySkin(e);
            if (!glInventory->AddSkinData(models[0].id, skin))
                zkFree(skin);
            break;
        }
        case GLG_TEXANIM: BuildTexAnim(e.mpData); break;
        case GLG_VERTEXANIM: BuildVertexAnim(e.mpData); break;
        case GLG_MATERIALS: BuildMaterials(e.mpData); break;
        default: break;
        }
    }
    for (u32 m = 0; m < b.models; ++m) {
        for (u32 k = 0; k < models[m].numPackets; ++k) {
            glModelPacket& p = models[m].packets[k];
            if (skinned && glGetRasterState(p.state.raster, GLS_SolidOffset) == 1) {
                // The packet gets its own descriptor array because the file's may be shared with
                // other packets. It grows before the display list is made, so dlMakeDisplayList is
                // given the extra stream too.
                glModelStream* more = ResourceArray<glModelStream>(p.numStreams + 1u, GLM_Header);
                std::copy(p.streams, p.streams + p.numStreams, more);
                more[p.numStreams] = glModelStream{nullptr, GLStream_Indices, gl_stream_stride[GLStream_Indices]};
                p.streams = more;
                ++p.numStreams;
            }
            // Two models may name the same packet; one already converted is left alone.
            if (p.indexBuffer != nullptr && !dlIsDisplayList(p.indexBuffer))
                p.indexBuffer = dlMakeDisplayList(&p, true);
        }
    }
    return models;
}

} // namespace

void glxSetSkinHeapHooks(const zkVirtualMemoryHooks* hooks)
{
    // Null goes back to the engine's own heap.
    s_skinHeap = hooks != nullptr ? hooks : &kEngineHeap;
}

void glSetIgnoreDuplicateModels(bool ignore)
{
    glIgnoreDuplicateModels = ignore;
}

glModel* glxLoadModelFromMemory(void* block, u32 size, u32* count, const char* what)
{
    Checker c{what};
    std::vector<zkChunk> chunks;
    if (block == nullptr || size == 0 || glInventory == nullptr || !CollectBundles(block, size, chunks, c))
        return nullptr;
    std::vector<Bundle> bundles(chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        // A skin chunk needs models of its own bundle to name it: the first model's id.
        if (!CheckBundle(chunks[i], bundles[i], c))
            return nullptr;
        for (const zkChunk& e : bundles[i].extras)
            if (e.Type() == GLG_SKIN && bundles[i].models == 0)
                return c.Fail("skin data in a bundle without models", 0), nullptr;
    }
    // All bundles are summed before the first is built, because glplatResourceAlloc stops the
    // program when the heap runs out; a refusal here leaves nothing half built.
    u64 need = 0;
    for (const Bundle& b : bundles)
        need += ResourceNeed(b);
    if (need > glxGetResourceCapacity() - glxGetResourceUsed())
        return c.Fail("the file needs more render memory than is free (bytes)", static_cast<u32>(std::min<u64>(need, 0xFFFFFFFFu))), nullptr;
    bool skinned = false;
    // Result and count are those of the last bundle: with bundles of 3 and 5 models the caller
    // gets the 5, and the first 3 are reached through the inventory. On failure count is left
    // untouched.
    glModel* last = nullptr;
    for (const Bundle& b : bundles) {
        last = BuildBundle(b, skinned);
        if (count != nullptr)
            *count = b.models;
    }
    return last;
}

glModel* glxLoadModelFromDisk(const char* path, u32* count)
{
    // Opened only to learn the size, so that a missing or empty file ends here before the load
    // allocates a block.
    zkFile* file = zkOpen(path);
    if (file == nullptr)
        return nullptr;
    const u32 fileSize = zkFileSize(file, nullptr);
    zkClose(file);
    if (fileSize == 0)
        return nullptr;
    s32 size = 0;
    void* block = zkLoadEntireFileToVirtualMemory(path, &size, kTransfer, nullptr, AllocateEnd);
    if (block == nullptr)
        return nullptr;
    glModel* models = glxLoadModelFromMemory(block, static_cast<u32>(size), count, path);
    zkFree(block);
    return models;
}

glModel* glplatLoadModel(const char* name, u32* count)
{
    char path[257];
    zkSNPrintf(path, sizeof path, "art/%s", name);
    // Must come before the load, since glx_FreeMemory1 subtracts from the figure noted here.
    glx_FreeMemory0();
    glModel* models = glxLoadModelFromDisk(path, count);
    glx_FreeMemory1(name);
    return models;
}
