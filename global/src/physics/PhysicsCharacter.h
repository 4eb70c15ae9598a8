// The characters' bodies: PhysicsCharacter (every player) with its player-to-player column and the contact rules
// between characters, walls and the ball, and PhysicsGoalie, which also keeps the goalkeeper out of its goal
// posts and answers swept ball tests.
#pragma once

#include "engine/global/src/physics/PhysicsCharacterBase.h"

class cCharacter;

// The physics bones a volume name gives.
enum PhysicsBoneID {
    PHYSBONE_SINGLE_CAPSULE = 0,
    PHYSBONE_FIELDER_R_ARM = 1,
    PHYSBONE_FIELDER_L_ARM = 2,
    PHYSBONE_FIELDER_R_LEG = 3,
    PHYSBONE_FIELDER_L_LEG = 4,
    PHYSBONE_FIELDER_HEAD = 5,
    PHYSBONE_GOALIE_R_SHOULDER = 6,
    PHYSBONE_GOALIE_R_BICEP = 7,
    PHYSBONE_GOALIE_R_FOREARM = 8,
    PHYSBONE_GOALIE_R_WRIST = 9,
    PHYSBONE_GOALIE_R_HAND = 10,
    PHYSBONE_GOALIE_R_THIGH = 11,
    PHYSBONE_GOALIE_R_THIGHLOWER = 12,
    PHYSBONE_GOALIE_R_CALFUPPER = 13,
    PHYSBONE_GOALIE_R_HEEL = 14,
    PHYSBONE_GOALIE_R_TOE = 15,
    PHYSBONE_GOALIE_L_SHOULDER = 16,
    PHYSBONE_GOALIE_L_BICEP = 17,
    PHYSBONE_GOALIE_L_FOREARM = 18,
    PHYSBONE_GOALIE_L_WRIST = 19,
    PHYSBONE_GOALIE_L_HAND = 20,
    PHYSBONE_GOALIE_L_THIGH = 21,
    PHYSBONE_GOALIE_L_THIGHLOWER = 22,
    PHYSBONE_GOALIE_L_CALFUPPER = 23,
    PHYSBONE_GOALIE_L_HEEL = 24,
    PHYSBONE_GOALIE_L_TOE = 25,
    PHYSBONE_GOALIE_HEAD = 26,
    PHYSBONE_GOALIE_STOMACH = 27,
    NUM_PHYSBONES = 28,
    PHYSBONE_UNKNOWN = 29,
};

class PhysicsCharacter : public PhysicsCharacterBase {
public:
    // A body of column radius `radius` whose centre rides radius + height / 2 above the feet, in the match's
    // world and space (none when they do not exist); mass 100.
    PhysicsCharacter(float radius, float height);
    ~PhysicsCharacter() override;

    int GetObjectType() const override { return PHYSICS_CHARACTER; }
    bool SetContactInfo(dContact* contact, PhysicsObject* other, bool first) override;
    void PostUpdate() override;
    void PreCollide() override;
    using PhysicsObject::Contact;
    ContactType Contact(PhysicsObject* other, dContact* contacts, int count, PhysicsObject* subObject) override;
    int ResolvePhysicsBoneIDFromName(const char* name) override;

    // Horizontal parts only: the getters leave the caller's z, the setters use z 0.
    void SetCharacterPositionXY(const zkVector3& p);
    void GetCharacterPositionXY(zkVector3* p) const;
    void SetCharacterVelocityXY(const zkVector3& v);
    void GetCharacterVelocityXY(zkVector3* v) const;
    // The radius of the player-to-player column.
    void GetRadius(float* radius) const;

    u32 m_CanCollideWithWall : 1;
    u32 m_CanCollideWithBall : 1;
    u32 m_HasCollidedWithBall : 1;
    u32 m_CanCollidedWithGoalLine : 1;
    cCharacter* m_pAICharacter = nullptr; // the owner
    PhysicsColumn* m_pPlayerPlayerColumn = nullptr;

private:
    // A fielder touched by a ball that may damage: it drops a carried ball and reacts to the hit (unless
    // invincible), the catch effect plays, and the ball rebounds.
    void TakeDamagingBall();
};

class PhysicsGoalie : public PhysicsCharacter {
public:
    PhysicsGoalie(float radius, float height) : PhysicsCharacter(radius, height) {}
    ~PhysicsGoalie() override = default;
    void PostUpdate() override;

    // Pushes the body out of the post nearest the head by the head and both hands.
    void CollideGoalieWithPost();
    // The ball sphere of `ballRadius` moved from ballPrev to ballCurrent over the last step: true when it met a
    // bone volume, with the ball's position at the first touch and the mean direction from the touching bones to
    // the ball. The third vector is not read.
    bool SweepTestForBallContact(const zkVector3& ballPrev, const zkVector3& ballCurrent, const zkVector3& unused,
                                 float ballRadius, zkVector3& positionWhenHit, zkVector3& contactNormal);
    bool SweepTestEveryBone(const zkVector3& ballPrev, const zkVector3& ballCurrent, float ballRadius,
                            zkVector3& positionWhenHit, zkVector3& contactNormal);

private:
    zkVector3 mv3PrevHeadPosition = {}; // where the post push-out last placed the head
    bool mbHasPrevHead = false;
};
