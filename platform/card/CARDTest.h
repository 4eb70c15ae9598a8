// Test hooks of the memory-card library: card removal, forced mount results, card limits and faults injected
// into the host calls. Only tests (and the card tools' own tests) use them.
#pragma once

#include "platform/card/CARD.h"

// The kinds of host call the library makes; each can be failed or made the last step before a stop.
enum class CARDHostCall : u8 {
    Open,    // opening a card file, a temporary file or the slot folder
    Read,    // reading a file
    Write,   // writing a temporary file
    Sync,    // flushing a temporary file
    Rename,  // putting a temporary file in place
    SyncDir, // flushing the slot folder
    Unlink,  // removing a file
    Lock,    // locking the slot folder
    List,    // listing the slot folder
    MakeDir, // making the default slot folder
    Count
};

// Forgets every hook below, unmounts both slots (without callbacks), drops queued jobs (without callbacks) and
// restores the default slot folders and limits. Files are left as they are.
void CARDTestReset();
// The `nth` call of `kind` from now (1 = the next) fails with the host error `error`.
void CARDTestFailCall(CARDHostCall kind, u32 nth, int error);
// After the `nth` call of `kind` from now succeeds, the program "stops": every later host call fails (as if the
// process had died there) until CARDTestReset. What is on the disc is then what a crash would leave.
void CARDTestStopAfter(CARDHostCall kind, u32 nth);
// The next mount of the slot reports `result` (CARD_BROKEN and CARD_ENCODING leave the card mounted).
void CARDTestForceMountResult(s32 chan, s32 result);
// The card's capacity in sectors and its file limit (defaults 251 and 127).
void CARDTestSetLimits(s32 chan, u32 sectors, u32 files);
// Takes the card out (the removal callback and the slot's queued jobs report CARD_NO_CARD at the next retrace)
// or puts it back.
void CARDTestRemoveCard(s32 chan);
void CARDTestInsertCard(s32 chan);
// Jobs queued and not yet run.
u32 CARDTestPendingJobs();
