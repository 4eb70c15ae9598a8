// The card file on the host: "<name>.card" holds a 64-byte big-endian header, then the file's image (its created
// length, whole sectors). Header: magic, version, created length, the status fields, zero padding and the CRC-32 of
// the bytes before it. Nothing in it depends on time, so equal operations leave identical folders.
#pragma once

#include "platform/card/CARD.h"

#include <cstddef>

constexpr u32 CARD_FILE_MAGIC = 0x5A4B4344u; // "ZKCD"
constexpr u32 CARD_FILE_VERSION = 1;
constexpr u32 CARD_FILE_HEADER_SIZE = 64;
constexpr u32 CARD_FILE_CRC_OFFSET = 60;
// The largest created length a header may claim (a whole 2043-block card).
constexpr u32 CARD_FILE_MAX_LENGTH = 2043u * CARD_SECTOR_SIZE;
constexpr const char* CARD_FILE_SUFFIX = ".card";
constexpr const char* CARD_TEMP_SUFFIX = ".card.tmp";

// Writes the header of a file of `length` bytes with the status fields of `stat` (its name and length unused).
void CARDEncodeHeader(const CARDStat& stat, u32 length, u8 (&out)[CARD_FILE_HEADER_SIZE]);

// Reads a header from the first `size` bytes of a file whose host size is `fileSize`. False when the file is
// damaged: too short, wrong magic, version or CRC, a length that is zero, not whole sectors, too large or
// disagreeing with the file's size. On success fills `*pStat`'s status fields and length.
bool CARDDecodeHeader(const u8* pData, size_t size, u64 fileSize, CARDStat* pStat);

// The length a damaged file is given: its image bytes rounded up to whole sectors, at least one sector and at
// most CARD_FILE_MAX_LENGTH (one sector when the host size is unknown, as for links and special files).
u32 CARDDamagedLength(u64 fileSize);

// A card file name: 1 to CARD_MAX_NAME printable ASCII characters, no '/', not starting with '.'.
bool CARDIsValidName(const char* pName);

// Stores a card file into the slot folder `pDir` from outside the game (the card tools), by the library's own
// steps: the folder locked as a mount locks it, then the header (CARD_FILE_HEADER_SIZE bytes) and the `size` bytes
// of `pImage` written to a temporary file, flushed and renamed over "<name>.card" (a link there is replaced, its
// target never touched), then the folder flushed. The bytes are stored as they are, damaged forms included.
// Returns CARD_READY; else CARD_NO_CARD (no such folder), CARD_IO_ERROR (a bad name, the folder in use by the game
// or another tool, a host failure) or CARD_NO_SPACE, with an "Error: " line. Until the rename the old file is
// untouched.
s32 CARDStoreFile(const char* pDir, const char* pName, const u8* pHeader, const u8* pImage, u32 size);

// `size` rounded up to whole sectors.
constexpr u64 CARDRoundToSectors(u64 size)
{
    return (size + CARD_SECTOR_SIZE - 1) / CARD_SECTOR_SIZE * CARD_SECTOR_SIZE;
}
