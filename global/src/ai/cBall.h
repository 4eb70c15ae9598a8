// The gameplay ball: who holds it, who touched it last, the pass or shot in flight, and its position, velocity
// and visual spin as the match sees them. The rigid body that flies is the ball's own PhysicsAIBall.
#pragma once

#include <cstdint>

#include "engine/global/src/clock/zkTimer.h"
#include "engine/global/src/math/math.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/physics/PhysicsAIBall.h"

class BlurHandler;
class DrawableObject;
class Goalie;
class cCharacter;
class cFielder;
class cPlayer;

// The trails' textures: the regular, chip, perfect-shot and perfect-pass trails, the shoot-to-score trail and
// the captains' own shoot-to-score trails in eTeamID order.
extern const char* const szRegBallBlurTexture;
extern const char* const szChipBallBlurTexture;
extern const char* const szPerfectBallBlurTexture;
extern const char* const szPerfectPassBallBlurTexture;
extern const char* const szShootToScoreBallBlurTexture;
extern const char* const szVessaShootToScoreBallBlurTexture;
extern const char* const szBrummShootToScoreBallBlurTexture;
extern const char* const szTandroShootToScoreBallBlurTexture;
extern const char* const szZibboShootToScoreBallBlurTexture;
extern const char* const szQuellaShootToScoreBallBlurTexture;
extern const char* const szSkelvinShootToScoreBallBlurTexture;
extern const char* const szGorrikShootToScoreBallBlurTexture;
extern const char* const szJorvelShootToScoreBallBlurTexture;
extern const char* const szMysteryShootToScoreBallBlurTexture;

class cBall {
public:
    // The ball at its start spot with a body of radius 0.18 in the match's physics world, and its drawable
    // "gameplay/ball" when the current world has one.
    cBall();
    ~cBall();
    cBall(const cBall&) = delete;
    cBall& operator=(const cBall&) = delete;

    // Ends the trail at once.
    void KillBlurHandler();

    // Placement: the body follows with the identity rotation; the prediction is forgotten. WarpTo also makes
    // the position the previous one.
    void SetPosition(const zkVector3& p);
    void WarpTo(const zkVector3& p);

    // Ownership and passes.
    void SetOwner(cPlayer* p);
    void ClearOwner();
    void SetPassTarget(cPlayer* pNewPassTarget, const zkVector3& v3PassIntercept, bool);
    void SetPassTargetTimer(float seconds) { m_tPassTargetTimer.SetSeconds(seconds); }
    void ClearPassTarget();
    void ClearShotInProgress();
    // Ends every pass and shot effect and restores normal time.
    void ClearBallEffects();

    // Queries.
    cFielder* GetOwnerFielder() const;
    Goalie* GetOwnerGoalie() const;
    cFielder* GetPassTargetFielder() const;
    // The carrier's velocity while the ball is held, else the ball's own.
    const zkVector3& GetAIVelocity() const;
    // Where the ball is drawn (the ball's own position when it has no drawable).
    const zkVector3& GetDrawablePosition() const;
    // True when the ball is in a net, with the side whose net it is in `team` (-1 when neither).
    bool GetInNet(int& team);
    void SetVisible(bool visible);

    // Once per fixed step: the timers run during play and overtime only; an expired shot timer ends the shot.
    void Update(float dt);
    // After the physics step: copies the body's state back, brings a ball lost outside the stadium back, steers
    // a damaging ball, turns the ball and feeds the trail.
    void PostPhysicsUpdate(float dt);
    // Turns the visual orientation for a step of dt seconds.
    void UpdateOrientation(float dt);

    // Contacts posted by the bodies, delivered by the match's event handler.
    void CollideWithWallCallback();
    void CollideWithGroundCallback();
    void CollideWithCharacterCallback(cPlayer* p);

