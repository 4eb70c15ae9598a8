// The save payload: the user record, the ten cups in member order and the custom tournament's area, written
// field by field (big-endian, padding zero) so that equal state gives equal bytes. Loading decodes everything
// into staging records first, checks every field, and changes the game only when the whole payload is sound.
#include "global/src/db/GameInfoManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"

#include <cmath>
#include <cstring>

namespace {

bool InRange(s32 value, s32 lo, s32 hi)
{
    return value >= lo && value <= hi;
}

bool ValidGame(const BasicGameInfo& g)
{
    for (int side = 0; side < 2; ++side) {
        if (!InRange(g.mTeamIndex[side], TEAM_INVALID, TEAM_MYSTERY) ||
            !InRange(g.mSidekickIndex[side], SK_MYSTERY, SK_FESSEL))
            return false;
    }
    for (s16 side : g.mPadSides) {
        if (!InRange(side, -1, 1))
            return false;
    }
    return InRange(g.mStadiumIndex, STAD_INVALID, STAD_SKARNHOLD);
}

bool ValidGameplay(const GameplaySettings& s)
{
    return InRange(s.SkillLevel, TRAINING, LEGEND) && InRange(s.GameTime, 1, 3600);
}

bool ValidUser(const UserInfo& u)
{
    const AudioSettings& a = u.mAudioOptions;
    for (s32 volume : {a.MusicVolume, a.SFXVolume, a.VoiceVolume}) {
        if (!InRange(volume, 0, 10))
            return false;
    }
    for (s32 volume : {a.DefaultMusicVolume, a.DefaultSFXVolume, a.DefaultVoiceVolume}) {
        if (!InRange(volume, -1, 10))
            return false;
    }
    if (!InRange(a.Mode, AudioSettings::STEREO, AudioSettings::DOLBY) ||
        !InRange(a.DefaultMode, AudioSettings::INVALID, AudioSettings::DOLBY))
        return false;
    if (!std::isfinite(u.mVisualOptions.mCameraZoomLevel) || !ValidGameplay(u.mGameplayOptions) ||
        !InRange(u.mCheatOptions.mCustomPowerups, CP_OFF, CP_ENCHANCEMENT))
        return false;
    if ((u.mTrophies[1] >> (NUM_TROPHIES - 8)) != 0)
        return false;
    for (const Spoil& s : u.mSpoils) {
        if (s.mNumRecords > Spoil::kNumRecords || s.mNumWins > 999 || s.mNumLosses > 999 || s.mNumCupWins > 999 ||
            !InRange(s.mCurrentChamp, TEAM_INVALID, TEAM_MYSTERY))
            return false;
        for (const CupRecord& r : s.mCupHistory) {
            const OSCalendarTime& d = r.mDate;
            if (!InRange(d.sec, 0, 60) || !InRange(d.min, 0, 59) || !InRange(d.hour, 0, 23) ||
                !InRange(d.mday, 0, 31) || !InRange(d.mon, 0, 11) || !InRange(d.year, 0, 9999) ||
                !InRange(d.wday, 0, 6) || !InRange(d.yday, 0, 365) || !InRange(d.msec, 0, 999) ||
                !InRange(d.usec, 0, 999) || !InRange(r.mPlace, -4, 7) || !InRange(r.mTeam, TEAM_INVALID, TEAM_MYSTERY))
                return false;
        }
    }
    for (u16 counter : {u.mNumGamesPlayed, u.mNumGoalsScored, u.mNumSTSAttempts, u.mNumPerfectPasses, u.mNumHits}) {
        if (counter > 9999)
            return false;
    }
    return ValidGame(u.mVorgathCupFinalRound);
}

// A cup's fields against its own shape: ids, a round the cup can be in, a game within a round, human-team bits
// of real teams, settings, schedule, standings and round results.
template <int Teams, int Games, int Results>
bool ValidCup(CupStorage<Teams, Games, Results>& cup)
{
    if (!InRange(cup.mUserSelectedTeam, TEAM_INVALID, TEAM_MYSTERY) ||
        !InRange(cup.mUserSelectedSidekick, SK_MYSTERY, SK_FESSEL) ||
        !InRange(cup.mRoundNumber, BaseCup::kRoundNotStarted, cup.GetNumRounds() - 1) ||
        !InRange(cup.mGameNumber, 0, Teams / 2) || (cup.mHumanTeams >> NUM_TEAMS) != 0 ||
        !ValidGameplay(cup.mCupSettings))
        return false;
    for (const BasicGameInfo& game : cup.mGameInfo) {
        if (!ValidGame(game))
            return false;
    }
    for (const TeamStats& t : cup.mTeamStats) {
        if (!InRange(t.mTeamIndex, TEAM_INVALID, TEAM_MYSTERY) ||
            !InRange(t.mPlayerTotalStats.mType, PlayerStats::TYPE_INVALID, PlayerStats::TYPE_USER))
            return false;
    }
    for (s8 result : cup.mRoundResults) {
        if (!InRange(result, 0, 2))
            return false;
    }
    return true;
}

// Decodes a cup image into `cup` and checks its fields, and that writing them again gives the same bytes (so
// bools are 0 or 1 and padding is zero).
template <class CupType>
bool DecodeCup(CupType& cup, const u8* src)
{
    cup.DeserializeData(src);
    if (!ValidCup(cup))
        return false;
    u8 again[CupType::kSaveDataSize];
    cup.SerializeData(again);
    return std::memcmp(again, src, CupType::kSaveDataSize) == 0;
}

// The same on a staging cup of the live cup's kind; the live cup is not touched.
template <class CupType>
bool StagedCupIsValid(const CupType&, const u8* src)
{
    CupType staged;
    return DecodeCup(staged, src);
}

// The fields of a built tournament cup, whichever of the cups a tournament builds it is.
template <class... CupTypes>
bool ValidTournamentCup(BaseCup& cup)
{
    bool valid = false;
    const bool known = ((dynamic_cast<CupTypes*>(&cup) != nullptr &&
                         (valid = ValidCup(*dynamic_cast<CupTypes*>(&cup)), true)) ||
                        ...);
    return known && valid;
}

bool ValidBuiltCup(BaseCup& cup)
{
    return ValidTournamentCup<Cup<3, 3>, Cup<4, 3>, Cup<5, 5>, Cup<6, 5>, Cup<7, 7>, Cup<8, 7>, Cup<3, 6>, Cup<4, 6>,
                              Cup<5, 10>, Cup<6, 10>, Cup<7, 14>, Cup<8, 14>, Knockout<4>, Knockout<8>>(cup);
}

} // namespace

