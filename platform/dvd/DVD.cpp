// The disc driver over a host directory: entry table, path rules, polled reads and the scripted drive.
#include "platform/dvd/DVD.h"

#include "platform/dvd/DVD_local.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

namespace {

// One file of the disc as first named. Entry numbers index this table.
struct DiscEntry {
    std::string mRelative;
    u32 mStartAddr;
    // The file as its first read found it, kept open for the reads after it (a stream reads one file for a whole
    // match) until a DVDClose of the entry or a new root; -1 while not open.
    int mFd = -1;
};

struct DriveStep {
    s32 mStatus;
    u32 mReads;
};

std::string s_root = "data";
// The root directory, open from its first use until a new root is set (each path is opened from it); -1 while not
// open.
int s_rootFd = -1;
std::vector<DiscEntry> s_entries;
std::unordered_map<std::string, s32> s_entryByPath;
u64 s_nextStartAddr = 0;

std::deque<DriveStep> s_script;
u32 s_readLatency = 1;
bool s_recordTransfers = false;
std::vector<DVDTransfer> s_transfers;

constexpr u64 DISC_UNIT = 32;

constexpr u64 RoundUp32(u64 n)
{
    return (n + DISC_UNIT - 1) & ~(DISC_UNIT - 1);
}

// Size of a regular file of the disc; false when it is missing, refused, not a regular file or too large for
// 32 bits. `*pSpelled`, when given, receives the path as the disc spells it.
bool StatRegular(const std::string& relative, u32* pSize, std::string* pSpelled = nullptr)
{
    const int fd = DVDOpenRegular(relative, pSpelled);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ok = fstat(fd, &st) == 0 && st.st_size <= 0xFFFFFFFFll;
    close(fd);
    if (ok)
        *pSize = static_cast<u32>(st.st_size);
    return ok;
}

s32 PeekDriveStatus()
{
    return s_script.empty() ? DVD_STATE_END : s_script.front().mStatus;
}

bool IsDriveProblem(s32 status)
{
    return status != DVD_STATE_END && status != DVD_STATE_BUSY && status != DVD_STATE_WAITING;
}

void CloseEntry(DiscEntry& entry)
{
    if (entry.mFd >= 0)
        close(entry.mFd);
    entry.mFd = -1;
}

// Makes the transfer of a busy block; returns the block's final state.
s32 Transfer(DVDCommandBlock* pBlock)
{
    if (pBlock->entrynum < 0 || pBlock->entrynum >= static_cast<s32>(s_entries.size()))
        return DVD_STATE_FATAL_ERROR;
    DiscEntry& entry = s_entries[pBlock->entrynum];
    // The first read opens the file afresh and checks it again (it may have been swapped since it was named);
    // later ones read the regular file that one found.
    if (entry.mFd < 0)
        entry.mFd = DVDOpenRegular(entry.mRelative);
    if (entry.mFd < 0)
        return DVD_STATE_FATAL_ERROR;
    // The size again for every read: the file may have been cut short in place.
    struct stat st {};
    if (fstat(entry.mFd, &st) != 0) {
        CloseEntry(entry);
        return DVD_STATE_FATAL_ERROR;
    }
    // A read may run into, but not past, the 32-byte unit that holds the file's last byte.
    const u64 fileSize = static_cast<u64>(st.st_size);
    const u64 end = u64{pBlock->offset} + pBlock->length;
    if (end > fileSize + (DISC_UNIT - 1))
        return DVD_STATE_FATAL_ERROR;
    u8* pDst = static_cast<u8*>(pBlock->addr);
    u32 done = 0;
    while (done < pBlock->length) {
        const ssize_t got =
            pread(entry.mFd, pDst + done, pBlock->length - done, static_cast<off_t>(pBlock->offset + done));
        if (got < 0) {
            CloseEntry(entry);
            return DVD_STATE_FATAL_ERROR;
        }
        if (got == 0)
            break;
        done += static_cast<u32>(got);
    }
    // Bytes beyond the end of the file.
    std::memset(pDst + done, 0, pBlock->length - done);
    if (s_recordTransfers)
        s_transfers.push_back({pBlock->entrynum, pBlock->offset, pBlock->length});
    return DVD_STATE_END;
}

} // namespace

std::string DVDRelativePath(const char* pPath)
{
    if (pPath == nullptr)
        return {};
    std::string relative;
    const char* p = pPath;
    while (*p != '\0') {
        const char* pEnd = std::strchr(p, '/');
        const size_t len = pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p);
        const std::string segment(p, len);
        if (segment == "..")
            return {};
        if (!segment.empty() && segment != ".") {
            if (!relative.empty())
                relative += '/';
            relative += segment;
        }
        p += len;
        if (*p == '/')
            ++p;
    }
    return relative;
}

static int OpenSegments(const std::string& relative)
{
    if (relative.empty())
        return -1;
    if (s_rootFd < 0)
        s_rootFd = open(s_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int dir = s_rootFd;
    size_t start = 0;
    while (dir >= 0) {
        const size_t slash = relative.find('/', start);
        const bool last = slash == std::string::npos;
        const std::string segment = relative.substr(start, last ? std::string::npos : slash - start);
        const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (last ? 0 : O_DIRECTORY);
        const int fd = openat(dir, segment.c_str(), flags);
        if (dir != s_rootFd)
            close(dir);
        if (last) {
            struct stat st {};
            if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
                close(fd);
                return -1;
            }
            return fd;
        }
        dir = fd;
        start = slash + 1;
    }
    return -1;
}

