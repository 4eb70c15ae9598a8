// Formation evaluators on built match states: weights, the key player, places anchored at it and kept on the
// field, the slot assignment and its captain and key bonuses, the in-position scores, and the ball formations'
// choice and blend.
#include "global/src/ai/FormationEval.h"

#include "global/src/ai/MatchAlloc.h"
#include "tests/global/src/ai/MatchBuilder.h"

#include <cmath>

namespace {

// A formation in memory: slots in the team frame (metres), its key slot, id and radii.
FormationSpec Spec(int id, int key, const float (&slots)[4][2], float in = 7.0f, float out = 11.0f)
{
    FormationSpec s;
    s.m_ID = id;
    s.m_iKeyIndex = key;
    s.m_InRadius = in;
    s.m_OutRadius = out;
    s.m_v2Min = {{{1e9f, 1e9f}}};
    s.m_v2Max = {{{-1e9f, -1e9f}}};
    for (int k = 0; k < 4; ++k) {
        s.m_Positions[k].m_Location = {{{slots[k][0], slots[k][1]}}};
        s.m_v2Min = {{{std::min(s.m_v2Min.x, slots[k][0]), std::min(s.m_v2Min.y, slots[k][1])}}};
        s.m_v2Max = {{{std::max(s.m_v2Max.x, slots[k][0]), std::max(s.m_v2Max.y, slots[k][1])}}};
        s.m_v2Center = {{{s.m_v2Center.x + 0.25f * slots[k][0], s.m_v2Center.y + 0.25f * slots[k][1]}}};
    }
    return s;
}

const float kSquare[4][2] = {{5, 5}, {5, -5}, {-5, 5}, {-5, -5}};

class FormationEvalTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        mSquare = Spec(4, -1, kSquare);
        // The home fielders stand on the square's slots: the team's centre is the origin.
        for (int k = 0; k < 4; ++k)
            mBuild.At(0, k, kSquare[k][0], kSquare[k][1]);
        Manager().m_v2AIFielderCenter = {};
    }
    void TearDown() override
    {
        mBuild.Clear();
        PlayerFixture::TearDown();
    }
    FormationManager& Manager(int side = 0) { return *g_pTeams[side]->m_pFormationManager; }
    static float Distance(const zkVector3& a, float x, float y) { return std::hypot(a.x - x, a.y - y); }

    MatchBuilder mBuild{mMatch};
    FormationSpec mSquare;
};

} // namespace

TEST_F(FormationEvalTest, OffensiveAndDefensiveWeightsFollowTheTeamUpTheField)
{
    FormationDefensive defensive(&Manager(), &mSquare);
    FormationOffensive offensive(&Manager(), &mSquare);
    const struct {
        float centreX, defensive, offensive;
    } cases[] = {{0.0f, 0.5f, 0.5f}, {-12.361266f, 1.0f, 0.0f}, {-20.0f, 1.0f, 0.0f}, {12.361266f, 0.0f, 1.0f},
                 {6.180633f, 0.25f, 0.75f}};
    for (const auto& c : cases) {
        Manager().m_v2AIFielderCenter = {{{c.centreX, 3.0f}}};
        EXPECT_NEAR(c.defensive, defensive.GetWeight(), 1e-5f) << c.centreX;
        EXPECT_NEAR(c.offensive, offensive.GetWeight(), 1e-5f) << c.centreX;
    }
    FormationDefensive none(&Manager(), nullptr);
    EXPECT_EQ(0.0f, none.GetWeight());
    EXPECT_EQ(0.0f, none.IsFielderInPosition(&F(0, 0), F(0, 0).m_v3Position, true));
}

