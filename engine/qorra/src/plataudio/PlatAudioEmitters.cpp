// Platform audio: the pool of 64 3D emitters, taken over oldest first when every one is busy, and their handles.
#include "engine/qorra/src/plataudio/PlatAudio_local.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"

#include <cstddef>
#include <functional>

namespace PlatAudio {
namespace {

// Hands out pool slots, starts and moves 3D sounds on them, and turns slots into handles that can
// be checked later. A caller usually takes a slot from GetFreeEmitter, passes it to
// Add3DSFXEmitter and may keep its handle; the next reset of the slot makes that handle stale.
// Each slot owns the controller list made when its sound starts, and the list is freed on reset or
// on the next start. Whether a slot is busy is asked of the kit, not stored here, apart from the
// flag for a stop under way.
SFXEmitter gEmitters[kNumEmitters];
// Bumped whenever a slot is reset, so a handle of an earlier use stops naming the slot. 24 bits.
u32 s_serials[kNumEmitters];

// An emitter's controller list: the list and its entries in one block.
struct ControllerList {
    SND_PARAMETER_INFO info;
    SND_PARAMETER entries[kMaxControllers];
};
// zkFree is given the address of info, so info has to sit at the very start of the block that
// zkMalloc returned.
static_assert(offsetof(ControllerList, info) == 0, "the list's address is the block's");

void FreeControllerList(SFXEmitter& e)
{
    zkFree(e.pMIDIControllerInfo);
    e.pMIDIControllerInfo = nullptr;
}

// std::less orders pointers even when they do not belong to the same array, which plain < does not
// promise. Anything outside the pool, null included, gives -1.
s32 IndexOf(const SFXEmitter* p)
{
    const std::less<const SFXEmitter*> before;
    if (p == nullptr || before(p, gEmitters) || !before(p, gEmitters + kNumEmitters))
        return -1;
    return static_cast<s32>(p - gEmitters);
}

// The emitter and its voice are both checked, as either may still be live. A slot being stopped
// stays taken until its flag is cleared, even if the kit has finished with it.
bool IsFree(SFXEmitter& e)
{
    return !sndCheckEmitter(&e.emitter) && sndFXCheck(sndEmitterVoiceID(&e.emitter)) == SND_ID_ERROR &&
           !e.bIsStopping;
}

} // namespace

void InitEmitter(u32 index)
{
    if (index >= kNumEmitters)
        return;
    SFXEmitter& e = gEmitters[index];
    FreeControllerList(e);
    // The kit's record is carried over the reset, because the kit is not told about it and its
    // record must not be wiped from here.
    const SND_EMITTER kitRecord = e.emitter;
    e = SFXEmitter{};
    e.emitter = kitRecord;
    // Wraps from 0xFFFFFF to 0, so the serial still fits above the low byte of a handle.
    s_serials[index] = (s_serials[index] + 1) & 0xFFFFFFu;
}

bool RemoveEmitter(u32 index)
{
    return index < kNumEmitters && sndRemoveEmitter(&gEmitters[index].emitter);
}

bool RemoveEmitter(SFXEmitter* pEmitter)
{
    return pEmitter != nullptr && sndRemoveEmitter(&pEmitter->emitter);
}

SFXEmitter* GetSFXEmitter(u32 index)
{
    return index < kNumEmitters ? &gEmitters[index] : nullptr;
}

// Nothing marks the slot as taken, so a caller that asks again before starting a sound on it may
// get the same one.
SFXEmitter* GetFreeEmitter(u32* pIndex)
{
    u32 chosen = kNumEmitters;
    for (u32 i = 0; i < kNumEmitters && chosen == kNumEmitters; ++i)
        if (IsFree(gEmitters[i]))
            chosen = i;
    if (chosen == kNumEmitters) {
        chosen = 0;
        for (u32 i = 1; i < kNumEmitters; ++i)
            if (gEmitters[i].fTimeStamp < gEmitters[chosen].fTimeStamp)
                chosen = i;
        tDebugPrintManager::Print(DC_SOUND, "Audio::GetFreeEmitter(): Ran out of free emitters, killing oldest one...\n");
    }
    // The kit lets go first, since InitEmitter frees the controller list that was given to it.
    sndRemoveEmitter(&gEmitters[chosen].emitter);
    InitEmitter(chosen);
    if (pIndex != nullptr)
        *pIndex = chosen;
    return &gEmitters[chosen];
}

SND_VOICEID GetEmitterVoiceID(SFXEmitter* pEmitter)
{
    return pEmitter != nullptr ? sndEmitterVoiceID(&pEmitter->emitter) : SND_ID_ERROR;
}

bool IsEmitterActive(SFXEmitter* pEmitter)
{
    return pEmitter != nullptr && sndCheckEmitter(&pEmitter->emitter);
}

SND_VOICEID Add3DSFXEmitter(const EmitterStartInfo& info)
{
    SFXEmitter* e = info.pSFXEmitter;
    u32 flags = 0;
    if (e != nullptr)
        flags = (info.bContinuous ? SND_EMITTER_CONTINUOUS : 0u) | (info.bRestartable ? SND_EMITTER_RESTARTABLE : 0u) |
                (info.bPausable ? SND_EMITTER_PAUSABLE : 0u) | (info.bUseDoppler ? SND_EMITTER_DOPPLER : 0u) |
                SND_EMITTER_ALWAYS;
    SND_PARAMETER params[kMaxControllers];
    // BuildControllerList fills params and returns how many entries it wrote.
    SND_PARAMETER_INFO callList{BuildControllerList(info.fVolReverb, info.pitch, info.bActivateFilter, info.filterFreq,
                                                    params),
                                params};
    const SND_PARAMETER_INFO* pList = &callList;
    // Without a pool slot the sound is a one-shot: the kit ends its emitter with its voice.
    SND_EMITTER oneShot;
    SND_EMITTER* pKitEmitter = &oneShot;
    if (e != nullptr) {
        pKitEmitter = &e->emitter;
        if (info.bActivateFilter)
            e->bIsFilterOn = true;
        // A slot started again without a reset still owns its previous list, which would otherwise
        // be lost.
        FreeControllerList(*e);
        if (callList.mCount != 0) {
            // params ends with this call, so a slot gets its own copy, with the list pointing at
            // the entries in the same block.
            auto* kept = static_cast<ControllerList*>(zkMalloc(sizeof(ControllerList), alignof(ControllerList)));
            for (u32 i = 0; i < callList.mCount; ++i)
                kept->entries[i] = params[i];
            kept->info = {callList.mCount, kept->entries};
            e->pMIDIControllerInfo = &kept->info;
            pList = e->pMIDIControllerInfo;
        }
    }
    const SND_FVECTOR pos = KitVector(info.position), dir = KitVector(info.direction);
    // Checked before narrowing to 16 bits: 0x10005 would otherwise play effect 5. The default of
    // all ones becomes SND_FX_NONE.
    const SND_FXID fx = info.uSFXID <= 0xFFFFu ? static_cast<SND_FXID>(info.uSFXID) : SND_FX_NONE;
    return sndAddEmitter2StudioPara(pKitEmitter, &pos, &dir, info.maxDist, info.comp, flags, fx, To7Bit(info.maxVol),
                                    To7Bit(info.minVol), 0, pList);
}

void Update3DSFXEmitter(SFXEmitter* pEmitter, const zkVector3& position, const zkVector3& direction, f32 volume)
{
    if (pEmitter == nullptr)
        return;
    const SND_FVECTOR pos = KitVector(position), dir = KitVector(direction);
    sndUpdateEmitter(&pEmitter->emitter, &pos, &dir, To7Bit(volume), 0);
}

u32 GetEmitterHandle(const SFXEmitter* pEmitter)
{
    const s32 index = IndexOf(pEmitter);
    // Serial 3 and index 5 give 0x300 | 0x80 | 5 = 0x385. Indices stop at 63, so the low byte is
    // at most 0xBF and the handle cannot equal SND_ID_ERROR.
    return index < 0 ? 0 : (s_serials[index] << 8) | 0x80u | static_cast<u32>(index);
}

SFXEmitter* GetEmitterFromHandle(u32 handle)
{
    if (!IsEmitterHandle(handle))
        return nullptr;
    // Undoes the packing: 0x385 gives index 5 and serial 3. The mask allows up to 127, so the
    // range is tested before s_serials is read.
    const u32 index = handle & 0x7Fu;
    return index < kNumEmitters && (handle >> 8) == s_serials[index] ? &gEmitters[index] : nullptr;
}

} // namespace PlatAudio
