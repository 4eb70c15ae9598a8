// The sound kit's core: start-up, sound stacks and groups, the recorder's log and the per-block pump.
#include "platform/snd/snd_local.h"

#include "platform/ar/AR.h"
#include "platform/base/PlatformEndian.h"
#include "platform/os/OS.h"
#include "platform/vi/VIInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The state shared by the kit's calls and the block pump. The calls that change it hold an
// AIInterruptLock, and RunBlock holds one for the whole block, so a block does not see a half-made
// change.
sndCoreState s_core;
// Null means the recorder. Much of this file branches on that: sndLog writes only then, pushed
// sample bytes are not kept, and the kit's own block is silence.
std::unique_ptr<sndOutput> s_output;
// Grows up to kMaxLogLines and then drops new lines, so the oldest ones are the ones kept.
std::vector<std::string> s_log;
bool s_pumpOnRetrace = false;
constexpr size_t kMaxLogLines = 20000;

// The audio interface's side of a block. The kit's buffer-done callback renders the block and queues it as 16-bit
// stereo pairs in one of two buffers; a callback chained in front of it may queue another buffer in its place.
struct KitDMA {
    f32* mpBlock = nullptr; // where the block being run renders
    // Two buffers of 160 stereo pairs, 640 bytes each. KitDMACallback swaps them on each call, so
    // the one it queued last stays intact while the next is filled.
    s16 mBuffers[2][2 * SND_BLOCK_FRAMES] = {};
    u32 mIndex = 0;
    AIDCallback mPrevious = nullptr;
    bool mRegistered = false;
};
KitDMA s_dma;
// Stands in as the render target when a block is run without a caller's buffer; sized for the
// widest output, six channels.
f32 s_block[SND_BLOCK_FRAMES * 6];
sndHostOutputTap s_outputTap = nullptr;

// Rounds to the nearest step and clamps, as full scale does not fit: 1.0 gives 32768, which
// becomes 32767, while -1.0 gives exactly -32768.
s16 ToPcm(f32 v)
{
    return static_cast<s16>(std::clamp(std::lround(v * 32768.0f), -32768l, 32767l));
}

// Renders into the block that RunBlock chose and makes a 16-bit copy of it. Mono is doubled to
// both sides, and of six channels just the first two are copied. mIndex is flipped first, so
// afterwards it names the buffer just queued, which OutputQueued relies on.
void KitDMACallback()
{
    s16* pBuffer = s_dma.mBuffers[s_dma.mIndex ^= 1];
    const u32 channels = s_output != nullptr ? s_output->Channels() : 0;
    if (channels == 0) {
        // The recorder mixes nothing: its block is silence.
        std::fill_n(pBuffer, 2 * SND_BLOCK_FRAMES, s16(0));
    } else {
        s_output->Render(s_dma.mpBlock);
        for (u32 i = 0; i < SND_BLOCK_FRAMES; ++i) {
            const f32* pFrame = s_dma.mpBlock + i * channels;
            pBuffer[2 * i] = ToPcm(pFrame[0]);
            pBuffer[2 * i + 1] = ToPcm(channels == 1 ? pFrame[0] : pFrame[1]);
        }
    }
    AIInitDMA(pBuffer, sizeof s_dma.mBuffers[0]);
}

// What was queued last is heard. The kit's own buffer leaves the rendered block as it is (unrounded); another
// buffer replaces a stereo block, gives a mono one each pair's mean, and adds its change to a 5.1 block's front pair.
void OutputQueued(f32* pOut)
{
    const s16* pQueued = static_cast<const s16*>(AIGetDMAStartAddr());
    // The loops and the tap below read a full block of pairs, so a shorter buffer is ignored.
    if (pQueued == nullptr || AIGetDMALength() < sizeof s_dma.mBuffers[0])
        return;
    // The tap comes before the early return below, so it also hears the kit's own buffer, the
    // recorder's silence and blocks run without pOut.
    if (s_outputTap != nullptr)
        s_outputTap(pQueued, SND_BLOCK_FRAMES);
    const s16* pOwn = s_dma.mBuffers[s_dma.mIndex];
    if (pQueued == pOwn || pOut == nullptr || s_output == nullptr)
        return;
    const u32 channels = s_output->Channels();
    for (u32 i = 0; i < SND_BLOCK_FRAMES; ++i) {
        const f32 left = pQueued[2 * i] / 32768.0f;
        const f32 right = pQueued[2 * i + 1] / 32768.0f;
        f32* pFrame = pOut + i * channels;
        if (channels == 1) {
            pFrame[0] = (left + right) * 0.5f;
        } else if (channels == 2) {
            pFrame[0] = left;
            pFrame[1] = right;
        } else {
            // Adding just the difference keeps what the 16-bit pair cannot carry. If the kit
            // queued 16384 (0.5) and the other buffer holds 8192 (0.25), the front channel drops
            // by 0.25 and the other four channels stay as rendered.
            pFrame[0] += left - pOwn[2 * i] / 32768.0f;
            pFrame[1] += right - pOwn[2 * i + 1] / 32768.0f;
        }
    }
}

