// Fielders with the generated clips and real bodies in the match's physics world: slide tackles and a check meet
// a carrier through the body contacts and the match's event handler, and a fielder flung at the fence is shocked
// and lands.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "tests/global/src/ai/AnimatedFielder.h"
#include "tests/global/src/ai/PlayerFixture.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <cmath>

namespace {

class cFielderContactsWorld : public BallTestWorld {
protected:
    void SetUp() override
    {
        BallTestWorld::SetUp();
        mMatch.Install();
        zkDefaultSeed = 4242u;
        zkSRand(4242u);
        for (int side = 0; side < 2; ++side) // the passive teams out of the way down the far sideline
            for (int i = 0; i < 4; ++i)
                mMatch.mFielders[side][i].SetPosition(
                    V3(-12.0f + 3.0f * static_cast<float>(i + 4 * side), -11.0f, 0.0f));
        g_pEventManager->AddEventHandler(AIEventHandler, nullptr, 0x1);
        for (AnimatedFielder* f : {&mA, &mB}) {
            cFielder& fielder = *f->fielder;
            auto* body = new PhysicsCharacter(0.3f, 1.0f); // the fielder deletes it
            body->m_pAICharacter = &fielder;
            fielder.m_pPhysicsCharacter = body;
            auto* tweaks = static_cast<FielderTweaks*>(fielder.m_pTweaks);
            tweaks->fRunningSpeed = 6.0f;
            tweaks->fPhysCapsuleRadius = 0.3f;
        }
        mMatch.mTweaks->fSlideAttackTimeToSlide = 0.35f;
        mMatch.mTweaks->fSlideAttackTimeToDecelrate = 0.35f;
        A().m_pTeam = g_pTeams[0];
        B().m_pTeam = g_pTeams[1];
        A().mIndex = 20;
        B().mIndex = 21;
    }
    void TearDown() override
    {
        A().ReleaseBall();
        B().ReleaseBall();
        for (cFielder* f : {&A(), &B()}) { // the bodies go before their world
            delete f->m_pPhysicsCharacter;
            f->m_pPhysicsCharacter = nullptr;
        }
        mMatch.Uninstall();
        BallTestWorld::TearDown();
    }
    cFielder& A() { return *mA.fielder; }
    cFielder& B() { return *mB.fielder; }

    // A standing at the origin facing +x with the ball at its feet.
    void CarrierWithTheBall()
    {
        A().SetPosition(V3(0.0f, 0.0f, 0.0f));
        A().SetFacingDirection(0);
        Place(V3(0.3f, 0.0f, 0.18f), V3(0.0f, 0.0f, 0.0f));
        A().PickupBall(g_pBall);
        ASSERT_EQ(&A(), g_pBall->m_pOwner);
    }
    // One fixed step as the match runs it for the two fielders: actions and movement, the pose and the held
    // ball, the physics step, the bodies' places read back, then the events the step posted.
    // `flingA`: A's velocity for the step, as if a blow carried it.
    void MatchStep(const zkVector3* flingA = nullptr)
    {
        const float dt = MatchClock::GetPhysicsUpdateTick();
        g_pBall->Update(dt);
        for (AnimatedFielder* f : {&mA, &mB}) {
            f->Step(dt);
            if (f == &mA && flingA != nullptr)
                f->fielder->SetVelocity(*flingA);
            f->fielder->PrePhysicsUpdate(dt);
        }
        Step();
        for (AnimatedFielder* f : {&mA, &mB})
            f->fielder->PostPhysicsUpdate();
        Dispatch();
    }
    bool PossessionEvent() const
    {
        return mEvents.Count(GE_BALL_STOLEN) + mEvents.Count(GE_FOUL_ON_CARRIER) + mEvents.Count(GE_FOUL_OFF_BALL) > 0;
    }

