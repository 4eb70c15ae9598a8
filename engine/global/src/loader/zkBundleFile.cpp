// Bundle archives: opening (every size in the header checked against the file), look-up by path hash, blocking
// and queued entry reads.
#include "engine/global/src/loader/zkBundleFile.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkstring_tmpl.h"

#include <cstring>

namespace {

// Holds the raw header and directory in memory and decodes big-endian fields from them on demand.
// Open has to succeed before anything can be found; afterwards a path becomes a hash, FindEntry
// turns the hash into an index, EntryPosition turns the entry into a checked byte position, and
// the data is read at once or queued. Positions are computed in 64 bits, so damaged header values
// cannot wrap into a plausible offset. One callback and its value are stored per archive, which is
// why only one queued read may be outstanding.
constexpr u32 kDiscUnit = 32;
constexpr u64 kMaxSeek = 0x7FFFFFFF;  // zkSeek takes a signed 32-bit offset

void ReportMissing(u32 hash)
{
    zkPrintf("ERROR: Failed to find file with hash ID: %d\n", static_cast<s32>(hash));
}

}  // namespace

BundleFile::BundleFile()
{
    // Allocated once and reused by every Open; Close leaves it in place and the destructor frees
    // it. The 32-byte alignment suits the disc reads.
    m_pHeader = static_cast<u8*>(zkMalloc(kBundleHeaderDiscSize, 32, false));
    std::memset(m_pHeader, 0, kBundleHeaderDiscSize);
}

BundleFile::~BundleFile()
{
    Close();
    zkFree(m_pHeader);
}

void BundleFile::Close()
{
    if (m_pFile != nullptr) {
        // A read still queued would complete into a closed file: drop those not started and let the one in
        // flight finish (bounded, so a dead drive cannot hold the caller for ever).
        if (zkAsyncReadsPending(m_pFile)) {
            zkCancelPendingAsyncReads(m_pFile, nullptr);
            for (int i = 0; i < 100000 && zkAsyncReadsPending(m_pFile); ++i)
                zkServiceFileSystem();
        }
        zkClose(m_pFile);
        m_pFile = nullptr;
    }
    // FindEntry and GetFileInfoByIndex test this pointer, so clearing it makes look-ups on a
    // closed archive find nothing.
    if (m_pDirectory != nullptr) {
        zkFree(m_pDirectory);
        m_pDirectory = nullptr;
    }
    m_FileSize = 0;
}

u32 BundleFile::GetSectorSize() const
{
    return m_pFile != nullptr ? ReadBE32(m_pHeader) : 0;
}

u32 BundleFile::GetNumFiles() const
{
    return m_pFile != nullptr ? ReadBE32(m_pHeader + 4) : 0;
}

bool BundleFile::IsReadPending() const
{
    return zkAsyncReadsPending(m_pFile);
}

bool BundleFile::Open(const char* filename)
{
    Close();
    m_pFile = zkOpen(filename);
    if (m_pFile == nullptr)
        return false;
    m_FileSize = zkFileSize(m_pFile, nullptr);
    // Tested before the read, so the header fields are never taken from a short file: 15 bytes are
    // refused, 16 are enough for an archive with no entries.
    if (m_FileSize < kBundleHeaderDiscSize) {
        zkPrintf("Error: bundle %s is shorter than its header (%u bytes)\n", filename, m_FileSize);
        Close();
        return false;
    }
    if (zkRead(m_pFile, m_pHeader, kBundleHeaderDiscSize) == 0) {
        zkPrintf("Error: bundle %s: the header cannot be read\n", filename);
        Close();
        return false;
    }
    const u32 sectorSize = ReadBE32(m_pHeader);
    const u32 numFiles = ReadBE32(m_pHeader + 4);
    const u64 dirOffset = u64{ReadBE32(m_pHeader + 8)} * sectorSize;
    const u64 dirBytes = u64{numFiles} * kBundleEntryDiscSize;
    // With 2048-byte sectors, directory sector 1 and 3 entries, the directory starts at byte 2048
    // and takes 36 bytes, so the file needs at least 2084. Passing this test also means that the
    // narrowing casts below lose nothing.
    if (dirOffset > kMaxSeek || dirOffset + dirBytes > m_FileSize) {
        zkPrintf("Error: bundle %s: its directory of %u entries at byte %llu lies outside the file (%u bytes)\n",
                 filename, numFiles, static_cast<unsigned long long>(dirOffset), m_FileSize);
        Close();
        return false;
    }
    // An empty archive is valid and stays open without a directory; every look-up in it then
    // misses.
    if (numFiles == 0)
        return true;
    zkSeek(m_pFile, static_cast<s32>(dirOffset), 0);
    m_pDirectory = static_cast<u8*>(zkMalloc(static_cast<size_t>(dirBytes), 32, false));
    if (zkRead(m_pFile, m_pDirectory, static_cast<u32>(dirBytes)) == 0) {
        zkPrintf("Error: bundle %s: the directory cannot be read\n", filename);
        Close();
        return false;
    }
    return true;
}

