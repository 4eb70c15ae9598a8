// The walk of a custom tournament to its next match: what the front end does after a tournament match is booked
// and when a tournament starts.
#pragma once

class GameInfoManager;

// Round after round, until a match needs playing (DetermineNextMatchups with the flags 27: stop at a human game,
// advance the game and the round, stop at a round's end, simulate the computer-only games) or the tournament is
// over (round -5). A schedule whose rounds never end is given up after 1024 rounds with an "Error: ".
void AdvanceTournamentToNextMatch(GameInfoManager& info);
