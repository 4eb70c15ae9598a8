// The effect player base: binding, playing, tracking and stopping.
#include "global/src/audio/GameSFX.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/physics/PhysicsObject.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/SoundPropAccessor.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns requests for a sound type into playing sounds and keeps records of those that must be
// followed or stopped later. SetSFX binds kit effects to the type table, and PlayRequest reads
// that table to fill in volume, reverb, group and priority before it queues the sound, plays it in
// 2D or starts a 3D emitter. Tracked sounds live in mpCurPlaySet, newest first, and
// UpdateAllTrackedSFX lets go of those that have ended. A set is released by giving it the type
// kReleased, and DropReleased deletes it afterwards, so loops over the list can release sets as
// they go. Init must run before anything can play.
constexpr u32 kReleased = 0xFFFFFFFFu;
constexpr u32 kNoEffect = 0xFFFFFFFFu;
constexpr f32 kRepeatThreshold = 0.01f;  // seconds between two instances of a type under the repeat filter
constexpr f32 kDelayedExpiry = 15.0f;    // seconds a delayed set is kept past its due time
constexpr f32 kEmitterGrace = 0.1f;      // seconds an inactive emitter's set is kept after it started
constexpr s32 kVoiceGroup = 4;           // the kit group of character voices: pitched, never filtered

// Resets an emitter slot of the pool.
void ResetEmitter(const SFXEmitter* pEmitter)
{
    const u32 handle = PlatAudio::GetEmitterHandle(pEmitter);
    // Only the low seven bits of the handle go on as the slot: 0x183 resets slot 3.
    if (handle != 0)
        PlatAudio::InitEmitter(handle & 0x7Fu);
}

// Where a request's position source is now, and how fast it moves.
void SourceOf(const Audio::SoundAttributes& a, zkVector3* pPosition, zkVector3* pDirection)
{
    *pPosition = zkVector3{};
    *pDirection = zkVector3{};
    // Both vectors are zero by now, so a null object or pointer, or NONE, leaves the source at the
    // origin and at rest.
    switch (a.posUpdateMethod) {
    case PHYSOBJ:
        if (a.mp_PhysObj != nullptr) {
            a.mp_PhysObj->GetPosition(pPosition);
            a.mp_PhysObj->GetLinearVelocity(pDirection);
        }
        break;
    case PTRS_TO_VECTORS:
        if (a.pos.pVec != nullptr)
            *pPosition = *a.pos.pVec;
        if (a.dir.pVec != nullptr)
            *pDirection = *a.dir.pVec;
        break;
    case VECTORS:
        *pPosition = a.pos.vec;
        *pDirection = a.dir.vec;
        break;
    case NONE:
        break;
    }
}

} // namespace

// The pool is made on the heap and not deleted here, so sets deleted during static destruction
// still have a pool to go back to.
SlotPool<SFXPlaySet>& SFXPlaySet::m_TrackedSFXSlotPool = *new SlotPool<SFXPlaySet>(40, 16);

// Being noexcept, it may return null; the new expression then skips the constructor and yields
// null, which KeepTrack checks for.
void* SFXPlaySet::operator new(std::size_t) noexcept
{
    return m_TrackedSFXSlotPool.Allocate();
}

void SFXPlaySet::operator delete(void* p)
{
    if (p != nullptr)
        m_TrackedSFXSlotPool.Free(p);
}

cGameSFX::~cGameSFX()
{
    // Frees the records without stopping their sounds; DeInit is the call that stops them.
    for (SFXPlaySet* set : mpCurPlaySet)
        delete set;
    Audio::ForgetOwner(this);
}

void cGameSFX::Init()
{
    mbInited = true;
}

void cGameSFX::DeInit()
{
    // Must come before the clean-up below, as the sets hold the voices, emitters and delays needed
    // to stop the sounds.
    StopPlayingAllTrackedSFX();
    for (SFXPlaySet* set : mpCurPlaySet)
        delete set;
    mpCurPlaySet.clear();
    Audio::ForgetOwner(this);
    mpSFX = nullptr;
    mpSoundStrTable = nullptr;
    mNumSFX = 0;
    mbGroupFilterOn = false;
    muGroupFilterFreq = 0;
    muGroupPitch = 0x2000;
    mbInited = false;
}

