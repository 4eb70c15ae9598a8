// The game's audio layer: starts the platform audio, runs the audio task's update (filter fades, the effect
// players' tracked sounds, delayed sounds, the listener and the 3D emitters), keeps the option screen's master
// volumes, plays effects by id with delay slots and by their type names for scripts and cut-scenes, loads the world
// and in-game effect sets and sets the stadium's reverb. The effect players live beside it (GameSFX.h,
// CharacterSFX.h, WorldSFX.h). Only the frame loop calls in here.
#pragma once

#include "engine/global/src/math/math.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/audio/CharacterSFX.h"
#include "global/src/audio/GameSFX.h"
#include "global/src/audio/SoundAttributes.h"
#include "global/src/audio/SoundIDs.h"
#include "global/src/audio/WorldSFX.h"

struct Event;
class PriorityStream;

namespace Audio {

// ---- Life -------------------------------------------------------------------------------------------------------
// Starts the platform audio (when it is not running) and the layer; false when the kit cannot start.
bool Initialize(bool useDPL2);
void Shutdown();
// A player of sounds is going: its sounds stop and its delayed ones never start.
void ForgetOwner(const cGameSFX* owner);
bool IsInited();
// The audio task, once a frame.
void Update(f32 dt);
void Silence();
void ResetForNewGame();
void ResetPauseStatus();
void SetPaused(bool paused);
bool IsPaused();
// Seconds of audio time: the sum of the update's dt since the in-game sounds were last loaded or unloaded.
f32 GetAudioTimer();
// Whether a match runs (its characters play, the match clock dates delayed sounds).
bool IsMatchRunning();
// The layer's entries of the match's sounds (MatchSounds.h), installed at start-up before the first match.
void InstallMatchSounds();

// ---- Master volumes ---------------------------------------------------------------------------------------------
namespace MasterVolume {
enum VOLUME_GROUP { VG_Special = 0, VG_Music = 1, VG_SFX = 2, VG_Voice = 3 };
f32 GetVolume(VOLUME_GROUP group);
} // namespace MasterVolume
extern f32 gMusicVolume, gSFXVolume, gVoiceVolume;

// ---- Effect sets ------------------------------------------------------------------------------------------------
void LoadWorldSFX();
void UnloadWorldSFX();
bool IsWorldSFXLoaded();
void LoadInGameSFX();
void UnloadInGameSFX();

// ---- Voices and emitters ----------------------------------------------------------------------------------------
// Nothing happens (-1, false) before Initialize.
u32 PlaySFX(const SFXStartInfo& info);
bool StopSFX(u32 voice);
bool IsSFXPlaying(u32 voice);
inline u32 GetSndIDError() { return PlatAudio::GetSndIDError(); }
void SetSFXVolume(u32 voice, f32 volume);
void SetSFXVolumeGroup(u32 effectId, s32 group);
// Only for a voice that plays; values above 0x3FFF are clamped.
void SetPitchBendOnSFX(u32 voice, u16 value);
void SetFilterFreqOnSFX(u32 voice, u16 value);
void ActivateFilterOnSFX(u32 voice, bool on);
// Only kit groups 1 and 4 are honoured: 1 when the mask holds the value 1, 4 when it holds 4.
void SetVolGroupVolume(s32 mask, f32 volume, s32 milliseconds);
void SetOutputMode(PlatAudio::KitOutputType mode);
// Creates the listener at the origin, or removes it.
void SetListenerActive(bool active);
// Creates the listener (when there is none) at a place, facing along `heading`, with the 3D settings of a match:
// 100 units front and back, full volume, sound at 200 units a second. False when the kit refuses it.
bool CreateListener(const zkVector3& position, const zkVector3& heading, const zkVector3& up);
bool IsListenerActive();

// ---- Playing by id, and the delay slots -------------------------------------------------------------------------
constexpr u32 kNumDelayedSFX = 15;
// A voice or -1; a request with a delay goes to the delay slots (and gives -1). With mb_KeepTrack the request's
// owner tracks the voice.
u32 PlaySFXbyID(const SoundAttributes& request, u32 sfxId, f32 volume, f32 reverb, s32 volumeGroup);
// The effect id, or -1. A full table gives the slot queued earliest (lowest slot on ties) to the new request.
u32 AddDelayedSFX(const SoundAttributes& request, u32 sfxId, f32 volume, f32 reverb, cGameSFX* pOwner);
void RemoveDelayedSFX(u32 slot);
// The first slot holding that type for that owner, or -1.
s32 IsDelayedCharSFX(u32 type, const cGameSFX* pOwner);
// A slot's request (tests and the debug screens); null outside the table.
const SoundAttributes* GetDelayedSFX(u32 slot);

// ---- The slow-motion filter -------------------------------------------------------------------------------------
// Fades every player's and the crowd's low-pass filter from `start` to `end` (0-1) over `duration` seconds after
// `delay`; an end of 0 switches the filter off at the end and never on. A fade still running 10 s past its
// estimated end is dropped.
void FadeFilter(f32 start, f32 end, f32 duration, f32 delay);
// The slow motion's fades, timed by the match's tuning ("Filter Min Freq Pct", "Filter Max Freq Pct", "Slow Mo
// Filter Fade In Time", "Slow Mo Filter Fade Out Time").
void FadeFilterToFullStrength();
void FadeFilterFromCurrentToZero();
void ClearFadeData();
u32 GetNumFades();

// ---- By name ----------------------------------------------------------------------------------------------------
// Names are the type names of the effect players; an unknown name plays nothing (-1).
struct SoundEventData {
    const char* eventName = nullptr;
    s32 eventPriority = -1;
};
u32 PlaySFXEventFromScript(const SoundEventData& event, const char* name, f32 volume, f32 delay);
// A 3D request with position and direction pointers follows them while it plays; with `returnEmitter` it gives
// its emitter's handle instead of the voice, so that the caller can remove the emitter before the pointers go.
u32 PlayWorldSFXbyStr(const char* name, f32 volume, f32 delay, bool is3D, bool keepTrack, const zkVector3* pPos,
                      const zkVector3* pDir, bool returnEmitter = false);
void StopWorldSFXbyStr(const char* name);
// `charClass` is a NisCharacterClass; a 3D request follows the pointers and gives its emitter's handle.
u32 PlayCharSFXbyStr(const char* name, s32 charClass, f32 volume, f32 delay, bool is3D, const zkVector3* pPos,
                     const zkVector3* pDir);
void StopCharSFXbyStr(const char* name, s32 charClass);

// ---- Reverb -----------------------------------------------------------------------------------------------------
// The stadium's preset from "DefaultAudioOptions.ini" (stadium -1: "DEFAULT"); true without a change while reverb
// is switched off ("no_reverb").
bool InitializeReverb(s32 stadium, SND_STUDIO studio);
bool UpdateReverbSettingsToOff();
bool ShutdownReverb();
// One stadium's preset, clamped to what the kit takes.
struct ReverbPreset {
    bool bHighQuality = true;
    f32 coloration = 0.9f, mix = 0.3f, time = 3.5f, damping = 0.5f, preDelay = 0.1f, crosstalk = 0.0f;
};
ReverbPreset ReadReverbPreset(s32 stadium);
const char* GetReverbPrefix(s32 stadium);

// ---- Streaming (AudioStreaming.cpp) --------------------------------------------------------------------------------
// Starts the platform streaming and reads the stream-name list into the track manager.
void InitStreaming();
// The ring count for what comes next (7 a match, 4 the front end, 2 the loading screen); nothing with "no_stream".
void ConfigureStreamBuffers(u32 count);
PriorityStream* GetPriorityStream();
// The "Priority" track and its stream, made after the match's other tracks; destroyed with the match.
void CreatePriorityStreams();
void DestroyPriorityStreams();
// Every track stops at once (nothing while audio is off).
void StopStreaming();
// Expands a stream file name's parameter: "stadium", "homecaptain", "awaycaptain", "goalscorer" or "RAND<n>"
// (n 1-99; case is ignored). False, writing nothing, for anything else or what cannot be named now.
bool TrackMgrFileNameParamLookup(const char* param, char* pOut, u32 size);

// ---- Game events (AudioEventHandler.cpp) --------------------------------------------------------------------------
// The layer's listener on the game events (destination mask 0x16).
void AudioEventHandler(Event* event, void* param);
// Every 3D emitter removed from the kit and cleared.
void RemoveAllEmitters();
// Play starts after a kick-off: the home-scored flag goes, and at the first start of a match the emitters too.
void OnPlayStarts();
// A limit on how often an impact sounds: passes when it never passed or when `interval` seconds of audio time have
// gone by since it last did (a timer gone back behind it starts it afresh).
struct RateGate {
    f32 interval;
    f32 stamp = 0.0f;
    bool Pass(f32 now);
};

} // namespace Audio
