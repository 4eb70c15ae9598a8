// The sound kit's state, shared by the core's files and its two outputs.
#pragma once

#include "platform/snd/snd.h"
#include "platform/snd/sndHost.h"

#include <memory>
#include <unordered_map>
#include <vector>

// A sample of a pushed group. Its PCM block comes from the kit's hooks at the push, but the sample is decoded into
// it (from the bytes kept since the push) only when an output first asks for it: a run that only records the kit's
// calls decodes nothing (nor keeps the bytes), and a mixer decodes a sample when it first plays it.
struct sndSampleData {
    sndBankSample mInfo;
    s16* mpPcm = nullptr;
    mutable std::vector<u8> mPushed;  // the sample's bytes as pushed (with an output), until decoded
    mutable bool mbDecoded = false;
};

// The sample as 16-bit PCM, decoded on the first call. Under the kit's lock (the outputs run under it).
const s16* sndSamplePcm(const sndSampleData& sample);

struct sndEffectEntry {
    sndBankEffect mFx;
    const sndSampleData* mpSample = nullptr;
};

struct sndGroup {
    SND_GROUPID mId = 0;
    u32 mBytes = 0;      // room taken on its stack
    u32 mPushOrder = 0;  // later pushes shadow earlier ones' effects
    std::vector<sndEffectEntry> mEffects;
    std::vector<std::unique_ptr<sndSampleData>> mSamples;
};

struct sndStack {
    s32 mId = -1;
    u32 mSize = 0;
    u32 mUsed = 0;
    std::vector<std::unique_ptr<sndGroup>> mGroups;  // bottom first
};

struct sndVoice {
    bool mActive = false;
    u32 mSerial = 0;
    u32 mStartOrder = 0;
    SND_FXID mFx = SND_FX_NONE;
    const sndGroup* mpGroup = nullptr;
    const sndSampleData* mpSample = nullptr;
    u8 mPriority = 0;
    u8 mGroupBit = 0;
    u8 mBendRange = 2;
    u8 mVolume = 127;
    u8 mPan = 64;
    u16 mBend = 0x2000;
    bool mFilterOn = false;
    u16 mFilter = 0;
    u8 mSendA = 0;
    u8 mSendB = 0;
    s32 mEmitter = -1;     // the emitter this voice plays for
    f64 mPos = 0;          // sample frames played
    // Worked out at each block for the output:
    f32 mGain = 1.0f;
    f32 mPitch = 1.0f;     // bend x Doppler (the sample's rate is the output's concern)
    f32 mDir[3] = {0, 0, -1};  // where it is heard from, in the listener's frame (x right, y up, -z ahead)
};

struct sndEmitterState {
    bool mActive = false;
    u32 mSerial = 0;
    SND_FVECTOR mPos, mDir;
    f32 mMaxDist = 1.0f;
    f32 mComp = 0.0f;
    u32 mFlags = 0;
    SND_FXID mFx = SND_FX_NONE;
    u8 mMaxVol = 127;
    u8 mMinVol = 0;
    std::vector<SND_PARAMETER> mParams;
    SND_VOICEID mVoice = SND_ID_ERROR;
};

struct sndListenerState {
    bool mActive = false;
    u32 mSerial = 0;
    SND_FVECTOR mPos, mDir, mHeading{0, 0, -1}, mUp{0, 1, 0};
    f32 mSoundSpeed = 343.0f;
    u8 mVolume = 127;
};

constexpr u32 SND_MAX_STREAMS = 8;
constexpr u32 SND_MAX_EMITTERS = 64;

struct sndStreamState {
    bool mUsed = false;
    u32 mSerial = 0;
    u8* mpRing = nullptr;
    u32 mSamples = 0;
    u32 mFrq = 32000;
    u8 mVol = 127, mPan = 64, mSpan = 0, mAuxA = 0, mAuxB = 0;
    bool mLpfOn = false;
    u16 mLpf = 0;
    SND_STREAM_HANDLER mHandler = nullptr;
    uintptr_t mUser = 0;
    s16 mCoefs[SND_ADPCM_COEF_COUNT] = {};
    bool mActive = false;
    u32 mPos = 0;          // next ring sample to play
    f64 mFrac = 0;         // fraction of a sample carried between blocks
    u32 mUnaccepted = 0;   // samples played since the handler last took some
    u32 mAccepted = 0;     // ring offset of the first of them
    std::vector<u8> mFresh;  // per frame: data arrived since it last played
    sndADPCMHistory mHist;
    s16 mFrame[SND_ADPCM_FRAME_SAMPLES] = {};  // the frame being played, decoded
    u32 mUnderruns = 0;
};

