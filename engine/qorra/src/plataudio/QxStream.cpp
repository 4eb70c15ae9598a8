// Disc streams: the ring pool, the shared read records, the stream base and its mono and stereo forms.
#include "engine/qorra/src/plataudio/QxStream.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "platform/snd/sndADPCM.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace QxAudioStreaming {

namespace {

// Keeps rings in memory filled from asynchronous disc reads while the sound kit plays them. Open
// attaches a file, Warm takes one ring per channel and queues the header reads, and once the
// headers pass their checks StartData queues the first data, whose completion can start playback.
// From then on UpdateHandler asks for refills and StreamReads::Done reports what has arrived. The
// streams share the ring pool and the read records, so both are checked for room before a set of
// reads is queued. A generation number and the SF_Stopped flag keep late completions from acting
// on a stream that has moved on.
constexpr u32 kHeaderBytes = SND_ADPCM_HEADER_BYTES;
// Reads a refill may queue: two ranges of each of two channels, or two pieces of each of two mono ranges.
constexpr u32 kReadsPerRefill = 4;
// Blocks a stereo stream reads when it starts (each block is the file's interleave, 0.45 s of the default disc's
// streams), as far as its ring holds them.
constexpr u32 kReadAheadBlocks = 4;
// Service steps a stream being destroyed waits for the read in progress.
constexpr u32 kPurgeWaitSteps = 1000;
// Silence written after the end of a stream's data once the ring there has played, so the part of a kit block
// that plays past the end before the stop is silent rather than old ring data.
constexpr u32 kEndGuardBytes = 512;

// Adds 31 and clears the low five bits: 33 becomes 64, and 64 stays 64.
u32 RoundUp32(u32 n)
{
    return (n + 31u) & ~31u;
}
// The division comes first, so a partial frame counts for nothing: with 8-byte frames of 14
// samples, 20 bytes give 28 samples, and a ring of 54912 bytes gives 96096.
u32 BytesToSamples(u32 bytes)
{
    return bytes / SND_ADPCM_FRAME_BYTES * SND_ADPCM_FRAME_SAMPLES;
}

} // namespace

// ---- Read records ---------------------------------------------------------------------------------------------

// The user record of one queued read. Header reads land in the record's own block, so a read still in progress
// when its stream goes away writes into memory that stays valid.
struct READ_CB_INFO {
    AudioStream* pStream = nullptr;
    // Null for header reads, which have no ring as their target.
    AudioStreamBuffer* pBuffer = nullptr;
    // A ReadKind value, held as a plain u32 because that enum is protected in AudioStream.
    u32 kind = 0;
    u32 offset = 0;   // ring offset of a data read; channel of a header read
    u32 length = 0;
    // The stream's m_Generation when the read was queued; Done drops the data if the stream has
    // since counted on.
    u32 generation = 0;
    bool used = false;
    alignas(32) u8 block[kHeaderBytes] = {};
};

// Hands out the read records and receives the file system's callbacks. A record is taken in
// QueueRead and comes back through Done, Cancelled, Release or a request that could not be queued.
struct StreamReads {
    static READ_CB_INFO s_AllocPool[kMaxStreamReads];

    static READ_CB_INFO* Alloc()
    {
        for (READ_CB_INFO& r : s_AllocPool)
            if (!r.used) {
                // The whole record is reset, so nothing of its previous read is left; this also
                // clears `used`, which is why it is set afterwards.
                r = READ_CB_INFO{};
                r.used = true;
                return &r;
            }
        return nullptr;
    }
    static u32 FreeCount()
    {
        return static_cast<u32>(std::count_if(std::begin(s_AllocPool), std::end(s_AllocPool),
                                              [](const READ_CB_INFO& r) { return !r.used; }));
    }
    static uintptr_t Index(const READ_CB_INFO* r) { return static_cast<uintptr_t>(r - s_AllocPool); }
    // Turns a callback's index back into its record. An index out of range or of a record already
    // given back yields null, and the callback then does nothing.
    static READ_CB_INFO* FromParam(uintptr_t param)
    {
        return param < kMaxStreamReads && s_AllocPool[param].used ? &s_AllocPool[param] : nullptr;
    }
    // Lets go of a stream's records: returned when its file has nothing queued any more (a failed read never
    // completes), else left to complete into nothing.
    static void Release(const AudioStream* pStream, bool nothingQueued)
    {
        for (READ_CB_INFO& r : s_AllocPool)
            if (r.used && r.pStream == pStream) {
                // The stream may be about to be destroyed, so its pointer must not stay behind. A
                // record kept in use is given back later by Done, which stops at the null owner.
                r.pStream = nullptr;
                r.used = !nothingQueued;
            }
    }

