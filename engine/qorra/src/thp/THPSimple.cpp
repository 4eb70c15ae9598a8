// The simple movie player.
#include "engine/qorra/src/thp/THPSimple.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "platform/ar/AR.h"
#include "platform/base/PlatformEndian.h"
#include "platform/gx/gxHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Plays one movie at a time from a single shared state. Opening parses the headers, the caller's
// memory is carved into a ring of read buffers and a ring of sound buffers, and preloading fills
// the read ring. From then on each decode frees a read buffer and restarts the chain of
// asynchronous reads, while the audio DMA callback drains the sound ring into the game's output.
// The calls go init, open, set buffer, preload, audio start, decodes, audio stop, load stop,
// close, quit. State that the audio callback also uses is touched under AIInterruptLock.
constexpr u32 kSoundRate = 32000;
// A pair is a left and a right 16-bit sample, hence four bytes.
constexpr u32 kMixBufferBytes = THP_MIX_PAIRS * 4;
// A load stop services the file system until the movie's reads are done; a request finishes within a few steps.
constexpr u32 kMaxServiceSteps = 1000;

SimpleControl s_control;
bool s_initialized = false;
s32 s_audioSystem = 0;
// The callback that was registered before ours. The mix calls it first, and THPSimpleQuit puts it
// back.
AIDCallback s_oldAIDCallback = nullptr;
// Two output blocks used in turn, so one can be filled while the other is still playing. The
// 32-byte alignment is for the audio DMA.
alignas(32) s16 s_soundBuffer[2][2 * THP_MIX_PAIRS];
u32 s_soundBufferIndex = 0;
// The block the earlier callback queued for output, which serves as the mix's background; null
// means silence.
const s16* s_curAudioBuffer = nullptr;

// Rounds up to a multiple of 32: 33 gives 64, and 64 stays 64.
constexpr u32 Align32(u32 n)
{
    return (n + 31) & ~31u;
}

void Report(const char* pWhat)
{
    zkPrintf("Error: movie '%s': %s\n", s_control.name, pWhat);
}

u32 FrameHeaderSize()
{
    return THPFrameHeaderSize(s_control.info.compInfo.numComponents);
}

// Called with a frame just read into buffer `readIndex`: checks its layout and the next frame's size, marks it
// valid and moves the read position on (back to the first frame at the end of a looping movie). A damaged frame
// stops reading; the frames before it still play.
void RecordFrame()
{
    SimpleControl& c = s_control;
    THPReadBuffer& buffer = c.readBuffer[c.readIndex];
    THPFrameLayout layout;
    const char* pWhy = nullptr;
    if (!THPReadFrameLayout(buffer.ptr, c.readSize, c.info, &layout, &pWhy)) {
        Report(pWhy);
        c.readStopped = true;
        return;
    }
    // The order matters: the buffer's size and the offset step use this frame's size, which the
    // next line but one replaces with the size of the following frame.
    buffer.size = c.readSize;
    c.curOffset += c.readSize;
    c.readSize = layout.nextFrameSize;
    buffer.frameNumber = s32(c.totalReadFrame);
    buffer.isValid = true;
    ++c.totalReadFrame;
    c.readIndex = (c.readIndex + 1) % s32(THP_READ_BUFFERS);
    // With 10 frames the count reaches 10 after the last one and returns to 0, so frame numbers
    // start again on each pass of a loop.
    if (c.totalReadFrame > c.info.header.numFrames - 1 && c.loop) {
        c.totalReadFrame = 0;
        c.curOffset = c.info.header.movieDataOffsets;
        c.readSize = c.info.header.firstFrameSize;
    }
}

// True when the next frame may be read: more frames to go (or looping), and a size the buffers can hold.
bool NextFrameReadable()
{
    SimpleControl& c = s_control;
    if (c.readStopped)
        return false;
    // Reaching the end is not an error: nothing is reported and readStopped stays clear.
    if (c.totalReadFrame >= c.info.header.numFrames && !c.loop)
        return false;
    // The sum is made in 64 bits so that a large offset plus size cannot wrap round and pass the
    // file size test.
    if (c.readSize < FrameHeaderSize() || c.readSize > c.info.header.bufSize ||
        u64(c.curOffset) + c.readSize > c.fileSize) {
        Report("a frame's size is damaged; reading stops");
        c.readStopped = true;
        return false;
    }
    return true;
}

