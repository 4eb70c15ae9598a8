// The sound kit: effect voices from a sound bank pushed in groups onto sound stacks, 3D emitters and listeners,
// eight volume groups, two auxiliary effects, output modes and ADPCM streams from rings in main memory.
// Everything runs on the main thread: the kit is pumped at each video retrace (or by the host calls of
// sndHost.h in tests), and stream handlers are called from that pump. Nothing here takes a lock.
#pragma once

#include "platform/base/PlatformTypes.h"
#include "platform/snd/sndBank.h"

#include <cstddef>
#include <cstdint>

using SND_VOICEID = u32;
using SND_FXID = u16;
using SND_GROUPID = u16;
using SND_STUDIO = u8;
using SND_STREAMID = u32;

constexpr SND_VOICEID SND_ID_ERROR = 0xFFFFFFFFu;
constexpr SND_FXID SND_FX_NONE = 0xFFFF;
constexpr u32 SND_MAX_VOICES = 64;
constexpr u32 SND_MIX_RATE = 32000;       // Hz
constexpr u32 SND_BLOCK_FRAMES = 160;     // frames mixed per block (5 ms)
constexpr u8 SND_OWN_VALUE = 0xFF;        // volume or pan byte: the effect's own value from the bank

// Init flags: either makes surround output available.
constexpr u32 SND_FLAGS_DPL2 = 0x1;
constexpr u32 SND_FLAGS_SURROUND = 0x2;

enum : u32 { SND_OUTPUTMODE_MONO = 0, SND_OUTPUTMODE_STEREO = 1, SND_OUTPUTMODE_SURROUND = 2 };

// Controllers of a voice. 7-bit ones take 0-127, 14-bit ones 0-0x3FFF; a value sent at the other width is
// scaled (7-bit v as v << 7, 14-bit v as v >> 7).
enum : u8 {
    SND_CTRL_FILTER_FREQ = 0x01,   // 14-bit low-pass strength: 0 open, 0x3FFF strongest
    SND_CTRL_VOLUME = 0x07,        // 7-bit
    SND_CTRL_FILTER_SWITCH = 0x4F, // 14-bit: 0x2000 and above switch the low-pass on
    SND_CTRL_SEND_A = 0x5B,        // 7-bit send to auxiliary effect A
    SND_CTRL_SEND_B = 0x5D,        // 7-bit send to auxiliary effect B
    SND_CTRL_PITCH_BEND = 0x84,    // 14-bit, 0x2000 unchanged
};

struct SND_PARAMETER {
    u8 mCtrl = 0;
    u16 mValue = 0;  // at the controller's own width
};
struct SND_PARAMETER_INFO {
    u32 mCount = 0;
    const SND_PARAMETER* mpParams = nullptr;
};

// Memory hooks the kit allocates its sample memory through (null members: the C heap).
struct SND_HOOKS {
    void* (*mpMalloc)(size_t bytes) = nullptr;
    void (*mpFree)(void* p) = nullptr;
};

// ---- Start-up --------------------------------------------------------------------------------------------
void sndSetHooks(const SND_HOOKS* pHooks);
// Starts the kit with `voices` voices (at most 64), the output channels decided by `flags` and sndOutputMode,
// and a primary stack of `aramSize` bytes (stack id -2). Returns 0, or -1 when already started.
s32 sndInit(u8 voices, u8 musicVoices, u8 sfxVoices, u8 studios, u32 flags, u32 aramSize);
bool sndIsInstalled();
// Ends every voice, emitter and stream and drops every stack and group.
void sndQuit();
// Stops every voice and emitter; streams play on.
void sndSilence();
// 0 mono, 1 stereo, 2 surround (5.1 when an init flag allows it, else stereo). Voices keep playing. Surround is
// discrete 5.1: the matrix-encoded surround of a two-channel output is not reproduced.
void sndOutputMode(u32 mode);

// ---- Sound stacks and groups ---------------------------------------------------------------------------
constexpr s32 SND_PRIMARY_STACK = -2;
// Bytes of main memory a further stack's caller provides as its work memory.
u32 sndStackGetSize();
// Adds a stack of `size` bytes at audio-RAM address `aramAddr`; returns its id (0 or more), or -1.
s32 sndStackAdd(void* pWorkMem, u32 aramAddr, u32 size);
// Makes a stack the one groups are pushed on and popped from; false for an unknown id.
bool sndStackSetCurrent(s32 stackId);
// The upload callback: returns `bytes` bytes of the sample file from `offset` (a piece never crosses a multiple
// of the block size), or null when they cannot be had. The recorder reads none of the returned bytes.
using SND_UPLOAD_CALLBACK = void* (*)(u32 offset, u32 bytes);
// When set, groups pushed without sample data fetch it through `callback` in pieces of at most `blockSize`.
void sndSetSampleDataUploadCallback(SND_UPLOAD_CALLBACK callback, u32 blockSize);
// Pushes a group onto the current stack: its effects become playable. `samp.mpData` null fetches the data
// through the upload callback (samp.mSize is then the sample file's size). False, with the stack unchanged,
// for an unknown group or effect, a malformed bank, a group too big for the stack's free space or an upload
// that fails.
bool sndPushGroup(const SND_BANK_FILE& proj, SND_GROUPID groupId, const SND_BANK_FILE& samp,
                  const SND_BANK_FILE& sdir, const SND_BANK_FILE& pool);