void cGameSFX::SetSFX(const SoundPropAccessor* pAccessor)
{
    if (!mbInited)
        tDebugPrintManager::Print(DC_SOUND, "Error: cGameSFX::SetSFX(): Sound class not initialized\n");
    if (pAccessor == nullptr || mpSFX == nullptr || mpSoundStrTable == nullptr)
        return;
    const u32 rows = pAccessor->GetNumSFX();
    // Adds up over calls, so several accessors can be bound in turn: 30 rows and then 12 give 42.
    // It counts rows, not the types that found a match.
    mNumSFX += rows;
    // Type 0 is not bound. For the other types the first row with the same name wins, and a type
    // without a row keeps what an earlier call gave it.
    for (u32 t = 1; t < mNumSFXTypes; ++t) {
        for (u32 r = 0; r < rows; ++r) {
            const SoundProperties* row = pAccessor->GetSoundProperty(r);
            if (row == nullptr || row->typeStr == nullptr || std::strcmp(row->typeStr, mpSoundStrTable[t]) != 0)
                continue;
            SoundStrToIDNode& node = mpSFX[t];
            if (meClassType == Audio::CHAR) {
                node.typeID = t;
                node.typeStr = mpSoundStrTable[t];
            }
            node.kitStr = row->kitStr;
            // The name is resolved to an ID here, so playing needs no string lookup.
            node.kitID = AudioLoader::GetSFXIDFromStr(row->kitStr);
            node.fVolume = row->fVolume;
            node.fDelay = row->fDelay;
            node.fVolReverb = row->fVolReverb;
            node.volGrp = row->volumeGroup;
            node.sfxPriority = row->priority;
            node.pSoundPropAccessor = pAccessor;
            node.pSoundProp = row;
            node.pOwner = this;
            break;
        }
    }
}

// Gives null before a table is set and for a type out of range, so callers need a fallback for
// types without a record.
const SoundStrToIDNode* cGameSFX::GetTypeRecord(u32 type) const
{
    return mpSFX != nullptr && type < mNumSFXTypes ? &mpSFX[type] : nullptr;
}

bool cGameSFX::IsVoiceGroup(u32 type) const
{
    const SoundStrToIDNode* node = GetTypeRecord(type);
    return node != nullptr && node->volGrp == kVoiceGroup;
}

SFXEmitter* cGameSFX::LiveEmitter(const SFXPlaySet* pSet)
{
    // Goes through the stored handle rather than the stored pointer, because the slot may have
    // passed to another sound. Callers must expect null.
    return pSet->emitter != nullptr ? PlatAudio::GetEmitterFromHandle(pSet->emitterHandle) : nullptr;
}

bool cGameSFX::IsSounding(SFXPlaySet* pSet) const
{
    if (pSet->bIs3D) {
        SFXEmitter* emitter = LiveEmitter(pSet);
        if (!PlatAudio::IsEmitterActive(emitter))
            return false;
        // An emitter's voice is read afresh here. The filter methods call this first and then use
        // voiceID, so the refresh must stay.
        pSet->voiceID = PlatAudio::GetEmitterVoiceID(emitter);
        return true;
    }
    return pSet->voiceID != PlatAudio::GetSndIDError() && PlatAudio::IsSFXPlaying(pSet->voiceID);
}

void cGameSFX::DropReleased()
{
    // The predicate deletes the set as it reports it. That works because remove_if calls it
    // exactly once per element, and the leftover pointers are erased without being read.
    const auto released = [](SFXPlaySet* set) {
        if (set->type != kReleased)
            return false;
        delete set;
        return true;
    };
    mpCurPlaySet.erase(std::remove_if(mpCurPlaySet.begin(), mpCurPlaySet.end(), released), mpCurPlaySet.end());
}