    static void Done(zkFile*, void*, u32, uintptr_t param)
    {
        READ_CB_INFO* r = FromParam(param);
        if (r == nullptr)
            return;
        const READ_CB_INFO rec = *r;  // the header block is read from the copy
        // Given back before the handlers below run, because a header completion can queue new
        // reads and may be handed this same record, whose block would then be cleared.
        r->used = false;
        AudioStream* s = rec.pStream;
        if (s == nullptr)
            return;
        // Counted down before the staleness test, since a dropped read is no longer pending
        // either.
        --s->m_PendingReads;
        if (rec.generation != s->m_Generation || (s->m_Flags & SF_Stopped) != 0)
            return;
        switch (rec.kind) {
        case AudioStream::RK_Interleave:
            s->InterleaveHeaderRead(rec.block);
            break;
        case AudioStream::RK_Header:
            s->ChannelHeaderRead(rec.offset, rec.block);
            break;
        case AudioStream::RK_WarmData:
        case AudioStream::RK_Data:
            // The ring may have gone back to the pool since the read was queued, so its owner is
            // compared before the new samples are reported.
            if (rec.pBuffer != nullptr && rec.pBuffer->m_pStream == s)
                sndStreamARAMUpdate(rec.pBuffer->m_StreamId, BytesToSamples(rec.offset), BytesToSamples(rec.length),
                                    0, 0);
            // Comes after the report above, because this call may activate the rings and the kit
            // should know of the data by then.
            if (rec.kind == AudioStream::RK_WarmData)
                s->WarmReadDone(rec.pBuffer);
            break;
        }
    }

    // Callback for a read taken out of the queue: it returns the record and corrects the count but
    // delivers nothing, so no generation test is needed.
    static void Cancelled(zkFile*, void*, u32, uintptr_t param, zkFileReadCallback)
    {
        if (READ_CB_INFO* r = FromParam(param)) {
            if (r->pStream != nullptr)
                --r->pStream->m_PendingReads;
            r->used = false;
        }
    }
};

READ_CB_INFO StreamReads::s_AllocPool[kMaxStreamReads];

u32 AudioStream::FreeReadRecords()
{
    return StreamReads::FreeCount();
}

// ---- Rings ------------------------------------------------------------------------------------------------------

void AudioStreamBuffer::ApplyMix() const
{
    sndStreamMixParameterEx(m_StreamId, m_Volume, m_Pan, m_SurroundPan, 0, 0);
}

void AudioStreamBuffer::ApplyFilter() const
{
    sndStreamLPFParameter(m_StreamId, m_bLPFOn, m_LPFFreq);
}

bool AudioBufferMgr::Init(u8* pPool, u32 size)
{
    if (m_MRAMBuffer != nullptr || pPool == nullptr || size == 0)
        return false;
    m_MRAMBuffer = pPool;
    m_PoolSize = size;
    return true;
}

void AudioBufferMgr::Shutdown()
{
    // The rings go first, since their kit streams were set up with addresses inside the pool.
    DeleteBuffers();
    m_MRAMBuffer = nullptr;
    m_PoolSize = 0;
}

void AudioBufferMgr::CreateBuffers(u32 count)
{
    DeleteBuffers();
    if (m_MRAMBuffer == nullptr)
        return;
    if (count > kMaxStreamBuffers) {
        zkPrintf("Error: %u stream rings asked for; %u are made\n", count, kMaxStreamBuffers);
        count = kMaxStreamBuffers;
    }
    m_BufferCount = count;
    // The division binds before the mask, so each ring is rounded down to 32 bytes. Seven rings of
    // the 384384-byte pool get 54912 each; eight would get 48048, cut to 48032, with the rest of
    // the pool left unused. A count of 0 must not reach the division.
    m_BufferSize = count != 0 ? m_PoolSize / count & ~31u : 0;
    for (u32 i = 0; i < count; ++i) {
        AudioStreamBuffer& b = m_Buffers[i];
        b = AudioStreamBuffer{};
        b.m_MRAMBuffer = m_MRAMBuffer + size_t(i) * m_BufferSize;
        b.m_BufferSize = m_BufferSize;
        b.m_BufferSamples = BytesToSamples(m_BufferSize);
        // Allocated inactive at a provisional rate of 32000, which ChannelHeaderRead replaces with
        // the file's own. The ring's address is the handler's user value, so the elements of
        // m_Buffers must stay where they are while the kit stream exists.
        b.m_StreamId = sndStreamAllocEx(255, b.m_MRAMBuffer, b.m_BufferSamples, 32000, 0, 64, 64, 0, 0, 0,
                                        SND_STREAM_ADPCM | SND_STREAM_MANUALARAMUPD | SND_STREAM_INACTIVE,
                                        &AudioStream::UpdateHandler, reinterpret_cast<uintptr_t>(&b), nullptr);
        // The ring still counts in m_BufferCount, but its free bit is never set, so TakeBuffer
        // passes over it.
        if (b.m_StreamId == SND_ID_ERROR)
            continue;
        b.ApplyMix();
        m_BuffersFree |= 1u << i;
    }
}

