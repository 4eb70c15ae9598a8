// The platform audio layer, the game's one way into the sound kit: starts and stops the kit with its two sound
// stacks in audio RAM, pushes and pops sound groups (streaming their samples from disc through a 128 KB window),
// plays and steers effect voices, owns a pool of 64 3D emitters taken over oldest first, places the listener,
// installs the auxiliary effect and picks the output mode. On the PC it also picks the kit's host output and,
// when no video retrace pumps the kit, steps it by the frame's time. Only the frame loop calls in here.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/platmath/platvmath.h"
#include "platform/snd/snd.h"

class PhysicsObject;
class cGameSFX;
namespace QxAudioStreaming {
class AudioBufferMgr;
}

// How the audio layer refreshes a positional sound's place each frame.
enum PosUpdateMethod : u32 { NONE = 0, PHYSOBJ = 1, VECTORS = 2, PTRS_TO_VECTORS = 3 };

// A position or direction: the vector itself (VECTORS), or a pointer to one that must outlive the sound
// (PTRS_TO_VECTORS).
union SFXVector {
    zkVector3 vec{};
    const zkVector3* pVec;
};

// One slot of the emitter pool. A slot is free when the kit no longer plays it and nobody is stopping it.
struct SFXEmitter {
    SND_EMITTER emitter;                // the kit's record
    bool bKeepTrack = false;            // the owning player follows this emitter
    u32 soundType = 0xFFFFFFFFu;        // the owner's sound type; all ones when free
    f32 fTimeStamp = -1.0f;             // audio time it started; -1 when free
    bool bIsStopping = false;           // a stop has been asked for
    bool bIsFilterOn = false;           // the low-pass controllers were attached
    PhysicsObject* pPhysObj = nullptr;  // position source for PHYSOBJ
    cGameSFX* pOwner = nullptr;         // the player that started it, or null
    SFXVector pos, dir;
    PosUpdateMethod posUpdateMethod = NONE;
    SND_PARAMETER_INFO* pMIDIControllerInfo = nullptr;  // owned; freed by InitEmitter
};

// Argument of Add3DSFXEmitter. Volumes are 0-1; a reverb of 100 sends none.
struct EmitterStartInfo {
    SFXEmitter* pSFXEmitter = nullptr;  // null: a one-shot positional sound that ends with its voice
    u32 uSFXID = 0xFFFFFFFFu;
    u32 groupID = 0;                    // not used
    zkVector3 position{};
    zkVector3 direction{};              // units a second, for Doppler
    f32 maxDist = 100.0f;
    f32 comp = 0.0f;
    f32 minVol = 0.0f;
    f32 maxVol = 1.0f;
    f32 fVolReverb = 100.0f;
    bool bContinuous = false;
    bool bRestartable = false;
    bool bPausable = false;
    bool bUseDoppler = false;
    bool bHardStart = false;            // not used
    bool bActivateFilter = false;
    u16 filterFreq = 0;                 // 0-0x3FFF
    u16 pitch = 0x2000;                 // 0x2000: unchanged
};

// Argument of PlaySFX. Volume and reverb 0-1, pan -1 (left) to 1 (right); 100 in any of them leaves the effect's
// own value (no reverb controller at all).
struct SFXStartInfo {
    u32 uSFXID = 0xFFFFFFFFu;
    f32 fVolume = 100.0f;
    f32 fPan = 100.0f;
    f32 fVolReverb = 100.0f;
    u16 uSurroundPan = 0;    // not used
    u16 uPitchBend = 0x2000;
    u16 uModulation = 0;     // not used
    u16 uDoppler = 0;        // not used
    bool bActivateFilter = false;
    u16 filterFreq = 0;
};

// A sound group of the bank: its define name, the kit's id once resolved, and where it sits while pushed.
struct SndGroupData {
    const char* szGroupName = nullptr;
    u16 groupID = 0xFFFF;    // 0xFFFF: not resolved
    s32 stackEnum = -1;      // 0 primary, 1 secondary, -1 not loaded
    s32 uLoadOrder = -1;     // its place on the stack from 0, -1 not loaded
};

// The bank's four files (disc paths) and their contents once loaded (zkMalloc blocks, null until then), with the
// group table.
struct AudioFileData {
    const char* szPoolFile = nullptr;
    const char* szSampleFile = nullptr;
    const char* szProjectFile = nullptr;
    const char* szDirFile = nullptr;
    void* pool_buffer = nullptr;
    void* proj_buffer = nullptr;
    void* sdir_buffer = nullptr;
    void* samp_buffer = nullptr;
    u32 pool_size = 0;
    u32 proj_size = 0;
    u32 sdir_size = 0;
    u32 samp_size = 0;
    SndGroupData* soundGroups = nullptr;
    u32 numSoundGroups = 0;
};

