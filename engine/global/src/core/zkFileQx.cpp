// The file system: disc files and host files, their pools, the request queue with its head and tail reads, and
// the watch on the drive that reports disc problems to the game.
#include "engine/global/src/core/zkFile.h"

#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile_local.h"
#include "engine/global/src/core/zkMemory.h"
#include "platform/dvd/DVD.h"
#include "platform/dvd/HostFile.h"
#include "platform/os/OS.h"

#include <cstring>
#include <new>

namespace {

constexpr u32 FILE_POOL_SIZE = 32;
constexpr u32 ASYNC_ENTRY_COUNT = 64;
// The disc moves whole 32-byte units into 32-byte aligned memory.
constexpr u32 DISC_UNIT = 32;
// A host read moves at most this much per service step.
constexpr u32 HOST_READ_STEP = 0x3000;
constexpr s32 DISC_READ_PRIORITY = 2;

enum QxFileSystem { eQx_UNKNOWN = 0, eQx_VARNET = 1, eQx_DVDOPEN = 2 };

// A fixed pool of file objects: free objects are linked through their first word, in ascending address order.
struct FilePoolSlot {
    FilePoolSlot* mpNext;
};
struct FilePool {
    FilePoolSlot* mpHead;
    void* mpBlock;
};

FilePool* MakePool(size_t objectSize, size_t objectAlign)
{
    u8* pBlock = static_cast<u8*>(zkMalloc(objectSize * FILE_POOL_SIZE, static_cast<u32>(objectAlign), false));
    FilePool* pPool = new (zkMalloc(sizeof(FilePool), 8, false)) FilePool{nullptr, pBlock};
    for (u32 i = FILE_POOL_SIZE; i-- > 0;)
        pPool->mpHead = new (pBlock + i * objectSize) FilePoolSlot{pPool->mpHead};
    return pPool;
}

void DestroyPool(FilePool*& pPool)
{
    if (pPool == nullptr)
        return;
    zkFree(pPool->mpBlock);
    zkFree(pPool);
    pPool = nullptr;
}

void* PoolPop(FilePool* pPool)
{
    if (pPool == nullptr || pPool->mpHead == nullptr)
        return nullptr;
    FilePoolSlot* pSlot = pPool->mpHead;
    pPool->mpHead = pSlot->mpNext;
    return pSlot;
}

// How many of the pool's objects are in use (none for a pool not made).
u32 PoolInUse(const FilePool* pPool)
{
    if (pPool == nullptr)
        return 0;
    u32 free = 0;
    for (const FilePoolSlot* pSlot = pPool->mpHead; pSlot != nullptr; pSlot = pSlot->mpNext)
        ++free;
    return FILE_POOL_SIZE - free;
}

void PoolPush(FilePool* pPool, void* p)
{
    if (pPool == nullptr)
        return;
    pPool->mpHead = new (p) FilePoolSlot{pPool->mpHead};
}

} // namespace

// ---- File kinds ----

class QxFile : public zkFile {
public:
    s32 Read(void* pBuffer, u32 size) override;
    // Starts one transfer of `size` bytes at `position` into pBuffer; GetReadStatus follows it.
    virtual void ReadAsync(void* pBuffer, u32 size, u32 position) = 0;
    virtual u32 GetDiscPosition() = 0;

    s32 PendingAsync = 0;  // queued requests not yet completed or cancelled
    u32 m_Position = 0;    // where the next request reads
};

// A file on the disc.
class DravelFile : public QxFile {
public:
    explicit DravelFile(s32 entrynum) { mbOpen = DVDFastOpen(entrynum, &m_FileInfo); }
    ~DravelFile() override { DVDClose(&m_FileInfo); }
    static void operator delete(void* p) { PoolPush(s_pAllocator, p); }

    u32 FileSize(u32* pSize) override
    {
        if (pSize != nullptr)
            *pSize = m_FileInfo.length;
        return m_FileInfo.length;
    }
    s32 GetReadStatus() override { return DVDGetCommandBlockStatus(&m_FileInfo.cb); }
    void ReadAsync(void* pBuffer, u32 size, u32 position) override
    {
        DVDReadAsyncPrio(&m_FileInfo, pBuffer, size, position, DISC_READ_PRIORITY);
    }
    u32 GetDiscPosition() override { return m_FileInfo.startAddr; }

    static FilePool* s_pAllocator;
    DVDFileInfo m_FileInfo;
    bool mbOpen = false;
};
FilePool* DravelFile::s_pAllocator = nullptr;

