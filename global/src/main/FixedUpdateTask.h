// The fixed 50 Hz simulation step: each frame in play turns the frame's step, slowed by the time scale, into zero
// or more whole steps of the match, the stadium characters, physics, nets, explodables and the render snapshot.
// The per-frame pad category is updated in every state after the steps.
#pragma once

#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/physics/PhysicsLoader.h"

// Length of one fixed step in seconds.
extern float g_fFixedUpdateTick;
// The step handed to the simulation (a copy of g_fFixedUpdateTick taken at load).
extern float g_fSimulationTick;
// Exactly one step per frame with the accumulator cleared; nothing sets it.
extern bool s_RunSimAndRenderInLockStep;

class FixedUpdateTask : public zkTask {
public:
    // Restores the accumulator to one whole step and clears the simulated time and the frame lock.
    FixedUpdateTask();

    void Run(float dt) override;
    const char* GetName() override { return "Game Fixed Update"; }

    static float GetPhysicsUpdateTick() { return g_fSimulationTick; }
    // The threads that build the characters' poses each step, the main thread among them ("pose_workers").
    static int GetPoseThreadCount();
    // Counts the frame lock down by `dt`; once it passes 0, asks for play and clears it.
    static void DecrementFrameLock(float dt);

    static float mTimeScale;         // slow-motion factor on the frame step (1 normal)
    static float mAccumulatedDeltaT; // scaled time not yet simulated, seconds
    static float mSimulationTime;    // total simulated time, seconds; grows across matches
    static float mfFrameLockTime;    // frame-lock countdown, seconds

    // A checksum over the match's state after every step of the run, and the steps it covers: two runs with the
    // same data, seed and pad input give the same digest.
    static RunningChecksum sMatchDigest;
    static u32 suDigestSteps;
    // The ground each character covered over the run, in metres, by slot of g_pCharacters (home fielders 0-3,
    // away fielders 4-7, the keepers 8 and 9): the sum of its moves in the physics steps, so a character put
    // somewhere (a kick-off reset) covers no ground by it.
    static float sfDistanceRun[10];
    // The most play trees (the fielders' desire decisions) the match ran in one step of the run: the match's
    // thought budget allows one.
    static u32 suMostPlayTreesInAStep;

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

private:
    static void RunOneStep();
};
