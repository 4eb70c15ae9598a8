// Display-list compilation and handles.
#include "engine/qorra/src/glPlat/dlDisplayList.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glModel.h"
#include "platform/os/OS.h"

#include <cstdint>
#include <cstring>

namespace {

// Compiles a packet's indices into draw commands and hands out a tagged pointer to the record
// describing them. The accessors go through dlGetStruct, which checks the tag and then the magic
// word. The opcode table is indexed by primType, so its order must follow the GLP_ values.
const u8 opcodes[GLP_Num] = {0x90, 0x98, 0xA0, 0x80, 0xA8, 0xB0};
constexpr uintptr_t kTag = 1;

} // namespace

void* dlMakeDisplayList(const glModelPacket* packet, bool permanent)
{
    if (packet == nullptr || packet->indexBuffer == nullptr || packet->primType >= GLP_Num)
        return nullptr;
    // A packet that already holds a display-list handle is compiled again from the index array
    // kept in its record.
    const u16* indices = dlGetIndices(packet->indexBuffer);
    bool stitched = false;
    for (u32 s = 0; s < packet->numStreams && packet->streams != nullptr; ++s)
        stitched = stitched || packet->streams[s].id == GLStream_Indices;
    const u32 n = packet->numVertices, streams = packet->numStreams;
    // With three streams a vertex takes 6 bytes, or 1 + 2 * 2 = 5 when stitched. The 3 added below
    // are the opcode and the 16-bit count, so 10 plain vertices need 63 bytes and get 64.
    const u32 perVertex = stitched ? 1 + 2 * (streams > 0 ? streams - 1 : 0) : 2 * streams;
    const u32 dataSize = n * perVertex + 3;
    const u32 allocSize = (dataSize + 31) / 32 * 32;
    auto alloc = [permanent](u32 size, eGLMemory kind) {
        return permanent ? glResourceAlloc(size, kind) : glFrameAlloc(size, kind);
    };
    u8* list = static_cast<u8*>(alloc(allocSize, GLM_VertexData));
    std::memset(list + dataSize, 0, allocSize - dataSize);
    u8* p = list;
    *p++ = opcodes[packet->primType];
    WriteBE16(p, static_cast<u16>(n));
    p += 2;
    for (u32 i = 0; i < n; ++i) {
        const u16 index = indices[i];
        u32 repeats = streams;
        if (stitched) {
            *p++ = 0xFF;
            // Cannot wrap below zero, since stitched is set only after a stream was found.
            repeats = streams - 1;
        }
        for (u32 r = 0; r < repeats; ++r, p += 2)
            WriteBE16(p, index);
    }
    // The record points at the caller's index array without copying it, so that array must live as
    // long as the handle is used.
    auto* record = static_cast<DisplayList*>(alloc(sizeof(DisplayList), GLM_Header));
    *record = DisplayList{kDisplayListMagic, list, allocSize, const_cast<u16*>(indices)};
    // The graphics processor reads main memory, not the CPU cache, so the commands have to be
    // written out.
    DCFlushRangeNoSync(list, allocSize);
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(record) | kTag);
}

DisplayList* dlGetStruct(const void* handle)
{
    const uintptr_t h = reinterpret_cast<uintptr_t>(handle);
    // Tested before the record is touched, so an untagged index array is never dereferenced in
    // search of the magic word.
    if (h == 0 || (h & kTag) == 0)
        return nullptr;
    auto* record = reinterpret_cast<DisplayList*>(h & ~kTag);
    return record->magic == kDisplayListMagic ? record : nullptr;
}

bool dlIsDisplayList(const void* handle)
{
    return dlGetStruct(handle) != nullptr;
}

const u8* dlGetDisplayList(const void* handle)
{
    const DisplayList* d = dlGetStruct(handle);
    return d != nullptr ? d->list : nullptr;
}

u32 dlGetSize(const void* handle)
{
    const DisplayList* d = dlGetStruct(handle);
    return d != nullptr ? d->size : 0;
}

const u16* dlGetIndices(const void* handle)
{
    if (handle == nullptr)
        return nullptr;
    if (const DisplayList* d = dlGetStruct(handle))
        return d->indices;
    return static_cast<const u16*>(handle);
}