// A file on the development host, read in blocking steps of at most HOST_READ_STEP bytes.
class VarnetChunkFile : public QxFile {
public:
    struct CURRENT_READ {
        u8* Buffer = nullptr;
        u32 Pos = 0;
        u32 Length = 0;
        u32 AmountRead = 0;
    };

    explicit VarnetChunkFile(HostFile* pFile) : m_pFile(pFile) {}
    ~VarnetChunkFile() override
    {
        HostFileClose(m_pFile);
        m_pFile = nullptr;
    }
    static void operator delete(void* p) { PoolPush(s_pAllocator, p); }

    u32 FileSize(u32* pSize) override
    {
        const s64 size = HostFileSize(m_pFile);
        const u32 result = size < 0 ? 0 : static_cast<u32>(size);
        if (pSize != nullptr)
            *pSize = result;
        return result;
    }
    s32 GetReadStatus() override;
    void ReadAsync(void* pBuffer, u32 size, u32 position) override
    {
        m_CurrentRead = {static_cast<u8*>(pBuffer), position, size, 0};
        GetReadStatus();  // the first step at once; its outcome is asked for again by the service step
    }
    u32 GetDiscPosition() override { return 0; }

    static FilePool* s_pAllocator;
    HostFile* m_pFile;
    CURRENT_READ m_CurrentRead;
};
FilePool* VarnetChunkFile::s_pAllocator = nullptr;

// One step of the host read. Done when the whole length has arrived, or, for a 32-byte tail read, when any byte
// has (the tail may ask for more than the file has left). A step that moves nothing before then has hit the end of
// the file or an error: the read fails rather than wait for bytes that never come.
s32 VarnetChunkFile::GetReadStatus()
{
    CURRENT_READ& r = m_CurrentRead;
    if (r.AmountRead == r.Length)
        return 0;
    const u32 want = r.Length - r.AmountRead < HOST_READ_STEP ? r.Length - r.AmountRead : HOST_READ_STEP;
    const s32 got = HostFileRead(m_pFile, r.Buffer + r.AmountRead, want, r.Pos + r.AmountRead);
    if (got > 0)
        r.AmountRead += static_cast<u32>(got);
    if (r.AmountRead == r.Length || (r.Length == DISC_UNIT && r.AmountRead > 0))
        return 0;
    return got > 0 ? 1 : -1;
}

// ---- The request queue ----

