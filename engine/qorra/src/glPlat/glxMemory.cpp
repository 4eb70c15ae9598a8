// Render memory: the resource heap with its levels, the two parities of frame pools, and matrix handles.
#include "engine/qorra/src/glPlat/glxMemory.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkMemoryQx.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "platform/os/OS.h"

#include <cstdint>
#include <cstring>

namespace {

// Hands out render memory by moving a used-bytes counter through fixed blocks, so single
// allocations are never given back. Resource memory is cut back to a mark, which takes the
// texture, constant and inventory levels along; frame memory is emptied by flipping i_frame.
// glxInitMemory must run first, because before it the allocators find no block and stop the
// program. Matrices are named by 32-bit handles, which glxHandleFromAddress and
// glxAddressFromHandle convert both ways.
constexpr u32 kAlign = 32;
constexpr u32 kPoolVertex = 0;
constexpr u32 kPoolHeader = 1;

const char* const szMemoryNames[GLM_Num] = {"header", "matrix", "index", "vert", "tex", "target"};

u8* p_phys = nullptr;
u32 n_phys = 0;
u32 ResourceMemSize = 0xE00000u;
s32 g_uResourceMarker = 0;
GLXMemoryInfo g_uResourceAlloc[GLX_RESOURCE_LEVELS] = {};

u32 FrameMemSizeReal = 0xC0000u;
u32 FrameMemSizeVirt = 0x80000u;
// Indexed by pool, so the order must match kPoolVertex and kPoolHeader; each size is for one
// parity, and the blocks hold twice that.
u32 FrameMemSizes[2] = {0xC0000u, 0x80000u};
u8* p_vertexBlock = nullptr; // both vertex pools, parity 0 in the lower half
u8* p_headerBlock = nullptr; // both header pools, likewise
u8* p_frame[2][2] = {};
u32 n_frame[2][2] = {};
s32 i_frame = 0;

u32 glx_mem0 = 0;

u32 PoolOf(eGLMemory kind)
{
    // Matrices must stay in the header pool: handles reach only that pool and the resource heap,
    // so one in the vertex pool would get GLX_NO_HANDLE.
    return kind == GLM_Header || kind == GLM_Matrix || kind == GLM_IndexData ? kPoolHeader : kPoolVertex;
}

const char* NameOf(eGLMemory kind)
{
    return kind >= 0 && kind < GLM_Num ? szMemoryNames[kind] : "?";
}

// The bump step shared by both allocators: null when the request does not fit (the count is then unchanged).
u8* Bump(u8* base, u32& used, u32 capacity, u32 size)
{
    const uintptr_t b = reinterpret_cast<uintptr_t>(base);
    // The address itself is rounded up, not the counter, so the result is aligned even if the base
    // is not. With an aligned base, 40 bytes used and a request for 100, the block starts at 64
    // and the count becomes 164. The 64-bit sum keeps a huge request from wrapping past the
    // capacity test.
    const uintptr_t start = (b + used + (kAlign - 1)) & ~uintptr_t{kAlign - 1};
    const u64 newUsed = static_cast<u64>(start - b) + size;
    if (newUsed > capacity)
        return nullptr;
    used = static_cast<u32>(newUsed);
    return base + (start - b);
}

// Reads a size in megabytes when the key is present; a missing key keeps `size` and adds nothing to the store.
void ReadMegabytes(const char* key, u32& size)
{
    Config& config = Config::Global();
    // The product is formed in f64: 0.75 in the configuration gives 786432 bytes, or 0xC0000.
    if (config.Exists(key))
        size = zkFloatToInt<u32>(static_cast<f64>(config.Get<float>(key, 0.0f)) * 1024.0 * 1024.0);
}

void PrintUsage()
{
    u64 total = 0;
    u64 tex = 0;
    for (s32 level = 0; level <= g_uResourceMarker; ++level) {
        for (u32 bytes : g_uResourceAlloc[level].m_uBytes)
            total += bytes;
        tex += g_uResourceAlloc[level].m_uBytes[GLM_TextureData] - g_uResourceAlloc[level].m_uTexBundle;
    }
    tDebugPrintManager::Print(DC_GLPLAT, "total : (%0.3fMB) %uKB .. %uKB dTex\n",
                              static_cast<f64>(total) / 1024.0 / 1024.0, static_cast<u32>(total >> 10),
                              static_cast<u32>(tex >> 10));
}

void FreeBlocks()
{
    zkFree(p_phys);
    zkFree(p_vertexBlock);
    zkVirtualFree(p_headerBlock);
    p_phys = p_vertexBlock = p_headerBlock = nullptr;
}

} // namespace

