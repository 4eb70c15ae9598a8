// The characters' bodies: construction, bone names, contact rules, the goalkeeper's post push-out and its swept
// ball test.
#include "global/src/physics/PhysicsCharacter.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/math/utility.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsBall.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/triggers/CharacterEffects.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

namespace {

// Gives the players a body in the physics world and decides what happens when it touches a wall,
// the ball or another player. In a physics step PreCollide clears the ball-touch flag, Contact
// picks how a pair reacts, posts the game events and sets that flag, and PostUpdate reads it to
// let a damaging ball hurt a fielder. The goalkeeper's PostUpdate then also pushes the body off a
// goal post, using the head and hand joints of the current pose. Its swept ball test is separate:
// a coarse sphere check first, then the bone volumes.
constexpr float kCharacterMass = 100.0f;
constexpr u32 kColumnCategoryBits = 0x40;
// The mask contains 0x40, the columns' own category, so two columns match each other; of the bits
// below 0x80 it leaves out 0x20 alone.
constexpr u32 kColumnCollideBits = 0x5F;
// A wall contact whose normal rises at least this steeply is the top of the wall, not its face.
constexpr float kWallNormalMaxZ = 0.08f;

// Matched without regard to case by ResolvePhysicsBoneIDFromName. The rows cover ids 1 to 27;
// PHYSBONE_SINGLE_CAPSULE has no row, so no name resolves to it.
const struct {
    const char* mpName;
    PhysicsBoneID mID;
} kBoneNames[] = {
    {"PHYSBONE_R_ARM", PHYSBONE_FIELDER_R_ARM},
    {"PHYSBONE_L_ARM", PHYSBONE_FIELDER_L_ARM},
    {"PHYSBONE_R_LEG", PHYSBONE_FIELDER_R_LEG},
    {"PHYSBONE_L_LEG", PHYSBONE_FIELDER_L_LEG},
    {"PHYSBONE_HEAD", PHYSBONE_FIELDER_HEAD},
    {"PhySphere_Rshoulder", PHYSBONE_GOALIE_R_SHOULDER},
    {"PhySphere_Rbicep", PHYSBONE_GOALIE_R_BICEP},
    {"PhySphere_Rforearm", PHYSBONE_GOALIE_R_FOREARM},
    {"PhySphere_Rwrist", PHYSBONE_GOALIE_R_WRIST},
    {"PhySphere_Rhand", PHYSBONE_GOALIE_R_HAND},
    {"PhySphere_Rthigh", PHYSBONE_GOALIE_R_THIGH},
    {"PhySphere_Rthighlower", PHYSBONE_GOALIE_R_THIGHLOWER},
    {"PhySphere_Rcalfupper", PHYSBONE_GOALIE_R_CALFUPPER},
    {"PhySphere_Rheel", PHYSBONE_GOALIE_R_HEEL},
    {"PhySphere_Rtoe", PHYSBONE_GOALIE_R_TOE},
    {"PhySphere_Lshoulder", PHYSBONE_GOALIE_L_SHOULDER},
    {"PhySphere_Lbicep", PHYSBONE_GOALIE_L_BICEP},
    {"PhySphere_Lforearm", PHYSBONE_GOALIE_L_FOREARM},
    {"PhySphere_Lwrist", PHYSBONE_GOALIE_L_WRIST},
    {"PhySphere_Lhand", PHYSBONE_GOALIE_L_HAND},
    {"PhySphere_Lthigh", PHYSBONE_GOALIE_L_THIGH},
    {"PhySphere_Lthighlower", PHYSBONE_GOALIE_L_THIGHLOWER},
    {"PhySphere_Lcalfupper", PHYSBONE_GOALIE_L_CALFUPPER},
    {"PhySphere_Lheel", PHYSBONE_GOALIE_L_HEEL},
    {"PhySphere_Ltoe", PHYSBONE_GOALIE_L_TOE},
    {"PhySphere_head", PHYSBONE_GOALIE_HEAD},
    {"PhySphere_stomach", PHYSBONE_GOALIE_STOMACH},
};

zkVector3 Sub(const zkVector3& a, const zkVector3& b)
{
    return {{{a.x - b.x, a.y - b.y, a.z - b.z}}};
}

float Length2D(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// The fielder a body belongs to, or null (no owner, or a goalkeeper).
cFielder* FielderOf(const PhysicsCharacter* body)
{
    cCharacter* c = body != nullptr ? body->m_pAICharacter : nullptr;
    return c != nullptr && c->m_eClassType == FIELDER ? static_cast<cFielder*>(c) : nullptr;
}

// Contact uses this to reverse its rule for a fallen fielder: an electrocuted one makes the other
// object give way instead of giving way itself.
bool IsElectrocuted(const cFielder* f)
{
    return f->m_eAnimID == ANIM_ELECTROCUTION_1200 || f->m_eAnimID == ANIM_ELECTROCUTION_FALL_1200;
}

// Both conditions count: once the packed shot timer reads zero, a ball still marked as a
// shoot-to-score shot collides with players like any other.
bool ShootToScoreInFlight(const cBall* ball)
{
    return ball != nullptr && ball->mbIsShootToScoreShot && ball->m_tShotTimer.m_uPackedTime != 0;
}

} // namespace

// The base class receives the height of the centre: a radius of 0.3 and a height of 1.0 give 0.3 +
// 0.5 = 0.8. Wall, ball and goal-line contact start enabled, and no ball touch is recorded.
PhysicsCharacter::PhysicsCharacter(float radius, float height)
    : PhysicsCharacterBase(g_CollisionSpace, g_PhysicsWorld, radius + height * 0.5f), m_CanCollideWithWall(1),
      m_CanCollideWithBall(1), m_HasCollidedWithBall(0), m_CanCollidedWithGoalLine(1)
{
    SetMass(kCharacterMass);
    // The column is created without a physics world of its own and joins this body through
    // AddObject. Contact relies on that link: it reaches the other player through the column's
    // m_Parent.
    m_pPlayerPlayerColumn = new PhysicsColumn(g_CollisionSpace, nullptr, radius);
    m_pPlayerPlayerColumn->SetCategory(kColumnCategoryBits);
    m_pPlayerPlayerColumn->SetCollide(kColumnCollideBits);
    AddObject(m_pPlayerPlayerColumn);
}

PhysicsCharacter::~PhysicsCharacter() = default;

// Linear search through kBoneNames; the name must not be null. An unmatched name gives
// PHYSBONE_UNKNOWN, which is 29 and so lies above NUM_PHYSBONES: check for it before using the
// result as an index.
int PhysicsCharacter::ResolvePhysicsBoneIDFromName(const char* name)
{
    for (const auto& b : kBoneNames) {
        if (strcasecmp(name, b.mpName) == 0)
            return b.mID;
    }
    return PHYSBONE_UNKNOWN;
}

// Reads the present centre first and replaces x and y alone, so the body keeps its height whatever
// p.z holds.
void PhysicsCharacter::SetCharacterPositionXY(const zkVector3& p)
{
    zkVector3 centre;
    GetPosition(&centre);
    centre.x = p.x;
    centre.y = p.y;
    SetPosition(centre, WORLD_COORDINATES);
}

void PhysicsCharacter::GetCharacterPositionXY(zkVector3* p) const
{
    zkVector3 centre;
    GetPosition(&centre);
    p->x = centre.x;
    p->y = centre.y;
}

// Replaces the whole linear velocity, so any vertical speed the body had is lost.
void PhysicsCharacter::SetCharacterVelocityXY(const zkVector3& v)
{
    SetLinearVelocity(zkVector3{{{v.x, v.y, 0.0f}}});
}

void PhysicsCharacter::GetCharacterVelocityXY(zkVector3* v) const
{
    zkVector3 velocity;
    GetLinearVelocity(&velocity);
    v->x = velocity.x;
    v->y = velocity.y;
}

void PhysicsCharacter::GetRadius(float* radius) const
{
    m_pPlayerPlayerColumn->GetRadius(radius);
}

// Clearing the flag here, before the contacts of the step are gathered, limits the ball event to
// one per step and keeps an old touch from causing damage in PostUpdate.
void PhysicsCharacter::PreCollide()
{
    BasePreCollide();
    m_HasCollidedWithBall = 0;
}

bool PhysicsCharacter::SetContactInfo(dContact* contact, PhysicsObject* other, bool first)
{
    return BaseSetContactInfo(contact, other, first);
}

// Chooses the reaction by the other object's type. TWO_WAY_CONTACT lets both react,
// ONE_WAY_CONTACT_THIS moves this body alone, ONE_WAY_CONTACT_OTHER the other alone, and
// NO_CONTACT drops the contact. Types without a branch of their own get the two-way reaction.
ContactType PhysicsCharacter::Contact(PhysicsObject* other, dContact* contacts, int count, PhysicsObject* subObject)
{
    const int type = other->GetObjectType();
    if (type == PHYSICS_FINITE_PLANE)
        return NO_CONTACT;
    // With goal-line contact off, the wall is ignored where the whole body width fits between the
    // posts. For a net 6 wide and a radius of 0.5, that is while |y| is below 2.5.
    if (type == PHYSICS_WALL && !m_CanCollidedWithGoalLine) {
        float radius;
        GetRadius(&radius);
        zkVector3 at;
        GetPosition(&at);
        if (std::fabs(at.y) < cNet::m_fNetWidth * 0.5f - radius)
            return NO_CONTACT; // into the goal mouth
    }
    if (type == PHYSICS_WALL || type == PHYSICS_ROUNDED_CORNER) {
        for (int i = 0; i < count; ++i) {
            const dContactGeom& g = contacts[i].geom;
            // Points on top of the wall post no event, but they do not change the contact type
            // returned below.
            if (g.normal[2] >= kWallNormalMaxZ)
                continue;
            if (auto* data = PostGameEvent<CollisionPlayerWallData>(GE_COLLISION_PLAYER_WALL)) {
                data->pPlayer = m_pAICharacter;
                data->position = {{{static_cast<f32>(g.pos[0]), static_cast<f32>(g.pos[1]),
                                    static_cast<f32>(g.pos[2])}}};
                data->normal = {{{static_cast<f32>(g.normal[0]), static_cast<f32>(g.normal[1]),
                                  static_cast<f32>(g.normal[2])}}};
            }
        }
        // The events above are posted even when wall collision is switched off; the flag decides
        // the physical reaction alone.
        return m_CanCollideWithWall ? TWO_WAY_CONTACT : NO_CONTACT;
    }
    if (type == PHYSICS_AI_BALL) {
        cBall* ball = static_cast<PhysicsAIBall*>(other)->m_pAIBall;
        // Leaving here also skips the touch flag, so a shoot-to-score ball still in flight passes
        // through without an event and without damage in PostUpdate.
        if (!m_CanCollideWithBall || ShootToScoreInFlight(ball))
            return NO_CONTACT;
        // Several bones can touch the ball in one step. The first to arrive supplies the event's
        // bone index, and later ones still go on to the reaction below.
        if (!m_HasCollidedWithBall) {
            if (auto* data = PostGameEvent<CollisionPlayerBallData>(GE_COLLISION_PLAYER_BALL)) {
                data->pPlayer = m_pAICharacter;
                data->pBall = ball;
                data->mBoneIndex = GetBoneIDForSubObject(subObject);
            }
            m_HasCollidedWithBall = 1;
        }
        const bool held = ball != nullptr && ball->m_pOwner != nullptr;
        if (!held) {
            // A touch on a free ball changes its path, so the cached prediction no longer holds
            // and must be built again from the ball's new motion.
            FakeBallWorld::InvalidateBallCache();
            return ONE_WAY_CONTACT_OTHER;
        }
        const cFielder* fielder = FielderOf(this);
        // With a carried ball, a fallen fielder in the air gets no contact. On the ground the
        // fielder's body gives way, unless electrocuted, when the ball does.
        if (fielder != nullptr && fielder->IsFallenDown(0.0f)) {
            if (fielder->IsCharacterInAir())
                return NO_CONTACT;
            return IsElectrocuted(fielder) ? ONE_WAY_CONTACT_OTHER : ONE_WAY_CONTACT_THIS;
        }
        // A standing fielder, or a goalkeeper: only the ball reacts.
        return ONE_WAY_CONTACT_OTHER;
    }
    if (type == PHYSICS_COLUMN) {
        const auto* otherBody = static_cast<const PhysicsCharacter*>(other->m_Parent);
        // The parent was cast before its type was known, so the object type is checked here before
        // anything specific to a character is read from it.
        const bool otherIsCharacter = otherBody != nullptr && otherBody->GetObjectType() == PHYSICS_CHARACTER;
        const cFielder* self = FielderOf(this);
        const cFielder* them = otherIsCharacter ? FielderOf(otherBody) : nullptr;
        ContactType result = TWO_WAY_CONTACT;
        // These rules apply between two fielders. If either side is a goalkeeper or has no owner,
        // FielderOf returns null and the contact stays two-way.
        if (self != nullptr && them != nullptr) {
            const bool selfInAir = self->IsCharacterInAir();
            const bool themInAir = them->IsCharacterInAir();
            // A fielder in the air and one on the ground pass through each other, and no player
            // event is posted. With both in the air, the contact stays two-way and the event is
            // posted.
            if (selfInAir != themInAir)
                return NO_CONTACT;
            if (!selfInAir) {
                // This fielder is tested before the other, so when both are down this one's state
                // decides. These returns also skip the player event.
                if (self->IsFallenDown(0.0f))
                    return IsElectrocuted(self) ? ONE_WAY_CONTACT_OTHER : ONE_WAY_CONTACT_THIS;
                if (them->IsFallenDown(0.0f))
                    return IsElectrocuted(them) ? ONE_WAY_CONTACT_THIS : ONE_WAY_CONTACT_OTHER;
                // An invincible fielder is not moved and the other gives way. If both are
                // invincible, this side wins the tie. Unlike the fallen cases, the event below is
                // still posted.
                if (self->IsInvincible())
                    result = ONE_WAY_CONTACT_OTHER;
                else if (them->IsInvincible())
                    result = ONE_WAY_CONTACT_THIS;
            }
        }
        if (auto* data = PostGameEvent<CollisionPlayerPlayerData>(GE_COLLISION_PLAYER_PLAYER)) {
            data->pPlayer1 = m_pAICharacter;
            data->pPlayer2 = otherIsCharacter ? otherBody->m_pAICharacter : nullptr;
            if (m_pAICharacter != nullptr)
                data->player1Vel = m_pAICharacter->m_v3Velocity;
            if (data->pPlayer2 != nullptr)
                data->player2Vel = data->pPlayer2->m_v3Velocity;
        }
        return result;
    }
    return TWO_WAY_CONTACT;
}

// The damage waits until the base update is done and the step's contacts have been handled, as it
// changes the ball's position and velocity directly.
void PhysicsCharacter::PostUpdate()
{
    PhysicsCharacterBase::PostUpdate();
    if (m_HasCollidedWithBall)
        TakeDamagingBall();
}

void PhysicsCharacter::TakeDamagingBall()
{
    cBall* ball = g_pBall;
    cFielder* fielder = FielderOf(this);
    // mbCanDamage is cleared further down, so one ball hurts a single fielder even if others
    // touched it in the same step. Goalkeepers leave here because FielderOf gives null for them.
    if (ball == nullptr || !ball->mbCanDamage || fielder == nullptr)
        return;
    PhysicsAIBall* body = ball->m_pPhysicsBall;
    zkVector3 at;
    body->GetPosition(&at);
    // The shooter is the ball's previous owner; without one the hit comes from where the ball was.
    cPlayer* shooter = ball->m_pPrevOwner;
    const zkVector3 from = shooter != nullptr ? shooter->m_v3Position : ball->m_v3PrevPosition;
    // Points from the shooter to the ball, the direction the shot came along. It serves both the
    // hit angle and the rebound test below.
    const zkVector3 d = Sub(at, from);
    const u16 hitAngle = AngleOfXY(d.x, d.y);

    // The catch effect: the perfect shot's, else the one of the fielder's side's captain.
    char effect[96] = "perfect_shot_catch";
    if (!(ball->mbIsPerfectShot && ball->IsShotTimerRunning())) {
        const eTeamID team = GameInfoManager::Exists()
                                 ? GameInfoManager::Instance()->GetTeam(
                                       static_cast<short>(fielder->m_pTeam != nullptr ? fielder->m_pTeam->m_nSide : 0))
                                 : TEAM_INVALID;
        const char* captain = GetTeamName(team);
        std::snprintf(effect, sizeof(effect), "%s_shoot_to_score_catch", captain != nullptr ? captain : "");
    }
    // An invincible fielder neither drops a carried ball nor reacts to the hit, but still gets the
    // catch effect and a no-pickup time of 0.3 seconds.
    if (fielder->IsInvincible()) {
        fielder->m_tNoPickupTimer.SetSeconds(0.3f);
        ball->ClearBallEffects();
        EmitGoalieCatch(fielder, effect);
    } else {
        fielder->ReleaseBall();
        ball->ClearBallEffects();
        EmitGoalieCatch(fielder, effect);
        fielder->InitActionHitReact(shooter, hitAngle, false);
    }
    ball->m_tNoPickupTimer.SetSeconds(0.0f);
    ball->mbCanDamage = false;
    ball->mpDamageTarget = nullptr;

    // The rebound: back toward the shooter while the ball still flies away from it.
    zkVector3 v;
    body->GetLinearVelocity(&v);
    // The sign tells whether the collision has already turned the ball round. With d along +x, a
    // ball at +10 becomes -3, and one that already bounced to -10 also becomes -3: it ends up
    // heading back at 0.3 of its speed.
    const float along = v.x * d.x + v.y * d.y + v.z * d.z;
    if (along > 0.0f) {
        v = {{{-0.3f * v.x, -0.3f * v.y, -0.3f * v.z}}};
        zkVector3 centre;
        GetPosition(&centre);
        const zkVector3 out = Sub(at, centre);
        // A negative product means the new velocity points at the fielder's centre, so the ball is
        // on the far side. For example, a ball 0.2 past the centre moving at -3 gives -0.6.
        if (out.x * v.x + out.y * v.y + out.z * v.z < 0.0f)
            body->SetPosition(ball->m_v3PrevPosition, WORLD_COORDINATES); // through the fielder: back out
    } else {
        v = {{{0.3f * v.x, 0.3f * v.y, 0.3f * v.z}}};
    }
    // The lift and the sideways scatter come after the scaling, so the 0.3 factor does not weaken
    // them.
    v.z += 4.0f + zkRandomf(3.0f, &zkDefaultSeed);
    v.y += -4.0f + zkRandomf(8.0f, &zkDefaultSeed);
    zkVector3 spin;
    body->GetAngularVelocity(&spin);
    ball->SetVelocity(v, SPINTYPE_PARAMETER, &spin);
}

// ---- The goalkeeper ----

void PhysicsGoalie::PostUpdate()
{
    PhysicsCharacter::PostUpdate();
    CollideGoalieWithPost();
}

// Works in the ground plane. The head and both hands each add their own push to a copy of the body
// position, and the body is moved once at the end if anything was added.
void PhysicsGoalie::CollideGoalieWithPost()
{
    cCharacter* keeper = m_pAICharacter;
    const cPoseAccumulator* pose = keeper != nullptr ? keeper->m_pPoseAccumulator : nullptr;
    const int head = keeper != nullptr ? keeper->m_nHeadJointIndex : -1;
    if (pose == nullptr || head < 0 || head >= pose->GetNumNodes())
        return;
    zkVector3 body;
    GetPosition(&body);
    // A joint's model-space position turned by the facing and moved to the body.
    const auto place = [&](int node, float z) {
        // The joint's own height is dropped and replaced by the caller's z, as the distances to
        // the post use x and y alone.
        zkVector3 local = pose->GetNodeMatrix(node)->GetTranslation();
        zkVector3 out;
        zkMatrix4 facing;
        zkMakeRotationMatrixZ(facing, zkAngleToRadians(keeper->m_aActualFacingDirection));
        zkMultDirVectorMatrix(out, local, facing);
        return zkVector3{{{out.x + body.x, out.y + body.y, z}}};
    };

    // The first time the head has no earlier place: it is taken as not moving.
    if (!mbHasPrevHead) {
        mv3PrevHeadPosition = place(head, 0.0f);
        mbHasPrevHead = true;
    }
    // Copied before the stored value is overwritten: the head test needs both ends of the head's
    // movement.
    const zkVector3 previousHead = mv3PrevHeadPosition;
    cNet* net = cField::GetNet(body.x);
    if (net == nullptr)
        return;
    zkVector3 post;
    // The post is chosen by the side of the field the head was on before, and the net by the
    // body's x.
    net->GetPostLocation(post, previousHead.y > 0.0f ? 1 : 0, 0.0f);
    const zkVector3 headNow = place(head, post.z);
    mv3PrevHeadPosition = headNow;
    // The exit for a distant post comes after the head has been stored, so the next call measures
    // movement over one step, not from some older place.
    if (Length2D(previousHead.x - post.x, previousHead.y - post.y) > 2.0f)
        return;

    const float r = cNet::m_fNetPostRadius;
    zkVector3 moved = body;
    bool anything = false;
    // The head: pushed off the post across its own path.
    const float D = Length2D(headNow.x - post.x, headNow.y - post.y);
    if (D < 1.0f + r) {
        // This is the head's movement turned by a right angle: a move of (dx, dy) gives (dy, -dx).
        // It is then flipped where needed so that its x points to the end of the field where the
        // post stands.
        zkVector3 n = {{{headNow.y - previousHead.y, previousHead.x - headNow.x, 0.0f}}};
        if (post.x * n.x < 0.0f)
            n = {{{-n.x, -n.y, 0.0f}}};
        const float len = Length2D(n.x, n.y);
        // A head that has not moved has no path to push across, and dividing by its zero length
        // would fail. This also covers the first call, where the previous and present places are
        // equal.
        if (len > 0.0f) {
            n = {{{n.x / len, n.y / len, 0.0f}}};
            const float s = (post.x - headNow.x) * n.x + (post.y - headNow.y) * n.y;
            if (std::fabs(s) < r + 0.15f) {
                // The overlap across the path, faded by the distance to the post. With r = 0.05,
                // |s| = 0.1 and D = 0.525, it is (0.2 - 0.1) * (1 - 0.5) = 0.05.
                float m = (r + 0.15f - std::fabs(s)) * (1.0f - D / (1.0f + r));
                // With goal-line contact on, the push always goes against n, back into the field.
                // With it off, a post on the other side of the path pushes the body along n
                // instead.
                if (s > 0.0f || m_CanCollidedWithGoalLine)
                    m = -m;
                moved.x += n.x * m;
                moved.y += n.y * m;
                anything = true;
            }
        }
    }
    // The hands: pushed straight away from the post.
    const cSHierarchy* skeleton = pose->GetSkeleton();
    const int hands[] = {skeleton->GetNodeIndexByID(zkStringLowerHash("bip01 r hand")),
                         skeleton->GetNodeIndexByID(zkStringLowerHash("bip01 l hand"))};
    for (int node : hands) {
        if (node < 0 || node >= pose->GetNumNodes())
            continue;
        const zkVector3 joint = place(node, post.z);
        const float R = r + 0.2f;
        const float d = Length2D(joint.x - post.x, joint.y - post.y);
        // The lower bound keeps the division below from dividing by zero. With R = 0.25 and d =
        // 0.15, the hand moves the body 0.10 away from the post.
        if (d < R && d > 0.00001f) {
            moved.x += (joint.x - post.x) / d * (R - d);
            moved.y += (joint.y - post.y) / d * (R - d);
            anything = true;
        }
    }
    if (anything)
        SetCharacterPosition(zkVector3{{{moved.x, moved.y, 0.0f}}});
}

// Two cheap tests reject most balls before the bones are tried. The outputs are written only when
// the result is true.
bool PhysicsGoalie::SweepTestForBallContact(const zkVector3& ballPrev, const zkVector3& ballCurrent,
                                            const zkVector3&, float ballRadius, zkVector3& positionWhenHit,
                                            zkVector3& contactNormal)
{
    // Computed on the first call and kept, so a later change of the tick or of the maximum speed
    // has no effect here.
    static const float ballMaxMotionPerTick = g_fFixedUpdateTick * PhysicsBall::GetBallMaxVelocity();
    zkVector3 centre;
    GetPosition(&centre);
    // The bounding sphere is far larger than the body. With a centre height of 0.8 its middle lies
    // 1.6 above the centre and its radius is 3.2, leaving room for outstretched limbs.
    centre.z += 2.0f * m_CentreOfMassHeight;
    const float radius = 4.0f * m_CentreOfMassHeight;
    const zkVector3 d = Sub(ballPrev, centre);
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > ballRadius + ballMaxMotionPerTick + radius)
        return false;
    const float t = SweepSpheres(ballRadius, ballPrev, ballCurrent, radius, centre, centre);
    if (t < 0.0f || t > 1.0f)
        return false;
    return SweepTestEveryBone(ballPrev, ballCurrent, ballRadius, positionWhenHit, contactNormal);
}