TEST_F(FormationEvalTest, TheKeyPlayerIsTheCarrierTheKeeperTheMarkerTheInterceptorOrByKind)
{
    cTeam& home = *g_pTeams[0];
    FormationDefensive defensive(&Manager(), &mSquare);
    FormationOffensive offensive(&Manager(), &mSquare);
    FormationBallPosition ball(&Manager(), &mSquare, nullptr);
    auto key = [](FormationEval& e) {
        e.m_pKeyPlayer = nullptr;
        return e.GetKeyPlayer();
    };
    mBuild.Owner(&F(0, 2)); // our carrier
    EXPECT_EQ(&F(0, 2), key(defensive));
    mBuild.Owner(&mGoalies[1]); // a keeper holding the ball
    EXPECT_EQ(&mGoalies[1], key(defensive));
    mBuild.Owner(&F(1, 1)).Marks(0, 3, &F(1, 1)); // their carrier: the fielder marking it
    EXPECT_EQ(&F(0, 3), key(defensive));
    mBuild.Marks(0, 3, nullptr).Human(0, 1, 2); // nobody marks it: the first human
    EXPECT_EQ(&F(0, 1), key(defensive));
    F(0, 1).m_pController = nullptr;
    // A loose ball at a fielder's feet: our best interceptor.
    mBuild.Owner(nullptr).BallAt(F(0, 3).m_v3Position.x, F(0, 3).m_v3Position.y);
    EXPECT_EQ(&F(0, 3), key(defensive));
    mBuild.Clear(); // nobody able to reach it (all frozen): by kind
    for (int i = 0; i < 4; ++i)
        F(0, i).m_tFrozenTimer.SetSeconds(1.0f);
    EXPECT_EQ(&F(0, 2), key(defensive)) << "the rear-most";
    EXPECT_EQ(&F(0, 0), key(offensive)) << "the front-most, the earlier on a tie";
    EXPECT_EQ(home.GetStriker(), key(ball));
    for (int i = 0; i < 4; ++i)
        F(0, i).m_tFrozenTimer.SetSeconds(0.0f);

    // Worked out once per update.
    mBuild.Owner(&F(0, 1));
    EXPECT_EQ(home.GetStriker(), ball.GetKeyPlayer());
    ball.Update(0.02f);
    EXPECT_EQ(&F(0, 1), ball.GetKeyPlayer());
}

TEST_F(FormationEvalTest, PlacesAreAnchoredAtTheKeyPlayerAndMirroredForTheAwaySide)
{
    FormationOffensive offensive(&Manager(), &mSquare);
    offensive.m_pKeyPlayer = &F(0, 0); // on slot 0
    zkVector3 place;
    for (int k = 0; k < 4; ++k) {
        offensive.CalculateDesiredLocation(place, &F(0, k), false);
        EXPECT_NEAR(0.0f, Distance(place, kSquare[k][0], kSquare[k][1]), 1e-5f) << k;
        EXPECT_EQ(0.0f, place.z);
    }
    // The key player runs on: the others follow it, a quarter second ahead when extrapolating.
    mBuild.At(0, 0, 7, 5).Moving(0, 0, 4, 0);
    offensive.CalculateDesiredLocation(place, &F(0, 3), false);
    EXPECT_NEAR(0.0f, Distance(place, -3, -5), 1e-5f);
    offensive.CalculateDesiredLocation(place, &F(0, 3), true);
    EXPECT_NEAR(0.0f, Distance(place, -2, -5), 1e-5f);

    // Near a corner the formation is held back so that every slot stays within 0.9 of the half length and width.
    mBuild.At(0, 0, 19.5f, 11.5f).Moving(0, 0, 0, 0);
    for (int k = 1; k < 4; ++k) {
        offensive.CalculateDesiredLocation(place, &F(0, k), false);
        EXPECT_LE(std::fabs(place.x), 18.5419f + 1e-4f) << k;
        EXPECT_LE(std::fabs(place.y), 10.87425f + 1e-4f) << k;
    }
    offensive.CalculateDesiredLocation(place, &F(0, 2), false);
    EXPECT_NEAR(0.0f, Distance(place, 18.5419f - 10.0f, 10.87425f), 1e-4f);

    // The away side: its team frame is the field turned half a turn.
    FormationOffensive away(&Manager(1), &mSquare);
    for (int k = 0; k < 4; ++k)
        mBuild.At(1, k, -kSquare[k][0], -kSquare[k][1]);
    Manager(1).m_v2AIFielderCenter = {};
    away.m_pKeyPlayer = &F(1, 0);
    away.CalculateDesiredLocation(place, &F(1, 1), false);
    EXPECT_NEAR(0.0f, Distance(place, -5, 5), 1e-5f);
}

