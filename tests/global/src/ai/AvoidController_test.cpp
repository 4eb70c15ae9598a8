// A fielder's avoidance: the fielder push's range, the pushes of one kind adding up and the kinds averaging, the
// side-step from a push straight back, a dribble at a sideline, a run along it, and the fading of a push.
#include "global/src/ai/AvoidController.h"

#include "global/src/ai/AnimTables.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <cmath>

namespace {

constexpr float kHalfWidth = 12.0825f; // the field's half width: the sideline at +y
constexpr float kRadius = 0.35f;       // every fixture fielder's capsule radius

class AvoidControllerTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // Everyone far from everyone, the keepers too; the fielder under test at the centre spot heading +x at 3.
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 4; ++i)
                Away(F(side, i), side * 4 + i);
            mGoalies[side].SetPosition(V(side == 0 ? -18.0f : 18.0f, -10.0f));
        }
        mpMe = &F(0, 0);
        Head(V(0, 0), 0, 3.0f);
    }
    void Away(cFielder& f, int n) { f.SetPosition(V(-15.0f + 4.0f * static_cast<float>(n), 9.0f)); }
    // The fielder under test at `at`, wanting to move along `heading` at `speed` towards a far point.
    void Head(const zkVector3& at, u16 heading, float speed)
    {
        cFielder& me = *mpMe;
        me.SetPosition(at);
        me.m_aDesiredMovementDirection = me.m_aDesiredFacingDirection = me.m_aActualMovementDirection = heading;
        me.m_fDesiredSpeed = speed;
        const float r = static_cast<float>(heading) * 6.2831853f / 65536.0f;
        me.m_v3DesiredPosition = V(at.x + 5.0f * std::cos(r), at.y + 5.0f * std::sin(r));
        me.m_fDistanceToDesiredPosition = kNotComputed;
        AvoidController& a = *me.m_pAvoidance;
        a.m_CurrentlyAvoiding = AVOID_NOTHING;
        a.m_LastRepulsionVector = {};
    }
    AvoidController& A() { return *mpMe->m_pAvoidance; }
    cFielder* mpMe = nullptr;
};

// Two still fielders 2.5 apart centre to centre push each other; 2.6 apart they do not.
TEST_F(AvoidControllerTest, FieldersPushWithinTwoAndAHalf)
{
    const struct {
        float apart;
        bool pushed;
    } cases[] = {{2.5f, true}, {2.6f, false}, {1.0f, true}};
    for (const auto& c : cases) {
        Head(V(0, 0), 0, 3.0f);
        A().m_ThingsToAvoid = AVOID_EVERYTHING;
        F(1, 0).SetPosition(V(0, c.apart)); // to its left
        A().Update(kStep);
        EXPECT_EQ(c.pushed, (A().m_CurrentlyAvoiding & AVOID_FIELDERS) != 0) << c.apart;
        if (c.pushed) {
            EXPECT_LT(Delta(mpMe->m_aDesiredMovementDirection, 0), 0) << c.apart << ": bent to the right";
        } else {
            EXPECT_EQ(0, mpMe->m_aDesiredMovementDirection) << c.apart;
        }
        Away(F(1, 0), 4);
    }
}

// Within a kind the pushes add up; the kinds that push are averaged.
TEST_F(AvoidControllerTest, PushesOfAKindAddUpAndTheKindsAverage)
{
    zkVector3 each[2] = {};
    const zkVector3 spots[2] = {V(-1.0f, 1.5f), V(1.2f, 1.8f)};
    for (int i = 0; i < 2; ++i) {
        F(1, i).SetPosition(spots[i]);
        ASSERT_TRUE(A().CalcFielderRepulsionVector(each[i]));
        Away(F(1, i), 4 + i);
    }
    F(1, 0).SetPosition(spots[0]);
    F(1, 1).SetPosition(spots[1]);
    zkVector3 fielders = {};
    ASSERT_TRUE(A().CalcFielderRepulsionVector(fielders));
    EXPECT_NEAR(each[0].x + each[1].x, fielders.x, 1e-5f);
    EXPECT_NEAR(each[0].y + each[1].y, fielders.y, 1e-5f);

    mGoalies[1].SetPosition(V(2.0f, -2.0f));
    zkVector3 keepers = {};
    ASSERT_TRUE(A().CalcGoalieRepulsionVector(keepers));
    A().m_ThingsToAvoid = AVOID_FIELDERS | AVOID_GOALIES;
    A().Update(kStep);
    EXPECT_EQ(AVOID_FIELDERS | AVOID_GOALIES, A().m_CurrentlyAvoiding);
    EXPECT_NEAR(0.5f * (fielders.x + keepers.x), A().m_LastRepulsionVector.x, 1e-5f);
    EXPECT_NEAR(0.5f * (fielders.y + keepers.y), A().m_LastRepulsionVector.y, 1e-5f);
}