void* HookAlloc(size_t bytes)
{
    return s_core.mHooks.mpMalloc != nullptr ? s_core.mHooks.mpMalloc(bytes) : std::malloc(bytes);
}

void HookFree(void* p)
{
    if (s_core.mHooks.mpFree != nullptr)
        s_core.mHooks.mpFree(p);
    else
        std::free(p);
}

// The order matters: voices of the group end first, then the output is told that each sample goes,
// and only then is its PCM freed. sndPushGroup also calls this on a half-built group that never
// reached a stack.
void FreeGroup(sndGroup& group)
{
    sndVoicesEndGroup(&group);
    for (auto& sample : group.mSamples) {
        if (s_output != nullptr)
            s_output->SampleGone(sample.get());
        HookFree(sample->mpPcm);
        sample->mpPcm = nullptr;
    }
}

sndStack* FindStack(s32 id)
{
    for (sndStack& s : s_core.mStacks)
        if (s.mId == id)
            return &s;
    return nullptr;
}

// 64 bits: a size near 4 GB must not wrap to a small one.
u64 Aligned(u32 bytes)
{
    // Rounds up to the next multiple of 32: 33 bytes take 64, 32 stay 32, and 0 stays 0.
    return (u64(bytes) + SND_BANK_SAMPLE_ALIGN - 1) / SND_BANK_SAMPLE_ALIGN * SND_BANK_SAMPLE_ALIGN;
}

// Copies a sample's bytes out of the loaded file or through the upload callback, in pieces that never cross a
// multiple of the block size. Without `keep` the pieces are fetched (the uploads are the kit's calls) but not copied:
// with no output nothing ever plays them. False when an upload answers null.
bool FetchSampleBytes(const SND_BANK_FILE& samp, const sndBankSample& info, bool keep, std::vector<u8>* pBytes)
{
    if (keep)
        pBytes->resize(info.mBytes);
    if (samp.mpData != nullptr) {
        if (keep)
            std::memcpy(pBytes->data(), static_cast<const u8*>(samp.mpData) + info.mOffset, info.mBytes);
        return true;
    }
    // A block size of 0 is refused together with a missing callback, because the loop below takes
    // a remainder by it.
    if (s_core.mUpload == nullptr || s_core.mUploadBlock == 0) {
        OSReport("Error: sndPushGroup: no sample data and no upload callback\n");
        return false;
    }
    u32 done = 0;
    while (done < info.mBytes) {
        const u32 at = info.mOffset + done;
        // The piece ends at the next block boundary or at the sample's end, whichever is nearer.
        // With blocks of 256, a 300-byte sample at offset 96 is fetched as 160 bytes at 96 and
        // then 140 at 256.
        const u32 piece = std::min(info.mBytes - done, s_core.mUploadBlock - at % s_core.mUploadBlock);
        const void* p = s_core.mUpload(at, piece);
        sndLog("upload(0x%X, 0x%X) = %s", at, piece, p != nullptr ? "data" : "null");
        if (p == nullptr)
            return false;
        if (keep)
            std::memcpy(pBytes->data() + done, p, piece);
        done += piece;
    }
    return true;
}

// The sample's record and PCM block; decoding waits for sndSamplePcm.
std::unique_ptr<sndSampleData> MakeSample(const sndBankSample& info, std::vector<u8>&& bytes)
{
    auto sample = std::make_unique<sndSampleData>();
    sample->mInfo = info;
    // Sized by the decoded sample count, not by mBytes, since ADPCM grows when it is decoded. The
    // block comes from the game's allocator if one is hooked, and FreeGroup returns it through
    // HookFree.
    sample->mpPcm = static_cast<s16*>(HookAlloc(size_t(info.mCount) * sizeof(s16)));
    if (sample->mpPcm == nullptr)
        return nullptr;
    sample->mPushed = std::move(bytes);
    return sample;
}

