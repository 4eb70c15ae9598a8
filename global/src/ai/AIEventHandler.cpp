// The match's listener on the game-event bus: the kick-off, the start of play and the game clock's stops.
#include "engine/global/src/clock/zkClock.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"

namespace {

bool InPlay()
{
    return g_pGame->m_eGameState == cGame::GS_GAMEPLAY || g_pGame->m_eGameState == cGame::GS_OVERTIME;
}

// The kick-off whistle: with nobody at the spot holding the ball, play starts at once. (A fielder at the spot
// passes to a team-mate first or, under human control, waits for its player's kick; that comes with the
// fielders.)
void KickOff()
{
    if (g_pBall == nullptr)
        return;
    const cPlayer* holder = g_pBall->m_pOwner;
    if (holder == nullptr || holder->m_eClassType != FIELDER)
        PostGameEvent(GE_PLAY_STARTS);
}

} // namespace

void AIEventHandler(Event* event, void*)
{
    if (event == nullptr)
        return;
    switch (event->m_uEventID) {
    case GE_KICKOFF_READY:
        KickOff();
        break;
    case GE_PLAY_STARTS:
        if (g_pGame != nullptr)
            g_pGame->ChangeGameState(cGame::GS_GAMEPLAY);
        break;
    case GE_SHOOT_TO_SCORE_BEGINS:
    case GE_SLOW_MOTION_STARTS:
        if (g_pGame != nullptr)
            g_pGame->m_pGameClock->Stop();
        break;
    case GE_SHOOT_TO_SCORE_OVER:
    case GE_PERFECT_PASS_OVER:
        // A slow motion that ends after a goal leaves the clock stopped.
        if (g_pGame != nullptr && InPlay())
            g_pGame->m_pGameClock->Start();
        break;
    default:
        break;
    }
}
