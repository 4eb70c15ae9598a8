// Bundle archives: one file holding many entries addressed by the hash of their path. Big-endian layout:
//   header (16 bytes): sector size, entry count, directory position in sectors, data position in sectors;
//   directory: per entry {hash, sector, size in bytes}, 12 bytes each; an entry's data lies at sector x sector size.
// Names are not stored: a path is lowered, its backslashes become '/', and the result is hashed (zkStringHash).
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cstdint>

class zkFile;

// The sizes of the records on the disc.
constexpr u32 kBundleHeaderDiscSize = 16;
constexpr u32 kBundleEntryDiscSize = 12;

// One directory entry, decoded.
struct BundleFileDirectoryEntry {
    u32 nHash = 0;
    u32 nSector = 0;  // position of the data, in sectors from the start of the file
    u32 nSize = 0;    // bytes
};

class BundleFile {
public:
    // Completion of a queued read: the address just past the data read, its size, the caller's value.
    using ReadCallback = void (*)(void* pBufferEnd, u32 size, uintptr_t userParam);

    BundleFile();
    ~BundleFile();
    BundleFile(const BundleFile&) = delete;
    BundleFile& operator=(const BundleFile&) = delete;

    // Opens the archive and reads its header and directory. False when the file does not exist (quietly), or
    // when it is shorter than its header or than the directory it describes, or cannot be read (reported); the
    // archive is closed then. An open archive is closed first.
    bool Open(const char* filename);
    // Closes the file and frees the directory. Queued reads not yet started are dropped, and one in flight is
    // waited for.
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    // The first entry of the path (or hash) in directory order. False when there is none; then, when
    // `bMissingFileIsFatal`, "ERROR: Failed to find file with hash ID: %d" is printed.
    bool GetFileInfo(const char* filename, BundleFileDirectoryEntry* pEntry, bool bMissingFileIsFatal);
    bool GetFileInfo(u32 nHashID, BundleFileDirectoryEntry* pEntry, bool bMissingFileIsFatal);
    // False when the index is not below the entry count.
    bool GetFileInfoByIndex(u32 nFileIndex, BundleFileDirectoryEntry* pEntry);
    // Whether the entry's data lies inside the file; an entry outside it is reported. Callers check before
    // allocating a buffer of the entry's size, which a damaged directory can make anything.
    bool IsEntryInFile(const BundleFileDirectoryEntry& entry) const
    {
        u32 position = 0;
        return EntryPosition(entry, &position);
    }

    // Blocking reads of a whole entry into pBuffer (32-byte aligned, at least the entry's size). Nothing is read,
    // with a report, when the entry is missing, lies outside the file or the index is out of range.
    // The third value is accepted for callers and not used.
    void ReadFile(const char* filename, void* pBuffer, u32 unused = 0);
    void ReadFile(u32 nHashID, void* pBuffer, u32 unused = 0);
    void LoadFile(const char* filename, void* pBuffer) { ReadFile(filename, pBuffer); }
    void ReadFileByIndex(u32 nFileIndex, void* pBuffer, u32 unused = 0);

    // Queues a read of `bytesToRead` bytes from the start of the entry; pCallback runs in a later file-system
    // service step. One queued read per archive at a time. Nothing is queued, and no callback follows, when the
    // entry is missing or lies outside the file, the read would run past the file's last 32-byte unit, or a read
    // of this archive is still queued (each reported). Returns whether the read was queued: only then does the
    // callback follow.
    bool ReadFileAsync(const char* filename, void* pBuffer, u32 bytesToRead, ReadCallback pCallback,
                       uintptr_t userParam);
    bool ReadFileAsync(u32 nHashID, void* pBuffer, u32 bytesToRead, ReadCallback pCallback, uintptr_t userParam);

    // True while a queued read of this archive has not completed. A read that fails is dropped without its
    // callback: a caller that waits on a callback sees the failure as this turning false first.
    bool IsReadPending() const;

    // From the header; 0 when closed.
    u32 GetNumFiles() const;
    u32 GetSectorSize() const;

    // The hash an entry's path is stored under: lowered, '\' turned into '/', at most 255 characters.
    static u32 HashName(const char* filename);

private:
    static void cbFileReadAsyncCallback(zkFile* pFile, void* pBufferEnd, u32 size, uintptr_t param);
    // The index of the first entry with the hash, or -1.
    s32 FindEntry(u32 nHashID) const;
    BundleFileDirectoryEntry EntryAt(u32 index) const;
    // The entry's byte position, when its data lies inside the file; false (reported) otherwise.
    bool EntryPosition(const BundleFileDirectoryEntry& entry, u32* pPosition) const;
    void ReadEntry(const BundleFileDirectoryEntry& entry, void* pBuffer);

    zkFile* m_pFile = nullptr;
    void* m_pOpenCallback = nullptr;  // kept for the layout's sake; nothing uses it
    uintptr_t m_openUserParam = 0;
    ReadCallback m_pReadCallback = nullptr;
    uintptr_t m_readUserParam = 0;
    u8* m_pHeader = nullptr;     // the header's 16 bytes as on the disc
    u8* m_pDirectory = nullptr;  // the directory's bytes as on the disc
    u32 m_FileSize = 0;
};
