// Bundle archive and chunk file writers.
#include "tools/bundle/BundleWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/loader/zkBundleFile.h"
#include "engine/global/src/loader/zkChunk.h"

#include <cassert>
#include <cstring>

namespace {

// Serialises two big-endian formats into byte vectors. BundleWriter only collects entries until
// Build, which works out the sector positions before it appends any data. ChunkWriter appends as
// it is called and keeps a stack of open header offsets, so End can fill in the size that Begin
// left as zero.
void PushBE32(std::vector<u8>& out, u32 value)
{
    u8 b[4];
    WriteBE32(b, value);
    out.insert(out.end(), b, b + 4);
}

}  // namespace

void BundleWriter::Add(const std::string& path, const std::vector<u8>& data)
{
    AddHashed(BundleFile::HashName(path.c_str()), data);
}

void BundleWriter::AddHashed(u32 hash, const std::vector<u8>& data)
{
    mEntries.push_back({hash, data});
}

std::vector<u8> BundleWriter::Build() const
{
    // Rounds up: with 2048-byte sectors, 0 bytes take 0 sectors, 1 takes 1 and 2049 take 2. An
    // empty entry therefore has the same start sector as the entry after it.
    const auto sectorsFor = [this](size_t bytes) { return static_cast<u32>((bytes + mSectorSize - 1) / mSectorSize); };
    const u32 dirSector = sectorsFor(kBundleHeaderDiscSize);
    const size_t dirBytes = mEntries.size() * kBundleEntryDiscSize;
    const u32 dataSector = sectorsFor(size_t{dirSector} * mSectorSize + dirBytes);

    std::vector<u8> out;
    PushBE32(out, mSectorSize);
    PushBE32(out, static_cast<u32>(mEntries.size()));
    PushBE32(out, dirSector);
    PushBE32(out, dataSector);
    out.resize(size_t{dirSector} * mSectorSize, 0);
    u32 sector = dataSector;
    for (const Entry& e : mEntries) {
        PushBE32(out, e.mHash);
        PushBE32(out, sector);
        PushBE32(out, static_cast<u32>(e.mData.size()));
        sector += sectorsFor(e.mData.size());
    }
    for (const Entry& e : mEntries) {
        // Must round as sectorsFor does, or the data would drift from the sectors already written
        // in the directory. The last entry gets no padding after it.
        out.resize((out.size() + mSectorSize - 1) / mSectorSize * mSectorSize, 0);
        out.insert(out.end(), e.mData.begin(), e.mData.end());
    }
    return out;
}

void ChunkWriter::Begin(u32 type, u32 alignExponent)
{
    assert(alignExponent <= zkChunk::kMaxAlignExponent);
    mOpen.push_back(mBytes.size());
    // The exponent fills bits 24 to 30, which leaves bit 31 to the container flag.
    PushBE32(mBytes, (type & zkChunk::kTypeMask) | ((alignExponent & 0x7Fu) << 24));
    PushBE32(mBytes, 0);  // the size, written by End
    if (alignExponent != 0) {
        const size_t align = size_t{1} << alignExponent;
        mBytes.resize((mBytes.size() + align - 1) / align * align, 0);
    }
}

void ChunkWriter::End()
{
    assert(!mOpen.empty());
    mBytes.resize((mBytes.size() + 3) / 4 * 4, 0);
    const size_t header = mOpen.back();
    mOpen.pop_back();
    // The size counts everything after the header, alignment zeros and tail padding included. With
    // a header at 0, exponent 5 and 5 data bytes, data starts at 32, the end is padded from 37 to
    // 40, and the size is 32.
    WriteBE32(&mBytes[header + 4], static_cast<u32>(mBytes.size() - header - zkChunk::kHeaderSize));
}

void ChunkWriter::Chunk(u32 type, const std::vector<u8>& data, u32 alignExponent)
{
    Begin(type, alignExponent);
    Bytes(data.data(), data.size());
    End();
}

void ChunkWriter::Bytes(const void* p, size_t n)
{
    const u8* b = static_cast<const u8*>(p);
    mBytes.insert(mBytes.end(), b, b + n);
}

void ChunkWriter::U32(u32 value)
{
    PushBE32(mBytes, value);
}

void ChunkWriter::F32(f32 value)
{
    u8 b[4];
    WriteBEF32(b, value);
    Bytes(b, 4);
}