namespace PlatAudio {

// Auxiliary effects and output modes as the game names them.
enum KitEffectType : u32 {
    KIT_EFFECT_NONE = 0,
    KIT_EFFECT_REVERB = 1,     // standard reverb, settings SND_AUX_REVERBSTD
    KIT_EFFECT_REVERB_HI = 2,  // high-quality reverb, SND_AUX_REVERBHI
    KIT_EFFECT_CHORUS = 3,     // SND_AUX_CHORUS
    KIT_EFFECT_DELAY = 4,      // SND_AUX_DELAY
};
enum KitOutputType : u32 { KIT_OUTPUT_MONO = 0, KIT_OUTPUT_STEREO = 1, KIT_OUTPUT_SURROUND = 2 };

constexpr u32 kNumEmitters = 64;
constexpr u32 kNumStacks = 2;               // 0 primary, 1 secondary
constexpr u32 kSecondaryStackSize = 0x28F000;
constexpr u32 kTransferBlockSize = 0x20000; // the upload window and the kit's upload block

// ---- Start-up and shut-down ----------------------------------------------------------------------------------
// Starts the audio-RAM libraries and the kit (64 voices; the matrix-surround flag asks for surround output) with
// the primary stack, then adds the secondary stack, sets every volume group full and stereo output. False, after
// an "Error: " line, when audio RAM or the secondary stack cannot be had (the kit is then shut down again). A
// second call while running changes nothing and returns true.
bool Initialize(bool useDPL2);
// Stops the kit and frees both stacks' audio RAM and work memory. Nothing happens when not running.
void Shutdown();
bool IsInitialized();
void StopAllSound();
// Loads the pool, project and directory files whole (those still null); the sample file too unless its samples
// are streamed, in which case the kit fetches them through the 128 KB window while a group is pushed. A file
// that cannot be read leaves its buffer null (reported).
void SetupSoundBuffers(AudioFileData& data, bool streamSamples);
// Pushes group `group` of the table onto stack `stack`. False, with nothing pushed, for an index outside the
// table, an unresolved group, an unknown stack or a push the kit refuses.
bool LoadSoundGroup(AudioFileData& data, u32 group, u32 stack, bool streamSamples);
// Pops a group; only the top of its stack can go. False otherwise, with both stacks unchanged.
bool UnloadSoundGroup(AudioFileData& data, u32 group);
// Pops a stack's groups from the top down; false when the table disagrees with the stack's count.
bool UnloadAllSoundGroupsOnStack(AudioFileData& data, u32 stack);
// Silences everything, then empties the secondary and the primary stack; every group is marked not loaded.
bool UnloadAllSoundGroups(AudioFileData& data);
u32 GetNumGroupsOnStack(u32 stack);
// Memory use of the stacks, on the memory debug channel.
void PrintSoundStackInfo();
void PrintAvailableARAMMemory();

// ---- Voices -----------------------------------------------------------------------------------------------
// A 0-1 level as the kit's 7-bit value: clamped to 0-1, then round(127 v), halves away from zero.
u8 To7Bit(f32 v);
// Starts an effect: SND_ID_ERROR when the kit cannot play it.
SND_VOICEID PlaySFX(const SFXStartInfo& info);
// False for SND_ID_ERROR (no kit call), else whether the kit ended the voice.
bool StopSFX(SND_VOICEID voice);
bool IsSFXPlaying(SND_VOICEID voice);
inline u32 GetSndIDError() { return SND_ID_ERROR; }
void SetSFXVolume(SND_VOICEID voice, f32 volume);
// 100 sends 0.
void SetSFXReverbVol(SND_VOICEID voice, f32 reverb);
void SetPitchBendOnSFX(SND_VOICEID voice, u16 value);
// Clamped to 0x3FFF.
void SetFilterFreqOnSFX(SND_VOICEID voice, u16 value);
void SetMIDIControllerVal14Bit(SND_VOICEID voice, u8 controller, u16 value);

// ---- Volume groups ----------------------------------------------------------------------------------------
// Fades the kit's volume groups named in the mask to `volume` (0-1) over `milliseconds`.
void SetVolGroupVolume(u8 groupMask, f32 volume, u16 milliseconds);
void SetSFXVolumeGroup(u32 effectId, u8 group);

// ---- Emitters -----------------------------------------------------------------------------------------------
// Resets a slot (out-of-range indices are ignored) and frees its controller list; the kit is not told.
void InitEmitter(u32 index);
bool RemoveEmitter(u32 index);
bool RemoveEmitter(SFXEmitter* pEmitter);
// Null for an index outside the pool.
SFXEmitter* GetSFXEmitter(u32 index);
// A free slot, else the one started first (the lowest index among equal times). The slot is removed from the
// kit and reset; its index goes to *pIndex (may be null).
SFXEmitter* GetFreeEmitter(u32* pIndex);
SND_VOICEID GetEmitterVoiceID(SFXEmitter* pEmitter);
bool IsEmitterActive(SFXEmitter* pEmitter);
// Starts a 3D effect; the voice, or SND_ID_ERROR.
SND_VOICEID Add3DSFXEmitter(const EmitterStartInfo& info);
void Update3DSFXEmitter(SFXEmitter* pEmitter, const zkVector3& position, const zkVector3& direction, f32 volume);
// A pool slot as 32 bits: serial << 8 | 0x80 | index. Never 0, never 0xFFFFFFFF and never a voice id (those
// keep bit 7 of their low byte clear); it stops naming the slot once the slot is reset. 0 for a pointer
// outside the pool.
u32 GetEmitterHandle(const SFXEmitter* pEmitter);
// The slot a handle names, or null for a stale handle or any other value.
SFXEmitter* GetEmitterFromHandle(u32 handle);
// Whether a u32 result of a play names an emitter rather than a voice.
inline bool IsEmitterHandle(u32 value) { return value != SND_ID_ERROR && (value & 0x80u) != 0; }

// ---- Listener ---------------------------------------------------------------------------------------------
bool Add3DSFXListener(SND_LISTENER* pListener, const zkVector3& position, const zkVector3& direction,
                      const zkVector3& heading, const zkVector3& up, f32 frontDistance, f32 backDistance,
                      f32 volume, f32 volumePositionOffset, bool listenerFlag, f32 soundSpeed);
bool Update3DSFXListener(SND_LISTENER* pListener, const zkVector3& position, const zkVector3& direction,
                         const zkVector3& heading, const zkVector3& up, f32 volume);
bool Remove3DSFXListener(SND_LISTENER* pListener);

// ---- Auxiliary effects and output ---------------------------------------------------------------------------
// Installs an effect behind send A or B of the current output's slot set; `settings` is the kit record of the
// type. Under matrix surround a B effect other than none is refused. False when the kit's prepare step refuses
// the settings or the type is unknown.
bool AddAuxEffect(KitEffectType type, void* settings, bool effectB, SND_STUDIO studio);
bool AddAuxEffectA(KitEffectType type, void* settings, SND_STUDIO studio);
bool UpdateAuxEffectA(KitEffectType type, void* settings);
bool ShutdownAuxEffectA();
// Only pick the slot set; the kit's own surround flag is given at Initialize.
bool ActivateDPL2();
bool DeactivateDPL2();
bool IsDPL2Active();
void SetOutputMode(KitOutputType mode);

// ---- Streams (QxStream.h) -------------------------------------------------------------------------------------
// Sets the stream ring pool up (384384 bytes), once; later calls change nothing.
void InitStreaming();
bool IsStreamingInited();
// Deletes the rings and cuts the pool into `count` new ones (at most 8): 7 for a match, 4 for the front end, 2
// on the loading screen. Streams holding rings are stopped first. Nothing before InitStreaming.
void ConfigureStreamBuffers(u32 count);
// Stops every stream that holds a ring, releasing its rings.
void StopAllStreams();
// Stops every stream, deletes the rings and lets go of the pool; streaming is no longer initialised.
void ShutdownStreaming();
// The ring pool streams are built on (null before InitStreaming).
QxAudioStreaming::AudioBufferMgr* GetStreamBufferMgr();

// ---- The PC host --------------------------------------------------------------------------------------------
// Picks the kit's output before start-up: with a window the mixer plays on the sound device, pumped at each
// retrace; without one the recorder runs (or a mixer started before, without a device), stepped by the frame
// loop. Refused (false) while the kit runs.
bool StartHost(bool window);
// Moves a frame-stepped kit on by the frame's time, in 5 ms blocks with the remainder carried to the next frame,
// so a run's sound follows its frames and never the clock. Nothing for a retrace-pumped kit.
void StepHost(f32 dt);

} // namespace PlatAudio
