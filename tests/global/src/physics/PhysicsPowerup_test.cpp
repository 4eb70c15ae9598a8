// The power-up bodies and the stadium characters' trigger spheres: their set-up, the goal and wall rules, the
// damping of high pucks, who a puck bounces off, the slick's slide, and what sets a stadium character off.
#include "global/src/ai/AnimTables.h"
#include "global/src/physics/PhysicsPowerup.h"

#include "tests/global/src/ai/FakeHazards.h"
#include "tests/global/src/ai/PowerupTestWorld.h"

#include <cmath>

namespace {

// Adds hand-made contacts to the power-up world, so that a body's Contact can be asked for its
// answer directly, without steering two bodies into each other.
class PhysicsPowerupTest : public PowerupTestWorld {
protected:
    // A contact of `self` with `other` at `at`, its normal pointing into `self`.
    static dContact ContactOf(const PhysicsObject* self, const PhysicsObject* other, const zkVector3& at,
                              const zkVector3& normal)
    {
        // Zeroing first matters for the fourth element of ODE's position and normal arrays, which
        // the loop over three components leaves untouched.
        dContact c = {};
        PhysicsObject::SetDefaultContactInfo(&c);
        for (int i = 0; i < 3; ++i) {
            c.geom.pos[i] = at.e[i];
            c.geom.normal[i] = normal.e[i];
        }
        c.geom.depth = 0.01;
        // ODE's normal points into g1, so `self` has to be g1 for the normal passed in to have the
        // meaning the callers rely on.
        c.geom.g1 = self->m_Geom;
        c.geom.g2 = other->m_Geom;
        return c;
    }
    // This and SideWall depend on the order in which the static primitives are stored; a change to
    // that order has to be followed here.
    static PhysicsObject* Ground() { return g_StaticPhysicsPrimitives[0]; }
    static PhysicsObject* SideWall() { return g_StaticPhysicsPrimitives[4]; } // the wall at y = +half width
};

// Records the stadium character's trigger calls.
std::vector<PhysicsObject*> s_npcTriggers;
// Keeps the other object's pointer in call order. The tests compare or count the entries and do
// not read through them.
void RecordNPCTrigger(PhysicsObject*, PhysicsObject* other, const zkVector3&)
{
    s_npcTriggers.push_back(other);
}

} // namespace

TEST_F(PhysicsPowerupTest, BodiesAreMadeWithTheirTypesBitsAndGravity)
{
    PowerupBase* puck = Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(0, 3, 1), V3(0, 0, 0));
    PowerupBase* slick = Make(POWERUP_SLICK, POWERUP_SIZE_SMALL, V3(2, 3, 1), V3(0, 0, 0));
    // Both kinds share bits, gravity and mass; the object type checked afterwards is what tells
    // them apart.
    for (PowerupBase* p : {puck, slick}) {
        PhysicsPowerupBody* body = BodyOf(p);
        EXPECT_EQ(0x20u, static_cast<u32>(dGeomGetCategoryBits(body->m_Geom)));
        EXPECT_EQ(0xEFu, static_cast<u32>(dGeomGetCollideBits(body->m_Geom)));
        EXPECT_FLOAT_EQ(-32.0f, body->m_Gravity);
        // The lambda reads the mass back from the ODE body, so the value checked is the one the
        // simulation uses.
        EXPECT_NEAR(1.0, [&] { dMass m; dBodyGetMass(body->m_Body, &m); return m.mass; }(), 1e-6);
        EXPECT_EQ(p, body->m_pPowerupObject);
        EXPECT_EQ(p, body->m_pCallbackParam);
    }
    EXPECT_EQ(PHYSICS_PUCK, puck->m_pPhysicsObject->GetObjectType());
    EXPECT_EQ(PHYSICS_SLICK, slick->m_pPhysicsObject->GetObjectType());
    PhysicsNPC npc(1.0f);
    EXPECT_EQ(PHYSICS_NPC, npc.GetObjectType());
    // A stadium character has a shape but no body, so the simulation cannot push it.
    EXPECT_EQ(nullptr, npc.m_Body);
    EXPECT_EQ(0xFFu, static_cast<u32>(dGeomGetCategoryBits(npc.m_Geom)));
    // With no collide bits of its own, a character is paired through the other object's mask, for
    // example 0xEF of a power-up against its category 0xFF.
    EXPECT_EQ(0u, static_cast<u32>(dGeomGetCollideBits(npc.m_Geom)));
}