void AudioBufferMgr::DeleteBuffers()
{
    for (u32 i = 0; i < m_BufferCount; ++i) {
        AudioStreamBuffer& b = m_Buffers[i];
        // Stopping the owner with release-on-stop gives back all its rings at once, so a stereo
        // stream's second ring is already without owner when the loop gets there. m_BufferCount
        // must still be valid here, as FreeBuffer checks the pointer against it.
        if (b.m_pStream != nullptr) {
            b.m_pStream->SetReleaseOnStop(true);
            b.m_pStream->Stop();
        }
        if (b.m_StreamId != SND_ID_ERROR) {
            sndStreamMixParameterEx(b.m_StreamId, 0, b.m_Pan, b.m_SurroundPan, 0, 0);
            sndStreamDeactivate(b.m_StreamId);
            sndStreamFree(b.m_StreamId);
        }
        b = AudioStreamBuffer{};
    }
    m_BufferCount = 0;
    m_BufferSize = 0;
    m_BuffersFree = 0;
}

AudioStreamBuffer* AudioBufferMgr::TakeBuffer(AudioStream* pOwner)
{
    for (u32 i = 0; i < m_BufferCount; ++i) {
        if ((m_BuffersFree & (1u << i)) == 0)
            continue;
        m_BuffersFree &= ~(1u << i);
        AudioStreamBuffer& b = m_Buffers[i];
        // Only the fields are reset here. Warm then puts the stream's own pan, volume and filter
        // in them, and Activate sends the mix to the kit.
        b.m_pStream = pOwner;
        b.m_UpdateOffset = 0;
        b.m_Volume = 127;
        b.m_Pan = 64;
        b.m_SurroundPan = 64;
        b.m_bLPFOn = false;
        zkPrintf("After buffer alloc there are %d availible\n", static_cast<int>(GetFreeCount()));
        return &b;
    }
    return nullptr;
}

void AudioBufferMgr::FreeBuffer(AudioStreamBuffer* pBuffer)
{
    // Also turns away every pointer once the rings are deleted, since the count is 0 then.
    if (pBuffer == nullptr || pBuffer < m_Buffers || pBuffer >= m_Buffers + m_BufferCount)
        return;
    sndStreamDeactivate(pBuffer->m_StreamId);
    // With no owner, UpdateHandler returns 0 for this ring and a late data completion reports
    // nothing to it.
    pBuffer->m_pStream = nullptr;
    pBuffer->m_UpdateOffset = 0;
    pBuffer->m_Volume = 127;
    pBuffer->m_Pan = 64;
    pBuffer->m_SurroundPan = 64;
    pBuffer->m_bLPFOn = false;
    pBuffer->ApplyFilter();
    m_BuffersFree |= 1u << (pBuffer - m_Buffers);
    zkPrintf("After buffer free there are %d availible\n", static_cast<int>(GetFreeCount()));
}

u32 AudioBufferMgr::GetFreeCount() const
{
    return static_cast<u32>(__builtin_popcount(m_BuffersFree));
}

// ---- The stream base --------------------------------------------------------------------------------------------

AudioStream::AudioStream(AudioBufferMgr* pMgr, u32 channels) : m_BuffMgr(pMgr), m_BufferCount(channels) {}

AudioStream::~AudioStream()
{
    // The derived part of the object is already destroyed here, so a completion that went on to
    // StartData would call a pure virtual. SF_Stopped makes Done return before that while the loop
    // below services the file system.
    m_Flags |= SF_Stopped | SF_ReleaseOnStop;
    Stop();
    for (u32 i = 0; i < kPurgeWaitSteps && !SafeToPurge(); ++i)
        zkServiceFileSystem();
    Purge();
}

bool AudioStream::Open(const char* pPath)
{
    // Reopening a stream that is still busy: release-on-stop makes Stop return the rings, after
    // which Purge waits for the old file's reads.
    if (m_pFile != nullptr && !SafeToPurge()) {
        m_Flags |= SF_ReleaseOnStop;
        Stop();
    }
    Purge();
    m_StreamPos = 0;
    // All bits set means the length is not known until a channel header has been read.
    m_StreamLength = 0xFFFFFFFFu;
    m_LastPlayable = 0;
    m_Flags = 0;
    m_Volume = 64;
    m_LPFOn = false;
    m_bRefused = false;
    // A long path is cut to fit m_Path, which serves the messages; the file is opened with the
    // full path.
    std::snprintf(m_Path, sizeof(m_Path), "%s", pPath != nullptr ? pPath : "");
    m_pFile = pPath != nullptr ? zkOpen(pPath) : nullptr;
    if (m_pFile == nullptr) {
        zkPrintf("Error: stream file \"%s\" cannot be opened; it is not played\n", m_Path);
        return false;
    }
    m_FileSize = zkFileSize(m_pFile, nullptr);
    m_State = SS_Initd;
    return true;
}

