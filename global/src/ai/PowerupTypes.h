// Power-up kinds and sizes, and a checked reference to a live power-up object.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class PowerupBase;

enum ePowerUpType : s32 {
    POWERUP_GREEN_PUCK = 0,
    POWERUP_RED_PUCK,
    POWERUP_BARBO_PUCK,
    POWERUP_FREEZE_PUCK,
    POWERUP_SLICK,
    POWERUP_FUSEBUG,
    POWERUP_SNAPJAW,
    POWERUP_TONIC,
    POWERUP_AEGIS,
    POWERUP_NUM_TYPES,
    POWERUP_NONE = -1
};

enum ePowerupSize : s32 { POWERUP_SIZE_SMALL = 0, POWERUP_SIZE_MEDIUM, POWERUP_SIZE_BIG };

// The name of a power-up kind ("GreenPuck" ... "Aegis"); "Unknown" for any other value.
const char* GetPowerupName(int type);

// Names a power-up by registry slot and the slot's serial at registration. The object may be freed within the
// frame that an event naming it is posted; resolving then gives null instead of a dangling pointer.
struct PowerupRef {
    u16 mSlot = 0xFFFF;
    u16 mSerial = 0;

    PowerupBase* Get() const;
    bool IsNull() const { return Get() == nullptr; }
};

// The live power-ups, each in one slot with its id (the name hash of its model; 0 when it has none). A released
// slot's serial moves on, so older references go null; every reuse of a slot gives a new serial.
class PowerupRegistry {
public:
    static constexpr u32 kNumSlots = 25; // one per slot of the power-up table

    // A reference to `powerup` in a free slot; a null reference (with an "Error: " report) when all are taken.
    static PowerupRef Register(PowerupBase* powerup, u32 id = 0);
    // The live power-up registered with the non-zero `id`, or null.
    static PowerupBase* Find(u32 id);
    // Frees the slot of `ref` when it still names its object; references to it resolve to null from now on.
    static void Release(PowerupRef ref);
    // The object `ref` names, or null when it was released (or its slot reused).
    static PowerupBase* Resolve(PowerupRef ref);
    // Slots holding a power-up.
    static u32 CountInUse();
    // Frees every slot (match teardown and tests).
    static void Clear();
};
