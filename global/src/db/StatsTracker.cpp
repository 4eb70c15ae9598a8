// The statistics tracker: records, counting, the end of a match, the cup standings and the lifetime milestones.
#include "global/src/db/StatsTracker.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/gevent/GameEventData.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// The u16 counter of each statistic; null for the team results (6-9) and the two u32 counters (15, 18).
u16 PlayerStats::* const kCounters[NUM_STATS] = {
    &PlayerStats::mNumShotsOnGoal,      &PlayerStats::mNumGoalsFor,          &PlayerStats::mNumGoalsAgainst,
    &PlayerStats::mNumShootToScoreGoals, &PlayerStats::mNumAssists,          &PlayerStats::mNumFouls,
    nullptr,                            nullptr,                             nullptr,
    nullptr,                            &PlayerStats::mNumPowerupsUsed,      &PlayerStats::mNumPowerupsHit,
    &PlayerStats::mNumPassesMade,       &PlayerStats::mNumPassesReceived,    &PlayerStats::mNumPassesIntercepted,
    nullptr,                            &PlayerStats::mNumGamesPlayed,       &PlayerStats::mNumSteals,
    nullptr,                            &PlayerStats::mNumHitsMade,          &PlayerStats::mNumGoalsOneTimers,
    &PlayerStats::mNumSTSAttempts,      &PlayerStats::mNumPerfectPasses};

// Possession time and button presses are named separately because their counters are u32 and
// cannot sit in the u16 table. The range test must precede the table lookup.
bool HasCounter(ePlayerStats stat)
{
    return stat == STATS_POSSESION_TIME || stat == STATS_BUTTON_PRESSES ||
           (stat >= 0 && stat < NUM_STATS && kCounters[stat] != nullptr);
}

// Counters wrap at their width.
void AddCounter(PlayerStats& stats, ePlayerStats stat, s64 amount)
{
    if (stat == STATS_POSSESION_TIME)
        stats.mBallPossessionTime = static_cast<u32>(stats.mBallPossessionTime + amount);
    else if (stat == STATS_BUTTON_PRESSES)
        stats.mNumButtonPresses = static_cast<u32>(stats.mNumButtonPresses + amount);
    else if (HasCounter(stat))
        stats.*kCounters[stat] = static_cast<u16>(stats.*kCounters[stat] + amount);
}

// Reads a counter widened to u32, so both widths can be compared and summed alike. A statistic
// without a counter reads as 0.
u32 CounterValue(const PlayerStats& stats, ePlayerStats stat)
{
    if (stat == STATS_POSSESION_TIME)
        return stats.mBallPossessionTime;
    if (stat == STATS_BUTTON_PRESSES)
        return stats.mNumButtonPresses;
    return HasCounter(stat) ? stats.*kCounters[stat] : 0u;
}

// Adds every counter of `from` to `to`, games played only when asked.
void AddAllCounters(PlayerStats& to, const PlayerStats& from, bool gamesPlayed)
{
    for (s32 s = 0; s < NUM_STATS; ++s) {
        const ePlayerStats stat = static_cast<ePlayerStats>(s);
        if (HasCounter(stat) && (gamesPlayed || stat != STATS_GAMES_PLAYED))
            AddCounter(to, stat, CounterValue(from, stat));
    }
}

// Accepts sides 0 and 1 and players 0 to 4, with -1 standing for the side as a whole. Callers
// index the record arrays straight after this check, so it is what keeps those accesses in bounds.
bool CheckSideAndPlayer(ePlayerStats stat, int side, int player)
{
    if ((side == 0 || side == 1) && player >= -1 && player <= 4)
        return true;
    zkPrintf("Error: statistic %d for side %d, player %d is outside the match; ignored\n", stat, side, player);
    return false;
}

// Stores trophies as a bit set, eight to a byte: trophy 11 is bit 3 of byte 1. Values outside the
// range are ignored, which also keeps the bits above the last trophy zero, as the save loader
// demands.
void SetTrophyBit(UserInfo& user, eTrophyType trophy)
{
    if (trophy >= 0 && trophy < NUM_TROPHIES)
        user.mTrophies[trophy / 8] = static_cast<u8>(user.mTrophies[trophy / 8] | 1u << (trophy % 8));
}

// Does no range check, so the caller must pass a real trophy.
bool HoldsTrophy(const UserInfo& user, eTrophyType trophy)
{
    return (user.mTrophies[trophy / 8] >> (trophy % 8) & 1) != 0;
}

} // namespace

StatsTracker* StatsTracker::s_pInstance = nullptr;

