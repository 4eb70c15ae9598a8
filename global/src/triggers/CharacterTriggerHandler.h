// The game's answer to animation triggers: by a fixed table of trigger ids, sounds, voice lines, effects, rumble
// and the gameplay actions timed to animation frames, on the character being updated. Game thread only.
#pragma once

#include "engine/global/src/core/zkSlotPool.h"
#include "engine/global/src/core/zkTypes.h"

#include <cstdint>

class cCharacter;

// A fired trigger: its id (zkStringHash of its name) and intensity (100 from the animation-tag scripts). Records
// made with new come from a pool set up at start-up (a first block of 16, growing by 16), whose blocks are freed
// when the match's characters are destroyed (FreeAnimTriggerCallbackInfoPool).
struct AnimTriggerCallbackInfo {
    u32 m_uEventID;
    f32 m_fIntensity;

    static void* operator new(size_t) { return m_SlotPool.Allocate(); }
    static void operator delete(void* p) { m_SlotPool.Free(p); }
    static SlotPool<AnimTriggerCallbackInfo> m_SlotPool;
};

// Returns every block of the records' pool to the heap; no record may be in use. The next record starts a new
// first block.
void FreeAnimTriggerCallbackInfoPool();

// Performs the table entry of `pInfo->m_uEventID` on g_pCurrentlyUpdatingCharacter. An id not in the table, or no
// character being updated, does nothing; fielder-only and goalkeeper-only entries check the class first.
void CharacterTriggerHandler(const AnimTriggerCallbackInfo* pInfo);
// A character template's trigger callback: `param` is the address of an AnimTriggerCallbackInfo.
void AnimTriggerCallback_ZIBBO(uintptr_t param);

// The normalised time of the n-th callback (from 0, in the clip's list order: newest first) carrying `trigger` on
// the clip of the character's current controller; -1 when there is none.
f32 GetCurrentAnimTriggerTime(const cCharacter* c, u32 trigger, u32 n);

// Calls `visitor` with (normalised time, clip length in seconds, trigger id, 0.0, user) for each trigger of the
// clip of animation `animID` in the character's animation inventory, in the clip's list order, until it returns
// false. True when the visitor stopped the walk.
using AnimTriggerVisitor = bool (*)(f32 time, f32 duration, u32 trigger, f32 unused, void* user);
bool GetAnimTriggerInfo(const cCharacter* c, s32 animID, AnimTriggerVisitor visitor, void* user);
