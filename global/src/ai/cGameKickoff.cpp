// The match's start, the kick-off reset, the goal check and who gets the credit for a goal.
#include "global/src/ai/cGame.h"

#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkDebug.h"
#include "global/src/ai/FilteredRandom.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/MatchView.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/ai/MatchPresentation.h"

#include <utility>

namespace {

constexpr float kKickoffVillainSeconds = 6.0f; // the least time to the villain's attack after a kick-off reset

// A player without a team counts as side 0; the player pointer itself must not be null.
int SideOf(const cPlayer* p)
{
    return p->m_pTeam != nullptr ? p->m_pTeam->m_nSide : 0;
}

void TrackWinner()
{
    if (StatsTracker::Exists())
        StatsTracker::Instance()->TrackWinner(-1);
}

} // namespace

void cGame::ShuffleUpdateOrder()
{
    // The array starts in a fixed order, home in 0 to 4 and away in 5 to 9, with null entries for
    // an absent team.
    int n = 0;
    for (const cTeam* team : g_pTeams)
        for (int i = 0; i < 5; ++i)
            m_pRandomPlayersArray[n++] = team != nullptr ? team->GetPlayer(i) : nullptr;
    // One generator for the whole run, so the order does not repeat from one reset to the next.
    static FilteredRandomRange s_order;
    // Entries are only ever swapped, so the shuffle neither loses nor repeats a character.
    for (int i = 0; i < kNumCharacters; ++i) {
        const int j = s_order.genrand(kNumCharacters);
        if (j != i)
            std::swap(m_pRandomPlayersArray[i], m_pRandomPlayersArray[j]);
    }
}

void cGame::ResetCharactersAndBall()
{
    for (cTeam* team : g_pTeams)
        if (team != nullptr)
            team->ResetCharacters();
    // Cleared before the null check below because CheckForGoal registers nothing while it is set.
    m_bBallInNet = false;
    if (g_pBall == nullptr)
        return;
    // The ownership link is cut at both ends. A captain whose m_pBall stayed set would also be
    // refused the ball in ResetForKickOff.
    if (cPlayer* owner = g_pBall->m_pOwner) {
        owner->m_pBall = nullptr;
        g_pBall->ClearOwner();
    }
    const zkVector3 spot = {{{0.0f, 0.0f, 0.18f}}};
    g_pBall->WarpTo(spot);
    g_pBall->SetVelocity(zkVector3{}, SPINTYPE_NONE, nullptr);
    g_pBall->mbCanDamage = false;
    g_pBall->mpDamageTarget = nullptr;
    g_pBall->ClearBallEffects();
}

void cGame::BeginGame(bool rematch, bool skipIntro)
{
    ChangeGameState(GS_PRE_GAME);
    // With side 1 as the last scorer, ResetForKickOff picks team 1 - 1 = 0 for the first kick-off.
    m_nLastTeamToScore = 1;
    m_bBallInNet = false;
    // A goal still waiting from the previous match would otherwise be posted into this one.
    mbGoalEventPending = false;
    ShuffleUpdateOrder();
    ResetCharactersAndBall();
    ResetPowerups(true);
    ResetVorgath();
    m_pGameClock->Reset(0.0f, kGameClockEnd, 1.0f);
    mfCheatTilt = 0.0f;
    for (cTeam* team : g_pTeams)
        if (team != nullptr)
            team->m_nScore = 0;
    for (cCharacter* c : g_pCharacters)
        if (c != nullptr)
            c->m_Dirt = 0.0f;
    g_matchScene.DestroyExplosionFragments(true);
    g_matchPresentation.Reset();
    if (rematch)
        g_matchSounds.ResetForRematch();
    else
        g_matchSounds.ResetForNewGame();
    if (skipIntro)
        ChangeGameState(GS_KICKOFF);
    else
        g_matchPresentation.GameBegin();
}

void cGame::ResetForKickOff()
{
    PostGameEvent(GE_KICKOFF_RESET_DONE);
    ShuffleUpdateOrder();
    ResetCharactersAndBall();
    // Only the meters are emptied here; BeginGame also empties the slots, through
    // ResetPowerups(true).
    for (cTeam* team : g_pTeams)
        if (team != nullptr)
            team->mfPowerupMeter = 0.0f;
    DestroyThrownPowerups();
    m_pScorer = nullptr;
    m_pAssister = nullptr;
    // Each side's captain stands in as its last toucher until SetPotentialScorer records a fielder
    // of that side.
    for (int side = 0; side < 2; ++side)
        m_pTeamTouch[side] = g_pTeams[side] != nullptr ? g_pTeams[side]->GetCaptain() : nullptr;
    MatchVillain* villain = StadiumVillain();
    if (villain != nullptr)
        villain->SetTiltParameters(0.0f);
    EmptyThoughtQueue();
    if (villain != nullptr)
        villain->ActionHide();
    // A disarmed timer (0) stays disarmed, and a running one can only be raised: 2 s left becomes
    // 6 s, while 9 s stays 9 s.
    if (mVorgathTimer.m_uPackedTime != 0 && mVorgathTimer.GetSeconds() < kKickoffVillainSeconds)
        mVorgathTimer.SetSeconds(kKickoffVillainSeconds);
    m_pPostResetClock->Reset(0.0f, kPostResetSeconds, 1.0f);
    m_pPostResetClock->Start();
    g_matchView.RemoveSpinningCameras();
    g_matchView.HoldGameplayCameraNear(true);
    g_matchScene.DestroyExplosionFragments(false);
    // The side that conceded kicks off (the home side at the start): its captain takes the ball and runs with it.
    if (m_nLastTeamToScore == 0 || m_nLastTeamToScore == 1) {
        const cTeam* kicking = g_pTeams[1 - m_nLastTeamToScore];
        cFielder* captain = kicking != nullptr ? kicking->GetFielder(0) : nullptr;
        // This has to follow ResetCharactersAndBall, which frees the ball from its old owner and
        // puts it on the centre spot.
        if (g_pTeams[m_nLastTeamToScore] != nullptr && captain != nullptr && captain->m_pBall == nullptr &&
            g_pBall != nullptr) {
            captain->PickupBall(g_pBall);
            captain->InitActionRunningWB(false);
        }
    }
}