// Null before CreateInstance and after DestroyInstance, so callers must be ready for that.
StatsTracker* StatsTracker::Instance()
{
    return s_pInstance;
}

bool StatsTracker::Exists()
{
    return s_pInstance != nullptr;
}

// A second call keeps the existing tracker and its statistics.
void StatsTracker::CreateInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new StatsTracker();
}

// Deleting null is harmless, so this may be called without an instance. The pointer is cleared so
// that Track and eventHandler ignore later calls.
void StatsTracker::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

StatsTracker::StatsTracker() = default;

// Unregisters the handler so that the event manager does not keep one belonging to a destroyed
// tracker.
StatsTracker::~StatsTracker()
{
    DestroyEventHandler();
}

// Registers at most once, since a second handler would count each event twice. Without an event
// manager nothing is registered, and a later call can try again.
void StatsTracker::CreateEventHandler()
{
    if (mEventHandler != nullptr || g_pEventManager == nullptr)
        return;
    mEventHandler = g_pEventManager->AddEventHandler(eventHandler, nullptr, 0x01);
}

// If the event manager is already gone there is nothing to remove it from, and the pointer is
// merely forgotten. Clearing it allows CreateEventHandler to register again.
void StatsTracker::DestroyEventHandler()
{
    if (mEventHandler != nullptr && g_pEventManager != nullptr)
        g_pEventManager->RemoveEventHandler(mEventHandler);
    mEventHandler = nullptr;
}

// Makes `info` the match being tracked and starts a new series of games. The tracker keeps the
// pointer and later writes the final score through it, so the record must outlive its use here.
// Without `reset` the flags and series wins start over but the collected statistics stay.
void StatsTracker::SetBasicGameInfoPointer(BasicGameInfo* info, bool reset)
{
    mBasicGameInfo = info;
    mIsUserCupWinner = false;
    mIsOvertime = false;
    mHasGameEnded = false;
    mNumConsecutiveGamesPlayed = 1;
    mNumGamesWon[0] = 0;
    mNumGamesWon[1] = 0;
    if (!reset)
        return;
    // A null record still yields usable statistics, labelled with the invalid team and sidekick.
    for (int side = 0; side < 2; ++side) {
        const eTeamID team = info != nullptr ? info->mTeamIndex[side] : TEAM_INVALID;
        const eSidekickID sidekick = info != nullptr ? info->mSidekickIndex[side] : SK_INVALID;
        mCurrentTeamStats[side] = TeamStats(team);
        mCumulativeTeamStats[side] = TeamStats(team);
        // Slot 0 is the captain, typed by the team's character class; slots 1 to 4 share the
        // sidekick's class.
        mCurrentPlayerStats[side][0] =
            PlayerStats::Make(PlayerStats::TYPE_CHARACTER, g_dbServices.TeamCharacterClass(team));
        const s32 sidekickClass = g_dbServices.SidekickCharacterClass(sidekick);
        for (int player = 1; player < 5; ++player)
            mCurrentPlayerStats[side][player] = PlayerStats::Make(PlayerStats::TYPE_CHARACTER, sidekickClass);
    }
    for (s32 pad = 0; pad < 4; ++pad) {
        mCurrentUserStats[pad] = PlayerStats::Make(PlayerStats::TYPE_USER, pad);
        mCumulativeUserStats[pad] = PlayerStats::Make(PlayerStats::TYPE_USER, pad);
    }
}

// Prepares the next game of the same series. The cumulative records, the per-player records and
// the series wins are kept; only the per-match team and controller records start again from zero.
void StatsTracker::ResetCurrentStats()
{
    mIsOvertime = false;
    mHasGameEnded = false;
    // The team is taken from the cumulative record, which keeps its identity between games, so no
    // match record is needed here.
    for (int side = 0; side < 2; ++side)
        mCurrentTeamStats[side] = TeamStats(mCumulativeTeamStats[side].mTeamIndex);
    for (s32 pad = 0; pad < 4; ++pad)
        mCurrentUserStats[pad] = PlayerStats::Make(PlayerStats::TYPE_USER, pad);
    ++mNumConsecutiveGamesPlayed;
}

// Gives the controller behind a player slot. A bad side yields -1, which AddUserStatByPad silently
// skips.
int StatsTracker::PlayerPad(int side, int player)
{
    if (side < 0 || side > 1)
        return -1;
    return g_dbServices.TeamPlayerPad(side, player);
}

