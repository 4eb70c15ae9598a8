// Disc streams: long DSP-ADPCM files (music, announcer lines, crowd chants) played straight from the disc through
// rings in main memory. A stream owns one ring per channel; the sound kit plays each ring through a kit stream and,
// from its pump, offers the ring's played samples to the update handler, which queues asynchronous reads into that
// space and reports the data to the kit as each read completes. Rings come from one pool fixed at start-up
// (AudioBufferMgr); read records from a fixed pool of 32. Only the frame loop (and the kit's pump, which runs on
// the same thread) calls in here: nothing takes a lock.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "platform/snd/snd.h"

class zkFile;

namespace QxAudioStreaming {

enum STREAM_STATE : u32 {
    SS_New = 0,      // no file
    SS_Initd = 1,    // file open, no rings
    SS_Warming = 2,  // rings taken, first reads in flight
    SS_Warm = 3,     // first data in the rings
    SS_Playing = 4,
};

// AudioStream::m_Flags
enum : u32 {
    SF_StartWhenWarm = 0x1,
    SF_Loop = 0x2,
    SF_ReleaseOnStop = 0x4,
    SF_EndRead = 0x8,   // the end of the data has been read: play out, then stop
    SF_Stopped = 0x10,  // read completions are dropped
};

constexpr u32 kMaxStreamBuffers = 8;
constexpr u32 kStreamPoolSize = 384384;  // seven rings of 54912 bytes
constexpr u32 kMaxStreamReads = 32;
constexpr u32 kStereoDataStart = 204;
constexpr u32 kMonoDataStart = 96;

class AudioStream;

// One ring and the kit stream that plays it.
struct AudioStreamBuffer {
    u8* m_MRAMBuffer = nullptr;
    u32 m_BufferSize = 0;     // bytes
    u32 m_BufferSamples = 0;  // size / 8 * 14
    SND_STREAMID m_StreamId = SND_ID_ERROR;
    u32 m_UpdateOffset = 0;   // ring offset (bytes) where the next read goes
    AudioStream* m_pStream = nullptr;  // owner; null when free
    u8 m_Volume = 127;
    u8 m_Pan = 64;
    u8 m_SurroundPan = 64;
    bool m_bLPFOn = false;
    u16 m_LPFFreq = 0;

    // Sends the ring's volume and pans, or its filter, to the kit.
    void ApplyMix() const;
    void ApplyFilter() const;
};

// The ring pool: one block cut into equal rings, each with its kit stream.
class AudioBufferMgr {
public:
    AudioBufferMgr() = default;
    AudioBufferMgr(const AudioBufferMgr&) = delete;
    AudioBufferMgr& operator=(const AudioBufferMgr&) = delete;

    // Takes the pool (32-byte aligned, owned by the caller and kept for the whole run, so a read still in
    // progress always lands in valid memory); false when one is already set or the size is 0.
    bool Init(u8* pPool, u32 size);
    // Deletes the rings and lets go of the pool.
    void Shutdown();
    // Deletes the rings and cuts the pool into `count` new ones (at most 8; 0 leaves none). A ring whose kit
    // stream cannot be had stays out of use. Rings still owned by a stream are taken from it first.
    void CreateBuffers(u32 count);
    void DeleteBuffers();
    // The lowest free ring, now owned by `pOwner` (offset 0, volume 127, pan 64, filter off); null when none.
    AudioStreamBuffer* TakeBuffer(AudioStream* pOwner);
    void FreeBuffer(AudioStreamBuffer* pBuffer);

    u32 GetBufferCount() const { return m_BufferCount; }
    u32 GetBufferSize() const { return m_BufferSize; }
    u32 GetFreeCount() const;
    bool IsInited() const { return m_MRAMBuffer != nullptr; }
    AudioStreamBuffer* GetBuffer(u32 index) { return index < m_BufferCount ? &m_Buffers[index] : nullptr; }

private:
    u32 m_PoolSize = 0;
    u8* m_MRAMBuffer = nullptr;
    AudioStreamBuffer m_Buffers[kMaxStreamBuffers];
    u32 m_BuffersFree = 0;  // bit i: ring i free
    u32 m_BufferCount = 0;
    u32 m_BufferSize = 0;
};

// A disc stream. Built idle (SS_New); the owner opens a file with Open (SS_Initd), then Warm starts the reads.
class AudioStream {
public:
    AudioStream(AudioBufferMgr* pMgr, u32 channels);
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;
    // Stops, cancels the reads still queued, waits (bounded) for a read in progress, and purges.
    virtual ~AudioStream();

    // Resets position, length, rings and flags (volume 64, filter off), opens the file and turns SS_Initd.
    // False, with an "Error: " line, when the file cannot be opened: the stream stays SS_New.
    bool Open(const char* pPath);
    // Takes the rings and starts the reads (nothing unless SS_Initd). With no free ring the stream stays
    // SS_Initd and plays nothing.
    void Warm(bool releaseOnStop);
    // Stops playback and rewinds; with release-on-stop the rings go back to the pool (SS_Initd).
    void Stop();
    // Starts playback: at once when warm, when warm otherwise (warming it when only initialised).
    void Start();
    // SS_Initd or earlier, and no read queued or in flight.
    bool SafeToPurge() const;
    // Closes the file (SS_New). Call when SafeToPurge.
    void Purge();

