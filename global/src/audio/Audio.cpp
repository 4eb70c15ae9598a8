// The audio core: life, the update, master volumes, effect sets, voices, delay slots and playing by name.
#include "global/src/audio/Audio.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/physics/PhysicsObject.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "artbuild/source/SoundPropTables.h"
#include "global/src/audio/AudioFades.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/AudioScriptEventMgr.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/TrackManager.h"

#include <algorithm>
#include <cstring>

namespace Audio {

// Connects the game's sound requests to PlatAudio and keeps playing sounds attached to what they
// follow. Initialize has to succeed before playing, stopping or Update have any effect;
// LoadWorldSFX then adds the shared effect sets. A request with a delay is copied into
// gDelayedSFX, counted down by Update and handed back to its owner's Play. Emitters and delay
// slots hold plain pointers to owners and physics bodies, so ForgetOwner and LetGoOfBody must
// clear them before such an object is gone.
f32 gMusicVolume = 0.6f, gSFXVolume = 0.6f, gVoiceVolume = 0.6f;

namespace {

bool g_bAudioInitialized = false;
bool g_bWorldSFXInitialized = false;
bool gbGameIsPaused = false;
bool gbStartingGame = true;
bool g_bHomeTeamHasJustScored = false;
bool gbListenerInit = false;
f32 g_fAudioTimer = 0.0f;
SND_LISTENER gListener;
SoundAttributes gDelayedSFX[kNumDelayedSFX];

// Slots are emptied by assigning a default SoundAttributes, so that default must keep this type
// value or cleared slots would look taken.
bool IsFree(const SoundAttributes& slot)
{
    return slot.mu_Type == 0xFFFFFFFFu;
}

void ClearDelaySlots()
{
    for (SoundAttributes& slot : gDelayedSFX)
        slot = SoundAttributes{};
}

void ClearEmitters()
{
    for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i)
        PlatAudio::InitEmitter(i);
}

// A body that sounds follow is going: what still sounds stays where the body was, and a delayed sound starts there.
void LetGoOfBody(const PhysicsObject* body)
{
    zkVector3 at{};
    bool placed = false;
    // Reads the body's position at most once, and only if something takes its place from it.
    const auto place = [&] {
        if (!placed)
            body->GetPosition(&at);
        placed = true;
        return at;
    };
    for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
        SFXEmitter* e = PlatAudio::GetSFXEmitter(i);
        if (e->pPhysObj != body)
            continue;
        // The position is copied while the body still exists, and the direction is zeroed because
        // the sound no longer moves. Emitters placed by another method keep their placement and
        // lose only the pointer.
        if (e->posUpdateMethod == PHYSOBJ) {
            e->pos.vec = place();
            e->dir.vec = zkVector3{};
            e->posUpdateMethod = VECTORS;
        }
        e->pPhysObj = nullptr;
    }
    for (SoundAttributes& slot : gDelayedSFX) {
        if (IsFree(slot) || slot.mp_PhysObj != body)
            continue;
        if (slot.posUpdateMethod == PHYSOBJ)
            slot.UseVectors(place(), zkVector3{});
        slot.mp_PhysObj = nullptr;
    }
}

