// The gameplay ball. (Stand-in: records its calls on the call trace until the match lands.)
#pragma once

#include "engine/global/src/clock/zkTimer.h"
#include "engine/global/src/math/math.h"
#include "global/src/physics/PhysicsAIBall.h"

class cCharacter;
class cPlayer;

class cBall {
public:
    void PostPhysicsUpdate(float dt);
    // Ends the ball's motion-blur effect.
    void KillBlurHandler();

    zkVector3 m_v3Position = {};     // metres
    zkVector3 m_v3PrevPosition = {}; // at the previous step
    PhysicsAIBall* m_pPhysicsBall = nullptr; // the ball's rigid body
    bool mbCanDamage = false;                // a shot that hurts whoever it hits
    cCharacter* mpDamageTarget = nullptr;

    // What the ball's body and the ball prediction read and write.
    s32 m_bBallPathChangeCount = 0; // counts changes of the ball's path (AI compares it with a stored value)
    s32 m_bBallDeflectCount = 0;    // counts touches while nobody holds the ball
    Timer m_tShotTimer;             // non-zero while a shot is in flight
    Timer m_tNoPickupTimer;         // runs just after a kick
    cPlayer* m_pOwner = nullptr;      // the player holding the ball
    cPlayer* m_pPassTarget = nullptr; // the receiver of the pass in flight
    zkVector3 m_v3Velocity = {};      // m/s, copied from the body after each step
    bool mbIsShootToScoreShot = false;
    bool mbIsPerfectShot = false;

    // What animation triggers and effects read. (Stand-in: the blur is recorded with the type.)
    void InitiateBallBlur(s32 shotType, cCharacter* pPlayer);
    bool IsShotTimerRunning() const { return mbShotTimerRunning; }
    bool mbIsPerfectPass = false;
    bool mbIsVolleyPass = false;
    bool mbShotTimerRunning = false;
};

// The ball while a match exists; null otherwise.
extern cBall* g_pBall;

// Creates the ball on g_pBall; DestroyBall destroys it and clears g_pBall (nothing when there is none).
void CreateBall();
void DestroyBall();
