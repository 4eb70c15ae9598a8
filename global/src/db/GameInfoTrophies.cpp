// The manager's trophy, milestone, qualification and unlock queries.
#include "global/src/db/GameInfoManager.h"

#include "engine/global/src/core/zkConfig.h"

namespace {

// Reads the key on each call, so nothing is cached here; a missing key counts as false.
bool GiveAllTrophies()
{
    return Config::Global().Get<bool>("givealltrophies", false);
}

} // namespace

// Trophies are packed eight to a byte, lowest bit first: trophy 10 is bit 2 of byte 1. The key is
// tested before the upper bound, so with it set even a number past the stored bits answers true,
// while a negative one is still refused.
bool GameInfoManager::HasTrophy(eTrophyType trophy) const
{
    if (trophy < 0)
        return false;
    if (GiveAllTrophies())
        return true;
    if (trophy >= 8 * static_cast<s32>(sizeof mUserInfo.mTrophies))
        return false;
    return (mUserInfo.mTrophies[trophy / 8] >> (trophy % 8) & 1) != 0;
}

eTrophyType GameInfoManager::GetTrophyTypeByCurrentMode() const
{
    // Relies on the cup trophies being numbered in the order of the cup modes: mode 1 gives trophy
    // 0, mode 8 gives trophy 7.
    return IsInCupMode() ? static_cast<eTrophyType>(mCurrentMode - 1) : INVALID_TROPHY;
}

eMilestoneColour GameInfoManager::GetMilestoneLevel(eTrophyType trophy) const
{
    if (trophy < TROPHY_VETERAN_CUP || trophy > TROPHY_PARAMEDIC_CUP)
        return INVALID_MILESTONE_COLOUR;
    // The threshold table is indexed by distance from TROPHY_VETERAN_CUP, so its rows must keep
    // the order of the trophy enumeration.
    const MilestoneThresholds& m = MILESTONE_THRESHOLDS[trophy - TROPHY_VETERAN_CUP];
    const u16 count = mUserInfo.*m.mpCounter;
    s32 level = MILESTONE_BLACK;
    // Each threshold reached, equality included, lifts the level by one from black, so the colours
    // must be numbered consecutively.
    for (u16 threshold : m.mLevels)
        level += count >= threshold ? 1 : 0;
    return static_cast<eMilestoneColour>(level);
}

bool GameInfoManager::IsUserQualified(eGameModes mode) const
{
    switch (mode) {
    // These two cups go by saved flags, so "givealltrophies" does not open them; the cases below
    // ask HasTrophy and do follow it.
    case GM_FLOWER_CUP: return mUserInfo.mIsFlowerCupUnlocked;
    case GM_AEGIS_CUP: return mUserInfo.mIsAegisCupUnlocked;
    case GM_VORGATH_CUP:
        return HasTrophy(TROPHY_TONIC_CUP) && HasTrophy(TROPHY_FLOWER_CUP) && HasTrophy(TROPHY_AEGIS_CUP);
    case GM_NUM_MODES: return HasTrophy(TROPHY_VORGATH_CUP);
    default: return false;
    }
}

u32 GameInfoManager::GetUnlockedState() const
{
    u32 mask = 0;
    // The position in this array is the bit number, so entries must not be moved. Bit 5 is always
    // clear; bits 3, 4 and 6 all rest on the Vorgath cup trophy and change together.
    const bool bits[14] = {IsTamboUnlocked(),
                           IsJorvelUnlocked(),
                           IsForbiddenUnlocked(),
                           IsSuperCupModeUnlocked(),
                           IsSuperTeamUnlocked(),
                           false,
                           IsSuperStadiumUnlocked(),
                           IsAllSTSCheatUnlocked(),
                           IsTiltCheatUnlocked(),
                           IsUnlimtedPowerupsUnlocked(),
                           mUserInfo.mIsFlowerCupUnlocked,
                           mUserInfo.mIsAegisCupUnlocked,
                           IsUserQualified(GM_VORGATH_CUP),
                           IsGlassJawGoalieUnlocked()};
    for (u32 bit = 0; bit < 14; ++bit)
        mask |= bits[bit] ? 1u << bit : 0u;
    return mask;
}
