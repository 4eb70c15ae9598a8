// Movie files: the header and component readers, a walk of up to 32 frames through the frame reader, and both
// decoders on every frame the walk reaches.
#include "platform/thp/THP.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    THPFileInfo info = {};
    if (!THPReadHeader(pData, size, &info.header, nullptr))
        return 0;
    const THPHeader& h = info.header;
    // The unsigned difference would wrap if the offset lay past the end, so this counts on
    // THPReadHeader refusing such a header.
    const u32 area = u32(std::min<u64>(THP_COMPONENT_AREA_MAX, size - h.compInfoDataOffsets));
    if (!THPReadComponents(pData + h.compInfoDataOffsets, area, &info, nullptr))
        return 0;
    const u32 w = info.videoInfo.xSize;
    const u32 hgt = info.videoInfo.ySize;
    // One full-size plane and two quarter-size ones, reused for every frame: 640 by 480 gives
    // 307200, 76800 and 76800 bytes.
    std::vector<u8> y(w * hgt), u(w * hgt / 4), v(w * hgt / 4), work(THPVideoWorkSize(w));
    // Room for two channels; the extra sample keeps the buffer from being empty when
    // audioMaxSamples is 0.
    std::vector<s16> sound(2 * (h.audioMaxSamples + 1));
    u64 offset = h.movieDataOffsets;
    u32 frameSize = h.firstFrameSize;
    for (u32 i = 0; i < std::min(h.numFrames, 32u); ++i) {
        // The 64-bit offset keeps the sum from wrapping, and a frame ending exactly at size still
        // passes.
        if (frameSize > h.bufSize || offset + frameSize > size)
            break;
        THPFrameLayout layout;
        if (!THPReadFrameLayout(pData + offset, frameSize, info, &layout, nullptr))
            break;
        for (u32 c = 0; c < info.compInfo.numComponents; ++c) {
            const u8* pComp = pData + offset + layout.compOffset[c];
            if (info.compInfo.frameComp[c] == THP_VIDEO_COMP)
                THPVideoDecode(pComp, layout.compSize[c], w, hgt, y.data(), u.data(), v.data(), work.data());
            else
                THPAudioDecode(sound.data(), h.audioMaxSamples, pComp, layout.compSize[c],
                               info.audioInfo.sndChannels);
        }
        // Advance by the current size before replacing it: offset 100 with sizes 40 then 60 puts
        // the next frame at 140.
        offset += frameSize;
        frameSize = layout.nextFrameSize;
    }
    return 0;
}