TEST_F(PhysicsPowerupTest, APuckRollsIntoTheGoalMouthThenEndsAtTheBackOfTheNet)
{
    const float G = cField::GetGoalLineX(1);
    PowerupBase* p = Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(G - 1.0f, 0.0f, 0.2f), V3(8, 0, 0));
    // Ends the no-hit time at once, so it plays no part in what the puck does on its way in.
    p->mtNoHitTimer.SetSeconds(0.0f);
    auto* body = static_cast<PhysicsPuck*>(BodyOf(p));
    bool crossed = false;
    for (int i = 0; i < 100 && Live(p); ++i) {
        MatchStep();
        // The step may have ended the puck, so this has to be asked again before `body` is read.
        if (!Live(p))
            break;
        // A quarter of a metre past the line the puck must already be marked as in the net and
        // still be moving inwards.
        if (body->GetPosition().x > G + 0.25f) {
            crossed = true;
            EXPECT_TRUE(body->mbIsInNet);
            EXPECT_GT(p->m_v3Velocity.x, 0.0f); // no bounce off the goal frame
        }
    }
    EXPECT_TRUE(crossed);
    EXPECT_FALSE(Live(p)); // ended at the back of the net

    // A puck in the net that reaches its side ends too.
    PowerupBase* q = Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(G + 0.3f, 0.95f, 0.2f), V3(0, 0, 0));
    auto* qBody = static_cast<PhysicsPuck*>(BodyOf(q));
    // Set by hand because no step has run to carry this puck over the line.
    qBody->mbIsInNet = true;
    dContact c = ContactOf(qBody, Ground(), V3(G + 0.3f, 0.95f, 0.0f), V3(0, 0, 1));
    // The contact passed in is with the ground; it is the puck's place near the side of the net
    // that ends it. The contact is refused and the puck is flagged, not deleted on the spot.
    EXPECT_EQ(NO_CONTACT, qBody->Contact(Ground(), &c, 1));
    EXPECT_TRUE(q->m_bShouldDestroy);
}

TEST_F(PhysicsPowerupTest, AHighRisingPuckLosesATenthOfItsVerticalSpeedEachStep)
{
    // The damping needs both height and upward motion: 10 at z = 25 becomes 10 * 0.9 = 9, while
    // falling at the same height or rising at z = 15 leaves the speed alone.
    const struct {
        float z, vz, want;
    } cases[] = {{25.0f, 10.0f, 9.0f}, {25.0f, -10.0f, -10.0f}, {15.0f, 10.0f, 10.0f}};
    for (const auto& c : cases) {
        PowerupBase* p = Make(POWERUP_RED_PUCK, POWERUP_SIZE_SMALL, V3(0, 0, c.z), V3(1, 0, c.vz));
        // Called directly without a world step, so gravity does not blur the expected values.
        BodyOf(p)->PostUpdate();
        zkVector3 v;
        BodyOf(p)->GetLinearVelocity(&v);
        EXPECT_FLOAT_EQ(c.want, v.z) << c.z << " " << c.vz;
        DestroyAllPowerups();
    }
}

