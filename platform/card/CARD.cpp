// The memory-card library's slots and synchronous calls: slot folders, probe, open, close, status, free space,
// unmount, and the file helpers the service's jobs share.
#include "platform/card/CARD.h"

#include "platform/card/CARDFile.h"
#include "platform/card/CARDHost.h"
#include "platform/card/CARD_local.h"
#include "platform/os/OS.h"
#include "platform/vi/VIInternal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Set by the first CARDInit and never cleared, not even by CARDTestReset, because the retrace hook
// stays installed.
bool s_initialized = false;
// The index is the channel number. CardSlotNumber works it out from the address, so a CardSlot
// passed to these functions must be an element of this array, not a copy.
CardSlot s_slots[CARD_NUM_SLOTS];

void ResetSlot(CardSlot& slot)
{
    // Must come before the assignment, which would overwrite dirFd and leave the folder open and
    // locked.
    CardDropMount(slot);
    slot = CardSlot{};
    slot.capacity = CARD_DEFAULT_CAPACITY;
    slot.fileLimit = CARD_DEFAULT_FILE_LIMIT;
}

// Fills in the default limits during static initialisation. It has to stay below s_slots, since
// objects in one file are constructed in the order they are defined.
struct SlotsInit {
    SlotsInit()
    {
        for (CardSlot& slot : s_slots)
            ResetSlot(slot);
    }
} s_slotsInit;

// $XDG_DATA_HOME/soccer/card0, or ~/.local/share/soccer/card0 when XDG_DATA_HOME is unset or relative.
std::string DefaultSlotDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/soccer/card0";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share/soccer/card0";
    // An empty result means no usable folder; CardFolderPresent reports it.
    return "";
}

// Makes every missing folder of `path` with mode 0700.
bool MakeFolders(const CardSlot& slot, const std::string& path)
{
    // Searching from index 1 skips the root slash, which would give an empty first part. "/a/b"
    // makes "/a" and then, when no slash is left, the whole "/a/b".
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        // EEXIST is accepted without asking what exists there; CardFolderPresent tests afterwards
        // that the full path is a folder.
        if (cardHost::MakeDir(part.c_str()) != 0 && errno != EEXIST) {
            CardHostError(slot, "cannot make the folder", part, errno);
            return false;
        }
        if (at == std::string::npos)
            return true;
    }
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

CardSlot* CardGetSlot(s32 chan)
{
    return chan >= 0 && chan < CARD_NUM_SLOTS ? &s_slots[chan] : nullptr;
}

s32 CardSlotNumber(const CardSlot& slot)
{
    return static_cast<s32>(&slot - s_slots);
}

// An empty file name means the slot's folder itself, and an absolute path passes through
// unchanged, which is what MakeFolders relies on when it reports the part it could not make.
std::string CardPath(const CardSlot& slot, const std::string& file)
{
    if (file.empty() || file[0] == '/')
        return file.empty() ? slot.dir : file;
    return slot.dir + "/" + file;
}

s32 CardHostError(const CardSlot& slot, const char* pWhat, const std::string& file, int error)
{
    return CardHostErrorAt("memory card slot " + std::to_string(CardSlotNumber(slot)), pWhat, CardPath(slot, file),
        error);
}

s32 CardHostErrorAt(const std::string& where, const char* pWhat, const std::string& path, int error)
{
    OSReport("Error: %s: %s \"%s\": %s\n", where.c_str(), pWhat, path.c_str(), std::strerror(error));
    // A full disk and an exhausted quota become CARD_NO_SPACE; other host errors become
    // CARD_IO_ERROR.
    return error == ENOSPC || error == EDQUOT ? CARD_NO_SPACE : CARD_IO_ERROR;
}

