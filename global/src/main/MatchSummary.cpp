// The match summary of a run: counted from the game events as they are delivered, read out at the end.
#include "global/src/main/MatchSummary.h"

#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FENames.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"

#include <algorithm>
#include <cstdio>

namespace {

// The event's record when it is of type T, else null.
template <typename T>
const T* Record(Event* event)
{
    // The ID check is what makes the downcast valid. An event without data, or with another kind
    // of record, gives null, and Count then leaves its tallies alone.
    const EventData* data = event->GetData();
    return data != nullptr && data->GetID() == T::kTypeID ? static_cast<const T*>(data) : nullptr;
}

// Gives 0 or 1, or -1 when the player, the team or a usable side is absent. Masking off the lowest
// bit leaves zero for 0 and 1 only, so a negative side is refused too.
s32 SideOf(const cPlayer* player)
{
    return player != nullptr && player->m_pTeam != nullptr && (player->m_pTeam->m_nSide & ~1) == 0
               ? player->m_pTeam->m_nSide
               : -1;
}

// Capitalises the first letter by ASCII range, so "zibbo" becomes "Zibbo" whatever the locale. The
// index matters only for the fallback word when no name is known.
std::string SideName(const MatchSummary::Side& side, s32 index)
{
    std::string name = side.mpName != nullptr ? side.mpName : "";
    if (name.empty())
        return index == 0 ? "Home" : "Away";
    name[0] = static_cast<char>(name[0] >= 'a' && name[0] <= 'z' ? name[0] - 'a' + 'A' : name[0]);
    return name;
}

std::string Plural(u32 n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Drops the fraction and writes minutes and two-digit seconds: 125.9 gives 125, then "2:05". Zero
// and negative times give "0:00", which also keeps the unsigned cast in range.
std::string ClockText(f32 seconds)
{
    const u32 whole = seconds > 0.0f ? static_cast<u32>(seconds) : 0u;
    char text[16];
    std::snprintf(text, sizeof text, "%u:%02u", whole / 60, whole % 60);
    return text;
}

} // namespace

// Each case picks a side and a member pointer to the counter, and the increment at the end serves
// them all. Goals return early because they are stored one by one.
void MatchSummary::Count(Event* event)
{
    if (event == nullptr)
        return;
    s32 side = -1;
    u32 Side::*counter = nullptr;
    switch (event->m_uEventID) {
    case GE_GOAL_SCORED:
        // The time is read now, at delivery, since the clock moves on. Without a game it is 0. The
        // score is not touched here; NoteMatch takes it from the teams.
        if (const GoalScoredData* d = Record<GoalScoredData>(event); d != nullptr && d->uTeamIndex < 2)
            mGoals.push_back({d->uTeamIndex, d->uNumGoalsScored, g_pGame != nullptr ? g_pGame->GetGameTime() : 0.0f});
        return;
    case GE_SHOT:
        if (const ShotAtGoalData* d = Record<ShotAtGoalData>(event)) {
            side = SideOf(d->pShooter);
            counter = &Side::mShots;
        }
        break;
    case GE_GOALIE_SAVE:
        if (const GoalieSaveData* d = Record<GoalieSaveData>(event)) {
            side = SideOf(d->pGoalie);
            counter = &Side::mSaves;
        }
        break;
    case GE_BALL_RECEIVED:
        if (const ReceiveBallData* d = Record<ReceiveBallData>(event); d != nullptr && d->eResult == 1) {
            side = SideOf(d->pReceiver);
            counter = &Side::mPassesReceived;
        }
        break;
    case GE_POWERUP_USED:
        if (const PowerupUsedEventData* d = Record<PowerupUsedEventData>(event)) {
            side = SideOf(d->Thrower);
            counter = &Side::mPowerupsUsed;
        }
        break;
    default: return;
    }
    // The side is still -1 when the record did not match or the player has no side, so this test
    // also guards the array index.
    if (side >= 0 && counter != nullptr)
        ++(mSides[side].*counter);
}

void MatchSummary::NoteMatch()
{
    if (g_pGame == nullptr)
        return;
    mbMatchSeen = true;
    // Overtime is latched, because the state moves on to the end of the game afterwards; the ended
    // flag instead follows the latest state.
    mbOvertime = mbOvertime || g_pGame->m_eGameState == cGame::GS_OVERTIME;
    mbEnded = g_pGame->m_eGameState == cGame::GS_END_GAME;
    for (s32 side = 0; side < 2; ++side) {
        if (g_pTeams[side] != nullptr)
            mSides[side].mScore = static_cast<u32>(g_pTeams[side]->m_nScore > 0 ? g_pTeams[side]->m_nScore : 0);
        if (StatsTracker::Exists()) {
            // An index outside the team range gives an empty name, which SideName later turns into
            // "Home" or "Away".
            const s32 team = static_cast<s32>(StatsTracker::Instance()->mCurrentTeamStats[side].mTeamIndex);
            mSides[side].mpName = team >= 0 && team < NUM_TEAMS ? GetTeamName(static_cast<eTeamID>(team)) : "";
        }
    }
}

std::string MatchSummary::Text() const
{
    if (!mbMatchSeen)
        return "No match was played.\n";
    const std::string home = SideName(mSides[0], 0), away = SideName(mSides[1], 1);
    std::string text = "Score: " + home + " " + std::to_string(mSides[0].mScore) + ", " + away + " " +
                       std::to_string(mSides[1].mScore) + (mbOvertime ? " (after overtime)" : "") + "\n";
    for (s32 side = 0; side < 2; ++side) {
        const Side& s = mSides[side];
        text += (side == 0 ? home : away) + ": ";
        std::string goals;
        for (const Goal& g : mGoals)
            if (g.mSide == side)
                goals += (goals.empty() ? "" : ", ") + ClockText(g.mSeconds) + (g.mPoints == 2 ? " (2 points)" : "");
        // Counts goals, not points: a two-point goal adds one here and is marked in the list of
        // times.
        const u32 count = static_cast<u32>(std::count_if(mGoals.begin(), mGoals.end(),
            [side](const Goal& g) { return g.mSide == side; }));
        text += Plural(count, "goal", "goals") + (goals.empty() ? "" : " (" + goals + ")") + ", " +
                Plural(s.mShots, "shot", "shots") + ", " + Plural(s.mSaves, "save", "saves") + ", " +
                Plural(s.mPassesReceived, "pass received", "passes received") + ", " +
                Plural(s.mPowerupsUsed, "power-up used", "power-ups used") + "\n";
    }
    text += mbOvertime ? "Overtime: yes\n" : "Overtime: no\n";
    // On a level score this holds the away name, but both uses below test for a draw first.
    const std::string leader = mSides[0].mScore > mSides[1].mScore ? home : away;
    if (mbEnded)
        text += mSides[0].mScore == mSides[1].mScore ? "Winner: none, a draw\n" : "Winner: " + leader + "\n";
    else
        text += mSides[0].mScore == mSides[1].mScore ? "Winner: none yet, the match is level and not over\n"
                                                     : "Winner: none yet, " + leader + " leads and the match is not over\n";
    return text;
}
