// Our memory-card library: each card slot is a host directory and each card file a "<name>.card" file in it.
// Synchronous calls answer at once; every ...Async call only queues a job (after the checks that need no host I/O)
// and the job runs in the card service at a later retrace, on the main thread, calling its callback exactly once.
// All calls are for the main thread. Results are the CARD_* codes below: 0 success, negative failure.
#pragma once

#include "platform/base/PlatformTypes.h"

constexpr s32 CARD_NUM_SLOTS = 2;

// Result codes.
constexpr s32 CARD_READY = 0;
constexpr s32 CARD_BUSY = -1;
constexpr s32 CARD_WRONG_DEVICE = -2;
constexpr s32 CARD_NO_CARD = -3;   // no slot folder, the card was removed or the slot is not mounted
constexpr s32 CARD_NO_FILE = -4;
constexpr s32 CARD_IO_ERROR = -5;  // host I/O failure, another program's lock, a bad name or argument, a stale handle
constexpr s32 CARD_BROKEN = -6;    // only from a forced mount result (tests): offers Format
constexpr s32 CARD_EXISTS = -7;    // create of a name that is already on the card
constexpr s32 CARD_NO_SPACE = -9;  // host disc full or quota, or the card's capacity
constexpr s32 CARD_LIMIT = -11;    // the card's file limit
constexpr s32 CARD_ENCODING = -13; // only from a forced mount result (tests): offers Format

constexpr u32 CARD_SECTOR_SIZE = 8192; // write unit and allocation block
constexpr u32 CARD_READ_UNIT = 512;    // read offsets and lengths are multiples of this
constexpr u32 CARD_MAX_NAME = 31;      // name length in characters
constexpr s32 CARD_MAX_OPEN = 16;      // open files per slot
constexpr u32 CARD_ICON_MAX = 8;

// The status fields a file carries in its header.
constexpr u8 CARD_STAT_BANNER_MASK = 0x03; // bannerFormat bits 0-1: 0 none, 1 paletted, 2 direct colour
constexpr u8 CARD_STAT_ANIM_BOUNCE = 0x04; // bannerFormat bit 2: icons play back and forth instead of looping

struct CARDStat {
    char fileName[CARD_MAX_NAME + 1] = {};
    u32 length = 0;     // created length in bytes
    u8 bannerFormat = 0;
    u16 iconFormat = 0; // two bits per icon, icon i at bits 2i-2i+1: 0 none, 1 paletted, 2 direct colour
    u16 iconSpeed = 0;  // two bits per icon: frames of speed 1-3, 0 ends the animation
    u32 commentAddr = 0;
    u32 iconAddr = 0;
};

inline u32 CARDStatIconFormat(const CARDStat& s, u32 icon)
{
    return (s.iconFormat >> (2 * icon)) & 3u;
}
inline u32 CARDStatIconSpeed(const CARDStat& s, u32 icon)
{
    return (s.iconSpeed >> (2 * icon)) & 3u;
}
inline void CARDStatSetIconFormat(CARDStat& s, u32 icon, u32 format)
{
    s.iconFormat = static_cast<u16>((s.iconFormat & ~(3u << (2 * icon))) | ((format & 3u) << (2 * icon)));
}
inline void CARDStatSetIconSpeed(CARDStat& s, u32 icon, u32 speed)
{
    s.iconSpeed = static_cast<u16>((s.iconSpeed & ~(3u << (2 * icon))) | ((speed & 3u) << (2 * icon)));
}

// An open file. The generation ties the handle to one open: after a close, unmount or removal it is stale.
struct CARDFileInfo {
    s32 chan = -1;
    s32 fileNo = -1;
    u32 generation = 0;
    u32 length = 0; // created length in bytes
};

// Called with the slot and the job's result.
using CARDCallback = void (*)(s32 chan, s32 result);

// Starts the library: registers the card service as a platform retrace hook. Calling it again does nothing.
void CARDInit();
bool CARDIsInitialized();

// The folder of a slot. Slot 0 defaults to $XDG_DATA_HOME/soccer/card0 (or ~/.local/share/soccer/card0), made
// with mode 0700 by the first probe; a folder set here is used as it is. Slot 1 is empty unless set. An empty
// path empties the slot. Takes effect at the next probe or mount.
void CARDSetSlotDir(s32 chan, const char* pDir);
// The folder the slot uses now ("" for an empty slot).
const char* CARDGetSlotDir(s32 chan);

// Whether a card is in the slot: 0 with the card's size in megabits and its sector size, or CARD_NO_CARD.
s32 CARDProbeEx(s32 chan, s32* pMemSize, s32* pSectorSize);
// True when CARDProbeEx reports a card.
bool CARDProbe(s32 chan);

// Mounts the slot: takes an exclusive lock on its folder (another holder gives CARD_IO_ERROR) and removes stale
// temporary files. `removedCb` is called with CARD_NO_CARD when the card goes away while mounted.
s32 CARDMountAsync(s32 chan, CARDCallback removedCb, CARDCallback doneCb);
// Checks the mounted card's folder can be listed. A damaged file does not make the card damaged.
s32 CARDCheckAsync(s32 chan, CARDCallback doneCb);
// Ends the mount: releases the lock; open handles become stale. Queued jobs of the slot report CARD_NO_CARD.
s32 CARDUnmount(s32 chan);
// Removes every file of ours (our suffix and magic) from the mounted slot; other files are left alone.
s32 CARDFormatAsync(s32 chan, CARDCallback doneCb);
// Free space of the mounted card in bytes (whole sectors) and free file entries.
s32 CARDFreeBlocks(s32 chan, s32* pFreeBytes, s32* pFreeFiles);

// Opens a file: CARD_NO_FILE when there is none. A file that is not ours or is damaged (bad header, wrong length,
// a link, not a regular file) opens as damaged: zeroed status, reads give zeros, a write rewrites it whole.
s32 CARDOpen(s32 chan, const char* pName, CARDFileInfo* pInfo);
s32 CARDClose(CARDFileInfo* pInfo);
// Makes a file of `size` bytes (raised to whole sectors), zero-filled with a zeroed status, and opens it into
// `*pInfo` when the job succeeds (`pInfo` must stay valid until the callback). CARD_EXISTS when it is there.
s32 CARDCreateAsync(s32 chan, const char* pName, u32 size, CARDFileInfo* pInfo, CARDCallback doneCb);
// Deletes a file (a link is removed, not its target); open handles of it become stale.
s32 CARDDeleteAsync(s32 chan, const char* pName, CARDCallback doneCb);
// Reads `length` bytes at `offset` of the file's image into `pBuffer`, which must stay valid until the callback.
// Both are multiples of CARD_READ_UNIT and stay inside the created length.
s32 CARDReadAsync(CARDFileInfo* pInfo, void* pBuffer, s32 length, s32 offset, CARDCallback doneCb);
// Writes `length` bytes (copied at the call) at `offset`; both whole sectors inside the created length.
s32 CARDWriteAsync(CARDFileInfo* pInfo, const void* pBuffer, s32 length, s32 offset, CARDCallback doneCb);
// The status of an open file (its name and length included).
s32 CARDGetStatus(s32 chan, s32 fileNo, CARDStat* pStat);
// Stores the status fields of `*pStat` (copied at the call) in the open file's header.
s32 CARDSetStatusAsync(s32 chan, s32 fileNo, const CARDStat* pStat, CARDCallback doneCb);
