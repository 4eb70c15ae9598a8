// The walk of a custom tournament to its next match to play: after a match, at the tournament's start and
// after declared results.
#pragma once

class GameInfoManager;

// Steps through the rounds (DetermineNextMatchups with the flags 27, then IncreaseRoundNumber) until a round
// has its next match, or the tournament is over (round -5). True when a match was found. A round count that
// never ends stops after 1024 rounds with an "Error: " line (false).
bool AdvanceTournamentToNextMatch(GameInfoManager& info);
