// The chunk walk: decoding each header and checking it against the range being walked.
#include "engine/global/src/loader/zkChunk.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"

// Next decodes the header at mpCur, checks it against the bytes left, and only then fills the
// caller's zkChunk and moves mpCur to the following header. A failed check goes through Fail,
// which puts mpCur at mpEnd so that later calls return false at once. A container handed out by
// Next can start a second walk over its children.
uintptr_t zkChunk::DataAddress(uintptr_t address, u32 id)
{
    const u32 exponent = AlignExponent(id);
    const uintptr_t start = address + kHeaderSize;
    if (exponent == 0)
        return start;
    const uintptr_t align = uintptr_t{1} << exponent;
    // With exponent 4 and a header at 0x1004, start is 0x100C and the data begins at 0x1010.
    return (start + align - 1) & ~(align - 1);
}

zkChunkWalk::zkChunkWalk(void* pFirst, u32 size, const char* pWhat)
    : mpStart(static_cast<u8*>(pFirst)), mpCur(static_cast<u8*>(pFirst)), mpEnd(static_cast<u8*>(pFirst) + (pFirst != nullptr ? size : 0)),
      mpWhat(pWhat)
{
}

zkChunkWalk::zkChunkWalk(const zkChunk& container, const char* pWhat)
    : mpStart(container.mpData), mpCur(container.mpData), mpEnd(container.mpEnd), mpWhat(pWhat)
{
}

bool zkChunkWalk::Fail(const char* pWhy)
{
    // Print before mpCur moves, as the reported offset is taken from it.
    zkPrintf("Error: %s: %s at byte %u of its range; the rest is skipped\n", mpWhat, pWhy,
             static_cast<u32>(mpCur - mpStart));
    mbDamaged = true;
    mpCur = mpEnd;
    return false;
}

bool zkChunkWalk::Next(zkChunk* pChunk)
{
    if (mpCur == mpEnd)
        return false;
    const uintptr_t left = static_cast<uintptr_t>(mpEnd - mpCur);
    if (left < zkChunk::kHeaderSize)
        return Fail("bytes too few for a chunk header");
    const u32 id = ReadBE32(mpCur);
    const u32 size = ReadBE32(mpCur + 4);
    // left is at least 8 here, so the subtraction cannot wrap; adding 8 to a huge 32-bit size
    // could.
    if (size > left - zkChunk::kHeaderSize)
        return Fail("chunk runs past the end");
    // Must come before DataAddress, which shifts by this exponent.
    if (zkChunk::AlignExponent(id) > zkChunk::kMaxAlignExponent)
        return Fail("chunk alignment out of range");
    const uintptr_t address = reinterpret_cast<uintptr_t>(mpCur);
    const uintptr_t dataOffset = zkChunk::DataAddress(address, id) - address;
    // Equality passes: such a chunk is empty, with mpData equal to mpEnd.
    if (dataOffset > zkChunk::kHeaderSize + uintptr_t{size})
        return Fail("chunk alignment gap is larger than the chunk");
    pChunk->mpHeader = mpCur;
    pChunk->m_ID = id;
    pChunk->m_Size = size;
    pChunk->mpData = mpCur + dataOffset;
    pChunk->mpEnd = mpCur + zkChunk::kHeaderSize + size;
    mpCur = pChunk->mpEnd;
    return true;
}