void ReadCallback(zkFile*, void*, u32, uintptr_t generation);

// Queues the read of the next frame into buffer `readIndex` when that buffer is free and reading is on.
void StartNextRead()
{
    SimpleControl& c = s_control;
    // A valid buffer still holds a frame waiting to be decoded, so a full ring ends the chain here
    // until THPSimpleDecode frees a buffer. NextFrameReadable is tested last because it can report
    // an error and stop the reading.
    if (c.readBuffer[c.readIndex].isValid || c.readProgress || c.dvdError || !c.preFetchState ||
        !NextFrameReadable())
        return;
    zkSeek(c.fileInfo, s32(c.curOffset), 0);
    // Set before the request is made, since ReadCallback ignores a completion while this flag is
    // clear. A refused request takes it back.
    c.readProgress = true;
    if (!zkReadAsync(c.fileInfo, c.readBuffer[c.readIndex].ptr, c.readSize, ReadCallback, c.readGeneration)) {
        c.readProgress = false;
        c.dvdError = true;
        Report("a frame could not be read");
    }
}

void ReadCallback(zkFile*, void*, u32, uintptr_t generation)
{
    SimpleControl& c = s_control;
    // The generation travels with each request, and THPSimpleLoadStop raises it, so an old
    // completion cannot mark a buffer of the rewound movie as valid.
    if (generation != c.readGeneration || !c.readProgress)
        return; // a read from before a load stop
    // Cleared before StartNextRead, which would otherwise see a read in flight and queue nothing.
    c.readProgress = false;
    RecordFrame();
    StartNextRead();
}

// The file layer drops a failed request without calling back: a read in flight that is no longer queued failed.
void CheckDroppedRead()
{
    SimpleControl& c = s_control;
    if (c.readProgress && !zkAsyncReadsPending(c.fileInfo)) {
        c.readProgress = false;
        c.dvdError = true;
        Report("a frame could not be read (disc error)");
    }
}

void THPAudioMixCallback()
{
    // The earlier callback runs first because it queues its own block. That address is then read
    // back and our block is queued in its place, so the game's sound reaches the output through
    // the mix.
    if (s_oldAIDCallback != nullptr)
        s_oldAIDCallback();
    s_curAudioBuffer = static_cast<const s16*>(AIGetDMAStartAddr());
    // Switches to the block that was not queued last time.
    s_soundBufferIndex ^= 1;
    s16* pOut = s_soundBuffer[s_soundBufferIndex];
    AIInitDMA(pOut, kMixBufferBytes);
    if (s_curAudioBuffer != nullptr)
        MixAudio(pOut, s_curAudioBuffer, THP_MIX_PAIRS);
    else
        std::fill_n(pOut, 2 * THP_MIX_PAIRS, s16(0));
}

// Decodes a frame's compressed picture into the movie's textures.
bool DecodePicture(const u8* pData, u32 size, s32 frameNumber)
{
    SimpleControl& c = s_control;
    const THPVideoInfo& v = c.info.videoInfo;
    THPTextureSet& t = c.textureSet;
    // A nonzero result is a failure. The texture set's frame number is then left as it was, so the
    // frame does not count as shown.
    if (THPVideoDecode(pData, size, v.xSize, v.ySize, t.ytexture, t.utexture, t.vtexture, c.thpWork) != 0) {
        Report("a frame could not be decoded");
        return false;
    }
    // The decoder writes the planes with the CPU, so the graphics layer has to be told. Each
    // chroma plane has half the width and height: 640 x 480 gives 307200 luma bytes and 76800 for
    // each chroma plane.
    gxHostTexelsChanged(t.ytexture, v.xSize * v.ySize);
    gxHostTexelsChanged(t.utexture, v.xSize * v.ySize / 4);
    gxHostTexelsChanged(t.vtexture, v.xSize * v.ySize / 4);
    // THPSimpleShowHeardPicture compares against this to avoid decoding the same picture twice.
    t.frameNumber = frameNumber;
    return true;
}

