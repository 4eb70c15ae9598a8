// The six thrown power-up kinds.
#include "global/src/ai/PowerupKinds.h"

PowerupSoundHandle gFusebugAnticipationVoiceID = kPowerupSoundError;

#define ZK_POWERUP_KIND(Kind, Type, Pool)                                                                        \
    Kind::Kind(cFielder* target, float radius, ePowerupSize size, bool exploder, int index)                      \
        : PowerupBase(target, Type, radius, size, exploder, index)                                               \
    {                                                                                                            \
    }                                                                                                            \
    Kind::~Kind() {}                                                                                             \
    void Kind::Destroy(bool silent) { PowerupBase::Destroy(silent); }                                            \
    void Kind::Update(float dt) { PowerupBase::Update(dt); }                                                     \
    void* Kind::operator new(size_t) { return Pool.Allocate(); }                                                 \
    void Kind::operator delete(void* memory) { Pool.Free(static_cast<Kind*>(memory)); }

ZK_POWERUP_KIND(GreenPuck, POWERUP_GREEN_PUCK, m_GreenPuckSlotPool)
ZK_POWERUP_KIND(RedPuck, POWERUP_RED_PUCK, m_RedPuckSlotPool)
ZK_POWERUP_KIND(BarboPuck, POWERUP_BARBO_PUCK, m_BarboPuckSlotPool)
ZK_POWERUP_KIND(FreezePuck, POWERUP_FREEZE_PUCK, m_FreezePuckSlotPool)
ZK_POWERUP_KIND(Slick, POWERUP_SLICK, m_SlickSlotPool)
ZK_POWERUP_KIND(Fusebug, POWERUP_FUSEBUG, m_FusebugSlotPool)

void RedPuck::SeekTarget() {}

PowerupBase* NewPowerup(ePowerUpType kind, cFielder* target, float radius, ePowerupSize size, bool exploder,
                        int index)
{
    switch (kind) {
    case POWERUP_GREEN_PUCK: return new GreenPuck(target, radius, size, exploder, index);
    case POWERUP_RED_PUCK: return new RedPuck(target, radius, size, exploder, index);
    case POWERUP_BARBO_PUCK: return new BarboPuck(target, radius, size, exploder, index);
    case POWERUP_FREEZE_PUCK: return new FreezePuck(target, radius, size, exploder, index);
    case POWERUP_SLICK: return new Slick(target, radius, size, exploder, index);
    case POWERUP_FUSEBUG: return new Fusebug(target, radius, size, true, index);
    default: return nullptr;
    }
}