// Static entry point for callers that do not hold the tracker; the call is dropped when none
// exists.
void StatsTracker::Track(ePlayerStats stat, int side, int player, int a, int b, int c)
{
    if (s_pInstance != nullptr)
        s_pInstance->TrackStat(stat, side, player, a, b, c);
}

// Adds to the side's match and cumulative records, and to one player's record when a player is
// given. TrackStat decides what an occurrence means and calls this for the storing; controllers
// are handled separately by AddUserStatByPad.
void StatsTracker::AddStat(ePlayerStats stat, int side, int player, int amount)
{
    if (!CheckSideAndPlayer(stat, side, player))
        return;
    TeamStats& current = mCurrentTeamStats[side];
    TeamStats& cumulative = mCumulativeTeamStats[side];
    switch (stat) {
    case STATS_WIN:
    case STATS_OT_WIN:
        // A win is worth three points whether or not it came in overtime. An overtime loss is
        // worth one, so a match hands out three or four points in total.
        for (TeamStats* team : {&current, &cumulative}) {
            team->mNumWins = static_cast<u16>(team->mNumWins + amount);
            team->mNumPoints = static_cast<u16>(team->mNumPoints + 3 * amount);
        }
        return;
    case STATS_LOSS:
        current.mNumLosses = static_cast<u16>(current.mNumLosses + amount);
        cumulative.mNumLosses = static_cast<u16>(cumulative.mNumLosses + amount);
        return;
    case STATS_OT_LOSS:
        // The cumulative record counts an overtime loss only as its point.
        current.mNumOTLosses = static_cast<u16>(current.mNumOTLosses + amount);
        current.mNumPoints = static_cast<u16>(current.mNumPoints + amount);
        cumulative.mNumPoints = static_cast<u16>(cumulative.mNumPoints + amount);
        return;
    // Games played are not counted as they happen; CompileEndOfGameStats adds one per finished
    // match.
    case STATS_GAMES_PLAYED: return;
    // Button presses go only to the match total, not to the cumulative or player records.
    case STATS_BUTTON_PRESSES:
        AddCounter(current.mPlayerTotalStats, stat, amount);
        return;
    default: break;
    }
    if (!HasCounter(stat))
        return;
    AddCounter(current.mPlayerTotalStats, stat, amount);
    AddCounter(cumulative.mPlayerTotalStats, stat, amount);
    // With player -1 a statistic normally stays at team level. A goal against is the exception: it
    // is charged to all five players of the side.
    if (player >= 0)
        AddCounter(mCurrentPlayerStats[side][player], stat, amount);
    else if (stat == STATS_GOALS_AGAINST)
        for (PlayerStats& each : mCurrentPlayerStats[side])
            AddCounter(each, stat, amount);
}

// Credits a human controller in both its match and cumulative records.
void StatsTracker::AddUserStatByPad(ePlayerStats stat, int pad, int amount)
{
    // -1 is the normal case of a player without a controller, so it passes without an error line;
    // other values outside 0 to 3 are reported.
    if (pad == -1)
        return;
    if (pad < -1 || pad > 3) {
        zkPrintf("Error: statistic %d for controller %d, which is not 0-3; ignored\n", stat, pad);
        return;
    }
    // Results and games played belong to teams, so they are refused here even if a caller passes a
    // valid controller.
    if ((stat >= STATS_WIN && stat <= STATS_OT_LOSS) || stat == STATS_GAMES_PLAYED || !HasCounter(stat))
        return;
    AddCounter(mCurrentUserStats[pad], stat, amount);
    AddCounter(mCumulativeUserStats[pad], stat, amount);
}