// Turns Data\Art.BIN into data/art.bin before hashing, so case and slash direction do not matter.
// A null path is hashed as an empty name, and paths that agree in their first 255 characters get
// the same hash.
u32 BundleFile::HashName(const char* filename)
{
    char name[256];
    u32 n = 0;
    for (const char* p = filename; p != nullptr && *p != 0 && n < sizeof name - 1; ++p, ++n)
        name[n] = *p == '\\' ? '/' : zkToLower(*p);
    name[n] = 0;
    return zkStringHash(name);
}

// The index is not checked here; callers pass one from FindEntry or one already tested. Entry 2
// starts at byte 24, with its hash at 24, sector at 28 and size at 32.
BundleFileDirectoryEntry BundleFile::EntryAt(u32 index) const
{
    const u8* p = m_pDirectory + size_t{index} * kBundleEntryDiscSize;
    BundleFileDirectoryEntry entry;
    entry.nHash = ReadBE32(p);
    entry.nSector = ReadBE32(p + 4);
    entry.nSize = ReadBE32(p + 8);
    return entry;
}

// A linear scan that assumes no sorting and decodes only the hash of each entry. Its cost grows
// with the entry count, which the calls by index avoid.
s32 BundleFile::FindEntry(u32 nHashID) const
{
    const u32 count = m_pDirectory != nullptr ? GetNumFiles() : 0;
    for (u32 i = 0; i < count; ++i)
        if (ReadBE32(m_pDirectory + size_t{i} * kBundleEntryDiscSize) == nHashID)
            return static_cast<s32>(i);
    return -1;
}

bool BundleFile::GetFileInfo(const char* filename, BundleFileDirectoryEntry* pEntry, bool bMissingFileIsFatal)
{
    return GetFileInfo(HashName(filename), pEntry, bMissingFileIsFatal);
}

bool BundleFile::GetFileInfo(u32 nHashID, BundleFileDirectoryEntry* pEntry, bool bMissingFileIsFatal)
{
    const s32 index = FindEntry(nHashID);
    if (index < 0) {
        if (bMissingFileIsFatal)
            ReportMissing(nHashID);
        return false;
    }
    if (pEntry != nullptr)
        *pEntry = EntryAt(static_cast<u32>(index));
    return true;
}

bool BundleFile::GetFileInfoByIndex(u32 nFileIndex, BundleFileDirectoryEntry* pEntry)
{
    if (m_pDirectory == nullptr || nFileIndex >= GetNumFiles())
        return false;
    if (pEntry != nullptr)
        *pEntry = EntryAt(nFileIndex);
    return true;
}

bool BundleFile::EntryPosition(const BundleFileDirectoryEntry& entry, u32* pPosition) const
{
    const u64 position = u64{entry.nSector} * GetSectorSize();
    // Sector 3 of 2048 bytes gives position 6144, so a 100-byte entry needs a file of at least
    // 6244 bytes; ending exactly at the end of the file is allowed. The seek limit keeps the
    // position within the signed offset zkSeek takes.
    if (position > kMaxSeek || position + entry.nSize > m_FileSize) {
        zkPrintf("Error: bundle entry %d (%u bytes at byte %llu) lies outside the file (%u bytes)\n",
                 static_cast<s32>(entry.nHash), entry.nSize, static_cast<unsigned long long>(position), m_FileSize);
        return false;
    }
    *pPosition = static_cast<u32>(position);
    return true;
}

