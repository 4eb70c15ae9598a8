// Goal physics: the walls of both goals and the swept post and crossbar test.
#include "global/src/physics/PhysicsNet.h"

#include "engine/global/src/math/utility.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/global/src/physics/PhysicsShapes.h"
#include "global/src/ai/GameEventData.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cTeam.h"

#include <array>
#include <cmath>

// Builds the walls of both goals and finds where the moving ball first meets a post or the
// crossbar. StaticInit creates the pair from the static dimensions, with one constructor mirroring
// the geometry for each side. The walls are ordinary collision objects, which other code
// recognises by pointer through IsAGoalWall. The posts and crossbar are handled by
// SweepTestForBallContact instead, which takes their place from the cNet chosen in the
// constructor, corrects the ball's position and tells the rest of the match about the hit.
PhysicsNet* PhysicsNet::spPhysNetPositiveX = nullptr;
PhysicsNet* PhysicsNet::spPhysNetNegativeX = nullptr;
// The constructor reads these dimensions once, so a later change does not move walls that are
// already built.
float PhysicsNet::sfPhysicsNetWidth = 0.0f;
float PhysicsNet::sfPhysicsNetHeight = 0.0f;
float PhysicsNet::sfPhysicsNetDepth = 0.0f;
float PhysicsNet::sfWallSoftness = 0.03f;

namespace {

constexpr float kPhysicsStep = 0.02f;     // seconds
constexpr float kBallMaxVelocity = 50.0f; // m/s
constexpr u32 kGoalWallCategory = 0x200;
constexpr u32 kGoalWallCollide = 0x20; // ball-class bodies only

PhysicsFinitePlane* MakeWall(CollisionSpace* space, const zkVector3& centre, zkVector3 xAxis, zkVector3 yAxis,
                             float depth)
{
    PhysicsFinitePlane* wall = new PhysicsFinitePlane(space, centre, xAxis, yAxis, true, depth);
    wall->SetCategory(kGoalWallCategory);
    wall->SetCollide(kGoalWallCollide);
    return wall;
}

// t is the fraction of the step at which the touch happens, with both ends included. NaN fails
// both comparisons and counts as a miss.
bool InTouch(float t)
{
    return t >= 0.0f && t <= 1.0f;
}

zkVector3 Vec(float x, float y, float z)
{
    return {{{x, y, z}}};
}

} // namespace

float PhysicsNet::ErrorCorrectionDepth()
{
    // 0.02 s × 50 m/s = 1 m, so a ball that crosses a wall within one step is still inside the
    // corrected depth.
    static const float depth = kPhysicsStep * kBallMaxVelocity;
    return depth;
}

void PhysicsNet::StaticInit(CollisionSpace* space)
{
    spPhysNetPositiveX = new PhysicsNet(space, true);
    spPhysNetNegativeX = new PhysicsNet(space, false);
}

void PhysicsNet::StaticDestroy()
{
    delete spPhysNetNegativeX;
    spPhysNetNegativeX = nullptr;
    delete spPhysNetPositiveX;
    spPhysNetPositiveX = nullptr;
}

PhysicsNet::PhysicsNet(CollisionSpace* space, bool positiveX)
{
    const float e = ErrorCorrectionDepth();
    const float W = sfPhysicsNetWidth;
    const float H = sfPhysicsNetHeight;
    const float D = sfPhysicsNetDepth;
    // Mirrors the x coordinates, so one set of formulas serves both goals.
    const float s = positiveX ? 1.0f : -1.0f;
    const float G = cField::GetGoalLineX(1);
    // With the animated mesh off, mpNetMesh stays null and users such as PhysicsPuck::NetBackX
    // fall back to the plain goal depth.
    if (NetMesh::s_bAnimatedNetMeshEnabled)
        mpNetMesh = new NetMesh(positiveX);

    // Each wall's normal (x axis × y axis) points into the goal box. The side walls reach e beyond the back wall;
    // the positive-x back wall also reaches e beyond each side wall.
    const float sideX = s * (G + (D + e) / 2.0f);
    // With D = 2 and e = 1 the half-length is 1.5 around G + 1.5, so the wall runs from the goal
    // line G to G + 3, which is 1 past the back wall.
    const float sideHalf = (D + e) / 2.0f;
    // The sign s is in both axes and cancels in the cross product, so this wall faces -y and the
    // next one +y in either goal. Dropping it from one axis would turn the walls of the negative
    // goal outwards.
    mpSideWall1 = MakeWall(space, Vec(sideX, W / 2.0f, H / 2.0f), Vec(s * sideHalf, 0, 0), Vec(0, 0, s * H / 2.0f), e);
    mpSideWall2 = MakeWall(space, Vec(sideX, -W / 2.0f, H / 2.0f), Vec(s * sideHalf, 0, 0), Vec(0, 0, -s * H / 2.0f), e);
    const float backHalf = positiveX ? W / 2.0f + e : W / 2.0f;
    // Here s is in one axis only, so the normal is -s along x and points from the back wall
    // towards the field.
    mpBackWall = MakeWall(space, Vec(s * (G + D), 0, H / 2.0f), Vec(0, -s * backHalf, 0), Vec(0, 0, H / 2.0f), e);

    cNet* net = g_pTeams[0] != nullptr ? g_pTeams[0]->m_pNet : nullptr;
    // Takes the first team's net if its direction has this goal's sign, otherwise the second
    // team's. The result may be null, and then the sweep test reports no hit.
    if (net == nullptr || (positiveX ? net->m_fDirection < 0.0f : net->m_fDirection > 0.0f))
        net = g_pTeams[1] != nullptr ? g_pTeams[1]->m_pNet : nullptr;
    mpNet = net;
}

