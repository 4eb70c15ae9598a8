// Around each cup match: what the user needs to take the cup, the unlock and milestone snapshot, cup
// qualification, the front-end pages that follow, and at a cup's end the dated entry in the trophy room.
#include "global/src/db/GameInfoManager.h"

#include "global/src/db/DbServices.h"
#include "global/src/db/StatsTracker.h"

#include <algorithm>

namespace {

// Frames a cup match on both sides. Beforehand it records unlocks and milestone levels and works
// out the result the user needs. Afterwards it compares against that record, so the pre-match step
// must have run first. Qualification is judged while the round number still names the round just
// played; then the round advances and the next page is chosen. If the cup is then over, a dated
// entry joins the history of its mode.
constexpr u16 kMaxCupCount = 999;

// Adds in 32 bits and clamps before narrowing, so the count stops at the cap instead of wrapping:
// 998 plus 5 gives 999.
void AddCapped(u16& count, u32 amount)
{
    count = static_cast<u16>(std::min<u32>(count + amount, kMaxCupCount));
}

} // namespace

// Fills order with standings indexes, best first, and returns how many were sorted. The caller's
// array needs room for eight; without standings it is left untouched and 0 comes back.
int GameInfoManager::SortedStandings(int* order)
{
    BaseCup* standings = StandingsCup();
    if (standings == nullptr)
        return 0;
    const int count = std::min(standings->GetNumTeams(), 8);
    TeamStats entries[8];
    for (int i = 0; i < count; ++i)
        entries[i] = *standings->GetTeamStats(i);
    StatsTracker::GetSortedTeamStats(entries, count, order, count);
    return count;
}

// Places count from 0: with order {2, 0, 1} and the user in entry 0, the result is 1. A team not
// found gives -1.
int GameInfoManager::UserSortedPlace()
{
    int order[8] = {};
    const int count = SortedStandings(order);
    const eTeamID user = StandingsCup() != nullptr ? StandingsCup()->mUserSelectedTeam : TEAM_INVALID;
    for (int place = 0; place < count; ++place) {
        if (StandingsCup()->GetTeamStats(order[place])->mTeamIndex == user)
            return place;
    }
    return -1;
}

void GameInfoManager::OnPreCupGameState()
{
    mPreGameUnlockedState = GetUnlockedState();
    for (int i = 0; i < 5; ++i)
        mTrophyColourState[i] = GetMilestoneLevel(MILESTONES[i]);
    mCupMatchRequirement = CupMatchRequirement();
}

eUserGameResult GameInfoManager::CupMatchRequirement()
{
    const s16 round = GetCurrentRoundNumber();
    if (mCurrentMode == GM_VORGATH_CUP && !IsSuperTeamUnlocked() && round == BaseCup::kRoundSuperTeamMatch)
        return RESULT_USER_OT_WINS;
    if (IsSuperTeamUnlocked() && round == BaseCup::kRoundFinal)
        return RESULT_USER_OT_WINS;
    if (mCurrentMode == GM_SUPER_VORGATH_CUP && round == BaseCup::kRoundFinal)
        return RESULT_USER_OT_WINS;
    if (IsVorgathMode() || round != GetNumRounds() - 1)
        return RESULT_INVALID;

    // The last league round: the leader's, the user's and the opponent's points.
    BaseCup* standings = StandingsCup();
    const BasicGameInfo* game = GetCurrentGameInfo();
    if (standings == nullptr || game == nullptr)
        return RESULT_INVALID;
    const eTeamID user = standings->mUserSelectedTeam;
    const eTeamID opponent = game->mTeamIndex[0] == user ? game->mTeamIndex[1] : game->mTeamIndex[0];
    int l = -1;
    int u = -1;
    int o = -1;
    for (int i = 0; i < standings->GetNumTeams(); ++i) {
        const TeamStats& entry = *standings->GetTeamStats(i);
        l = std::max<int>(l, entry.mNumPoints);
        if (entry.mTeamIndex == user)
            u = entry.mNumPoints;
        else if (entry.mTeamIndex == opponent)
            o = entry.mNumPoints;
    }
    if (u < 0 || o < 0)
        return RESULT_INVALID;
    // The tests run from the least demanding result to the most, so the first that holds is the
    // minimum. A win counts as three points and an overtime loss as one: with the opponent on 7
    // and the leader on 10, a user on 10 can even lose, since 10 >= 7 + 3.
    if (u >= l && u >= o + 3)
        return RESULT_CUP_WIN;
    if (u + 1 >= l && u + 1 >= o + 3)
        return RESULT_USER_OT_LOSES;
    if (u + 3 >= l && u + 3 >= o + 1)
        return RESULT_USER_OT_WINS;
    if (u + 3 >= l && u + 3 >= o)
        return RESULT_USER_WINS;
    return RESULT_USER_LOSES;
}