// A push against the wanted direction turns into a side-step away from the pusher, of the push's size, so the
// fielder neither turns back nor slows down.
TEST_F(AvoidControllerTest, APushStraightBackBecomesASideStep)
{
    F(1, 0).SetPosition(V(1.5f, 0.3f)); // just ahead, a little to the left
    A().m_ThingsToAvoid = AVOID_FIELDERS;
    A().Update(kStep);
    const int turned = Delta(mpMe->m_aDesiredMovementDirection, 0);
    EXPECT_LT(turned, 0) << "to the right, away from the pusher";
    EXPECT_GT(turned, -0x4000) << "not back";
    EXPECT_EQ(mpMe->m_aDesiredMovementDirection, mpMe->m_aDesiredFacingDirection);
    EXPECT_EQ(6.0f, mpMe->m_fDesiredSpeed) << "3 ahead and a side-step of about 5.4: nearer running (6) than jogging (3)";
    // A strafing fielder keeps its facing.
    Head(V(0, 0), 0, 3.0f);
    mpMe->m_eMovementState = MOVEMENT_STRAFING;
    A().Update(kStep);
    EXPECT_NE(0, mpMe->m_aDesiredMovementDirection);
    EXPECT_EQ(0, mpMe->m_aDesiredFacingDirection);
}

// A turboing dribbler heading straight at a sideline, its ball 0.4 from it: its heading is kept, the line is
// avoided, its speed drops to the dribbling speed and the turbo ends.
TEST_F(AvoidControllerTest, ADribblerHeadingStraightAtASidelineSlowsAndLeavesTheTurbo)
{
    cFielder& me = *mpMe;
    const zkVector3 at = V(0, kHalfWidth - kRadius - 0.4f);
    g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = at;
    me.PickupBall(g_pBall);
    Head(at, 0x4000, 6.5f);
    me.SetAction(ACTION_RUNNING_WB_TURBO);
    me.m_eAnimID = ANIM_RUN_WB_TURBO;
    ASSERT_TRUE(me.IsTurboing());
    A().m_ThingsToAvoid = AVOID_SIDELINES;
    A().Update(kStep);
    EXPECT_EQ(0x4000, me.m_aDesiredMovementDirection);
    EXPECT_EQ(AVOID_SIDELINES, A().m_CurrentlyAvoiding);
    EXPECT_TRUE(A().m_VeryCloseToSideline);
    EXPECT_EQ(static_cast<const FielderTweaks*>(me.m_pTweaks)->fRunningWBSpeed, me.m_fDesiredSpeed);
    EXPECT_EQ(ACTION_RUNNING_WB, me.m_eActionState);
    EXPECT_EQ(MOVEMENT_RUNNING, me.m_eMovementState);
    me.ReleaseBall();
}

// A fielder heading out at 45 degrees turns along the line, the way it was going; its facing follows. Farther
// than 0.5 from the line nothing happens, and neither when it is about at its desired position.
TEST_F(AvoidControllerTest, HeadingOutAtAnAngleFollowsTheLine)
{
    const struct {
        float fromLine;
        u16 heading;
        u16 want;
        bool avoided;
    } cases[] = {
        {0.4f, 0x2000, 0x0000, true},
        {0.4f, 0x6000, 0x8000, true},
        {0.6f, 0x2000, 0x2000, false},
        {0.4f, 0xE000, 0xE000, false}, // heading into the field
    };
    for (const auto& c : cases) {
        Head(V(0, kHalfWidth - kRadius - c.fromLine), c.heading, 3.0f);
        A().m_ThingsToAvoid = AVOID_SIDELINES;
        A().Update(kStep);
        EXPECT_EQ(c.want, mpMe->m_aDesiredMovementDirection) << c.fromLine << " " << c.heading;
        EXPECT_EQ(c.want, mpMe->m_aDesiredFacingDirection) << c.fromLine << " " << c.heading;
        EXPECT_EQ(c.avoided, A().m_CurrentlyAvoiding == AVOID_SIDELINES) << c.fromLine << " " << c.heading;
    }
    Head(V(0, kHalfWidth - kRadius - 0.4f), 0x2000, 3.0f);
    mpMe->m_v3DesiredPosition = V(0.1f, mpMe->m_v3Position.y + 0.1f);
    mpMe->m_fDistanceToDesiredPosition = kNotComputed;
    A().m_ThingsToAvoid = AVOID_SIDELINES;
    A().Update(kStep);
    EXPECT_EQ(0x2000, mpMe->m_aDesiredMovementDirection) << "within 0.25 of where it wants to be";
}

// With nothing left to avoid, a push fades by 0.95 a step and is applied while its square exceeds 0.1: a push of
// 10 lasts 67 more steps and is gone on the 68th.
TEST_F(AvoidControllerTest, APushOfTenFadesInSixtyEightSteps)
{
    A().m_ThingsToAvoid = AVOID_FIELDERS;
    zkVector3 push = V(0, 10);
    int steps = 0;
    while (steps < 100) {
        Head(V(0, 0), 0, 3.0f);
        A().m_LastRepulsionVector = push;
        A().Update(kStep);
        ++steps;
        if (A().m_LastRepulsionVector.y == 0.0f) {
            EXPECT_EQ(0, mpMe->m_aDesiredMovementDirection) << "the last, too weak push is not applied";
            break;
        }
        EXPECT_NEAR(0.95f * push.y, A().m_LastRepulsionVector.y, 1e-4f);
        EXPECT_GT(Delta(mpMe->m_aDesiredMovementDirection, 0), 0) << "bent to the left at step " << steps;
        push = A().m_LastRepulsionVector;
    }
    EXPECT_EQ(68, steps);
    // Without a mask the push is dropped at once.
    A().m_ThingsToAvoid = AVOID_NOTHING;
    Head(V(0, 0), 0, 3.0f);
    A().m_LastRepulsionVector = V(0, 10);
    A().Update(kStep);
    EXPECT_EQ(0.0f, A().m_LastRepulsionVector.y);
    EXPECT_EQ(0, mpMe->m_aDesiredMovementDirection);
}

} // namespace
