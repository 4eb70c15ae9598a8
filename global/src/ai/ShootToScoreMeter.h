// The two-press timing meter of a shoot-to-score: a half circle over the shooter on which a white bar sweeps
// across a green region flanked by yellow ones. The fielder's shoot-to-score action turns it on, moves the bars,
// shakes it and hides it; the meter keeps that state, which the world draws (world/ShootToScoreMeterDraw.h).
// Angles are degrees across the half circle, 0 to 180.
#pragma once

#include "engine/global/src/math/math.h"

class ShootToScoreMeter {
public:
    enum STSMeterType : s32 { REGULAR_SHOOT_TO_SCORE_PHASE1 = 0, REGULAR_SHOOT_TO_SCORE_PHASE2 = 1 };

    static ShootToScoreMeter instance;

    // Shows the meter for the phase with a yellow span of `yellowFraction` of the half circle (each side of the
    // green), the green region from the game tweaks, the bars at 0 and no shake.
    void TurnOnMeter(STSMeterType type, float yellowFraction);
    // Positions as fractions f of the half circle.
    void SetWhiteBarPosition(float f);
    void SetSavedWhiteBarPosition(float f);
    void SetGreenBarPosition(float f);
    void SetYellowRegionWidth(float f);
    // Shakes the meter harder, the lower the level (levels below 1 are ignored).
    void RumbleMeter(int level);

    zkVector3 m_v3MeterPosition = {};         // where it is drawn, shake included
    zkVector3 m_v3OriginalMeterPosition = {}; // without shake
    float mfRumbleTime = 0.0f;                // shake left, seconds
    float mfRumbleAmount = 0.0f;              // shake amplitude, world units
    zkVector3 m_v3CrosshairPosition = {};
    bool m_bMeterVisible = false;
    STSMeterType m_MeterType = REGULAR_SHOOT_TO_SCORE_PHASE1;
    float m_fWhiteBarAngle = 0.0f;
    float m_fWhiteBarPreviousAngle = 0.0f;
    float m_fSavedWhiteBarAngle = 0.0f;
    bool mbShowSavedWhiteBar = false;
    float m_fGreenBarAngle = 0.0f; // centre of the green region
    float m_fSavedGreenBarAngle = 0.0f;
    float m_fGreenRegionWidth = 0.0f;
    float m_fSavedGreenRegionWidth = 0.0f;
    float m_fYellowRegionWidth = 0.0f; // the whole yellow span, green included
    float m_fSavedYellowRegionWidth = 0.0f;
    float m_fGreenAndYellonRegionIntensity = 0.7f;

};