// Returns a descriptor that holds the folder's lock until the caller closes it, or -1 with the
// reason in `result`. A missing folder gives CARD_NO_CARD without a message, so the caller decides
// whether to report it.
int CardLockFolder(const std::string& where, const std::string& dir, s32& result)
{
    const int fd = cardHost::OpenDir(dir.c_str());
    if (fd < 0) {
        result = errno == ENOENT || errno == ENOTDIR ? CARD_NO_CARD : CardHostErrorAt(where, "cannot open", dir, errno);
        return -1;
    }
    if (cardHost::Lock(fd) != 0) {
        // Saved before close, which may change errno.
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            OSReport("Error: %s: the folder \"%s\" is in use by another program\n", where.c_str(), dir.c_str());
            result = CARD_IO_ERROR;
        } else {
            result = CardHostErrorAt(where, "cannot lock", dir, error);
        }
        return -1;
    }
    result = CARD_READY;
    return fd;
}

// Ends a mount: closing the folder's descriptor releases its lock, and clearing the table makes
// each open handle invalid. It does nothing harmful to a slot that is not mounted. The removal
// callback is cleared too, so whoever still needs it must copy it first.
void CardDropMount(CardSlot& slot)
{
    if (slot.dirFd >= 0)
        close(slot.dirFd);
    slot.dirFd = -1;
    slot.removedCb = nullptr;
    for (CardOpenFile& f : slot.files)
        f = CardOpenFile{};
}

// A handle is valid only if its generation matches as well. If entry 0 was opened with generation
// 5, closed and opened again with 6, the old handle finds null instead of the newer file.
CardOpenFile* CardFindOpen(CardSlot& slot, s32 fileNo, u32 generation)
{
    if (!slot.Mounted() || fileNo < 0 || fileNo >= CARD_MAX_OPEN)
        return nullptr;
    CardOpenFile& f = slot.files[fileNo];
    return f.inUse && f.generation == generation ? &f : nullptr;
}

// Takes the lowest free entry and fills in the caller's handle, so pInfo must not be null. Names
// are not compared: opening a file twice uses two entries. `name` is stored without the suffix, as
// CardLoad expects it.
s32 CardEnterOpen(CardSlot& slot, s32 chan, const std::string& name, u32 length, CARDFileInfo* pInfo)
{
    for (s32 i = 0; i < CARD_MAX_OPEN; ++i) {
        CardOpenFile& f = slot.files[i];
        if (f.inUse)
            continue;
        f.inUse = true;
        f.generation = slot.nextGeneration++;
        f.name = name;
        f.length = length;
        *pInfo = CARDFileInfo{chan, i, f.generation, length};
        return CARD_READY;
    }
    OSReport("Error: memory card slot %d: cannot open \"%s\": %d files are open already\n", static_cast<int>(chan),
        CardPath(slot, name + CARD_FILE_SUFFIX).c_str(), static_cast<int>(CARD_MAX_OPEN));
    return CARD_IO_ERROR;
}

