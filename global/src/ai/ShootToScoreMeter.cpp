// The shoot-to-score meter's state.
#include "global/src/ai/ShootToScoreMeter.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/GameTweaks.h"

// Keeps the state of one shared meter and turns fractions of the half circle into degrees.
// TurnOnMeter wipes the previous use, shake included, so it has to come before the setters and
// RumbleMeter.
ShootToScoreMeter ShootToScoreMeter::instance;

void ShootToScoreMeter::TurnOnMeter(STSMeterType type, float yellowFraction)
{
    zkCallTrace::Record("ShootToScoreMeter::TurnOnMeter", yellowFraction);
    const GameTweaks& g = GameTweaksOrDefaults();
    m_bMeterVisible = true;
    m_MeterType = type;
    m_fWhiteBarAngle = m_fWhiteBarPreviousAngle = m_fSavedWhiteBarAngle = 0.0f;
    mfRumbleTime = mfRumbleAmount = 0.0f;
    m_fGreenBarAngle = m_fSavedGreenBarAngle = 180.0f * g.fShootToScorePerfectFirstButtonTime;
    // Doubled because the tweak reaches to one side of the centre: 0.05 gives 18 degrees, 9 each
    // way.
    m_fGreenRegionWidth = m_fSavedGreenRegionWidth = 180.0f * 2.0f * g.fShootToScorePerfectDistanceTimeMin;
    m_fYellowRegionWidth = m_fSavedYellowRegionWidth = 180.0f * 2.0f * yellowFraction;
    mbShowSavedWhiteBar = false;
}

void ShootToScoreMeter::SetWhiteBarPosition(float f)
{
    m_fWhiteBarPreviousAngle = m_fWhiteBarAngle;
    m_fWhiteBarAngle = 180.0f * f;
}

void ShootToScoreMeter::SetSavedWhiteBarPosition(float f)
{
    m_fSavedWhiteBarAngle = 180.0f * f;
}

void ShootToScoreMeter::SetGreenBarPosition(float f)
{
    m_fGreenBarAngle = 180.0f * f;
}

// Takes the full span, undoubled: 0.2 gives 36 degrees here but 72 through TurnOnMeter.
void ShootToScoreMeter::SetYellowRegionWidth(float f)
{
    m_fYellowRegionWidth = 180.0f * f;
}

void ShootToScoreMeter::RumbleMeter(int level)
{
    if (level <= 0)
        return; // the amplitude step divides by the level
    // The time is topped up only once it is spent, while the amplitude grows on each call: by 0.02
    // at level 1, by 0.01 at level 2.
    if (mfRumbleTime < 0.001f)
        mfRumbleTime += 0.1f;
    mfRumbleAmount += 0.015f / (0.75f * static_cast<float>(level));
}
