// The base of every effect player: a table of sound types bound to generated sound property tables, a Play that
// turns a request into a 2D voice, a one-shot positional sound or a tracked 3D emitter, and the player's tracked
// sounds (play sets), looked at every frame, stopped by type, and filtered or pitched as a group.
#pragma once

#include "engine/global/src/core/zkSlotPool.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/audio/SoundAttributes.h"
#include "global/src/audio/SoundIDs.h"

#include <cstddef>
#include <vector>

class SoundPropAccessor;
struct SoundProperties;
class cGameSFX;

// One sound type of a player and the property row it is bound to.
struct SoundStrToIDNode {
    u32 typeID = 0xFFFFFFFFu;      // -1 while unbound (character players)
    const char* typeStr = nullptr;
    const char* kitStr = nullptr;  // the row's kit define
    u32 kitID = 0xFFFFFFFFu;       // the kit's effect id of that define, -1 when the kit has none
    f32 fVolume = 100.0f;
    f32 fDelay = -1.0f;
    f32 fVolReverb = 100.0f;
    s32 volGrp = -1;               // the kit's volume group, -1 none
    s32 sfxPriority = 0;           // 0 none; smaller positive numbers win
    u32 uHashVal = 0;
    const SoundPropAccessor* pSoundPropAccessor = nullptr;
    bool bSoundPropTableReloaded = false;
    const SoundProperties* pSoundProp = nullptr;
    cGameSFX* pOwner = nullptr;
};

// One tracked sound of a player, taken from a pool that every player shares (40 slots, then blocks of 16).
struct SFXPlaySet {
    u32 type = 0xFFFFFFFFu;  // all ones once released
    u32 voiceID = 0xFFFFFFFFu;
    bool bIs3D = false;
    SFXEmitter* emitter = nullptr;
    u32 emitterHandle = 0;   // the emitter's handle: it stops naming the slot once another sound takes it
    f32 delay = -1.0f;       // the request's delay, -1 none
    f32 timeStamp = 0.0f;    // audio time when played
    u32 sfxPriority = 0;
    s32 groupPriority = -1;

    // Null when the pool cannot grow.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p);
    // Never destroyed: the global players (gWorldSFX, ...) free their sets into it from their destructors, which
    // may run after the statics of this file are gone.
    static SlotPool<SFXPlaySet>& m_TrackedSFXSlotPool;
};

class cGameSFX {
public:
    cGameSFX() = default;
    cGameSFX(const cGameSFX&) = delete;
    cGameSFX& operator=(const cGameSFX&) = delete;
    virtual ~cGameSFX();
    virtual void Init();
    // Stops every tracked sound and forgets the bindings and the group filter.
    virtual void DeInit();
    // Binds the rows of a table to the types they name; types the table does not name keep their binding, so a
    // second table (a stadium's or a surface's) overrides only its own types.
    virtual void SetSFX(const SoundPropAccessor* pAccessor);
    // A voice, an emitter handle (mf_ReturnEmitterOnPlay), the effect id of a delayed request, or -1.
    virtual u32 Play(const Audio::SoundAttributes& request);
    virtual Audio::eClassType GetClassType() const { return meClassType; }

    // Tracks a sound the player started; null for a 3D sound that is not continuous.
    SFXPlaySet* KeepTrack(SFXEmitter* pEmitter, const Audio::SoundAttributes& request, u32 voice);
    void UpdateAllTrackedSFX(f32 dt);
    // SFX_STOP_FIRST stops the most recent instance, SFX_STOP_OLDEST the earliest, SFX_STOP_ALL every one.
    void Stop(u32 type, eSFXStopFlag flag = SFX_STOP_FIRST);
    // Stops the emitter a handle names (type 0: whatever it plays); a stale handle or another type is ignored.
    void StopEmitter(u32 emitterHandle, u32 type);
    void StopTrackedSFX(SFXPlaySet* pSet);
    void StopPlayingAllTrackedSFX();
    // The most recent tracked sound of the type (its set to *ppSet when given).
    bool IsKeepingTrackOf(u32 type, SFXPlaySet** ppSet) const;
    f32 GetSFXVol(u32 type) const;
    f32 GetSFXVolReverb(u32 type) const;
    // The record of a type; null outside the enumeration or before Init.
    const SoundStrToIDNode* GetTypeRecord(u32 type) const;
    void SetFilterFreqOnAllTrackedSFX(u16 value);
    void ActivateFilterOnAllTrackedSFX(bool on);
    static void FreeTrackedSFXSlotPool();

    bool IsInited() const { return mbInited; }
    u32 GetNumTrackedSFX() const { return static_cast<u32>(mpCurPlaySet.size()); }
    bool IsGroupFilterOn() const { return mbGroupFilterOn; }
    u16 GetGroupFilterFreq() const { return muGroupFilterFreq; }

protected:
    // Plays a request the derived player has completed (class, group, position source).
    u32 PlayRequest(Audio::SoundAttributes& a);

    bool mbInited = false;
    u32 mNumSFX = 0;
    u32 mNumSFXTypes = 0;
    SoundStrToIDNode* mpSFX = nullptr;      // mNumSFXTypes records, owned by the derived player
    std::vector<SFXPlaySet*> mpCurPlaySet;  // newest first
    f32 mfTrackedSFXCheckInterval = 0.0f;
    const char* const* mpSoundStrTable = nullptr;
    Audio::eClassType meClassType = Audio::GAME;
    bool mbGroupFilterOn = false;
    u16 muGroupFilterFreq = 0;
    u16 muGroupPitch = 0x2000;

private:
    // Whether a set still sounds (a 3D set's voice is refreshed from its emitter).
    bool IsSounding(SFXPlaySet* pSet) const;
    // False while a sounding set's type priority lies in (0, priority); otherwise finished 2D sets are released.
    bool PassesPriority(s32 priority);
    // The emitter of a 3D set while its handle still names it.
    static SFXEmitter* LiveEmitter(const SFXPlaySet* pSet);
    void DropReleased();
    bool IsVoiceGroup(u32 type) const;
};