// Every emitter follows its source, at its owner's table volume; a stopping one its owner lets go of.
void Update3DSFXEmitters()
{
    for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
        SFXEmitter* e = PlatAudio::GetSFXEmitter(i);
        // Dropping the owner of an ended sound keeps later passes from calling it.
        if (!PlatAudio::IsEmitterActive(e)) {
            e->pOwner = nullptr;
            continue;
        }
        if (e->pOwner == nullptr)
            continue;
        if (e->bIsStopping) {
            // A character stops its sound by type, the other sets by emitter handle. A stopping
            // emitter is not moved any more, tracked or not.
            if (e->bKeepTrack) {
                if (e->pOwner->GetClassType() == CHAR)
                    e->pOwner->Stop(e->soundType, SFX_STOP_FIRST);
                else
                    e->pOwner->StopEmitter(PlatAudio::GetEmitterHandle(e), e->soundType);
            }
            continue;
        }
        // Read again on each pass, so a change in the owner's volume reaches sounds already
        // playing.
        const f32 volume = e->pOwner->GetSFXVol(e->soundType);
        zkVector3 position{}, direction{};
        switch (e->posUpdateMethod) {
        case PHYSOBJ:
            if (e->pPhysObj != nullptr) {
                e->pPhysObj->GetPosition(&position);
                e->pPhysObj->GetLinearVelocity(&direction);
            }
            break;
        case PTRS_TO_VECTORS:
            if (e->pos.pVec != nullptr)
                position = *e->pos.pVec;
            if (e->dir.pVec != nullptr)
                direction = *e->dir.pVec;
            break;
        case VECTORS:
            position = e->pos.vec;
            direction = e->dir.vec;
            break;
        case NONE:
            break;
        }
        PlatAudio::Update3DSFXEmitter(e, position, direction, volume);
    }
}

void UpdateDelayedSFX(f32 dt)
{
    for (SoundAttributes& slot : gDelayedSFX) {
        // A slot with a negative delay is not waiting and is never started here.
        if (IsFree(slot) || slot.mf_DelayTime < 0.0f)
            continue;
        // Starts in the frame that would use up the delay: with dt 0.016, a remaining 0.05 becomes
        // 0.034, while a remaining 0.01 plays now.
        if (slot.mf_DelayTime - dt > 0.0f) {
            slot.mf_DelayTime -= dt;
            continue;
        }
        // Copied out and freed before Play, so a play that queues another sound can take this slot
        // without overwriting the request in use.
        SoundAttributes request = slot;
        slot = SoundAttributes{};
        // The remaining delay may still be above zero, and PlaySFXbyID would queue such a request
        // again instead of playing it.
        request.mf_DelayTime = -1.0f;
        // The slot holds the volume already adjusted.
        request.mf_VolAdjustment = 0.0f;
        if (request.mp_OwnerSFX == nullptr)
            continue;
        const f32 reverb = request.mf_VolReverb;
        const u32 voice = request.mp_OwnerSFX->Play(request);
        // Reverb is applied afterwards, and only to plain voices; an emitter handle is not a voice
        // number.
        if (voice != GetSndIDError() && !PlatAudio::IsEmitterHandle(voice))
            PlatAudio::SetSFXReverbVol(voice, reverb);
    }
}

void UpdateListener()
{
    if (!gbListenerInit)
        return;
    zkVector3 position, heading, up;
    // If the camera cannot supply all three vectors, the listener stays where it was last placed.
    if (!g_audioServices.GetTopCameraPosition(&position) || !g_audioServices.GetTopCameraViewVector(&heading) ||
        !g_audioServices.GetTopCameraUpVector(&up))
        return;
    PlatAudio::Update3DSFXListener(&gListener, position, zkVector3{}, heading, up, 1.0f);
}

} // namespace

// ---- Life -------------------------------------------------------------------------------------------------------

bool Initialize(bool useDPL2)
{
    // A repeated call succeeds without touching slots or volumes.
    if (g_bAudioInitialized)
        return true;
    if (!PlatAudio::IsInitialized() && !PlatAudio::Initialize(useDPL2))
        return false;
    ClearDelaySlots();
    // Registered before anything can play, so a destroyed body is noticed from the first sound on.
    PhysicsObject::sDestroyListener = LetGoOfBody;
    cWorldSFX::ResetSharedRecords();
    if (!Config::Global().Get<bool>("crowd_only", false))
        SetVolGroupVolume(1 | 4, 0.8f, 500);
    g_bAudioInitialized = true;
    return true;
}