TEST_F(PhysicsPowerupTest, AWallBouncesAnActivePuckWithAnEventAndEndsASpentOne)
{
    ASSERT_EQ(PHYSICS_WALL, SideWall()->GetObjectType());
    // The puck starts 0.15 inside the side wall; the contact point at y + 0.2 is then 0.05 past
    // the wall's line.
    const float y = cField::mv3FieldPosition.y - 0.15f;
    PowerupBase* p = Make(POWERUP_RED_PUCK, POWERUP_SIZE_SMALL, V3(5, y, 0.2f), V3(3, 10, 0), false, nullptr,
                          &mFielders[2]);
    dContact c = ContactOf(BodyOf(p), SideWall(), V3(5, y + 0.2f, 0.2f), V3(0, -1, 0));
    dContact surface = {};
    EXPECT_TRUE(BodyOf(p)->SetContactInfo(&surface, SideWall(), true));
    EXPECT_FLOAT_EQ(0.8f, static_cast<float>(surface.surface.bounce)); // "Puck Bounce Other"
    EXPECT_EQ(TWO_WAY_CONTACT, BodyOf(p)->Contact(SideWall(), &c, 1));
    // A homing puck gives up its target at the wall, the fielder passed to Make above; otherwise
    // it would keep steering after the bounce.
    EXPECT_EQ(nullptr, p->m_pTarget);
    EXPECT_FALSE(p->m_bShouldDestroy);
    // The event is queued by Contact and reaches mPowerupEvents here.
    Deliver();
    ASSERT_EQ(1u, mPowerupEvents.mWalls.size());
    EXPECT_EQ(POWERUP_RED_PUCK, mPowerupEvents.mWalls[0].pPowerup.eType);
    EXPECT_FLOAT_EQ(-1.0f, mPowerupEvents.mWalls[0].normal.y);

    // With its active time used up, the same contact now ends the puck.
    p->mtActiveTimer.SetSeconds(0.0f);
    BodyOf(p)->Contact(SideWall(), &c, 1);
    EXPECT_TRUE(p->m_bShouldDestroy);
}

TEST_F(PhysicsPowerupTest, WhoAPuckBouncesOffAndWhomItCallsBack)
{
    // The physical answer and the hit on the fielder are independent: a large puck passes through
    // yet hits, while a puck that ricochets off a frozen fielder bounces without hitting. That is
    // why `want` and `called` are separate columns.
    struct Case {
        const char* what;
        ePowerUpType kind;
        ePowerupSize size;
        bool frozen, fallen, invincible;
        ContactType want;
        bool called;
    };
    const Case cases[] = {
        {"a standing fielder", POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, false, false, false, TWO_WAY_CONTACT, true},
        {"a frozen fielder: ricochet", POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, true, false, false, TWO_WAY_CONTACT,
         false},
        {"a fallen fielder: ricochet", POWERUP_RED_PUCK, POWERUP_SIZE_SMALL, false, true, false, TWO_WAY_CONTACT,
         false},
        {"a freeze puck hits a fallen fielder", POWERUP_FREEZE_PUCK, POWERUP_SIZE_SMALL, false, true, false,
         TWO_WAY_CONTACT, true},
        {"a large puck passes through", POWERUP_GREEN_PUCK, POWERUP_SIZE_BIG, false, false, false, NO_CONTACT, true},
        {"a Barbo puck passes through", POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, false, false, false, NO_CONTACT,
         true},
        {"a Barbo puck stops at an invincible fielder", POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, false, false, true,
         TWO_WAY_CONTACT, true},
        {"a Barbo puck bounces off a frozen fielder", POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, true, false, false,
         TWO_WAY_CONTACT, false},
    };
    for (const Case& c : cases) {
        cFielder& f = mFielders[2];
        // One fielder serves every case, so each condition is written both ways; a state left over
        // from the case before would change the answer.
        f.m_tFrozenTimer.SetSeconds(c.frozen ? 1.0f : 0.0f);
        f.m_eAnimID = (c.fallen) ? ANIM_HIT_REACT_1200 : ANIM_RUN;
        f.m_ePowerup = (c.invincible) ? POWERUP_AEGIS : POWERUP_NONE;
        // This flag is the evidence that the fielder was called back, so it has to start out
        // false.
        f.mbWasHitByPowerupThisFrame = false;
        PowerupBase* p = Make(c.kind, c.size, V3(0, 3, 0.5f), V3(12, 0, 0), false, nullptr, &f);
        // The normal points against the puck's flight along +x, as it would for a puck arriving at
        // the fielder.
        dContact contact = ContactOf(BodyOf(p), mBones[2], V3(0.2f, 3, 0.5f), V3(-1, 0, 0));
        EXPECT_EQ(c.want, BodyOf(p)->Contact(mBones[2], &contact, 1)) << c.what;
        EXPECT_EQ(c.called, f.mbWasHitByPowerupThisFrame) << c.what;
        DestroyAllPowerups();
    }
    // The thrower during the no-hit time: no contact at all.
    PowerupBase* own = Make(POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, V3(0, 3, 0.5f), V3(12, 0, 0), false,
                            &mFielders[0]);
    dContact contact = ContactOf(BodyOf(own), mBones[0], V3(0.2f, 3, 0.5f), V3(-1, 0, 0));
    // The no-hit timer is left as Make started it, so the thrower is neither bounced off nor
    // called back.
    EXPECT_EQ(NO_CONTACT, BodyOf(own)->Contact(mBones[0], &contact, 1));
    EXPECT_FALSE(mFielders[0].mbWasHitByPowerupThisFrame);
}

