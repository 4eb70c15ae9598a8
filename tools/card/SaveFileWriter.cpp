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
    stat.iconAddr = SaveFile::kBannerOffset;
    return stat;
}

std::vector<u8> SaveFileImage(const std::vector<u8>& payload, const std::vector<u8>& bannerFile,
    const std::vector<u8>& iconFile)
{
    const u32 size = static_cast<u32>(payload.size());
    std::vector<u8> image(SaveFile::kTotalHeaderSize + CARDRoundToSectors(size + SaveFile::kRecordHeader), 0);
    SaveFile::WriteComments(image.data());
    SaveFile::CopyFirstImage(bannerFile.empty() ? nullptr : bannerFile.data(), static_cast<u32>(bannerFile.size()),
        image.data() + SaveFile::kBannerOffset, SaveFile::kBannerSize);
    SaveFile::CopyFirstImage(iconFile.empty() ? nullptr : iconFile.data(), static_cast<u32>(iconFile.size()),
        image.data() + SaveFile::kIconOffset, SaveFile::kIconSize);
    SaveFile::WriteRecord(image.data() + SaveFile::kTotalHeaderSize, payload.data(), size);
    return image;
}

bool VerifySaveFile(const CARDStat& stat, const std::vector<u8>& image, u32 payloadSize, std::string& why)
{
    if ((stat.bannerFormat & CARD_STAT_BANNER_MASK) != SaveFile::kBannerFormat) {
        why = "the banner format is not 2";
        return false;
    }
    if (image.size() < SaveFile::kTotalHeaderSize + SaveFile::kRecordHeader) {
        why = "the file ends before its record";
        return false;
    }
    const u8* record = image.data() + SaveFile::kTotalHeaderSize;
    const u32 length = static_cast<u32>(image.size() - SaveFile::kTotalHeaderSize);
    const u32 size = ReadBE32(record);
    if (payloadSize != 0 && size != payloadSize) {
        why = "the payload holds " + std::to_string(size) + " bytes, not " + std::to_string(payloadSize);
        return false;
    }
    if (!SaveFile::RecordIsValid(record, length, size)) {
        why = "the payload's size or CRC-32 does not match";
        return false;
    }
    return true;
}
