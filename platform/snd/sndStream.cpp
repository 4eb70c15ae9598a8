// Streams: ADPCM rings in main memory played without a voice, refilled through their handler.
#include "platform/snd/snd_local.h"

#include "platform/ar/AR.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cstring>

namespace {

// Receives each active stream's samples once per block. While it is set, sndStreamsPrepareBlock
// decodes even with no output present.
sndHostStreamTap s_tap = nullptr;

// An id is the serial shifted up by 8 with the slot in the low byte: serial 3 in slot 1 gives
// 0x301. The serial check makes an id go dead once its stream is freed, even if the slot is taken
// again.
sndStreamState* FindStream(SND_STREAMID id)
{
    if (id == SND_ID_ERROR || (id & 0xFFu) >= SND_MAX_STREAMS)
        return nullptr;
    sndStreamState& s = sndCore().mStreams[id & 0xFFu];
    return s.mUsed && s.mSerial == (id >> 8) ? &s : nullptr;
}

// Marks `count` samples from `offset` fresh, frame by frame (a frame counts when any of its samples arrive).
void MarkFresh(sndStreamState& s, u32 offset, u32 count)
{
    // Past these checks the subtraction and the last-frame sum below cannot go under zero.
    if (count == 0 || offset >= s.mSamples)
        return;
    // A range is cut at the ring's end, not wrapped; a wrapped update comes in as the second range
    // of sndStreamARAMUpdate.
    count = std::min(count, s.mSamples - offset);
    for (u32 f = offset / SND_ADPCM_FRAME_SAMPLES; f <= (offset + count - 1) / SND_ADPCM_FRAME_SAMPLES; ++f)
        s.mFresh[f] = 1;
}

// Offers the handler what has played since it last took some, split at the ring's end.
void OfferPlayed(u32 index)
{
    sndStreamState& s = sndCore().mStreams[index];
    if (s.mUnaccepted == 0)
        return;
    // With a ring of 1400 samples, 1200 accepted up to and 300 unaccepted, the handler is offered
    // 200 at 1200 and 100 at 0. If it takes 250, 50 stay unaccepted and the next offer begins at
    // 50.
    const u32 count1 = std::min(s.mUnaccepted, s.mSamples - s.mAccepted);
    const u32 count2 = s.mUnaccepted - count1;
    // Read before the call, because the handler may free the stream and the slot may even hold a
    // new one by the time it returns.
    const u32 serial = s.mSerial;
    const u32 taken = std::min(s.mHandler(s.mAccepted, count1, 0, count2, s.mUser), s.mUnaccepted);
    if (!s.mUsed || s.mSerial != serial)  // the handler freed the stream
        return;
    s.mUnaccepted -= taken;
    s.mAccepted = (s.mAccepted + taken) % s.mSamples;
}

} // namespace

SND_STREAMID sndStreamAllocEx(u8 prio, void* pBuffer, u32 samples, u32 frq, u8 vol, u8 pan, u8 span, u8 auxA,
                              u8 auxB, SND_STUDIO studio, u32 flags, SND_STREAM_HANDLER handler, uintptr_t user,
                              const SND_ADPCMSTREAM_INFO* pADPCM)
{
    const AIInterruptLock lock;
    sndCoreState& core = sndCore();
    SND_STREAMID id = SND_ID_ERROR;
    // The ring must hold whole frames, since playback decodes a frame at a time and wraps only at
    // a frame's end.
    const bool ok = core.mInstalled && pBuffer != nullptr && samples >= SND_ADPCM_FRAME_SAMPLES &&
                    samples % SND_ADPCM_FRAME_SAMPLES == 0 && frq > 0 && frq <= 192000 && handler != nullptr &&
                    (flags & SND_STREAM_ADPCM) != 0;
    for (u32 i = 0; ok && i < SND_MAX_STREAMS; ++i) {
        sndStreamState& s = core.mStreams[i];
        if (s.mUsed)
            continue;
        s = sndStreamState{};
        s.mUsed = true;
        // Serials run from 1 to 0xFFFFFE. The mixer uses 0 for a source that has no stream, so 0
        // must not be handed out.
        core.mStreamSerial = (core.mStreamSerial + 1) & 0xFFFFFFu;
        if (core.mStreamSerial == 0xFFFFFFu)
            core.mStreamSerial = 1;
        s.mSerial = core.mStreamSerial;
        // Only the pointer is kept: the caller's ring must outlive the stream's playing, and new
        // data is written into it in place.
        s.mpRing = static_cast<u8*>(pBuffer);
        s.mSamples = samples;
        s.mFrq = frq;
        s.mVol = std::min<u8>(vol, 127);
        s.mPan = std::min<u8>(pan, 127);
        s.mSpan = span;
        s.mAuxA = auxA;
        s.mAuxB = auxB;
        s.mHandler = handler;
        s.mUser = user;
        if (pADPCM != nullptr)
            std::copy(std::begin(pADPCM->mCoefs), std::end(pADPCM->mCoefs), s.mCoefs);
        // Every frame starts stale, so data already in the ring still has to be announced with
        // sndStreamARAMUpdate or it counts as underruns.
        s.mFresh.assign(samples / SND_ADPCM_FRAME_SAMPLES, 0);
        s.mActive = (flags & SND_STREAM_INACTIVE) == 0;
        id = (s.mSerial << 8) | i;
        break;
    }
    sndLog("sndStreamAllocEx(%u, %u, %u, %u, %u, %u, %u, %u, %u, 0x%X) = %s", prio, samples, frq, vol, pan, span, auxA,
           auxB, studio, flags, id == SND_ID_ERROR ? "none" : "stream");
    return id;
}

