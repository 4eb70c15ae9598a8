// The two teams. (Stand-in until the match lands.)
#pragma once

#include "global/src/ai/cField.h"

class cPlayer;

class cTeam {
public:
    // The team's goalkeeper, or null before the characters exist.
    cPlayer* GetGoalie();
    void StopGameplayEffectsAndSounds();

    int mSide = 0;
    cNet* m_pNet = nullptr; // this team's own goal
};

// The two teams (side 0 and side 1).
extern cTeam g_pTeams[2];