TEST_F(PhysicsPowerupTest, ASlickLandingPostsItsEventAndSlidesToAStop)
{
    PowerupBase* p = Make(POWERUP_SLICK, POWERUP_SIZE_SMALL, V3(0, 3, 0.3f), V3(0, 0, -3));
    PhysicsPowerupBody* body = BodyOf(p);
    dContact c = ContactOf(body, Ground(), V3(0, 3, 0), V3(0, 0, 1));
    body->PreCollide();
    EXPECT_EQ(TWO_WAY_CONTACT, body->Contact(Ground(), &c, 1));
    EXPECT_TRUE(body->m_bIsSupportedByGround);
    Deliver();
    ASSERT_EQ(1u, mPowerupEvents.mGrounds.size());
    // The event carries the vertical speed at the moment of landing with its sign, here -3 for a
    // slick coming down.
    EXPECT_FLOAT_EQ(-3.0f, mPowerupEvents.mGrounds[0].fVecZComponent);
    EXPECT_EQ(POWERUP_SLICK, mPowerupEvents.mGrounds[0].pPowerup.eType);

    // Moving at 4 m/s on the ground against the resistance: it slows every step and comes to rest.
    Put(p, V3(0, 3, 0.3f), V3(4, 0, 0));
    // Long enough that the slick comes to rest before its own lifetime could end it.
    p->mtActiveTimer.SetSeconds(10.0f);
    float previous = 4.0f;
    int steps = 0;
    for (; steps < 100; ++steps) {
        MatchStep();
        zkVector3 v;
        body->GetLinearVelocity(&v);
        // Only the horizontal speed counts, so small vertical movement on the ground cannot
        // disturb the comparison.
        const float s = std::sqrt(v.x * v.x + v.y * v.y);
        EXPECT_LE(s, previous + 1e-3f);
        previous = s;
        // Exact zero is intended: the slide has to finish at rest, not merely fade towards it.
        if (s == 0.0f)
            break;
    }
    EXPECT_EQ(0.0f, previous);
    EXPECT_LT(steps, 75);
    // Without the resistance the same slide lasts far longer.
    mpGame->m_pGameTweaks->fSlickResistance = 0.0f;
    Put(p, V3(0, 3, 0.3f), V3(4, 0, 0));
    // The same 75 steps within which the resisted slide had to stop; here more than 0.5 m/s must
    // be left after them.
    for (int i = 0; i < 75; ++i)
        MatchStep();
    zkVector3 v;
    body->GetLinearVelocity(&v);
    EXPECT_GT(std::fabs(v.x), 0.5f);
    EXPECT_TRUE(Live(p));
}