void RetraceHook(u32 /*count*/)
{
    sndHostPump();
}

} // namespace

sndCoreState& sndCore()
{
    return s_core;
}

sndOutput* sndCurrentOutput()
{
    return s_output.get();
}

// Decodes on the first request and hands back the same block afterwards. The sample is const to
// callers, yet its pushed bytes and decoded flag change here. The pointer holds until the sample's
// group is freed.
const s16* sndSamplePcm(const sndSampleData& sample)
{
    if (sample.mbDecoded)
        return sample.mpPcm;
    const sndBankSample& info = sample.mInfo;
    const std::vector<u8>& bytes = sample.mPushed;
    if (info.mFormat == SND_SAMPLE_ADPCM) {
        sndADPCMHistory hist;
        sndADPCMDecode(bytes.data(), bytes.size(), info.mCoefs, hist, 0, info.mCount, sample.mpPcm);
    } else if (bytes.size() >= size_t(info.mCount) * 2) {
        for (u32 i = 0; i < info.mCount; ++i)
            sample.mpPcm[i] = ReadBES16(bytes.data() + size_t(i) * 2);
    } else {
        std::fill_n(sample.mpPcm, info.mCount, s16(0));  // pushed while no output could play it
    }
    sample.mPushed = {};
    sample.mbDecoded = true;
    return sample.mpPcm;
}

void sndLog(const char* fmt, ...)
{
    // With a mixer nothing is logged, so calls cost no formatting there. Lines longer than 511
    // characters are cut.
    if (s_output != nullptr || s_log.size() >= kMaxLogLines)
        return;
    char line[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof(line), fmt, args);
    va_end(args);
    s_log.emplace_back(line);
}

// ---- Start-up ---------------------------------------------------------------------------------------------

void sndSetHooks(const SND_HOOKS* pHooks)
{
    const AIInterruptLock lock;
    s_core.mHooks = pHooks != nullptr ? *pHooks : SND_HOOKS{};
    sndLog("sndSetHooks(%s)", pHooks != nullptr ? "hooks" : "null");
}

s32 sndInit(u8 voices, u8 musicVoices, u8 sfxVoices, u8 studios, u32 flags, u32 aramSize)
{
    const AIInterruptLock lock;
    // Logged before any state changes, so the result is worked out from mInstalled as the caller
    // found it.
    sndLog("sndInit(%u, %u, %u, %u, 0x%X, 0x%X) = %d", voices, musicVoices, sfxVoices, studios, flags, aramSize,
           s_core.mInstalled ? -1 : 0);
    // A second sndInit without sndQuit changes nothing, so the groups already pushed survive it.
    if (s_core.mInstalled)
        return -1;
    s_core.mInstalled = true;
    s_core.mFlags = flags;
    // A request for 0 voices still gets 1, and one above SND_MAX_VOICES is cut to it. The music,
    // effect and studio counts are only logged.
    s_core.mVoiceCount = std::clamp<u32>(voices, 1, SND_MAX_VOICES);
    s_core.mOutputMode = SND_OUTPUTMODE_STEREO;
    s_core.mStacks.clear();
    s_core.mStacks.emplace_back();
    s_core.mStacks[0].mId = SND_PRIMARY_STACK;
    s_core.mStacks[0].mSize = aramSize;
    s_core.mCurrentStack = SND_PRIMARY_STACK;
    s_core.mGroupOverride.clear();
    std::fill(std::begin(s_core.mGroupGain), std::end(s_core.mGroupGain), 1.0f);
    std::fill(std::begin(s_core.mGroupTarget), std::end(s_core.mGroupTarget), 1.0f);
    std::fill(std::begin(s_core.mGroupStep), std::end(s_core.mGroupStep), 0.0f);
    s_core.mAux[0] = {};
    s_core.mAux[1] = {};
    s_core.mListener = {};
    if (s_output != nullptr)
        s_output->SetChannels(2);
    // The callback that was registered before is kept, so that sndQuit can put it back.
    s_dma.mPrevious = AIRegisterDMACallback(KitDMACallback);
    s_dma.mRegistered = true;
    return 0;
}

bool sndIsInstalled()
{
    const AIInterruptLock lock;
    return s_core.mInstalled;
}