void Shutdown()
{
    if (!g_bAudioInitialized)
        return;
    // The sets and the listener are released while the kit is still running, because removing the
    // listener calls into it. The initialized flag drops last, since StopSFX refuses to work
    // without it.
    UnloadWorldSFX();
    ClearFadeData();
    ClearDelaySlots();
    SetListenerActive(false);
    gbGameIsPaused = false;
    gbStartingGame = true;
    g_fAudioTimer = 0.0f;
    AudioLoader::gReverbOn = false;
    PlatAudio::Shutdown();
    g_bAudioInitialized = false;
}

// To be called before an owner goes away. It also works when the audio is not initialized; then
// only the records are reset.
void ForgetOwner(const cGameSFX* owner)
{
    for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
        SFXEmitter* e = PlatAudio::GetSFXEmitter(i);
        if (e->pOwner != owner)
            continue;
        // The kit stops what it still plays; the slot is free again either way.
        if (g_bAudioInitialized)
            PlatAudio::RemoveEmitter(i);
        PlatAudio::InitEmitter(i);
    }
    // Waiting sounds of this owner are dropped, not played, as their start would go through its
    // Play.
    for (SoundAttributes& slot : gDelayedSFX)
        if (!IsFree(slot) && slot.mp_OwnerSFX == owner)
            slot = SoundAttributes{};
}

bool IsInited()
{
    return g_bAudioInitialized;
}

// Requires both teams as well as the game, because Update walks both team pointers on the strength
// of this answer.
bool IsMatchRunning()
{
    return g_pGame != nullptr && g_pTeams[0] != nullptr && g_pTeams[1] != nullptr;
}

f32 GetAudioTimer()
{
    return g_fAudioTimer;
}

// Holds back only the delay slots. Fades, tracks, tracked sounds and emitters go on updating
// during a pause.
void SetPaused(bool paused)
{
    gbGameIsPaused = paused;
}

bool IsPaused()
{
    return gbGameIsPaused;
}

void ResetPauseStatus()
{
    gbGameIsPaused = false;
}

void ResetForNewGame()
{
    gbGameIsPaused = false;
    // Makes the next OnPlayStarts clear the emitters.
    gbStartingGame = true;
    g_bHomeTeamHasJustScored = false;
    ClearFadeData();
}

void Silence()
{
    PlatAudio::StopAllSound();
}

void Update(f32 dt)
{
    if (!g_bAudioInitialized)
        return;
    g_fAudioTimer += dt;
    UpdateFades(dt);
    g_pTrackManager->Update(dt);
    if (IsMatchRunning()) {
        AudioScriptEventMgr::Update();
        CrowdMood::Update(dt);
    }
    if (g_bWorldSFXInitialized) {
        gWorldSFX.UpdateAllTrackedSFX(dt);
        gPowerupSFX.UpdateAllTrackedSFX(dt);
        gStadGenSFX.UpdateAllTrackedSFX(dt);
        gCrowdSFX.UpdateAllTrackedSFX(dt);
    }
    if (IsMatchRunning()) {
        for (cTeam* team : g_pTeams)
            for (int i = 0; i < 5; ++i)
                if (cCharacterSFX* sfx = cCharacterSFX::Of(team->GetPlayer(i)); sfx != nullptr)
                    sfx->UpdateAllTrackedSFX(dt);
        if (cCharacterSFX* villain = g_audioServices.GetVillainSFX())
            villain->UpdateAllTrackedSFX(dt);
    }
    // Comes ahead of the emitter pass, so a sound leaving its delay slot gets its position and
    // volume in the same frame.
    if (!gbGameIsPaused)
        UpdateDelayedSFX(dt);
    UpdateListener();
    Update3DSFXEmitters();
}

// ---- Master volumes -------------------------------------------------------------------------------------------

f32 MasterVolume::GetVolume(VOLUME_GROUP group)
{
    switch (group) {
    case VG_Music:
        return gMusicVolume;
    case VG_SFX:
        return gSFXVolume;
    case VG_Voice:
        return gVoiceVolume;
    // Special sounds, like any unlisted group, are not scaled by a master volume.
    case VG_Special:
        break;
    }
    return 1.0f;
}