TEST_F(PhysicsPowerupTest, ALooseBallBouncesOffAStadiumCharacterAndStopsCurving)
{
    s_npcTriggers.clear();
    FakeVillain villain;
    FakeBiter biter;
    for (const bool isVillain : {true, false}) {
        const char* type = isVillain ? "villain" : "biter";
        PhysicsNPC npc(1.0f);
        // Exactly one of the two pointers is set on each pass, and that is what makes the
        // character a villain or a biter.
        npc.mpVillain = isVillain ? &villain : nullptr;
        npc.mpBiter = isVillain ? nullptr : &biter;
        npc.SetCallbackFunction(RecordNPCTrigger);
        // Both flags are raised on each pass, since the bounce is expected to clear them and the
        // ball is shared by the two passes.
        g_pBall->mbCanDamage = true;
        mpBody->m_bUseMagnusEffect = true;
        dContact c = ContactOf(&npc, mpBody, V3(0, 0, 0.5f), V3(1, 0, 0));
        // `self` is the character, so OTHER means that the ball alone takes the response; the
        // character has no body to move.
        EXPECT_EQ(ONE_WAY_CONTACT_OTHER, npc.Contact(mpBody, &c, 1)) << type;
        EXPECT_FALSE(mpBody->m_bUseMagnusEffect) << type;
        EXPECT_FALSE(g_pBall->mbCanDamage) << type;

        // A shoot-to-score shot flies through without setting it off.
        g_pBall->mbIsShootToScoreShot = true;
        // The shot state is set up as the flag together with a running timer, and both are undone
        // afterwards so that the next pass starts with an ordinary loose ball.
        g_pBall->m_tShotTimer.SetSeconds(1.0f);
        EXPECT_EQ(NO_CONTACT, npc.Contact(mpBody, &c, 1)) << type;
        g_pBall->mbIsShootToScoreShot = false;
        g_pBall->m_tShotTimer.SetSeconds(0.0f);
    }
    // One trigger per character type, from the ordinary bounce. The shoot-to-score contacts added
    // none.
    EXPECT_EQ(2u, s_npcTriggers.size());
}

// What the villain threw himself (no thrower) passes through him while its no-hit time runs, without setting him
// off; a fielder's throw, a throw past that time, or the biter (or another character) in its way bounce it and set
// the character off.
TEST_F(PhysicsPowerupTest, TheVillainsOwnThrowPassesThroughHimWhileItsNoHitTimeRuns)
{
    FakeVillain villain;
    FakeBiter biter;
    // kOther leaves both pointers null, which stands for a character that is neither the villain
    // nor the biter.
    enum Owner { kVillain, kBiter, kOther };
    // NO_CONTACT needs three things at once: the villain as owner, no thrower, and time left on
    // the no-hit timer. Each of the other rows breaks one of them.
    const struct {
        Owner owner;
        bool villainThrew;
        bool noHitTime;
        ContactType want;
    } cases[] = {
        {kVillain, true, true, NO_CONTACT},       {kVillain, true, false, TWO_WAY_CONTACT},
        {kVillain, false, true, TWO_WAY_CONTACT}, {kBiter, true, true, TWO_WAY_CONTACT},
        {kOther, true, true, TWO_WAY_CONTACT},
    };
    for (ePowerUpType kind : {POWERUP_GREEN_PUCK, POWERUP_SLICK})
        for (const auto& c : cases) {
            s_npcTriggers.clear();
            PhysicsNPC npc(1.0f);
            npc.mpVillain = c.owner == kVillain ? &villain : nullptr;
            npc.mpBiter = c.owner == kBiter ? &biter : nullptr;
            npc.SetCallbackFunction(RecordNPCTrigger);
            // A null thrower is how a throw by the villain is represented.
            PowerupBase* p = Make(kind, POWERUP_SIZE_SMALL, V3(0, 3, 1), V3(0, 0, 0), false,
                                  c.villainThrew ? nullptr : &mFielders[0]);
            ASSERT_NE(nullptr, p);
            p->mtNoHitTimer.SetSeconds(c.noHitTime ? 1.0f : 0.0f);
            PhysicsPowerupBody* body = BodyOf(p);
            dContact k = ContactOf(body, &npc, V3(0, 3, 1), V3(1, 0, 0));
            EXPECT_EQ(c.want, body->Contact(&npc, &k, 1)) << kind << c.owner << c.villainThrew << c.noHitTime;
            // The same meeting seen from the character's side, with the normal turned round. The
            // power-up's Contact decides the bounce and this one decides the trigger.
            dContact n = ContactOf(&npc, body, V3(0, 3, 1), V3(-1, 0, 0));
            npc.Contact(body, &n, 1);
            // Both sides have to agree: whatever passes through must not set the character off,
            // and whatever bounces must do so once.
            EXPECT_EQ(c.want == NO_CONTACT ? 0u : 1u, s_npcTriggers.size())
                << kind << c.owner << c.villainThrew << c.noHitTime;
            DestroyAllPowerups();
        }
}

