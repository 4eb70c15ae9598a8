// The six thrown power-up kinds. Each is built in place in its kind's slot pool (class-level new and delete use
// the pool) and deletes itself in Destroy.
#pragma once

#include "engine/global/src/core/zkSlotPool.h"
#include "global/src/ai/PowerupBase.h"

#include <cstddef>

class GreenPuck : public PowerupBase {
public:
    GreenPuck(cFielder* target, float radius, ePowerupSize size, bool exploder, int index);
    ~GreenPuck() override;
    void Destroy(bool silent) override;
    void Update(float dt) override;
    // Memory from the kind's slot pool.
    static void* operator new(size_t size);
    static void operator delete(void* memory);
};

class RedPuck : public PowerupBase {
public:
    RedPuck(cFielder* target, float radius, ePowerupSize size, bool exploder, int index);
    ~RedPuck() override;
    void Destroy(bool silent) override;
    void Update(float dt) override;
    // One homing correction towards the target.
    void SeekTarget();
    // Memory from the kind's slot pool.
    static void* operator new(size_t size);
    static void operator delete(void* memory);
};

class BarboPuck : public PowerupBase {
public:
    BarboPuck(cFielder* target, float radius, ePowerupSize size, bool exploder, int index);
    ~BarboPuck() override;
    void Destroy(bool silent) override;
    void Update(float dt) override;
    // Memory from the kind's slot pool.
    static void* operator new(size_t size);
    static void operator delete(void* memory);
};

class FreezePuck : public PowerupBase {
public:
    FreezePuck(cFielder* target, float radius, ePowerupSize size, bool exploder, int index);
    ~FreezePuck() override;
    void Destroy(bool silent) override;
    void Update(float dt) override;
    // Memory from the kind's slot pool.
    static void* operator new(size_t size);
    static void operator delete(void* memory);
};

class Slick : public PowerupBase {
public:
    Slick(cFielder* target, float radius, ePowerupSize size, bool exploder, int index);
    ~Slick() override;
    void Destroy(bool silent) override;
    void Update(float dt) override;
    // Memory from the kind's slot pool.
    static void* operator new(size_t size);
    static void operator delete(void* memory);
};

// The bomb: explodes on landing, or, as a mine, waits on the ground for a fielder or its time.
class Fusebug : public PowerupBase {
public:
    // Always an exploder; no movement sound and not a mine until the thrower says so.
    Fusebug(cFielder* target, float radius, ePowerupSize size, bool exploder, int index);
    ~Fusebug() override;
    void Destroy(bool silent) override;
    void ThrowAt(cFielder* thrower, MatchVillain* villain) override;
    void Update(float dt) override;
    // Memory from the kind's slot pool.
    static void* operator new(size_t size);
    static void operator delete(void* memory);

    bool mbIsMine = false;                                 // waits on the ground instead of exploding on landing
    PowerupSoundHandle pMovementEmitter = kPowerupSoundNone; // the movement sound
};

// The crowd's anticipation voice for bomb throws; kPowerupSoundError when none.
extern PowerupSoundHandle gFusebugAnticipationVoiceID;

// The kinds' slot pools (one block of 16 slots at first, growing by 16). Defined with the power-up tables.
extern BasicSlotPool<GreenPuck> m_GreenPuckSlotPool;
extern BasicSlotPool<RedPuck> m_RedPuckSlotPool;
extern BasicSlotPool<BarboPuck> m_BarboPuckSlotPool;
extern BasicSlotPool<FreezePuck> m_FreezePuckSlotPool;
extern BasicSlotPool<Slick> m_SlickSlotPool;
extern BasicSlotPool<Fusebug> m_FusebugSlotPool;

// Builds a kind in its slot pool (the bomb always an exploder); null for a kind that is not thrown.
PowerupBase* NewPowerup(ePowerUpType kind, cFielder* target, float radius, ePowerupSize size, bool exploder,
                        int index);