// Reads a file's header and, if pOut is given, `size` bytes of its data at `offset`. Damage is not
// an error: the result is CARD_READY with `damaged` set, a substitute length and zeroed data, so
// callers that care must look at the flag. The error results are for a missing file, a host error
// or a range outside the file.
s32 CardLoad(CardSlot& slot, const std::string& name, CARDStat& stat, bool& damaged, u8* pOut, u32 offset, u32 size)
{
    const std::string file = name + CARD_FILE_SUFFIX;
    stat = CARDStat{};
    // Starts as damaged and is cleared only by a header that decodes. A link, a folder or a FIFO
    // under the name therefore ends as a damaged file without a case of its own.
    damaged = true;
    u64 fileSize = 0;
    bool sized = false;
    u8 header[CARD_FILE_HEADER_SIZE];
    // O_NONBLOCK: a FIFO or device put in the folder never blocks the open; O_NOFOLLOW: a link opens damaged.
    const int fd = cardHost::OpenAt(slot.dirFd, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return CARD_NO_FILE;
        // ELOOP is the answer O_NOFOLLOW gives for a link; it falls through to the damaged path.
        if (errno != ELOOP)
            return CardHostError(slot, "cannot open", file, errno);
    } else {
        struct stat st {};
        // Asks the open descriptor, not the path, so the type and size belong to the very file
        // that is read below.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            fileSize = static_cast<u64>(st.st_size);
            sized = true;
            const ssize_t got = cardHost::ReadAt(fd, header, sizeof(header), 0);
            if (got < 0) {
                const int error = errno;
                close(fd);
                return CardHostError(slot, "cannot read", file, error);
            }
            // The byte count actually read is passed on, so a file shorter than a header is judged
            // by what it holds.
            damaged = !CARDDecodeHeader(header, static_cast<size_t>(got), fileSize, &stat);
        }
        // Added in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and
        // look valid. A range outside the file is only skipped here; it is reported further down.
        if (!damaged && pOut != nullptr && u64(offset) + size <= stat.length) {
            const ssize_t got = cardHost::ReadAt(fd, pOut, size, off_t(CARD_FILE_HEADER_SIZE) + offset);
            if (got < 0) {
                const int error = errno;
                close(fd);
                return CardHostError(slot, "cannot read", file, error);
            }
            damaged = got != ssize_t(size); // shrunk under us
        }
        close(fd);
    }
    // Drops whatever header fields were filled in and sets a length from the file's size, or one
    // sector when the entry could not be measured.
    if (damaged) {
        stat = CARDStat{};
        stat.length = sized ? CARDDamagedLength(fileSize) : CARD_SECTOR_SIZE;
    }
    // The name comes from the file's name on the host, for good and damaged files alike.
    std::strncpy(stat.fileName, name.c_str(), CARD_MAX_NAME);
    if (pOut != nullptr) {
        // Checked against the final length, so a damaged file is held to its substitute length.
        if (u64(offset) + size > stat.length) {
            OSReport("Error: memory card slot %d: %u bytes at %u are outside \"%s\" (%u bytes)\n",
                static_cast<int>(CardSlotNumber(slot)), size, offset, CardPath(slot, file).c_str(), stat.length);
            return CARD_IO_ERROR;
        }
        // Zeroes the whole range, including bytes a short read may already have put there.
        if (damaged)
            std::memset(pOut, 0, size);
    }
    return CARD_READY;
}

s32 CardStore(CardSlot& slot, const std::string& name, const CARDStat& stat, u32 length, const u8* pImage)
{
    u8 header[CARD_FILE_HEADER_SIZE];
    CARDEncodeHeader(stat, length, header);
    CardStoreFailure failure;
    if (!CardStoreAt(slot.dirFd, name, header, pImage, length, failure))
        return CardHostError(slot, failure.pWhat, failure.file, failure.error);
    return CARD_READY;
}

// Replaces a file so that a failure leaves the old one whole: the image goes to a temporary file,
// is flushed, and is then renamed over the old one. Failures are handed back unprinted because
// CardStore reports them for a slot and CARDStoreFile for a plain folder.
bool CardStoreAt(int dirFd, const std::string& name, const u8* pHeader, const u8* pImage, u32 size,
    CardStoreFailure& failure)
{
    const std::string file = name + CARD_FILE_SUFFIX;
    const std::string temp = name + CARD_TEMP_SUFFIX;
    auto fail = [&](const char* pWhat, const std::string& on, int error) {
        failure = CardStoreFailure{pWhat, on, error};
        return false;
    };

    // Always a new regular file: whatever stands under the temporary name (a left-over, a link, a FIFO) goes first.
    constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK;
    int fd = cardHost::OpenAt(dirFd, temp.c_str(), kCreate, 0600);
    // One more try, made only if the name was taken and could be removed. If the removal fails,
    // errno is that of the removal and is what gets reported.
    if (fd < 0 && errno == EEXIST && cardHost::UnlinkAt(dirFd, temp.c_str()) == 0)
        fd = cardHost::OpenAt(dirFd, temp.c_str(), kCreate, 0600);
    if (fd < 0)
        return fail("cannot create", temp, errno);
    const char* pFailed = nullptr;
    // The flush has to come before the rename; otherwise the new name could reach the disk before
    // its contents do.
    if (cardHost::WriteAt(fd, pHeader, CARD_FILE_HEADER_SIZE, 0) < 0 ||
        cardHost::WriteAt(fd, pImage, size, CARD_FILE_HEADER_SIZE) < 0)
        pFailed = "cannot write";
    else if (cardHost::Sync(fd) != 0)
        pFailed = "cannot flush";
    // Taken before close can change errno. It has a meaning only when pFailed is set.
    int error = errno;
    close(fd);
    if (pFailed == nullptr && cardHost::RenameAt(dirFd, temp.c_str(), file.c_str()) != 0) {
        pFailed = "cannot replace the file with";
        error = errno;
    }
    if (pFailed != nullptr) {
        cardHost::UnlinkAt(dirFd, temp.c_str()); // the old file is still whole; a left-over goes at mount
        return fail(pFailed, temp, error);
    }
    // The new file is in place; without the folder flush it may not survive a power cut.
    if (cardHost::SyncDir(dirFd) != 0)
        return fail("cannot flush the folder of", file, errno);
    return true;
}