// Empties both rings and puts the read position back on the first frame. The buffer addresses
// stay, so a movie can be preloaded again after a load stop without THPSimpleSetBuffer. The header
// must already be parsed, and readGeneration is deliberately not reset, as old completions are
// told apart by it.
void ClearReading()
{
    SimpleControl& c = s_control;
    for (THPReadBuffer& b : c.readBuffer) {
        b.isValid = false;
        b.frameNumber = -1;
    }
    for (THPAudioBuffer& a : c.audioBuffer) {
        a.curPtr = a.buffer;
        a.validSample = 0;
        a.pictureSize = 0;
        // Frame numbers start at 0, so -1 marks a buffer without a kept picture.
        a.pictureFrame = -1;
    }
    c.curOffset = c.info.header.movieDataOffsets;
    c.readSize = c.info.header.firstFrameSize;
    c.nextDecodeIndex = 0;
    c.readIndex = 0;
    c.totalReadFrame = 0;
    c.audioDecodeIndex = 0;
    c.audioOutputIndex = 0;
    c.audioOutputPairs = 0;
    c.framesDecoded = 0;
    c.dvdError = false;
    c.readProgress = false;
    c.readStopped = false;
    c.textureSet.frameNumber = -1;
}

} // namespace

// Gain by volume, 0 to 127, as a fraction of 32768; MixAudio multiplies by it and shifts right by
// 15. Entry 127 is exactly one, and entry 64, 8321, is about a quarter, so loudness falls faster
// than the volume number.
const u16 VolumeTable[128] = {
    0, 2, 8, 18, 32, 50, 73, 99, 130, 164, 203, 245, 292, 343, 398, 457,
    520, 587, 658, 733, 812, 895, 983, 1074, 1170, 1269, 1373, 1481, 1592, 1708, 1828, 1952,
    2080, 2212, 2348, 2488, 2632, 2781, 2933, 3090, 3250, 3415, 3583, 3756, 3933, 4114, 4298, 4487,
    4680, 4877, 5079, 5284, 5493, 5706, 5924, 6145, 6371, 6600, 6834, 7072, 7313, 7559, 7809, 8063,
    8321, 8583, 8849, 9119, 9394, 9672, 9954, 10241, 10531, 10826, 11125, 11427, 11734, 12045, 12360, 12679,
    13002, 13329, 13660, 13995, 14335, 14678, 15025, 15377, 15732, 16092, 16456, 16823, 17195, 17571, 17951, 18335,
    18723, 19115, 19511, 19911, 20316, 20724, 21136, 21553, 21974, 22398, 22827, 23260, 23696, 24137, 24582, 25031,
    25484, 25941, 26402, 26868, 27337, 27810, 28288, 28769, 29255, 29744, 30238, 30736, 31238, 31744, 32254, 32768,
};

bool THPSimpleInit(s32 audioMode)
{
    if (s_initialized)
        return false; // a second hook would chain the mix to itself
    s_control = {};
    if (!THPInit())
        return false;
    // The mode and the output state are set before the callback is registered, because it can run
    // as soon as it is.
    s_audioSystem = audioMode;
    s_soundBufferIndex = 0;
    s_curAudioBuffer = nullptr;
    if (audioMode != THP_MODE_NO_SOUND) {
        s_oldAIDCallback = AIRegisterDMACallback(THPAudioMixCallback);
        // The mix lies over the output of an earlier callback. Without one there is nothing to
        // chain to, so the hook is removed and the start fails.
        if (s_oldAIDCallback == nullptr) {
            AIRegisterDMACallback(nullptr);
            return false;
        }
    }
    s_initialized = true;
    return true;
}

// Restores the earlier callback but closes no movie; THPSimpleClose has to come first.
void THPSimpleQuit()
{
    if (s_initialized && s_audioSystem != THP_MODE_NO_SOUND && s_oldAIDCallback != nullptr)
        AIRegisterDMACallback(s_oldAIDCallback);
    s_oldAIDCallback = nullptr;
    s_initialized = false;
}

