// The match ball's body: contact rules, the landing event, the goalkeeper and goal-post sweeps and the in-net
// rule.
#include "global/src/physics/PhysicsAIBall.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/GameEventData.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "global/src/physics/PhysicsBall_local.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/physics/PhysicsNet.h"

#include <cmath>

using namespace BallMath;

// Adds the match's rules to the ball's body in two places. While contacts are gathered, Contact
// decides which surfaces the ball meets and hands real wall hits to WallHit. After the step,
// PostUpdate reports landings, sweeps the ball's path against the goalkeeper and the goal frame,
// then settles the in-net flag from the corrected position. Both share that flag and the slow-ball
// flag, which is computed at the end of one step and read in the next. Timers, shot state and the
// previous position come from the gameplay ball.
const float sfMaxBallBounceSpeed = 20.0f;
const float sfBallGoalieSweepTestVelocityThreshold = 5.0f;

namespace {

constexpr float kDefaultBallRadius = 0.18f;
constexpr float kInNetInset = 0.08f;      // the in-net line lies this far inside goal line + radius
constexpr float kWallEventSpeed = 5.0f;   // horizontal speed above which a wall hit is an event
constexpr float kWallSpinScale = 0.9f;
constexpr float kLandingEventSpeed = -1.0f;
constexpr float kPostNudge = 0.005f;      // metres off the post along the normal
constexpr float kPostRebound = 0.35f;
constexpr float kPostSlowPush = 0.3f;     // m/s toward the field for a ball glancing slowly off a post
constexpr float kPostSpinScale = 0.8f;
constexpr float kGoalieRebound = 0.175f;
constexpr u32 kKnockAwaySaves = 0x38;
constexpr s32 kGoalieSweepGap = 3;        // the goalkeeper sweep waits until the counter exceeds this

// Reserves an event large enough for its header and one Record, constructs the record in place and
// returns it for the caller to fill. The result is null without an event manager or when no event
// is created, so callers test it before writing.
template <typename Record>
Record* PostEvent(u32 id)
{
    if (g_pEventManager == nullptr)
        return nullptr;
    Event* event = g_pEventManager->CreateValidEvent(id, sizeof(Event) + sizeof(Record));
    return event != nullptr ? event->Construct<Record>() : nullptr;
}

// A timer whose packed time is zero counts as stopped; the shot and no-pickup rules below all rest
// on this.
bool Runs(const Timer& t)
{
    return t.m_uPackedTime != 0;
}

bool ShotInFlight(const cBall* ball)
{
    return ball != nullptr && Runs(ball->m_tShotTimer);
}

bool ShootToScoreInFlight(const cBall* ball)
{
    return ShotInFlight(ball) && ball->mbIsShootToScoreShot;
}

void EndDamage(cBall* ball)
{
    if (ball != nullptr) {
        ball->mbCanDamage = false;
        ball->mpDamageTarget = nullptr;
    }
}

// The character whose body holds a bone volume, or null.
cCharacter* BoneOwner(const PhysicsObject* bone)
{
    const PhysicsObject* body = bone->m_Parent;
    if (body == nullptr || body->GetObjectType() != PHYSICS_CHARACTER)
        return nullptr;
    // Bones hang under a character body, so the owner is found through the parent; a bone with
    // another kind of parent, or none, yields null.
    return static_cast<const PhysicsCharacter*>(body)->m_pAICharacter;
}

// The class type is checked before the cast, so a slot holding no goalkeeper gives null.
Goalie* GoalieAt(int index)
{
    cCharacter* c = g_pCharacters[index];
    return c != nullptr && c->m_eClassType == GOALIE ? static_cast<Goalie*>(c) : nullptr;
}

float GameplayBallRadius()
{
    return g_pBall != nullptr && g_pBall->m_pPhysicsBall != nullptr ? g_pBall->m_pPhysicsBall->GetRadius()
                                                                      : kDefaultBallRadius;
}

// |x| of the in-net line for a ball of radius r.
float InNetLine(float r)
{
    // With the default radius of 0.18 the line lies 0.18 - 0.08 = 0.10 beyond the goal line, so
    // the centre must be slightly past it.
    return cField::GetGoalLineX(1) + r - kInNetInset;
}

// Where the segment from q to p crosses the in-net line lies inside a goal mouth.
bool CrossesMouth(const zkVector3& q, const zkVector3& p, float line)
{
    zkVector3 c = p;
    if (std::fabs(p.x - q.x) > 0.0001f) {
        const float t = ((p.x > 0.0f ? line : -line) - q.x) / (p.x - q.x);
        c = Add(q, Scale(Sub(p, q), t));
    }
    const float halfWidth = 0.5f * cNet::m_fNetWidth;
    return c.z > 0.0f && c.z < cNet::m_fNetHeight && c.y > -halfWidth && c.y < halfWidth;
}

} // namespace