TEST_F(FormationEvalTest, TheCheapestAssignmentWithCaptainAndKeySlotBonuses)
{
    FormationDefensive eval(&Manager(), &mSquare);
    // Fielder 0 in slot 0 (all in their own slots) against fielders 0 and 2 swapping: 10.
    auto assign = [&](float ownSlot) {
        float d[4][4];
        for (auto& row : d)
            std::fill(row, row + 4, 100.0f);
        d[0][0] = ownSlot;
        d[1][1] = d[2][2] = d[3][3] = 2.0f;
        d[0][2] = d[2][0] = 3.0f;
        u32 out[4] = {9, 9, 9, 9};
        eval.AssignPositionsToFielders(out, d);
        return out[0];
    };
    mBuild.Captain(0, -1); // no captain on this side: the plain cheapest
    EXPECT_EQ(2u, assign(9.0f)) << "15 against 10";
    // An AI captain in slot 0 or 1 costs 0.6 of its total.
    mBuild.Captain(0, 0);
    EXPECT_EQ(0u, assign(9.0f)) << "15 x 0.6 = 9 against 10";
    EXPECT_EQ(2u, assign(11.0f)) << "17 x 0.6 = 10.2 against 10";
    // Led by a person, no bonus.
    mBuild.Human(0, 0, 1);
    EXPECT_EQ(2u, assign(9.0f));
    F(0, 0).m_pController = nullptr;
    // The captain as the key player in the key slot: (0.5 + 0.6) / 2 = 0.55.
    mSquare.m_iKeyIndex = 0;
    eval.m_pKeyPlayer = &F(0, 0);
    EXPECT_EQ(0u, assign(12.0f)) << "18 x 0.55 = 9.9";
    EXPECT_EQ(2u, assign(12.3f)) << "18.3 x 0.55 = 10.065";

    // All equal: the first assignment of the enumeration.
    mBuild.Captain(0, -1);
    eval.m_pKeyPlayer = nullptr;
    float flat[4][4];
    for (auto& row : flat)
        std::fill(row, row + 4, 1.0f);
    u32 out[4];
    eval.AssignPositionsToFielders(out, flat);
    EXPECT_EQ((std::vector<u32>{0, 1, 2, 3}), std::vector<u32>(out, out + 4));

    // Sorting by the fielders' predicted positions: fielders 0 and 3 swapped stand on each other's slots.
    mSquare.m_iKeyIndex = -1;
    mBuild.At(0, 0, -5, -5).At(0, 3, 5, 5);
    eval.SortPlayers(nullptr);
    EXPECT_EQ((std::vector<u32>{3, 1, 2, 0}), std::vector<u32>(eval.m_iFielderFormationPos, eval.m_iFielderFormationPos + 4));
}

TEST_F(FormationEvalTest, OffensiveAndDefensiveInPositionScores)
{
    FormationDefensive eval(&Manager(), &mSquare);
    eval.m_pKeyPlayer = &F(0, 0);
    cFielder& f = F(0, 1); // at (5, -5), 10 m from the key player
    mBuild.Role(0, 1, ROLE_MIDFIELD);
    const zkVector3 at = f.m_v3Position;
    auto place = [&](float dx, float dy) { return zkVector3{{{at.x + dx, at.y + dy, 0.0f}}}; };
    // Within 0.6 of its place: in position whatever else holds.
    EXPECT_EQ(1.0f, eval.IsFielderInPosition(&f, place(0.59f, 0.0f), false));
    // Beyond it, a fielder that does not count as in position scores 0.
    EXPECT_EQ(0.0f, eval.IsFielderInPosition(&f, place(0.7f, 0.0f), false));
    // One that does is judged by its role's tolerances scaled by the key distance (t = (10 - 2) / 10 = 0.8):
    // the home side attacks +x, so a place 1.2 m ahead of a midfielder is 1.2 / (0.8 x 3) = 0.5 behind.
    EXPECT_NEAR(1.0f - 0.25f, eval.IsFielderInPosition(&f, place(1.2f, 0.0f), true), 1e-5f);
    EXPECT_NEAR(1.0f - 0.5f * 1.2f / 0.8f, eval.IsFielderInPosition(&f, place(-1.2f, 0.0f), true), 1e-5f);
    EXPECT_NEAR(1.0f - 0.5f * 0.8f / 1.6f, eval.IsFielderInPosition(&f, place(0.0f, 0.8f), true), 1e-5f);

    // Within 2 m of the key position only the key player itself is in position (beyond its in radius). The key
    // player's own key position is the team's centre.
    Manager().m_v2AIFielderCenter = {{{4.0f, 5.0f}}};
    mBuild.At(0, 1, 5.0f, 3.5f);
    EXPECT_EQ(0.0f, eval.IsFielderInPosition(&F(0, 1), {{{5.0f, 2.5f, 0.0f}}}, true));
    EXPECT_EQ(1.0f, eval.IsFielderInPosition(&F(0, 0), {{{3.0f, 5.0f, 0.0f}}}, false));
}

