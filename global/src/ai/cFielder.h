// The fielders. (Stand-in: a passive fielder recording its calls on the call trace until the fielder AI lands.)
#pragma once

#include "global/src/ai/cPlayer.h"

class cFielder : public cPlayer {
public:
    bool IsFrozen() const { return mbFrozen; }
    void ClearTimers();
    // Actions timed by animation triggers. (Stand-in: recorded.)
    void ThrowPowerup();
    void DoSpeedBoost();
    bool mbFrozen = false;

    // What the character bodies ask of a fielder. (Stand-in: plain flags that tests set.)
    bool IsFallenDown(float) const { return mbStandInFallenDown; }
    bool IsInvincible() const { return mbStandInInvincible; }
    bool IsCharacterInAir() const { return mbStandInInAir; }
    bool mbStandInFallenDown = false;
    bool mbStandInInvincible = false;
    bool mbStandInInAir = false;
};
