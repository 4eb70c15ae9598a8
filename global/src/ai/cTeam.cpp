// The teams: construction, the players and their orderings, the power-up slots and meter, the tuning.
#include "global/src/ai/cTeam.h"

#include "global/src/ai/FormationManager.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/MatchAlloc.h"
#include "global/src/ai/MatchOverlays.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"

// Sets up a side's goal, formation manager and skill tuning, then answers questions about its
// players and runs its two power-up slots. Players are put in by slot index, and the typed getters
// check the stored class before casting, so callers must expect null. Opponents are reached
// through g_pTeams, which is null until filled. Power-ups enter the first empty slot, either
// directly or through the meter's award. Using, clearing and toggling then work on the same pair
// of slots, with mbHasToggledPowerup deciding whether the second slot moves up.
cTeam* g_pTeams[2] = {nullptr, nullptr};

namespace {

// The type alone decides emptiness; the count and the new flag play no part.
bool IsEmpty(const PowerUpTeamType& slot)
{
    return slot.eType == POWERUP_NONE;
}

void Empty(PowerUpTeamType& slot)
{
    slot.eType = POWERUP_NONE;
    slot.nnumOfPowerups = 0;
}

} // namespace

cTeam::cTeam(int side) : m_nSide(side)
{
    m_pNet = NewMatchObject<cNet>(side);
    // The manager receives a team still under construction: its net exists, but its player slots
    // are still null.
    m_pFormationManager = NewMatchObject<FormationManager>(this);
    eDifficultyID difficulty = DIFF_MEDIUM;
    // The side indexes a per-side array, so it is range-checked first; otherwise medium stands.
    if (GameInfoManager::Exists() && side >= 0 && side < 2)
        difficulty = GameInfoManager::Instance()->mCurrentDifficulty[side];
    SetDifficulty(difficulty);
}

cTeam::~cTeam()
{
    // Only the net and the formation manager are released here; the players are left alone.
    DeleteMatchObject(m_pNet);
    DeleteMatchObject(m_pFormationManager);
}

cFielder* cTeam::GetFielder(int index) const
{
    cPlayer* p = index >= 0 && index < 4 ? m_pPlayers[index] : nullptr;
    return p != nullptr && p->m_eClassType == FIELDER ? static_cast<cFielder*>(p) : nullptr;
}

Goalie* cTeam::GetGoalie() const
{
    cPlayer* p = m_pPlayers[4];
    return p != nullptr && p->m_eClassType == GOALIE ? static_cast<Goalie*>(p) : nullptr;
}

void cTeam::SetGoalie(Goalie* goalie)
{
    m_pPlayers[4] = goalie;
}

void cTeam::SetPlayer(cPlayer* player, int index)
{
    if (index < 0 || index >= 5)
        return;
    m_pPlayers[index] = player;
    if (index < 4) {
        // Going through GetFielder means a null or non-fielder player puts null in both orderings.
        cFielder* fielder = GetFielder(index);
        m_pAIOrderedFielders[index] = fielder;
        m_pBallInterceptOrderedFielders[index] = fielder;
    }
}

cTeam* cTeam::GetOtherTeam() const
{
    return g_pTeams[m_nSide == 0 ? 1 : 0];
}

cNet* cTeam::GetOtherNet() const
{
    const cTeam* other = GetOtherTeam();
    return other != nullptr ? other->m_pNet : nullptr;
}

cPlayer* cTeam::GetRearMostFielder() const
{
    cPlayer* rear = nullptr;
    for (int i = 0; i < 4; ++i)
        if (cPlayer* p = m_pPlayers[i]; p != nullptr && (rear == nullptr || p->m_v3AIPosition.x < rear->m_v3AIPosition.x))
            rear = p;
    return rear;
}

cPlayer* cTeam::GetFrontMostFielder() const
{
    cPlayer* front = nullptr;
    for (int i = 0; i < 4; ++i)
        if (cPlayer* p = m_pPlayers[i]; p != nullptr && (front == nullptr || p->m_v3AIPosition.x > front->m_v3AIPosition.x))
            front = p;
    return front;
}

int cTeam::GetNumAssignedControllers() const
{
    int n = 0;
    for (const cPlayer* p : m_pPlayers)
        if (p != nullptr && p->GetGlobalPad() != nullptr)
            ++n;
    return n;
}

cPlayer* cTeam::GetControlledPlayer(const cGlobalPad* pad) const
{
    // A null pad matches the first player without a human controller.
    for (cPlayer* p : m_pPlayers)
        if (p != nullptr && p->GetGlobalPad() == pad)
            return p;
    return nullptr;
}