void AudioStream::Warm(bool releaseOnStop)
{
    if (m_State != SS_Initd || m_pFile == nullptr || m_bRefused || m_BuffMgr == nullptr)
        return;
    // Rings and records are both checked up front, so the loop below can use what TakeBuffer
    // returns without a test. A stereo stream needs three records, for the interleave and two
    // channel headers, which is m_BufferCount + 1.
    if (m_BuffMgr->GetFreeCount() < m_BufferCount || StreamReads::FreeCount() < m_BufferCount + 1) {
        zkPrintf("Stream \"%s\" finds no free ring; it stays silent\n", m_Path);
        return;
    }
    m_State = SS_Warming;
    // Must be cleared before any read is queued, or Done would drop the headers and the stream
    // would never leave SS_Warming.
    m_Flags &= ~SF_Stopped;
    m_Flags = releaseOnStop ? m_Flags | SF_ReleaseOnStop : m_Flags & ~SF_ReleaseOnStop;
    m_Flags &= ~SF_EndRead;
    ++m_Generation;
    for (u32 c = 0; c < m_BufferCount; ++c) {
        AudioStreamBuffer* b = m_BuffMgr->TakeBuffer(this);
        m_Buffers[c] = b;
        // The two channels of a stereo stream sit at opposite ends whatever SetPan was given; a
        // mono ring takes the stored pan.
        b->m_Pan = m_BufferCount == 2 ? (c == 0 ? 0 : 127) : m_Pan;
        b->m_SurroundPan = m_BufferCount == 2 ? 64 : m_SurroundPan;
        b->m_Volume = static_cast<u8>(m_Volume);
        b->m_bLPFOn = m_LPFOn;
        b->m_LPFFreq = m_LPFFreq;
        b->ApplyFilter();
    }
    m_StreamLength = 0xFFFFFFFFu;
    m_StreamPos = 0;
    m_HeadersDone = 0;
    zkSeek(m_pFile, 0, 0);
    StartWarmReads();
}

void AudioStream::Stop()
{
    m_Flags &= ~SF_StartWhenWarm;
    if (m_State == SS_Playing) {
        for (u32 c = 0; c < m_BufferCount; ++c)
            if (m_Buffers[c] != nullptr) {
                // Mutes the kit stream directly and leaves the ring's m_Volume alone, so ApplyMix
                // in Activate brings the old level back.
                sndStreamMixParameterEx(m_Buffers[c]->m_StreamId, 0, m_Buffers[c]->m_Pan,
                                        m_Buffers[c]->m_SurroundPan, 0, 0);
                sndStreamDeactivate(m_Buffers[c]->m_StreamId);
            }
        m_State = SS_Warm;
    } else if (m_State == SS_Warming) {
        // Its reads are cancelled below: what arrived is all it gets.
        m_State = SS_Warm;
        // Cancelling may not reach a read already in progress; the new generation makes its
        // completion count for nothing.
        ++m_Generation;
    }
    m_StreamPos = 0;
    CancelPendingReads();
    if ((m_Flags & SF_ReleaseOnStop) != 0) {
        // Release-on-stop is used up by one stop; the next Warm sets it afresh from its argument.
        m_Flags &= ~SF_ReleaseOnStop;
        if (HasBuffers()) {
            // Flag and generation change before the rings are returned, so a read still landing is
            // not reported as data of the ring's next owner.
            m_Flags |= SF_Stopped;
            ++m_Generation;
            ReleaseBuffers();
            m_State = SS_Initd;
        }
    }
}

void AudioStream::Start()
{
    switch (m_State) {
    case SS_Initd:
        // Set before Warm so that WarmReadDone finds it and starts playback; Warm leaves this flag
        // as it is and gets the current release setting passed through.
        m_Flags |= SF_StartWhenWarm;
        Warm((m_Flags & SF_ReleaseOnStop) != 0);
        break;
    case SS_Warming:
        m_Flags |= SF_StartWhenWarm;
        break;
    case SS_Warm:
        Activate();
        break;
    case SS_New:
    case SS_Playing:
        break;
    }
}

bool AudioStream::SafeToPurge() const
{
    // Compares enum values, so it depends on SS_New and SS_Initd staying the lowest two of
    // STREAM_STATE.
    return m_State <= SS_Initd && (m_pFile == nullptr || !zkAsyncReadsPending(m_pFile));
}

void AudioStream::Purge()
{
    if (m_pFile != nullptr) {
        zkCancelPendingAsyncReads(m_pFile, &StreamReads::Cancelled);
        // A read already in progress finishes first (bounded).
        for (u32 i = 0; i < kPurgeWaitSteps && zkAsyncReadsPending(m_pFile); ++i)
            zkServiceFileSystem();
        // If the bounded wait ran out, the file has to stay open for the read, and its records
        // stay taken until that read completes.
        const bool queued = zkAsyncReadsPending(m_pFile);
        StreamReads::Release(this, !queued);
        if (queued)
            zkPrintf("Error: stream \"%s\" is purged with a read still in progress; its file stays open\n", m_Path);
        else
            zkClose(m_pFile);
    } else {
        StreamReads::Release(this, true);
    }
    if (HasBuffers())
        ReleaseBuffers();
    m_pFile = nullptr;
    // Reads cut off by Release no longer count down on this stream, so the counter is cleared by
    // hand.
    m_PendingReads = 0;
    m_State = SS_New;
}

void AudioStream::SetLoop(bool loop)
{
    // Looked at when the reads reach the end of the data, which is ahead of playback: once
    // SF_EndRead is set, turning looping on does not revive the stream.
    m_Flags = loop ? m_Flags | SF_Loop : m_Flags & ~SF_Loop;
}

void AudioStream::SetReleaseOnStop(bool release)
{
    m_Flags = release ? m_Flags | SF_ReleaseOnStop : m_Flags & ~SF_ReleaseOnStop;
}