// Counts from the folder itself on each call, opening each file with the card suffix, so files
// added or deleted by other programs are seen. On an error the totals are partial and must not be
// used.
s32 CardUsage(CardSlot& slot, u32& sectors, u32& files)
{
    sectors = files = 0;
    std::vector<std::string> names;
    if (cardHost::List(slot.dirFd, names) != 0)
        return CardHostError(slot, "cannot list", "", errno);
    const size_t suffix = std::strlen(CARD_FILE_SUFFIX);
    for (const std::string& entry : names) {
        // The size test also passes over an entry that is nothing but the suffix, which would give
        // an empty card name.
        if (entry.size() <= suffix || entry.compare(entry.size() - suffix, suffix, CARD_FILE_SUFFIX) != 0)
            continue;
        CARDStat stat;
        bool damaged = false;
        const s32 result = CardLoad(slot, entry.substr(0, entry.size() - suffix), stat, damaged);
        // The file went away between the listing and the open; it no longer takes up space.
        // Damaged files are still counted, with their substitute length.
        if (result == CARD_NO_FILE)
            continue;
        if (result != CARD_READY)
            return result;
        sectors += stat.length / CARD_SECTOR_SIZE;
        ++files;
    }
    return CARD_READY;
}

// Tells whether the slot has a usable folder, choosing the default for slot 0 on first need. Only
// that default is ever created, and only when it is first chosen; a folder set by CARDSetSlotDir
// must already exist.
bool CardFolderPresent(CardSlot& slot)
{
    if (slot.removed)
        return false;
    if (!slot.dirChosen && CardSlotNumber(slot) == 0 && slot.dir.empty()) {
        slot.dir = DefaultSlotDir();
        if (slot.dir.empty()) {
            OSReport("Error: memory card slot 0 has no folder: neither XDG_DATA_HOME nor HOME is an absolute "
                     "path (use --card DIR)\n");
            slot.dirChosen = true; // told once; the slot stays empty
        }
        if (!slot.dir.empty() && !IsFolder(slot.dir) && !MakeFolders(slot, slot.dir))
            return false;
    }
    if (slot.dir.empty())
        return false;
    if (!IsFolder(slot.dir)) {
        OSReport("Error: memory card slot %d: the folder \"%s\" is missing\n", static_cast<int>(CardSlotNumber(slot)),
            slot.dir.c_str());
        return false;
    }
    return true;
}

// Stores one file into a folder without a slot or a mount, holding the folder's lock for the whole
// store. If another program has the folder locked it fails with CARD_IO_ERROR instead of waiting.
s32 CARDStoreFile(const char* pDir, const char* pName, const u8* pHeader, const u8* pImage, u32 size)
{
    const std::string where = "memory card folder";
    if (!CARDIsValidName(pName)) {
        OSReport("Error: %s \"%s\": bad file name \"%s\"\n", where.c_str(), pDir, pName != nullptr ? pName : "");
        return CARD_IO_ERROR;
    }
    s32 result = CARD_READY;
    const int dirFd = CardLockFolder(where, pDir, result);
    if (dirFd < 0) {
        // CardLockFolder reports the other failures itself but says nothing about a missing
        // folder.
        if (result == CARD_NO_CARD)
            OSReport("Error: %s \"%s\" is missing\n", where.c_str(), pDir);
        return result;
    }
    CardStoreFailure failure;
    if (!CardStoreAt(dirFd, pName, pHeader, pImage, size, failure))
        result = CardHostErrorAt(where, failure.pWhat, std::string(pDir) + "/" + failure.file, failure.error);
    close(dirFd); // and the lock with it
    return result;
}

