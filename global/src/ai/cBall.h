// The gameplay ball. (Stand-in: records its calls on the call trace until the match lands.)
#pragma once

#include <cstdint>

#include "engine/global/src/clock/zkTimer.h"
#include "engine/global/src/math/math.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/physics/PhysicsAIBall.h"

class cCharacter;
class cPlayer;

class cBall {
public:
    // Once per fixed step: the timers run during play and overtime only; an expired shot timer ends the shot.
    void Update(float dt);
    // After the physics step: copies the body's state back and brings a ball lost outside the stadium back.
    void PostPhysicsUpdate(float dt);

    // Ownership and passes.
    void SetOwner(cPlayer* p);
    void ClearOwner();
    void SetPassTarget(cPlayer* pNewPassTarget, const zkVector3& v3PassIntercept, bool);
    void SetPassTargetTimer(float seconds) { m_tPassTargetTimer.SetSeconds(seconds); }
    void ClearPassTarget();
    void ClearShotInProgress();
    // Ends every pass and shot effect and restores normal time.
    void ClearBallEffects();

    // Contacts posted by the bodies, delivered by the match's event handler.
    void CollideWithWallCallback();
    void CollideWithGroundCallback();
    // Ends the ball's motion-blur effect.
    void KillBlurHandler();

    zkVector3 m_v3Position = {{{0.0f, 2.0f, 0.18f}}};     // metres; the start spot
    zkVector3 m_v3PrevPosition = {{{0.0f, 2.0f, 0.18f}}}; // at the previous step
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
    cPlayer* m_pPrevOwner = nullptr;  // who held it before the last release
    cPlayer* m_pLastTouch = nullptr;  // the last player to take or touch it
    cPlayer* m_pShooter = nullptr;    // credited with the shot in flight
    Timer m_tPassTargetTimer;         // set by the receiver
    zkVector3 m_v3PassIntercept = {}; // where the receiver meets the pass
    zkVector3 m_v3ShotTarget = {};
    zkVector3 m_v3ShotOrigin = {{{0.0f, 2.0f, 0.18f}}}; // the last launch, or the last touch by a fielder
    u32 m_uGoalType = 4;              // goal type the ball would score now (4: loose ball)
    uintptr_t m_uVoiceID = 0;         // opaque handle of a sound on the ball, 0 for none
    bool mbIsChipShot = false;
    // Last time the ball was seen inside the stadium (fixed-step time); 0 until the first check.
    float fLastValidPosTime = 0.0f;
    zkVector3 m_v3Velocity = {};      // m/s, copied from the body after each step
    bool mbIsShootToScoreShot = false;
    bool mbIsPerfectShot = false;

    // What animation triggers and effects read. (Stand-in: the blur is recorded with the type.)
    void InitiateBallBlur(s32 shotType, cCharacter* pPlayer);
    bool IsShotTimerRunning() const { return m_tShotTimer.m_uPackedTime != 0 || mbShotTimerRunning; }
    bool mbIsPerfectPass = false;
    bool mbIsVolleyPass = false;
    bool mbShotTimerRunning = false;

    // What the match asks of the ball: placing it (the body's rotation back to the identity, the prediction
    // forgotten), a launch without shot or pass bookkeeping, and whether it lies in a net.
    void SetPosition(const zkVector3& p);
    // As SetPosition, and the previous position too, so nothing reads the move as a flight.
    void WarpTo(const zkVector3& p);
    // With SPINTYPE_PARAMETER the spin is *pv3AngularVelocity; the other kinds take no spin here.
    void SetVelocity(const zkVector3& v3Velocity, eSpinType spin, const zkVector3* pv3AngularVelocity);
    // True when the ball is in a net and no fielder holds it; `team` becomes the index of the team whose goal it
    // is (-1 when neither).
    bool GetInNet(int& team);

private:
    // Puts a ball that stayed outside the stadium box for more than 4 s back inside it.
    void RecoverOutOfBounds();
    // Bends the step just taken toward the player a damaging ball was thrown at.
    void SteerTowardDamageTarget();
};

// The ball while a match exists; null otherwise.
extern cBall* g_pBall;

// Creates the ball on g_pBall; DestroyBall destroys it and clears g_pBall (nothing when there is none).
void CreateBall();
void DestroyBall();
