// The engine's file interface: open files with blocking and queued reads, the request queue that the frame's
// service step drives, the disc-problem handlers, and whole-file loads (into main or virtual memory).
#pragma once

#include "engine/global/src/core/zkFunction.h"

#include "engine/global/src/core/zkTypes.h"

#include <cstdint>

// An open file. Reads never go through these directly: use zkRead / zkReadAsync.
class zkFile {
public:
    virtual ~zkFile() {}
    // The file's size in bytes; also written to *pSize when pSize is not null.
    virtual u32 FileSize(u32* pSize) = 0;
    // Blocking read of `size` bytes at the file position into pBuffer (32-byte aligned for disc files).
    // Returns 1 when the bytes were read, 0 when the read failed or could not be queued.
    virtual s32 Read(void* pBuffer, u32 size) = 0;
    // Progress of the read in flight: 0 done, 1 busy, 2 waiting, any other value a problem (-1: failed).
    virtual s32 GetReadStatus() = 0;
};

// Completion of a queued read: pBufferEnd is the address JUST PAST the data read (the request's buffer plus its
// size); subtract `size` for the start. `param` is the caller's value, pointer-wide.
using zkFileReadCallback = void (*)(zkFile* pFile, void* pBufferEnd, u32 size, uintptr_t param);
// Called for each request that zkCancelPendingAsyncReads removes, with the request as queued and its completion.
using zkFileCancelCallback = void (*)(zkFile* pFile, void* pBuffer, u32 size, uintptr_t param,
                                      zkFileReadCallback pFunc);
// Disc-problem handlers: the message handler gets the drive status (-1 fatal, 4 or 6 no usable disc, 5 cover
// open, 11 retry), the all-clear handler gets 0. They are called from inside the file system while it watches the
// drive, and must return at once. Null is "no handler".
using zkDVDHandler = Function<void(int)>;

// Starts the file system: host files on a development kit (OSGetConsoleType() & OS_CONSOLE_DEVKIT), disc files
// otherwise. Called once by zkInit after the heaps exist; calling it again rebuilds the file pools, so every
// file must be closed and every request finished first. Files still open then are reported and their pools kept,
// so they stay valid until closed.
void zkInitFileSystem();

// A new open file, or null when the file does not exist (quietly) or all 32 files are open (reported).
zkFile* zkOpen(const char* pPath);
// Closes a file; null is ignored. The file must have no requests queued (see zkAsyncReadsPending).
void zkClose(zkFile* pFile);
// Blocking read at the file position, which then advances by `size`. Waits for every request queued before it.
// Returns 1 when read, 0 when the read failed or the request queue was full (reported).
s32 zkRead(zkFile* pFile, void* pBuffer, u32 size);
// The file's size; also written to *pSize when pSize is not null.
u32 zkFileSize(zkFile* pFile, u32* pSize);
// Where the next request of the file reads.
u32 zkGetFilePosition(zkFile* pFile);
// uMode 0: position = offset; 1: position += offset; 2: position = file size - offset; any other value: nothing.
void zkSeek(zkFile* pFile, s32 offset, u32 uMode);

// Queues a read of `size` bytes at the file position into pBuffer and advances the position at once, so
// consecutive requests read consecutive ranges. Requests are serviced one at a time in request order; pFunc
// (may be null) runs inside a later service step (or a blocking read) with the end of the data. A read of more
// than 0 bytes on an idle disc queue starts at once. A request whose read fails (the drive's fatal error, a read
// past the end of the file) is reported and dropped without calling pFunc. Returns false, queuing nothing, when all 64 requests are in
// use (reported); the position advances either way.
bool zkReadAsync(zkFile* pFile, void* pBuffer, u32 size, zkFileReadCallback pFunc, uintptr_t param);
// One service step: moves the first request on (at most one completes per step), or watches the drive when the
// queue is empty. Called every frame and by code that waits for its reads.
void zkServiceFileSystem();
// Removes the file's requests that have not started, calling pCancel (may be null) for each; requests already
// started are left to finish. The file position is not moved back.
void zkCancelPendingAsyncReads(zkFile* pFile, zkFileCancelCallback pCancel);
// True when pFile is not null and has queued requests that have not completed.
bool zkAsyncReadsPending(zkFile* pFile);

void zkRegHandleDVDMessageCB(const zkDVDHandler& handler);
void zkRegHandleDVDAllClearCB(const zkDVDHandler& handler);
// Kept for callers that flush around loads; there is no file cache to flush.
void zkFlushFileCash();

// ---- Whole-file loads ----

// Where a loader takes its buffer. zkLoadEntireFileAsync also accepts any other value: the caller gives the buffer.
enum eAllocType : s32 {
    AllocateStart = 0,  // bottom of the main heap (long-lived data)
    AllocateEnd = 1,    // top of the main heap (data parsed and released soon)
};

// Reads a whole file into a new zkMalloc block of `align` (32 for disc buffers) that the caller frees.
// Returns null when the file cannot be opened (fileSize untouched), is empty (0 stored), is larger than the
// largest free block of memory (reported, fileSize untouched) or cannot be read (reported, fileSize untouched).
void* zkLoadEntireFile(const char* pFileName, u32* pFileSize, u32 align, eAllocType allocType);

// Completion of zkLoadEntireFileAsync: the START of the data, its size and the caller's value (null when the
// caller gave the buffer).
using zkLoadEntireFileCallback = void (*)(void* pBuffer, u32 size, void* param);
// Queues a whole-file read. AllocateStart / AllocateEnd: into a new block the caller then owns; any other
// allocType: into the buffer `param` points to. The callback runs inside a later service step; an empty file
// calls back with size 0 (and no block). Returns false when the file cannot be opened or the read cannot be
// queued, or when no buffer is given for a caller-buffer load (reported).
bool zkLoadEntireFileAsync(const char* pFileName, zkLoadEntireFileCallback callback, void* param, u32 align,
                           eAllocType allocType);

// Blocking whole-file load into the virtual-memory heap (or into `target` when not null), through a main-memory
// transfer buffer of `transferSize` bytes. When the virtual heap has no block of the size plus 64 bytes, it warns
// and loads into a 32-byte aligned main-memory block instead; zkFree releases either. Stores the size in *pSize.
// Returns null when the file cannot be opened (quietly) or read (reported).
void* zkLoadEntireFileToVirtualMemory(const char* pFileName, s32* pSize, u32 transferSize, void* target,
                                      eAllocType allocType);

// Queues the load of `size` bytes at the file position into `target` (any memory) through a shared 16 KB
// transfer buffer, in 16 KB requests. `callback` runs once, after the last chunk, with the END of the loaded data
// (target + size). At most 4 such loads at once. Returns false, queuing nothing, when all 4 are busy, the size is
// negative or the request queue cannot take every chunk (reported).
bool zkAsyncLoadFileToVirtualMemory(zkFile* pFile, s32 size, void* target, zkFileReadCallback callback,
                                    uintptr_t param);

// The virtual-memory heap as the whole-file loads see it: the engine's virtual heap by default; tests install
// their own to reach the fallback.
struct zkVirtualMemoryHooks {
    void* (*mpAlloc)(u32 size, bool atEnd);
    void (*mpFree)(void* p);
    u32 (*mpLargestBlock)();
    u32 (*mpTotalFree)();
};
// Null restores the defaults.
void zkSetVirtualMemoryHooks(const zkVirtualMemoryHooks* pHooks);
