// The memory-card library's asynchronous calls. A start checks what it can without touching the host and queues a
// job; the card service, a platform retrace hook, runs the jobs that were queued before it began, in order, each
// calling back once. A job started from a callback therefore runs at the next retrace.
#include "platform/card/CARD.h"

#include "platform/base/PlatformEndian.h"
#include "platform/card/CARDFile.h"
#include "platform/card/CARDHost.h"
#include "platform/card/CARD_local.h"
#include "platform/os/OS.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>

namespace {

// Queues card operations and runs them from the retrace service. A start call checks its
// arguments, appends a job through Queue, then fills in the remaining fields, which works because
// nothing runs before a later retrace. The service takes jobs from the front and hands them to
// Run, which checks the mount again and picks the routine for the kind. What was true at the start
// may have changed by then, so handles and mounts are looked up afresh. The code a start returns
// only says whether the job was queued; the outcome goes to the callback.
enum class JobKind : u8 { Mount, Check, Format, Create, Delete, Read, Write, SetStatus };

struct CardJob {
    JobKind kind = JobKind::Mount;
    s32 chan = 0;
    CARDCallback cb = nullptr;
    // The slot's mount count when the job was queued; Run compares it so that a job never acts on
    // a later mount.
    u32 mountSerial = 0;
    std::string name;
    s32 fileNo = -1;
    u32 generation = 0;
    u32 offset = 0;
    u32 length = 0;
    // The caller's own buffer, filled when the read runs.
    void* pOut = nullptr;
    CARDFileInfo* pInfo = nullptr;
    // A write's bytes, owned by the job.
    std::vector<u8> data;
    CARDStat stat;
    CARDCallback removedCb = nullptr;
};

std::deque<CardJob> s_jobs;

s32 BadName(s32 chan, const char* pName)
{
    OSReport("Error: memory card slot %d: bad file name \"%s\"\n", static_cast<int>(chan),
        pName != nullptr ? pName : "");
    return CARD_IO_ERROR;
}

bool HasSuffix(const std::string& s, const char* pSuffix)
{
    const size_t n = std::strlen(pSuffix);
    // The strict comparison keeps an entry that is nothing but the suffix from matching.
    return s.size() > n && s.compare(s.size() - n, n, pSuffix) == 0;
}

// A new job for a mounted slot, or null (with the code in `*pResult`) when there is no mounted card.
CardJob* Queue(JobKind kind, s32 chan, CARDCallback cb, s32* pResult)
{
    const CardSlot* slot = CardGetSlot(chan);
    // Only a mount may be queued on a slot that is not mounted yet.
    if (slot == nullptr || (kind != JobKind::Mount && !slot->Mounted())) {
        *pResult = CARD_NO_CARD;
        return nullptr;
    }
    *pResult = CARD_READY;
    // Adding at the end of a deque leaves references to its other elements valid, so the returned
    // pointer holds until this job is removed.
    CardJob& job = s_jobs.emplace_back();
    job.kind = kind;
    job.chan = chan;
    job.cb = cb;
    // Unused for a mount job, which Run handles before it compares serials.
    job.mountSerial = slot->mountSerial;
    return &job;
}

// Checks a read (whole read units) or a write (whole sectors) against its open file and queues its job; null,
// with the code in `*pResult`, when it cannot start.
CardJob* QueueTransfer(JobKind kind, const CARDFileInfo* pInfo, const void* pBuffer, s32 length, s32 offset,
    CARDCallback cb, s32* pResult)
{
    CardSlot* slot = pInfo != nullptr ? CardGetSlot(pInfo->chan) : nullptr;
    if (slot == nullptr || !slot->Mounted()) {
        *pResult = CARD_NO_CARD;
        return nullptr;
    }
    const CardOpenFile* f = CardFindOpen(*slot, pInfo->fileNo, pInfo->generation);
    if (f == nullptr) {
        *pResult = CARD_IO_ERROR;
        return nullptr;
    }
    const u32 unit = kind == JobKind::Read ? CARD_READ_UNIT : CARD_SECTOR_SIZE;
    // The sign tests come first, so the casts to u32 keep the values, and the sum is made in 64
    // bits so it cannot wrap. In a 16384-byte file a write of 8192 at 8192 ends exactly at the
    // limit and passes; the same write at 16384 is refused.
    if (pBuffer == nullptr || length <= 0 || offset < 0 || u32(length) % unit != 0 || u32(offset) % unit != 0 ||
        u64(offset) + u32(length) > f->length) {
        OSReport("Error: memory card slot %d: %d bytes at %d of \"%s\" are not whole %u-byte units inside its %u "
                 "bytes\n",
            static_cast<int>(pInfo->chan), static_cast<int>(length), static_cast<int>(offset),
            CardPath(*slot, f->name + CARD_FILE_SUFFIX).c_str(), unit, f->length);
        *pResult = CARD_IO_ERROR;
        return nullptr;
    }
    // Cannot be null here: the slot was found mounted above.
    CardJob* job = Queue(kind, pInfo->chan, cb, pResult);
    job->fileNo = pInfo->fileNo;
    job->generation = pInfo->generation;
    job->offset = static_cast<u32>(offset);
    job->length = static_cast<u32>(length);
    return job;
}

s32 RunMount(CardSlot& slot, CardJob& job)
{
    if (!CardFolderPresent(slot))
        return CARD_NO_CARD;
    // A slot that is already mounted keeps its lock and serial; only the removal callback and a
    // forced result are applied.
    if (!slot.Mounted()) {
        s32 locked = CARD_READY;
        const int fd = CardLockFolder("memory card slot " + std::to_string(job.chan), slot.dir, locked);
        if (fd < 0)
            return locked;
        slot.dirFd = fd;
        // Jobs still queued from an earlier mount now carry an old serial and end with
        // CARD_NO_CARD.
        ++slot.mountSerial;
        // An interrupted write leaves its temporary file; the card file beside it is the last whole one.
        // One that cannot be removed (a folder of that name) is only reported: a write replaces it or fails.
        std::vector<std::string> names;
        if (cardHost::List(fd, names) != 0) {
            // The error is reported before the mount is dropped, while errno still belongs to the
            // failed listing.
            const s32 result = CardHostError(slot, "cannot list", "", errno);
            CardDropMount(slot);
            return result;
        }
        for (const std::string& entry : names) {
            if (HasSuffix(entry, CARD_TEMP_SUFFIX) && cardHost::UnlinkAt(fd, entry.c_str()) != 0) {
                OSReport("Warning: memory card slot %d: cannot remove \"%s\": %s\n", static_cast<int>(job.chan),
                    CardPath(slot, entry).c_str(), std::strerror(errno));
            }
        }
    }
    slot.removedCb = job.removedCb;
    if (!slot.forced)
        return CARD_READY;
    // A forced result applies to one mount only.
    slot.forced = false;
    // These three codes keep the slot mounted, so a format can still be queued after a broken or
    // encoding result; with another code the mount is dropped.
    if (slot.forcedResult != CARD_READY && slot.forcedResult != CARD_BROKEN && slot.forcedResult != CARD_ENCODING)
        CardDropMount(slot);
    return slot.forcedResult;
}

s32 RunFormat(CardSlot& slot)
{
    std::vector<std::string> names;
    if (cardHost::List(slot.dirFd, names) != 0)
        return CardHostError(slot, "cannot list", "", errno);
    // The open entries are cleared before the first removal, so handles are lost even when the
    // format fails later.
    for (CardOpenFile& f : slot.files)
        f = CardOpenFile{};
    for (const std::string& entry : names) {
        if (!HasSuffix(entry, CARD_FILE_SUFFIX))
            continue;
        // Only files of ours go: a regular file that starts with our magic.
        const int fd = cardHost::OpenAt(slot.dirFd, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        // O_NOFOLLOW makes a link fail to open and O_NONBLOCK keeps a FIFO from blocking the
        // service. Entries that cannot be opened are skipped and stay in the folder.
        if (fd < 0)
            continue;
        struct stat st {};
        u8 magic[4] = {};
        // The type is tested before the read, so only regular files are read. The magic alone
        // decides: a file damaged further on is still removed, one with a damaged magic is not.
        const bool ours = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                          cardHost::ReadAt(fd, magic, sizeof(magic), 0) == ssize_t(sizeof(magic)) &&
                          ReadBE32(magic) == CARD_FILE_MAGIC;
        close(fd);
        // Stops at the first failure; files removed before it stay removed.
        if (ours && cardHost::UnlinkAt(slot.dirFd, entry.c_str()) != 0)
            return CardHostError(slot, "cannot remove", entry, errno);
    }
    if (cardHost::SyncDir(slot.dirFd) != 0)
        return CardHostError(slot, "cannot flush", "", errno);
    return CARD_READY;
}

s32 RunCreate(CardSlot& slot, CardJob& job)
{
    CARDStat stat;
    bool damaged = false;
    s32 result = CardLoad(slot, job.name, stat, damaged);
    if (result == CARD_READY)
        return CARD_EXISTS;
    // Only a missing file lets the create go on; other errors are passed to the callback.
    if (result != CARD_NO_FILE)
        return result;
    u32 sectors = 0;
    u32 files = 0;
    if ((result = CardUsage(slot, sectors, files)) != CARD_READY)
        return result;
    const std::string path = CardPath(slot, job.name + CARD_FILE_SUFFIX);
    if (files >= slot.fileLimit) {
        OSReport("Error: memory card slot %d: cannot create \"%s\": the card holds its limit of %u files\n",
            static_cast<int>(job.chan), path.c_str(), slot.fileLimit);
        return CARD_LIMIT;
    }
    const u32 need = job.length / CARD_SECTOR_SIZE;
    // With a capacity of 100 sectors and 97 in use, a 40000-byte file needs 5, so it is refused
    // with 3 reported free.
    if (sectors + need > slot.capacity) {
        // Usage can exceed the capacity, so the test keeps the unsigned subtraction from wrapping.
        OSReport("Error: memory card slot %d: cannot create \"%s\": %u sectors needed, %u free\n",
            static_cast<int>(job.chan), path.c_str(), need, sectors < slot.capacity ? slot.capacity - sectors : 0);
        return CARD_NO_SPACE;
    }
    const std::vector<u8> image(job.length, 0);
    if ((result = CardStore(slot, job.name, CARDStat{}, job.length, image.data())) != CARD_READY)
        return result;
    // The file is already stored here, and a failure to open it does not undo that in this
    // function.
    return CardEnterOpen(slot, job.chan, job.name, job.length, job.pInfo);
}

s32 RunDelete(CardSlot& slot, CardJob& job)
{
    // Handles of this name go first, so they are stale even when the removal below fails.
    for (CardOpenFile& f : slot.files) {
        if (f.inUse && f.name == job.name)
            f = CardOpenFile{};
    }
    const std::string file = job.name + CARD_FILE_SUFFIX;
    if (cardHost::UnlinkAt(slot.dirFd, file.c_str()) != 0)
        return errno == ENOENT ? CARD_NO_FILE : CardHostError(slot, "cannot remove", file, errno);
    if (cardHost::SyncDir(slot.dirFd) != 0)
        return CardHostError(slot, "cannot flush the folder of", file, errno);
    return CARD_READY;
}

// A write or a status change: the whole file is read, changed and stored again.
s32 RunRewrite(CardSlot& slot, CardJob& job)
{
    // An earlier job or callback may have closed or deleted the file since the start.
    const CardOpenFile* f = CardFindOpen(slot, job.fileNo, job.generation);
    if (f == nullptr)
        return CARD_IO_ERROR;
    const std::string name = f->name;
    const u32 length = f->length;
    std::vector<u8> image(length);
    CARDStat stat;
    bool damaged = false;
    // The full image is loaded even for a status change, because CardStore below takes the whole
    // file.
    const s32 result = CardLoad(slot, name, stat, damaged, image.data(), 0, length);
    if (result != CARD_READY)
        return result;
    if (job.kind == JobKind::Write) {
        // The range was checked against this same open when the job was queued, so the copy stays
        // inside the image.
        std::memcpy(image.data() + job.offset, job.data.data(), job.data.size());
    } else {
        // Only the status fields are taken; the name and length in the caller's structure are
        // ignored.
        stat.bannerFormat = job.stat.bannerFormat;
        stat.iconFormat = job.stat.iconFormat;
        stat.iconSpeed = job.stat.iconSpeed;
        stat.commentAddr = job.stat.commentAddr;
        stat.iconAddr = job.stat.iconAddr;
    }
    return CardStore(slot, name, stat, length, image.data());
}

s32 Run(CardJob& job)
{
    // Queue accepted this slot number, so the lookup cannot give null.
    CardSlot& slot = *CardGetSlot(job.chan);
    if (job.kind == JobKind::Mount)
        return RunMount(slot, job);
    // A job queued under serial 3 fails here once the slot has been unmounted and mounted again as
    // serial 4.
    if (!slot.Mounted() || slot.mountSerial != job.mountSerial)
        return CARD_NO_CARD;
    switch (job.kind) {
    case JobKind::Check: {
        std::vector<std::string> names;
        return cardHost::List(slot.dirFd, names) == 0 ? CARD_READY : CardHostError(slot, "cannot list", "", errno);
    }
    case JobKind::Format:
        return RunFormat(slot);
    case JobKind::Create:
        return RunCreate(slot, job);
    case JobKind::Delete:
        return RunDelete(slot, job);
    case JobKind::Read: {
        const CardOpenFile* f = CardFindOpen(slot, job.fileNo, job.generation);
        if (f == nullptr)
            return CARD_IO_ERROR;
        CARDStat stat;
        bool damaged = false;
        return CardLoad(slot, f->name, stat, damaged, static_cast<u8*>(job.pOut), job.offset, job.length);
    }
    case JobKind::Write:
    case JobKind::SetStatus:
        return RunRewrite(slot, job);
    case JobKind::Mount:
        break;
    }
    return CARD_IO_ERROR;
}

} // namespace

// Delivers pending card removals, then runs the waiting jobs. The count is taken before both, so
// jobs started by a removal callback wait for the next retrace too.
void CardServiceRetrace(u32)
{
    // Only the jobs queued before this retrace: those that callbacks start wait for the next one.
    size_t count = s_jobs.size();
    for (s32 chan = 0; chan < CARD_NUM_SLOTS; ++chan) {
        CardSlot& slot = *CardGetSlot(chan);
        if (const CARDCallback removed = slot.pendingRemoval) {
            // Cleared before the call, so each removal is reported once.
            slot.pendingRemoval = nullptr;
            removed(chan, CARD_NO_CARD);
        }
    }
    // The empty test covers a callback that leads to the queue being cleared, when the count is
    // larger than what is left.
    while (count-- > 0 && !s_jobs.empty()) {
        // The job is moved out and popped before it runs, so its callback can queue or drop jobs
        // without touching it.
        CardJob job = std::move(s_jobs.front());
        s_jobs.pop_front();
        const s32 result = Run(job);
        if (job.cb != nullptr)
            job.cb(job.chan, result);
    }
}

void CardDropJobs()
{
    // Dropped jobs get no callback.
    s_jobs.clear();
}

u32 CardPendingJobs()
{
    return static_cast<u32>(s_jobs.size());
}

s32 CARDMountAsync(s32 chan, CARDCallback removedCb, CARDCallback doneCb)
{
    s32 result = CARD_READY;
    if (CardJob* job = Queue(JobKind::Mount, chan, doneCb, &result))
        job->removedCb = removedCb;
    return result;
}

s32 CARDCheckAsync(s32 chan, CARDCallback doneCb)
{
    s32 result = CARD_READY;
    Queue(JobKind::Check, chan, doneCb, &result);
    return result;
}

s32 CARDFormatAsync(s32 chan, CARDCallback doneCb)
{
    s32 result = CARD_READY;
    Queue(JobKind::Format, chan, doneCb, &result);
    return result;
}

s32 CARDCreateAsync(s32 chan, const char* pName, u32 size, CARDFileInfo* pInfo, CARDCallback doneCb)
{
    const CardSlot* slot = CardGetSlot(chan);
    // Tested before the name, so a bad name on an unmounted slot gives CARD_NO_CARD.
    if (slot == nullptr || !slot->Mounted())
        return CARD_NO_CARD;
    if (!CARDIsValidName(pName))
        return BadName(chan, pName);
    // The limit is itself whole sectors, so a size that passes cannot exceed it after rounding:
    // 10000 bytes become 16384.
    if (pInfo == nullptr || size == 0 || size > CARD_FILE_MAX_LENGTH) {
        OSReport("Error: memory card slot %d: cannot create \"%s\" of %u bytes\n", static_cast<int>(chan), pName, size);
        return CARD_IO_ERROR;
    }
    s32 result = CARD_READY;
    CardJob* job = Queue(JobKind::Create, chan, doneCb, &result);
    job->name = pName;
    job->length = static_cast<u32>(CARDRoundToSectors(size));
    job->pInfo = pInfo;
    return result;
}

s32 CARDDeleteAsync(s32 chan, const char* pName, CARDCallback doneCb)
{
    const CardSlot* slot = CardGetSlot(chan);
    if (slot == nullptr || !slot->Mounted())
        return CARD_NO_CARD;
    if (!CARDIsValidName(pName))
        return BadName(chan, pName);
    s32 result = CARD_READY;
    // The mount check above means Queue returns a job here, so its result is used directly.
    Queue(JobKind::Delete, chan, doneCb, &result)->name = pName;
    return result;
}

s32 CARDReadAsync(CARDFileInfo* pInfo, void* pBuffer, s32 length, s32 offset, CARDCallback doneCb)
{
    s32 result = CARD_READY;
    if (CardJob* job = QueueTransfer(JobKind::Read, pInfo, pBuffer, length, offset, doneCb, &result))
        job->pOut = pBuffer;
    return result;
}

s32 CARDWriteAsync(CARDFileInfo* pInfo, const void* pBuffer, s32 length, s32 offset, CARDCallback doneCb)
{
    s32 result = CARD_READY;
    if (CardJob* job = QueueTransfer(JobKind::Write, pInfo, pBuffer, length, offset, doneCb, &result)) {
        const u8* p = static_cast<const u8*>(pBuffer);
        job->data.assign(p, p + length);
    }
    return result;
}

s32 CARDSetStatusAsync(s32 chan, s32 fileNo, const CARDStat* pStat, CARDCallback doneCb)
{
    CardSlot* slot = CardGetSlot(chan);
    if (slot == nullptr || !slot->Mounted())
        return CARD_NO_CARD;
    // The range test must come before the table is indexed.
    if (fileNo < 0 || fileNo >= CARD_MAX_OPEN || !slot->files[fileNo].inUse || pStat == nullptr)
        return CARD_IO_ERROR;
    s32 result = CARD_READY;
    CardJob* job = Queue(JobKind::SetStatus, chan, doneCb, &result);
    job->fileNo = fileNo;
    // The caller passes only a file number, so the generation is taken from the current open; if
    // that open ends before the job runs, the job reports CARD_IO_ERROR.
    job->generation = slot->files[fileNo].generation;
    job->stat = *pStat;
    return result;
}