// A smaller positive number is more important. A request with priority 5 is refused while a
// tracked sound of priority 3 is sounding, but passes beside one of 5 or 7, or one of 0, which
// never blocks. A pass can delete sets, so hold no set pointer across this call.
bool cGameSFX::PassesPriority(s32 priority)
{
    for (SFXPlaySet* set : mpCurPlaySet) {
        if (set->type == kReleased)
            continue;
        const SoundStrToIDNode* node = GetTypeRecord(set->type);
        const s32 p = node != nullptr ? node->sfxPriority : 0;
        if (p > 0 && p < priority && IsSounding(set))
            return false;
    }
    // Room is made by letting go of the 2D sounds that have ended; 3D sets stay (every set carries priority 0).
    for (SFXPlaySet* set : mpCurPlaySet)
        if (set->type != kReleased && !set->bIs3D &&
            (set->voiceID == PlatAudio::GetSndIDError() || !PlatAudio::IsSFXPlaying(set->voiceID)))
            set->type = kReleased;
    DropReleased();
    return true;
}

u32 cGameSFX::Play(const Audio::SoundAttributes& request)
{
    // PlayRequest writes the priority, owner, effect ID and filter or pitch into the request, so
    // it works on a copy and the caller's stays as it was.
    Audio::SoundAttributes a = request;
    return PlayRequest(a);
}

u32 cGameSFX::PlayRequest(Audio::SoundAttributes& a)
{
    const u32 error = PlatAudio::GetSndIDError();
    if (!Audio::IsInited() || !mbInited)
        return error;
    const SoundStrToIDNode* node = GetTypeRecord(a.mu_Type);
    const f32 now = Audio::GetAudioTimer();

    if (a.mb_NoPhasingFilter) {
        // New sets go in at the front, so the first match is the latest instance and the search
        // ends there. With one started at 12.000 s, a request at 12.005 is refused and one at
        // 12.020 goes on. Untracked sounds are not seen here.
        for (SFXPlaySet* set : mpCurPlaySet) {
            if (set->type != a.mu_Type || !(set->delay >= 0.0f || IsSounding(set)))
                continue;
            if (now - set->timeStamp < kRepeatThreshold) {
                tDebugPrintManager::Print(DC_SOUND,
                    "SFX Repeat Filter prevented a duplicate instance of type %d playing at %0.2f\n", a.mu_Type, now);
                tDebugPrintManager::Print(DC_SOUND,
                    "Last instance of type %d played at %0.2f. Threshold time is %0.2f\n", a.mu_Type, set->timeStamp,
                    kRepeatThreshold);
                return error;
            }
            break;
        }
    }

    const u32 sfxId = node != nullptr ? node->kitID : kNoEffect;
    // A volume of exactly 100 asks for the record's own, and the adjustment is added after that
    // choice: a record at 90 with an adjustment of -10 plays at 80. Without a record the 100
    // itself is used. Reverb follows the same rule, without an adjustment.
    const f32 volume = (a.mf_Volume == 100.0f && node != nullptr ? node->fVolume : a.mf_Volume) + a.mf_VolAdjustment;
    const f32 reverb = a.mf_VolReverb == 100.0f && node != nullptr ? node->fVolReverb : a.mf_VolReverb;
    const s32 group = node != nullptr ? node->volGrp : -1;
    if (group > -1 && sfxId != kNoEffect)
        Audio::SetSFXVolumeGroup(sfxId, group);

    // The caller's group priority is tested before the type's own. Here 0 is tested too and only a
    // negative value skips the check, while a type priority of 0 skips its check below.
    if (a.mi_GroupPriority >= 0 && !PassesPriority(a.mi_GroupPriority))
        return error;
    a.mi_SFXPriority = node != nullptr ? node->sfxPriority : 0;
    if (a.mi_SFXPriority > 0 && !PassesPriority(a.mi_SFXPriority))
        return error;

    a.mp_OwnerSFX = this;
    a.mu_SfxID = sfxId;
    const bool voiceGroup = group == kVoiceGroup;
    if (voiceGroup) {
        a.mu_Pitch = muGroupPitch;
    } else {
        a.mb_FilterOn = mbGroupFilterOn;
        a.mu_FilterFreq = muGroupFilterFreq;
    }

    // Only -1 means play now; a delay of 0 still goes through the queue. The tracked set gets no
    // emitter and the error voice, and its delay marks it as waiting.
    if (a.mf_DelayTime != -1.0f) {
        const u32 result = Audio::AddDelayedSFX(a, sfxId, volume, reverb, this);
        if (result != error && a.mb_KeepTrack)
            KeepTrack(nullptr, a, error);
        return result;
    }
    if (!a.mb_Is3D)
        return Audio::PlaySFXbyID(a, sfxId, volume, reverb, group);

    // A type without a kit effect plays nothing, and takes no emitter from another sound.
    if (sfxId == kNoEffect)
        return error;
    zkVector3 position, direction;
    SourceOf(a, &position, &direction);
    SFXEmitter* emitter = nullptr;
    // Only a continuously updated sound reserves an emitter here, which carries the source itself
    // so that it can be followed. Other 3D sounds pass a null emitter and just the position and
    // direction taken above.
    if (a.mb_Update3DContinuously) {
        emitter = PlatAudio::GetFreeEmitter(nullptr);
        if (emitter == nullptr)
            return error;
        emitter->pPhysObj = a.mp_PhysObj;
        emitter->pos = a.pos;
        emitter->dir = a.dir;
        emitter->posUpdateMethod = a.posUpdateMethod;
        emitter->soundType = a.mu_Type;
        emitter->pOwner = this;
    }
    EmitterStartInfo info;
    info.pSFXEmitter = emitter;
    info.uSFXID = sfxId;
    info.groupID = static_cast<u32>(a.mi_EmitterGroup);
    info.position = position;
    info.direction = direction;
    info.maxVol = volume;
    info.fVolReverb = reverb;
    info.bContinuous = a.mb_Update3DContinuously;
    if (voiceGroup) {
        info.pitch = a.mu_Pitch;
    } else {
        info.bActivateFilter = a.mb_FilterOn;
        info.filterFreq = a.mu_FilterFreq;
    }
    const u32 voice = PlatAudio::Add3DSFXEmitter(info);
    if (emitter != nullptr)
        emitter->fTimeStamp = now;
    if (a.mb_KeepTrack)
        KeepTrack(emitter, a, voice);
    // The caller gets the emitter's handle instead of a voice, which is what StopEmitter takes.
    if (emitter != nullptr && a.mf_ReturnEmitterOnPlay)
        return PlatAudio::GetEmitterHandle(emitter);
    return voice;
}