bool THPSimpleOpen(const char* pPath)
{
    const AIInterruptLock lock;  // the buffer-done callback mixes from this state
    SimpleControl& c = s_control;
    if (!s_initialized || c.open)
        return false;
    // The name is kept for error reports and cut to fit its array.
    std::snprintf(c.name, sizeof c.name, "%s", pPath);
    c.fileInfo = zkOpen(pPath);
    if (c.fileInfo == nullptr) {
        Report("cannot open the file");
        return false;
    }
    c.fileSize = zkFileSize(c.fileInfo, nullptr);
    alignas(32) u8 head[64] = {};
    alignas(32) u8 area[Align32(THP_COMPONENT_AREA_MAX)] = {};
    const char* pWhy = "cannot read the header";
    // The tests stop at the first failure. pWhy begins as the read error, and the parsers are
    // handed its address so they can give a more exact reason.
    bool ok = c.fileSize >= THP_HEADER_SIZE && zkRead(c.fileInfo, head, THP_HEADER_SIZE) == 1 &&
              THPReadHeader(head, c.fileSize, &c.info.header, &pWhy);
    if (ok) {
        // The component area may lie near the end of a short file, so the read is limited to the
        // bytes that remain.
        const u32 size = std::min(THP_COMPONENT_AREA_MAX, c.fileSize - c.info.header.compInfoDataOffsets);
        zkSeek(c.fileInfo, s32(c.info.header.compInfoDataOffsets), 0);
        pWhy = "cannot read the component records";
        ok = zkRead(c.fileInfo, area, size) == 1 && THPReadComponents(area, size, &c.info, &pWhy);
    }
    if (!ok) {
        Report(pWhy);
        zkClose(c.fileInfo);
        c.fileInfo = nullptr;
        return false;
    }
    c.audioExist = c.info.audioExist;
    // The mixer takes one movie sample for each output sample and does not resample, so another
    // rate would play at the wrong speed. Clearing audioExist also leaves the sound ring out of
    // the memory sums.
    if (c.audioExist && c.info.audioInfo.sndFrequency != kSoundRate) {
        Report("the sound is not at 32 kHz; the movie plays silent");
        c.audioExist = false;
    }
    // Needs the parsed header, from which it takes the first frame's offset and size.
    ClearReading();
    c.preFetchState = false;
    c.audioState = false;
    c.loop = false;
    c.curVolume = 127.0f;
    c.targetVolume = 127.0f;
    c.deltaVolume = 0.0f;
    c.rampCount = 0;
    c.open = true;
    return true;
}

bool THPSimpleClose()
{
    const AIInterruptLock lock;  // the buffer-done callback mixes from this state
    SimpleControl& c = s_control;
    // A movie must be wound down first, with THPSimpleAudioStop and then THPSimpleLoadStop. A read
    // still in flight also refuses the close, since it uses the file and the buffers.
    if (!c.open || c.preFetchState || (c.audioExist && c.audioState) || c.readProgress)
        return false;
    c.open = false;
    zkClose(c.fileInfo);
    c.fileInfo = nullptr;
    return true;
}

// The sum must cover what THPSimpleSetBuffer hands out, piece by piece with the same rounding; a
// change to one needs the same change in the other. The result is 0 when no movie is open.
u32 THPSimpleCalcNeedMemory()
{
    const SimpleControl& c = s_control;
    if (!c.open)
        return 0;
    u32 size = THP_READ_BUFFERS * Align32(c.info.header.bufSize);
    // Each sound buffer has room for the largest frame's samples, four bytes a pair, and for a
    // whole compressed frame, where a picture can wait for its sound.
    if (c.audioExist)
        size += THP_AUDIO_BUFFERS * (Align32(c.info.header.audioMaxSamples * 4) + Align32(c.info.header.bufSize));
    return size + 4096 + THPVideoWorkSize(c.info.videoInfo.xSize);
}

// With no movie open, or after preloading, nothing changes and the result is still true; false
// means the sound is running.
bool THPSimpleSetBuffer(u8* pBuffer, u8* pTexY, u8* pTexU, u8* pTexV)
{
    const AIInterruptLock lock;  // the buffer-done callback mixes from this state
    SimpleControl& c = s_control;
    if (!c.open || c.preFetchState)
        return true;
    if (c.audioState)
        return false;
    c.textureSet.ytexture = pTexY;
    c.textureSet.utexture = pTexU;
    c.textureSet.vtexture = pTexV;
    // Hands out the block from the front: read buffers, then sound and picture areas in turn, then
    // the decoder's work area. Each step is a multiple of 32, so the pieces are as well aligned as
    // pBuffer itself, up to 32 bytes.
    u8* p = pBuffer;
    for (THPReadBuffer& b : c.readBuffer) {
        b.ptr = p;
        b.isValid = false;
        p += Align32(c.info.header.bufSize);
    }
    if (c.audioExist)
        for (THPAudioBuffer& a : c.audioBuffer) {
            a.buffer = reinterpret_cast<s16*>(p);
            a.curPtr = a.buffer;
            a.validSample = 0;
            p += Align32(c.info.header.audioMaxSamples * 4);
            a.picture = p;
            a.pictureSize = 0;
            a.pictureFrame = -1;
            p += Align32(c.info.header.bufSize);
        }
    c.thpWork = p;
    return true;
}