TEST_F(PhysicsPowerupTest, TheChainedBiterOnlyBitesTheTeamItChases)
{
    FakeBiter biter;
    // Fielders 2 and 3 are the away team, so they are the ones the biter may bite; 0 and 1 are
    // not.
    biter.mpTarget = &mFielders[2]; // chasing the away team
    FakeVillain villain;
    for (const bool isBiter : {true, false}) {
        s_npcTriggers.clear();
        PhysicsNPC npc(1.0f);
        npc.mpVillain = isBiter ? nullptr : &villain;
        npc.mpBiter = isBiter ? &biter : nullptr;
        npc.SetCallbackFunction(RecordNPCTrigger);
        for (PowerupTestBone* bone : mBones) {
            dContact c = ContactOf(&npc, bone, V3(0, 0, 0.5f), V3(1, 0, 0));
            // A fielder is never physically stopped, even when the contact sets the character off.
            EXPECT_EQ(NO_CONTACT, npc.Contact(bone, &c, 1));
        }
        dContact k = ContactOf(&npc, mpKeeperBone, V3(0, 0, 0.5f), V3(1, 0, 0));
        npc.Contact(mpKeeperBone, &k, 1); // goalkeepers never count
        // The expected lists follow the order of mBones, because the recorder appends in call
        // order. The villain takes all four fielders, the biter the last two, and neither takes
        // the goalkeeper.
        const std::vector<PhysicsObject*> want = isBiter
                                                     ? std::vector<PhysicsObject*>{mBones[2], mBones[3]}
                                                     : std::vector<PhysicsObject*>{mBones[0], mBones[1], mBones[2],
                                                                                   mBones[3]};
        EXPECT_EQ(want, s_npcTriggers);
    }

    // A held ball sets the biter off only when its holder is on the chased team.
    PhysicsNPC npc(1.0f);
    npc.mpBiter = &biter;
    npc.SetCallbackFunction(RecordNPCTrigger);
    // Holder 0 is on the team that is not chased and gives no trigger; holder 3 is on the chased
    // team and gives one.
    for (int holder : {0, 3}) {
        s_npcTriggers.clear();
        g_pBall->m_pOwner = &mFielders[holder];
        dContact c = ContactOf(&npc, mpBody, V3(0, 0, 0.5f), V3(1, 0, 0));
        // Unlike a loose ball, a held one does not bounce off the character.
        EXPECT_EQ(NO_CONTACT, npc.Contact(mpBody, &c, 1));
        EXPECT_EQ(holder == 3 ? 1u : 0u, s_npcTriggers.size());
    }
    g_pBall->m_pOwner = nullptr;
}
