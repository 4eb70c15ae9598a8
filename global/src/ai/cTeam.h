// The two teams. (Stand-in until the match lands.)
#pragma once

#include "global/src/ai/cField.h"

class cFielder;
class cPlayer;

class cTeam {
public:
    // The team's goalkeeper, or null before the characters exist.
    cPlayer* GetGoalie();
    void StopGameplayEffectsAndSounds();
    // Player 0-4 (0 the captain, 4 the goalkeeper); null outside or before the players exist.
    cPlayer* GetPlayer(int index) const { return index >= 0 && index < 5 ? m_pPlayers[index] : nullptr; }

    int mSide = 0;
    cNet* m_pNet = nullptr; // this team's own goal
    int m_nScore = 0;       // goals
    cPlayer* m_pPlayers[5] = {};

    // What the players read of their team. (Stand-in: the role order is set by tests.)
    cTeam* GetOtherTeam() const;
    cNet* GetOtherNet() const;
    // Fielder 0-3 (player 0-3 as a fielder); null outside.
    cFielder* GetFielder(int index) const;
    // The fielders in role order: striker, winger, midfield, defence.
    cFielder* GetMidfield() const { return m_pAIOrderedFielders[2]; }
    cFielder* GetDefence() const { return m_pAIOrderedFielders[3]; }
    cFielder* m_pAIOrderedFielders[4] = {};
};

// The two teams (side 0 and side 1).
extern cTeam g_pTeams[2];