void AudioStream::SetVolume(u32 volume)
{
    // The level is kept in the stream as well, so rings taken by a later Warm start with it.
    m_Volume = std::min<u32>(volume, 127);
    for (u32 c = 0; c < m_BufferCount; ++c)
        if (m_Buffers[c] != nullptr) {
            m_Buffers[c]->m_Volume = static_cast<u8>(m_Volume);
            m_Buffers[c]->ApplyMix();
        }
}

void AudioStream::SetPan(u8 pan, u8 surroundPan)
{
    m_Pan = std::min<u8>(pan, 127);
    m_SurroundPan = std::min<u8>(surroundPan, 127);
    // A stereo stream only stores the values, as its rings keep their fixed opposite pans.
    if (m_BufferCount == 1 && m_Buffers[0] != nullptr) {
        m_Buffers[0]->m_Pan = m_Pan;
        m_Buffers[0]->m_SurroundPan = m_SurroundPan;
        m_Buffers[0]->ApplyMix();
    }
}

void AudioStream::SetLPF(bool on, u16 freq)
{
    m_LPFOn = on;
    m_LPFFreq = freq;
    for (u32 c = 0; c < m_BufferCount; ++c)
        if (m_Buffers[c] != nullptr) {
            m_Buffers[c]->m_bLPFOn = on;
            m_Buffers[c]->m_LPFFreq = freq;
            m_Buffers[c]->ApplyFilter();
        }
}

u32 AudioStream::GetUpdateReadLength() const
{
    const u32 block = BlockSize();
    if (m_StreamLength == 0xFFFFFFFFu || m_StreamPos >= m_StreamLength)
        return block;
    const u32 left = m_StreamLength - m_StreamPos;
    // The rounded length can exceed what is left, so 100 bytes left ask for 128. BlockSize is a
    // multiple of 32, so the result never exceeds one block.
    return left < block ? RoundUp32(left) : block;
}

void AudioStream::CancelPendingReads()
{
    if (m_pFile != nullptr)
        zkCancelPendingAsyncReads(m_pFile, &StreamReads::Cancelled);
}

void AudioStream::WarmReadDone(AudioStreamBuffer* pBuffer)
{
    // Only the last channel's ring ends the warm-up, because its first read is queued after
    // channel 0's. The state test lets a second warm read, as from a looping mono file that wraps
    // at once, pass without effect.
    if (pBuffer != m_Buffers[m_BufferCount - 1] || m_State != SS_Warming)
        return;
    m_State = SS_Warm;
    if ((m_Flags & SF_StartWhenWarm) != 0) {
        m_Flags &= ~SF_StartWhenWarm;
        Activate();
    }
}

void AudioStream::Activate()
{
    for (u32 c = 0; c < m_BufferCount; ++c)
        if (m_Buffers[c] != nullptr) {
            // Mix and filter go out before activation; after a Stop the kit stream still has
            // volume 0.
            m_Buffers[c]->ApplyMix();
            m_Buffers[c]->ApplyFilter();
            sndStreamActivate(m_Buffers[c]->m_StreamId);
        }
    m_State = SS_Playing;
}

bool AudioStream::QueueRead(ReadKind kind, u32 filePos, AudioStreamBuffer* pBuffer, u32 ringOffset, u32 length)
{
    READ_CB_INFO* r = StreamReads::Alloc();
    if (r == nullptr) {
        zkPrintf("Error: stream \"%s\": every read record is in use; a read is dropped\n", m_Path);
        return false;
    }
    r->pStream = this;
    r->pBuffer = pBuffer;
    r->kind = kind;
    r->offset = ringOffset;
    r->length = length;
    r->generation = m_Generation;
    void* pDest = pBuffer != nullptr ? static_cast<void*>(pBuffer->m_MRAMBuffer + ringOffset) : r->block;
    // The request itself has no position argument, so the seek must come directly before it. Each
    // read seeks anew, since reads of two channels alternate between places in the file.
    zkSeek(m_pFile, static_cast<s32>(filePos), 0);
    if (!zkReadAsync(m_pFile, pDest, length, &StreamReads::Done, StreamReads::Index(r))) {
        r->used = false;
        return false;
    }
    // Counted only once the request is accepted; Done or Cancelled takes it off again.
    ++m_PendingReads;
    return true;
}

void AudioStream::ChannelHeaderRead(u32 channel, const u8* pHeader)
{
    sndADPCMHeader h;
    if (!sndReadADPCMHeader(pHeader, kHeaderBytes, &h) || h.mSampleCount == 0) {
        Refuse("its channel header has no samples or a bad rate");
        return;
    }
    const u32 length = sndADPCMStreamBytes(h.mSampleCount);
    // The channels share one m_StreamLength, so channel 1 must match what channel 0 stored. This
    // relies on the headers completing in the order queued: for stereo, DataFits also fails while
    // the interleave is still 0.
    if (length == 0 || !DataFits(length) || (channel > 0 && length != m_StreamLength)) {
        Refuse("its channel header does not match its data");
        return;
    }
    m_StreamLength = length;
    AudioStreamBuffer* b = m_Buffers[std::min<u32>(channel, m_BufferCount - 1)];
    sndStreamFrq(b->m_StreamId, h.mSampleRate);
    SND_ADPCMSTREAM_INFO info;
    std::copy(std::begin(h.mCoefs), std::end(h.mCoefs), info.mCoefs);
    sndStreamADPCMParameter(b->m_StreamId, &info);
    // Data reads wait for the last header, when length, rate and coefficients are known for each
    // ring.
    if (++m_HeadersDone == m_BufferCount)
        StartData();
}