bool PhysicsGoalie::SweepTestEveryBone(const zkVector3& ballPrev, const zkVector3& ballCurrent, float ballRadius,
                                       zkVector3& positionWhenHit, zkVector3& contactNormal)
{
    const auto lerp = [](const zkVector3& a, const zkVector3& b, float t) {
        return zkVector3{{{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}}};
    };
    // Accepted times lie below 1, so a start of 2 lets the first hit replace it.
    float first = 2.0f;
    zkVector3 sum = {};
    int hits = 0;
    for (const PhysicsBoneVolume* v = m_BoneVolumes; v != nullptr; v = v->m_pNext) {
        zkVector3 now;
        v->m_pObject->GetPosition(&now);
        float boneRadius;
        if (v->m_pObject->GetObjectType() == PHYSICS_SPHERE_BONE) {
            boneRadius = static_cast<const PhysicsSphereBone*>(v->m_pObject)->GetRadius();
        } else {
            // A volume that is not a sphere bone must hold a capsule geometry. Its length is read
            // but not used, so it is swept as a sphere around its centre.
            dReal r = 0;
            dReal length = 0;
            dGeomCapsuleGetParams(v->m_pObject->m_Geom, &r, &length);
            boneRadius = static_cast<float>(r);
        }
        const float t = SweepSpheres(ballRadius, ballPrev, ballCurrent, boneRadius, v->m_PrevPosition, now);
        // Contacts at exactly 0 or 1 do not count, and written this way the test rejects a NaN as
        // well.
        if (!(t > 0.0f && t < 1.0f))
            continue;
        const zkVector3 ball = lerp(ballPrev, ballCurrent, t);
        const zkVector3 bone = lerp(v->m_PrevPosition, now, t);
        zkVector3 u = Sub(ball, bone);
        const float len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
        if (len > 0.0f)
            u = {{{u.x / len, u.y / len, u.z / len}}};
        sum = {{{sum.x + u.x, sum.y + u.y, sum.z + u.z}}};
        ++hits;
        if (t < first) {
            first = t;
            positionWhenHit = ball;
        }
    }
    if (hits == 0)
        return false;
    const float n = static_cast<float>(hits);
    // The mean is not scaled back to unit length: hits along (1,0,0) and (0,1,0) give (0.5,0.5,0),
    // about 0.71 long.
    contactNormal = {{{sum.x / n, sum.y / n, sum.z / n}}};
    return true;
}