// Adds to the lifetime counter tied to this statistic and grants its trophy once the threshold is
// reached. Statistics without a row in the table change nothing.
void StatsTracker::AddMilestoneUserStat(ePlayerStats stat, int amount)
{
    GameInfoManager* info = GameInfoManager::Instance();
    if (info == nullptr)
        return;
    UserInfo& user = info->mUserInfo;
    // Links a statistic to the lifetime counter it feeds, the value that earns the trophy, and the
    // trophy itself. A new milestone needs only another row.
    struct Milestone {
        ePlayerStats mStat;
        u16 UserInfo::*mpCounter;
        u16 mThreshold;
        eTrophyType mTrophy;
    };
    static const Milestone kMilestones[] = {
        {STATS_GAMES_PLAYED, &UserInfo::mNumGamesPlayed, 100, TROPHY_VETERAN_CUP},
        {STATS_GOALS_FOR, &UserInfo::mNumGoalsScored, 300, TROPHY_SNIPER_CUP},
        {STATS_STS_ATTEMPTS, &UserInfo::mNumSTSAttempts, 100, TROPHY_STRIKER_CUP},
        {STATS_PERFECT_PASSES, &UserInfo::mNumPerfectPasses, 600, TROPHY_TACTICIAN_CUP},
        {STATS_HITS_MADE, &UserInfo::mNumHits, 2000, TROPHY_PARAMEDIC_CUP}};
    for (const Milestone& m : kMilestones) {
        if (m.mStat != stat)
            continue;
        u16& counter = user.*m.mpCounter;
        // The sum is formed in 64 bits and then clamped, so it cannot wrap: 9998 plus 5 stays at
        // 9999. The save loader rejects a user record with a larger counter, so this limit and the
        // loader's must agree.
        counter = static_cast<u16>(std::clamp<s64>(static_cast<s64>(counter) + amount, 0, 9999));
        // The test is "at least", not "equal", because one match can jump past the threshold: 298
        // goals plus 3 gives 301 and still earns the trophy set at 300.
        if (!HoldsTrophy(user, m.mTrophy) && counter >= m.mThreshold)
            SetTrophyBit(user, m.mTrophy);
    }
}

// Translates one occurrence into all the records it affects. The meaning of a, b and c depends on
// the statistic: for a goal they are the assisting player, the shot type and the number of goals;
// for a win, the scores of sides 0 and 1. Derived statistics are recorded by calling this method
// again.
void StatsTracker::TrackStat(ePlayerStats stat, int side, int player, int a, int b, int c)
{
    if (stat == STATS_GAMES_PLAYED || stat < 0 || stat >= NUM_STATS)
        return;
    if (!CheckSideAndPlayer(stat, side, player))
        return;
    // The controller is looked up only for a named player; team-wide entries have none.
    const int pad = player >= 0 ? PlayerPad(side, player) : -1;
    switch (stat) {
    case STATS_SHOTS_ON_GOAL:
    case STATS_ASSISTS:
    case STATS_FOULS:
    case STATS_POWERUPS_USED:
    case STATS_PASSES_RECEIVED:
    case STATS_HITS_MADE:
    case STATS_STS_ATTEMPTS:
        AddStat(stat, side, player, 1);
        AddUserStatByPad(stat, pad, 1);
        break;
    // For example, side 0, player 2, assister 3, a one-timer worth 1 credits player 2 with a goal
    // and a one-timer goal, player 3 with an assist, and side 1 with one goal against.
    // Shoot-to-score and one-timer goals are counted in addition to the plain goal total.
    case STATS_GOALS_FOR:
        AddStat(stat, side, player, c);
        AddUserStatByPad(stat, pad, c);
        if (b == SHOOT_TO_SCORE || b == CAPTAIN_SHOOT_TO_SCORE)
            TrackStat(STATS_GOALS_FOR_STS, side, player, c);
        else if (b == ONE_TIMER)
            TrackStat(STATS_GOALS_FOR_ONE_TIMERS, side, player, c);
        if (a >= 0)
            TrackStat(STATS_ASSISTS, side, a);
        TrackStat(STATS_GOALS_AGAINST, 1 - side, -1, c);
        break;
    case STATS_GOALS_AGAINST:
        AddStat(stat, side, -1, a);
        // The team and its players were charged above; this charges the humans controlling them.
        // Slots without a controller give -1 and are skipped.
        for (int each = 0; each < 5; ++each)
            AddUserStatByPad(stat, PlayerPad(side, each), a);
        break;
    case STATS_GOALS_FOR_STS:
    case STATS_POSSESION_TIME:
    case STATS_GOALS_FOR_ONE_TIMERS:
        AddStat(stat, side, player, a);
        AddUserStatByPad(stat, pad, a);
        break;
    // For these statistics the controller comes with the call in a, so it is used in place of the
    // one looked up from the player slot.
    case STATS_POWERUPS_HIT:
    case STATS_PASSES_MADE:
    case STATS_STEALS:
    case STATS_PERFECT_PASSES:
        AddStat(stat, side, player, 1);
        AddUserStatByPad(stat, a, 1);
        break;
    case STATS_PASSES_INTERCEPTED: AddStat(stat, side, player, 1); break;
    // Here a is the controller and b the number of presses.
    case STATS_BUTTON_PRESSES:
        AddStat(stat, side, player, b);
        AddUserStatByPad(stat, a, b);
        break;
    case STATS_LOSS:
    case STATS_OT_LOSS: AddStat(stat, side, -1, 1); break;
    case STATS_WIN:
    case STATS_OT_WIN: {
        const bool overtime = stat == STATS_OT_WIN;
        mIsUserCupWinner = false;
        AddStat(stat, side, -1, 1);
        if (mBasicGameInfo != nullptr) {
            // The scores are stored by side, not as winner and loser. A forfeiting side arrives as
            // -5, which CompileEndOfGameStats recognises later.
            mBasicGameInfo->mFinalScore[0] = static_cast<s16>(a);
            mBasicGameInfo->mFinalScore[1] = static_cast<s16>(b);
        }
        // The loser is recorded here too, so callers report only the win. Reporting the loss as
        // well would count it twice.
        AddStat(overtime ? STATS_OT_LOSS : STATS_LOSS, 1 - side, -1, 1);
        GameInfoManager* info = GameInfoManager::Instance();
        if (info == nullptr)
            break;
        const eTeamID winner = mBasicGameInfo != nullptr ? mBasicGameInfo->mTeamIndex[side] : TEAM_INVALID;
        const eTeamID user = info->GetUserSelectedCupTeam();
        // In a match that can decide the cup, the result is expressed from the user's point of
        // view: any winner other than the user's team counts as a user loss.
        if (info->IsInCupMode() && info->IsPossibleCupMatch()) {
            if (winner == user)
                AwardCup(overtime ? RESULT_USER_OT_WINS : RESULT_USER_WINS);
            else
                AwardCup(overtime ? RESULT_USER_OT_LOSES : RESULT_USER_LOSES);
        } else if (info->IsInTournamentMode() && info->GetNumHumanTeams() == 1 && winner == user &&
                   info->mCustomTournamentInfo.m_tournMode == TM_KNOCKOUT) {
            info->SetResultsOfLastUserGame(RESULT_CUP_WIN);
        }
        break;
    }
    default: break;
    }
}