void cGame::PostResetCallback(uintptr_t, uintptr_t)
{
    PostGameEvent(GE_KICKOFF_READY);
    // Releases the camera hold that ResetForKickOff set.
    g_matchView.HoldGameplayCameraNear(false);
}

void cGame::SetPotentialScorer(cPlayer* player)
{
    // Worked out before m_pScorer is overwritten. If A and then teammate B are passed in, B is the
    // scorer and A the assister; an opponent, the same player again or null clears the assister.
    const bool sameTeam = m_pScorer != nullptr && player != nullptr && player != m_pScorer &&
                          SideOf(player) == SideOf(m_pScorer);
    m_pAssister = sameTeam ? m_pScorer : nullptr;
    m_pScorer = player;
    if (player != nullptr && player->m_eClassType == FIELDER)
        m_pTeamTouch[SideOf(player) == 0 ? 0 : 1] = player;
}

void cGame::CheckForGoal()
{
    int net = -1;
    // The m_bBallInNet test makes a goal count once, however many steps the ball lies in the net;
    // ResetCharactersAndBall lifts it.
    if (g_pBall == nullptr || !g_pBall->GetInNet(net) || m_bBallInNet)
        return;
    // A ball flagged in a net but beyond neither goal line is in no goal.
    if (net < 0)
        return;
    // Net 0 scores for side 1, and net 1 for side 0.
    const int scorer = (net + 1) % 2;
    m_nLastTeamToScore = scorer;
    // Read before ChangeGameState replaces the state, since TrackWinner further down depends on it
    // too.
    const bool matchOver = m_eGameState == GS_OVERTIME;
    ChangeGameState(matchOver ? GS_END_GAME : GS_POST_GOAL);

    cBall& ball = *g_pBall;
    cPlayer* last = ball.m_pLastTouch;
    // A last toucher other than the potential scorer takes over the goal, unless he is a goalie.
    if (last != nullptr && last != m_pScorer && last->m_eClassType != GOALIE) {
        const cTeam* lastTeam = last->m_pTeam;
        const float netX = lastTeam != nullptr && lastTeam->m_pNet != nullptr ? lastTeam->m_pNet->m_v3NetLocation.x : 0.0f;
        // Equal signs of x put the ball at the toucher's own end: with his net at x = 40, a ball
        // at 41 is an own goal and one at -41 a deflection.
        ball.m_uGoalType = ball.m_v3Position.x * netX >= 0.0f ? OWN_GOAL : DEFLECTION;
        SetPotentialScorer(last);
    } else if (m_pScorer != nullptr && SideOf(m_pScorer) != scorer) {
        ball.m_uGoalType = OWN_GOAL;
    }

    // Tested after the goal type is settled, so a captain's shot that became a deflection or own
    // goal scores 1 point, not 2.
    const bool captainsShot = ball.m_uGoalType == CAPTAIN_SHOOT_TO_SCORE;
    const int points = captainsShot ? 2 : 1;
    if (captainsShot)
        g_matchScene.SetHyperShootToScoreRendering(false);
    if (g_pTeams[scorer] != nullptr)
        g_pTeams[scorer]->m_nScore += points;

    GoalScoredData goal;
    goal.uTeamIndex = static_cast<u8>(scorer);
    goal.uNumGoalsScored = static_cast<u8>(points);
    goal.uGoalType = static_cast<u16>(ball.m_uGoalType);
    goal.v3ShotPosition = ball.m_v3ShotOrigin;
    goal.pScorer = m_pScorer;
    goal.pAssister = m_pAssister;
    goal.pLastTouch[0] = m_pTeamTouch[0];
    goal.pLastTouch[1] = m_pTeamTouch[1];
    // Kept in a member so that RetryGoalEvent can still post it after this call returns.
    mPendingGoal = goal;
    mbGoalEventPending = true;
    if (!RetryGoalEvent())
        zkPrintf("Warning: no free event for the goal; it is posted again each step until one is free\n");

    ball.m_uGoalType = LOOSE_BALL;
    if (matchOver)
        TrackWinner();
    // The goal camera spins round the ball, unless it is already showing.
    g_matchView.PushGoalCamera(scorer, ball.m_v3Position);
    m_bBallInNet = true;
}

bool cGame::RetryGoalEvent()
{
    // Nothing pending counts as success. On failure the flag and the stored goal both stay as they
    // are for the next try.
    if (!mbGoalEventPending)
        return true;
    GoalScoredData* posted = PostGameEvent<GoalScoredData>(GE_GOAL_SCORED);
    if (posted == nullptr)
        return false;
    *posted = mPendingGoal;
    mbGoalEventPending = false;
    return true;
}
