// The writers of bundle archives and chunk files, shared by the tests, the lister and the data build. Both write
// the big-endian layouts the engine reads (engine/global/src/loader/zkBundleFile.h and zkChunk.h).
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

// A bundle archive: the header, then the directory from the first sector after it, then each entry's data from
// a sector boundary, in the order the entries were added. The data-area field names the first entry's sector.
class BundleWriter {
public:
    // `sectorSize` is the unit of every position in the file, in bytes (at least 1).
    explicit BundleWriter(u32 sectorSize = 2048) : mSectorSize(sectorSize != 0 ? sectorSize : 1) {}

    // An entry stored under its path's hash (lowered, '\' as '/', as the reader looks names up).
    void Add(const std::string& path, const std::vector<u8>& data);
    // An entry under a given hash (tests build duplicate or foreign hashes this way).
    void AddHashed(u32 hash, const std::vector<u8>& data);

    std::vector<u8> Build() const;

private:
    struct Entry {
        u32 mHash;
        std::vector<u8> mData;
    };
    u32 mSectorSize;
    std::vector<Entry> mEntries;
};

// A chunk file, built chunk by chunk. Each chunk is {id, size} big-endian, then zeros up to its alignment, then
// its data, padded with zeros to a multiple of 4 bytes so the next header stays 4-byte aligned. Alignment is
// counted from the start of the file: the engine loads files into buffers aligned at least as much (32 bytes).
class ChunkWriter {
public:
    // Opens a chunk of `type` (bit 31 set for a container) whose data starts at a multiple of 2^alignExponent.
    // Chunks begun before End nest inside it.
    void Begin(u32 type, u32 alignExponent = 0);
    // Closes the innermost open chunk and writes its size.
    void End();
    // A whole chunk holding `data`.
    void Chunk(u32 type, const std::vector<u8>& data, u32 alignExponent = 0);

    void Bytes(const void* p, size_t n);
    void U32(u32 value);  // big-endian
    void F32(f32 value);  // big-endian IEEE single

    // The file so far; every chunk must have been ended.
    const std::vector<u8>& Data() const { return mBytes; }
    size_t Size() const { return mBytes.size(); }

private:
    std::vector<u8> mBytes;
    std::vector<size_t> mOpen;  // header offsets of the open chunks, innermost last
};