PhysicsAIBall::PhysicsAIBall(float radius) : PhysicsBall(g_CollisionSpace, g_PhysicsWorld, radius) {}

bool PhysicsAIBall::IsBallOutsideNet(const zkVector3& position)
{
    return std::fabs(position.x) < InNetLine(GameplayBallRadius());
}

bool PhysicsAIBall::DidBallJustEnterNet(const zkVector3& oldPosition, const zkVector3& newPosition)
{
    // The step must start in front of the line and end on or behind it, so a ball that stays in
    // the net does not count as entering again.
    const float line = InNetLine(GameplayBallRadius());
    return std::fabs(oldPosition.x) < line && std::fabs(newPosition.x) >= line &&
           CrossesMouth(oldPosition, newPosition, line);
}

ContactType PhysicsAIBall::Contact(PhysicsObject* other, dContact* contacts, int count)
{
    // The order of the rules matters: bone and shoot-to-score rules come first and hold even for a
    // held ball, then a held ball leaves for the base class, and only a free ball reaches the wall
    // and goal rules.
    const int t = other->GetObjectType();
    if (t == PHYSICS_SPHERE_BONE || t == PHYSICS_CAPSULE_BONE) {
        cCharacter* owner = BoneOwner(other);
        if (owner != nullptr && owner->m_eClassType == GOALIE) {
            // Fast balls meet the goalkeeper only through the sweep.
            if (!mbBallSpeedBelowSweepTestThreshold)
                return NO_CONTACT;
        } else if (owner != nullptr && owner->m_eClassType == FIELDER && ShootToScoreInFlight(m_pAIBall)) {
            cFielder* fielder = static_cast<cFielder*>(owner);
            // A running no-pickup timer only silences the event; the shot still passes through the
            // fielder.
            if (!Runs(fielder->m_tNoPickupTimer)) {
                if (auto* data = PostEvent<CollisionPlayerShootToScoreBallData>(GE_COLLISION_PLAYER_SHOOT_TO_SCORE_BALL)) {
                    data->pFielder = fielder;
                    data->pBall = m_pAIBall;
                }
            }
            return NO_CONTACT; // the shot passes through fielders
        }
    }
    if (t == PHYSICS_NPC && ShootToScoreInFlight(m_pAIBall))
        return NO_CONTACT;
    if (m_Parent != nullptr)
        return PhysicsBall::Contact(other, contacts, count);
    if (t == PHYSICS_WALL || t == PHYSICS_ROUNDED_CORNER) {
        // Inside a goal the end wall is ignored, since the goal's own planes contain the ball from
        // there on.
        if (mbIsInsideNet)
            return NO_CONTACT;
        const zkVector3 P = GetPosition();
        // The opening is narrowed by one radius at the sides and the top, so a ball overlapping
        // the frame still meets the wall. It starts two radii before the goal line, before the
        // ball's surface reaches the wall.
        const float r = GetRadius();
        // The ball enters a goal through the end wall.
        if (std::fabs(P.x) > cField::GetGoalLineX(1) - 2.0f * r && std::fabs(P.y) < 0.5f * cNet::m_fNetWidth - r &&
            std::fabs(P.z) < cNet::m_fNetHeight - r)
            return NO_CONTACT;
        // A ball just kicked passes through the wall.
        if (m_pAIBall != nullptr && Runs(m_pAIBall->m_tNoPickupTimer) &&
            (m_pAIBall->m_pPassTarget != nullptr || ShotInFlight(m_pAIBall)))
            return NO_CONTACT;
        if (t == PHYSICS_ROUNDED_CORNER)
            return WallHit(other, contacts, count);
        // One contact with a nearly horizontal or downward normal makes this a wall hit. If all
        // normals lean upward by 0.08 or more, the ball rests on an edge or top and gets the
        // ordinary contact, without event or speed cap.
        for (int i = 0; i < count; ++i)
            if (NormalZIntoBall(contacts[i].geom) < 0.08f)
                return WallHit(other, contacts, count);
        return PhysicsBall::Contact(other, contacts, count);
    }
    if (t == PHYSICS_FINITE_PLANE) {
        // Only a ball inside a goal meets the goal's walls.
        if (!mbIsInsideNet)
            return NO_CONTACT;
        // Only the first contact of a goal wall is given the net's softness.
        if (count > 0 && PhysicsNet::IsAGoalWall(other))
            contacts[0].surface.soft_cfm = PhysicsNet::sfWallSoftness;
    }
    return PhysicsBall::Contact(other, contacts, count);
}