void sndQuit()
{
    const AIInterruptLock lock;
    sndLog("sndQuit()");
    if (!s_core.mInstalled)
        return;
    // Emitters and streams go before the groups and stacks. Groups are then freed newest first
    // within each stack, the order in which sndPopGroup would release them.
    sndEmittersClear();
    sndStreamsClear();
    for (sndStack& stack : s_core.mStacks)
        for (auto it = stack.mGroups.rbegin(); it != stack.mGroups.rend(); ++it)
            FreeGroup(**it);
    s_core.mStacks.clear();
    s_core.mAux[0] = {};
    s_core.mAux[1] = {};
    s_core.mListener = {};
    s_core.mInstalled = false;
    if (s_dma.mRegistered) {
        AIRegisterDMACallback(s_dma.mPrevious);
        // Clears the queued address along with the callback, so the audio interface no longer
        // names one of the kit's buffers.
        AIInitDMA(nullptr, 0);
        s_dma.mRegistered = false;
    }
}

void sndSilence()
{
    const AIInterruptLock lock;
    sndLog("sndSilence()");
    sndEmittersClear();
    // Walks all SND_MAX_VOICES slots, not just the mVoiceCount that sndInit allowed. Pushed groups
    // stay loaded.
    for (u32 i = 0; i < SND_MAX_VOICES; ++i)
        sndVoiceEnd(i);
}

void sndOutputMode(u32 mode)
{
    const AIInterruptLock lock;
    sndLog("sndOutputMode(%u)", mode);
    if (mode > SND_OUTPUTMODE_SURROUND)
        return;
    s_core.mOutputMode = mode;
    // Surround gives six channels only if sndInit was passed one of the two surround flags.
    // Without them mOutputMode still reads surround, but the output mixes two channels.
    u32 channels = mode == SND_OUTPUTMODE_MONO ? 1 : 2;
    if (mode == SND_OUTPUTMODE_SURROUND && (s_core.mFlags & (SND_FLAGS_DPL2 | SND_FLAGS_SURROUND)) != 0)
        channels = 6;
    if (s_output != nullptr)
        s_output->SetChannels(channels);
}

// ---- Stacks and groups ------------------------------------------------------------------------------------

u32 sndStackGetSize()
{
    return 256;
}

s32 sndStackAdd(void* pWorkMem, u32 aramAddr, u32 size)
{
    const AIInterruptLock lock;
    s32 id = -1;
    if (s_core.mInstalled && pWorkMem != nullptr) {
        id = 0;
        // Takes the lowest id no stack has: with 0 and 1 in use the new stack gets 2. The work
        // memory is only tested for null, as the stack itself lives in mStacks.
        while (FindStack(id) != nullptr)
            ++id;
        s_core.mStacks.emplace_back();
        s_core.mStacks.back().mId = id;
        s_core.mStacks.back().mSize = size;
    }
    sndLog("sndStackAdd(work, 0x%X, 0x%X) = %d", aramAddr, size, id);
    return id;
}

bool sndStackSetCurrent(s32 stackId)
{
    const AIInterruptLock lock;
    const bool ok = FindStack(stackId) != nullptr;
    if (ok)
        s_core.mCurrentStack = stackId;
    sndLog("sndStackSetCurrent(%d) = %d", stackId, ok);
    return ok;
}

void sndSetSampleDataUploadCallback(SND_UPLOAD_CALLBACK callback, u32 blockSize)
{
    const AIInterruptLock lock;
    s_core.mUpload = callback;
    s_core.mUploadBlock = blockSize;
    sndLog("sndSetSampleDataUploadCallback(%s, 0x%X)", callback != nullptr ? "fn" : "null", blockSize);
}

