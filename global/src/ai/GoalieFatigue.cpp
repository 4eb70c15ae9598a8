// The goalkeeper's energy.
#include "global/src/ai/GoalieFatigue.h"

void GoalieFatigue::Reset()
{
    mfEnergyLevel = 100.0f;
    mfTimeSinceLastSave = 0.0f;
    mfHotStreakTimer = 0.0f;
}

void GoalieFatigue::RegisterShot(float fLevel)
{
    // The cost is paid before the tests: 120 paying 15 stays at 105 and keeps the streak, while 10
    // paying 30 stops at 0 and loses it.
    mfEnergyLevel -= fLevel;
    if (mfEnergyLevel < 100.0f) {
        mfHotStreakTimer = 0.0f;
        if (mfEnergyLevel < 0.0f)
            mfEnergyLevel = 0.0f;
    }
}

void GoalieFatigue::Update(float fDeltaT)
{
    if (mfEnergyLevel < 100.0f)
        mfEnergyLevel += mfRecoverRate * fDeltaT;
    if (mfHotStreakTimer > 0.0f) {
        mfHotStreakTimer -= fDeltaT;
        if (mfHotStreakTimer <= 0.0f)
            mfEnergyLevel = 100.0f;
    }
}
