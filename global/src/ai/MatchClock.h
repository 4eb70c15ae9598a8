// The match's clock: the length of the fixed step, the time the match has simulated, the slow-motion factors of the
// match and of the particles, and the host time the steps spent in each part. The fixed-step task of the main loop
// advances it; the match, its physics, the cameras and the replays read it.
#pragma once

#include "global/src/physics/PhysicsLoader.h"

// Length of one fixed step in seconds.
extern float g_fFixedUpdateTick;
// The step handed to the simulation (a copy of g_fFixedUpdateTick taken at load).
extern float g_fSimulationTick;

struct MatchClock {
    static float GetPhysicsUpdateTick() { return g_fSimulationTick; }

    static float mTimeScale;           // slow-motion factor on the frame step (1 normal)
    static float mAccumulatedDeltaT;   // scaled time not yet simulated, seconds
    static float mSimulationTime;      // total simulated time, seconds; grows across matches
    static float sfParticleTimeScale;  // the particles' factor on the frame step; the captain's special shot slows them

    // The host time the run's steps spent in each part, in seconds (the match benchmark's breakdown; the host's
    // monotonic clock, whatever the time base): the match's logic (the game with its teams, characters and ball,
    // the stadium's characters), the characters' pre- and post-physics updates (their animation and bodies), and
    // the physics step with the ball's and the nets' updates after it. mfAI is the part of mfMatch spent in the
    // teams' and the characters' updates (the fielders', the keepers' and the team AI); mfHazards the part spent in
    // the two field hazards' steps; mfPosing the part of mfCharacters spent building the poses (on the pose
    // threads at once, the rest of mfCharacters is serial); mPhysicsParts the parts of the physics tick within
    // mfPhysics.
    struct StepCosts {
        double mfMatch = 0.0;
        double mfAI = 0.0;
        double mfHazards = 0.0;
        double mfCharacters = 0.0;
        double mfPosing = 0.0;
        double mfPhysics = 0.0;
        PhysicsUpdateCosts mPhysicsParts;
    };
    static StepCosts sStepCosts;
};