ContactType PhysicsAIBall::WallHit(PhysicsObject* other, dContact* contacts, int count)
{
    // The ball stops being able to damage on any wall hit, however slow.
    EndDamage(m_pAIBall);
    zkVector3 v;
    GetLinearVelocity(&v);
    // Height is left out, so a ball dropping steeply along a wall does not count as a hard hit.
    const float h = std::sqrt(v.x * v.x + v.y * v.y);
    if (h > kWallEventSpeed) {
        if (auto* data = PostEvent<CollisionBallWallData>(GE_COLLISION_BALL_WALL)) {
            data->pBall = m_pAIBall;
            data->bIsShot = ShotInFlight(m_pAIBall);
            data->bIsPerfect = data->bIsShot && m_pAIBall->mbIsPerfectShot;
            if (count > 0) {
                const dContactGeom& g = contacts[0].geom;
                data->position = Vec(static_cast<float>(g.pos[0]), static_cast<float>(g.pos[1]),
                                     static_cast<float>(g.pos[2]));
                data->normal = Vec(static_cast<float>(g.normal[0]), static_cast<float>(g.normal[1]),
                                   static_cast<float>(g.normal[2]));
            }
            data->fCollisionVecLen = std::sqrt(Dot(v, v));
        }
        // The spin is damped on a hard hit even if no event could be posted; the call has no
        // effect unless the spin is live.
        ScaleAngularVelocity(kWallSpinScale);
    }
    // The whole vector is scaled, so direction is kept and the vertical part shrinks too: (24, 7,
    // 5) has h = 25 and becomes (19.2, 5.6, 4).
    if (h > sfMaxBallBounceSpeed)
        SetLinearVelocity(Scale(v, sfMaxBallBounceSpeed / h));
    return PhysicsBall::Contact(other, contacts, count);
}

void PhysicsAIBall::PostUpdate()
{
    // The velocity is taken before the base update, which may cap it and reverse its vertical part
    // on a floor rebound; the landing event needs the downward speed from before that.
    zkVector3 u;
    GetLinearVelocity(&u);
    PhysicsBall::PostUpdate();
    if (m_pAIBall != nullptr) {
        const bool held = m_pAIBall->m_pOwner != nullptr;
        if (m_bIsSupportedByGround && !held)
            PostLandingEvent(u);
        // The sweeps may move the ball, so the in-net rule has to follow them, and the goal-post
        // sweep starts from what the goalkeeper sweep left.
        GoalieSweep();
        if (!held)
            GoalPostSweep();
        UpdateInNet();
    }
    // Read again because the sweeps may have changed the velocity. The flag governs the next
    // step's bone contacts and goalkeeper sweep together, so a ball meets the goalkeeper by one
    // route or the other. Squares are compared: 4 m/s gives 16 < 25, slow.
    zkVector3 v;
    GetLinearVelocity(&v);
    const float threshold = sfBallGoalieSweepTestVelocityThreshold;
    mbBallSpeedBelowSweepTestThreshold = Dot(v, v) < threshold * threshold;
}

