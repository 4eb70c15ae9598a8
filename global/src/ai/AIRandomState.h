// Every filtered random generator of the AI in one place: the shared real generator behind RandomChance and
// GenerateFilteredRandom, the desires' common records with theirs, and each decision's private generator. Built
// at start-up (building draws nothing) and kept for the whole program, so histories run on from one match to the
// next; tests start afresh with ResetAIRandomState.
#pragma once

#include "global/src/ai/CommonDesireData.h"
#include "global/src/ai/FilteredRandom.h"

struct AIRandomState {
    AIRandomState();

    FilteredRandomReal mShared;                               // RandomChance and GenerateFilteredRandom
    CommonDesireData mDesireCommonData[NUM_FIELDERDESIRES]; // by desire
};

AIRandomState& GetAIRandomState();
// Every generator back to its initial history (the engine's seeds are the caller's to set).
void ResetAIRandomState();