struct sndAuxSlot {
    SND_AUX_CALLBACK mCallback = nullptr;
    void* mpSettings = nullptr;
    u32 mVersion = 0;  // bumps when the settings change, so the output re-reads them
};

// One output of the core. The mixer reads the state below at each block; the recorder ignores it.
class sndOutput {
public:
    virtual ~sndOutput() {}
    virtual u32 Channels() const = 0;
    // Output mode changed: 1, 2 or 6 channels.
    virtual void SetChannels(u32 channels) = 0;
    // A sample's memory is about to be freed.
    virtual void SampleGone(const sndSampleData* pSample) = 0;
    // Mixes one block of the current state into pOut (interleaved, SND_BLOCK_FRAMES * Channels()), or drops it
    // when pOut is null.
    virtual void Render(f32* pOut) = 0;
    // A stream's decoded samples for the coming block.
    virtual void StreamSamples(u32 index, const s16* pPcm, u32 count) = 0;
    // Times the device's feeder was held off the processor for longer than it kept queued (0 without a device).
    virtual u32 DeviceStalls() const { return 0; }
    // Pumped from the retrace hook on the game thread: render what is due, or (with a device, which the mixer
    // thread feeds) run the stream handlers.
    virtual void Pump() = 0;
};

struct sndCoreState {
    bool mInstalled = false;
    u32 mFlags = 0;
    u32 mVoiceCount = SND_MAX_VOICES;
    u32 mOutputMode = SND_OUTPUTMODE_STEREO;
    SND_HOOKS mHooks;
    std::vector<sndStack> mStacks;  // [0] is the primary
    s32 mCurrentStack = SND_PRIMARY_STACK;
    u32 mPushCounter = 0;
    SND_UPLOAD_CALLBACK mUpload = nullptr;
    u32 mUploadBlock = 0;
    sndVoice mVoices[SND_MAX_VOICES];
    u32 mVoiceSerial = 0;
    u32 mStartCounter = 0;
    std::unordered_map<SND_FXID, u8> mGroupOverride;
    f32 mGroupGain[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    f32 mGroupTarget[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    f32 mGroupStep[8] = {};
    sndEmitterState mEmitters[SND_MAX_EMITTERS];
    u32 mEmitterSerial = 0;
    sndListenerState mListener;
    sndAuxSlot mAux[2];
    sndStreamState mStreams[SND_MAX_STREAMS];
    u32 mStreamSerial = 0;
    u64 mBlocks = 0;
    // The mixer thread runs the blocks: stream handlers (game code that queues disc reads) wait for the game
    // thread's pump instead of running inside a block.
    bool mDeferHandlers = false;
};

sndCoreState& sndCore();
sndOutput* sndCurrentOutput();  // null for the recorder
// Appends a line to the recorder's log (only while the recorder is the output).
void sndLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The core's per-block work, in order (sndCore.cpp runs them): fades and 3D, then the output mixes, then time
// moves on.
void sndVoicesPrepareBlock();
void sndVoicesAdvanceBlock();
void sndStreamsPrepareBlock();
// Offers each stream's handler what has played since it last took some (the game thread's pump, when the
// handlers are deferred).
void sndStreamsOfferPlayed();
void sndVoiceEnd(u32 slot);
void sndVoicesEndGroup(const sndGroup* pGroup);
void sndEmittersClear();
void sndStreamsClear();
// The effect record of a playable effect (most recently pushed group first), or null.
const sndEffectEntry* sndFindEffect(SND_FXID fx, const sndGroup** ppGroup);
// Runs one block of the core (the mixer's pump), and the blocks due by the OS clock since the last call.
void sndHostRunBlock(f32* pOut);
u32 sndHostDueBlocks();
// The mixer output factory (sndMixerAL.cpp): null when OpenAL cannot start.
std::unique_ptr<sndOutput> sndCreateMixer(bool openDevice);
