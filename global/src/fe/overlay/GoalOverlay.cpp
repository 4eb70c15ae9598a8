// Goal banner.
#include "global/src/fe/overlay/GoalOverlay.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"

#include <cmath>

namespace {

// Keeps the goal counts of both sides and writes the banner's name, time and description lines
// from them. A goal event reaches eventHandler, which picks the player to credit and passes the
// goal to UpdateGoalInfo; that updates the counts and formats the lines into member buffers. The
// title, highlight, match-end and cup-win methods rewrite the same lines on request, so the last
// call decides what the banner says. SceneCreated has to bind the lines before a text can appear
// in them.
constexpr const char* kPackage = "art/fe/goal_overlay.fen";

// Pairs a string's name with its hash written out; the hash is what LocFormat is given, and the
// name serves the compile-time check below.
struct Key {
    const char* mpName;
    u32 mHash;
};
constexpr Key kClock = {"clock", 0x04E76F8Bu};
constexpr Key kMatchWinner = {"goal_match_winner", 0xAD90B5E0u};
constexpr Key kUnlockedSniper = {"goal_unlocked_sniper", 0x25801546u};
constexpr Key kCaptainS2S = {"goal_captain_s2s", 0x831AAC58u};
constexpr Key kFirst = {"goal_first", 0x80675849u};
constexpr Key kEqualizer = {"goal_equalizer", 0x43AB49F3u};
constexpr Key kLead = {"goal_lead", 0x78446837u};
constexpr Key kCaptain3 = {"goal_captain_3_goals", 0xD8976F68u};
constexpr Key kCaptain = {"goal_captain", 0x3DE2ABC1u};
constexpr Key kSidekick = {"goal_sidekick", 0x091F7BA8u};
constexpr Key kHighlightsTitle = {"highlights_title", 0x4543196Bu};
constexpr Key kEndCup = {"end_game_overlay_cup", 0x736E7F17u};
constexpr Key kEndMatch = {"end_game_overlay_match", 0x09B4BC7Cu};
constexpr Key kCupWinTitle = {"cup_win_title", 0xB49CF8B5u};
constexpr Key kCupWinDescription = {"cup_win_description", 0x4E704897u};
constexpr Key kKeys[] = {kClock,    kMatchWinner, kUnlockedSniper,  kCaptainS2S, kFirst,
                         kEqualizer, kLead,        kCaptain3,        kCaptain,    kSidekick,
                         kHighlightsTitle, kEndCup, kEndMatch,      kCupWinTitle, kCupWinDescription};
// Runs at compile time through the static_assert. A new key is checked only if it is also added to
// kKeys.
constexpr bool KeysMatch()
{
    for (const Key& k : kKeys)
        if (zkStringLowerHashConst(k.mpName) != k.mHash)
            return false;
    return true;
}
static_assert(KeysMatch(), "a banner key's hash differs from its name");

constexpr f32 kLastSeconds = 30.0f; // in the last 30 s a goal's seconds are rounded down

GameInfoManager* Info()
{
    return GameInfoManager::Instance();
}

eTeamID TeamOf(int side)
{
    return Info() != nullptr ? Info()->GetTeam(static_cast<short>(side)) : TEAM_INVALID;
}

int TeamScore(int side)
{
    return g_pTeams[side] != nullptr ? g_pTeams[side]->m_nScore : 0;
}

const char16_t* TeamName(eTeamID team)
{
    return LocString(GetLOCTeamName(team));
}

} // namespace

GoalOverlay::GoalOverlay() : BaseOverlayHandler(POSITION_BOTTOM, 0x110)
{
    // The handler carries a raw pointer to this object, which is why the destructor has to remove
    // it: an event sent later would reach a destroyed banner.
    if (g_pEventManager != nullptr)
        mEventHandler = g_pEventManager->AddEventHandler(eventHandler, this, 0x1);
    const GameInfoManager* info = Info();
    // False only when the cup is still to be won in a mode where it counts. That arms the unlock
    // line in UpdateGoalInfo for a trophy gained during the match.
    mHasSniperCup = info == nullptr || info->IsInFriendlyMode() || info->IsInTournamentMode() ||
                    info->HasTrophy(TROPHY_SNIPER_CUP);
}