bool glxInitMemory()
{
    FreeBlocks();
    ReadMegabytes("resource total memory", ResourceMemSize);
    p_phys = static_cast<u8*>(zkMalloc(ResourceMemSize, kAlign, false));
    if (p_phys == nullptr)
        return false;
    ReadMegabytes("frame vertex memory", FrameMemSizeReal);
    p_vertexBlock = static_cast<u8*>(zkMalloc(static_cast<size_t>(FrameMemSizeReal) * 2u, kAlign, false));
    if (p_vertexBlock == nullptr)
        return false;
    ReadMegabytes("frame header memory", FrameMemSizeVirt);
    p_headerBlock = static_cast<u8*>(zkVirtualAlloc(FrameMemSizeVirt * 2u, false));
    if (p_headerBlock == nullptr)
        return false;
    for (s32 parity = 0; parity < 2; ++parity) {
        // Parity 1 starts one pool size into the block: with 0xC0000 bytes per vertex pool its
        // offsets run from 0xC0000 to 0x17FFFF.
        p_frame[parity][kPoolVertex] = p_vertexBlock + static_cast<size_t>(parity) * FrameMemSizeReal;
        p_frame[parity][kPoolHeader] = p_headerBlock + static_cast<size_t>(parity) * FrameMemSizeVirt;
        n_frame[parity][kPoolVertex] = n_frame[parity][kPoolHeader] = 0;
    }
    i_frame = 0;
    n_phys = 0;
    g_uResourceMarker = 0;
    std::memset(g_uResourceAlloc, 0, sizeof(g_uResourceAlloc));
    FrameMemSizes[kPoolVertex] = FrameMemSizeReal;
    FrameMemSizes[kPoolHeader] = FrameMemSizeVirt;
    // Everything that follows the resource levels starts again at level 0 with the heap, and the assets of
    // level 0 went with the old heap.
    glxInitTex();
    gl_ConstantMarkerBackup(0);
    glInventory->ResourceRelease(0);
    glInventory->ReleaseLevel(0);
    return true;
}

void* glplatResourceAlloc(u32 size, eGLMemory kind)
{
    u8* p = p_phys != nullptr ? Bump(p_phys, n_phys, ResourceMemSize, size) : nullptr;
    if (p == nullptr) {
        OSReport("Error: out of resource memory (%s)\n", NameOf(kind));
        zkBreak();
    }
    // The range test protects the statistics array; a kind outside it still gets its memory but is
    // not counted.
    if (kind >= 0 && kind < GLM_Num)
        g_uResourceAlloc[g_uResourceMarker].m_uBytes[kind] += size;
    return p;
}

void* glplatFrameAlloc(u32 size, eGLMemory kind)
{
    const u32 pool = PoolOf(kind);
    u8* base = p_frame[i_frame][pool];
    u8* p = base != nullptr ? Bump(base, n_frame[i_frame][pool], FrameMemSizes[pool], size) : nullptr;
    if (p == nullptr) {
        OSReport("Error: out of frame memory (%s)\n", NameOf(kind));
        zkBreak();
    }
    return p;
}

u64 glplatResourceMark()
{
    const s32 level = g_uResourceMarker;
    // The mark records the state before the new level opens, so releasing it returns to this
    // level: 0x1000 bytes used at level 2 give 0x0000100000000002.
    const u64 mark = (static_cast<u64>(n_phys) << 32) | static_cast<u32>(level);
    // At level 15 nothing advances, so later allocations keep counting on that level and the mark
    // does not test as open.
    if (level + 1 >= GLX_RESOURCE_LEVELS) {
        zkPrintf("Error: render memory has no resource level left; the mark opens none\n");
        return mark;
    }
    glx_AdvanceTexMarkerLevel();
    gl_ConstantMarkerAdvance();
    glInventory->ResourceMark();
    g_uResourceMarker = level + 1;
    // Counters left from an earlier use of this level are cleared here, since a release only
    // lowers the marker.
    g_uResourceAlloc[g_uResourceMarker] = GLXMemoryInfo{};
    PrintUsage();
    return mark;
}