    PlayerMatch mMatch;
    AnimatedFielder mA{0, 0};
    AnimatedFielder mB{1, 1};
};

// A slide from behind or from the front meets the standing carrier through the bodies: the carrier goes down and
// loses the ball, and the steal and the foul on the carrier are posted.
TEST_F(cFielderContactsWorld, SlideTacklesChangePossession)
{
    const struct {
        const char* what;
        float bx; // B's start on the x axis, sliding at A
        bool behind; // from behind the tackler gets up without the ball
    } cases[] = {{"from behind", -1.6f, true}, {"from the front", 1.6f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mEvents = PostedEvents();
        for (cFielder* f : {&A(), &B()}) {
            f->ReleaseBall();
            f->EndAction();
            f->m_eAnimID = ANIM_IDLE; // up again after the last tackle
            f->SetVelocity(V3(0.0f, 0.0f, 0.0f));
            f->m_ePenaltyCardStatus = PENALTY_CARD_NONE;
        }
        CarrierWithTheBall();
        B().SetPosition(V3(c.bx, 0.0f, 0.0f));
        B().InitActionSlideAttack(&A(), 0.1f);
        ASSERT_EQ(ACTION_SLIDE_ATTACK, B().m_eActionState);
        for (int i = 0; i < 60 && !PossessionEvent(); ++i)
            MatchStep();
        EXPECT_TRUE(PossessionEvent());
        EXPECT_NE(&A(), g_pBall->m_pOwner) << "the carrier lost the ball";
        EXPECT_EQ(ACTION_SLIDE_ATTACK_REACT, A().m_eActionState);
        EXPECT_EQ(c.behind, B().m_eActionState == ACTION_SLIDE_FAIL_REACT);
        EXPECT_EQ(1u, mEvents.Count(GE_BALL_STOLEN));
        EXPECT_EQ(1u, mEvents.Count(GE_FOUL_ON_CARRIER)) << "the carrier was fouled";
    }
}

// A check played with the generated clip reaches the carrier at the lunge's speed and knocks the ball loose.
TEST_F(cFielderContactsWorld, ACheckAtTheLungesSpeedKnocksTheBallLoose)
{
    CarrierWithTheBall();
    B().SetPosition(V3(1.5f, 0.0f, 0.0f));
    B().InitActionHit(&A());
    ASSERT_EQ(ACTION_HIT, B().m_eActionState);
    EXPECT_EQ(0x8000, B().m_aActualFacingDirection);
    float fastest = 0.0f;
    for (int i = 0; i < 60 && A().m_eActionState != ACTION_HIT_REACT; ++i) {
        MatchStep();
        fastest = std::max(fastest, B().m_fActualSpeed);
    }
    Dispatch(); // what the contact posted
    EXPECT_GT(fastest, 0.4f * 6.0f) << "the lunge moves the hitter";
    EXPECT_EQ(ACTION_HIT_REACT, A().m_eActionState);
    EXPECT_EQ(nullptr, A().m_pBall);
    EXPECT_EQ(nullptr, g_pBall->m_pOwner) << "the ball is loose";
    EXPECT_GE(mEvents.Count(GE_ATTACK_LANDS), 1u);
}

// A reacting fielder carried into the side fence is shocked there and, after its hang and fall, lands on its feet
// on the ground.
TEST_F(cFielderContactsWorld, AFielderFlungAtTheFenceIsShockedAndLands)
{
    const float fence = cField::GetSidelineY(1u);
    A().SetPosition(V3(5.0f, fence - 1.0f, 0.0f));
    B().SetPosition(V3(5.0f, fence - 2.5f, 0.0f));
    ASSERT_TRUE(A().InitActionHitReact(&B(), 0x4000, false));
    bool shocked = false;
    bool landed = false;
    int steps = 0;
    for (; steps < 600 && !(shocked && A().m_eActionState != ACTION_ELECTROCUTION); ++steps) {
        const zkVector3 fling = V3(0.0f, 5.0f, 0.0f);
        MatchStep(shocked ? nullptr : &fling);
        shocked = shocked || A().m_eActionState == ACTION_ELECTROCUTION;
        landed = landed || A().m_eAnimID == ANIM_ELECTROCUTION_LAND_1200;
        ASSERT_GE(A().m_v3Position.z, 0.0f) << steps;
    }
    EXPECT_TRUE(shocked);
    EXPECT_TRUE(landed);
    EXPECT_NE(ACTION_ELECTROCUTION, A().m_eActionState);
    EXPECT_EQ(0.0f, A().m_v3Position.z);
    EXPECT_LT(A().m_v3Position.y, fence) << "inside the field";
}

} // namespace