TEST_F(FormationEvalTest, BallFormationsFollowTheBallAndBlendTheSecondClosest)
{
    const float left[4][2] = {{0, 8}, {2, 4}, {-4, 2}, {-8, 0}};
    const float right[4][2] = {{0, -8}, {2, -4}, {-4, -2}, {-8, 0}};
    const float far[4][2] = {{15, 0}, {10, 4}, {10, -4}, {5, 0}};
    FormationSpec specs[3] = {Spec(20, 0, left, 5.0f, 10.0f), Spec(21, 0, right, 5.0f, 10.0f),
                              Spec(22, 0, far, 5.0f, 10.0f)};
    FormationSet set;
    set.m_ID = 2;
    set.m_NumFormationDefs = 3;
    set.m_FormationDefArray = specs;
    FormationBallPosition ball(&Manager(), nullptr, &set);

    // No formation yet: the closest within its out radius; the second closest within its out radius too.
    EXPECT_TRUE(ball.SelectClosestBallFormations({{{0.0f, 1.0f}}}));
    EXPECT_EQ(&specs[0], ball.m_pFormationSpec);
    ASSERT_NE(nullptr, ball.m_pNextClosestFormation);
    EXPECT_EQ(&specs[1], ball.m_pNextClosestFormation->m_pFormationSpec);
    EXPECT_FALSE(ball.SelectClosestBallFormations({{{0.0f, 1.0f}}}));
    // Nearer the other, but not within its in radius: no switch.
    EXPECT_FALSE(ball.SelectClosestBallFormations({{{0.0f, -2.5f}}}));
    EXPECT_EQ(&specs[0], ball.m_pFormationSpec);
    EXPECT_TRUE(ball.SelectClosestBallFormations({{{0.0f, -3.5f}}}));
    EXPECT_EQ(&specs[1], ball.m_pFormationSpec);
    // The second evaluator goes once the ball is beyond its formation's out radius.
    ball.SelectClosestBallFormations({{{0.0f, -9.0f}}});
    EXPECT_EQ(nullptr, ball.m_pNextClosestFormation);

    // With the ball on both key locations the two formations count half each.
    FormationBallPosition same(&Manager(), &specs[0], nullptr);
    same.m_pNextClosestFormation = NewMatchObject<FormationBallPosition>(&Manager(), &specs[0], nullptr);
    FormationSpec shifted = specs[0];
    for (FormationPos& p : shifted.m_Positions)
        p.m_Location.x += 2.0f;
    same.m_pNextClosestFormation->m_pFormationSpec = &shifted;
    shifted.m_Positions[0].m_Location.x -= 2.0f; // both key slots at (0, 8)
    mBuild.BallAt(0.0f, 8.0f);
    EXPECT_FLOAT_EQ(1.0f, same.GetWeight());
    same.m_pKeyPlayer = same.m_pNextClosestFormation->m_pKeyPlayer = &F(0, 0);
    zkVector3 one, two, blend;
    FormationEval plain(&Manager(), FTYPE_BALLPOSITION, &specs[0]);
    FormationEval other(&Manager(), FTYPE_BALLPOSITION, &shifted);
    plain.m_pKeyPlayer = other.m_pKeyPlayer = &F(0, 0);
    plain.CalculateDesiredLocation(one, &F(0, 3), false);
    other.CalculateDesiredLocation(two, &F(0, 3), false);
    same.CalculateDesiredLocation(blend, &F(0, 3), false);
    EXPECT_NEAR(0.5f * (one.x + two.x), blend.x, 1e-5f);
    EXPECT_NEAR(0.5f * (one.y + two.y), blend.y, 1e-5f);

    // Without a formation a ball evaluator keeps the fielder where it stands and weighs nothing.
    FormationBallPosition none(&Manager(), nullptr, nullptr);
    none.CalculateDesiredLocation(blend, &F(0, 2), true);
    EXPECT_NEAR(0.0f, Distance(blend, -5, 5), 1e-6f);
    EXPECT_EQ(0.0f, none.GetWeight());
    set.m_FormationDefArray = nullptr; // the specs live on the stack
}