void AudioStream::Refuse(const char* why)
{
    zkPrintf("Error: stream file \"%s\": %s; it is not played\n", m_Path, why);
    // Keeps Warm from trying the same file again; Open clears it. With release-on-stop set, Stop
    // cancels the remaining header reads and raises SF_Stopped for those it cannot cancel.
    m_bRefused = true;
    m_Flags |= SF_ReleaseOnStop;
    Stop();
    if (HasBuffers()) {
        ReleaseBuffers();
        m_State = SS_Initd;
    }
}

bool AudioStream::ReachedEnd(u32 end)
{
    // At or past the end both count, because a stereo read is rounded up to 32 bytes and can carry
    // the position beyond the length.
    if (m_StreamPos < m_StreamLength)
        return false;
    m_StreamPos = 0;
    if ((m_Flags & SF_Loop) != 0) {
        zkPrintf("Stream wrap\n");
        return false;
    }
    m_Flags |= SF_EndRead;
    m_bEndGuarded = false;
    // An end exactly on the ring's edge becomes 0: 54912 in a ring of 54912 bytes.
    m_LastPlayable = m_Buffers[0] != nullptr ? end % m_Buffers[0]->m_BufferSize : end;
    return true;
}

void AudioStream::FillSilence(AudioStreamBuffer* pBuffer, u32 offset, u32 length)
{
    // Callers may pass an empty range, such as the wrapped part of a refill that did not wrap.
    if (pBuffer == nullptr || length == 0)
        return;
    std::memset(pBuffer->m_MRAMBuffer + offset, 0, length);
    sndStreamARAMUpdate(pBuffer->m_StreamId, BytesToSamples(offset), BytesToSamples(length), 0, 0);
}

void AudioStream::ReleaseBuffers()
{
    for (AudioStreamBuffer*& b : m_Buffers) {
        if (b != nullptr && m_BuffMgr != nullptr)
            m_BuffMgr->FreeBuffer(b);
        b = nullptr;
    }
}

// The kit's offsets and counts are in samples, while the ring bookkeeping is in bytes. The result
// is the number of samples taken; 0 means no refill was made.
u32 AudioStream::UpdateHandler(u32 offset1, u32 count1, u32 offset2, u32 count2, uintptr_t user)
{
    (void)offset2;
    AudioStreamBuffer* b = reinterpret_cast<AudioStreamBuffer*>(user);
    AudioStream* s = b != nullptr ? b->m_pStream : nullptr;
    if (s == nullptr)
        return 0;
    const u32 played = count1 + count2;
    // The stop waits for the last ring's handler: the kit serves rings in order, so every ring has played the
    // block by then.
    if ((s->m_Flags & SF_EndRead) != 0 && b == s->m_Buffers[s->m_BufferCount - 1]) {
        // Stop once playback has passed the end of the real data.
        const u32 last = BytesToSamples(s->m_LastPlayable);
        // Distance in samples from the start of the played span forward to the end of the data,
        // across the ring's edge if need be. With 96096 samples, an end at 1400 and a span from
        // 95200, it is 2296.
        u32 ahead = (last + b->m_BufferSamples - offset1) % b->m_BufferSamples;
        // A distance of 0 means the data ends just behind the span's start, so a full ring is
        // still to be played before the end.
        if (ahead == 0)
            ahead = b->m_BufferSamples;
        if (ahead <= played) {
            zkPrintf("EOS zeros %d %d\n", static_cast<int>(offset1), static_cast<int>(played));
            s->Stop();
            return 0;
        }
        // What is left to play plus the guard must fit in the ring, or the silence would overwrite
        // data not yet heard. The 512 guard bytes are 896 samples, so a ring of 96096 gets them
        // once at most 95200 samples remain.
        if (!s->m_bEndGuarded && ahead - played + BytesToSamples(kEndGuardBytes) <= b->m_BufferSamples) {
            const u32 size = b->m_BufferSize;
            // Splits the guard at the ring's edge: an end at 54800 of 54912 leaves 112 bytes there
            // and puts 400 at the start.
            const u32 first = std::min(kEndGuardBytes, size - s->m_LastPlayable);
            for (u32 c = 0; c < s->m_BufferCount; ++c) {
                s->FillSilence(s->m_Buffers[c], s->m_LastPlayable, first);
                s->FillSilence(s->m_Buffers[c], 0, kEndGuardBytes - first);
            }
            s->m_bEndGuarded = true;
        }
    }
    // Samples to bytes at 8 per 14, cut to whole frames: 1000 samples give 571 and then 568 bytes.
    const u32 freeBytes = played * 4 / 7 & ~7u;
    const u32 n = s->GetUpdateReadLength();
    zkPrintf("Asking for %d %d and %d %d\n", static_cast<int>(offset1), static_cast<int>(count1),
             static_cast<int>(offset2), static_cast<int>(count2));
    // Waits until a complete refill fits in the played space. n is 0 as long as the block size is
    // not yet known.
    if (n == 0 || freeBytes < n)
        return 0;
    const u32 size = b->m_BufferSize;
    const u32 offset = b->m_UpdateOffset;
    u32 length1 = n, length2 = 0;
    // A refill past the ring's edge is split: 16384 bytes at offset 49152 of 54912 become 5760
    // there and 10624 at the start, and the next offset is 10624.
    if (offset + n > size) {
        length1 = size - offset;
        length2 = (n - length1) & ~31u;
    }
    const u32 done = s->DoUpdateRead(offset, length1, 0, length2, b);
    // The offset is left as it was, so a refill that found no free records is tried at the same
    // place on a later call.
    if (done == 0)
        return 0;
    b->m_UpdateOffset = (offset + length1 + length2) % size;
    return BytesToSamples(done);
}

