// The save file's image and check, over the layout the game uses.
#include "tools/card/SaveFileWriter.h"

#include "global/src/db/SaveFile.h"
#include "platform/card/CARDFile.h"

CARDStat SaveFileStat()
{
    CARDStat stat;
    stat.bannerFormat = SaveFile::kBannerFormat;
    CARDStatSetIconFormat(stat, 0, 2);
    CARDStatSetIconSpeed(stat, 0, 3);
    stat.commentAddr = 0;
    // This is the start of the art, where the banner lies; SaveFileImage puts the icon at
    // kIconOffset.
    stat.iconAddr = SaveFile::kBannerOffset;
    return stat;
}

std::vector<u8> SaveFileImage(const std::vector<u8>& payload, const std::vector<u8>& bannerFile,
    const std::vector<u8>& iconFile)
{
    const u32 size = static_cast<u32>(payload.size());
    // The record header is rounded together with the payload, so a payload of exactly one sector
    // takes two. The file header is added outside the rounding.
    std::vector<u8> image(SaveFile::kTotalHeaderSize + CARDRoundToSectors(size + SaveFile::kRecordHeader), 0);
    SaveFile::WriteComments(image.data());
    // An empty file is passed as null, because data() of an empty vector may or may not be null.
    SaveFile::CopyFirstImage(bannerFile.empty() ? nullptr : bannerFile.data(), static_cast<u32>(bannerFile.size()),
        image.data() + SaveFile::kBannerOffset, SaveFile::kBannerSize);
    SaveFile::CopyFirstImage(iconFile.empty() ? nullptr : iconFile.data(), static_cast<u32>(iconFile.size()),
        image.data() + SaveFile::kIconOffset, SaveFile::kIconSize);
    // The record starts right behind the file header, where VerifySaveFile looks for it.
    SaveFile::WriteRecord(image.data() + SaveFile::kTotalHeaderSize, payload.data(), size);
    return image;
}

bool VerifySaveFile(const CARDStat& stat, const std::vector<u8>& image, u32 payloadSize, std::string& why)
{
    // The game's own check, on the record after the header.
    const bool hasRecord = image.size() >= SaveFile::kTotalHeaderSize;
    // The mask drops the other bits of the banner byte, such as the icon animation bit. An image
    // shorter than the file header is passed as null and 0, since the subtraction would wrap.
    const char* wrong = SaveFile::CheckSave(stat.bannerFormat & CARD_STAT_BANNER_MASK,
        hasRecord ? image.data() + SaveFile::kTotalHeaderSize : nullptr,
        hasRecord ? static_cast<u32>(image.size() - SaveFile::kTotalHeaderSize) : 0,
        payloadSize != 0 ? payloadSize : SaveFile::kPayloadSize);
    // CheckSave returns null for a good save; `why` then keeps what the caller had in it.
    if (wrong != nullptr)
        why = wrong;
    return wrong == nullptr;
}
