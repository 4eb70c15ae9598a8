// The fixed 50 Hz simulation step: each frame in play turns the frame's step, slowed by the time scale, into zero
// or more whole steps of the match, the stadium characters, physics, nets, explodables and the render snapshot.
// The per-frame pad category is updated in every state after the steps.
#pragma once

#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/ai/MatchClock.h"

// Exactly one step per frame with the accumulator cleared; nothing sets it.
extern bool s_RunSimAndRenderInLockStep;

class FixedUpdateTask : public zkTask {
public:
    // Restores the accumulator to one whole step and clears the simulated time and the frame lock.
    FixedUpdateTask();

    void Run(float dt) override;
    const char* GetName() override { return "Game Fixed Update"; }

    // The threads that build the characters' poses each step, the main thread among them ("pose_workers").
    static int GetPoseThreadCount();
    // Counts the frame lock down by `dt`; once it passes 0, asks for play and clears it.
    static void DecrementFrameLock(float dt);

    static float mfFrameLockTime; // frame-lock countdown, seconds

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

private:
    static void RunOneStep();
};