void glplatResourceRelease(u64 mark)
{
    const u32 used = static_cast<u32>(mark >> 32);
    const s32 level = static_cast<s32>(static_cast<u32>(mark));
    // A byte count above the current one means the heap has since been cut below this mark;
    // honouring it would raise n_phys instead of lowering it.
    if (level < 0 || level > g_uResourceMarker || used > n_phys) {
        zkPrintf("Error: render memory release to level %d above the current level %d is ignored\n", level,
                 g_uResourceMarker);
        return;
    }
    n_phys = used;
    glx_BackupTexMarkerLevel(level);
    gl_ConstantMarkerBackup(level);
    glInventory->ResourceRelease(level);
    g_uResourceMarker = level;
    PrintUsage();
}

bool glplatResourceMarkIsOpen(u64 mark)
{
    return static_cast<s32>(static_cast<u32>(mark)) < g_uResourceMarker;
}

void glplatFrameAllocNextFrame()
{
    // The flip comes before the emptying, so the pools just filled stay intact for one more frame
    // and only the older ones are reused.
    i_frame = 1 - i_frame;
    n_frame[i_frame][kPoolVertex] = 0;
    n_frame[i_frame][kPoolHeader] = 0;
    glx_InvalidateCaches();
}

void glx_FreeMemory0()
{
    glx_mem0 = ResourceMemSize - n_phys;
}

void glx_FreeMemory1(const char* label)
{
    const u32 freeNow = ResourceMemSize - n_phys;
    tDebugPrintManager::Print(DC_GLPLAT, "dRC %u, free %u (%0.3fMB) : %s\n", glx_mem0 - freeNow, freeNow,
                              static_cast<f64>(freeNow) / 1024.0 / 1024.0, label != nullptr ? label : "");
}

// Vertex pool addresses, null and addresses off the 32-byte grid of a region yield GLX_NO_HANDLE.
// An address 0x1040 into the resource heap gives 0x82, and one 0x40 into the header block gives
// 0x80000002; the header region spans both parities.
u32 glxHandleFromAddress(const void* p)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    const struct {
        const u8* base;
        size_t size;
        u32 tag;
    } regions[] = {{p_phys, ResourceMemSize, 0u},
                   {p_headerBlock, static_cast<size_t>(FrameMemSizeVirt) * 2u, 0x80000000u}};
    for (const auto& r : regions) {
        const uintptr_t b = reinterpret_cast<uintptr_t>(r.base);
        if (r.base != nullptr && a >= b && a < b + r.size && (a - b) % kAlign == 0)
            return r.tag | static_cast<u32>((a - b) / kAlign);
    }
    return GLX_NO_HANDLE;
}

void* glxAddressFromHandle(u32 handle, u32 size)
{
    if (handle == GLX_NO_HANDLE)
        return nullptr;
    const bool header = (handle & 0x80000000u) != 0;
    u8* base = header ? p_headerBlock : p_phys;
    const u64 capacity = header ? u64{FrameMemSizeVirt} * 2u : u64{ResourceMemSize};
    // Taken in 64 bits because 31 bits of offset times 32 do not fit in 32.
    const u64 offset = u64{handle & 0x7FFFFFFFu} * kAlign;
    if (base == nullptr || offset + size > capacity)
        return nullptr;
    return base + offset;
}

u32 glxGetResourceUsed()
{
    return n_phys;
}

u32 glxGetResourceCapacity()
{
    return ResourceMemSize;
}

s32 glxGetResourceLevel()
{
    return g_uResourceMarker;
}

const GLXMemoryInfo& glxGetMemoryInfo(s32 level)
{
    static const GLXMemoryInfo none = {};
    return level >= 0 && level < GLX_RESOURCE_LEVELS ? g_uResourceAlloc[level] : none;
}

u32 glxGetFrameUsed(eGLMemory kind)
{
    return n_frame[i_frame][PoolOf(kind)];
}

u32 glxGetFrameCapacity(eGLMemory kind)
{
    return FrameMemSizes[PoolOf(kind)];
}

s32 glxGetFrameParity()
{
    return i_frame;
}

// Padding is not in the counters, so this can be less than glxGetResourceUsed.
u32 glxGetResourceTotal()
{
    u32 total = 0;
    for (s32 level = 0; level <= g_uResourceMarker; ++level)
        for (u32 bytes : g_uResourceAlloc[level].m_uBytes)
            total += bytes;
    return total;
}
