// A fielder's play: the current play, the time it has left and its decision entity. Once per step the play runs
// down, may be aborted by its entity's abort function, and when there is none the strategy entity chooses the
// next in the same step; when the fielder needs a desire the play's entity chooses it.
#pragma once

#include "global/src/ai/AIEnums.h"

class cDecisionEntity;
class cFielder;

class AIPlay {
public:
    static constexpr float kDefaultPlaySeconds = 1.0f;

    // The fielder makes its play with (itself, AIPLAY_NULL, -1), so its first update chooses one. No entity until
    // a play is chosen.
    AIPlay(cFielder* fielder, eAIPlay play, float duration);

    // One simulation step of dt seconds.
    void Update(float dt);
    // Asks the play's entity for a desire and starts it on the fielder; nothing without a play or when the tree
    // reaches no leaf.
    void CalculateNewDesire();
    // Drops the play: the next update chooses another.
    void ClearPlay();

    eAIPlay meCurrentPlay;
    cFielder* mpFielder;
    float mfPlayDuration; // seconds left
    cDecisionEntity* mpPlayDE = nullptr;
};
