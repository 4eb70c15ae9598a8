// What the match asks of its presentation (the director's scripts, the cut-scenes and the replays' highlights),
// which watches the match and so cannot be linked from it: the scene installs the entries at start-up
// (InstallScenePresentation). Until then each default records its call on zkCallTrace and presents nothing.
#pragma once

struct MatchPresentation {
    // A new match: the director back to idle, the last match's highlights dropped.
    void (*Reset)();
    // The match's opening presentation, which starts the kick-off when it is done.
    void (*GameBegin)();
    // The match is over: the closing presentation, its cut-scenes for the winning side (0 home, 1 away).
    void (*EndOfGame)(int winnerSide);
};

// The installed entries; the scene replaces them.
extern MatchPresentation g_matchPresentation;

// Puts every entry back to its default (start-up of tests).
void ResetMatchPresentation();