// Fills the read ring with blocking reads so that decoding can begin at once. Needs the buffers
// from THPSimpleSetBuffer.
bool THPSimplePreLoad(bool loop)
{
    SimpleControl& c = s_control;
    if (!c.open || c.preFetchState)
        return false;
    c.loop = loop;
    // A movie shorter than the ring is read once through, but a looping one fills the whole ring
    // by starting over.
    const u32 frames = loop ? THP_READ_BUFFERS : std::min(THP_READ_BUFFERS, c.info.header.numFrames);
    for (u32 i = 0; i < frames; ++i) {
        if (!NextFrameReadable())
            break;
        zkSeek(c.fileInfo, s32(c.curOffset), 0);
        if (zkRead(c.fileInfo, c.readBuffer[c.readIndex].ptr, c.readSize) != 1) {
            c.dvdError = true;
            Report("the first frames could not be read");
            return false;
        }
        RecordFrame();
        // A damaged frame ends the preload without failing it: the good frames before it can still
        // be decoded.
        if (c.readStopped)
            break;
    }
    // Set last, since this is what lets StartNextRead queue asynchronous reads.
    c.preFetchState = true;
    return true;
}

bool THPSimpleAudioStart()
{
    // From the next mix on, MixAudio adds the movie's samples to the output.
    const AIInterruptLock lock;  // the buffer-done callback mixes from this state
    s_control.audioState = true;
    return true;
}

bool THPSimpleAudioStop()
{
    const AIInterruptLock lock;  // the buffer-done callback mixes from this state
    s_control.audioState = false;
    return true;
}

bool THPSimpleLoadStop()
{
    const AIInterruptLock lock;  // the buffer-done callback mixes from this state
    SimpleControl& c = s_control;
    // The sound has to be stopped first, because ClearReading empties the buffers the mix takes
    // from.
    if (!c.open || (c.audioExist && c.audioState))
        return false;
    // Both steps come before the file system is serviced: the cleared flag stops new reads, and
    // the new generation makes ReadCallback drop a completion that arrives during the wait.
    c.preFetchState = false;
    ++c.readGeneration; // a completion still to come is ignored
    if (c.fileInfo != nullptr) {
        zkCancelPendingAsyncReads(c.fileInfo, nullptr);
        // Waits for a read already under way, which may still be writing into a read buffer. The
        // step limit keeps a stuck request from hanging the caller.
        for (u32 i = 0; i < kMaxServiceSteps && zkAsyncReadsPending(c.fileInfo); ++i)
            zkServiceFileSystem();
    }
    ClearReading();
    // A volume ramp that was cut short ends at its target.
    c.curVolume = c.targetVolume;
    c.rampCount = 0;
    return true;
}