void CARDInit()
{
    // Guarded so that repeated calls do not make the service run more than once per retrace.
    if (!s_initialized)
        VIAddRetraceHook(CardServiceRetrace);
    s_initialized = true;
}

bool CARDIsInitialized()
{
    return s_initialized;
}

void CARDSetSlotDir(s32 chan, const char* pDir)
{
    CardSlot* slot = CardGetSlot(chan);
    if (slot == nullptr)
        return;
    slot->dir = pDir != nullptr ? pDir : "";
    // Set even for a null or empty path, which is how slot 0 is kept from falling back to its
    // default folder.
    slot->dirChosen = true;
}

// The pointer is into the slot's own string and is good only until the folder is changed. Slot 0's
// default appears here only after CardFolderPresent has chosen it.
const char* CARDGetSlotDir(s32 chan)
{
    const CardSlot* slot = CardGetSlot(chan);
    return slot != nullptr ? slot->dir.c_str() : "";
}

s32 CARDProbeEx(s32 chan, s32* pMemSize, s32* pSectorSize)
{
    CardSlot* slot = CardGetSlot(chan);
    // A mounted slot is not checked against the disk again; the folder is examined only while
    // there is no mount.
    if (slot == nullptr || (!slot->Mounted() && !CardFolderPresent(*slot)) || slot->removed)
        return CARD_NO_CARD;
    // Bytes times 8 over 1024 * 1024 gives megabits, rounded down. The product is formed in 64
    // bits so that it cannot overflow.
    if (pMemSize != nullptr)
        *pMemSize = static_cast<s32>((u64(slot->capacity) + 5) * CARD_SECTOR_SIZE * 8 / (1024 * 1024));
    if (pSectorSize != nullptr)
        *pSectorSize = static_cast<s32>(CARD_SECTOR_SIZE);
    return CARD_READY;
}

bool CARDProbe(s32 chan)
{
    return CARDProbeEx(chan, nullptr, nullptr) == CARD_READY;
}

s32 CARDUnmount(s32 chan)
{
    CardSlot* slot = CardGetSlot(chan);
    if (slot == nullptr || !slot->Mounted())
        return CARD_NO_CARD;
    CardDropMount(*slot);
    return CARD_READY;
}

// Both outputs are optional, and neither is written if counting fails.
s32 CARDFreeBlocks(s32 chan, s32* pFreeBytes, s32* pFreeFiles)
{
    CardSlot* slot = CardGetSlot(chan);
    if (slot == nullptr || !slot->Mounted())
        return CARD_NO_CARD;
    u32 sectors = 0;
    u32 files = 0;
    const s32 result = CardUsage(*slot, sectors, files);
    if (result != CARD_READY)
        return result;
    // Use can exceed the limit, for instance after CARDTestSetLimits lowers it. The test then
    // gives 0, where an unsigned subtraction would wrap to a huge number.
    if (pFreeBytes != nullptr)
        *pFreeBytes = static_cast<s32>(u64(sectors < slot->capacity ? slot->capacity - sectors : 0) * CARD_SECTOR_SIZE);
    if (pFreeFiles != nullptr)
        *pFreeFiles = static_cast<s32>(files < slot->fileLimit ? slot->fileLimit - files : 0);
    return CARD_READY;
}

