// The game's file on the memory card, shared by the game and the card tools: its name and comments, the header
// layout (8192-byte sectors: two 32-byte comments, the banner and the icon, the rest of two sectors unused) and
// the record in the sectors after it (payload size and CRC-32, big-endian, then the payload).
#pragma once

#include "engine/global/src/core/zkEndian.h"
#include "platform/os/OSCrc32.h"

#include <cstring>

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
inline constexpr u32 kRecordHeader = 8;
inline constexpr u8 kBannerFormat = 2; // direct colour, as is the icon
inline constexpr const char* kBannerFile = "art/fe/MC_Banner.tpl";
inline constexpr const char* kIconFile = "art/fe/MC_icon.tpl";
// The payload the game writes and loads (GameInfoManager::GetMemoryCardDataSize): the user's record, the saved
// cups and the tournament's room.
inline constexpr u32 kPayloadSize = 18210;
static_assert(kHeaderSize == 8256 && kTotalHeaderSize == 16384);

// The pixel data of the first image of a texture file (`file`, `fileSize` bytes; null for none) copied to `dst`
// (`size` bytes): the word at byte 8 is the image table, its first word the image header, the header's word at
// byte 8 the pixel data. Every offset is checked against the file; false, with `dst` zeroed, when the image is
// missing or does not fit.
inline bool CopyFirstImage(const u8* file, u32 fileSize, u8* dst, u32 size)
{
    std::memset(dst, 0, size);
    auto word = [&](u32 at, u32& value) {
        if (file == nullptr || at > fileSize || fileSize - at < 4)
            return false;
        value = ReadBE32(file + at);
        return true;
    };
    u32 table = 0;
    u32 header = 0;
    u32 pixels = 0;
    if (!word(8, table) || !word(table, header) || header > fileSize || !word(header + 8, pixels) ||
        pixels > fileSize || fileSize - pixels < size)
        return false;
    std::memcpy(dst, file + pixels, size);
    return true;
}

// The two comments into the first 64 bytes of `header`, each ended by a zero byte within its 32.
inline void WriteComments(u8* header)
{
    std::memset(header, 0, 2 * kCommentSize);
    std::memcpy(header, kComment1, strnlen(kComment1, kCommentSize - 1));
    std::memcpy(header + kCommentSize, kComment2, strnlen(kComment2, kCommentSize - 1));
}

// The record of `payload` (`size` bytes) into `record`, which holds size + 8 bytes.
inline void WriteRecord(u8* record, const u8* payload, u32 size)
{
    WriteBE32(record, size);
    WriteBE32(record + 4, OSCrc32(0, payload, size));
    std::memcpy(record + kRecordHeader, payload, size);
}

// The record at `record` (`length` bytes) holds a payload of `size` bytes whose CRC-32 matches.
inline bool RecordIsValid(const u8* record, u32 length, u32 size)
{
    if (length < kRecordHeader || length - kRecordHeader < size || ReadBE32(record) != size)
        return false;
    return ReadBE32(record + 4) == OSCrc32(0, record + kRecordHeader, size);
}
// What the game's load checks of its save file, and "zkcard verify" with it: the banner format (`bannerFormat`,
// bits 0-1 of the status), then the record at `record` (`length` bytes of it read) holding exactly `payloadSize`
// bytes of payload whose CRC-32 matches. Null when the save loads, else what is wrong.
inline const char* CheckSave(u8 bannerFormat, const u8* record, u32 length, u32 payloadSize)
{
    if (bannerFormat != kBannerFormat)
        return "the banner format is not 2";
    if (record == nullptr || length < kRecordHeader)
        return "the file ends before its record";
    if (ReadBE32(record) != payloadSize)
        return "the payload's size is not the game's";
    if (!RecordIsValid(record, length, payloadSize))
        return "the file ends inside its payload, or the payload's CRC-32 does not match";
    return nullptr;
}
} // namespace SaveFile
