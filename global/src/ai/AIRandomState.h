// Every filtered random generator of the AI in one place: the shared real generator behind RandomChance and
// GenerateFilteredRandom, the desires' common records with theirs, and each decision's private generator. Built
// at start-up (building draws nothing) and kept for the whole program, so histories run on from one match to the
// next; tests start afresh with ResetAIRandomState.
#pragma once

#include "global/src/ai/CommonDesireData.h"
#include "global/src/ai/FilteredRandom.h"

// The goalkeepers' generators, one per use (shared by both keepers).
struct GoalieRandomState {
    FilteredRandomRange mSTSSave;        // the shoot-to-score save
    FilteredRandomRange mSTSMiss;        // the shoot-to-score goal reaction
    FilteredRandomRange mMoveDejected;   // the dejected clip after a goal against
    FilteredRandomRange mOffplayDejected; // the next dejected clip while off play
    FilteredRandomChance mLobStumble;    // stumbling under a chip shot
    FilteredRandomReal mDeflect[3];      // the speed, carry and lift of a parried ball
    FilteredRandomRange mSwats;          // the swat clip of a shoot-to-score (right or left)
    FilteredRandomChance mSTSAttack;     // charging a winding-up shoot-to-score shooter
    FilteredRandomReal mStunTime;        // the length of a shoot-to-score stun
};

struct AIRandomState {
    AIRandomState();

    FilteredRandomReal mShared;                               // RandomChance and GenerateFilteredRandom
    CommonDesireData mDesireCommonData[NUM_FIELDERDESIRES]; // by desire
    GoalieRandomState mGoalie;
    // The fielders' shots: the post, the aim errors, the keeper's miss, the yellow shoot-to-score planned as a
    // save and the swat.
    FilteredRandomChance mShotPost;
    FilteredRandomReal mShotYAccuracy;
    FilteredRandomReal mShotZAccuracy;
    FilteredRandomReal mShotMiss;
    FilteredRandomReal mShotSTS;
    FilteredRandomReal mShotSwat;
    // The AI's acting on a chooser's answer: in a wind-up, a pass receipt, at a loose ball.
    FilteredRandomChance mWindupChoice;
    FilteredRandomChance mReceivePassChoice;
    FilteredRandomChance mLooseBallChoice;
    // The fielders' desires: the intercept's lead, the random part of a desire's length, a captain's wind-up
    // turned into a shoot-to-score.
    FilteredRandomReal mInterceptLead;
    FilteredRandomReal mDesireDuration;
    FilteredRandomChance mCaptainSTS;
    // The simulation time of the last wave voice line (one for all fielders); below 0 when none played yet.
    float mfLastWaveVoiceTime = -1.0f;
};

AIRandomState& GetAIRandomState();
// Every generator back to its initial history (the engine's seeds are the caller's to set).
void ResetAIRandomState();