void sndStreamFree(SND_STREAMID id)
{
    const AIInterruptLock lock;
    sndStreamState* s = FindStream(id);
    // Clearing mUsed stops playback and offers; the mixer drops what it still has queued when it
    // next syncs its streams.
    if (s != nullptr)
        *s = sndStreamState{};
    sndLog("sndStreamFree() = %d", s != nullptr);
}

bool sndStreamFrq(SND_STREAMID id, u32 frq)
{
    const AIInterruptLock lock;
    sndStreamState* s = FindStream(id);
    const bool ok = s != nullptr && frq > 0 && frq <= 192000;
    // Used from the next block on; the fraction already built up carries over.
    if (ok)
        s->mFrq = frq;
    sndLog("sndStreamFrq(%u) = %d", frq, ok);
    return ok;
}

bool sndStreamADPCMParameter(SND_STREAMID id, const SND_ADPCMSTREAM_INFO* pInfo)
{
    const AIInterruptLock lock;
    sndStreamState* s = FindStream(id);
    const bool ok = s != nullptr && pInfo != nullptr;
    if (ok)
        std::copy(std::begin(pInfo->mCoefs), std::end(pInfo->mCoefs), s->mCoefs);
    sndLog("sndStreamADPCMParameter() = %d", ok);
    return ok;
}

bool sndStreamARAMUpdate(SND_STREAMID id, u32 offset1, u32 count1, u32 offset2, u32 count2)
{
    const AIInterruptLock lock;
    sndStreamState* s = FindStream(id);
    if (s != nullptr) {
        // Only the marks change here. The samples themselves must already be in the ring, as the
        // next block may decode them.
        MarkFresh(*s, offset1, count1);
        MarkFresh(*s, offset2, count2);
    }
    sndLog("sndStreamARAMUpdate(%u, %u, %u, %u) = %d", offset1, count1, offset2, count2, s != nullptr);
    return s != nullptr;
}

bool sndStreamMixParameterEx(SND_STREAMID id, u8 vol, u8 pan, u8 span, u8 auxA, u8 auxB)
{
    const AIInterruptLock lock;
    sndStreamState* s = FindStream(id);
    if (s != nullptr) {
        // Stored only; the mixer reads these at its next block. Pan 64 is straight ahead and 127
        // is fully right.
        s->mVol = std::min<u8>(vol, 127);
        s->mPan = std::min<u8>(pan, 127);
        s->mSpan = span;
        s->mAuxA = std::min<u8>(auxA, 127);
        s->mAuxB = std::min<u8>(auxB, 127);
    }
    sndLog("sndStreamMixParameterEx(%u, %u, %u, %u, %u) = %d", vol, pan, span, auxA, auxB, s != nullptr);
    return s != nullptr;
}

bool sndStreamLPFParameter(SND_STREAMID id, bool on, u16 freq)
{
    const AIInterruptLock lock;
    sndStreamState* s = FindStream(id);
    if (s != nullptr) {
        s->mLpfOn = on;
        // Despite its name the value acts as a strength: the mixer turns 0 into a high-frequency
        // gain of 1 and 0x3FFF into 0.01.
        s->mLpf = std::min<u16>(freq, 0x3FFF);
    }
    sndLog("sndStreamLPFParameter(%d, 0x%X) = %d", on, freq, s != nullptr);
    return s != nullptr;
}

bool sndStreamActivate(SND_STREAMID id)
{
    const AIInterruptLock lock;
    sndStreamState* s = FindStream(id);
    if (s != nullptr) {
        // Playback starts over at the ring's beginning with a cleared decoder history and nothing
        // left to offer. The id, the fresh marks and the underrun count stay as they were.
        s->mActive = true;
        s->mPos = 0;
        s->mFrac = 0;
        s->mAccepted = 0;
        s->mUnaccepted = 0;
        s->mHist = {};
    }
    sndLog("sndStreamActivate() = %d", s != nullptr);
    return s != nullptr;
}