// Builds the group apart from the stack and attaches it only when every effect and sample has
// loaded. On failure the partial group is freed, and the stack's use and group list stay as they
// were.
bool sndPushGroup(const SND_BANK_FILE& proj, SND_GROUPID groupId, const SND_BANK_FILE& samp,
                  const SND_BANK_FILE& sdir, const SND_BANK_FILE& pool)
{
    const AIInterruptLock lock;
    sndStack* stack = FindStack(s_core.mCurrentStack);
    auto group = std::make_unique<sndGroup>();
    group->mId = groupId;
    std::vector<u16> effects;
    bool ok = stack != nullptr && sndBankGroupEffects(proj, groupId, &effects);
    for (size_t i = 0; ok && i < effects.size(); ++i) {
        sndEffectEntry entry;
        ok = sndBankFindEffect(pool, effects[i], &entry.mFx);
        if (!ok)
            break;
        // Effects of one group that name the same sample share one copy, which is loaded and
        // counted once. Samples of other groups are not searched.
        for (const auto& s : group->mSamples)
            if (s->mInfo.mId == entry.mFx.mSampleId)
                entry.mpSample = s.get();
        if (entry.mpSample == nullptr) {
            sndBankSample info;
            ok = sndBankFindSample(sdir, samp.mSize, entry.mFx.mSampleId, &info);
            // The sum is 64-bit and counts padded sizes. On a stack of 128 with 64 used and 32
            // already in this group, a 40-byte sample takes 64, making 160, and is refused before
            // any upload.
            if (ok && stack->mUsed + u64(group->mBytes) + Aligned(info.mBytes) > stack->mSize) {
                OSReport("Error: sndPushGroup: group %u does not fit on sound stack %d\n", groupId, stack->mId);
                ok = false;
            }
            std::vector<u8> bytes;
            ok = ok && FetchSampleBytes(samp, info, s_output != nullptr, &bytes);
            std::unique_ptr<sndSampleData> sample = ok ? MakeSample(info, std::move(bytes)) : nullptr;
            ok = sample != nullptr;
            if (!ok)
                break;
            group->mBytes += static_cast<u32>(Aligned(info.mBytes));  // fits: checked against the stack above
            // The plain pointer stays valid when mSamples grows, because the vector holds owning
            // pointers and the sample itself does not move.
            entry.mpSample = sample.get();
            group->mSamples.push_back(std::move(sample));
        }
        group->mEffects.push_back(entry);
    }
    if (ok) {
        // Incremented before use, so the first order is 1. sndFindEffect starts from 0 and would
        // pass over a group with order 0.
        group->mPushOrder = ++s_core.mPushCounter;
        stack->mUsed += group->mBytes;
        stack->mGroups.push_back(std::move(group));
    } else {
        FreeGroup(*group);
    }
    sndLog("sndPushGroup(%u) = %d", groupId, ok);
    return ok;
}

bool sndPopGroup()
{
    const AIInterruptLock lock;
    sndStack* stack = FindStack(s_core.mCurrentStack);
    const bool ok = stack != nullptr && !stack->mGroups.empty();
    if (ok) {
        // The voices end while the group still exists, and its size is read before pop_back
        // destroys it. Subtracting the same mBytes that the push added keeps mUsed exact.
        FreeGroup(*stack->mGroups.back());
        stack->mUsed -= stack->mGroups.back()->mBytes;
        stack->mGroups.pop_back();
    }
    sndLog("sndPopGroup() = %d", ok);
    return ok;
}

// Searches every stack, not just the current one, and the latest push wins: with an id in groups
// of order 3 and 5, the one from 5 is returned. Within a group the first entry wins. *ppGroup is
// written only when something is found.
const sndEffectEntry* sndFindEffect(SND_FXID fx, const sndGroup** ppGroup)
{
    if (fx == SND_FX_NONE)
        return nullptr;
    const sndEffectEntry* found = nullptr;
    u32 newest = 0;
    for (const sndStack& stack : s_core.mStacks)
        for (const auto& group : stack.mGroups)
            for (const sndEffectEntry& e : group->mEffects)
                if (e.mFx.mId == fx && group->mPushOrder > newest) {
                    found = &e;
                    newest = group->mPushOrder;
                    *ppGroup = group.get();
                }
    return found;
}

// ---- Host -------------------------------------------------------------------------------------------------

bool sndHostStartup(const sndHostDesc& desc)
{
    sndHostShutdown();
    bool ok = true;
    if (desc.mOutput == sndHostOutput::Mixer) {
        s_output = sndCreateMixer(desc.mOpenDevice);
        if (s_output == nullptr) {
            OSReport("Warning: sound mixer unavailable; sounds are only counted\n");
            ok = false;
        }
    }
    // Set even when the mixer failed, so the recorder that takes its place is still pumped.
    s_pumpOnRetrace = desc.mPumpOnRetrace;
    if (s_pumpOnRetrace)
        VIAddRetraceHook(RetraceHook);
    return ok;
}

void sndHostShutdown()
{
    // The hook goes first, so no retrace pumps a kit that is being taken down.
    if (s_pumpOnRetrace)
        VIRemoveRetraceHook(RetraceHook);
    s_pumpOnRetrace = false;
    // Has to run while s_output still exists, because freeing the groups tells the output about
    // each sample. The log is cleared last, which also removes the line sndQuit writes.
    sndQuit();
    s_output.reset();
    s_log.clear();
}

sndHostOutput sndHostCurrentOutput()
{
    return s_output != nullptr ? sndHostOutput::Mixer : sndHostOutput::Recorder;
}

