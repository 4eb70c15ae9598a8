// Character bodies. (Stand-in: only what the ball's body reads, until the character bodies land. The bone
// volumes are components of the composite body, so a bone's parent is the character's body.)
#pragma once

#include "engine/global/src/physics/PhysicsComposite.h"

class cCharacter;

class PhysicsCharacter : public PhysicsCompositeObject {
public:
    explicit PhysicsCharacter(PhysicsWorld* world) : PhysicsCompositeObject(world) {}
    int GetObjectType() const override { return PHYSICS_CHARACTER; }

    cCharacter* m_pAICharacter = nullptr; // the owning character

    // What the players use of the body. (Stand-in: the flag, the held object and the column radius are plain
    // members.)
    bool m_CanCollideWithBall = true;
    // Holds o in the holding slot (nothing when it is held already); ReleaseObject lets it go.
    void ContainObject(PhysicsObject* o) { mpStandInHeld = o; }
    void ReleaseObject() { mpStandInHeld = nullptr; }
    // The radius of the player-to-player column.
    void GetRadius(float* radius) const { *radius = mfStandInRadius; }
    PhysicsObject* mpStandInHeld = nullptr;
    float mfStandInRadius = 0.35f;
};

class PhysicsGoalie : public PhysicsCharacter {
public:
    explicit PhysicsGoalie(PhysicsWorld* world) : PhysicsCharacter(world) {}

    // The ball sphere moved from prev to current over the last step: true when it met the goalkeeper, with the
    // position where it first touched and the normal at the touch. (Stand-in: answers the hit set in
    // mbStandInHit, and counts the questions.)
    bool SweepTestForBallContact(const zkVector3& /*ballPrevPosition*/, const zkVector3& /*ballCurrentPosition*/,
                                 const zkVector3& /*velocity*/, float /*ballRadius*/, zkVector3& positionWhenHit,
                                 zkVector3& contactNormal)
    {
        ++mStandInSweeps;
        if (!mbStandInHit)
            return false;
        positionWhenHit = mStandInHitPosition;
        contactNormal = mStandInHitNormal;
        return true;
    }

    bool mbStandInHit = false;
    zkVector3 mStandInHitPosition = {};
    zkVector3 mStandInHitNormal = {};
    int mStandInSweeps = 0;
};
