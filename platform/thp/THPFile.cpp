// The checked readers of a movie file's header, component records and frame layout.
#include "platform/thp/THP.h"

#include "platform/base/PlatformEndian.h"

#include <cmath>
#include <cstring>

namespace {

// Decodes a movie file's big-endian header, component records and frame layout from raw bytes,
// checking ranges along the way. THPReadHeader comes first; its result must sit in the THPFileInfo
// given to THPReadComponents, whose component list and track count THPReadFrameLayout then uses
// for each frame. The caller supplies the bytes and their length. Refuse stores the reason if pWhy
// is not null and returns false, so a failed check leaves in one statement.
bool Refuse(const char** pWhy, const char* pReason)
{
    if (pWhy)
        *pWhy = pReason;
    return false;
}

} // namespace

// Decodes into a local copy, so *pHeader stays untouched on a refusal. fileSize is the length of
// the whole file, though only the first 48 bytes are read here.
bool THPReadHeader(const u8* pBytes, u64 fileSize, THPHeader* pHeader, const char** pWhy)
{
    if (fileSize < THP_HEADER_SIZE)
        return Refuse(pWhy, "the file is shorter than its header");
    THPHeader h = {};
    std::memcpy(h.magic, pBytes, 4);
    u32 words[11];
    for (u32 i = 0; i < 11; ++i)
        words[i] = ReadBE32(pBytes + 4 + 4 * i);
    h.version = words[0];
    h.bufSize = words[1];
    h.audioMaxSamples = words[2];
    h.frameRate = ReadBEF32(pBytes + 16);
    h.numFrames = words[4];
    h.firstFrameSize = words[5];
    h.movieDataSize = words[6];
    h.compInfoDataOffsets = words[7];
    h.offsetDataOffsets = words[8];
    h.movieDataOffsets = words[9];
    h.finalFrameDataOffsets = words[10];

    if (std::memcmp(h.magic, "THP\0", 4) != 0)
        return Refuse(pWhy, "not a movie file (wrong magic)");
    if (h.version != THP_VERSION)
        return Refuse(pWhy, "unsupported version");
    if (h.numFrames == 0)
        return Refuse(pWhy, "no frames");
    // A NaN compares false with 0, so the second test alone would let it through.
    if (!std::isfinite(h.frameRate) || h.frameRate <= 0.0f)
        return Refuse(pWhy, "the frame rate is not a positive number");
    if (h.bufSize == 0 || h.bufSize > THP_MAX_BUFFER_SIZE)
        return Refuse(pWhy, "the frame buffer size is 0 or over 4 MB");
    if (h.firstFrameSize > h.bufSize)
        return Refuse(pWhy, "the first frame is larger than the frame buffer");
    if (h.audioMaxSamples > THP_MAX_AUDIO_SAMPLES)
        return Refuse(pWhy, "more than 65536 audio samples a frame");
    // Widened to 64 bits because an offset of 0xFFFFFFFF plus 5 would wrap to 4 and pass. This
    // asks only for the count and one type byte.
    if (u64(h.compInfoDataOffsets) + 4 + 1 > fileSize)
        return Refuse(pWhy, "the component record lies past the end of the file");
    if (u64(h.movieDataOffsets) + h.firstFrameSize > fileSize)
        return Refuse(pWhy, "the first frame lies past the end of the file");
    *pHeader = h;
    return true;
}