GoalOverlay::~GoalOverlay()
{
    if (mEventHandler != nullptr && g_pEventManager != nullptr)
        g_pEventManager->RemoveEventHandler(mEventHandler);
}

void GoalOverlay::SceneCreated()
{
    // Set even when there is no presentation, so SetVisible tests for both.
    mIsCreated = true;
    if (m_pFEPresentation == nullptr)
        return;
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    mpName = layout.Find<TLTextInstance>("Slide1", {"Layer", "Name"});
    mpTime = layout.Find<TLTextInstance>("Slide1", {"Layer", "Time"});
    mpDescription = layout.Find<TLTextInstance>("Slide1", {"Layer", "Description"});
}

void GoalOverlay::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    // Latched rather than copied: the flag stays set after the game state moves on, until the
    // presentation-ended event clears it, so a goal handled late still counts as the match winner.
    if (g_pGame != nullptr && g_pGame->m_eGameState == cGame::GS_OVERTIME)
        mIsInOvertime = true;
}

void GoalOverlay::SetVisible(bool visible)
{
    m_bVisible = visible;
    if (!mIsCreated || m_pFEPresentation == nullptr || m_pFEPresentation->m_pActiveSlide == nullptr)
        return;
    // Both clocks go back to the slide's start, the presentation's and the slide's own. This
    // happens on hiding as well as on showing.
    TLSlide* slide = m_pFEPresentation->m_pActiveSlide;
    m_pFEPresentation->m_fCurrentTime = slide->m_fStartTime;
    slide->m_fCurrentTime = slide->m_fStartTime;
}

void GoalOverlay::eventHandler(Event* event, void* param)
{
    auto* self = static_cast<GoalOverlay*>(param);
    if (event == nullptr || self == nullptr)
        return;
    if (event->m_uEventID == GE_PRESENTATION_ENDED) {
        for (int side = 0; side < 2; ++side)
            self->mCaptainGoals[side] = self->mSidekickGoals[side] = 0;
        self->mIsInOvertime = false;
        return;
    }
    if (event->m_uEventID != GE_GOAL_SCORED)
        return;
    const GoalScoredData* goal = GetGameEventData<GoalScoredData>(event);
    // The team index is used below to index two-entry arrays, so anything above 1 is refused here.
    if (goal == nullptr || goal->uTeamIndex > 1)
        return;
    // An own goal is credited to the last player to touch the ball in the entry of the goal's own
    // team index, not to pScorer.
    const cPlayer* scorer = goal->uGoalType == OWN_GOAL ? goal->pLastTouch[goal->uTeamIndex] : goal->pScorer;
    // A goal with no player to credit counts for the sidekicks and others, never as the captain's.
    const int player = scorer != nullptr ? scorer->m_ID : 1;
    self->UpdateGoalInfo(goal->uTeamIndex, player, goal->uGoalType == CAPTAIN_SHOOT_TO_SCORE, goal->uNumGoalsScored);
}