void PhysicsAIBall::PostLandingEvent(const zkVector3& velocityBefore)
{
    EndDamage(m_pAIBall);
    // A gentle touch ends the damage but posts nothing: -0.8 m/s is ignored, -3 m/s is reported.
    if (velocityBefore.z >= kLandingEventSpeed)
        return;
    if (auto* data = PostEvent<CollisionBallGroundData>(GE_COLLISION_BALL_GROUND)) {
        data->pBall = m_pAIBall;
        data->bIsShot = ShotInFlight(m_pAIBall) && m_pAIBall->mbIsPerfectShot;
        data->position = GetPosition();
        data->normal = Vec(0.0f, 0.0f, 1.0f);
        data->fVecZComponent = velocityBefore.z;
    }
}

void PhysicsAIBall::GoalieSweep()
{
    if (mbBallSpeedBelowSweepTestThreshold)
        return;
    // The goalkeeper on the ball's half is chosen: if the first one's x has the opposite sign to
    // the ball's, the second is taken.
    const zkVector3 P = GetPosition();
    Goalie* keeper = GoalieAt(8);
    if (keeper == nullptr || P.x * keeper->m_v3Position.x < 0.0f)
        keeper = GoalieAt(9);
    // A goalkeeper who holds a ball or may not pick one up yet is not swept, and the counter
    // stands still meanwhile.
    if (keeper == nullptr || keeper->m_pBall != nullptr || Runs(keeper->m_tNoPickupTimer))
        return;
    const float r = GetRadius();
    zkVector3 v;
    GetLinearVelocity(&v);
    zkVector3 hitAt = {};
    zkVector3 n = {};
    PhysicsGoalie* body = keeper->GetPhysicsGoalie();
    // The counter is tested first, so no sweep runs during the gap. An accepted hit leaves it at
    // 1; the next three passes raise it to 4, and the fourth sweeps again, which keeps one save
    // from being hit repeatedly.
    const bool hit = m_goalieContactFramesAgo > kGoalieSweepGap && body != nullptr &&
                     body->SweepTestForBallContact(m_pAIBall->m_v3PrevPosition, P, v, r, hitAt, n);
    if (!hit) {
        ++m_goalieContactFramesAgo;
        return;
    }
    SetPosition(hitAt, WORLD_COORDINATES);
    // The contact the collision pass would have built, for the goalkeeper to judge.
    dContact contact = {};
    SetContactInfo(&contact, body, true);
    // hitAt is the ball's centre at the hit, so stepping back one radius along the normal gives
    // the touching point on its surface.
    const zkVector3 at = Sub(hitAt, Scale(n, r));
    for (int i = 0; i < 3; ++i) {
        contact.geom.normal[i] = n.e[i];
        contact.geom.pos[i] = at.e[i];
    }
    contact.geom.depth = 0;
    contact.geom.g1 = m_Geom;
    contact.geom.g2 = nullptr;
    // On a refusal the ball stays at the hit position, but this method adds no rebound, event or
    // counter reset.
    if (!keeper->PreCollideWithBallCallback(&contact))
        return; // taken or left by the goalkeeper

    // The path has changed, so the cached prediction no longer holds.
    FakeBallWorld::InvalidateBallCache();
    m_bUseMagnusEffect = false;
    if (auto* data = PostEvent<CollisionPlayerBallData>(GE_COLLISION_PLAYER_BALL)) {
        data->pPlayer = keeper;
        data->pBall = m_pAIBall;
        data->mBoneIndex = 0;
    }
    m_goalieContactFramesAgo = 0;

    v = Reflect(v, n);
    const SaveData* save = keeper->mpSaveData;
    if (save != nullptr && (save->muSaveType & kKnockAwaySaves) != 0) {
        // Knock-away saves send the ball off to the side the save reached for, in the goalkeeper's frame.
        const u16 facing = keeper->m_aActualFacingDirection;
        zkVector3 local;
        // The negated angle wraps in 16 bits and turns the velocity into the goalkeeper's frame;
        // the later turn by facing undoes it.
        RotateVectorZAxis(local, v, static_cast<u16>(0u - facing));
        const float s = std::sqrt(Dot(v, v));
        const float a = 0.2f + zkRandomf(0.1f, &zkDefaultSeed);
        const float b = 0.15f + zkRandomf(0.05f, &zkDefaultSeed);
        const zkVector3& sp = save->mv3SavePos;
        // The fixed 2 keeps the sideways push strong even for a save near the middle. With sp.y
        // 0.5, speed 20 and a = 0.25, it is 2.5 * 20 * 0.25 = 12.5, and the rebound factor below
        // leaves about 2.2 m/s.
        const float side = sp.y > 0.0f ? 2.0f : -2.0f;
        local.Set(local.x + 0.5f, (sp.y + side) * s * a, (0.5f + sp.z) * s * b);
        RotateVectorZAxis(v, local, facing);
    }
    SetLinearVelocity(Scale(v, kGoalieRebound));
    ++m_goalieContactFramesAgo;
}