bool sndStreamDeactivate(SND_STREAMID id)
{
    const AIInterruptLock lock;
    sndStreamState* s = FindStream(id);
    // The slot and id stay taken until sndStreamFree; meanwhile the stream neither plays nor
    // offers anything to its handler.
    if (s != nullptr)
        s->mActive = false;
    sndLog("sndStreamDeactivate() = %d", s != nullptr);
    return s != nullptr;
}

// Takes no lock itself. The serial counter is left alone, so ids from before the clear do not
// match streams allocated later.
void sndStreamsClear()
{
    for (sndStreamState& s : sndCore().mStreams)
        s = sndStreamState{};
}

// Per block: each active stream plays its share of the block from the ring (decoded for the mixer), counts
// frames that play stale, then offers the handler what has played since it last took some.
void sndStreamsPrepareBlock()
{
    sndOutput* out = sndCurrentOutput();
    // With nobody listening only the decoding is skipped; positions, marks and offers go on, so
    // handlers keep being driven.
    const bool decode = out != nullptr || s_tap != nullptr;
    // Kept from block to block (only the kit's lock holder runs here): a block allocates nothing.
    static std::vector<s16> pcm;
    for (u32 i = 0; i < SND_MAX_STREAMS; ++i) {
        sndStreamState& s = sndCore().mStreams[i];
        if (!s.mUsed || !s.mActive)
            continue;
        // The fraction carries between blocks: at 22050 Hz a block of 160 frames at 32 kHz needs
        // 110.25 samples, so three blocks play 110 and the fourth 111.
        s.mFrac += f64(s.mFrq) * SND_BLOCK_FRAMES / SND_MIX_RATE;
        const u32 n = std::min(static_cast<u32>(s.mFrac), s.mSamples);
        s.mFrac -= n;
        if (decode)
            pcm.resize(n);
        // A frame's samples at a time: the ring holds whole frames, so a run ends at a frame's end or earlier.
        for (u32 k = 0; k < n;) {
            const u32 pos = s.mPos;
            const u32 within = pos % SND_ADPCM_FRAME_SAMPLES;
            if (within == 0) {
                const u32 frame = pos / SND_ADPCM_FRAME_SAMPLES;
                // A frame not marked since it last began to play is old data; it is counted but
                // still played.
                if (s.mFresh[frame] == 0)
                    ++s.mUnderruns;
                s.mFresh[frame] = 0;
                // A frame decodes whole at its first sample; the history runs on across the ring's end.
                if (decode)
                    sndADPCMDecodeFrame(s.mpRing + size_t(frame) * SND_ADPCM_FRAME_BYTES, s.mCoefs, s.mHist,
                                        s.mFrame);
            }
            // Stops at the frame's end or the block's share, whichever comes first, so the next
            // round either enters a new frame or ends the loop.
            const u32 run = std::min(SND_ADPCM_FRAME_SAMPLES - within, n - k);
            if (decode)
                std::copy(s.mFrame + within, s.mFrame + within + run, pcm.begin() + k);
            k += run;
            s.mPos = pos + run >= s.mSamples ? 0 : pos + run;
        }
        if (out != nullptr)
            out->StreamSamples(i, pcm.data(), n);
        // The buffer is reused for the next stream, so a tap must copy what it wants to keep.
        if (s_tap != nullptr)
            s_tap((s.mSerial << 8) | i, pcm.data(), n);
        // Capped at one ring, which keeps the two ranges in OfferPlayed within the ring when a
        // handler takes nothing for long.
        s.mUnaccepted = std::min(s.mUnaccepted + n, s.mSamples);
        // With a device open, blocks run on the mixer thread, so the offer waits for
        // sndStreamsOfferPlayed on the thread that calls Pump.
        if (!sndCore().mDeferHandlers)
            OfferPlayed(i);
    }
}

void sndStreamsOfferPlayed()
{
    const AIInterruptLock lock;
    // Whatever a handler leaves is offered again at the next call, together with what has played
    // since.
    for (u32 i = 0; i < SND_MAX_STREAMS; ++i) {
        const sndStreamState& s = sndCore().mStreams[i];
        if (s.mUsed && s.mActive)
            OfferPlayed(i);
    }
}

u32 sndHostStreamUnderruns(SND_STREAMID id)
{
    const AIInterruptLock lock;
    const sndStreamState* s = FindStream(id);
    // Counted since allocation; an unknown id also gives 0.
    return s != nullptr ? s->mUnderruns : 0;
}

void sndHostSetStreamTap(sndHostStreamTap tap)
{
    const AIInterruptLock lock;
    // Null removes the tap.
    s_tap = tap;
}

u32 sndHostStreamPosition(SND_STREAMID id)
{
    const AIInterruptLock lock;
    const sndStreamState* s = FindStream(id);
    // In samples from the ring's start, always below the ring's length; an unknown id also gives
    // 0.
    return s != nullptr ? s->mPos : 0;
}
