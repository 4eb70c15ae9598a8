// The gameplay ball. (Stand-in: records its calls on the call trace until the match lands.)
#pragma once

#include "engine/global/src/math/math.h"

class PhysicsSphere;
class cCharacter;

class cBall {
public:
    void PostPhysicsUpdate(float dt);
    // Ends the ball's motion-blur effect.
    void KillBlurHandler();

    zkVector3 m_v3Position = {};     // metres
    zkVector3 m_v3PrevPosition = {}; // at the previous step
    PhysicsSphere* m_pPhysicsBall = nullptr;
    bool mbCanDamage = false;                // a shot that hurts whoever it hits
    cCharacter* mpDamageTarget = nullptr;
};

// The ball while a match exists; null otherwise.
extern cBall* g_pBall;

// Creates the ball on g_pBall; DestroyBall destroys it and clears g_pBall (nothing when there is none).
void CreateBall();
void DestroyBall();
