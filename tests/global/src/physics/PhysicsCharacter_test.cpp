// The character bodies: bone volumes from element data, their pose, the contact rules with walls, other
// characters and the ball with the events they post, and the goalkeeper's swept ball test.
#include "global/src/physics/PhysicsCharacter.h"

#include "BallTestWorld.h"
#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/Fielder.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/physics/PhysicsWall.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/global/src/ai/CharacterTestData.h"
#include "tools/physics/CphWriter.h"

#include <cmath>
#include <cstring>

namespace {

// Drives character bodies by hand instead of stepping the world: a test places a body, builds one
// contact, calls Contact, PostUpdate or a sweep directly, and checks the returned contact type,
// the queued events and the state left behind. Bodies collect in mBodies until TearDown, so
// several may stand at the same place during one test. The rules under test read the owning
// character as well as the body, so the owner's class, height, animation and power-up are set
// before the call. Events are only seen once dispatched, and the record is cleared first so that
// each case counts its own.
class PhysicsCharacterTest : public BallTestWorld {
protected:
    // A fielder's body owned by `owner`, standing at (x, y).
    PhysicsCharacter* Body(cCharacter* owner, float x, float y)
    {
        auto* body = new PhysicsCharacter(0.3f, 1.0f);
        body->m_pAICharacter = owner;
        // The position is the one on the ground: z = 0 here leaves the body's centre at 0.3 + 1.0
        // / 2 = 0.8.
        body->SetCharacterPosition(V3(x, y, 0));
        mBodies.push_back(body);
        return body;
    }
    void TearDown() override
    {
        // The bodies are deleted before the base fixture takes its world down, so their
        // destructors run while what they were built in still stands.
        for (PhysicsCharacter* b : mBodies)
            delete b;
        BallTestWorld::TearDown();
    }
    // One contact at `at` with normal n.
    static dContact ContactAt(const zkVector3& at, const zkVector3& n)
    {
        // Everything but the position and normal stays zero, including the depth and the geometry
        // handles, so a rule tested with this contact can depend on no more than those two.
        dContact c = {};
        for (int i = 0; i < 3; ++i) {
            c.geom.pos[i] = at.e[i];
            c.geom.normal[i] = n.e[i];
        }
        return c;
    }
    // Clears the record, then dispatches what is queued, and counts one kind of event. A second
    // call for another id starts from an empty record again, so to check several kinds after one
    // action, read mEvents directly after a single dispatch.
    size_t Events(u32 id)
    {
        mEvents = PostedEvents();
        Dispatch();
        return mEvents.Count(id);
    }