// Treats the cup's requirement as the weakest result that still earns it. If an overtime win is
// required, a regular win also qualifies, but an overtime loss does not. A requirement not listed
// in the switch is never met. Success sets the winner flag, the trophy bit and the last game's
// result together.
void StatsTracker::AwardCup(eUserGameResult result)
{
    GameInfoManager* info = GameInfoManager::Instance();
    if (info == nullptr)
        return;
    bool met = false;
    switch (info->mCupMatchRequirement) {
    case RESULT_USER_WINS: met = result == RESULT_USER_WINS; break;
    case RESULT_USER_OT_WINS: met = result == RESULT_USER_WINS || result == RESULT_USER_OT_WINS; break;
    case RESULT_USER_OT_LOSES:
        met = result == RESULT_USER_WINS || result == RESULT_USER_OT_WINS || result == RESULT_USER_OT_LOSES;
        break;
    case RESULT_CUP_WIN: met = true; break;
    default: break;
    }
    if (!met)
        return;
    mIsUserCupWinner = true;
    SetTrophyBit(info->mUserInfo, info->GetTrophyTypeByCurrentMode());
    info->SetResultsOfLastUserGame(RESULT_CUP_WIN);
}

// Ends the match from the current scores; -1 means that nobody forfeited. Level scores go to side
// 0, because side 1 wins only with a strictly higher score.
void StatsTracker::TrackWinner(int forfeitingSide)
{
    if (forfeitingSide < -1 || forfeitingSide > 1) {
        zkPrintf("Error: forfeiting side %d is not -1, 0 or 1; ignored\n", forfeitingSide);
        return;
    }
    int score[2] = {g_dbServices.SideScore(0), g_dbServices.SideScore(1)};
    // The forfeiting side is marked with -5 and its opponent gets at least three goals. If side 0
    // forfeits at 2-1, side 1 is credited with two more goals and the result is passed on as -5 to
    // 3.
    if (forfeitingSide >= 0) {
        const int other = 1 - forfeitingSide;
        score[forfeitingSide] = -5;
        if (score[other] < 3) {
            TrackStat(STATS_GOALS_FOR, other, 0, -1, NORMAL_SHOT, 3 - score[other]);
            score[other] = 3;
        }
    }
    const int winner = score[0] < score[1] ? 1 : 0;
    // Without this guard a repeated call would enter the win and the standings twice. The flag is
    // cleared when a new game is prepared.
    if (!mHasGameEnded) {
        GameInfoManager* info = GameInfoManager::Instance();
        if (info != nullptr && info->IsInCupOrTournamentMode()) {
            // A forfeit counts as a regular win even in overtime, so the side that gave up does
            // not receive the overtime point.
            const bool overtime = mIsOvertime && forfeitingSide == -1;
            // The win must be tracked before compiling, because it fills in the wins, losses,
            // points and final score that CompileEndOfGameStats copies to the standings.
            TrackStat(overtime ? STATS_OT_WIN : STATS_WIN, winner, -1, score[0], score[1]);
            info->SetRoundResult(overtime, winner);
            CompileEndOfGameStats();
        } else {
            // Outside cups and tournaments there are no standings, so only the series tally grows.
            ++mNumGamesWon[winner];
        }
    }
    mHasGameEnded = true;
}