// The relative path as the disc spells it: each segment exactly when it exists, else the first name that
// matches it ignoring ASCII case. Empty when some segment matches nothing.
static std::string DiscSpelling(const std::string& relative)
{
    const std::string matched = DVDMatchPathCase(s_root, relative);
    if (matched.size() <= s_root.size() + 1)
        return {};
    return matched.substr(s_root.size() + 1);
}

int DVDOpenRegular(const std::string& relative, std::string* pSpelled)
{
    const int fd = OpenSegments(relative);
    if (fd >= 0 || errno != ENOENT) {
        // Every segment opened as named, so the disc spells the path so.
        if (fd >= 0 && pSpelled != nullptr)
            *pSpelled = relative;
        return fd;
    }
    // A miss: the disc may hold the file under other letter case. The matched name is opened the same way.
    const std::string spelled = DiscSpelling(relative);
    if (spelled.empty() || spelled == relative)
        return -1;
    const int matched = OpenSegments(spelled);
    if (matched >= 0 && pSpelled != nullptr)
        *pSpelled = spelled;
    return matched;
}

void DVDSetRoot(const char* pDir)
{
    s_root = (pDir != nullptr && pDir[0] != '\0') ? pDir : ".";
    while (s_root.size() > 1 && s_root.back() == '/')
        s_root.pop_back();
    if (s_rootFd >= 0)
        close(s_rootFd);
    s_rootFd = -1;
    for (DiscEntry& entry : s_entries)
        CloseEntry(entry);
    s_entries.clear();
    s_entryByPath.clear();
    s_nextStartAddr = 0;
}

const char* DVDGetRoot()
{
    return s_root.c_str();
}

void DVDInit()
{
}

s32 DVDConvertPathToEntrynum(const char* pPath)
{
    u32 size = 0;
    std::string relative;
    if (!StatRegular(DVDRelativePath(pPath), &size, &relative))
        return -1;
    // One file, one entry, however the caller spells its letter case: the entry is named as the disc spells it.
    const auto found = s_entryByPath.find(relative);
    if (found != s_entryByPath.end())
        return found->second;
    // Disc addresses are 32-bit: a directory larger than that cannot be laid out as one disc.
    if (s_nextStartAddr > 0xFFFFFFFFu)
        return -1;
    const s32 entrynum = static_cast<s32>(s_entries.size());
    s_entries.push_back({relative, static_cast<u32>(s_nextStartAddr)});
    s_entryByPath.emplace(relative, entrynum);
    s_nextStartAddr += RoundUp32(size);
    return entrynum;
}

bool DVDFastOpen(s32 entrynum, DVDFileInfo* pInfo)
{
    if (pInfo == nullptr || entrynum < 0 || entrynum >= static_cast<s32>(s_entries.size()))
        return false;
    u32 size = 0;
    if (!StatRegular(s_entries[entrynum].mRelative, &size))
        return false;
    *pInfo = DVDFileInfo{};
    pInfo->cb.entrynum = entrynum;
    pInfo->startAddr = s_entries[entrynum].mStartAddr;
    pInfo->length = size;
    return true;
}

bool DVDClose(DVDFileInfo* pInfo)
{
    if (pInfo == nullptr)
        return true;
    pInfo->cb.state = DVD_STATE_END;
    if (pInfo->cb.entrynum >= 0 && pInfo->cb.entrynum < static_cast<s32>(s_entries.size()))
        CloseEntry(s_entries[pInfo->cb.entrynum]);
    return true;
}

bool DVDReadAsyncPrio(DVDFileInfo* pInfo, void* pAddr, u32 length, u32 offset, s32)
{
    if (pInfo == nullptr || pInfo->cb.state == DVD_STATE_BUSY)
        return false;
    DVDCommandBlock& cb = pInfo->cb;
    cb.state = DVD_STATE_BUSY;
    cb.addr = pAddr;
    cb.length = length;
    cb.offset = offset;
    cb.busyPolls = 0;
    return true;
}

s32 DVDGetCommandBlockStatus(DVDCommandBlock* pBlock)
{
    if (pBlock == nullptr)
        return DVD_STATE_FATAL_ERROR;
    if (pBlock->state != DVD_STATE_BUSY)
        return pBlock->state;
    const s32 drive = PeekDriveStatus();
    if (IsDriveProblem(drive))
        return drive;
    if (pBlock->busyPolls < s_readLatency) {
        ++pBlock->busyPolls;
        return DVD_STATE_BUSY;
    }
    pBlock->state = Transfer(pBlock);
    return pBlock->state;
}

s32 DVDGetDriveStatus()
{
    if (s_script.empty())
        return DVD_STATE_END;
    DriveStep& step = s_script.front();
    const s32 status = step.mStatus;
    if (step.mReads != DVD_SCRIPT_FOREVER && --step.mReads == 0)
        s_script.pop_front();
    return status;
}

void DVDScriptDriveStatus(s32 status, u32 reads)
{
    if (reads > 0)
        s_script.push_back({status, reads});
}

void DVDClearDriveScript()
{
    s_script.clear();
}

void DVDSetReadLatency(u32 polls)
{
    s_readLatency = polls;
}

void DVDRecordTransfers(bool record)
{
    s_recordTransfers = record;
}

const std::vector<DVDTransfer>& DVDGetTransferLog()
{
    return s_transfers;
}

void DVDClearTransferLog()
{
    s_transfers.clear();
}
