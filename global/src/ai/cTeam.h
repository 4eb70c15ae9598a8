// The two teams. (Stand-in until the match lands.)
#pragma once

#include "global/src/ai/cField.h"

class cPlayer;

class cTeam {
public:
    // The team's goalkeeper, or null before the characters exist.
    cPlayer* GetGoalie();
    void StopGameplayEffectsAndSounds();
    // The team of the other side.
    cTeam* GetOtherTeam();
    // Player 0-4 (0 the captain, 4 the goalkeeper); null outside or before the players exist.
    cPlayer* GetPlayer(int index) const { return index >= 0 && index < 5 ? m_pPlayers[index] : nullptr; }

    int mSide = 0;
    cNet* m_pNet = nullptr; // this team's own goal
    int m_nScore = 0;       // goals
    cPlayer* m_pPlayers[5] = {};
};

// The two teams (side 0 and side 1).
extern cTeam g_pTeams[2];
