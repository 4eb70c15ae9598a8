// Chunk files: the tagged, nested layout of the engine's binary data. Each chunk is an 8-byte big-endian header
// {m_ID, m_Size} followed by an alignment gap and its data; the next chunk starts 8 + m_Size bytes on. Loaders
// walk a loaded block in place with zkChunkWalk, which checks every size against the block.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cstdint>

// One chunk of a loaded block, decoded. The header's fields are read from the block; the pointers point into it.
struct zkChunk {
    static constexpr u32 kHeaderSize = 8;
    static constexpr u32 kContainerFlag = 0x80000000u;  // bit 31: the data is a sequence of chunks
    static constexpr u32 kTypeMask = 0x80FFFFFFu;       // the type as loaders compare it: bits 24-30 cleared
    static constexpr u32 kMaxAlignExponent = 31;        // larger exponents mark a damaged chunk

    u8* mpHeader = nullptr;  // the chunk's header in the block
    u32 m_ID = 0;            // bit 31 container, bits 24-30 alignment exponent, bits 0-23 type number
    u32 m_Size = 0;          // bytes after the header up to the next chunk: alignment gap and data
    u8* mpData = nullptr;    // the data: the header's end rounded up to 2^exponent
    u8* mpEnd = nullptr;     // the next chunk: mpHeader + 8 + m_Size

    u32 Type() const { return m_ID & kTypeMask; }
    bool IsContainer() const { return (m_ID & kContainerFlag) != 0; }
    static u32 AlignExponent(u32 id) { return (id >> 24) & 0x7Fu; }
    u32 DataSize() const { return static_cast<u32>(mpEnd - mpData); }

    // Where the data of a chunk whose header is at `address` starts: address + 8, rounded up to a multiple of
    // 2^exponent (no rounding for exponent 0). Alignment is relative to the address in memory.
    static uintptr_t DataAddress(uintptr_t address, u32 id);
};

// A walk over the chunks of one range: a whole loaded block, or a container's data. Every chunk is checked
// before it is handed out: its header and its whole extent lie inside the range and its data start lies within
// its extent. A chunk that fails is reported with "Error: " and ends the walk (Damaged() then tells); the chunks
// before it stay usable. The walk never reads outside its range.
class zkChunkWalk {
public:
    // The range [pFirst, pFirst + size). `pWhat` names the data in reports (a file name, a loader).
    zkChunkWalk(void* pFirst, u32 size, const char* pWhat = "chunk data");
    // The children of a container chunk: its data range.
    explicit zkChunkWalk(const zkChunk& container, const char* pWhat = "chunk data");

    // The next chunk into *pChunk; false at the end of the range or at a damaged chunk.
    bool Next(zkChunk* pChunk);
    bool Damaged() const { return mbDamaged; }

private:
    bool Fail(const char* pWhy);

    u8* mpStart;
    u8* mpCur;
    u8* mpEnd;
    const char* mpWhat;
    bool mbDamaged = false;
};