SFXPlaySet* cGameSFX::KeepTrack(SFXEmitter* pEmitter, const Audio::SoundAttributes& a, u32 voice)
{
    // A 3D sound that isn't updated continuously has no emitter to follow, so it gets no set.
    if (a.mb_Is3D && !a.mb_Update3DContinuously)
        return nullptr;
    SFXPlaySet* set = new SFXPlaySet;
    if (set == nullptr)
        return nullptr;
    set->type = a.mu_Type;
    // When the caller was given a handle, the voice is left at the error value; IsSounding and the
    // update fill it in from the emitter.
    set->voiceID = a.mf_ReturnEmitterOnPlay ? PlatAudio::GetSndIDError() : voice;
    set->delay = a.mf_DelayTime;
    set->bIs3D = a.mb_Is3D;
    set->timeStamp = Audio::GetAudioTimer();
    if (pEmitter != nullptr && a.mf_DelayTime == -1.0f) {
        set->emitter = pEmitter;
        set->emitterHandle = PlatAudio::GetEmitterHandle(pEmitter);
        pEmitter->bKeepTrack = true;
    }
    // Newest first is an order the repeat filter and SFX_STOP_FIRST rely on.
    mpCurPlaySet.insert(mpCurPlaySet.begin(), set);
    return set;
}