// Adds the finished match to the standings, the lifetime milestones and the controllers' totals.
// It adds rather than assigns, so it must run once per match, after the win has been tracked and
// before the match records are reset.
void StatsTracker::CompileEndOfGameStats()
{
    GameInfoManager* info = GameInfoManager::Instance();
    if (info == nullptr || mBasicGameInfo == nullptr)
        return;
    const int numTeams = info->GetNumPlayingTeams();
    for (int side = 0; side < 2; ++side) {
        TeamStats* entry = nullptr;
        // Standings are searched by team, since their order need not match the sides. A team that
        // is not found is skipped.
        for (int i = 0; i < numTeams && entry == nullptr; ++i) {
            TeamStats* candidate = info->pGetTeamStatsByIndex(static_cast<u16>(i));
            if (candidate != nullptr && candidate->mTeamIndex == mBasicGameInfo->mTeamIndex[side])
                entry = candidate;
        }
        const TeamStats& match = mCurrentTeamStats[side];
        // The -5 mark is replaced by 0 so that the stored score is presentable: -5 to 3 becomes 0
        // to 3. The forfeiting side gains no counters, no game played and no milestones.
        if (mBasicGameInfo->mFinalScore[side] == -5) {
            mBasicGameInfo->mFinalScore[side] = 0; // a forfeit counts nothing of the side's play
        } else if (entry != nullptr) {
            // Games played are left out of the bulk addition and raised by exactly one on the next
            // line.
            AddAllCounters(entry->mPlayerTotalStats, match.mPlayerTotalStats, false);
            AddCounter(entry->mPlayerTotalStats, STATS_GAMES_PLAYED, 1);
            // Lifetime milestones advance only in cup mode and only for the user's own team, using
            // this match's totals rather than the cumulative ones, which would count earlier games
            // again.
            if (info->IsInCupMode() && entry->mTeamIndex == info->GetUserSelectedCupTeam()) {
                const PlayerStats& totals = match.mPlayerTotalStats;
                AddMilestoneUserStat(STATS_GAMES_PLAYED, 1);
                AddMilestoneUserStat(STATS_HITS_MADE, totals.mNumHitsMade);
                AddMilestoneUserStat(STATS_GOALS_FOR, totals.mNumGoalsFor);
                AddMilestoneUserStat(STATS_PERFECT_PASSES, totals.mNumPerfectPasses);
                AddMilestoneUserStat(STATS_STS_ATTEMPTS, totals.mNumSTSAttempts);
            }
        }
        // Results are added even after a forfeit, so the loss still shows in the table.
        if (entry != nullptr) {
            entry->mNumWins = static_cast<u16>(entry->mNumWins + match.mNumWins);
            entry->mNumLosses = static_cast<u16>(entry->mNumLosses + match.mNumLosses);
            entry->mNumOTLosses = static_cast<u16>(entry->mNumOTLosses + match.mNumOTLosses);
            entry->mNumPoints = static_cast<u16>(entry->mNumPoints + match.mNumPoints);
        }
    }
    for (int pad = 0; pad < 4; ++pad)
        AddAllCounters(info->mUserStats[pad], mCurrentUserStats[pad], true);
}

namespace {

// Reads the current cup's bit mask: team 5 is human when bit 5 (0x20) is set. Without a cup no
// team counts as human, and the range test keeps the shift valid for an invalid team.
bool IsHumanTeam(eTeamID team)
{
    const GameInfoManager* info = GameInfoManager::Instance();
    return info != nullptr && info->mCurrentCup != nullptr && team >= 0 && team < 16 &&
           (info->mCurrentCup->mHumanTeams >> team & 1) != 0;
}

// A bubble sort of `count` (at most 8) indices, repeated until a pass swaps nothing; `swap` (upper, lower)
// says when two neighbours change places.
template <typename Record, typename Swap>
void BubbleSort(const Record* records, int count, int* indices, int wanted, Swap swap)
{
    // Only these indices move; the caller's records stay in place.
    int order[8];
    if (count > 8) {
        zkPrintf("Error: %d records to sort; the first 8 are sorted\n", count);
        count = 8;
    }
    for (int i = 0; i < count; ++i)
        order[i] = i;
    // Every order here is strict, so a pass without a swap comes; the bound is only a guard.
    for (int pass = 0; pass <= count * count; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < count; ++i)
            if (swap(records[order[i]], records[order[i + 1]])) {
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
        if (!swapped)
            break;
    }
    // Writes no more indices than were asked for and are available. With three records and five
    // wanted, the last two output slots keep their old contents.
    for (int i = 0; i < wanted && i < count; ++i)
        indices[i] = order[i];
}

} // namespace

