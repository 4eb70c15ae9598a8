// The two teams and the field's goal lines. (Stand-in until the match lands.)
#pragma once

class cPlayer;

class cTeam {
public:
    // The team's goalkeeper, or null before the characters exist.
    cPlayer* GetGoalie();
    void StopGameplayEffectsAndSounds();

    int mSide = 0;
};

// The two teams (side 0 and side 1).
extern cTeam g_pTeams[2];

class cField {
public:
    // x of a goal line (metres): goal 1 at +x, goal 0 at -x.
    static float GetGoalLineX(unsigned int goal);
};
