// The record each desire shares across all fielders: the filtered generators behind the dice with which the
// decision entities choose among queued desires. One per desire, kept in the AI random state for the whole run.
#pragma once

#include "global/src/ai/AIEnums.h"
#include "global/src/ai/FilteredRandom.h"
#include "engine/global/src/math/math.h"

struct CommonDesireData {
    // A filtered boolean, true with about probability `chance` (the selection dice).
    bool CalcBoolChance(float chance) { return m_RandomChanceGen.genrand(chance); }
    // FGREATER(chance, a filtered real): the fuzzy selection chance.
    float CalcFuzzyChance(float chance);
    // Moves the extremes halfway towards a confidence outside them; the confidence's place between them (1 when
    // they are equal).
    float NormalizeConfidence(float confidence);

    eFielderDesireState m_DesireType = FIELDERDESIRE_NEED_DESIRE;
    zkVector2 m_ConfidenceExtrema = {{{1.0f, 0.0f}}}; // minimum, maximum
    FilteredRandomReal m_RandomGenerator;
    FilteredRandomChance m_RandomChanceGen;
};

// The record of a desire (0 to 28; anything else is a caller's bug).
CommonDesireData* GetCommonDesireData(eFielderDesireState desireType);