PhysicsNet::~PhysicsNet()
{
    // Needs the collision space to be alive still, which is why DestroyPhysics removes the goals
    // first. mpNet is borrowed and is not deleted.
    delete mpBackWall;
    delete mpSideWall1;
    delete mpSideWall2;
    delete mpSideGoalPost1;
    delete mpSideGoalPost2;
    delete mpTopGoalPost;
    delete mpNetMesh;
}

int PhysicsNet::GetObjectType() const
{
    return PHYSICS_NET;
}

namespace {

// Whether obj is one of three parts (named by the accessor) of either goal.
template <typename Parts>
bool IsPartOfAGoal(const PhysicsObject* obj, Parts parts)
{
    // Needed because the post pointers can be null: a null obj would otherwise equal a null part
    // and count as a post.
    if (obj == nullptr)
        return false;
    for (const PhysicsNet* net : {PhysicsNet::spPhysNetPositiveX, PhysicsNet::spPhysNetNegativeX})
        if (net != nullptr)
            for (const PhysicsObject* part : parts(*net))
                if (obj == part)
                    return true;
    return false;
}

} // namespace

bool PhysicsNet::IsAGoalWall(const PhysicsObject* obj)
{
    return IsPartOfAGoal(obj, [](const PhysicsNet& n) {
        return std::array<const PhysicsObject*, 3>{n.mpBackWall, n.mpSideWall1, n.mpSideWall2};
    });
}

bool PhysicsNet::IsAGoalPost(const PhysicsObject* obj)
{
    return IsPartOfAGoal(obj, [](const PhysicsNet& n) {
        return std::array<const PhysicsObject*, 3>{n.mpSideGoalPost1, n.mpSideGoalPost2, n.mpTopGoalPost};
    });
}

bool PhysicsNet::SweepTestForBallContact(const zkVector3& Q, const zkVector3& P, const zkVector3&, float r,
                                         zkVector3& positionWhenHit, zkVector3& contactNormal,
                                         PhysicsObject**) const
{
    if (mpNet == nullptr)
        return false;
    const float p = cNet::m_fNetPostRadius;
    zkVector3 posts[2];
    mpNet->GetPostLocation(posts[0], 0, 0.0f);
    mpNet->GetPostLocation(posts[1], 1, 0.0f);
    // A cheap reject on where the step ends. With posts at |x| = 50 and radii adding up to 0.3, a
    // ball ending at 49.6 is skipped and one at 49.8 is swept.
    if (std::fabs(P.x) < std::fabs(posts[0].x) - (p + r))
        return false;

    // Posts are vertical and the crossbar runs along y, both unbounded: the sweep drops the axis of each.
    float t = CANT_COLLIDE;
    int hit = -1;
    // Stops at the first post touched; the crossbar is swept when both posts miss. hit is then 0
    // or 1 for a post and 2 for the bar.
    for (int i = 0; i < 2 && hit < 0; ++i) {
        // The post's sphere is given the ball's own height at both ends of the step, so the
        // relative motion has no vertical part and the post acts as an endless cylinder.
        t = SweepSpheres(r, Q, P, p, Vec(posts[i].x, posts[i].y, Q.z), Vec(posts[i].x, posts[i].y, P.z));
        if (InTouch(t))
            hit = i;
    }
    const float barHeight = cNet::m_fNetHeight;
    const float barX = posts[1].x;
    if (hit < 0) {
        t = SweepSpheres(r, Q, P, p, Vec(barX, Q.y, barHeight), Vec(barX, P.y, barHeight));
        if (!InTouch(t))
            return false;
        hit = 2;
    }

    zkVector3 X = Vec(Q.x + t * (P.x - Q.x), Q.y + t * (P.y - Q.y), Q.z + t * (P.z - Q.z));
    // The point on the hit axis level with the ball, so the normal has no part along a post or
    // along the bar.
    const zkVector3 A = hit == 2 ? Vec(barX, X.y, barHeight) : Vec(posts[hit].x, posts[hit].y, X.z);
    zkVector3 n = Vec(X.x - A.x, X.y - A.y, X.z - A.z);
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len > 0.0f)
        n.Set(n.x / len, n.y / len, n.z / len);
    // Covers a step that began in overlap: with r + p = 0.3 and a distance of 0.25, the centre is
    // pushed out along the normal to 0.3.
    if (len < r + p)
        X = Vec(A.x + (r + p) * n.x, A.y + (r + p) * n.y, A.z + (r + p) * n.z);
    positionWhenHit = X;
    contactNormal = n;

    // The method is const, yet it changes the global ball: the damage state is cleared on every
    // hit, however slow.
    if (g_pBall != nullptr) {
        g_pBall->mbCanDamage = false;
        g_pBall->mpDamageTarget = nullptr;
        zkVector3 v = {};
        if (g_pBall->m_pPhysicsBall != nullptr)
            g_pBall->m_pPhysicsBall->GetLinearVelocity(&v);
        // Compares squares, 25 being 5². A velocity of (3, 4, 0) gives exactly 25 and posts
        // nothing. The speed comes from the ball's body and is zero without one.
        const bool hard = v.x * v.x + v.y * v.y + v.z * v.z > 25.0f;
        if (hard && g_pEventManager != nullptr) {
            // If no event can be created the notice is dropped, but the hit is still returned to
            // the caller.
            if (Event* event = g_pEventManager->CreateValidEvent(GE_COLLISION_BALL_GOALPOST,
                                                                 sizeof(Event) + sizeof(CollisionBallGoalpostData))) {
                CollisionBallGoalpostData* data = event->Construct<CollisionBallGoalpostData>();
                data->v3CollisionVelocity = v;
                data->v3CollisionPosition = X;
                data->uTeamIndex = g_pBall->m_v3Position.x < 0.0f ? 0u : 1u;
            }
        }
    }
    return true;
}