    STREAM_STATE GetState() const { return m_State; }
    u32 GetFlags() const { return m_Flags; }
    void SetLoop(bool loop);
    void SetReleaseOnStop(bool release);
    // Volume 0-127 (clamped) to the stream and its rings; pans of a ring (mono streams).
    void SetVolume(u32 volume);
    u32 GetVolume() const { return m_Volume; }
    void SetPan(u8 pan, u8 surroundPan);
    void SetLPF(bool on, u16 freq);
    bool HasBuffers() const { return m_Buffers[0] != nullptr; }
    AudioStreamBuffer* GetBuffer(u32 channel) const { return channel < 2 ? m_Buffers[channel] : nullptr; }
    u32 GetChannelCount() const { return m_BufferCount; }
    u32 GetStreamLength() const { return m_StreamLength; }
    // Reads still queued or in flight.
    u32 GetPendingReads() const { return m_PendingReads; }

    // The kit's update handler of a ring (user value: the ring).
    static u32 UpdateHandler(u32 offset1, u32 count1, u32 offset2, u32 count2, uintptr_t user);
    // Read records free in the shared pool (tests).
    static u32 FreeReadRecords();

protected:
    friend struct StreamReads;
    enum ReadKind : u32 { RK_Interleave, RK_Header, RK_WarmData, RK_Data };

    // Bytes of the next refill: one block, or the rest of the data rounded up to 32.
    u32 GetUpdateReadLength() const;
    // Queues the reads of a refill of one or two ranges of a ring; returns the bytes reported as taken.
    virtual u32 DoUpdateRead(u32 offset1, u32 length1, u32 offset2, u32 length2, AudioStreamBuffer* pBuffer) = 0;
    // Block size of a refill.
    virtual u32 BlockSize() const = 0;
    // Queues the header reads of Warm (the rings are taken).
    virtual void StartWarmReads() = 0;
    // Completion of an interleave-header read (stereo).
    virtual void InterleaveHeaderRead(const u8* pHeader) { (void)pHeader; }
    // Queues the first data and the prefetch once every header is in.
    virtual void StartData() = 0;
    // Whether `length` data bytes per channel lie inside the file.
    virtual bool DataFits(u32 length) const = 0;

    void CancelPendingReads();
    void WarmReadDone(AudioStreamBuffer* pBuffer);
    // Completion of a channel header: checked, then length, rate and coefficients are taken.
    void ChannelHeaderRead(u32 channel, const u8* pHeader);
    // Queues one read of the file at `filePos` into a ring at `ringOffset`, or (no ring) into the record's own
    // block with `ringOffset` naming the channel. False when no record or request is free (reported).
    bool QueueRead(ReadKind kind, u32 filePos, AudioStreamBuffer* pBuffer, u32 ringOffset, u32 length);
    // Refuses the stream's file: "Error: " and the stream stops with its rings released.
    void Refuse(const char* why);
    // After a read that reached the end of the data (ring offset `end`): a looping stream starts over, another
    // marks the end (true).
    bool ReachedEnd(u32 end);
    // Zeros and reports a ring range to the kit.
    void FillSilence(AudioStreamBuffer* pBuffer, u32 offset, u32 length);
    void Activate();

    STREAM_STATE m_State = SS_New;
    u32 m_StreamLength = 0xFFFFFFFFu;  // data bytes per channel
    u32 m_StreamPos = 0;               // data bytes per channel read so far
    AudioStreamBuffer* m_Buffers[2] = {nullptr, nullptr};
    u32 m_LastPlayable = 0;
    u32 m_Volume = 64;
    bool m_LPFOn = false;
    u16 m_LPFFreq = 0;
    AudioBufferMgr* m_BuffMgr = nullptr;
    u32 m_Flags = 0;
    u32 m_BufferCount = 1;
    zkFile* m_pFile = nullptr;
    u32 m_FileSize = 0;
    u32 m_PendingReads = 0;
    u32 m_HeadersDone = 0;
    u32 m_Generation = 0;  // read completions of an earlier warm are dropped
    bool m_bRefused = false;  // the file failed its checks: not warmed again until reopened
    bool m_bEndGuarded = false;  // silence follows the end of the data
    u8 m_Pan = 64;
    u8 m_SurroundPan = 64;
    char m_Path[128] = {};

private:
    void ReleaseBuffers();
};

// One channel: a 96-byte header, then data to the end of the file; refills of half a ring.
class MonoAudioStream final : public AudioStream {
public:
    explicit MonoAudioStream(AudioBufferMgr* pMgr) : AudioStream(pMgr, 1) {}

protected:
    u32 DoUpdateRead(u32 offset1, u32 length1, u32 offset2, u32 length2, AudioStreamBuffer* pBuffer) override;
    u32 BlockSize() const override { return m_UpdateLen; }
    void StartWarmReads() override;
    void StartData() override;
    bool DataFits(u32 length) const override;

private:
    // Reads `length` bytes of data into the ring at `offset`, going on from the data start (looping) or with
    // silence (not looping) at the end of the data. A looping file shorter than the rest of a refill is read
    // once more at most; the remainder is silence.
    void ReadData(ReadKind kind, u32 offset, u32 length);
    u32 m_UpdateLen = 0;
};

// Two channels in alternating blocks of `m_Interleave` bytes after a 204-byte header.
class StereoAudioStream final : public AudioStream {
public:
    explicit StereoAudioStream(AudioBufferMgr* pMgr) : AudioStream(pMgr, 2) {}
    u32 GetInterleave() const { return m_Interleave; }

protected:
    u32 DoUpdateRead(u32 offset1, u32 length1, u32 offset2, u32 length2, AudioStreamBuffer* pBuffer) override;
    u32 BlockSize() const override { return m_Interleave; }
    void StartWarmReads() override;
    void InterleaveHeaderRead(const u8* pHeader) override;
    void StartData() override;
    bool DataFits(u32 length) const override;

private:
    // File offset of byte `pos` of a channel's data.
    u32 ChannelFilePos(u32 channel, u32 pos) const;
    void ReadBlock(ReadKind kind, u32 offset1, u32 length1, u32 offset2, u32 length2);
    u32 m_Interleave = 0;
};

} // namespace QxAudioStreaming
