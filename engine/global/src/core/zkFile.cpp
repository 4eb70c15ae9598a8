// Whole-file loads over the file system: into main memory (blocking or queued) and into virtual memory through a
// main-memory transfer buffer.
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemoryQx.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile_local.h"
#include "engine/global/src/core/zkMemory.h"
#include "platform/os/OS.h"

#include <cstring>
#include <new>

namespace {

// ---- The virtual-memory heap as seen from here ----

const zkVirtualMemoryHooks s_defaultHooks = {zkVirtualAlloc, zkVirtualFree, zkVirtualLargestBlock,
                                             zkVirtualTotalFree};
// Calls into the virtual heap below go through this table, so replacing it redirects allocation,
// freeing and the size queries together.
zkVirtualMemoryHooks s_hooks = s_defaultHooks;

// ---- zkLoadEntireFileAsync ----

struct zkLoadEntireFileAsyncData {
    // Stays open until the completion callback has run, which then closes it.
    zkFile* file;
    void* buffer;
    u32 size;
    zkLoadEntireFileCallback callback;
    // Null when the caller supplied the buffer, because the caller's param was then the buffer
    // itself.
    void* param;
};

// Completion of a queued whole-file load. The user callback runs first, while the file is still
// open and the record still exists; the record goes last because the earlier steps read it. The
// buffer is not freed here: it passes to the callback, even when this loader allocated it.
void zkLoadEntireFileAsyncCallback(zkFile*, void*, u32, uintptr_t param)
{
    zkLoadEntireFileAsyncData* pData = reinterpret_cast<zkLoadEntireFileAsyncData*>(param);
    pData->callback(pData->buffer, pData->size, pData->param);
    zkClose(pData->file);
    zkFree(pData);
}

// ---- zkAsyncLoadFileToVirtualMemory ----

constexpr u32 VIR_MEM_SLOTS = 4;
constexpr u32 VIR_MEM_CHUNK = 0x4000;

// Progress of one queued load. All its chunk requests carry the same slot index, so the target
// advances in the order the requests complete.
struct AsyncToVirMemBufferLoad {
    u32 numChunksLeft;  // 0: the slot is free
    uintptr_t param;
    zkFileReadCallback callback;
    u8* target;  // where the next chunk goes
    // The whole load's byte count, kept unchanged for the final callback.
    s32 size;
};

// Static storage starts zeroed, so every slot begins free.
AsyncToVirMemBufferLoad asyncToVirMemBufferLoad[VIR_MEM_SLOTS];
// Shared by every queued load: requests are serviced one at a time and each completion copies its chunk out
// before the next request starts.
alignas(32) u8 asyncToVirMemBuffer[VIR_MEM_CHUNK];

void AsyncToVirMemBufferCallback(zkFile* pFile, void* pEnd, u32 n, uintptr_t slot)
{
    AsyncToVirMemBufferLoad& load = asyncToVirMemBufferLoad[slot];
    // The read callback receives the address just past the data, so the chunk starts n bytes
    // before it.
    std::memcpy(load.target, static_cast<u8*>(pEnd) - n, n);
    load.target += n;
    // The count reaches zero before the user callback runs, so the slot is already free and the
    // callback may start another load in it. The callback gets the end of the loaded data, not its
    // start: a 40000-byte load reports target + 40000.
    if (--load.numChunksLeft == 0 && load.callback != nullptr)
        load.callback(pFile, load.target, static_cast<u32>(load.size), load.param);
}

} // namespace

// The table is copied, so the caller's struct need not outlive the call; null restores the
// defaults.
void zkSetVirtualMemoryHooks(const zkVirtualMemoryHooks* pHooks)
{
    s_hooks = pHooks != nullptr ? *pHooks : s_defaultHooks;
}

// Blocking load into a new main-memory block that the caller frees. Null means either failure or
// an empty file. Only success writes *pFileSize, so a caller that presets it to a nonzero value
// can tell the two apart.
void* zkLoadEntireFile(const char* pFileName, u32* pFileSize, u32 align, eAllocType allocType)
{
    zkFile* pFile = zkOpen(pFileName);
    if (pFile == nullptr)
        return nullptr;
    const u32 n = zkFileSize(pFile, nullptr);
    void* pBuffer = nullptr;
    // A file that cannot fit is refused, not loaded into a heap it would exhaust.
    if (!zkCanAllocate(n, align)) {
        zkPrintf("Error: %s is %u bytes, more than the largest free block of memory (%u); it is not loaded\n",
            pFileName, n, zkLargestFreeBlock());
        zkClose(pFile);
        return nullptr;
    }
    if (n != 0) {
        pBuffer = zkMalloc(n, align, allocType == AllocateEnd);
        if (zkRead(pFile, pBuffer, n) == 0) {
            zkPrintf("Error: cannot read %s\n", pFileName);
            zkFree(pBuffer);
            zkClose(pFile);
            return nullptr;
        }
    }
    zkClose(pFile);
    if (pFileSize != nullptr)
        *pFileSize = n;
    return pBuffer;
}

