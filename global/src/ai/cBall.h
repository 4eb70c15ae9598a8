// The gameplay ball. (Stand-in: records its calls on the call trace until the match lands.)
#pragma once

class PhysicsSphere;

class cBall {
public:
    void PostPhysicsUpdate(float dt);
    // Ends the ball's motion-blur effect.
    void KillBlurHandler();

    PhysicsSphere* m_pPhysicsBall = nullptr;
};

// The ball while a match exists; null otherwise.
extern cBall* g_pBall;

// Creates the ball on g_pBall; DestroyBall destroys it and clears g_pBall (nothing when there is none).
void CreateBall();
void DestroyBall();
