// The simple movie player: one movie file at a time, read ahead through a ring of ten frame buffers, decoded one
// frame a call into the three movie textures' texels, its sound mixed into the audio output at each block. The
// sound of up to 32 frames waits decoded, so a front that keeps time by the sound can decode ahead of a slow frame;
// the pictures of those frames wait with it, and the one whose sound is playing is shown.
//
// Reads go through the engine's file layer: the preload reads synchronously, later frames are queued reads that
// complete in the file system's service step. Decoding, the service step and the sound kit's pump all run on the
// main thread, so nothing here masks interrupts.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "platform/thp/THP.h"

class zkFile;

// Audio modes.
constexpr s32 THP_MODE_NO_SOUND = 1;   // no movie sound, no hook on the audio interface
constexpr s32 THP_MODE_MIX_SOUND = 3;  // movie sound mixed into the output of the callback installed before

constexpr u32 THP_READ_BUFFERS = 10;
constexpr u32 THP_AUDIO_BUFFERS = 32;
constexpr u32 THP_MIX_PAIRS = 160; // stereo pairs an audio block holds

// THPSimpleDecode's results.
enum eTHPDecodeResult : s32 {
    THP_DECODE_OK = 0,
    THP_DECODE_VIDEO_FAILED = 1,
    THP_DECODE_NO_FRAME = 2,
    THP_DECODE_AUDIO_FULL = 3,
    THP_DECODE_NO_TRACK = 4,
};

struct THPReadBuffer {
    u8* ptr;
    s32 frameNumber;
    bool isValid;
    u32 size; // the frame's bytes, as read
};

struct THPTextureSet {
    u8* ytexture;
    u8* utexture;
    u8* vtexture;
    s32 frameNumber; // of the last decoded frame, -1 before the first
};

struct THPAudioBuffer {
    s16* buffer;
    s16* curPtr;
    u32 validSample;
    // The picture of the frame whose sound this is, kept when the sound was decoded ahead of the picture shown:
    // the frame's compressed picture, its bytes, and the frame's number (-1 none).
    u8* picture;
    u32 pictureSize;
    s32 pictureFrame;
};

struct SimpleControl {
    zkFile* fileInfo;
    THPFileInfo info; // header, component records, video and audio records
    u8* thpWork;
    bool open;
    bool preFetchState; // reading started
    bool audioState;    // movie sound playing
    bool loop;
    bool audioExist;
    u32 curOffset;
    bool dvdError;
    bool readProgress; // a queued read is in flight
    s32 nextDecodeIndex;
    s32 readIndex;
    u32 readSize;
    u32 totalReadFrame;
    f32 curVolume;
    f32 targetVolume;
    f32 deltaVolume;
    s32 rampCount;
    THPReadBuffer readBuffer[THP_READ_BUFFERS];
    THPTextureSet textureSet;
    THPAudioBuffer audioBuffer[THP_AUDIO_BUFFERS];
    s32 audioDecodeIndex;
    s32 audioOutputIndex;
    // Host additions: reading stopped on a damaged frame size or layout, the generation queued reads carry (a
    // completion from before a load stop is ignored), and the file's size and name for the reports.
    bool readStopped;
    u32 readGeneration;
    u64 audioOutputPairs; // stereo pairs of output the mix has served since the open (the output's pace)
    u32 framesDecoded;    // since the open or the last load stop
    u32 fileSize;
    char name[64];
};

// Prepares the player in an audio mode. Mode 3 chains the mix in front of the buffer-done callback installed now;
// fails when there is none (no sound kit running) or the player is already initialised.
bool THPSimpleInit(s32 audioMode);
void THPSimpleQuit();
// Opens a movie file; false (one "Error: movie '<path>': ..." line for a refused file) when not initialised,
// already open, missing or refused by the readers. Sound at a rate other than 32 kHz plays silent.
bool THPSimpleOpen(const char* pPath);
// Closes the file: refused while reading or while a movie's sound plays.
bool THPSimpleClose();
// Bytes the movie needs: ten frame buffers, the audio buffers and as many kept pictures (each a frame buffer's size)
// when it has sound, the decoder's work area and a block row of scratch. 0 when not open.
u32 THPSimpleCalcNeedMemory();
// Carves a block of THPSimpleCalcNeedMemory bytes (32-byte aligned) and takes the planes' texel memories.
bool THPSimpleSetBuffer(u8* pBuffer, u8* pTexY, u8* pTexU, u8* pTexV);
// Reads the first frames synchronously (ten when looping, else up to ten) and starts reading.
bool THPSimplePreLoad(bool loop);
bool THPSimpleAudioStart();
bool THPSimpleAudioStop();
// Stops reading: requests not started are cancelled, the one in flight is serviced to its end and ignored.
bool THPSimpleLoadStop();
// Decodes the next frame (see eTHPDecodeResult). When that frame is still being read, services the file system
// until its read ends, so another reader's requests cannot starve the movie. Without `video` only the frame's sound
// is decoded; its picture is kept with the sound (THPSimpleShowHeardPicture), or skipped when it has none.
s32 THPSimpleDecode(s32 track, bool video = true);
// Shows the kept picture of the frame whose sound the mix plays now (the last decoded when all has played), unless
// it is shown already: THP_DECODE_OK, THP_DECODE_VIDEO_FAILED, or THP_DECODE_NO_FRAME when no picture is kept or
// the one shown is the last decoded.
s32 THPSimpleShowHeardPicture();
// The movie's sound as the mixer sees it: pairs decoded and not yet mixed, pairs of output the mix has served since
// the open (with or without the movie's samples: the output's own pace), the pairs of one frame and the audio
// buffers free for the next frames. All 0 when the movie has no sound to mix.
struct THPSoundLevel {
    u32 queuedPairs = 0;
    u64 outputPairs = 0;
    u32 pairsPerFrame = 0;
    u32 freeBuffers = 0;
};
THPSoundLevel THPSimpleSoundLevel();
// Frames still to decode before a movie that does not loop ends (those not read yet included); UINT32_MAX for a
// looping one, 0 when none is open.
u32 THPSimpleFramesLeft();
bool THPSimpleGetVideoInfo(THPVideoInfo* pInfo);

// Gains 0-127 as 1.15 fixed point: floor(32768 i^2 / 127^2).
extern const u16 VolumeTable[128];
// Mixes `pairs` stereo pairs of the movie's sound onto pSrc into pDst (mode 3), or copies pSrc when no movie sound
// plays; each sum saturates at the 16-bit limits.
void MixAudio(s16* pDst, const s16* pSrc, u32 pairs);

// Tests: the player's record.
SimpleControl& THPSimpleControlForTests();
