// The match ball's body: the ball's mechanics plus the game rules that live at the physics level: the in-net
// flag, sweeps against the goalkeeper and the goal posts so fast shots cannot pass through them between steps,
// contacts that are ignored, the wall-hit speed cap, and the physics events about the ball.
#pragma once

#include "global/src/physics/PhysicsBall.h"

class cBall;

extern const float sfMaxBallBounceSpeed;                   // horizontal speed cap after a wall hit
extern const float sfBallGoalieSweepTestVelocityThreshold; // speed below which the goalkeeper sweep is skipped

class PhysicsAIBall : public PhysicsBall {
public:
    // A ball in the match's shared space and world.
    explicit PhysicsAIBall(float radius);
    int GetObjectType() const override { return PHYSICS_AI_BALL; }
    // The landing event, the goalkeeper and goal-post sweeps, the in-net rule and the sweep threshold.
    void PostUpdate() override;
    using PhysicsObject::Contact;
    // The match's contact rules (bones, shoot-to-score shots, walls, the goal mouth, the goals' walls), then the
    // ball's own.
    ContactType Contact(PhysicsObject* other, dContact* contacts, int count) override;

    // Whether the position is in front of the goal-line plane of either goal (|x| below the in-net line).
    static bool IsBallOutsideNet(const zkVector3& position);
    // Whether the segment from old to new crosses the in-net line through a goal mouth.
    static bool DidBallJustEnterNet(const zkVector3& oldPosition, const zkVector3& newPosition);

    cBall* m_pAIBall = nullptr;             // the gameplay ball owning this body
    s32 m_goalieContactFramesAgo = 9999;    // steps since the last accepted goalkeeper sweep hit
    bool mbIsInsideNet = false;             // the centre entered a goal through its mouth
    // The speed at the end of the last step was below the sweep threshold (a new ball is at rest).
    bool mbBallSpeedBelowSweepTestThreshold = true;

private:
    ContactType WallHit(PhysicsObject* other, dContact* contacts, int count);
    void PostLandingEvent(const zkVector3& velocityBefore);
    void GoalieSweep();
    void GoalPostSweep();
    void UpdateInNet();
};
