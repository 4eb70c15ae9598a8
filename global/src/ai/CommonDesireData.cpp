// The desires' common records.
#include "global/src/ai/CommonDesireData.h"

#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"

#include <cassert>

float CommonDesireData::CalcFuzzyChance(float chance)
{
    return FGREATER(chance, m_RandomGenerator.genrand());
}

CommonDesireData* GetCommonDesireData(eFielderDesireState desireType)
{
    assert(desireType >= 0 && desireType < NUM_FIELDERDESIRES);
    const int index = desireType >= 0 && desireType < NUM_FIELDERDESIRES ? desireType : 0;
    return &GetAIRandomState().mDesireCommonData[index];
}