// Takes the oldest frame out of the read ring and puts its sound into the sound ring. With video
// set the picture goes straight to the textures; without it the compressed picture is kept beside
// its sound for THPSimpleShowHeardPicture.
s32 THPSimpleDecode(s32 track, bool video)
{
    SimpleControl& c = s_control;
    // The frame to decode may still be on its way: service the file system until its read ends.
    for (u32 i = 0; !c.readBuffer[c.nextDecodeIndex].isValid && c.readProgress && i < kMaxServiceSteps; ++i) {
        zkServiceFileSystem();
        CheckDroppedRead();
    }
    THPReadBuffer& buffer = c.readBuffer[c.nextDecodeIndex];
    if (!buffer.isValid)
        return THP_DECODE_NO_FRAME;
    const bool sound = c.audioExist && s_audioSystem != THP_MODE_NO_SOUND;
    if (sound) {
        if (track < 0 || u32(track) >= c.info.audioInfo.sndNumTracks)
            return THP_DECODE_NO_TRACK;
        const AIInterruptLock lock;
        // Samples left in the next sound buffer mean the ring is full. The frame stays valid and
        // no index has moved, so the caller can try again later.
        if (c.audioBuffer[c.audioDecodeIndex].validSample != 0)
            return THP_DECODE_AUDIO_FULL;
    }
    THPFrameLayout layout;
    if (!THPReadFrameLayout(buffer.ptr, buffer.size, c.info, &layout, nullptr))
        return THP_DECODE_VIDEO_FAILED;
    // Taken once, because decoding the sound moves audioDecodeIndex on. If the sound component
    // comes before the picture, the picture must still land beside its own sound.
    const s32 soundIndex = c.audioDecodeIndex; // where this frame's sound, and a kept picture, go
    for (u32 i = 0; i < c.info.compInfo.numComponents; ++i) {
        const u8* pData = buffer.ptr + layout.compOffset[i];
        if (c.info.compInfo.frameComp[i] == THP_VIDEO_COMP) {
            if (video) {
                if (!DecodePicture(pData, layout.compSize[i], buffer.frameNumber))
                    return THP_DECODE_VIDEO_FAILED;
            } else if (sound) {
                THPAudioBuffer& a = c.audioBuffer[soundIndex]; // the mix reads only its sound
                // Copied because the read buffer is reused as soon as this frame is released.
                std::memcpy(a.picture, pData, layout.compSize[i]);
                a.pictureSize = layout.compSize[i];
                a.pictureFrame = buffer.frameNumber;
            }
        } else if (sound) {
            // The lock covers the decode and the index step, so the mix does not see a half-filled
            // buffer.
            const AIInterruptLock lock;
            THPAudioBuffer& a = c.audioBuffer[c.audioDecodeIndex];
            const u32 block = layout.compSize[i];
            // Tracks lie one after another in blocks of equal size: track 2 with blocks of 1000
            // bytes starts 2000 bytes in.
            a.validSample =
                THPAudioDecode(a.buffer, c.info.header.audioMaxSamples, pData + u64(track) * block, block,
                               c.info.audioInfo.sndChannels);
            a.curPtr = a.buffer;
            if (video)
                a.pictureFrame = -1; // shown now, not kept
            c.audioDecodeIndex = (c.audioDecodeIndex + 1) % s32(THP_AUDIO_BUFFERS);
        }
    }
    // Releasing the buffer comes before StartNextRead, which may have stopped on a full ring and
    // needs this one free.
    buffer.isValid = false;
    ++c.framesDecoded;
    c.nextDecodeIndex = (c.nextDecodeIndex + 1) % s32(THP_READ_BUFFERS);
    // A dropped read is noticed first, so that dvdError keeps StartNextRead from going on after a
    // failure.
    CheckDroppedRead();
    StartNextRead();
    return THP_DECODE_OK;
}

// Keeps the picture in step with the sound: it shows the one kept with the buffer now being mixed,
// and skips pictures whose sound has already passed. It applies to frames decoded with video off.
s32 THPSimpleShowHeardPicture()
{
    SimpleControl& c = s_control;
    if (!c.open || !c.audioExist || !c.preFetchState)
        return THP_DECODE_NO_FRAME;
    const u8* pData = nullptr;
    u32 size = 0;
    s32 frame = -1;
    bool last = false;
    {
        const AIInterruptLock lock; // the mix moves on through the sound buffers
        // The buffer filled last, just behind the decode index; adding the ring size first keeps
        // index 0 from going negative.
        const s32 newest = (c.audioDecodeIndex + s32(THP_AUDIO_BUFFERS) - 1) % s32(THP_AUDIO_BUFFERS);
        // An empty output buffer means all the sound has been taken, so the newest picture is the
        // one to show.
        const s32 heard = c.audioBuffer[c.audioOutputIndex].validSample != 0 ? c.audioOutputIndex : newest;
        const THPAudioBuffer& a = c.audioBuffer[heard];
        pData = a.picture;
        size = a.pictureSize;
        frame = a.pictureFrame;
        last = heard == newest;
    }
    // Kept pictures are written only by the decoder, on this thread.
    if (frame < 0 || frame == c.textureSet.frameNumber)
        return last ? THP_DECODE_NO_FRAME : THP_DECODE_OK;
    // Decoded after the lock is released, so that a slow picture does not hold up the audio
    // callback.
    return DecodePicture(pData, size, frame) ? THP_DECODE_OK : THP_DECODE_VIDEO_FAILED;
}

