// Shared state of the memory-card library: the two slots, their open-file tables, and the helpers the
// synchronous calls and the service's jobs both use.
#pragma once

#include "platform/card/CARD.h"

#include <string>
#include <vector>

struct CardOpenFile {
    bool inUse = false;
    u32 generation = 0;
    std::string name;
    u32 length = 0;
};

struct CardSlot {
    std::string dir;          // "" when the slot is empty
    bool dirChosen = false;   // set by CARDSetSlotDir; otherwise slot 0 uses the default folder
    bool removed = false;
    CARDCallback pendingRemoval = nullptr; // removal callback to run at the next retrace
    int dirFd = -1;           // the locked folder while mounted
    u32 mountSerial = 0;      // counts mounts, so jobs started under an earlier mount are told the card is gone
    CARDCallback removedCb = nullptr;
    CardOpenFile files[CARD_MAX_OPEN];
    u32 nextGeneration = 1;
    bool forced = false;
    s32 forcedResult = 0;
    u32 capacity = 0;
    u32 fileLimit = 0;

    bool Mounted() const { return dirFd >= 0; }
};

constexpr u32 CARD_DEFAULT_CAPACITY = 251; // sectors
constexpr u32 CARD_DEFAULT_FILE_LIMIT = 127;

// The slot of `chan`, or null when there is no such slot.
CardSlot* CardGetSlot(s32 chan);
s32 CardSlotNumber(const CardSlot& slot);
// The folder path of a file of the slot, for messages.
std::string CardPath(const CardSlot& slot, const std::string& file);
// Reports a failed host call ("Error: " line naming the path) and turns its errno into a result code.
s32 CardHostError(const CardSlot& slot, const char* pWhat, const std::string& file, int error);
// The same for a folder used outside a mount: the line starts with `where` instead of the slot.
s32 CardHostErrorAt(const std::string& where, const char* pWhat, const std::string& path, int error);

// Opens the folder `dir` and takes its exclusive lock: the descriptor, or -1 with the code in `result`
// (CARD_NO_CARD, without a line, when there is no such folder; otherwise an "Error: " line starting with `where`).
int CardLockFolder(const std::string& where, const std::string& dir, s32& result);

// Closes the folder and makes every handle stale (no callbacks).
void CardDropMount(CardSlot& slot);
// The open file a handle names, or null when it is stale.
CardOpenFile* CardFindOpen(CardSlot& slot, s32 fileNo, u32 generation);
// Takes a free open-file entry for `name` and fills `*pInfo`; CARD_IO_ERROR when all are in use.
s32 CardEnterOpen(CardSlot& slot, s32 chan, const std::string& name, u32 length, CARDFileInfo* pInfo);

// Reads the header of "<name>.card" into `stat` (CARD_NO_FILE when there is none). A damaged file gives a zeroed
// status, `damaged` set and the damaged length. With `pOut`, also reads `size` image bytes from `offset` (zeros
// for a damaged file); a range outside the file's length is CARD_IO_ERROR.
s32 CardLoad(CardSlot& slot, const std::string& name, CARDStat& stat, bool& damaged, u8* pOut = nullptr,
    u32 offset = 0, u32 size = 0);
// Replaces "<name>.card" with a file of `stat` and the image: written to a temporary file, flushed, renamed over
// the old one, then the folder flushed. Until the rename the old file is untouched.
s32 CardStore(CardSlot& slot, const std::string& name, const CARDStat& stat, u32 length, const u8* pImage);

// The step of a store that failed: what was being done, to which file of the folder, and the host error.
struct CardStoreFailure {
    const char* pWhat = nullptr;
    std::string file;
    int error = 0;
};
// The host steps of every store, in the folder open as `dirFd`: the CARD_FILE_HEADER_SIZE bytes of `pHeader` and
// the `size` bytes of `pImage` go to a new "<name>.card.tmp" (whatever stands under that name is removed first,
// never followed), which is flushed and renamed over "<name>.card" (a link there is replaced, its target never
// touched); then the folder is flushed. False, with `failure` filled, when a step fails; the temporary file is
// then gone and the old file untouched, unless only the folder flush failed.
bool CardStoreAt(int dirFd, const std::string& name, const u8* pHeader, const u8* pImage, u32 size,
    CardStoreFailure& failure);

// Sectors used and files on the card (every "<name>.card" entry counts, damaged ones included).
s32 CardUsage(CardSlot& slot, u32& sectors, u32& files);

// Makes sure the slot folder exists (the default one is made on demand); false when the slot has no card.
bool CardFolderPresent(CardSlot& slot);

// The job queue behind the ...Async calls (CARDJobs.cpp).
void CardServiceRetrace(u32 retraceCount);
void CardDropJobs();
u32 CardPendingJobs();