// Pops the current stack's top group; its voices end. False when the stack is empty.
bool sndPopGroup();

// ---- Voices ---------------------------------------------------------------------------------------------
// Starts an effect with a volume and pan (0-127, or SND_OWN_VALUE) and a list of controller values. Returns the
// voice, or SND_ID_ERROR for an effect no pushed group holds (0xFFFF included) or when every voice plays a
// sound of higher priority.
SND_VOICEID sndFXStartParaInfo(SND_FXID fx, u8 volume, u8 pan, SND_STUDIO studio, const SND_PARAMETER_INFO* pInfo);
// The voice while it plays, else SND_ID_ERROR (ended, stolen or never started).
SND_VOICEID sndFXCheck(SND_VOICEID vid);
// Ends a voice; false when it no longer plays.
bool sndFXKeyOff(SND_VOICEID vid);
bool sndFXCtrl(SND_VOICEID vid, u8 ctrl, u8 value);
bool sndFXCtrl14(SND_VOICEID vid, u8 ctrl, u16 value);
// Moves an effect into a volume group (a single mask bit); false for another value or an unknown effect.
bool sndFXAssignVolGroup2FXId(SND_FXID fx, u8 group);
// Fades every volume group named in the mask to volume/127 over `timeMs`, in steps of one block.
void sndVolume(u8 volume, u16 timeMs, u8 groupMask);

// ---- 3D ---------------------------------------------------------------------------------------------------
struct SND_FVECTOR {
    f32 x = 0, y = 0, z = 0;
};
// Emitter and listener records live in the caller's memory; the kit keeps a handle in them.
struct SND_EMITTER {
    u32 mHandle = 0;
};
struct SND_LISTENER {
    u32 mHandle = 0;
};
enum : u32 {
    SND_EMITTER_CONTINUOUS = 0x01,
    SND_EMITTER_RESTARTABLE = 0x02,  // waits silent out of range or when its voice is stolen, then restarts
    SND_EMITTER_PAUSABLE = 0x04,
    SND_EMITTER_DOPPLER = 0x08,
    SND_EMITTER_ALWAYS = 0x20,
};
// Starts an emitter playing `fx` at `pos` moving at `dir` (units a second). Volume falls from maxVol at the
// listener to minVol at `maxDist`. Returns the voice, or SND_ID_ERROR when none started (a restartable emitter
// out of range still lives and starts later).
SND_VOICEID sndAddEmitter2StudioPara(SND_EMITTER* pEm, const SND_FVECTOR* pPos, const SND_FVECTOR* pDir, f32 maxDist,
                                     f32 comp, u32 flags, SND_FXID fx, u8 maxVol, u8 minVol, SND_STUDIO studio,
                                     const SND_PARAMETER_INFO* pInfo);
bool sndUpdateEmitter(SND_EMITTER* pEm, const SND_FVECTOR* pPos, const SND_FVECTOR* pDir, u8 maxVol,
                      SND_STUDIO studio);
// Ends an emitter and its voice; false when it had ended.
bool sndRemoveEmitter(SND_EMITTER* pEm);
bool sndCheckEmitter(SND_EMITTER* pEm);
SND_VOICEID sndEmitterVoiceID(SND_EMITTER* pEm);
// The listener hears from `pos`, moving at `dir`, facing `heading` with `up` above; its right ear points along
// heading x up. `soundSpeed` is for Doppler; the surround distances and volume offset are kept only.
bool sndAddListenerEx(SND_LISTENER* pL, const SND_FVECTOR* pPos, const SND_FVECTOR* pDir, const SND_FVECTOR* pHeading,
                      const SND_FVECTOR* pUp, f32 frontSurDist, f32 backSurDist, f32 soundSpeed, f32 volPosOff,
                      u32 flags, u8 volume, void* pRoom);
bool sndUpdateListener(SND_LISTENER* pL, const SND_FVECTOR* pPos, const SND_FVECTOR* pDir,
                       const SND_FVECTOR* pHeading, const SND_FVECTOR* pUp, u8 volume, void* pRoom);
bool sndRemoveListener(SND_LISTENER* pL);