void GoalOverlay::UpdateGoalInfo(int homeAway, int playerIndex, bool isCaptainS2S, int numGoals)
{
    if (homeAway < 0 || homeAway > 1)
        return;
    const eTeamID team = TeamOf(homeAway);
    const bool mystery = team == TEAM_MYSTERY;
    if (mystery)
        playerIndex = 0; // the super team's goals are all its captain's

    const f32 t = g_pGame != nullptr && g_pGame->m_pGameClock != nullptr ? g_pGame->GetGameTime() : 0.0f;
    const f32 duration = g_pGame != nullptr && g_pGame->m_pGameTweaks != nullptr ? g_pGame->m_pGameTweaks->fGameDuration
                                                                                  : 0.0f;
    // Before the last 30 s, seconds are rounded up: with a duration of 300, t = 125.3 gives minute
    // 2 and second 6. In the last 30 s and beyond the duration they are rounded down: t = 285.7
    // gives minute 4 and second 45.
    int minutes = static_cast<int>(std::max(t, 0.0f) / 60.0f);
    const f32 s = t - 60.0f * static_cast<f32>(minutes);
    int seconds = static_cast<int>(duration - t >= kLastSeconds ? std::ceil(s) : std::floor(s));
    // Rounding up can reach 60: t = 119.5 gives minute 1 and 59.5 s, which becomes 60 and is
    // carried to minute 2, second 0.
    if (seconds >= 60) {
        seconds = 0;
        ++minutes;
    }
    LocFormat(mClockBuffer, 32, kClock.mHash, {NumberText(minutes), NumberText(seconds, true)});
    SetText(mpTime, mClockBuffer);
    SetShown(mpTime, true);
    SetLocText(mpName, GetLOCTeamName(team));

    // Totals are taken on both sides of the update because the line depends on how the goal
    // changed the standing, and numGoals may be more than one.
    const int before[2] = {mCaptainGoals[0] + mSidekickGoals[0], mCaptainGoals[1] + mSidekickGoals[1]};
    (playerIndex > 0 ? mSidekickGoals : mCaptainGoals)[homeAway] += numGoals;
    const int after[2] = {mCaptainGoals[0] + mSidekickGoals[0], mCaptainGoals[1] + mSidekickGoals[1]};

    // The first case that holds wins, so the order is a ranking: a goal in overtime is the match
    // winner whatever else it is, and a captain's shot to score outranks the first goal or an
    // equaliser.
    if (mIsInOvertime) {
        LocFormat(mDescriptionBuffer, 128, kMatchWinner.mHash, {});
    } else if (!mHasSniperCup && Info() != nullptr && Info()->HasTrophy(TROPHY_SNIPER_CUP)) {
        LocFormat(mDescriptionBuffer, 128, kUnlockedSniper.mHash, {});
        // Makes the unlock line appear for one goal only.
        mHasSniperCup = true;
    } else if (isCaptainS2S) {
        LocFormat(mDescriptionBuffer, 128, kCaptainS2S.mHash, {});
    } else if (before[0] == 0 && before[1] == 0) {
        LocFormat(mDescriptionBuffer, 128, kFirst.mHash, {});
    } else if (after[0] == after[1]) {
        LocFormat(mDescriptionBuffer, 128, kEqualizer.mHash, {});
    } else if ((before[0] >= before[1] && after[0] < after[1]) || (before[1] >= before[0] && after[1] < after[0])) {
        // Leaving a tie counts as taking the lead: 1-1 to 2-1 comes here, and so does 0-1 to 2-1
        // with a goal worth two. Going from 2-1 to 3-1 does not, and falls through to the scorer's
        // lines.
        LocFormat(mDescriptionBuffer, 128, kLead.mHash, {TeamName(team)});
    } else if (playerIndex == 0 && mCaptainGoals[homeAway] == 3 && !mystery) {
        // Needs exactly three: a captain going from 2 to 4 with a goal worth two gets the counted
        // line below instead.
        LocFormat(mDescriptionBuffer, 128, kCaptain3.mHash, {TeamName(team)});
    } else if (playerIndex == 0) {
        LocFormat(mDescriptionBuffer, 128, kCaptain.mHash, {NumberText(mCaptainGoals[homeAway]), TeamName(team)});
    } else {
        LocFormat(mDescriptionBuffer, 128, kSidekick.mHash, {NumberText(mSidekickGoals[homeAway]), TeamName(team)});
    }
    SetText(mpDescription, mDescriptionBuffer);
}