// ---- Effect sets ----------------------------------------------------------------------------------------------

void LoadWorldSFX()
{
    // Loading twice has no effect until UnloadWorldSFX resets the flag.
    if (g_bWorldSFXInitialized)
        return;
    gWorldSFX.Init();
    gWorldSFX.SetSFX(gpWORLDSoundPropAccessor);
    gPowerupSFX.Init();
    gPowerupSFX.SetSFX(gpPWRUPSoundPropAccessor);
    gStadGenSFX.Init();
    gStadGenSFX.SetSFX(gpSTADGENSoundPropAccessor);
    if (!AudioLoader::gbDisableCrowd) {
        gCrowdSFX.Init();
        gCrowdSFX.SetSFX(gpCROWDSoundPropAccessor);
    }
    gbGameIsPaused = false;
    g_bWorldSFXInitialized = true;
}

void UnloadWorldSFX()
{
    gWorldSFX.DeInit();
    gPowerupSFX.DeInit();
    gStadGenSFX.DeInit();
    gCrowdSFX.DeInit();
    // The pool belongs to the base class and not to one set, so it is freed after all four have
    // let go.
    cGameSFX::FreeTrackedSFXSlotPool();
    g_bWorldSFXInitialized = false;
}

bool IsWorldSFXLoaded()
{
    return g_bWorldSFXInitialized;
}

void LoadInGameSFX()
{
    // Resets the records without stopping anything; UnloadInGameSFX is the one that also removes
    // the emitters from the kit.
    ClearEmitters();
    ClearDelaySlots();
    g_bHomeTeamHasJustScored = false;
    g_fAudioTimer = 0.0f;
}

void UnloadInGameSFX()
{
    for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
        PlatAudio::RemoveEmitter(i);
        PlatAudio::InitEmitter(i);
    }
    ClearDelaySlots();
    gbStartingGame = true;
    SetListenerActive(false);
    cGameSFX::FreeTrackedSFXSlotPool();
    g_fAudioTimer = 0.0f;
}

// ---- Voices and emitters ----------------------------------------------------------------------------------------

u32 PlaySFX(const SFXStartInfo& info)
{
    return g_bAudioInitialized ? PlatAudio::PlaySFX(info) : GetSndIDError();
}

bool StopSFX(u32 voice)
{
    // Recorded ahead of the checks, so the trace also shows calls that are refused.
    zkCallTrace::Record("Audio::StopSFX", static_cast<f32>(voice));
    if (!g_bAudioInitialized)
        return false;
    // A play's result may name an emitter: its sound is stopped the way its owner stops it.
    if (PlatAudio::IsEmitterHandle(voice)) {
        SFXEmitter* emitter = PlatAudio::GetEmitterFromHandle(voice);
        if (emitter == nullptr || !PlatAudio::IsEmitterActive(emitter))
            return false;
        // An owned emitter is stopped through its owner, so that the owner's own bookkeeping can
        // follow. One without an owner is removed directly.
        if (emitter->pOwner != nullptr)
            emitter->pOwner->StopEmitter(voice, 0);
        else
            PlatAudio::RemoveEmitter(emitter);
        return true;
    }
    return PlatAudio::StopSFX(voice);
}

bool IsSFXPlaying(u32 voice)
{
    if (!g_bAudioInitialized)
        return false;
    // Voices and emitter handles share one number type, so the kind must be settled before asking
    // the kit.
    if (PlatAudio::IsEmitterHandle(voice))
        return PlatAudio::IsEmitterActive(PlatAudio::GetEmitterFromHandle(voice));
    return PlatAudio::IsSFXPlaying(voice);
}

void SetSFXVolume(u32 voice, f32 volume)
{
    PlatAudio::SetSFXVolume(voice, volume);
}

void SetSFXVolumeGroup(u32 effectId, s32 group)
{
    // The clamp comes before the narrowing: 256 would otherwise wrap to group 0.
    PlatAudio::SetSFXVolumeGroup(effectId, static_cast<u8>(std::clamp(group, 0, 255)));
}