void BundleFile::ReadEntry(const BundleFileDirectoryEntry& entry, void* pBuffer)
{
    u32 position = 0;
    if (!EntryPosition(entry, &position))
        return;
    zkSeek(m_pFile, static_cast<s32>(position), 0);
    if (zkRead(m_pFile, pBuffer, entry.nSize) == 0)
        zkPrintf("Error: bundle entry %d could not be read\n", static_cast<s32>(entry.nHash));
}

void BundleFile::ReadFile(const char* filename, void* pBuffer, u32 unused)
{
    ReadFile(HashName(filename), pBuffer, unused);
}

void BundleFile::ReadFile(u32 nHashID, void* pBuffer, u32)
{
    const s32 index = FindEntry(nHashID);
    if (index < 0) {
        ReportMissing(nHashID);
        return;
    }
    ReadEntry(EntryAt(static_cast<u32>(index)), pBuffer);
}

void BundleFile::ReadFileByIndex(u32 nFileIndex, void* pBuffer, u32)
{
    BundleFileDirectoryEntry entry;
    if (!GetFileInfoByIndex(nFileIndex, &entry)) {
        zkPrintf("Error: bundle entry index %u is out of range (%u entries)\n", nFileIndex, GetNumFiles());
        return;
    }
    ReadEntry(entry, pBuffer);
}

bool BundleFile::ReadFileAsync(const char* filename, void* pBuffer, u32 bytesToRead, ReadCallback pCallback,
                               uintptr_t userParam)
{
    return ReadFileAsync(HashName(filename), pBuffer, bytesToRead, pCallback, userParam);
}

bool BundleFile::ReadFileAsync(u32 nHashID, void* pBuffer, u32 bytesToRead, ReadCallback pCallback,
                               uintptr_t userParam)
{
    const s32 index = FindEntry(nHashID);
    if (index < 0) {
        ReportMissing(nHashID);
        return false;
    }
    // A second request would overwrite the stored callback and value of the first, so it is
    // refused before anything changes.
    if (zkAsyncReadsPending(m_pFile)) {
        zkPrintf("Error: bundle entry %d: a read of this archive is still queued\n", static_cast<s32>(nHashID));
        return false;
    }
    u32 position = 0;
    if (!EntryPosition(EntryAt(static_cast<u32>(index)), &position))
        return false;
    // The disc moves whole 32-byte units, so a read may end inside the file's last unit.
    const u64 lastUnitEnd = (u64{m_FileSize} + kDiscUnit - 1) / kDiscUnit * kDiscUnit;
    // A 100-byte file has its last unit end at 128, so from position 64 a read of 64 bytes is
    // accepted and one of 65 is refused. The length is compared with the file and not with the
    // entry's size, so a caller may round up to whole units, and the buffer must hold the rounded
    // length.
    if (u64{position} + bytesToRead > lastUnitEnd) {
        zkPrintf("Error: bundle entry %d: a read of %u bytes runs past the end of the file\n",
                 static_cast<s32>(nHashID), bytesToRead);
        return false;
    }
    // Stored before queueing so that the completion finds them, and cleared again below if the
    // queue refuses the read.
    m_pReadCallback = pCallback;
    m_readUserParam = userParam;
    zkSeek(m_pFile, static_cast<s32>(position), 0);
    // The object's own address travels with the read, so it must stay alive until completion; the
    // destructor sees to this by calling Close.
    if (!zkReadAsync(m_pFile, pBuffer, bytesToRead, &cbFileReadAsyncCallback, reinterpret_cast<uintptr_t>(this))) {
        m_pReadCallback = nullptr;
        m_readUserParam = 0;
        return false;
    }
    return true;
}

// Static because the file system takes a plain function pointer; the archive is recovered from the
// value passed when the read was queued.
void BundleFile::cbFileReadAsyncCallback(zkFile*, void* pBufferEnd, u32 size, uintptr_t param)
{
    BundleFile* self = reinterpret_cast<BundleFile*>(param);
    // Cleared before the call, so the callback may queue the archive's next read.
    const ReadCallback callback = self->m_pReadCallback;
    const uintptr_t userParam = self->m_readUserParam;
    self->m_pReadCallback = nullptr;
    self->m_readUserParam = 0;
    if (callback != nullptr)
        callback(pBufferEnd, size, userParam);
}