// Needs pInfo->header filled beforehand, as the last check reads it. Fields are written while
// decoding, so a refusal can leave *pInfo partly filled.
bool THPReadComponents(const u8* pBytes, u32 size, THPFileInfo* pInfo, const char** pWhy)
{
    if (size < 4 + THP_MAX_COMPONENTS)
        return Refuse(pWhy, "the component record lies past the end of the file");
    THPFileInfo& info = *pInfo;
    info.compInfo.numComponents = ReadBE32(pBytes);
    std::memcpy(info.compInfo.frameComp, pBytes + 4, THP_MAX_COMPONENTS);
    const u32 count = info.compInfo.numComponents;
    if (count == 0 || count > THP_MAX_COMPONENTS)
        return Refuse(pWhy, "no components or more than 16");
    info.videoInfo = {};
    info.audioInfo = {};
    info.audioExist = false;
    bool videoExist = false;
    // Records start after the count and all 16 type slots, used or not, and follow in type order:
    // video then audio lie at 20 and 32 and end at 48.
    u32 at = 4 + THP_MAX_COMPONENTS;
    for (u32 i = 0; i < count; ++i) {
        switch (info.compInfo.frameComp[i]) {
        case THP_VIDEO_COMP: {
            if (videoExist)
                return Refuse(pWhy, "two video records");
            // The offset moves only after a check like this one, so it never passes size and the
            // unsigned subtraction cannot wrap.
            if (size - at < 12)
                return Refuse(pWhy, "a video record lies past the end of the file");
            THPVideoInfo& v = info.videoInfo;
            v = {ReadBE32(pBytes + at), ReadBE32(pBytes + at + 4), ReadBE32(pBytes + at + 8)};
            at += 12;
            if (v.xSize == 0 || v.ySize == 0 || v.xSize % 16 || v.ySize % 16 || v.xSize > THP_MAX_SIDE ||
                v.ySize > THP_MAX_SIDE)
                return Refuse(pWhy, "the video size is not a multiple of 16 up to 1024");
            if (v.videoType != 0)
                return Refuse(pWhy, "unsupported video type");
            videoExist = true;
            break;
        }
        case THP_AUDIO_COMP: {
            if (info.audioExist)
                return Refuse(pWhy, "two audio records");
            if (size - at < 16)
                return Refuse(pWhy, "an audio record lies past the end of the file");
            THPAudioInfo& a = info.audioInfo;
            a = {ReadBE32(pBytes + at), ReadBE32(pBytes + at + 4), ReadBE32(pBytes + at + 8),
                 ReadBE32(pBytes + at + 12)};
            at += 16;
            if (a.sndChannels == 0 || a.sndChannels > THP_MAX_CHANNELS)
                return Refuse(pWhy, "0 or more than 2 sound channels");
            if (a.sndNumTracks == 0 || a.sndNumTracks > THP_MAX_TRACKS)
                return Refuse(pWhy, "0 or more than 8 sound tracks");
            info.audioExist = true;
            break;
        }
        default: return Refuse(pWhy, "unknown component type");
        }
    }
    if (!videoExist)
        return Refuse(pWhy, "no video record");
    // Checked here and not with the header, because the size of the fixed part depends on the
    // component count.
    if (info.header.firstFrameSize < THPFrameHeaderSize(count))
        return Refuse(pWhy, "the first frame is smaller than a frame's fixed part");
    return true;
}

bool THPReadFrameLayout(const u8* pFrame, u32 frameSize, const THPFileInfo& info, THPFrameLayout* pLayout,
                        const char** pWhy)
{
    const u32 count = info.compInfo.numComponents;
    if (count == 0 || count > THP_MAX_COMPONENTS)
        return Refuse(pWhy, "no components or more than 16");
    u32 at = THPFrameHeaderSize(count);
    if (frameSize < at)
        return Refuse(pWhy, "a frame is smaller than its fixed part");
    THPFrameLayout& layout = *pLayout;
    layout = {};
    layout.nextFrameSize = ReadBE32(pFrame);
    layout.prevFrameSize = ReadBE32(pFrame + 4);
    for (u32 i = 0; i < count; ++i) {
        const u32 blockSize = ReadBE32(pFrame + 8 + 4 * i);
        // Audio holds one block per track but gives the size of a single block: 2 tracks of 100
        // bytes advance the offset by 200, while compSize keeps 100.
        const u32 blocks = info.compInfo.frameComp[i] == THP_AUDIO_COMP ? info.audioInfo.sndNumTracks : 1;
        // In 32 bits, 0x80000000 times 2 would give 0 and pass the check below.
        const u64 bytes = u64(blockSize) * blocks;
        // Once this passes, bytes fits in 32 bits and the new offset is still within the frame.
        // Bytes left over after the last component are accepted.
        if (bytes > frameSize - at)
            return Refuse(pWhy, "a frame's components reach past the frame");
        layout.compSize[i] = blockSize;
        layout.compOffset[i] = at;
        at += u32(bytes);
    }
    return true;
}