void PhysicsAIBall::GoalPostSweep()
{
    // The side is taken from where the path began, so the right goal is tested even if the ball
    // has moved on.
    const zkVector3 Q = m_pAIBall->m_v3PrevPosition;
    const PhysicsNet* net = Q.x > 0.0f ? PhysicsNet::spPhysNetPositiveX : PhysicsNet::spPhysNetNegativeX;
    if (net == nullptr)
        return;
    const zkVector3 P = GetPosition();
    zkVector3 v;
    GetLinearVelocity(&v);
    zkVector3 hitAt;
    zkVector3 n;
    if (!net->SweepTestForBallContact(Q, P, v, GetRadius(), hitAt, n, nullptr))
        return;
    // Without this gap the next sweep would start touching the post and could hit it again.
    hitAt = Add(hitAt, Scale(n, kPostNudge));
    zkVector3 out = Scale(Reflect(v, n), kPostRebound);
    // Speed is judged before the rebound loss. At 0.6 m/s the rebound alone leaves 0.21 m/s, too
    // little to get clear.
    if (Dot(v, v) < 1.0f) {
        // A slow ball would stay on the post: push it out toward the field.
        out.x += hitAt.x > 0.0f ? -kPostSlowPush : kPostSlowPush;
        hitAt = Add(hitAt, Scale(out, kPostSlowPush * MatchClock::GetPhysicsUpdateTick()));
    }
    SetPosition(hitAt, WORLD_COORDINATES);
    SetLinearVelocity(out);
    zkVector3 w;
    GetAngularVelocity(&w);
    // The spin is set directly, so it is damped whether or not it is live.
    SetAngularVelocity(Scale(w, kPostSpinScale));
    m_bUseMagnusEffect = false;
    FakeBallWorld::InvalidateBallCache();
    ++m_pAIBall->m_bBallPathChangeCount;
    EndDamage(m_pAIBall);
}

void PhysicsAIBall::UpdateInNet()
{
    // The gameplay ball copies positions after the physics step, so its previous position is two steps back.
    const float line = InNetLine(GetRadius());
    const zkVector3 P = GetPosition();
    const zkVector3& Q = m_pAIBall->m_v3PrevPosition;
    // In front of the line the flag clears. Behind it, only a crossing through the mouth sets it;
    // a ball passing over or beside the goal keeps its old value, as does one already inside.
    if (std::fabs(P.x) < line)
        mbIsInsideNet = false;
    else if (std::fabs(Q.x) < line && CrossesMouth(Q, P, line))
        mbIsInsideNet = true;
}
