// The match's clock.
#include "global/src/ai/MatchClock.h"

// Holds the clock's starting state: normal speed, nothing simulated yet and one 0.02 second step
// already waiting.
float g_fFixedUpdateTick = 0.02f;
float g_fSimulationTick = g_fFixedUpdateTick;

float MatchClock::mTimeScale = 1.0f;
float MatchClock::mAccumulatedDeltaT = 0.02f;
float MatchClock::mSimulationTime = 0.0f;
float MatchClock::sfParticleTimeScale = 1.0f;
MatchClock::StepCosts MatchClock::sStepCosts;