void GoalOverlay::SetWinnerTitle()
{
    const int home = TeamScore(0);
    const int away = TeamScore(1);
    const int winner = home > away ? 0 : 1;
    const NumberText a(home), b(away);
    // The scores are turned round to put the winner's first: at 2-5 the line names side 1, then 5,
    // then 2.
    LocFormat(mScoresBuffer, 128, kHighlightsTitle.mHash,
              {TeamName(TeamOf(winner)), winner == 0 ? a : b, winner == 0 ? b : a});
    SetText(mpName, mScoresBuffer);
    // Stays hidden until UpdateGoalInfo shows the time for the next goal.
    SetShown(mpTime, false);
}

void GoalOverlay::SetHighlightNumber(int highlight)
{
    SetWinnerTitle();
    if (highlight == 0) {
        if (mpDescription != nullptr)
            mpDescription->SetStringId("HIGHLIGHTS1");
        return;
    }
    // The highlight index starts at 0, so index 2 is written as 3; index 0 has its own fixed
    // string above.
    LocFormat(mDescriptionBuffer, 128, zkStringLowerHash("HIGHLIGHTS2"), {NumberText(highlight + 1)});
    SetText(mpDescription, mDescriptionBuffer);
}

void GoalOverlay::DoMatchEndOverlay()
{
    SetWinnerTitle();
    GameInfoManager* info = Info();
    bool decided = false;
    eTeamID cupWinner = TEAM_INVALID;
    if (info != nullptr && info->IsInCupMode()) {
        const int round = info->GetCurrentRoundNumber();
        switch (info->mCurrentMode) {
        case GM_VORGATH_CUP:
            cupWinner = info->FindWinningTeam();
            if (round == -1 || (round == -2 && info->IsSuperTeamUnlocked()))
                decided = true;
            else if (round == -2) // a user win of the locked final leads on to the super team's match
                decided = cupWinner != info->GetUserSelectedCupTeam();
            break;
        case GM_SUPER_VORGATH_CUP:
            decided = round == -2;
            cupWinner = info->FindWinningTeam();
            break;
        default:
            // Rounds count from 0, so a cup of five rounds is decided in round 4.
            decided = round == info->GetNumRounds() - 1;
            cupWinner = info->FindWinningTeam();
            break;
        }
    }
    const eTeamID home = TeamOf(0);
    const eTeamID away = TeamOf(1);
    // The cup line needs the cup's winner to be one of the two teams on the pitch. If a team that
    // did not play here takes the cup, the plain match line is used.
    if (decided && cupWinner != TEAM_INVALID && (cupWinner == home || cupWinner == away)) {
        const char16_t* trophy = LocString(GetLOCTrophyName(info->GetTrophyTypeByCurrentMode()));
        LocFormat(mDescriptionBuffer, 128, kEndCup.mHash, {TeamName(cupWinner), trophy});
    } else {
        // With unequal scores one of the two tests picks the home team and the other the away
        // team.
        const eTeamID winner = TeamScore(0) > TeamScore(1) ? home : away;
        const eTeamID loser = TeamScore(0) < TeamScore(1) ? home : away;
        LocFormat(mDescriptionBuffer, 128, kEndMatch.mHash,
                  {LocString(GetLOCCharacterName(winner, true, false)), LocString(GetLOCCharacterName(loser, true, false))});
    }
    SetText(mpDescription, mDescriptionBuffer);
}

// Names the user's team without checking that it won, so the caller must ask for this only after a
// cup win by the user.
void GoalOverlay::DoCupWinOverlay()
{
    GameInfoManager* info = Info();
    const eTeamID team = info != nullptr ? info->GetUserSelectedCupTeam() : TEAM_INVALID;
    LocFormat(mScoresBuffer, 128, kCupWinTitle.mHash, {LocString(GetLOCCharacterName(team, true, false))});
    SetText(mpName, mScoresBuffer);
    const eTrophyType trophy = info != nullptr ? info->GetTrophyTypeByCurrentMode() : INVALID_TROPHY;
    LocFormat(mDescriptionBuffer, 128, kCupWinDescription.mHash, {LocString(GetLOCTrophyName(trophy))});
    SetText(mpDescription, mDescriptionBuffer);
    SetShown(mpTime, false);
}
