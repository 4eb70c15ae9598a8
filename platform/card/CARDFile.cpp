// Encoding and checking of the card file header.
#include "platform/card/CARDFile.h"

#include "platform/base/PlatformEndian.h"
#include "platform/os/OSCrc32.h"

#include <cstring>

// Converts a card file's status fields to and from its fixed-size header, and checks lengths and
// names for the rest of the library. The encoder and decoder share one set of byte offsets, so a
// field moved in one must move in the other. The checksum is written last because it covers all
// the bytes before it.
void CARDEncodeHeader(const CARDStat& stat, u32 length, u8 (&out)[CARD_FILE_HEADER_SIZE])
{
    // Clearing first gives the unused bytes (13, 18-19 and 28-59) a fixed value; they count in the
    // CRC too.
    std::memset(out, 0, sizeof(out));
    WriteBE32(out + 0, CARD_FILE_MAGIC);
    WriteBE32(out + 4, CARD_FILE_VERSION);
    WriteBE32(out + 8, length);
    out[12] = stat.bannerFormat;
    WriteBE16(out + 14, stat.iconFormat);
    WriteBE16(out + 16, stat.iconSpeed);
    WriteBE32(out + 20, stat.commentAddr);
    WriteBE32(out + 24, stat.iconAddr);
    WriteBE32(out + CARD_FILE_CRC_OFFSET, OSCrc32(0, out, CARD_FILE_CRC_OFFSET));
}

bool CARDDecodeHeader(const u8* pData, size_t size, u64 fileSize, CARDStat* pStat)
{
    if (pData == nullptr || size < CARD_FILE_HEADER_SIZE || fileSize < CARD_FILE_HEADER_SIZE)
        return false;
    if (ReadBE32(pData) != CARD_FILE_MAGIC || ReadBE32(pData + 4) != CARD_FILE_VERSION)
        return false;
    if (ReadBE32(pData + CARD_FILE_CRC_OFFSET) != OSCrc32(0, pData, CARD_FILE_CRC_OFFSET))
        return false;
    const u32 length = ReadBE32(pData + 8);
    // One sector of image needs a host file of exactly 64 + 8192 = 8256 bytes.
    if (length == 0 || length % CARD_SECTOR_SIZE != 0 || length > CARD_FILE_MAX_LENGTH ||
        fileSize != u64(CARD_FILE_HEADER_SIZE) + length)
        return false;
    pStat->length = length;
    pStat->bannerFormat = pData[12];
    pStat->iconFormat = ReadBE16(pData + 14);
    pStat->iconSpeed = ReadBE16(pData + 16);
    pStat->commentAddr = ReadBE32(pData + 20);
    pStat->iconAddr = ReadBE32(pData + 24);
    return true;
}

u32 CARDDamagedLength(u64 fileSize)
{
    if (fileSize <= CARD_FILE_HEADER_SIZE)
        return CARD_SECTOR_SIZE;
    // A 10000-byte host file has 9936 image bytes, which become 16384.
    const u64 image = CARDRoundToSectors(fileSize - CARD_FILE_HEADER_SIZE);
    return image > CARD_FILE_MAX_LENGTH ? CARD_FILE_MAX_LENGTH : static_cast<u32>(image);
}

bool CARDIsValidName(const char* pName)
{
    if (pName == nullptr || pName[0] == '\0' || pName[0] == '.')
        return false;
    size_t n = 0;
    for (; pName[n] != '\0'; ++n) {
        const unsigned char c = static_cast<unsigned char>(pName[n]);
        // Reaching index 31 without a terminator means a 32nd character.
        if (n == CARD_MAX_NAME || c < 0x20 || c > 0x7E || c == '/')
            return false;
    }
    return true;
}