void cGameSFX::UpdateAllTrackedSFX(f32)
{
    const f32 now = Audio::GetAudioTimer();
    const bool match = Audio::IsMatchRunning();
    for (SFXPlaySet* set : mpCurPlaySet) {
        if (set->type == kReleased)
            continue;
        // A set that still has a delay is not checked for a voice. One made at 10 s with a delay
        // of 2 s is let go after 27 s, unless it is stopped before.
        if (set->delay >= 0.0f) {
            if (now > set->timeStamp + set->delay + kDelayedExpiry)
                set->type = kReleased;
            continue;
        }
        if (set->bIs3D && set->emitter != nullptr) {
            SFXEmitter* emitter = LiveEmitter(set);
            // An inactive emitter isn't taken as ended straight away: a set made at 5.00 s is kept
            // until about 5.10 s, so a sound that has yet to become active isn't dropped.
            if (PlatAudio::IsEmitterActive(emitter)) {
                set->voiceID = PlatAudio::GetEmitterVoiceID(emitter);
                // Pitch or filter is sent again on each update, so a change of the group values
                // reaches sounds already playing. With the filter off, voices go back to 0x2000.
                if (match) {
                    if (IsVoiceGroup(set->type))
                        PlatAudio::SetPitchBendOnSFX(set->voiceID, mbGroupFilterOn ? muGroupPitch : 0x2000);
                    else if (mbGroupFilterOn)
                        PlatAudio::SetFilterFreqOnSFX(set->voiceID, muGroupFilterFreq);
                }
            } else if (now - set->timeStamp >= kEmitterGrace) {
                // A slot another sound has taken since is left to that sound.
                if (emitter != nullptr)
                    ResetEmitter(emitter);
                set->type = kReleased;
            }
            continue;
        }
        if (!set->bIs3D && set->voiceID != PlatAudio::GetSndIDError()) {
            if (!PlatAudio::IsSFXPlaying(set->voiceID))
                set->type = kReleased;
            continue;
        }
        // Neither waiting nor tied to an emitter or voice, the set could never be seen to end, so
        // it is released here.
        tDebugPrintManager::Print(DC_SOUND, "Could not get valid emitter or voice ID to check sound type %d\n",
                                  set->type);
        set->type = kReleased;
    }
    DropReleased();
}

// Marks the set but does not delete it, so it can be called inside a loop over the list; the
// caller runs DropReleased afterwards.
void cGameSFX::StopTrackedSFX(SFXPlaySet* pSet)
{
    if (pSet->delay >= 0.0f) {
        // The queue is searched by type and owner. A negative slot means nothing is waiting there,
        // and only the set is released.
        const s32 slot = Audio::IsDelayedCharSFX(pSet->type, this);
        if (slot >= 0)
            Audio::RemoveDelayedSFX(static_cast<u32>(slot));
    } else if (pSet->bIs3D && pSet->emitter != nullptr) {
        if (SFXEmitter* emitter = LiveEmitter(pSet)) {
            // Once the kit has let go of it the slot is free again (a slot left stopping would never be).
            emitter->bIsStopping = true;
            if (PlatAudio::RemoveEmitter(emitter) || !PlatAudio::IsEmitterActive(emitter))
                ResetEmitter(emitter);
        }
    } else if (pSet->voiceID != PlatAudio::GetSndIDError()) {
        PlatAudio::StopSFX(pSet->voiceID);
    } else {
        tDebugPrintManager::Print(DC_SOUND, "Could not get valid emitter or voice ID to stop sound type %d\n",
                                  pSet->type);
    }
    pSet->type = kReleased;
}

void cGameSFX::Stop(u32 type, eSFXStopFlag flag)
{
    SFXPlaySet* chosen = nullptr;
    for (SFXPlaySet* set : mpCurPlaySet) {
        if (set->type != type)
            continue;
        if (flag == SFX_STOP_ALL) {
            // SFX_STOP_FIRST takes the newest set, as the list runs from new to old. Flags other
            // than that and SFX_STOP_ALL take the one with the smallest time stamp, and on a tie
            // the one nearer the front.
            StopTrackedSFX(set);
        } else if (flag == SFX_STOP_FIRST) {
            chosen = set;
            break;
        } else if (chosen == nullptr || set->timeStamp < chosen->timeStamp) {
            chosen = set;
        }
    }
    if (chosen != nullptr)
        StopTrackedSFX(chosen);
    DropReleased();
}

