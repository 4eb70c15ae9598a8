// A fielder's power-ups: the held kind, its throw animation and the throw itself, its team's slots, the aegis and
// tonic effects and the speeds they give.
#include "global/src/ai/Fielder.h"

#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/PowerupThrow.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/triggers/CharacterEffects.h"

#include "engine/global/src/sanim/PoseNodes.h"

namespace {
bool IsAegisOrTonic(ePowerUpType kind)
{
    return kind == POWERUP_AEGIS || kind == POWERUP_TONIC;
}

// The test relies on the enum order: a kind inserted between the green puck and the fusebug would
// count as thrown, and ThrowPowerup would create an object for it.
bool IsThrownKind(ePowerUpType kind)
{
    return kind >= POWERUP_GREEN_PUCK && kind <= POWERUP_FUSEBUG;
}

// The throw clip by the quadrant of the target's direction relative to the facing.
s32 ThrowAnim(const cFielder* f, const cPlayer* target)
{
    static const s32 kByQuadrant[4] = {ANIM_THROW_POWERUP_LEFT, ANIM_THROW_POWERUP_RIGHT_BACK,
                                       ANIM_THROW_POWERUP_LEFT_BACK, ANIM_THROW_POWERUP_RIGHT};
    if (target == nullptr)
        return kByQuadrant[0];
    // The cast puts a negative delta in the upper half of the circle, so the index stays within 0
    // to 3: a delta of -100 becomes 65436, and 65436 / 16384 gives 3, the right-hand clip.
    const u16 delta = static_cast<u16>(f->GetFacingDeltaToPosition(target->m_v3Position));
    return kByQuadrant[delta / 16384];
}
} // namespace

float cFielder::GetSpeedPowerupAdjusted(float speed) const
{
    if (speed < 0.0f)
        return speed;
    const GameTweaks& g = GameTweaksOrDefaults();
    if (m_ePowerup == POWERUP_AEGIS)
        return speed * g.fAegisSpeed;
    if (m_ePowerup == POWERUP_TONIC)
        return speed * g.fTonicSpeed;
    return speed;
}

float cFielder::GetSlideAttackSpeed() const
{
    const FielderTweaks* ft = FTweaks();
    const float speed = GetSpeedPowerupAdjusted(ft != nullptr ? ft->fRunningTurboSpeed : 0.0f);
    // The 1.5 comes on top of the tweak factor: a turbo speed of 8 with an aegis factor of 1.2
    // would give 8 * 1.2 * 1.5 = 14.4.
    return IsAegisOrTonic(m_ePowerup) ? speed * 1.5f : speed;
}

void cFielder::DoSpeedBoost()
{
    const eShotMeterState s = m_pShotMeter != nullptr ? m_pShotMeter->m_eShotMeterState : SHOT_METER_INACTIVE;
    if (s != SHOT_METER_ACTIVE && s != SHOT_METER_STS_ACTIVE && s != SHOT_METER_STS_TRANSISTION)
        m_fActualSpeed = 12.0f;
}

bool cFielder::IsPowerupLayerPlaying() const
{
    return m_pPowerupLayer != nullptr && m_pPowerupLayer->GetChild(1) != nullptr &&
           m_pPowerupLayer->GetBlendMode() == eFEATHER_BLEND_IN;
}

void cFielder::SetPowerup(ePowerUpType kind, s32 count, cPlayer* target)
{
    // Must run before m_ePowerup is overwritten, because it reads the old kind to decide which
    // effect to kill, then clears the kind and the count.
    CleanUpPowerupEffect();
    if (kind >= POWERUP_GREEN_PUCK && kind <= POWERUP_SNAPJAW)
        target = target != nullptr ? target : FindPowerupTarget(this, nullptr);
    else
        target = nullptr;
    m_ePowerup = kind;
    mnNumPowerups = count;
    m_pPowerupTarget = target;
    const s32 anim = ThrowAnim(this, target);
    SetPowerupAnimState(anim);
    m_nPowerupAnimID = anim;
    if (m_eActionState == ACTION_SLIDE_ATTACK)
        mActionSlideAttackVars.bWasAegisTonicUsedDuring = true;
    // An aegis or a snapjaw takes effect at once unless the fielder is frozen; other kinds stay
    // held until ThrowPowerup is called. The aegis kind is kept afterwards because the speed
    // methods and CleanUpPowerupEffect read it, while a snapjaw is used up.
    if (IsFrozen() || (kind != POWERUP_AEGIS && kind != POWERUP_SNAPJAW))
        return;
    ThrowPowerup();
    ClearPowerupAnimState();
    m_pPowerupTarget = nullptr;
    if (kind == POWERUP_SNAPJAW)
        m_ePowerup = POWERUP_NONE;
}

void cFielder::ThrowPowerup()
{
    const GameTweaks& g = GameTweaksOrDefaults();
    switch (m_ePowerup) {
    case POWERUP_NONE:
        return;
    case POWERUP_AEGIS:
        m_tPowerupEffectTime.SetSeconds(g.fAegisEffectTime);
        EmitAegis(this);
        break;
    case POWERUP_TONIC: {
        const bool longer = m_eCharacterClass == TANDRO || m_eCharacterClass == ZIBBO;
        m_tPowerupEffectTime.SetSeconds(g.fTonicEffectTime * (longer ? 1.25f : 1.0f));
        EmitTonic(this);
        InitBlur();
        break;
    }
    case POWERUP_SNAPJAW: {
        if (MatchBiter* biter = MatchHazards::Biter())
            biter->Fall(this, m_pPowerupTarget);
        break;
    }
    default:
        if (IsThrownKind(m_ePowerup)) {
            // The target is looked for afresh at the moment of the throw, so for these kinds the
            // one stored by SetPowerup decides just the throw clip.
            m_pPowerupTarget = FindPowerupTarget(this, nullptr);
            PowerupCreateAndThrow(this, m_ePowerup, mnNumPowerups, nullptr);
        }
        break;
    }
    StatsTracker::Track(STATS_POWERUPS_USED, Side(), m_ID);
    m_pPowerupTarget = nullptr;
}

void cFielder::UseTeamPowerup(cPlayer* target)
{
    if (m_ePowerup == POWERUP_AEGIS && m_tPowerupEffectTime.m_uPackedTime != 0)
        return;
    if (m_pTeam == nullptr)
        return;
    PowerUpTeamType* slots = m_pTeam->m_ePowerupList;
    // A fallen fielder cannot start an aegis or a tonic, but may use other kinds. A refused slot
    // keeps its power-up.
    const auto usable = [this](const PowerUpTeamType& slot) {
        return slot.eType != POWERUP_NONE && !(IsFallenDown(0.0f) && IsAegisOrTonic(slot.eType));
    };
    if (slots[0].eType == POWERUP_NONE && slots[1].eType != POWERUP_NONE) {
        // Tested before the toggle, so that a refused power-up leaves the team's slots in their
        // order.
        if (!usable(slots[1]))
            return;
        m_pTeam->TogglePowerup(true);
    }
    if (!usable(slots[0]))
        return;
    // The slot's kind and count are read here, so the slot may be cleared only after this call.
    SetPowerup(slots[0].eType, slots[0].nnumOfPowerups, target);
    m_pTeam->ClearCurrentPowerUp();
}

void cFielder::CleanUpPowerupEffect()
{
    if (!IsAegisOrTonic(m_ePowerup))
        return;
    m_ePowerup == POWERUP_AEGIS ? KillAegis(this) : KillTonic(this);
    m_ePowerup = POWERUP_NONE;
    mnNumPowerups = 0;
    m_tPowerupEffectTime.SetSeconds(0.0f);
}