u32 sndHostDeviceStalls()
{
    const AIInterruptLock lock;
    return s_output != nullptr ? s_output->DeviceStalls() : 0;
}

u32 sndHostChannels()
{
    const AIInterruptLock lock;
    if (s_output != nullptr)
        return s_output->Channels();
    // The recorder never counts six channels; surround is reported as 2.
    return s_core.mOutputMode == SND_OUTPUTMODE_MONO ? 1 : 2;
}

static sndHostMixTap s_mixTap = nullptr;

void sndHostSetMixTap(sndHostMixTap tap)
{
    const AIInterruptLock lock;
    s_mixTap = tap;
}

// One block: prepare every voice and stream, let the output mix it, then move time on.
static void RunBlock(f32* pOut)
{
    const AIInterruptLock lock;
    if (!s_core.mInstalled)
        return;
    sndVoicesPrepareBlock();
    sndStreamsPrepareBlock();
    s_dma.mpBlock = pOut != nullptr ? pOut : s_block;
    // This may be the kit's own callback or one chained in front of it. With none registered the
    // output renders straight into the block, and OutputQueued is skipped.
    if (const AIDCallback callback = AIHostDMACallback()) {
        callback();
        OutputQueued(pOut);
    } else if (s_output != nullptr) {
        s_output->Render(s_dma.mpBlock);
    }
    // Comes after OutputQueued, so with a caller's buffer the tap gets the block including what a
    // chained callback changed.
    if (s_mixTap != nullptr && s_output != nullptr)
        s_mixTap(s_dma.mpBlock, SND_BLOCK_FRAMES, s_output->Channels());
    // Time moves only after the mix, so a block is rendered from the positions that were prepared
    // for it.
    sndVoicesAdvanceBlock();
    ++s_core.mBlocks;
}

void sndHostAdvance(u32 blocks)
{
    for (u32 i = 0; i < blocks; ++i)
        RunBlock(nullptr);
}

bool sndHostRender(f32* pOut, u32 blocks)
{
    // Held over all the blocks, so the channel count behind the stride cannot change midway.
    // RunBlock takes the lock again inside, so it has to nest.
    const AIInterruptLock lock;
    if (s_output == nullptr)
        return false;
    const u32 stride = SND_BLOCK_FRAMES * s_output->Channels();
    for (u32 i = 0; i < blocks; ++i) {
        // RunBlock returns without writing when the kit is not installed, so the caller's block is
        // filled with silence here instead.
        if (s_core.mInstalled)
            RunBlock(pOut + size_t(i) * stride);
        else
            std::fill(pOut + size_t(i) * stride, pOut + size_t(i + 1) * stride, 0.0f);
    }
    return true;
}

void sndHostPump()
{
    if (s_output != nullptr)
        s_output->Pump();
    else
        sndHostAdvance(sndHostDueBlocks());
}

u32 sndHostDueBlocks()
{
    // Blocks follow the OS clock; a long stall (a debugger, a loading hitch) is not made up for beyond 50 ms.
    static u64 s_lastTick = 0;
    static u64 s_carry = 0;
    const u64 now = OSGetTime();
    const u64 ticksPerBlock = u64(OS_TIMER_CLOCK) * SND_BLOCK_FRAMES / SND_MIX_RATE;
    // The first call only sets the starting point, and so does a clock that has gone backwards,
    // where the unsigned difference would be huge.
    if (s_lastTick == 0 || now < s_lastTick) {
        s_lastTick = now;
        return 0;
    }
    s_carry += now - s_lastTick;
    s_lastTick = now;
    const u64 due = std::min<u64>(s_carry / ticksPerBlock, 10);
    // The remainder carries over, but at most one block of it. With 5 ms blocks, 23 ms gives 4
    // blocks and keeps 3 ms; 200 ms gives 10 and keeps 5 ms of the 150 left, so the next call has
    // a block due at once.
    s_carry = std::min(s_carry - due * ticksPerBlock, ticksPerBlock);
    return static_cast<u32>(due);
}

// The mixer's pump renders through this.
void sndHostRunBlock(f32* pOut)
{
    RunBlock(pOut);
}

void sndHostSetOutputTap(sndHostOutputTap tap)
{
    const AIInterruptLock lock;
    s_outputTap = tap;
}

// Returns the live log, not a copy: later kit calls add to it, and sndHostClearLog or
// sndHostShutdown empties it under the caller.
const std::vector<std::string>& sndHostLog()
{
    return s_log;
}

void sndHostClearLog()
{
    s_log.clear();
}
