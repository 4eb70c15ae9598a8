// The scene's entries of the match's presentation: the director's scripts, the cut-scene player and the replays'
// highlights.
#include "global/src/render/ScenePresentation.h"

#include "global/src/ai/MatchPresentation.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/render/PresentationHandlers.h"

namespace {

void ResetDirector()
{
    Presentation::Instance()->Reset();
    ReplayChoreo::Instance()->FlushHighlights();
}

void PresentGameBegin()
{
    Presentation::Instance()->Call("GameBegin", nullptr);
}

void PresentEndOfGame(int winnerSide)
{
    NisPlayer::Instance()->mWinnerSide = winnerSide;
    Presentation::Instance()->Call("EndOfGame", nullptr);
}

} // namespace

void InstallScenePresentation()
{
    g_matchPresentation.Reset = ResetDirector;
    g_matchPresentation.GameBegin = PresentGameBegin;
    g_matchPresentation.EndOfGame = PresentEndOfGame;
}