bool cTeam::CalculateFormationPosition(zkVector3& out, cFielder* fielder, bool inPosition, float ballWeight)
{
    return m_pFormationManager->CalculateFielderPosition(out, fielder, inPosition, ballWeight);
}

void cTeam::SetCurrentPowerUp(ePowerUpType type, int count)
{
    // With both slots full the loop falls through and the new power-up is dropped.
    for (PowerUpTeamType& slot : m_ePowerupList) {
        if (IsEmpty(slot)) {
            slot.eType = type;
            slot.nnumOfPowerups = count;
            slot.bIsNew = true;
            return;
        }
    }
}

PowerUpTeamType* cTeam::GetCurrentPowerUp()
{
    // Never null, but the returned slot is itself empty when both are.
    return IsEmpty(m_ePowerupList[0]) ? &m_ePowerupList[1] : &m_ePowerupList[0];
}

PowerUpTeamType cTeam::GetPowerUpByIndex(int index) const
{
    return index >= 0 && index < 2 ? m_ePowerupList[index] : PowerUpTeamType();
}

void cTeam::SetIsPowerUpNew(int index, bool isNew)
{
    if (index >= 0 && index < 2)
        m_ePowerupList[index].bIsNew = isNew;
}

void cTeam::ClearCurrentPowerUp()
{
    PowerUpTeamType& current = m_ePowerupList[0];
    PowerUpTeamType& next = m_ePowerupList[1];
    // With slot 0 empty, GetCurrentPowerUp was handing out slot 1, so that is the one to clear.
    if (IsEmpty(current)) {
        Empty(next);
        mbHasToggledPowerup = false;
        return;
    }
    Empty(current);
    // After a toggle the second power-up stays in slot 1. For example, with A and B toggled to B
    // and A, clearing B leaves slot 0 empty and A in slot 1; the next clear removes A and resets
    // the flag.
    if (!IsEmpty(next) && !mbHasToggledPowerup) {
        current.eType = next.eType;
        current.nnumOfPowerups = next.nnumOfPowerups;
        Empty(next);
    }
    if (IsEmpty(next))
        mbHasToggledPowerup = false;
}

void cTeam::ClearAllPowerUps()
{
    Empty(m_ePowerupList[0]);
    Empty(m_ePowerupList[1]);
}

void cTeam::TogglePowerup(bool silent)
{
    const PowerUpTeamType first = m_ePowerupList[0];
    m_ePowerupList[0] = m_ePowerupList[1];
    m_ePowerupList[1] = first;
    const bool bothEmpty = IsEmpty(m_ePowerupList[0]) && IsEmpty(m_ePowerupList[1]);
    if (!silent && !bothEmpty) {
        // The toggle sounds up, then down, in turn for the whole run.
        static bool s_toggleUp = true;
        g_matchSounds.PlayType(MatchSoundPlayer::World, s_toggleUp ? WORLDSFX_HUD_TOGGLE_UP : WORLDSFX_HUD_TOGGLE_DOWN,
                               100.0f, -1.0f, true, 100.0f);
        // Flips only when a sound was played, and the static is shared by both teams.
        s_toggleUp = !s_toggleUp;
    }
    g_matchOverlays.SwapPowerUps(m_nSide);
    // A lone power-up toggled out of slot 0 sets the flag; toggling it back leaves slot 1 empty
    // and resets it.
    mbHasToggledPowerup = !IsEmpty(m_ePowerupList[1]) || bothEmpty;
}

bool cTeam::IncrementPowerupMeter(float amount)
{
    mfPowerupMeter += amount;
    if (mfPowerupMeter >= 1.0f) {
        // Subtracting keeps the excess: 0.9 plus 0.3 leaves 0.2. The full unit is spent even when
        // no power-up is awarded.
        mfPowerupMeter -= 1.0f;
        if (PowerupBase::AwardPowerup(this) != POWERUP_NONE)
            return true;
    }
    return IsEmpty(m_ePowerupList[0]) || IsEmpty(m_ePowerupList[1]);
}

void cTeam::SetDifficulty(eDifficultyID difficulty)
{
    // Must come before Init, which would otherwise receive the negative value.
    if (difficulty < 0)
        difficulty = DIFF_MEDIUM;
    SkillTweaks& tweaks = SkillTweaks::GetSkillTweaks(m_nSide);
    tweaks.Init(difficulty, true);
    tweaks.HookupTweakeables(m_nSide);
}

void cTeam::PreUpdate(float dt)
{
    for (cPlayer* p : m_pPlayers)
        if (p != nullptr)
            p->PreUpdate(dt);
}
