// The goalkeeper's energy: saves cost it, time restores it, a goal refills it. A tired keeper may not catch hard
// shots (the shot computation reads the energy).
#pragma once

class GoalieFatigue {
public:
    // Full energy; the recover rate stays.
    void Reset();
    // Pays fLevel of energy (a negative cost adds); below 100 the hot streak ends and the energy stays at 0 or more.
    void RegisterShot(float fLevel);
    // Recovers mfRecoverRate a second while below 100 (so one step may end just above 100), and runs the hot
    // streak down: reaching 0 refills the energy.
    void Update(float fDeltaT);

    float mfEnergyLevel = 0.0f;
    float mfRecoverRate = 1.0f;
    float mfTimeSinceLastSave = 0.0f;
    float mfHotStreakTimer = 0.0f;
};