void GameInfoManager::OnPostCupGameState()
{
    for (int i = 0; i < 5; ++i)
        mDisplayTrophy[1 + i] = GetMilestoneLevel(MILESTONES[i]) != mTrophyColourState[i];
    mCupMatchRequirement = RESULT_INVALID;

    // Qualification for the next regular cup: a place among the first three of the last league round.
    bool* flag = mCurrentMode == GM_TONIC_CUP    ? &mUserInfo.mIsFlowerCupUnlocked
                 : mCurrentMode == GM_FLOWER_CUP ? &mUserInfo.mIsAegisCupUnlocked
                                                 : nullptr;
    // Has to come before IncreaseRoundNumber below, which moves the round on. Places 0 to 2
    // qualify; -1, a team not found, does not.
    if (flag != nullptr && !*flag && GetCurrentRoundNumber() == GetNumRounds() - 1) {
        const int place = UserSortedPlace();
        if (place >= 0 && place < 3)
            *flag = true;
    }

    IncreaseRoundNumber();
    DetermineNextCupScreen();

    const u32 now = GetUnlockedState();
    mUnlockedTriggers = now ^ mPreGameUnlockedState;
}

void GameInfoManager::DetermineNextCupScreen()
{
    // Shows at most one trophy per call and clears its flag before returning, so the round page
    // and the cup-end entry wait for a call that finds no flag set.
    for (int i = 0; i < 5; ++i) {
        if (mDisplayTrophy[1 + i]) {
            g_dbServices.PushScene(kSceneMilestoneTrophy, kScreenNothing, false);
            g_dbServices.CreateMilestoneTrophyScene(MILESTONES[i], kButtonsAOnly, true);
            mDisplayTrophy[1 + i] = false;
            return;
        }
    }
    const s16 round = GetCurrentRoundNumber();
    if (round == BaseCup::kRoundOver)
        TimeStampCupEnd();
    mDisplayTrophy[0] = true;
    if (round == BaseCup::kRoundSuperTeamMatch) {
        g_dbServices.PushScene(kSceneCupSuperTeam, kScreenForward, false);
        return;
    }
    g_dbServices.PushScene(IsInSuperCupMode() ? kSceneSuperCupStandingsAnim : kSceneCupStandingsAnim,
                           kScreenForward, false);
    g_dbServices.SetHubAutoSave(true);
}

void GameInfoManager::TimeStampCupEnd()
{
    if (!IsInCupMode() || StandingsCup() == nullptr)
        return;
    Spoil& r = mUserInfo.mSpoils[mCurrentMode - 1];
    CupRecord record;
    OSGetHostCalendarTime(&record.mDate);
    // Besides finding the place, this call adds the user's wins and losses to the same trophy
    // entry, so repeating it counts them twice.
    record.mPlace = DetermineUserPlacement(&r);
    record.mTeam = StandingsCup()->mUserSelectedTeam;

    if (r.mNumRecords < Spoil::kNumRecords)
        ++r.mNumRecords;
    // Shifts the history one slot towards the end, dropping the last, to free slot 0. The ranges
    // overlap, so the copy has to run backwards.
    std::copy_backward(r.mCupHistory, r.mCupHistory + Spoil::kNumRecords - 1, r.mCupHistory + Spoil::kNumRecords);
    r.mCupHistory[0] = record;

    r.mCurrentChamp = FindWinningTeam();
    r.mIsCPUChamp = r.mCurrentChamp != record.mTeam;
    if (!r.mIsCPUChamp)
        AddCapped(r.mNumCupWins, 1);
}

s8 GameInfoManager::DetermineUserPlacement(Spoil* record)
{
    BaseCup* standings = StandingsCup();
    if (standings == nullptr)
        return -1;
    const eTeamID user = standings->mUserSelectedTeam;
    const TeamStats* entry = nullptr;
    for (int i = 0; i < standings->GetNumTeams() && entry == nullptr; ++i) {
        if (standings->GetTeamStats(i)->mTeamIndex == user)
            entry = standings->GetTeamStats(i);
    }

    const eUserGameResult last = GetResultsOfLastUserGame();
    // A user who missed the Vorgath knockout is placed by the league table; one who took part gets
    // 0 for winning the cup and kRoundFinal otherwise.
    const bool knockout = (IsVorgathMode() && last != RESULT_USER_DOES_NOT_PLAYOFF_QUALIFY) ||
                          (IsInTournamentMode() && mCustomTournamentInfo.m_tournMode == TM_KNOCKOUT);
    const s8 place = knockout ? (last == RESULT_CUP_WIN ? 0 : BaseCup::kRoundFinal) : static_cast<s8>(UserSortedPlace());

    if (record != nullptr && entry != nullptr) {
        AddCapped(record->mNumWins, entry->mNumWins);
        AddCapped(record->mNumLosses, static_cast<u32>(entry->mNumLosses) + entry->mNumOTLosses);
    }
    return place;
}