namespace {

enum eReadState {
    eRS_ISSUE_HEAD_READ = 0,
    eRS_WAIT_HEAD_READ = 1,
    eRS_ISSUE_TAIL_READ = 2,
    eRS_WAIT_TAIL_READ = 3,
    eRS_READ_COMPLETE = 4,
};

// Outcome of a blocking read, written by the service step.
enum eBlockingResult { eBR_PENDING, eBR_DONE, eBR_FAILED };

struct AsyncEntry {
    AsyncEntry* next;
    AsyncEntry* prev;
    QxFile* m_pFile;
    zkFileReadCallback m_pFunc;
    u8* m_pBuffer;  // advances as data arrives
    u32 m_uSize;
    u32 m_uPosition;  // file position of the next transfer
    uintptr_t m_uParam;
    eReadState Phase;
    u32 ReadNumBytes;
    eBlockingResult* mpBlockingResult;  // the blocking read waiting on this request; null for queued reads
};

struct AsyncManager {
    AsyncEntry m_asyncEntries[ASYNC_ENTRY_COUNT];
    AsyncEntry* m_freeEntryList;
    AsyncEntry* m_activeEntryList;
};

QxFileSystem fileSystem = eQx_UNKNOWN;
AsyncManager* s_pAsyncManager = nullptr;
alignas(32) u8 readBuffer32ByteLength[DISC_UNIT];
zkDVDHandler g_HandleDVDMessageCallback;
zkDVDHandler g_HandleDVDAllClearCallback;
// A fatal drive status is reported to the message handler once, not on every step that sees it.
bool s_bFatalReported = false;

enum eUpdateResult { eUR_PENDING, eUR_COMPLETE, eUR_FAILED };

bool IsDriveProblem(s32 status)
{
    return status == DVD_STATE_FATAL_ERROR || status == DVD_STATE_NO_DISK || status == DVD_STATE_WRONG_DISK ||
           status == DVD_STATE_COVER_OPEN || status == DVD_STATE_RETRY;
}

// Watches the drive until it is idle, showing each problem through the message handler and waiting for the
// status to change, then tells the all-clear handler. Returns false on a fatal drive error, which is reported
// once and ends the watch (the drive never recovers from it, so waiting would never end).
bool DriveCheck()
{
    bool bMessageShown = false;
    s32 status = DVDGetDriveStatus();
    for (;;) {
        if (status == DVD_STATE_FATAL_ERROR) {
            if (!s_bFatalReported) {
                zkPrintf("Error: the disc drive reported a fatal error\n");
                if (g_HandleDVDMessageCallback)
                    g_HandleDVDMessageCallback(status);
                s_bFatalReported = true;
            }
            return false;
        }
        s_bFatalReported = false;
        if (IsDriveProblem(status)) {
            if (g_HandleDVDMessageCallback)
                g_HandleDVDMessageCallback(status);
            bMessageShown = true;
            const s32 shown = status;
            do
                status = DVDGetDriveStatus();
            while (status == shown);
            continue;
        }
        if (status == DVD_STATE_END)
            break;
        status = DVDGetDriveStatus();  // busy, waiting and the like: ask again
    }
    if (bMessageShown && g_HandleDVDAllClearCallback)
        g_HandleDVDAllClearCallback(0);
    return true;
}

// A read that reported a problem: watch the drive, then wait for the command to be busy, waiting or done again
// (the driver retries it). False when the read has failed for good.
bool ErrorWait(QxFile* pFile)
{
    for (;;) {
        if (!DriveCheck())
            return false;
        const s32 status = pFile->GetReadStatus();
        if (status == DVD_STATE_END || status == DVD_STATE_BUSY || status == DVD_STATE_WAITING)
            return true;
        if (status == DVD_STATE_FATAL_ERROR)
            return false;
    }
}

// Moves a request through its head read (straight into the caller's buffer) and its tail read (through the
// shared 32-byte buffer, of which only the bytes asked for are copied).
eUpdateResult UpdateReadState(AsyncEntry* e)
{
    const u32 head = e->ReadNumBytes & ~(DISC_UNIT - 1);
    const u32 tail = e->ReadNumBytes - head;
    for (;;) {
        switch (e->Phase) {
        case eRS_ISSUE_HEAD_READ:
            if (head >= DISC_UNIT) {
                e->m_pFile->ReadAsync(e->m_pBuffer, head, e->m_uPosition);
                e->Phase = eRS_WAIT_HEAD_READ;
            } else {
                e->Phase = eRS_ISSUE_TAIL_READ;
            }
            break;
        case eRS_WAIT_HEAD_READ: {
            const s32 status = e->m_pFile->GetReadStatus();
            if (status == DVD_STATE_BUSY)
                return eUR_PENDING;
            if (status != DVD_STATE_END)
                return ErrorWait(e->m_pFile) ? eUR_PENDING : eUR_FAILED;
            e->m_uPosition += head;
            e->m_pBuffer += head;
            e->Phase = eRS_ISSUE_TAIL_READ;
            break;
        }
        case eRS_ISSUE_TAIL_READ:
            if (tail == 0) {
                e->Phase = eRS_READ_COMPLETE;
            } else {
                // Bytes of the unit beyond the end of the file must not carry an older read's data.
                std::memset(readBuffer32ByteLength, 0, sizeof(readBuffer32ByteLength));
                e->m_pFile->ReadAsync(readBuffer32ByteLength, DISC_UNIT, e->m_uPosition);
                e->Phase = eRS_WAIT_TAIL_READ;
            }
            break;
        case eRS_WAIT_TAIL_READ: {
            const s32 status = e->m_pFile->GetReadStatus();
            if (status == DVD_STATE_BUSY)
                return eUR_PENDING;
            if (status != DVD_STATE_END)
                return ErrorWait(e->m_pFile) ? eUR_PENDING : eUR_FAILED;
            std::memcpy(e->m_pBuffer, readBuffer32ByteLength, tail);
            e->m_pBuffer += tail;
            e->m_uPosition += tail;
            e->Phase = eRS_READ_COMPLETE;
            break;
        }
        case eRS_READ_COMPLETE:
            return eUR_COMPLETE;
        }
    }
}

void ServiceStep()
{
    AsyncManager* m = s_pAsyncManager;
    if (m == nullptr)
        return;
    if (m->m_activeEntryList == nullptr) {
        DriveCheck();
        return;
    }
    AsyncEntry* e = zkDLRingGetStart(m->m_activeEntryList);
    const eUpdateResult result = UpdateReadState(e);
    if (result == eUR_PENDING)
        return;
    zkDLRingRemove(m->m_activeEntryList, e);
    --e->m_pFile->PendingAsync;
    // The record goes back before the callback runs, so a callback may queue its next read on a full queue.
    const AsyncEntry done = *e;
    zkDLRingAddEnd(m->m_freeEntryList, e);
    if (result == eUR_FAILED) {
        zkPrintf("Error: read of %u bytes at %u failed\n", done.m_uSize, done.m_uPosition);
        if (done.mpBlockingResult != nullptr)
            *done.mpBlockingResult = eBR_FAILED;
        return;
    }
    if (done.mpBlockingResult != nullptr)
        *done.mpBlockingResult = eBR_DONE;
    if (done.m_pFunc != nullptr)
        done.m_pFunc(done.m_pFile, done.m_pBuffer, done.m_uSize, done.m_uParam);
}

// Queues a request at the file position (see zkReadAsync); false when the queue is full.
bool QueueRead(QxFile* pFile, void* pBuffer, u32 size, zkFileReadCallback pFunc, uintptr_t param,
               eBlockingResult* pBlockingResult)
{
    AsyncManager* m = s_pAsyncManager;
    const u32 position = pFile->m_Position;
    pFile->m_Position += size;
    if (m == nullptr || m->m_freeEntryList == nullptr) {
        zkPrintf("Error: file request queue is full; read of %u bytes at %u dropped\n", size, position);
        return false;
    }
    AsyncEntry* e = zkDLRingRemoveStart(m->m_freeEntryList);
    e->m_pFile = pFile;
    e->m_pFunc = pFunc;
    e->m_pBuffer = static_cast<u8*>(pBuffer);
    e->m_uSize = size;
    e->m_uPosition = position;
    e->m_uParam = param;
    e->Phase = eRS_ISSUE_HEAD_READ;
    e->ReadNumBytes = size;
    e->mpBlockingResult = pBlockingResult;
    ++pFile->PendingAsync;
    // A disc read starts at once when nothing is ahead of it; host reads wait for the next step. An empty read
    // has nothing to start and completes at the next step, never inside this call.
    const bool bStartNow = m->m_activeEntryList == nullptr && fileSystem != eQx_VARNET && size > 0;
    zkDLRingAddEnd(m->m_activeEntryList, e);
    if (bStartNow)
        ServiceStep();
    return true;
}

} // namespace