// Here param has two roles. With AllocateStart or AllocateEnd it is passed on to the callback;
// with any other allocType it is the destination buffer, which must hold the whole file. When
// false is returned, the callback has not been queued and the file is closed.
bool zkLoadEntireFileAsync(const char* pFileName, zkLoadEntireFileCallback callback, void* param, u32 align,
                           eAllocType allocType)
{
    zkFile* pFile = zkOpen(pFileName);
    if (pFile == nullptr)
        return false;
    const u32 n = zkFileSize(pFile, nullptr);
    void* pDest = nullptr;
    void* pCallbackParam = param;
    const bool bOwnBuffer = allocType == AllocateStart || allocType == AllocateEnd;
    if (!bOwnBuffer) {
        if (param == nullptr && n != 0) {
            zkPrintf("Error: no buffer given for the load of %s\n", pFileName);
            zkClose(pFile);
            return false;
        }
        pDest = param;
        pCallbackParam = nullptr;
    } else if (n != 0) {
        pDest = zkMalloc(n, align, allocType == AllocateEnd);
    }
    zkLoadEntireFileAsyncData* pData =
        new (zkMalloc(sizeof(zkLoadEntireFileAsyncData), 8, true)) zkLoadEntireFileAsyncData{
            pFile, pDest, n, callback, pCallbackParam};
    // An empty file still goes through the queue, so its callback (with size 0) and the close come from a
    // service step like any other.
    if (!zkReadAsync(pFile, pDest, n, zkLoadEntireFileAsyncCallback, reinterpret_cast<uintptr_t>(pData))) {
        zkPrintf("Error: cannot queue the load of %s\n", pFileName);
        // A buffer supplied by the caller stays the caller's, even on failure.
        if (bOwnBuffer)
            zkFree(pDest);
        zkFree(pData);
        zkClose(pFile);
        return false;
    }
    return true;
}

// Blocking load that reads each chunk into a main-memory transfer buffer and copies it on. Without
// a target, the result comes from the virtual heap, or from the main heap when the virtual one
// lacks room, so the caller cannot assume which heap owns it.
void* zkLoadEntireFileToVirtualMemory(const char* pFileName, s32* pSize, u32 transferSize, void* target,
                                      eAllocType allocType)
{
    if (transferSize == 0)
        zkBreak();  // a caller bug: no chunk would ever move
    zkFile* pFile = zkOpen(pFileName);
    if (pFile == nullptr)
        return nullptr;
    const u32 n = zkFileSize(pFile, nullptr);
    u8* pBuffer = nullptr;
    bool bRead = true;
    bool bVirtual = false;
    // The sum is made in 64 bits because n + 64 could wrap in 32 and make a huge file seem to fit.
    if (target == nullptr && u64{n} + 64 > s_hooks.mpLargestBlock()) {
        OSReport("VIRTUAL MEMORY WARNING ~ zkLoadEntireFileToVirtualMemory had to fall back to MRAM\n\tsize: %d "
                 "file: %s\n\tLargest block: %d Total free: %d\n",
                 static_cast<s32>(n), pFileName, static_cast<s32>(s_hooks.mpLargestBlock()),
                 static_cast<s32>(s_hooks.mpTotalFree()));
        pBuffer = static_cast<u8*>(zkMalloc(n, 32, false));
        bRead = zkRead(pFile, pBuffer, n) != 0;
    } else {
        // Records that the block came from the virtual heap, so the failure path returns it to the
        // right heap and leaves a caller's target alone.
        bVirtual = target == nullptr;
        pBuffer = target != nullptr ? static_cast<u8*>(target)
                                    : static_cast<u8*>(s_hooks.mpAlloc(n, allocType == AllocateEnd));
        u8* pTransfer = static_cast<u8*>(zkMalloc(transferSize, 32, false));
        for (u32 done = 0; done < n && bRead;) {
            // The last chunk is only what remains: 100 bytes with a transfer size of 64 move as
            // 64, then 36.
            const u32 chunk = n - done < transferSize ? n - done : transferSize;
            bRead = zkRead(pFile, pTransfer, chunk) != 0;
            if (bRead)
                std::memcpy(pBuffer + done, pTransfer, chunk);
            done += chunk;
        }
        zkFree(pTransfer);
    }
    zkClose(pFile);
    if (!bRead) {
        zkPrintf("Error: cannot read %s\n", pFileName);
        if (bVirtual)
            s_hooks.mpFree(pBuffer);
        else if (target == nullptr)
            zkFree(pBuffer);
        return nullptr;
    }
    if (pSize != nullptr)
        *pSize = static_cast<s32>(n);
    return pBuffer;
}

bool zkAsyncLoadFileToVirtualMemory(zkFile* pFile, s32 size, void* target, zkFileReadCallback callback,
                                    uintptr_t param)
{
    if (size < 0) {
        zkPrintf("Error: load into virtual memory of %d bytes refused\n", size);
        return false;
    }
    u32 slot = 0;
    while (slot < VIR_MEM_SLOTS && asyncToVirMemBufferLoad[slot].numChunksLeft != 0)
        ++slot;
    if (slot == VIR_MEM_SLOTS) {
        zkPrintf("Error: all %u loads into virtual memory are busy\n", VIR_MEM_SLOTS);
        return false;
    }
    // 40000 bytes give 2 full chunks of 16384 and a rest of 7232, so 3 requests. The rest is
    // queued even when it is 0, so an exact multiple or an empty load still ends through a final
    // completion.
    const u32 chunks = static_cast<u32>(size) / VIR_MEM_CHUNK;
    const u32 rest = static_cast<u32>(size) - chunks * VIR_MEM_CHUNK;
    // Every chunk must be queued, or the load would never finish and its slot never come free.
    if (chunks + 1 > zkFileFreeRequestCount()) {
        zkPrintf("Error: load into virtual memory of %d bytes needs more requests than are free\n", size);
        return false;
    }
    // Filled before anything is queued, because each completion reads its target and counts down
    // from the full total.
    asyncToVirMemBufferLoad[slot] = {chunks + 1, param, callback, static_cast<u8*>(target), size};
    for (u32 i = 0; i < chunks; ++i)
        zkReadAsync(pFile, asyncToVirMemBuffer, VIR_MEM_CHUNK, AsyncToVirMemBufferCallback, slot);
    zkReadAsync(pFile, asyncToVirMemBuffer, rest, AsyncToVirMemBufferCallback, slot);
    return true;
}
