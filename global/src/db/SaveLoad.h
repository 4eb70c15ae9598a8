// The game's one file on the memory card: its name, header (directory comments, banner, icon) and the record
// that carries the save payload with its size and CRC-32; and the five operations the save and load screen
// starts. Each operation mounts the card, works asynchronously in the card library's and the disc reader's
// completions, unmounts the card and reports one code to its completion function.
#pragma once

#include "global/src/db/SaveFile.h"

class SaveLoad {
public:
    using Done = void (*)(long result);

    // Result codes beyond the card library's.
    static constexpr long kInvalidSave = -1000; // wrong banner format, payload size or checksum, or bad contents

    // Each start gives its diagnostic and returns 0 when the operation is under way (`done` will be called
    // exactly once), otherwise the code with which the card access failed (`done` is not called). A start while
    // an operation runs returns -100 and changes nothing.
    static long StartFileExistsCheck(int slot, Done done);
    static long StartFormat(int slot, Done done);
    static long StartDelete(int slot, Done done);
    // With `read` false only opens the file (0 when that works); with `testOnly` compares the saved payload's save
    // ID with the game's (DidGameIDChange) and leaves the game's data as they are.
    static long StartLoad(int slot, Done done, bool read, bool testOnly);
    static long StartSave(int slot, Done done);

    // True from a successful start until just before the completion function is called.
    static bool CardBusy() { return s_bBusy; }
    // The last save-ID test: the card's save belongs to another save ID.
    static bool DidGameIDChange();
    // Card blocks the file needs: the record's blocks plus the header's two. The slot is not used.
    static int GetSaveBlockSize(int slot);

    static bool s_bBusy;
};