// The blocking read: queued like any request, then serviced until it has completed (which means every request
// ahead of it has too).
s32 QxFile::Read(void* pBuffer, u32 size)
{
    eBlockingResult result = eBR_PENDING;
    if (!QueueRead(this, pBuffer, size, nullptr, 0, &result))
        return 0;
    while (result == eBR_PENDING)
        ServiceStep();
    return result == eBR_DONE ? 1 : 0;
}

u32 zkFileFreeRequestCount()
{
    return s_pAsyncManager ? zkDLRingCountElements(s_pAsyncManager->m_freeEntryList) : 0;
}

// ---- Interface ----

void zkInitFileSystem()
{
    // A file still open lives in its pool: freeing the pool under it would leave its owner with freed memory.
    const u32 open = PoolInUse(DravelFile::s_pAllocator) + PoolInUse(VarnetChunkFile::s_pAllocator);
    if (open != 0) {
        zkPrintf("Error: the file system is started again with %u file(s) still open; their pools are kept\n", open);
    } else {
        DestroyPool(DravelFile::s_pAllocator);
        DestroyPool(VarnetChunkFile::s_pAllocator);
    }
    if ((OSGetConsoleType() & OS_CONSOLE_DEVKIT) != 0) {
        // Host files come from this machine's own file system.
        zkPrintf("\n\nRunning on Varnet (%d.%d.%d.%d) using BBA interface - using blocking fopen()\n\n\n", 127, 0, 0, 1);
        fileSystem = eQx_VARNET;
        if (VarnetChunkFile::s_pAllocator == nullptr)
            VarnetChunkFile::s_pAllocator = MakePool(sizeof(VarnetChunkFile), alignof(VarnetChunkFile));
    } else {
        fileSystem = eQx_DVDOPEN;
        if (DravelFile::s_pAllocator == nullptr)
            DravelFile::s_pAllocator = MakePool(sizeof(DravelFile), alignof(DravelFile));
    }
    DVDInit();
    s_bFatalReported = false;
    if (s_pAsyncManager == nullptr) {
        AsyncManager* m = new (zkMalloc(sizeof(AsyncManager), 8, false)) AsyncManager{};
        for (AsyncEntry& e : m->m_asyncEntries)
            zkDLRingAddEnd(m->m_freeEntryList, &e);
        s_pAsyncManager = m;
    }
}