THPSoundLevel THPSimpleSoundLevel()
{
    const AIInterruptLock lock; // the buffer-done callback takes the samples
    const SimpleControl& c = s_control;
    THPSoundLevel level;
    if (!c.open || !c.audioExist || s_audioSystem == THP_MODE_NO_SOUND)
        return level;
    for (const THPAudioBuffer& a : c.audioBuffer) {
        level.queuedPairs += a.validSample;
        level.freeBuffers += a.validSample == 0 ? 1 : 0;
    }
    level.outputPairs = c.audioOutputPairs;
    // Rounded up so that a frame's worth of sound is not underestimated: 32000 Hz at 29.97 frames
    // a second is 1067.7 pairs, given as 1068.
    level.pairsPerFrame = zkFloatToInt<u32>(std::ceil(f64(c.info.audioInfo.sndFrequency) / c.info.header.frameRate));
    return level;
}

u32 THPSimpleFramesLeft()
{
    const SimpleControl& c = s_control;
    if (!c.open)
        return 0;
    // A looping movie has no end, so the largest value stands for endless.
    if (c.loop)
        return UINT32_MAX;
    // With 10 frames and 3 decoded, 7 are left; the comparison keeps the unsigned difference from
    // wrapping.
    return c.info.header.numFrames > c.framesDecoded ? c.info.header.numFrames - c.framesDecoded : 0;
}

bool THPSimpleGetVideoInfo(THPVideoInfo* pInfo)
{
    if (!s_control.open)
        return false;
    *pInfo = s_control.info.videoInfo;
    return true;
}

// Adds the movie's sound to pSrc and writes the result to pDst. It is called from the audio
// callback, which is why the other functions lock around the fields it changes.
void MixAudio(s16* pDst, const s16* pSrc, u32 pairs)
{
    if (s_audioSystem != THP_MODE_MIX_SOUND)
        return;
    SimpleControl& c = s_control;
    if (c.open && c.audioExist)
        c.audioOutputPairs += pairs; // the output's pace, from the open on
    if (!(c.open && c.audioState && c.audioExist)) {
        std::copy_n(pSrc, 2 * pairs, pDst);
        return;
    }
    while (pairs > 0) {
        THPAudioBuffer& a = c.audioBuffer[c.audioOutputIndex];
        // The sound has run out, so the rest of the block is the game's sound alone. The pointers
        // have already moved past what was mixed.
        if (a.validSample == 0) {
            std::copy_n(pSrc, 2 * pairs, pDst);
            return;
        }
        // One output block may span several sound buffers: with 100 pairs left and 160 wanted, 100
        // come from this one and 60 from the next.
        const u32 n = std::min(a.validSample, pairs);
        for (u32 i = 0; i < n; ++i) {
            // The volume moves by one step per pair, which avoids clicks. When the ramp is over it
            // is set to the target exactly, dropping the rounding the steps have gathered.
            if (c.rampCount > 0) {
                --c.rampCount;
                c.curVolume += c.deltaVolume;
            } else {
                c.curVolume = c.targetVolume;
            }
            const s32 gain = VolumeTable[std::clamp(s32(c.curVolume), 0, 127)];
            for (u32 ch = 0; ch < 2; ++ch) {
                // A sample of 10000 at gain 8321 adds 2539. The product of a 16-bit sample and a
                // gain up to 32768 fits in 32 bits, and the sum is then clamped: 30000 + 10000 is
                // stored as 32767 instead of wrapping.
                const s32 sum = s32(pSrc[ch]) + ((s32(a.curPtr[ch]) * gain) >> 15);
                pDst[ch] = s16(std::clamp(sum, -32768, 32767));
            }
            pSrc += 2;
            pDst += 2;
            a.curPtr += 2;
        }
        pairs -= n;
        a.validSample -= n;
        // A count of zero is also what hands the buffer back to THPSimpleDecode, so the output
        // index must leave it now.
        if (a.validSample == 0)
            c.audioOutputIndex = (c.audioOutputIndex + 1) % s32(THP_AUDIO_BUFFERS);
    }
}

// Returns the live state itself, not a copy, and takes no lock.
SimpleControl& THPSimpleControlForTests()
{
    return s_control;
}