// Breaks a tie between two teams by comparing the keys in turn; the first that differs decides.
// With 10 goals each and 20 against 25 shots, b moves up and later keys are ignored. If every key
// is equal the lower team index goes first, so two different teams never stay tied.
bool StatsTracker::MoveTeamBUp(const TeamStats& a, const TeamStats& b)
{
    const PlayerStats& x = a.mPlayerTotalStats;
    const PlayerStats& y = b.mPlayerTotalStats;
    // Both lists must hold the same keys in the same order. They are u32 because the sum of
    // interceptions and steals can exceed 16 bits.
    const u32 keysA[] = {x.mNumGoalsFor, x.mNumShotsOnGoal,  x.mNumHitsMade,      u32(x.mNumPassesIntercepted) + x.mNumSteals,
                         x.mNumPowerupsUsed, x.mNumPerfectPasses, x.mNumButtonPresses};
    const u32 keysB[] = {y.mNumGoalsFor, y.mNumShotsOnGoal,  y.mNumHitsMade,      u32(y.mNumPassesIntercepted) + y.mNumSteals,
                         y.mNumPowerupsUsed, y.mNumPerfectPasses, y.mNumButtonPresses};
    for (size_t i = 0; i < std::size(keysA); ++i)
        if (keysA[i] != keysB[i])
            return keysB[i] > keysA[i];
    return a.mTeamIndex > b.mTeamIndex;
}

// Ranks by points, highest first, then by the tie rules below. Computer teams level with each
// other keep their input order.
void StatsTracker::GetSortedTeamStats(const TeamStats* stats, int count, int* indices, int wanted)
{
    BubbleSort(stats, count, indices, wanted, [](const TeamStats& a, const TeamStats& b) {
        const bool humanA = IsHumanTeam(a.mTeamIndex);
        const bool humanB = IsHumanTeam(b.mTeamIndex);
        if (b.mNumPoints > a.mNumPoints)
            return true;
        if (b.mNumPoints != a.mNumPoints)
            return false;
        // On equal points above zero a human team moves above a computer team; at zero points it
        // is the other way round. At 6-6 the human team ranks first, at 0-0 the computer team
        // does.
        if (a.mNumPoints != 0 && !humanA && humanB)
            return true;
        if (a.mNumPoints == 0 && humanA && !humanB)
            return true;
        return humanA && humanB && MoveTeamBUp(a, b);
    });
}

// Ranks player records by one counter in the requested direction. Equal values keep their input
// order, because only a strict difference causes a swap.
void StatsTracker::GetSortedStats(const PlayerStats* stats, int count, int* indices, int wanted, ePlayerStats stat,
                                  eSortOrder order)
{
    // The two ranges depend on the order of the enum and leave out the team results between them.
    // For a statistic outside both, nothing is swapped and the indices come back as 0, 1, 2 and so
    // on.
    const bool sortable = (stat >= STATS_SHOTS_ON_GOAL && stat <= STATS_FOULS) ||
                          (stat >= STATS_POWERUPS_USED && stat <= STATS_HITS_MADE);
    BubbleSort(stats, count, indices, wanted, [&](const PlayerStats& a, const PlayerStats& b) {
        if (!sortable)
            return false;
        const u32 upper = CounterValue(a, stat);
        const u32 lower = CounterValue(b, stat);
        return order == SORT_DESCENDING ? lower > upper : upper > lower;
    });
}

