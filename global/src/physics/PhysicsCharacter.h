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
    bool m_CanCollidedWithGoalLine = false; // the goal line stops this character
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