// ---- Mono -------------------------------------------------------------------------------------------------------

bool MonoAudioStream::DataFits(u32 length) const
{
    // The first test keeps the unsigned subtraction from wrapping for a file shorter than its
    // header.
    return m_FileSize >= kMonoDataStart && length <= m_FileSize - kMonoDataStart;
}

void MonoAudioStream::StartWarmReads()
{
    QueueRead(RK_Header, 0, nullptr, 0, kHeaderBytes);
}

void MonoAudioStream::StartData()
{
    // Must be set before GetUpdateReadLength, which takes it as the block size. A ring of 54912
    // bytes is filled in halves of 27456, after which the write offset is back at 0.
    m_UpdateLen = m_Buffers[0]->m_BufferSize / 2 & ~31u;
    const u32 first = GetUpdateReadLength();
    ReadData(RK_WarmData, 0, first);
    m_Buffers[0]->m_UpdateOffset = first % m_Buffers[0]->m_BufferSize;
    // A short file without looping has been read whole by now, and there is nothing to prefetch.
    if ((m_Flags & SF_EndRead) != 0)
        return;
    const u32 next = GetUpdateReadLength();
    ReadData(RK_Data, first, next);
    m_Buffers[0]->m_UpdateOffset = (first + next) % m_Buffers[0]->m_BufferSize;
}

void MonoAudioStream::ReadData(ReadKind kind, u32 offset, u32 length)
{
    AudioStreamBuffer* b = m_Buffers[0];
    // Once SF_EndRead is set the loop is skipped or left, and FillSilence below covers the whole
    // remaining range.
    for (u32 piece = 0; piece < 2 && length > 0 && (m_Flags & SF_EndRead) == 0; ++piece) {
        if (piece > 0)
            zkPrintf("Also reading into %d %d from %d\n", static_cast<int>(offset), static_cast<int>(length),
                     static_cast<int>(kMonoDataStart));
        // With 104 bytes left and a refill of 128, the first piece reads 104; the other 24 come
        // from the data start when looping and are silence otherwise.
        const u32 part = std::min(length, m_StreamLength - m_StreamPos);
        QueueRead(kind, kMonoDataStart + m_StreamPos, b, offset, part);
        m_StreamPos += part;
        offset += part;
        length -= part;
        ReachedEnd(offset);
    }
    FillSilence(b, offset, length);
}

u32 MonoAudioStream::DoUpdateRead(u32 offset1, u32 length1, u32 offset2, u32 length2, AudioStreamBuffer* pBuffer)
{
    if ((m_Flags & SF_Stopped) != 0) {
        if (m_State == SS_Warming)
            m_State = SS_Warm;
        return 0;
    }
    // Checked before anything is queued, for the worst case of two ranges that each wrap in the
    // file, so a refill is not left half read.
    if (StreamReads::FreeCount() < kReadsPerRefill)
        return 0;
    zkPrintf("Reading into %d %d and %d %d from %d\n", static_cast<int>(offset1), static_cast<int>(length1),
             static_cast<int>(offset2), static_cast<int>(length2), static_cast<int>(m_StreamPos));
    ReadData(RK_Data, offset1, length1);
    if (length2 > 0)
        ReadData(RK_Data, offset2, length2);
    (void)pBuffer;
    return length1 + length2;
}

// ---- Stereo -----------------------------------------------------------------------------------------------------

u32 StereoAudioStream::ChannelFilePos(u32 channel, u32 pos) const
{
    // Whole block pairs before `pos`, then the channel's block, then the place inside it. With an
    // interleave of 1024, byte 1500 of channel 1 is at 204 + 2048 + 1024 + 476 = 3752.
    return kStereoDataStart + pos / m_Interleave * 2 * m_Interleave + channel * m_Interleave + pos % m_Interleave;
}

