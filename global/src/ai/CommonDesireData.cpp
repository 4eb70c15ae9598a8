// The desires' common records.
#include "global/src/ai/CommonDesireData.h"

#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"

#include <cassert>

// Rolls one desire's fuzzy dice, tracks its confidence range and finds its shared record; an
// out-of-range desire falls back to record 0 when asserts are compiled out.
float CommonDesireData::CalcFuzzyChance(float chance)
{
    return FGREATER(chance, m_RandomGenerator.genrand());
}

float CommonDesireData::NormalizeConfidence(float confidence)
{
    zkVector2& e = m_ConfidenceExtrema;
    // The extremes start inverted at (1, 0), so a first confidence of 0.6 moves both, to (0.8,
    // 0.3).
    if (e.x > confidence)
        e.x = 0.5f * e.x + 0.5f * confidence;
    if (e.y < confidence)
        e.y = 0.5f * e.y + 0.5f * confidence;
    return NormalizeVal(confidence, e.x, e.y);
}

CommonDesireData* GetCommonDesireData(eFielderDesireState desireType)
{
    assert(desireType >= 0 && desireType < NUM_FIELDERDESIRES);
    const int index = desireType >= 0 && desireType < NUM_FIELDERDESIRES ? desireType : 0;
    return &GetAIRandomState().mDesireCommonData[index];
}
