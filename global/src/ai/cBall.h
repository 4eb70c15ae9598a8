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

    // What animation triggers and effects read. (Stand-in: plain members; the blur is recorded with the type.)
    void InitiateBallBlur(s32 shotType, cCharacter* pPlayer);
    bool IsShotTimerRunning() const { return mbShotTimerRunning; }
    zkVector3 m_v3Velocity = {};
    cCharacter* m_pOwner = nullptr; // the character holding or dribbling the ball
    bool mbIsPerfectPass = false;
    bool mbIsVolleyPass = false;
    bool mbIsPerfectShot = false;
    bool mbShotTimerRunning = false;
};

// The ball while a match exists; null otherwise.
extern cBall* g_pBall;

// Creates the ball on g_pBall; DestroyBall destroys it and clears g_pBall (nothing when there is none).
void CreateBall();
void DestroyBall();
