// The news of a cup or tournament match: the in-game messenger manager, given the match's texts (the other games
// of the round as they stand and as they ended, the place a win or a loss gives each team of the match in a
// league, the tournament's next match-up), shows them in the message box at the bottom of the match.
#pragma once

class FEInGameMessengerManager;
class GameInfoManager;
class OverlayManager;

// The manager's texts and its count of other games, from the cup as it stands when the match is built (the
// round's other games decided so far; a game is decided once its scores differ, as every game ends with a
// winner). A message that has nothing to tell keeps an empty text.
void ComposeCupMatchNews(GameInfoManager& info, FEInGameMessengerManager& news);

// In a cup or tournament match: pushes the message box and gives the overlay stack a manager with the composed
// texts, the box closing after each message. Elsewhere nothing.
void StartCupMatchNews(OverlayManager& overlays, GameInfoManager& info);
