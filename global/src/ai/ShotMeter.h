// A fielder's shot meter: times the wind-up while the shoot button is held and turns it into the shot's speed,
// score and aim values; a first-time shot gets its values from the incoming ball instead. A captain who winds up
// long enough in the opponents' half passes into the shoot-to-score phase.
#pragma once

#include "global/src/ai/AIEnums.h"

class cFielder;

class ShotMeter {
public:
    // The meter of `owner` (whose side's skill tuning is read outside a character's update).
    explicit ShotMeter(cFielder* owner) : mpOwner(owner) {}

    // Starts a wind-up: active, every value 0 but the aim.
    void Reset();
    // One fielder update of the wind-up; bHoldTime freezes the time and keeps the meter from running out.
    void Update(float fDeltaT, bool bHoldTime);
    // The button was released: the wind-up's speed, score and aim values.
    void ShotReleased(cFielder* pFielder);
    // The values of a first-time shot; the meter stays inactive.
    void CalcOneTimerValue(cFielder* pFielder, bool bWasPerfectPass);
    // Ends the wind-up without a shot.
    void Abort(cFielder* pFielder);
    // Seconds of a full wind-up into the shoot-to-score phase.
    float GetTotalDuration() const;

    eShotMeterState m_eShotMeterState = SHOT_METER_INACTIVE;
    float m_fTime = 0.0f;       // wind-up seconds so far
    float m_fScoreValue = 0.0f; // the shot's combined quality
    float m_fSpeedValue = 0.0f; // 0-1, 1 full power
    float m_fSTSValue = 0.0f;   // filled by the shoot-to-score action
    float mfSShotAimValue = 0.0f; // -1, 0 or +1: the side the stick pushed the shot to

private:
    // The shoot-to-score wind-up seconds of the side being updated (the owner's outside an update).
    float STSWindupTime() const;
    // Score and aim values from the speed value.
    void CalcScoreAndAim(cFielder* pFielder);

    cFielder* mpOwner = nullptr;
};