// ---- Auxiliary effects ----------------------------------------------------------------------------------
struct SND_AUX_REVERBSTD {
    bool mTempDisableFX = false;
    f32 mColoration = 0.5f;  // 0-1: diffusion
    f32 mMix = 0.5f;         // 0-1: the effect's output level
    f32 mTime = 1.0f;        // seconds, 0.01-10: decay
    f32 mDamping = 0.5f;     // 0-1: high frequencies decay faster
    f32 mPreDelay = 0.02f;   // seconds, 0-0.1
};
struct SND_AUX_REVERBHI : SND_AUX_REVERBSTD {
    f32 mCrosstalk = 0.0f;   // 0-1, kept only
};
struct SND_AUX_CHORUS {
    u32 mBaseDelay = 10;     // ms, 5-15
    u32 mVariation = 2;      // ms, 0-5
    u32 mPeriod = 1000;      // ms, 500-10000
};
struct SND_AUX_DELAY {
    u32 mDelay[3] = {100, 100, 100};  // ms per channel (left, right, surround), 10-200
    u32 mFeedback[3] = {20, 20, 20};  // percent, 0-99
    u32 mOutput[3] = {100, 100, 100}; // percent, 0-100
};
// An auxiliary effect's processing routine; the kit tells the effects apart by these routines and reads the
// settings record passed beside them. They are never called.
using SND_AUX_CALLBACK = void (*)(u8 reason, void* pInfo, void* pUser);
void sndAuxCallbackReverbSTD(u8 reason, void* pInfo, void* pUser);
void sndAuxCallbackReverbHI(u8 reason, void* pInfo, void* pUser);
void sndAuxCallbackChorus(u8 reason, void* pInfo, void* pUser);
void sndAuxCallbackDelay(u8 reason, void* pInfo, void* pUser);
// Prepare checks a record (false for a value out of range) and readies it; UpdateSettings checks again and
// applies it to an effect in use; Shutdown releases it.
bool sndAuxCallbackPrepareReverbSTD(SND_AUX_REVERBSTD* p);
bool sndAuxCallbackPrepareReverbHI(SND_AUX_REVERBHI* p);
bool sndAuxCallbackPrepareChorus(SND_AUX_CHORUS* p);
bool sndAuxCallbackPrepareDelay(SND_AUX_DELAY* p);
bool sndAuxCallbackUpdateSettingsReverbSTD(SND_AUX_REVERBSTD* p);
bool sndAuxCallbackUpdateSettingsReverbHI(SND_AUX_REVERBHI* p);
bool sndAuxCallbackUpdateSettingsChorus(SND_AUX_CHORUS* p);
bool sndAuxCallbackUpdateSettingsDelay(SND_AUX_DELAY* p);
bool sndAuxCallbackShutdownReverbSTD(SND_AUX_REVERBSTD* p);
bool sndAuxCallbackShutdownReverbHI(SND_AUX_REVERBHI* p);
bool sndAuxCallbackShutdownChorus(SND_AUX_CHORUS* p);
bool sndAuxCallbackShutdownDelay(SND_AUX_DELAY* p);
// Installs the effects behind sends A and B (null callback: none). The controller arguments are kept only.
void sndSetAuxProcessingCallbacks(SND_STUDIO studio, SND_AUX_CALLBACK auxA, void* pUserA, u8 midiA, u32 unusedA,
                                  SND_AUX_CALLBACK auxB, void* pUserB, u8 midiB, u32 unusedB);

// ---- Streams ----------------------------------------------------------------------------------------------
enum : u32 {
    SND_STREAM_ADPCM = 0x00001,
    SND_STREAM_MANUALARAMUPD = 0x10000,
    SND_STREAM_INACTIVE = 0x20000,
};
struct SND_ADPCMSTREAM_INFO {
    s16 mCoefs[SND_ADPCM_COEF_COUNT] = {};
};
// Offered each block the ring's samples played since its last acceptance, split at the ring's end (offsets and
// counts in samples); returns how many it takes back for refilling (their data must follow through
// sndStreamARAMUpdate before they play again).
using SND_STREAM_HANDLER = u32 (*)(u32 offset1, u32 count1, u32 offset2, u32 count2, uintptr_t user);
// A stream playing a ring of `samples` ADPCM samples (a multiple of 14) at `pBuffer`. Returns its id, or
// SND_ID_ERROR for bad arguments or when 8 streams exist. Streams take no voice.
SND_STREAMID sndStreamAllocEx(u8 prio, void* pBuffer, u32 samples, u32 frq, u8 vol, u8 pan, u8 span, u8 auxA,
                              u8 auxB, SND_STUDIO studio, u32 flags, SND_STREAM_HANDLER handler, uintptr_t user,
                              const SND_ADPCMSTREAM_INFO* pADPCM);
void sndStreamFree(SND_STREAMID id);
bool sndStreamFrq(SND_STREAMID id, u32 frq);
bool sndStreamADPCMParameter(SND_STREAMID id, const SND_ADPCMSTREAM_INFO* pInfo);
// Marks ring samples as holding fresh data (offsets and counts in samples).
bool sndStreamARAMUpdate(SND_STREAMID id, u32 offset1, u32 count1, u32 offset2, u32 count2);
bool sndStreamMixParameterEx(SND_STREAMID id, u8 vol, u8 pan, u8 span, u8 auxA, u8 auxB);
// Low-pass on a stream: 0 open, 0x3FFF strongest.
bool sndStreamLPFParameter(SND_STREAMID id, bool on, u16 freq);
// Activation starts playback at ring sample 0 with an empty history.
bool sndStreamActivate(SND_STREAMID id);
bool sndStreamDeactivate(SND_STREAMID id);
