// Movie files and their decoder.
//
// A movie file is big-endian: a 48-byte header at offset 0; at `compInfoDataOffsets` the component record (a count
// and 16 type bytes) followed by one video record (12 bytes) or audio record (16 bytes) per component, in order;
// frames from `movieDataOffsets`, the first `firstFrameSize` bytes long. Each frame holds the size of the next frame,
// the size of the previous one, one size per component, then the components' data in order. A video component is
// a sequential JPEG of the video record's size, three 8-bit components sampled 2 x 2, 1 x 1, 1 x 1, full-range
// YCbCr. An audio component holds one block per track, each the component's size: a sample count n, then n samples
// of `sndChannels` signed 16-bit values.
//
// Nothing read from a file is trusted: the readers check every field and every size against what is there, and say
// why they refused in a short text.
#pragma once

#include "platform/base/PlatformTypes.h"

constexpr u32 THP_VERSION = 0x11000;
constexpr u32 THP_HEADER_SIZE = 48;
constexpr u32 THP_MAX_COMPONENTS = 16;
constexpr u32 THP_MAX_BUFFER_SIZE = 4u * 1024u * 1024u; // the largest frame a movie may have
constexpr u32 THP_MAX_SIDE = 1024;
constexpr u32 THP_MAX_CHANNELS = 2;
constexpr u32 THP_MAX_TRACKS = 8;
constexpr u32 THP_MAX_AUDIO_SAMPLES = 65536;
// The largest component area: the record's count and types, then every record at its largest.
constexpr u32 THP_COMPONENT_AREA_MAX = 4 + THP_MAX_COMPONENTS + THP_MAX_COMPONENTS * 16;

enum THPComponentType : u8 {
    THP_VIDEO_COMP = 0,
    THP_AUDIO_COMP = 1,
};

struct THPHeader {
    char magic[4];
    u32 version;
    u32 bufSize;         // the largest frame, in bytes
    u32 audioMaxSamples; // the most samples a frame's audio block holds
    f32 frameRate;
    u32 numFrames;
    u32 firstFrameSize;
    u32 movieDataSize;
    u32 compInfoDataOffsets;
    u32 offsetDataOffsets;
    u32 movieDataOffsets;
    u32 finalFrameDataOffsets;
};

struct THPFrameCompInfo {
    u32 numComponents;
    u8 frameComp[THP_MAX_COMPONENTS];
};

struct THPVideoInfo {
    u32 xSize;
    u32 ySize;
    u32 videoType;
};

struct THPAudioInfo {
    u32 sndChannels;
    u32 sndFrequency;
    u32 sndNumSamples;
    u32 sndNumTracks;
};

// Everything the header area tells.
struct THPFileInfo {
    THPHeader header;
    THPFrameCompInfo compInfo;
    THPVideoInfo videoInfo;
    THPAudioInfo audioInfo;
    bool audioExist;
};

// Where a frame's parts lie, from the frame's first byte.
struct THPFrameLayout {
    u32 nextFrameSize;
    u32 prevFrameSize;
    u32 compSize[THP_MAX_COMPONENTS];   // one block's size (an audio component has one block per track)
    u32 compOffset[THP_MAX_COMPONENTS]; // the component's first byte
};

// Reads the 48 header bytes of a file of `fileSize` bytes. False, with the reason in *pWhy, on a wrong magic or
// version, no frames, a frame rate that is not finite and positive, a buffer size of 0 or over 4 MB, a first frame
// larger than the buffer, more audio samples than 65,536, or a component record or first frame past the end of the
// file.
bool THPReadHeader(const u8* pBytes, u64 fileSize, THPHeader* pHeader, const char** pWhy);

// Reads the component record and its records from the `size` bytes at the header's `compInfoDataOffsets` into
// *pInfo, whose `header` already holds the header read by THPReadHeader (fewer
// than THP_COMPONENT_AREA_MAX when the file ends sooner). Refuses no components or more than 16, an unknown type,
// no video record or two of a kind, anything past `size`, a video size not a multiple of 16 or over 1024, a video
// type other than 0, 0 or more than 2 channels, 0 or more than 8 tracks, a first frame smaller than a frame's fixed
// part. An audio record whose rate is not 32 kHz is
// accepted (the player plays such a movie silent).
bool THPReadComponents(const u8* pBytes, u32 size, THPFileInfo* pInfo, const char** pWhy);

// The bytes a frame's fixed part takes with `numComponents` sizes.
inline u32 THPFrameHeaderSize(u32 numComponents)
{
    return 8 + 4 * numComponents;
}

// Lays out the frame of `frameSize` bytes at pFrame. False when the frame is smaller than its fixed part or its
// components (an audio one counted once per track) reach past it. The next frame's size is returned as read: the
// caller checks it against the buffer before reading on.
bool THPReadFrameLayout(const u8* pFrame, u32 frameSize, const THPFileInfo& info, THPFrameLayout* pLayout,
                        const char** pWhy);

// The decoder. THPInit prepares it (true; calling it again is harmless).
bool THPInit();

// The scratch a video decode needs for a movie `xSize` wide: one block row of the three planes.
u32 THPVideoWorkSize(u32 xSize);

// Decodes the `size`-byte JPEG at pData into the three I8 textures' texels (luma xSize x ySize, chroma half that
// each way), in the textures' tiled layout, using pWork (THPVideoWorkSize bytes). Returns 0 on success, 1 when the
// data is not a sequential JPEG of that size and sampling or is damaged (libjpeg's warnings count as damage); the
// planes may then hold part of a frame.
s32 THPVideoDecode(const void* pData, u32 size, u32 xSize, u32 ySize, void* pTileY, void* pTileU, void* pTileV,
                   void* pWork);

// Decodes one track's audio block (`size` bytes, `channels` 1 or 2) into interleaved stereo pairs at pOut (a mono
// sample goes to both sides), at most maxPairs. Returns the pairs written; a count that runs past the block is cut
// to what it holds.
u32 THPAudioDecode(s16* pOut, u32 maxPairs, const void* pData, u32 size, u32 channels);
