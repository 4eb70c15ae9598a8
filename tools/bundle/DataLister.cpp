// Listings of bundle archives and chunk files.
#include "tools/bundle/DataLister.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/zkBundleFile.h"
#include "engine/global/src/loader/zkChunk.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Containers nest at most this deep in a listing (a guard against crafted files).
constexpr int kMaxDepth = 64;

// Walks binary data and appends text lines for what it finds. ListChunks makes an aligned copy and
// starts a walk over it; ListRange prints each chunk of that walk and calls itself with a new walk
// for a container's children, passing the same base so that offsets count from the start of the
// file. ListBundle needs no copy and reads the directory fields in place.
void ListRange(std::string& out, zkChunkWalk& walk, const u8* pBase, int depth)
{
    zkChunk chunk;
    while (walk.Next(&chunk)) {
        AppendF(out, "%*s@%zu type 0x%08X align %u data @%zu size %u%s\n", depth * 2, "",
                static_cast<size_t>(chunk.mpHeader - pBase), chunk.Type(), zkChunk::AlignExponent(chunk.m_ID),
                static_cast<size_t>(chunk.mpData - pBase), chunk.DataSize(), chunk.IsContainer() ? " container" : "");
        if (chunk.IsContainer()) {
            // Depth starts at 0, so a container at depth 63 is still printed but its children are
            // replaced by the error line. The walk then goes on with its siblings.
            if (depth + 1 >= kMaxDepth) {
                AppendF(out, "%*sError: containers nest deeper than %d\n", depth * 2 + 2, "", kMaxDepth);
                continue;
            }
            zkChunkWalk children(chunk);
            ListRange(out, children, pBase, depth + 1);
        }
    }
    // Next stops the loop for a damaged chunk as well as at the end of the range, so the two are
    // told apart here. A damaged child range does not stop the walk of its parent.
    if (walk.Damaged())
        AppendF(out, "%*sError: damaged chunk; the rest of this range is not listed\n", depth * 2, "");
}

}  // namespace

void AppendF(std::string& out, const char* fmt, ...)
{
    char line[512];
    va_list args;
    va_start(args, fmt);
    // A longer line is cut to 511 characters and loses its newline.
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    out += line;
}

std::string ListBundle(const u8* pData, size_t size)
{
    std::string out;
    if (size < kBundleHeaderDiscSize)
        return "Error: shorter than a bundle header\n";
    const u32 sectorSize = ReadBE32(pData);
    const u32 numFiles = ReadBE32(pData + 4);
    // Widened before the multiplication, since two 32-bit fields can give a product beyond 32
    // bits.
    const u64 dirOffset = u64{ReadBE32(pData + 8)} * sectorSize;
    AppendF(out, "sector size %u, %u entries, directory @%llu, data sector %u\n", sectorSize, numFiles,
            static_cast<unsigned long long>(dirOffset), ReadBE32(pData + 12));
    // The first test must come first: it keeps size - dirOffset from wrapping below zero.
    if (dirOffset > size || u64{numFiles} * kBundleEntryDiscSize > size - dirOffset) {
        out += "Error: the directory lies outside the file\n";
        return out;
    }
    for (u32 i = 0; i < numFiles; ++i) {
        const u8* e = pData + dirOffset + u64{i} * kBundleEntryDiscSize;
        const u32 sector = ReadBE32(e + 4);
        const u32 bytes = ReadBE32(e + 8);
        const u64 position = u64{sector} * sectorSize;
        AppendF(out, "%4u hash 0x%08X sector %u @%llu size %u%s\n", i, ReadBE32(e), sector,
                static_cast<unsigned long long>(position), bytes, position + bytes > size ? " OUTSIDE THE FILE" : "");
    }
    return out;
}

std::string ListChunks(const u8* pData, size_t size)
{
    // Alignment is relative to the address, so the bytes are placed as the engine loads them: 32-byte aligned.
    if (size > 0xFFFFFFFFu)
        return "Error: larger than a chunk file can be\n";
    std::string out;
    void* pCopy = zkMalloc(size != 0 ? size : 1, 32, false);
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size != 0)
        std::memcpy(pCopy, pData, size);
    zkChunkWalk walk(pCopy, static_cast<u32>(size), "chunk file");
    ListRange(out, walk, static_cast<const u8*>(pCopy), 0);
    zkFree(pCopy);
    return out;
}
