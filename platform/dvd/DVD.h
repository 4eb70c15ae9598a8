// Our stand-in for the console's disc driver: a host directory is the disc.
// Reads are asynchronous in form: a read is issued, then completes when its command block is polled, so the
// engine's file-system service drives every transfer on the frame thread. The drive status can be scripted.
#pragma once

#include "platform/base/PlatformTypes.h"

#include <vector>

// Drive and command-block states. A command block reports DVD_STATE_END once its read is done, DVD_STATE_BUSY
// while it is in flight, a drive problem (no disc, cover open, retry) while the drive has one, and
// DVD_STATE_FATAL_ERROR when the read failed for good (the drive failed, or the read left the file).
constexpr s32 DVD_STATE_FATAL_ERROR = -1;
constexpr s32 DVD_STATE_END = 0;  // also the idle drive
constexpr s32 DVD_STATE_BUSY = 1;
constexpr s32 DVD_STATE_WAITING = 2;
constexpr s32 DVD_STATE_NO_DISK = 4;
constexpr s32 DVD_STATE_COVER_OPEN = 5;
constexpr s32 DVD_STATE_WRONG_DISK = 6;
constexpr s32 DVD_STATE_RETRY = 11;

// One command in flight. The fields are the driver's own; callers only pass the block to
// DVDGetCommandBlockStatus.
struct DVDCommandBlock {
    s32 state = DVD_STATE_END;
    s32 entrynum = -1;
    void* addr = nullptr;
    u32 length = 0;
    u32 offset = 0;
    u32 busyPolls = 0;  // status polls answered "busy" so far
};

// An open disc file. startAddr is the file's byte position on the disc image the directory stands for (files
// are laid out one after another, each starting on a 32-byte boundary, in the order they were first named).
struct DVDFileInfo {
    DVDCommandBlock cb;
    u32 startAddr = 0;
    u32 length = 0;
};

// The directory that is the disc. Relative directories are taken from the working directory. Forgets every
// entry number handed out so far. Default: "data".
void DVDSetRoot(const char* pDir);
const char* DVDGetRoot();

// Starts the driver; the drive is idle afterwards. Safe to call again.
void DVDInit();

// The entry number of a file on the disc, or -1 when it does not exist or the path is refused. Paths are taken
// from the disc root: a leading '/' names the root itself (never the host's root), and any ".." segment is
// refused, so no path reaches outside the root.
s32 DVDConvertPathToEntrynum(const char* pPath);

// Opens an entry into `pInfo`; false when the entry number is unknown or the file has gone.
bool DVDFastOpen(s32 entrynum, DVDFileInfo* pInfo);
// Closes a file; a read still in flight is dropped. Always true. The host file the entry's reads keep open (see
// DVDReadAsyncPrio) is closed with it.
bool DVDClose(DVDFileInfo* pInfo);

// Issues a read of `length` bytes at `offset` of the file into `pAddr`. The transfer itself happens while the
// command block is polled. A read may run up to 31 bytes past the end of the file (the disc moves whole 32-byte
// units, so a short last chunk is read as a whole unit); those bytes read as zero. A read that goes further ends
// with DVD_STATE_FATAL_ERROR. `prio` is accepted for the engine's sake: only one read is in flight at a time here.
// Returns false (and issues nothing) when a read is already in flight on this file. The first transfer of an
// entry opens and checks the host file; later ones read that same file until the entry is closed, so a file swapped
// after its first read is read as it was.
bool DVDReadAsyncPrio(DVDFileInfo* pInfo, void* pAddr, u32 length, u32 offset, s32 prio);

// The state of a command block (see the DVD_STATE_ values). Polling a busy block moves its read on: after the
// configured number of "busy" answers the transfer is made and DVD_STATE_END (or DVD_STATE_FATAL_ERROR) is
// returned. While the drive reports a problem, a busy block reports that problem and makes no progress.
s32 DVDGetCommandBlockStatus(DVDCommandBlock* pBlock);

// The drive's status: DVD_STATE_END when idle, or the current step of the script below.
s32 DVDGetDriveStatus();

// ---- Scripting and observation (tests and headless runs) ----

// Appends a step to the drive script: the next `reads` calls of DVDGetDriveStatus return `status`
// (DVD_SCRIPT_FOREVER: until the script is cleared). With the script empty the drive is idle.
constexpr u32 DVD_SCRIPT_FOREVER = 0xFFFFFFFFu;
void DVDScriptDriveStatus(s32 status, u32 reads);
void DVDClearDriveScript();

// How many polls of a busy command block answer "busy" before its transfer is made (default 1).
void DVDSetReadLatency(u32 polls);

// A transfer made by the driver, as recorded when recording is on.
struct DVDTransfer {
    s32 entrynum;
    u32 offset;
    u32 length;
};
void DVDRecordTransfers(bool record);
const std::vector<DVDTransfer>& DVDGetTransferLog();
void DVDClearTransferLog();