// Loads the header once to learn the length and closes the host file again; an open card file is
// just a table entry. A damaged file opens normally, with its substitute length.
s32 CARDOpen(s32 chan, const char* pName, CARDFileInfo* pInfo)
{
    CardSlot* slot = CardGetSlot(chan);
    if (slot == nullptr || !slot->Mounted())
        return CARD_NO_CARD;
    if (!CARDIsValidName(pName) || pInfo == nullptr) {
        OSReport("Error: memory card slot %d: bad file name \"%s\"\n", static_cast<int>(chan),
            pName != nullptr ? pName : "");
        return CARD_IO_ERROR;
    }
    CARDStat stat;
    bool damaged = false;
    const s32 result = CardLoad(*slot, pName, stat, damaged);
    if (result != CARD_READY)
        return result;
    return CardEnterOpen(*slot, chan, pName, stat.length, pInfo);
}

s32 CARDClose(CARDFileInfo* pInfo)
{
    CardSlot* slot = pInfo != nullptr ? CardGetSlot(pInfo->chan) : nullptr;
    if (slot == nullptr || !slot->Mounted())
        return CARD_NO_CARD;
    CardOpenFile* f = CardFindOpen(*slot, pInfo->fileNo, pInfo->generation);
    if (f == nullptr)
        return CARD_IO_ERROR;
    *f = CardOpenFile{};
    // The caller's handle is spoilt as well, so closing it a second time gives CARD_IO_ERROR.
    pInfo->fileNo = -1;
    return CARD_READY;
}

// Reads the header from the disk again on each call. The file is found by index alone, with no
// generation to compare, so the answer is for whichever file holds that entry now.
s32 CARDGetStatus(s32 chan, s32 fileNo, CARDStat* pStat)
{
    CardSlot* slot = CardGetSlot(chan);
    if (slot == nullptr || !slot->Mounted())
        return CARD_NO_CARD;
    if (fileNo < 0 || fileNo >= CARD_MAX_OPEN || !slot->files[fileNo].inUse || pStat == nullptr)
        return CARD_IO_ERROR;
    const CardOpenFile& f = slot->files[fileNo];
    bool damaged = false;
    const s32 result = CardLoad(*slot, f.name, *pStat, damaged);
    // The length stays the one recorded at open, even if the file on disk has changed since.
    if (result == CARD_READY)
        pStat->length = f.length;
    return result;
}

void CARDTestReset()
{
    // Pending jobs go first, before the slots are reset under them.
    CardDropJobs();
    cardHost::ResetFaults();
    for (CardSlot& slot : s_slots)
        ResetSlot(slot);
}

void CARDTestFailCall(CARDHostCall kind, u32 nth, int error)
{
    cardHost::FailCall(kind, nth, error);
}

void CARDTestStopAfter(CARDHostCall kind, u32 nth)
{
    cardHost::StopAfter(kind, nth);
}

// The forced result stays in the slot until CARDTestReset clears it. A channel out of range is
// ignored, as in the other test calls.
void CARDTestForceMountResult(s32 chan, s32 result)
{
    if (CardSlot* slot = CardGetSlot(chan)) {
        slot->forced = true;
        slot->forcedResult = result;
    }
}

void CARDTestSetLimits(s32 chan, u32 sectors, u32 files)
{
    if (CardSlot* slot = CardGetSlot(chan)) {
        slot->capacity = sectors;
        slot->fileLimit = files;
    }
}

// Marks the card as gone and ends any mount. A second removal does nothing, so a pending callback
// is not overwritten.
void CARDTestRemoveCard(s32 chan)
{
    CardSlot* slot = CardGetSlot(chan);
    if (slot == nullptr || slot->removed)
        return;
    slot->removed = true;
    if (slot->Mounted()) {
        // Copied before CardDropMount, which clears removedCb; in the other order the callback
        // would be lost.
        slot->pendingRemoval = slot->removedCb;
        CardDropMount(*slot);
    }
}

// Only makes the card present again. The mount and the handles dropped by the removal do not come
// back, so the card has to be mounted anew.
void CARDTestInsertCard(s32 chan)
{
    if (CardSlot* slot = CardGetSlot(chan))
        slot->removed = false;
}

u32 CARDTestPendingJobs()
{
    return CardPendingJobs();
}