u32 GameInfoManager::GetMemoryCardDataSize() const
{
    u32 size = UserInfo::kFileSize;
    for (const BaseCup* cup : SavedCups())
        size += static_cast<u32>(cup->GetSaveDataSize());
    return size + static_cast<u32>(mCustomTournamentInfo.GetSaveDataSize());
}

void GameInfoManager::GetMemoryCardData(void* dst) const
{
    const u32 size = GetMemoryCardDataSize();
    u8* out = static_cast<u8*>(dst);
    std::memset(out, 0, size);
    zkBEWriter user(out, UserInfo::kFileSize);
    mUserInfo.Write(user);
    u32 at = UserInfo::kFileSize;
    for (const BaseCup* cup : SavedCups()) {
        cup->SerializeData(out + at);
        at += static_cast<u32>(cup->GetSaveDataSize());
    }
    mCustomTournamentInfo.SerializeData(out + at);
}

bool GameInfoManager::CheckSaveIDChanged(const void* src) const
{
    return ReadBE32(static_cast<const u8*>(src)) != mUserInfo.mSaveID;
}

std::array<BaseCup*, 10> GameInfoManager::SavedCups()
{
    return {&mTonicCupSeries,      &mFlowerCupSeries,       &mAegisCupSeries,        &mVorgathCupSeries,
            &mVorgathCupKnockout,  &mSuperTonicCupSeries,   &mSuperFlowerCupSeries,  &mSuperAegisCupSeries,
            &mSuperVorgathCupSeries, &mSuperVorgathCupKnockout};
}