zkFile* zkOpen(const char* pPath)
{
    if (fileSystem == eQx_VARNET) {
        HostFile* pHost = HostFileOpen(pPath);
        if (pHost == nullptr)
            return nullptr;
        if (HostFileSize(pHost) < 0) {
            HostFileClose(pHost);
            return nullptr;
        }
        void* p = PoolPop(VarnetChunkFile::s_pAllocator);
        if (p == nullptr) {
            zkPrintf("Error: cannot open %s: all %u files are open\n", pPath, FILE_POOL_SIZE);
            HostFileClose(pHost);
            return nullptr;
        }
        return new (p) VarnetChunkFile(pHost);
    }
    if (fileSystem == eQx_DVDOPEN) {
        const s32 entrynum = DVDConvertPathToEntrynum(pPath);
        if (entrynum < 0)
            return nullptr;
        void* p = PoolPop(DravelFile::s_pAllocator);
        if (p == nullptr) {
            zkPrintf("Error: cannot open %s: all %u files are open\n", pPath, FILE_POOL_SIZE);
            return nullptr;
        }
        DravelFile* pFile = new (p) DravelFile(entrynum);
        if (!pFile->mbOpen) {
            delete pFile;
            return nullptr;
        }
        return pFile;
    }
    zkPrintf("Error: cannot open %s before the file system has started\n", pPath);
    return nullptr;
}

void zkClose(zkFile* pFile)
{
    delete pFile;
}

s32 zkRead(zkFile* pFile, void* pBuffer, u32 size)
{
    return pFile->Read(pBuffer, size);
}

u32 zkFileSize(zkFile* pFile, u32* pSize)
{
    return pFile->FileSize(pSize);
}

u32 zkGetFilePosition(zkFile* pFile)
{
    return static_cast<QxFile*>(pFile)->m_Position;
}

void zkSeek(zkFile* pFile, s32 offset, u32 uMode)
{
    QxFile* pQx = static_cast<QxFile*>(pFile);
    switch (uMode) {
    case 0:
        pQx->m_Position = static_cast<u32>(offset);
        break;
    case 1:
        pQx->m_Position += static_cast<u32>(offset);
        break;
    case 2:
        pQx->m_Position = pQx->FileSize(nullptr) - static_cast<u32>(offset);
        break;
    default:
        break;
    }
}

bool zkReadAsync(zkFile* pFile, void* pBuffer, u32 size, zkFileReadCallback pFunc, uintptr_t param)
{
    return QueueRead(static_cast<QxFile*>(pFile), pBuffer, size, pFunc, param, nullptr);
}

void zkServiceFileSystem()
{
    ServiceStep();
}

void zkCancelPendingAsyncReads(zkFile* pFile, zkFileCancelCallback pCancel)
{
    AsyncManager* m = s_pAsyncManager;
    QxFile* pQx = static_cast<QxFile*>(pFile);
    if (pQx == nullptr || pQx->PendingAsync == 0 || m == nullptr || m->m_activeEntryList == nullptr)
        return;
    AsyncEntry* e = zkDLRingGetStart(m->m_activeEntryList);
    for (;;) {
        AsyncEntry* pNext = e->next;
        const bool bLast = e == m->m_activeEntryList;
        if (e->m_pFile == pQx && e->Phase == eRS_ISSUE_HEAD_READ) {
            --pQx->PendingAsync;
            zkDLRingRemove(m->m_activeEntryList, e);
            const AsyncEntry cancelled = *e;
            zkDLRingAddEnd(m->m_freeEntryList, e);
            if (cancelled.mpBlockingResult != nullptr)
                *cancelled.mpBlockingResult = eBR_FAILED;
            if (pCancel != nullptr)
                pCancel(pFile, cancelled.m_pBuffer, cancelled.m_uSize, cancelled.m_uParam, cancelled.m_pFunc);
        }
        if (bLast || m->m_activeEntryList == nullptr)
            break;
        e = pNext;
    }
}

bool zkAsyncReadsPending(zkFile* pFile)
{
    return pFile != nullptr && static_cast<QxFile*>(pFile)->PendingAsync != 0;
}

void zkRegHandleDVDMessageCB(const zkDVDHandler& handler)
{
    g_HandleDVDMessageCallback = handler;
}

void zkRegHandleDVDAllClearCB(const zkDVDHandler& handler)
{
    g_HandleDVDAllClearCallback = handler;
}

void zkFlushFileCash()
{
}
