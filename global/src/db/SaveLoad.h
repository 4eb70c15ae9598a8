// The game's one file on the memory card: its name, header (directory comments, banner, icon) and the record
// that carries the save payload with its size and CRC-32; and the five operations the save and load screen
// starts. Each operation mounts the card, works asynchronously in the card library's and the disc reader's
// completions, unmounts the card and reports one code to its completion function.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// The card file's layout (8192-byte sectors): two 32-byte comments, the banner and the icon, the rest of two
// sectors unused; the record (size, CRC-32, payload) in the sectors after.
namespace SaveFile {
inline constexpr const char* kName = "ZibboSoccer";
inline constexpr const char* kComment1 = "Zibbo Soccer";
inline constexpr const char* kComment2 = "";
inline constexpr u32 kCommentSize = 32;
inline constexpr u32 kBannerOffset = 64;
inline constexpr u32 kBannerSize = 96 * 32 * 2;
inline constexpr u32 kIconOffset = kBannerOffset + kBannerSize;
inline constexpr u32 kIconSize = 32 * 32 * 2;
inline constexpr u32 kHeaderSize = kIconOffset + kIconSize;
inline constexpr u32 kSectorSize = 8192;
inline constexpr u32 kTotalHeaderSize = (kHeaderSize + kSectorSize - 1) / kSectorSize * kSectorSize;
inline constexpr u32 kRecordHeader = 8; // payload size and CRC-32, big-endian
inline constexpr const char* kBannerFile = "art/fe/MC_Banner.tpl";
inline constexpr const char* kIconFile = "art/fe/MC_icon.tpl";
static_assert(kHeaderSize == 8256 && kTotalHeaderSize == 16384);

// The pixel data of the first image of a texture file (`file`, `fileSize` bytes) copied to `dst` (`size`
// bytes). The offsets are checked against the file; a missing or malformed image gives a zeroed `dst`, an
// "Error: " naming `what`, and false.
bool CopyFirstImage(const u8* file, u32 fileSize, u8* dst, u32 size, const char* what);
// The record of `payload` (`size` bytes) into `record`, which holds size + 8 bytes: size, CRC-32, payload.
void WriteRecord(u8* record, const u8* payload, u32 size);
// The record at `record` (`length` bytes) holds a payload of `size` bytes whose CRC-32 matches.
bool RecordIsValid(const u8* record, u32 length, u32 size);
} // namespace SaveFile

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