bool StereoAudioStream::DataFits(u32 length) const
{
    if (m_Interleave == 0 || length == 0)
        return false;
    // The last block of channel 1 is the furthest point read. For an interleave of 1024 and 1500
    // bytes it starts at byte 1024 of the channel's data, and its 476 bytes are read as 480.
    const u32 lastStart = (length - 1) / m_Interleave * m_Interleave;
    const u64 end = u64(ChannelFilePos(1, lastStart)) + std::min(m_Interleave, RoundUp32(length - lastStart));
    return end <= m_FileSize;
}

void StereoAudioStream::StartWarmReads()
{
    m_Interleave = 0;
    // The interleave is queued first because the channel header checks need it. The three reads
    // cover the 12-byte block and the two channel headers behind it.
    QueueRead(RK_Interleave, 0, nullptr, 0, 12);
    QueueRead(RK_Header, 12, nullptr, 0, kHeaderBytes);
    QueueRead(RK_Header, 12 + kHeaderBytes, nullptr, 1, kHeaderBytes);
}

void StereoAudioStream::InterleaveHeaderRead(const u8* pHeader)
{
    const u32 interleave = ReadBE32(pHeader + 4);
    // An interleave of 0 would divide by zero in ChannelFilePos, and one larger than a ring could
    // not be read as a single refill.
    if (interleave == 0 || interleave % 32 != 0 || interleave > m_Buffers[0]->m_BufferSize) {
        Refuse("its interleave is 0, not whole 32-byte units or larger than a ring");
        return;
    }
    m_Interleave = interleave;
}

void StereoAudioStream::StartData()
{
    if (m_Interleave == 0)
        return;
    u32 filled = GetUpdateReadLength();
    ReadBlock(RK_WarmData, 0, filled, 0, 0);
    for (AudioStreamBuffer* b : m_Buffers)
        b->m_UpdateOffset = filled;
    if (ReachedEnd(filled))
        return;
    // More blocks follow at once while the ring holds them, so playback starts seconds ahead of the disc and a
    // run of slow frames (the handler asks for more only when the game's frame pumps it) never starves it.
    // Each refill then replaces what has played, keeping the ring this far ahead.
    for (u32 blocks = 1; blocks < kReadAheadBlocks && StreamReads::FreeCount() >= kReadsPerRefill; ++blocks) {
        const u32 next = GetUpdateReadLength();
        // Stops before a block that would run past the ring's edge: blocks of 14336 bytes fit
        // three times in 54912, and the fourth would end at 57344.
        if (filled + next > m_Buffers[0]->m_BufferSize)
            return;
        ReadBlock(RK_Data, filled, next, 0, 0);
        filled += next;
        // Only ring 0's offset moves on, because its refills place the reads of both channels.
        m_Buffers[0]->m_UpdateOffset = filled;
        if (ReachedEnd(filled))
            return;
    }
}

void StereoAudioStream::ReadBlock(ReadKind kind, u32 offset1, u32 length1, u32 offset2, u32 length2)
{
    for (u32 c = 0; c < 2; ++c) {
        // Both channels read from the same position, so the member is advanced once, after the
        // loop. A refill starts on a block boundary and is at most one interleave long, so neither
        // part runs into the other channel's block.
        u32 pos = m_StreamPos;
        QueueRead(kind, ChannelFilePos(c, pos), m_Buffers[c], offset1, length1);
        pos += length1;
        if (length2 > 0)
            QueueRead(kind, ChannelFilePos(c, pos), m_Buffers[c], offset2, length2);
    }
    m_StreamPos += length1 + length2;
}

u32 StereoAudioStream::DoUpdateRead(u32 offset1, u32 length1, u32 offset2, u32 length2, AudioStreamBuffer* pBuffer)
{
    if ((m_Flags & SF_Stopped) != 0) {
        if (m_State == SS_Warming)
            m_State = SS_Warm;
        return 0;
    }
    // Ring 0's refill has queued the reads for both channels already; ring 1 just reports the same
    // amount as taken.
    if (pBuffer != m_Buffers[0]) {
        zkPrintf("Skiping right channel\n");
        return length1 + length2;
    }
    if ((m_Flags & SF_EndRead) != 0) {
        zkPrintf("Read of zereos %d %d and %d %d\n", static_cast<int>(offset1), static_cast<int>(length1),
                 static_cast<int>(offset2), static_cast<int>(length2));
        // After the end both rings get zeros in place of data, so old ring contents are not played
        // again before the stop.
        for (AudioStreamBuffer* b : m_Buffers) {
            FillSilence(b, offset1, length1);
            FillSilence(b, offset2, length2);
        }
        return length1 + length2;
    }
    if (StreamReads::FreeCount() < kReadsPerRefill)
        return 0;
    zkPrintf("Reading into %d %d and %d %d from %d\n", static_cast<int>(offset1), static_cast<int>(length1),
             static_cast<int>(offset2), static_cast<int>(length2), static_cast<int>(m_StreamPos));
    ReadBlock(RK_Data, offset1, length1, offset2, length2);
    // Passes the end of the last range written. A looping stream has its position set to 0 here,
    // so the next refill continues in the ring with the first block of the file.
    ReachedEnd(length2 > 0 ? offset2 + length2 : offset1 + length1);
    return length1 + length2;
}

} // namespace QxAudioStreaming