namespace {

// The event's record of type T; null, with the tracker's error line, when it has none or another.
template <typename T>
const T* Fetch(Event* event)
{
    const EventData* data = event->GetData();
    if (data->GetID() == 0xFFFFFFFFu) {
        zkPrintf("Error: Trying to get event data on event with none!\n");
        return nullptr;
    }
    // The type id is compared before the cast, as static_cast itself does not check that the data
    // really is a T.
    if (data->GetID() != T::kTypeID) {
        zkPrintf("Error: GetData() failed! Data types do not match!\n");
        return nullptr;
    }
    return static_cast<const T*>(data);
}

// A missing player gives side -1, which TrackStat rejects with an error line instead of indexing
// with it.
int SideOf(const cPlayer* player)
{
    return player != nullptr ? g_dbServices.PlayerSide(player) : -1;
}

// A missing player gives -1, the same value that means the whole side in TrackStat.
int IndexOf(const cPlayer* player)
{
    return player != nullptr ? g_dbServices.PlayerIndex(player) : -1;
}

// The records name players, or fielders where only a fielder can do the deed.
const cPlayer* AsPlayer(const cPlayer* player)
{
    return player;
}

// Converts through the services table, and passes null on so that SideOf and IndexOf can handle
// it.
const cPlayer* AsPlayer(const cFielder* fielder)
{
    return fielder != nullptr ? g_dbServices.FielderPlayer(fielder) : nullptr;
}

// Records a statistic for the player an event names, whichever of the two pointer types it uses.
// The value a matters only for statistics that read it, such as those taking a controller number.
template <typename Player>
void TrackPlayer(StatsTracker& stats, ePlayerStats stat, const Player* named, int a = 0)
{
    const cPlayer* player = AsPlayer(named);
    stats.TrackStat(stat, SideOf(player), IndexOf(player), a);
}

} // namespace

// Registered as a plain callback without user data, so it finds the tracker through the static
// instance. Each case fetches the event's typed record and forwards it to TrackStat; a record of
// the wrong type is reported by Fetch and counts nothing.
void StatsTracker::eventHandler(Event* event, void*)
{
    StatsTracker* stats = s_pInstance;
    if (stats == nullptr || event == nullptr)
        return;
    switch (event->m_uEventID) {
    case GE_GOAL_SCORED:
        if (const GoalScoredData* d = Fetch<GoalScoredData>(event)) {
            // Without an assister the index is -1, which TrackStat takes as no assist. The side
            // comes from the event itself, so a goal without a scorer still counts for the team.
            const int assister = d->pAssister != nullptr ? IndexOf(d->pAssister) : -1;
            stats->TrackStat(STATS_GOALS_FOR, d->uTeamIndex, IndexOf(d->pScorer), assister, d->uGoalType,
                             d->uNumGoalsScored);
        }
        break;
    case GE_BALL_RECEIVED:
        if (const ReceiveBallData* d = Fetch<ReceiveBallData>(event)) {
            // One event covers both outcomes: 1 counts as a received pass, 2 as an interception,
            // and other results are not counted.
            if (d->eResult == 1)
                TrackPlayer(*stats, STATS_PASSES_RECEIVED, d->pReceiver);
            else if (d->eResult == 2)
                TrackPlayer(*stats, STATS_PASSES_INTERCEPTED, d->pReceiver);
        }
        break;
    // A perfect-pass event raises only the perfect-pass counter, not passes made as well. The
    // controller is taken from the event.
    case GE_PASS:
    case GE_PERFECT_PASS:
        if (const PassBallData* d = Fetch<PassBallData>(event))
            TrackPlayer(*stats, event->m_uEventID == GE_PASS ? STATS_PASSES_MADE : STATS_PERFECT_PASSES, d->pPasser,
                        d->mPasserControllerID);
        break;
    // The two kicks are told apart by event id: a plain shot counts as a shot on goal, the other
    // as a shoot-to-score attempt.
    case GE_SHOT:
    case GE_SHOOT_TO_SCORE_KICK:
        if (const ShotAtGoalData* d = Fetch<ShotAtGoalData>(event))
            TrackPlayer(*stats, event->m_uEventID == GE_SHOT ? STATS_SHOTS_ON_GOAL : STATS_STS_ATTEMPTS,
                        d->pShooter);
        break;
    case GE_BALL_STOLEN:
        if (const PlayerAttackData* d = Fetch<PlayerAttackData>(event))
            TrackPlayer(*stats, STATS_STEALS, d->pAttacker, d->nAttackerPadID);
        break;
    case GE_FOUL_OFF_BALL:
        if (const PenaltyData* d = Fetch<PenaltyData>(event))
            TrackPlayer(*stats, STATS_FOULS, d->pFouler);
        break;
    case GE_POWERUP_STATS:
        if (const CollisionPowerupStatsData* d = Fetch<CollisionPowerupStatsData>(event))
            TrackPlayer(*stats, STATS_POWERUPS_HIT, d->pThrower, d->nThrowerPadID);
        break;
    default: break;
    }
}