void SetPitchBendOnSFX(u32 voice, u16 value)
{
    // Pitch bend is a 14-bit value, hence the limit of 16383.
    if (IsSFXPlaying(voice))
        PlatAudio::SetPitchBendOnSFX(voice, std::min<u16>(value, 0x3FFF));
}

void SetFilterFreqOnSFX(u32 voice, u16 value)
{
    if (IsSFXPlaying(voice))
        PlatAudio::SetFilterFreqOnSFX(voice, std::min<u16>(value, 0x3FFF));
}

void ActivateFilterOnSFX(u32 voice, bool on)
{
    // The two values sit either side of the middle of the 14-bit range. In MIDI's coarse 7-bit
    // steps they are 64 and 63, the usual border between on and off for a switch.
    if (IsSFXPlaying(voice))
        PlatAudio::SetMIDIControllerVal14Bit(voice, SND_CTRL_FILTER_SWITCH, on ? 0x2000 : 0x1FFF);
}

void SetVolGroupVolume(s32 mask, f32 volume, s32 milliseconds)
{
    // The mask is a set of bits of which only 1 and 4 are acted on: 5 sets both groups, and 2 sets
    // none.
    const u8 groups = static_cast<u8>(std::clamp(mask, 0, 255));
    const u16 time = static_cast<u16>(std::clamp(milliseconds, 0, 65535));
    if (groups & 1)
        PlatAudio::SetVolGroupVolume(1, volume, time);
    if (groups & 4)
        PlatAudio::SetVolGroupVolume(4, volume, time);
}

void SetOutputMode(PlatAudio::KitOutputType mode)
{
    PlatAudio::SetOutputMode(mode);
}

void SetListenerActive(bool active)
{
    if (active == gbListenerInit)
        return;
    if (active) {
        const zkVector3 zero{}, heading{0.0f, 0.0f, 1.0f}, up{0.0f, 1.0f, 0.0f};
        // The result is stored, so a failed add leaves the listener inactive and a later call can
        // try again.
        gbListenerInit = PlatAudio::Add3DSFXListener(&gListener, zero, zero, heading, up, 100.0f, 100.0f, 1.0f, 0.0f,
                                                     true, 343.0f);
    } else {
        PlatAudio::Remove3DSFXListener(&gListener);
        gbListenerInit = false;
    }
}

bool CreateListener(const zkVector3& position, const zkVector3& heading, const zkVector3& up)
{
    // An existing listener is kept as it is: the call reports success and ignores the new
    // placement.
    if (gbListenerInit)
        return true;
    gbListenerInit = PlatAudio::Add3DSFXListener(&gListener, position, zkVector3{}, heading, up, 100.0f, 100.0f, 1.0f,
                                                 0.0f, false, 200.0f);
    return gbListenerInit;
}

bool IsListenerActive()
{
    return gbListenerInit;
}

// ---- Playing by id, and the delay slots ---------------------------------------------------------------------------

u32 PlaySFXbyID(const SoundAttributes& a, u32 sfxId, f32 volume, f32 reverb, s32 volumeGroup)
{
    if (!g_bAudioInitialized || sfxId == 0xFFFFFFFFu)
        return GetSndIDError();
    // A delayed request is accepted but has no voice yet, so the caller gets the error value and
    // cannot tell this from a failure.
    if (a.mf_DelayTime > 0.0f) {
        AddDelayedSFX(a, sfxId, volume, reverb, a.mp_OwnerSFX);
        return GetSndIDError();
    }
    // Set on the effect id before the play, so that the new voice starts in the right group. A
    // negative group leaves the effect's setting alone.
    if (volumeGroup > -1)
        SetSFXVolumeGroup(sfxId, volumeGroup);
    SFXStartInfo info;
    info.uSFXID = sfxId;
    info.fVolume = volume;
    info.fPan = a.mf_Panning;
    info.fVolReverb = reverb;
    info.uSurroundPan = 0xFF;
    info.uPitchBend = a.mu_Pitch;
    info.uDoppler = 0x2000;
    info.bActivateFilter = a.mb_FilterOn;
    info.filterFreq = a.mu_FilterFreq;
    const u32 voice = PlatAudio::PlaySFX(info);
    if (a.mb_KeepTrack && a.mp_OwnerSFX != nullptr)
        a.mp_OwnerSFX->KeepTrack(nullptr, a, voice);
    return voice;
}