    // Owning pointers: what is pushed here is deleted in TearDown, and a test must not delete it
    // itself.
    std::vector<PhysicsCharacter*> mBodies;
};

TEST_F(PhysicsCharacterTest, ConstructionMakesAnUprightBodyWithItsColumn)
{
    cFielder fielder;
    PhysicsCharacter* body = Body(&fielder, 3, 4);
    EXPECT_FLOAT_EQ(0.8f, body->m_CentreOfMassHeight); // r + h / 2
    EXPECT_NEAR(0.8f, body->GetPosition().z, 1e-6f);
    float r = 0;
    body->GetRadius(&r);
    EXPECT_FLOAT_EQ(0.3f, r);
    EXPECT_TRUE(body->m_CanCollideWithWall && body->m_CanCollideWithBall && body->m_CanCollidedWithGoalLine);
    EXPECT_EQ(0.0f, body->m_Gravity);
    ASSERT_NE(nullptr, body->m_Body);
    dMass mass;
    dBodyGetMass(body->m_Body, &mass);
    EXPECT_NEAR(100.0, mass.mass, 1e-9);
    // Horizontal placement and velocity leave the height alone.
    body->SetCharacterPositionXY(V3(5, 6, 9));
    // The z parts passed in, 9 for the position and 3 for the velocity, must both be dropped; the
    // checks below look for 0.8 and 0.
    body->SetCharacterVelocityXY(V3(1, 2, 3));
    // The 7 is a marker: the getter fills in x and y only and has to leave the caller's z as it
    // was.
    zkVector3 p = V3(0, 0, 7);
    body->GetCharacterPositionXY(&p);
    EXPECT_EQ(5.0f, p.x);
    EXPECT_EQ(7.0f, p.z);
    EXPECT_NEAR(0.8f, body->GetPosition().z, 1e-6f);
    zkVector3 v = {};
    body->GetLinearVelocity(&v);
    EXPECT_EQ(0.0f, v.z);
    EXPECT_EQ(2.0f, v.y);
}

TEST_F(PhysicsCharacterTest, BoneVolumesFollowTheirNodesAndNameTheirBones)
{
    character_test::BoundSkeleton skeleton;
    cPoseAccumulator acc(skeleton.skeleton, true, true);
    zkMatrix4 identity;
    // With an identity root the node matrices are in model space, so the body's own position is
    // the only thing that moves the volumes into the world later on.
    identity.SetIdentity();
    acc.InitAccumulators();
    acc.BuildNodeMatrices(identity);

    // Two elements that must become volumes and two that must be refused with a message: one for
    // its primitive type, one for a parent node the skeleton lacks. A refused element is skipped
    // and does not stop the others.
    std::vector<CphElement> elements(4);
    elements[0].mName = "PhySphere_head";
    elements[0].mParentName = "Bip01 Head";
    elements[0].mRadius = 0.15f;
    elements[0].mMatrix[14] = 0.1f; // 0.1 above the head node
    elements[1].mName = "physbone_r_arm"; // names compare without case
    elements[1].mParentName = "bip01 r hand";
    elements[1].mPrimitiveType = 2;
    elements[1].mRadius = 0.05f;
    elements[1].mHeight = 0.3f;
    elements[2].mName = "PhySphere_box";
    elements[2].mParentName = "bip01 head";
    elements[2].mPrimitiveType = 4;
    elements[3].mName = "PhySphere_tail";
    elements[3].mParentName = "bip01 tail";
    ChunkWriter w;
    WriteCharacterPhysicsFile(w, elements);
    CharacterPhysicsData data;
    auto* block = static_cast<u8*>(zkMalloc(w.Size(), 32, false));
    std::memcpy(block, w.Data().data(), w.Size());
    ASSERT_TRUE(LoadCharacterPhysicsElements(block, static_cast<u32>(w.Size()), "test.cph", &data));
    // The file block goes before the elements are used, so the loaded data must not keep pointers
    // into it.
    zkFree(block);

    cFielder fielder;
    PhysicsCharacter* body = Body(&fielder, 2, 0);
    // Capturing starts just before the call, so the text taken holds only what AddBoneVolumes
    // printed.
    zkCapturePrints prints;
    body->AddBoneVolumes(g_PhysicsWorld, g_CollisionSpace, &acc, &data, 0x80, 0x20);
    const std::string out = prints.Take();
    EXPECT_NE(std::string::npos, out.find("Error: physics bone PhySphere_box has primitive type 4"));
    EXPECT_NE(std::string::npos, out.find("Error: physics bone PhySphere_tail follows node bip01 tail"));
    // Newest first: the arm, then the head.
    ASSERT_NE(nullptr, body->m_BoneVolumes);
    const PhysicsBoneVolume* arm = body->m_BoneVolumes;
    ASSERT_NE(nullptr, arm->m_pNext);
    const PhysicsBoneVolume* head = arm->m_pNext;
    EXPECT_EQ(nullptr, head->m_pNext);
    // The ID follows from the element's name and not from the owner's class: this fielder's body
    // gets a goalkeeper head ID for its sphere, next to a fielder arm ID for its capsule.
    EXPECT_EQ(PHYSBONE_FIELDER_R_ARM, arm->m_ID);
    EXPECT_EQ(PHYSBONE_GOALIE_HEAD, head->m_ID);
    EXPECT_EQ(character_test::kHead, head->m_BoneIndex);
    EXPECT_EQ(PHYSICS_CAPSULE_BONE, arm->m_pObject->GetObjectType());
    EXPECT_EQ(PHYSBONE_GOALIE_HEAD, PhysicsCharacterBase::GetBoneIDForSubObject(head->m_pObject));
    // The main body is an object like the bones but belongs to no bone volume, and the lookup
    // answers 0 for it.
    EXPECT_EQ(0, PhysicsCharacterBase::GetBoneIDForSubObject(body));
    EXPECT_EQ(PHYSBONE_UNKNOWN, body->ResolvePhysicsBoneIDFromName("PhySphere_tail"));

    // Posed: the head node is 1.6 up, the volume 0.1 above it, raised by the offset; the previous place kept.
    body->UpdatePose(&acc, 0.25f);
    zkVector3 at;
    head->m_pObject->GetPosition(&at);
    // The volume is posed from the model-space node and then placed at the body's x of 2. Its
    // height counts from the ground, so the 0.8 of the body's centre must not show up in z.
    EXPECT_NEAR(2.0f, at.x, 1e-5f);
    EXPECT_NEAR(1.6f + 0.1f + 0.25f, at.z, 1e-5f);
    body->UpdatePose(&acc, 0.0f);
    // Posing again without the offset takes the volume down to 1.7, and the 1.95 it leaves becomes
    // the previous position. A sweep needs both ends of that move.
    EXPECT_NEAR(1.95f, head->m_PrevPosition.z, 1e-5f);
}

TEST_F(PhysicsCharacterTest, WallsStopCharactersExceptInTheGoalMouthAndTheirFacesPostEvents)
{
    // The wall is the plane x = 20 facing the field. A body at x = 19.8 with radius 0.3 reaches
    // 20.1, so it overlaps the wall by 0.1.
    PhysicsWall wall(nullptr, -1.0f, 0.0f, -20.0f);
    cFielder fielder;
    // Half the net's width less the body's radius: up to this distance from the middle the whole
    // column fits between the posts. The two cases 0.01 either side of it pin the limit down.
    const float band = 0.5f * cNet::m_fNetWidth - 0.3f;
    // The contact type and the event are decided apart. A body let through the goal mouth posts
    // nothing, one with walls switched off posts although it gets no contact, and the top of a
    // wall stops the body silently. A normal with z = 0.0799 still counts as a face, one with z =
    // 1 does not.
    const struct {
        const char* what;
        float y;
        bool goalLine, walls;
        zkVector3 normal;
        ContactType want;
        size_t events;
    } cases[] = {
        {"inside the goal-mouth band", band - 0.01f, false, true, V3(-1, 0, 0), NO_CONTACT, 0},
        {"just outside it", band + 0.01f, false, true, V3(-1, 0, 0), TWO_WAY_CONTACT, 1},
        {"the mouth shut by the goal line", 0.0f, true, true, V3(-1, 0, 0), TWO_WAY_CONTACT, 1},
        {"the top of a wall posts nothing", 2.0f, true, true, V3(0, 0, 1), TWO_WAY_CONTACT, 0},
        {"a steep face still posts", 2.0f, true, true, V3(-0.995f, 0, 0.0799f), TWO_WAY_CONTACT, 1},
        {"walls off: no contact, the event still", 2.0f, true, false, V3(-1, 0, 0), NO_CONTACT, 1},
    };
    for (const auto& c : cases) {
        PhysicsCharacter* body = Body(&fielder, 19.8f, c.y);
        body->m_CanCollidedWithGoalLine = c.goalLine;
        body->m_CanCollideWithWall = c.walls;
        dContact contact = ContactAt(V3(20, c.y, 0.5f), c.normal);
        EXPECT_EQ(c.want, body->Contact(&wall, &contact, 1, body)) << c.what;
        EXPECT_EQ(c.events, Events(GE_COLLISION_PLAYER_WALL)) << c.what;
    }
}

TEST_F(PhysicsCharacterTest, CharactersMeetingFollowTheAirFallenAndInvincibleRules)
{
    struct Who {
        bool air, fallen, electrocuted, invincible;
    };
    const Who plain = {false, false, false, false};
    // THIS and OTHER name the side that gives way. A fallen character is pushed by a standing one,
    // unless it was electrocuted, when the standing one yields; an invincible one never yields
    // here. Swapping the two characters has to swap THIS and OTHER, which is why the one-sided
    // rules come in pairs. Falls and one-sided flight post no event, invincibility still does.
    const struct {
        const char* what;
        Who self, other;
        ContactType want;
        size_t events;
    } cases[] = {
        {"both standing", plain, plain, TWO_WAY_CONTACT, 1},
        {"both in the air", {true, false, false, false}, {true, false, false, false}, TWO_WAY_CONTACT, 1},
        {"only this one in the air", {true, false, false, false}, plain, NO_CONTACT, 0},
        {"only the other in the air", plain, {true, false, false, false}, NO_CONTACT, 0},
        {"this one fallen", {false, true, false, false}, plain, ONE_WAY_CONTACT_THIS, 0},
        {"this one fallen, electrocuted", {false, true, true, false}, plain, ONE_WAY_CONTACT_OTHER, 0},
        {"the other fallen", plain, {false, true, false, false}, ONE_WAY_CONTACT_OTHER, 0},
        {"the other fallen, electrocuted", plain, {false, true, true, false}, ONE_WAY_CONTACT_THIS, 0},
        {"this one invincible", {false, false, false, true}, plain, ONE_WAY_CONTACT_OTHER, 1},
        {"the other invincible", plain, {false, false, false, true}, ONE_WAY_CONTACT_THIS, 1},
    };
    const auto set = [](cFielder& f, const Who& w) {
        // Being in the air is a matter of the character's own height: Body puts both physics
        // bodies on the ground in every case.
        f.m_v3Position.z = (w.air) ? 2.0f : 0.0f;
        f.m_ePowerup = (w.invincible) ? POWERUP_AEGIS : POWERUP_NONE;
        // The electrocution fall keeps its victim down; a hit reaction is a plain fall.
        f.m_eAnimID = w.electrocuted ? ANIM_ELECTROCUTION_FALL_1200 : w.fallen ? ANIM_HIT_REACT_1200 : ANIM_RUN;
    };
    for (const auto& c : cases) {
        cFielder a;
        a.m_eClassType = FIELDER;
        a.m_v3Velocity = V3(1, 0, 0);
        cFielder b;
        b.m_eClassType = FIELDER;
        set(a, c.self);
        set(b, c.other);
        // The centres are 0.5 apart with radii of 0.3 each, an overlap of 0.1. The contact lies
        // halfway, at x = 0.25, and its normal points from the other character toward this one.
        PhysicsCharacter* mine = Body(&a, 0, 0);
        PhysicsCharacter* theirs = Body(&b, 0.5f, 0);
        dContact contact = ContactAt(V3(0.25f, 0, 0.5f), V3(-1, 0, 0));
        // Characters meet through their player-player columns, not their main bodies, so the other
        // character has to be found from the column that is passed in.
        EXPECT_EQ(c.want, mine->Contact(theirs->m_pPlayerPlayerColumn, &contact, 1, mine->m_pPlayerPlayerColumn))
            << c.what;
        mEvents = PostedEvents();
        Dispatch();
        EXPECT_EQ(c.events, mEvents.Count(GE_COLLISION_PLAYER_PLAYER)) << c.what;
    }
    // A goalkeeper is never judged by the fielders' rules.
    cFielder flying;
    flying.m_eClassType = FIELDER;
    flying.m_v3Position.z = (true) ? 2.0f : 0.0f;
    Goalie keeper;
    keeper.m_eClassType = GOALIE;
    PhysicsCharacter* mine = Body(&flying, 0, 0);
    PhysicsCharacter* theirs = Body(&keeper, 0.5f, 0);
    dContact contact = ContactAt(V3(0.25f, 0, 0.5f), V3(-1, 0, 0));
    // Between two fielders this pair, one in the air and one on the ground, would give no contact
    // and no event. The two-way contact and the event therefore show that the goalkeeper's class
    // switches those rules off.
    EXPECT_EQ(TWO_WAY_CONTACT, mine->Contact(theirs->m_pPlayerPlayerColumn, &contact, 1, nullptr));
    EXPECT_EQ(1u, Events(GE_COLLISION_PLAYER_PLAYER));
}

TEST_F(PhysicsCharacterTest, TheBallBouncesOffCharactersByWhoHoldsIt)
{
    cFielder carrier;
    carrier.m_eClassType = FIELDER;
    Goalie keeper;
    keeper.m_eClassType = GOALIE;
    struct Case {
        const char* what;
        bool owned, fallen, air, electrocuted, goalie, ballOff, shootToScore;
        ContactType want;
        size_t events;
    };
    // With the ball held, a fallen fielder gives way to it, but not once he is electrocuted, and
    // in the air there is no contact at all. The touch event does not follow the contact type: the
    // airborne case still posts one, while a switched-off ball or a shoot-to-score shot posts
    // none.
    const Case cases[] = {
        {"a loose ball: only the ball reacts", false, false, false, false, false, false, false,
         ONE_WAY_CONTACT_OTHER, 1},
        {"a held ball, standing fielder", true, false, false, false, false, false, false, ONE_WAY_CONTACT_OTHER, 1},
        {"a held ball, fallen fielder", true, true, false, false, false, false, false, ONE_WAY_CONTACT_THIS, 1},
        {"a held ball, fallen fielder in the air", true, true, true, false, false, false, false, NO_CONTACT, 1},
        {"a held ball, electrocuted fielder", true, true, false, true, false, false, false, ONE_WAY_CONTACT_OTHER,
         1},
        {"a held ball, goalkeeper", true, false, false, false, true, false, false, ONE_WAY_CONTACT_OTHER, 1},
        {"the ball switched off", false, false, false, false, false, true, false, NO_CONTACT, 0},
        {"a shoot-to-score shot flying", false, false, false, false, false, false, true, NO_CONTACT, 0},
    };
    for (const Case& c : cases) {
        cFielder victim;
        victim.m_eClassType = FIELDER;
        victim.m_v3Position.z = (c.air) ? 2.0f : 0.0f;
        victim.m_eAnimID = c.electrocuted ? ANIM_ELECTROCUTION_1200 : c.fallen ? ANIM_HIT_REACT_1200 : ANIM_RUN;
        // In the goalkeeper case the body belongs to the keeper and the victim's settings play no
        // part.
        PhysicsCharacter* body = Body(c.goalie ? static_cast<cCharacter*>(&keeper) : &victim, 5, 5);
        body->m_CanCollideWithBall = !c.ballOff;
        g_pBall->m_pOwner = c.owned ? &carrier : nullptr;
        g_pBall->mbIsShootToScoreShot = c.shootToScore;
        // The shot counts as flying with the flag and a running timer together, so both are set,
        // and both are cleared for the other cases.
        g_pBall->m_tShotTimer.SetSeconds(c.shootToScore ? 1.0f : 0.0f);
        // Begins a step by hand; both Contact calls below then fall within that one step, which is
        // what limits them to a single event.
        body->PreCollide();
        // The point is on the column's surface, 0.3 from its centre at y = 5, with the normal
        // pointing outward.
        dContact contact = ContactAt(V3(5, 5.3f, 0.5f), V3(0, 1, 0));
        EXPECT_EQ(c.want, body->Contact(mpBody, &contact, 1, body)) << c.what;
        // The flag goes with the touch event and not with the contact type, so it is set for the
        // airborne fielder too. PostUpdate acts on this flag when the ball can do damage.
        EXPECT_EQ(c.events != 0, static_cast<bool>(body->m_HasCollidedWithBall)) << c.what;
        // One touch event a step, however often they meet.
        body->Contact(mpBody, &contact, 1, body);
        mEvents = PostedEvents();
        Dispatch();
        EXPECT_EQ(c.events, mEvents.Count(GE_COLLISION_PLAYER_BALL)) << c.what;
        if (c.events != 0) {
            ASSERT_EQ(1u, mEvents.mTouches.size()) << c.what;
            EXPECT_EQ(g_pBall, mEvents.mTouches[0].pBall);
        }
    }
    // The carrier is a local that dies before TearDown runs, so the ball must let go of it here.
    g_pBall->m_pOwner = nullptr;
    g_pBall->mbIsShootToScoreShot = false;
    g_pBall->m_tShotTimer.SetSeconds(0.0f);
}

TEST_F(PhysicsCharacterTest, ADamagingBallKnocksAFielderAndReboundsBySeed)
{
    GameInfoManager::CreateInstance();
    GameInfoManager::Instance()->SetMode(GameInfoManager::GM_FRIENDLY);
    // Side 1 is the victim's side below, and the catch effect expected for an ordinary damaging
    // shot carries this team's name.
    GameInfoManager::Instance()->SetTeam(1, TEAM_GORRIK);
    // Both groups have to exist before PostUpdate asks for them, or there would be nothing for the
    // IsPlaying check to find.
    fxDefineGroup("perfect_shot_catch");
    fxDefineGroup("gorrik_shoot_to_score_catch");
    cFielder shooter;
    shooter.m_v3Position = V3(0, 5, 0);
    struct Case {
        const char* what;
        bool invincible, perfect, farSide, damaging;
        const char* effect;
    };
    const Case cases[] = {
        {"a fielder is hit", false, false, false, true, "gorrik_shoot_to_score_catch"},
        {"an invincible fielder is not knocked", true, false, false, true, "gorrik_shoot_to_score_catch"},
        {"a perfect shot", false, true, false, true, "perfect_shot_catch"},
        {"the ball got through: put back", false, false, true, true, "gorrik_shoot_to_score_catch"},
        {"a harmless ball does nothing", false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cFielder victim;
        victim.m_eClassType = FIELDER;
        // The effect is played under the character's index, so the 6 here is the same 6 that
        // IsPlaying is asked about below.
        victim.mIndex = 6;
        victim.m_pTeam = g_pTeams[1];
        victim.m_ePowerup = (c.invincible) ? POWERUP_AEGIS : POWERUP_NONE;
        PhysicsCharacter* body = Body(&victim, 5, 5);
        zkVector3 centre;
        body->GetPosition(&centre);
        // Flying away from the shooter at 10 m/s, touching the fielder on the near or the far side.
        const zkVector3 at = V3(c.farSide ? 5.2f : 4.8f, 5, centre.z);
        Place(at, V3(10, 0, 0), V3(0, 0, 7));
        // For the far-side case this is the place the ball must return to: it has reached x = 5.2,
        // past the fielder's centre at 5, and goes back to 4.5. On the near side it stays at 4.8.
        g_pBall->m_v3PrevPosition = V3(4.5f, 5, centre.z);
        g_pBall->m_pPrevOwner = &shooter;
        g_pBall->mbCanDamage = c.damaging;
        g_pBall->mpDamageTarget = &victim;
        g_pBall->mbIsPerfectShot = c.perfect;
        g_pBall->m_tShotTimer.SetSeconds(c.perfect ? 1.0f : 0.0f);
        // Started so that its end can be seen: a damaging hit must bring it to zero, a harmless
        // ball must leave it running.
        g_pBall->m_tNoPickupTimer.SetSeconds(1.0f);
        // Stops the effects of the case before, so that a group found playing afterwards was
        // started by this one.
        EmissionManager::Shutdown();
        zkDefaultSeed = 4321;
        // A copy of the seed is drawn from in the same order as PostUpdate draws: the lift first,
        // from 4 to 7, then the sideways push, from -4 to 4. Another draw added before these, or a
        // swapped order, changes both expected values.
        u32 seed = 4321;
        const float up = 4.0f + zkRandomf(3.0f, &seed);
        const float side = -4.0f + zkRandomf(8.0f, &seed);
        // Set by hand in place of a Contact call; PostUpdate needs it to treat the ball as having
        // touched this body.
        body->m_HasCollidedWithBall = 1;
        zkCallTrace::Clear();
        zkCallTrace::Enable(true);
        body->PostUpdate();
        zkCallTrace::Enable(false);

        zkVector3 v, w, p;
        mpBody->GetLinearVelocity(&v);
        mpBody->GetAngularVelocity(&w);
        mpBody->GetPosition(&p);
        if (!c.damaging) {
            EXPECT_EQ(10.0f, v.x);
            EXPECT_TRUE(g_pBall->m_tNoPickupTimer.GetSeconds() > 0.0f);
            EXPECT_NE(ACTION_HIT_REACT, victim.m_eActionState);
            continue;
        }
        // Back toward the shooter at 0.3 of the speed, lifted and pushed sideways by the seeded draws.
        EXPECT_FLOAT_EQ(-3.0f, v.x);
        EXPECT_FLOAT_EQ(side, v.y);
        EXPECT_FLOAT_EQ(up, v.z);
        EXPECT_EQ(7.0f, w.z); // the spin it had
        EXPECT_EQ(c.farSide ? 4.5f : at.x, p.x);
        EXPECT_FALSE(g_pBall->mbCanDamage);
        EXPECT_EQ(nullptr, g_pBall->mpDamageTarget);
        EXPECT_EQ(0.0f, g_pBall->m_tNoPickupTimer.GetSeconds());
        EXPECT_TRUE(EmissionManager::IsPlaying(6, fxGetGroup(c.effect)));
        if (c.invincible) {
            EXPECT_NE(ACTION_HIT_REACT, victim.m_eActionState);
            // An invincible fielder gets a short pickup pause of his own in place of the hit
            // reaction, while the ball's timer is cleared as in the other cases.
            EXPECT_NEAR(0.3f, victim.m_tNoPickupTimer.GetSeconds(), 1e-3f);
        } else {
            // Struck from behind along the ball's way: the clip drawn for that, facing along the blow.
            EXPECT_EQ(ACTION_HIT_REACT, victim.m_eActionState);
            EXPECT_EQ(ANIM_HIT_REACT_0600, victim.m_eAnimID);
            // The shooter stands at (0, 5), so the blow runs along (4.8, 0) or (5.2, 0), straight
            // along +x.
            EXPECT_EQ(AngleOfXY(at.x, at.y - 5.0f), victim.m_aActualFacingDirection);
        }
    }
    // A ball coming back toward the shooter keeps its way at 0.3 of the speed.
    cFielder victim;
    victim.m_eClassType = FIELDER;
    PhysicsCharacter* body = Body(&victim, 5, 5);
    // Same side as before but already flying toward the shooter. Simply reversing the speed would
    // give +3; the rebound has to be -3, as it was for the ball flying away.
    Place(V3(4.8f, 5, 0.5f), V3(-10, 0, 0));
    g_pBall->m_pPrevOwner = &shooter;
    g_pBall->mbCanDamage = true;
    body->m_HasCollidedWithBall = 1;
    body->PostUpdate();
    zkVector3 v;
    mpBody->GetLinearVelocity(&v);
    EXPECT_FLOAT_EQ(-3.0f, v.x);

    // Both pointers lead to locals of this test and must be gone from the ball before those are
    // destroyed.
    g_pBall->m_pPrevOwner = nullptr;
    g_pBall->mpDamageTarget = nullptr;
    g_pBall->mbIsPerfectShot = false;
    g_pBall->m_tShotTimer.SetSeconds(0.0f);
    // Effects are stopped before their groups are cleared, so none is left playing from a group
    // that no longer exists.
    EmissionManager::Shutdown();
    fxClearGroups();
    GameInfoManager::DestroyInstance();
}

TEST_F(PhysicsCharacterTest, AKeepersSweepWithoutABoneCrossingIsFalse)
{
    Goalie keeper;
    auto* body = new PhysicsGoalie(0.3f, 1.0f);
    mBodies.push_back(body);
    body->m_pAICharacter = &keeper;
    body->SetCharacterPosition(V3(18, 0, 0));
    // One still bone 2 m to the keeper's side: the ball passes through the enclosing sphere but misses it.
    auto* bone = new PhysicsCharacterBase::PhysicsSphereBone(nullptr, 0.1f);
    auto* volume = new PhysicsBoneVolume;
    volume->m_pObject = bone;
    // The links run both ways: the volume list leads to the object, and the object leads back to
    // its volume, which is how a bone is identified from a contact.
    bone->m_pBoneVolume = volume;
    volume->m_TransformHandle = body->AddObject(bone);
    body->m_BoneVolumes = volume;
    zkMatrix4 at;
    at.SetIdentity();
    // Relative to the body's centre at (18, 0, 0.8), which puts the bone at (18, 2, 1), level with
    // the swept ball.
    at.SetTranslation(V3(0, 2.0f, 0.2f));
    body->AdjustTransform(volume->m_TransformHandle, at);
    // Previous and present place are made equal, so the sweep sees a bone at rest. Left unset, the
    // bone would seem to travel during the step and the hit point would shift.
    bone->GetPosition(&volume->m_PrevPosition);
    // Markers that show a miss leaves the caller's values alone.
    zkVector3 hit = V3(9, 9, 9);
    zkVector3 normal = V3(9, 9, 9);
    EXPECT_FALSE(body->SweepTestForBallContact(V3(17, 0, 1), V3(18, 0, 1), V3(0, 0, 0), 0.18f, hit, normal));
    EXPECT_EQ(9.0f, hit.x);
    // The same ball through the bone's place meets it.
    EXPECT_TRUE(body->SweepTestForBallContact(V3(17, 2, 1), V3(18, 2, 1), V3(0, 0, 0), 0.18f, hit, normal));
    // The hit is the ball's centre at first touch: bone radius 0.1 plus ball radius 0.18 before
    // the bone at x = 18, so 17.72. The normal points from the bone back to the ball.
    EXPECT_NEAR(18.0f - 0.28f, hit.x, 1e-4f);
    EXPECT_NEAR(-1.0f, normal.x, 1e-4f);
    // A ball far away is not even swept.
    EXPECT_FALSE(body->SweepTestForBallContact(V3(0, 0, 1), V3(0.5f, 0, 1), V3(0, 0, 0), 0.18f, hit, normal));
}

} // namespace

namespace {

TEST_F(PhysicsCharacterTest, AKeepersHandsArePushedOutOfThePost)
{
    using namespace character_test;
    BoundSkeleton skeleton;
    cAnimInventory inventory(g_GoalieAnimProperties, NUM_GOALIE_ANIMS);
    const std::vector<u8> clips = Bundle({Clip("idle", 30)});
    {
        zkCapturePrints quiet;
        inventory.AddAnimBundleBlock(Block(clips), static_cast<u32>(clips.size()), "keeper");
    }
    CphElement head;
    head.mName = "PhySphere_head";
    head.mParentName = "bip01 head";
    head.mRadius = 0.15f;
    ChunkWriter w;
    WriteCharacterPhysicsFile(w, {head});
    CharacterPhysicsData data;
    auto* block = static_cast<u8*>(Block(w.Data()));
    ASSERT_TRUE(LoadCharacterPhysicsElements(block, static_cast<u32>(w.Size()), "keeper.cph", &data));
    zkFree(block);
    cCharacter keeper(ZIBBO_GOALIE, nullptr, skeleton.skeleton, &inventory, &data, 1.0f, 0.3f, nullptr, GOALIE);
    ASSERT_NE(nullptr, keeper.m_pPhysicsCharacter);
    // The cast is unchecked and relies on the constructor making a PhysicsGoalie for the GOALIE
    // class.
    auto* body = static_cast<PhysicsGoalie*>(keeper.m_pPhysicsCharacter);
    EXPECT_EQ(&keeper, body->m_pAICharacter);
    // The state is set before PrePhysicsUpdate, which builds the pose that the post test reads the
    // hands from.
    keeper.SetAnimState(GANIM_IDLE, false, 0.0f, false, false);
    keeper.PrePhysicsUpdate(0.02f); // the pose in model space: left hand 0.3 to the left (+y), head 1.6 up

    zkVector3 post;
    cField::GetNet(1.0f)->GetPostLocation(post, 1, 0.0f);
    // Far from the post nothing moves.
    body->SetCharacterPosition(V3(post.x - 5.0f, post.y, 0));
    body->CollideGoalieWithPost();
    EXPECT_NEAR(post.x - 5.0f, body->GetPosition().x, 1e-5f);

    // The left hand 0.14 in front of the post and 0.1 outside it: pushed straight away to post radius + 0.2.
    PhysicsGoalie fresh(0.3f, 1.0f);
    fresh.m_pAICharacter = &keeper;
    // The hand is 0.3 to the left, so a body 0.2 short of the post in y has its hand 0.1 beyond
    // it.
    fresh.SetCharacterPosition(V3(post.x - 0.14f, post.y - 0.2f, 0));
    fresh.CollideGoalieWithPost();
    const float d = std::sqrt(0.14f * 0.14f + 0.1f * 0.1f);
    // How far the hand is inside the allowed distance. With a post radius of 0.06, for example, d
    // is about 0.172 and the push 0.26 - 0.172 = 0.088, which moves the body by about -0.072 in x
    // and 0.051 in y.
    const float push = cNet::m_fNetPostRadius + 0.2f - d;
    EXPECT_NEAR(post.x - 0.14f - 0.14f / d * push, fresh.GetPosition().x, 1e-4f);
    EXPECT_NEAR(post.y - 0.2f + 0.1f / d * push, fresh.GetPosition().y, 1e-4f);
    // The push is horizontal only; the centre keeps its height.
    EXPECT_NEAR(fresh.m_CentreOfMassHeight, fresh.GetPosition().z, 1e-5f);
}

} // namespace
