// Power-up names and the live power-up registry.
#include "global/src/ai/PowerupTypes.h"

#include "engine/global/src/core/zkDebug.h"

namespace {
// A slot is free when mpObject is null. mSerial outlives the object and is what tells an old
// reference from one to the slot's next object.
struct Slot {
    PowerupBase* mpObject = nullptr;
    u32 mID = 0;
    u16 mSerial = 0;
};
Slot s_slots[PowerupRegistry::kNumSlots];
// The slots holding a power-up: a search stops once it has passed them all.
u32 s_numInUse = 0;

// Indexed by ePowerUpType, so the order must follow the enum.
const char* const kPowerupNames[POWERUP_NUM_TYPES] = {"GreenPuck", "RedPuck", "BarboPuck", "FreezePuck", "Slick",
                                                      "Fusebug",   "Snapjaw", "Tonic",     "Aegis"};
} // namespace

const char* GetPowerupName(int type)
{
    return type >= 0 && type < POWERUP_NUM_TYPES ? kPowerupNames[type] : "Unknown";
}

PowerupBase* PowerupRef::Get() const
{
    return PowerupRegistry::Resolve(*this);
}

PowerupRef PowerupRegistry::Register(PowerupBase* powerup, u32 id)
{
    if (powerup == nullptr)
        return {};
    for (u32 i = 0; i < kNumSlots; ++i) {
        if (s_slots[i].mpObject == nullptr) {
            s_slots[i].mpObject = powerup;
            s_slots[i].mID = id;
            ++s_numInUse;
            // The reference takes the slot's current serial; it was already moved on when the
            // previous object left.
            return {static_cast<u16>(i), s_slots[i].mSerial};
        }
    }
    zkPrintf("Error: PowerupRegistry: no free slot for a power-up (%u in use)\n", kNumSlots);
    return {};
}

void PowerupRegistry::Release(PowerupRef ref)
{
    // A stale or repeated release stops here, so it can neither free the slot's next object nor
    // lower the count twice.
    if (Resolve(ref) == nullptr)
        return;
    Slot& slot = s_slots[ref.mSlot];
    slot.mpObject = nullptr;
    slot.mID = 0;
    ++slot.mSerial;
    --s_numInUse;
}

PowerupBase* PowerupRegistry::Find(u32 id)
{
    // Objects without a model are registered under id 0, so 0 identifies none of them.
    if (id == 0)
        return nullptr;
    u32 passed = 0;
    // With objects in slots 0 and 3 only, a failed search ends after slot 3. This needs s_numInUse
    // to be exact: too low a count would hide objects in later slots.
    for (u32 i = 0; i < kNumSlots && passed < s_numInUse; ++i) {
        const Slot& slot = s_slots[i];
        if (slot.mpObject == nullptr)
            continue;
        if (slot.mID == id)
            return slot.mpObject;
        ++passed;
    }
    return nullptr;
}

PowerupBase* PowerupRegistry::Resolve(PowerupRef ref)
{
    // A default reference has slot 0xFFFF and is turned away here, before the array is indexed.
    if (ref.mSlot >= kNumSlots)
        return nullptr;
    const Slot& slot = s_slots[ref.mSlot];
    return slot.mSerial == ref.mSerial ? slot.mpObject : nullptr;
}

u32 PowerupRegistry::CountInUse()
{
    u32 n = 0;
    for (const Slot& slot : s_slots)
        n += slot.mpObject != nullptr ? 1u : 0u;
    return n;
}

void PowerupRegistry::Clear()
{
    for (Slot& slot : s_slots) {
        // Free slots are skipped because their serial already moved on at release.
        if (slot.mpObject != nullptr) {
            slot.mpObject = nullptr;
            slot.mID = 0;
            ++slot.mSerial;
        }
    }
    s_numInUse = 0;
}