    // Launches. ShootRelease: a plain kick (ends the damage and the curve); Shoot: a shot at goal, which
    // warns the defending goalkeeper; SetVelocity: velocity and spin only. SPINTYPE_PARAMETER takes the given
    // angular velocity.
    void ShootRelease(const zkVector3& v3Velocity, eSpinType SpinType);
    void Shoot(const zkVector3& v3Velocity, const zkVector3& v3AngularVelocity, eSpinType SpinType,
               bool bIsShoot2Score, bool bIsPerfect, bool bIsChipShot);
    void SetVelocity(const zkVector3& v3Velocity, eSpinType SpinType, const zkVector3* pv3AngularVelocity);
    // The launch velocity that carries the ball from where it is to v3Target in fDesiredTime seconds under its
    // gravity and drag (no launch).
    void ShootAtFast(zkVector3& v3Vel, const zkVector3& v3Target, float fDesiredTime) const;
    // Sets or clears the perfect-pass flag, posting the start or end event on a change unless bNoEvent.
    void SetPerfectPass(bool bFlag, bool bNoEvent);
    // Starts the trail of a kind of kick, fading out the one before.
    void InitiateBallBlur(eBallShotEffectType eNewBallEffect, cPlayer* pFielder);

    // What animation triggers and effects read.
    bool IsShotTimerRunning() const { return m_tShotTimer.m_uPackedTime != 0; }

    s32 m_bBallPathChangeCount = 0; // counts changes of the ball's path (AI compares it with a stored value)
    s32 m_bBallDeflectCount = 0;    // counts touches while nobody holds the ball
    Timer m_tShotTimer;             // non-zero while a shot is in flight
    Timer m_tNoPickupTimer;         // runs just after a kick
    Timer m_tPassTargetTimer;       // set by the receiver
    BlurHandler* m_pBlurHandler = nullptr;    // the ball's trail, or null
    DrawableObject* m_pDrawableBall = nullptr; // the ball's model in the world, or null
    cPlayer* m_pOwner = nullptr;      // the player holding the ball
    cPlayer* m_pPrevOwner = nullptr;  // who held it before the last release
    cPlayer* m_pLastTouch = nullptr;  // the last player to take or touch it
    cPlayer* m_pPassTarget = nullptr; // the receiver of the pass in flight
    cPlayer* m_pShooter = nullptr;    // credited with the shot in flight
    PhysicsAIBall* m_pPhysicsBall = nullptr; // the ball's rigid body, owned
    zkVector3 m_v3Position = {{{0.0f, 2.0f, 0.18f}}};     // metres; the start spot
    zkVector3 m_v3PrevPosition = {{{0.0f, 2.0f, 0.18f}}}; // at the previous step
    zkVector3 m_v3Velocity = {};                           // m/s, copied from the body after each step
    zkVector3 m_v3PassIntercept = {};                      // where the receiver meets the pass
    zkQuaternion m_qOrientation = {{{0.0f, 0.0f, 0.0f, 1.0f}}}; // the ball's visual orientation
    zkVector3 m_v3ShotTarget = {};
    zkVector3 m_v3ShotOrigin = {{{0.0f, 2.0f, 0.18f}}}; // the last launch, or the last touch by a fielder
    u32 m_uGoalType = 4;      // goal type the ball would score now (4: loose ball)
    uintptr_t m_uVoiceID = 0; // opaque handle of a sound on the ball, 0 for none
    bool mbIsVolleyPass = false;
    bool mbIsPerfectPass = false;
    bool mbIsShootToScoreShot = false;
    bool mbIsChipShot = false;
    bool mbIsPerfectShot = false;
    bool mbCanDamage = false; // a shot that hurts whoever it hits
    cPlayer* mpDamageTarget = nullptr; // the player a damaging ball steers toward
    // A power-up touched the loose ball during the physics step: its shot and pass end in PostPhysicsUpdate.
    bool mbClearPassAndShotAfterStep = false;
    // Last time the ball was seen inside the stadium (fixed-step time); 0 until the first check.
    float fLastValidPosTime = 0.0f;

private:
    // Puts a ball that stayed outside the stadium box for more than 4 s back inside it.
    void RecoverOutOfBounds();
    // Bends the step just taken toward the player a damaging ball was thrown at.
    void SteerTowardDamageTarget();
    // Velocity and spin of a launch, shared by the three launches.
    void LaunchWithSpin(const zkVector3& v, eSpinType spin, const zkVector3* angular);
    // Posts event 54 or 56 with the passer's controller.
    void PostPassEvent(u32 id, cPlayer* passer, cPlayer* target);
};

// The ball while a match exists; null otherwise.
extern cBall* g_pBall;

// Creates the ball on g_pBall; DestroyBall destroys it and clears g_pBall (nothing when there is none).
void CreateBall();
void DestroyBall();