u32 AddDelayedSFX(const SoundAttributes& a, u32 sfxId, f32 volume, f32 reverb, cGameSFX* pOwner)
{
    if (!g_bAudioInitialized || sfxId == 0xFFFFFFFFu)
        return GetSndIDError();
    // The slot count doubles as "none found", which also ends the search at the first free slot.
    u32 chosen = kNumDelayedSFX;
    for (u32 i = 0; i < kNumDelayedSFX && chosen == kNumDelayedSFX; ++i)
        if (IsFree(gDelayedSFX[i]))
            chosen = i;
    if (chosen == kNumDelayedSFX) {
        tDebugPrintManager::Print(DC_SOUND, "Too many delayed sfx - finding oldest slot and killing it\n");
        chosen = 0;
        // The smallest time stamp is the oldest request. With stamps 12.0, 9.5 and 11.0 slot 1 is
        // chosen; ties go to the lower slot, and the sound that was waiting there is lost.
        for (u32 i = 1; i < kNumDelayedSFX; ++i)
            if (gDelayedSFX[i].mf_DebugTimer < gDelayedSFX[chosen].mf_DebugTimer)
                chosen = i;
    }
    SoundAttributes& slot = gDelayedSFX[chosen];
    slot = a;
    slot.mu_SfxID = sfxId;
    slot.mf_Volume = volume;
    slot.mf_VolReverb = reverb;
    // A null owner does not erase the one already named in the request.
    if (pOwner != nullptr)
        slot.mp_OwnerSFX = pOwner;
    // Zero counts as a cutoff; only a negative time means none.
    slot.mb_HasCutoff = slot.mf_CutoffTime >= 0.0f;
    // Ranks requests by age when the slots run out; it plays no part in when the sound starts.
    slot.mf_DebugTimer = IsMatchRunning() ? g_pGame->GetGameTime() : g_fAudioTimer;
    // This is the effect id and not a voice, so it cannot be used to stop the sound.
    return sfxId;
}

void RemoveDelayedSFX(u32 slot)
{
    if (slot < kNumDelayedSFX)
        gDelayedSFX[slot] = SoundAttributes{};
}

// Both type and owner must match, and the first such slot is returned. The index is valid only
// until that slot is played, removed or reused.
s32 IsDelayedCharSFX(u32 type, const cGameSFX* pOwner)
{
    for (u32 i = 0; i < kNumDelayedSFX; ++i)
        if (!IsFree(gDelayedSFX[i]) && gDelayedSFX[i].mu_Type == type && gDelayedSFX[i].mp_OwnerSFX == pOwner)
            return static_cast<s32>(i);
    return -1;
}

// Points into the pool itself, so the contents change when the slot does, and a free slot is
// returned like any other.
const SoundAttributes* GetDelayedSFX(u32 slot)
{
    return slot < kNumDelayedSFX ? &gDelayedSFX[slot] : nullptr;
}

// ---- Emitters at the start of play ---------------------------------------------------------------------------------

void RemoveAllEmitters()
{
    for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
        // The kit lets go of the sound before its record is wiped.
        PlatAudio::RemoveEmitter(i);
        PlatAudio::InitEmitter(i);
    }
}

void OnPlayStarts()
{
    g_bHomeTeamHasJustScored = false;
    // Only the first start of play after a reset clears the emitters; later ones leave running
    // sounds alone.
    if (gbStartingGame) {
        RemoveAllEmitters();
        gbStartingGame = false;
    }
}

} // namespace Audio
