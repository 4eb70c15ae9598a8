// Card files for tests and tools.
#include "tools/card/CardFileWriter.h"

#include "platform/card/CARDFile.h"

#include <cstring>

std::vector<u8> CardFileBytes(const CARDStat& stat, const std::vector<u8>& image, CardFileForm form)
{
    // An empty image rounds to zero sectors, so it is raised to one.
    const u64 rounded = CARDRoundToSectors(image.size());
    const u32 length = static_cast<u32>(rounded == 0 ? CARD_SECTOR_SIZE : rounded);
    u8 header[CARD_FILE_HEADER_SIZE];
    CARDEncodeHeader(stat, length, header);
    std::vector<u8> bytes(CARD_FILE_HEADER_SIZE + size_t(length), 0);
    std::memcpy(bytes.data(), header, CARD_FILE_HEADER_SIZE);
    std::copy(image.begin(), image.end(), bytes.begin() + CARD_FILE_HEADER_SIZE);
    // Both damaged forms are made after the header is encoded: a truncated file still declares its
    // full length, and a bad CRC was computed before byte 12 changed.
    if (form == CardFileForm::Truncated)
        bytes.resize(bytes.size() - CARD_SECTOR_SIZE);
    else if (form == CardFileForm::BadCrc)
        bytes[12] ^= 0x80;
    return bytes;
}

bool WriteCardFile(const std::string& dir, const std::string& name, const CARDStat& stat, const std::vector<u8>& image,
    CardFileForm form)
{
    // The header and the image go out as two pointers into this one buffer, so it must live until
    // the store returns. Truncating a one-sector image leaves an image length of 0.
    const std::vector<u8> bytes = CardFileBytes(stat, image, form);
    return CARDStoreFile(dir.c_str(), name.c_str(), bytes.data(), bytes.data() + CARD_FILE_HEADER_SIZE,
               static_cast<u32>(bytes.size() - CARD_FILE_HEADER_SIZE)) == CARD_READY;
}