void cGameSFX::StopEmitter(u32 emitterHandle, u32 type)
{
    SFXEmitter* emitter = PlatAudio::GetEmitterFromHandle(emitterHandle);
    if (emitter == nullptr)
        return;
    // Type 0 stops the emitter whatever it plays; any other type must match, so a handle can't
    // stop a different kind of sound.
    if (type != 0 && type != emitter->soundType) {
        tDebugPrintManager::Print(DC_SOUND, "cGameSFX::StopEmitter(): types don't match!\n");
        return;
    }
    // A tracked set for this emitter stays in the list until UpdateAllTrackedSFX finds the emitter
    // inactive.
    emitter->bIsStopping = true;
    if (PlatAudio::RemoveEmitter(emitter))
        ResetEmitter(emitter);
}

void cGameSFX::StopPlayingAllTrackedSFX()
{
    zkCallTrace::Record("cGameSFX::StopPlayingAllTrackedSFX");
    for (SFXPlaySet* set : mpCurPlaySet)
        if (set->type != kReleased)
            StopTrackedSFX(set);
    DropReleased();
}

bool cGameSFX::IsKeepingTrackOf(u32 type, SFXPlaySet** ppSet) const
{
    // Finds the newest set of the type, waiting ones included. The pointer handed out is good only
    // until the set is released and dropped, so don't store it.
    for (SFXPlaySet* set : mpCurPlaySet)
        if (set->type == type) {
            if (ppSet != nullptr)
                *ppSet = set;
            return true;
        }
    if (ppSet != nullptr)
        *ppSet = nullptr;
    return false;
}

f32 cGameSFX::GetSFXVol(u32 type) const
{
    const SoundStrToIDNode* node = GetTypeRecord(type);
    // The fallback of 100 is the same value PlayRequest reads as "use the record's volume".
    return node != nullptr ? node->fVolume : 100.0f;
}

f32 cGameSFX::GetSFXVolReverb(u32 type) const
{
    const SoundStrToIDNode* node = GetTypeRecord(type);
    return node != nullptr ? node->fVolReverb : 100.0f;
}

void cGameSFX::SetFilterFreqOnAllTrackedSFX(u16 value)
{
    // Keeps the value within 14 bits: 0x5000 becomes 0x3FFF. It is also stored below for sounds
    // started later, even if nothing is sounding now.
    value = std::min<u16>(value, 0x3FFF);
    for (SFXPlaySet* set : mpCurPlaySet)
        if (set->type != kReleased && !IsVoiceGroup(set->type) && IsSounding(set))
            PlatAudio::SetFilterFreqOnSFX(set->voiceID, value);
    muGroupFilterFreq = value;
}

void cGameSFX::ActivateFilterOnAllTrackedSFX(bool on)
{
    for (SFXPlaySet* set : mpCurPlaySet) {
        if (set->type == kReleased || !IsSounding(set))
            continue;
        // The upper seven bits of the 14-bit value are 64 for on and 63 for off, the two sides of
        // a MIDI switch's threshold.
        PlatAudio::SetMIDIControllerVal14Bit(set->voiceID, SND_CTRL_FILTER_SWITCH, on ? 0x2000 : 0x1FFF);
        if (SFXEmitter* emitter = set->bIs3D ? LiveEmitter(set) : nullptr)
            emitter->bIsFilterOn = on;
        if (!on && IsVoiceGroup(set->type))
            PlatAudio::SetPitchBendOnSFX(set->voiceID, 0x2000);
    }
    // Later plays and updates read this flag. Switching off resets the pitch but keeps the filter
    // frequency for the next time.
    mbGroupFilterOn = on;
    if (!on)
        muGroupPitch = 0x2000;
}

void cGameSFX::FreeTrackedSFXSlotPool()
{
    // The pool is static and shared by all cGameSFX objects, so blocks holding another player's
    // sets must stay.
    SFXPlaySet::m_TrackedSFXSlotPool.FreeEmptyBlocks();
}