std::array<const BaseCup*, 10> GameInfoManager::SavedCups() const
{
    return {&mTonicCupSeries,      &mFlowerCupSeries,       &mAegisCupSeries,        &mVorgathCupSeries,
            &mVorgathCupKnockout,  &mSuperTonicCupSeries,   &mSuperFlowerCupSeries,  &mSuperAegisCupSeries,
            &mSuperVorgathCupSeries, &mSuperVorgathCupKnockout};
}

bool GameInfoManager::SetMemoryCardData(const void* src)
{
    const u8* in = static_cast<const u8*>(src);
    const u32 size = GetMemoryCardDataSize();

    // Stage and check the user record and every cup; each must also write back to the same bytes.
    UserInfo user;
    zkBEReader userIn(in, UserInfo::kFileSize);
    user.Read(userIn);
    bool ok = ValidUser(user);
    if (ok) {
        u8 again[UserInfo::kFileSize];
        zkBEWriter userOut(again, UserInfo::kFileSize);
        user.Write(userOut);
        ok = std::memcmp(again, in, UserInfo::kFileSize) == 0;
    }
    u32 at = UserInfo::kFileSize;
    auto stage = [&](const auto& live) {
        ok = ok && StagedCupIsValid(live, in + at);
        at += static_cast<u32>(live.GetSaveDataSize());
    };
    stage(mTonicCupSeries);
    stage(mFlowerCupSeries);
    stage(mAegisCupSeries);
    stage(mVorgathCupSeries);
    stage(mVorgathCupKnockout);
    stage(mSuperTonicCupSeries);
    stage(mSuperFlowerCupSeries);
    stage(mSuperAegisCupSeries);
    stage(mSuperVorgathCupSeries);
    stage(mSuperVorgathCupKnockout);

    // The tournament, staged through its own loader: a choice the set-up screen offers (or none), a built one with
    // its cup, the area written back the same (the rest of it zero).
    const u32 areaSize = static_cast<u32>(mCustomTournamentInfo.GetSaveDataSize());
    if (ok) {
        const u8* area = in + at;
        const auto mode = static_cast<eTournamentMode>(static_cast<s32>(ReadBE32(area)));
        ok = (mode == TM_INVALID || mode == TM_LEAGUE || mode == TM_KNOCKOUT) && area[4] <= 8 && area[5] <= 2;
        if (ok) {
            CustomTournament staged;
            staged.DeserializeData(area);
            ok = area[6] == 0 || (staged.m_cup != nullptr && ValidBuiltCup(*staged.m_cup));
            u8* again = static_cast<u8*>(zkMalloc(areaSize, 32, true));
            std::memset(again, 0, areaSize);
            staged.SerializeData(again);
            ok = ok && std::memcmp(again, area, areaSize) == 0;
            zkFree(again);
        }
    }
    if (!ok || at + areaSize != size) {
        zkPrintf("Error: the saved game data is not valid; nothing was loaded\n");
        return false;
    }

    // Commit.
    mUserInfo = user;
    at = UserInfo::kFileSize;
    for (BaseCup* live : SavedCups()) {
        live->DeserializeData(in + at);
        at += static_cast<u32>(live->GetSaveDataSize());
    }
    mCustomTournamentInfo.DeserializeData(in + at);

    // The mode's record pointed into a cup whose contents changed, and the tournament's into a cup now freed: both
    // are dropped (the next walk finds the game) and the mode's cup is chosen again.
    if (mCurrentMode >= GM_TONIC_CUP && mCurrentMode <= GM_TOURNAMENT)
        mGameInfo[mCurrentMode] = nullptr;
    mGameInfo[GM_TOURNAMENT] = nullptr;
    SelectModeCup();
    return true;
}
