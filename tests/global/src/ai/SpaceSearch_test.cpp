// Space searches: rings and samples, search directions, the early stop, samples kept inside the field, degenerate
// cones and radii, and each evaluator's weighting of its question answers.
#include "global/src/ai/FormationManager.h"
#include "global/src/ai/SpaceSearch.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/cField.h"
#include "engine/global/src/debug/ShapeRender.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/ai/MatchBuilder.h"

#include <cmath>
#include <functional>

namespace {

float Distance(const zkVector3& a, const zkVector3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// An evaluator that records what it was asked and answers by a rule (0 without one).
class Probe : public SpaceSearch {
public:
    Probe() : SpaceSearch(nullptr) {}
    float EvaluatePosition(const zkVector3& test, const zkVector3&, eFieldDirection, u16 direction) override
    {
        mTested.push_back(test);
        mDirections.push_back(direction);
        return mScore ? mScore(test) : 0.0f;
    }
    std::function<float(const zkVector3&)> mScore;
    std::vector<zkVector3> mTested; // the centre first, then every sample
    std::vector<u16> mDirections;
};

TEST(SpaceSearch, RingsAndSamples)
{
    // 1.5 m, the full circle: one ring at 1.5 with six samples, the last on the cone's end.
    Probe one;
    zkVector3 out;
    one.FindBestPosition(out, V(0, 0), DIR_NONE, nullptr, 1.5f, 100);
    ASSERT_EQ(7u, one.mTested.size());
    for (size_t i = 1; i < one.mTested.size(); ++i)
        EXPECT_NEAR(1.5f, Distance(one.mTested[i], V(0, 0)), 1e-4f) << i;
    EXPECT_NEAR(32767, AngleOfXY(one.mTested.back().x, one.mTested.back().y), 2); // the end of the circle
    EXPECT_NEAR(32769 + 10922, AngleOfXY(one.mTested[1].x, one.mTested[1].y), 2);

    // 100 m along +x in a cone of 2000 units: five rings 20 apart with 3, 5, 8, 10 and 10 samples.
    Probe five;
    const zkVector3 along = V(1, 0);
    five.FindBestPosition(out, V(-20, 0), DIR_CUSTOM, &along, 100.0f, 2000);
    ASSERT_EQ(1u + 3 + 5 + 8 + 10 + 10, five.mTested.size());
    for (size_t i = 1; i <= 3; ++i)
        EXPECT_NEAR(20.0f, Distance(five.mTested[i], V(-20, 0)), 1e-3f) << i;
    for (size_t i = 4; i <= 8; ++i)
        EXPECT_NEAR(40.0f, Distance(five.mTested[i], V(-20, 0)), 1e-3f) << i;
    // 0 or less is 3 m: two rings.
    Probe fallback;
    fallback.FindBestPosition(out, V(0, 0), DIR_NONE, nullptr, 0.0f, 0);
    EXPECT_NEAR(3.0f, Distance(fallback.mTested.back(), V(0, 0)), 1e-4f);
}

TEST(SpaceSearch, SearchDirections)
{
    const zkVector3 target = V(0, 5);
    struct Case {
        eFieldDirection dir;
        float netDirection;
        u16 angle;
    } cases[] = {{DIR_UPFIELD, -1.0f, 0},          {DIR_UPFIELD, 1.0f, 32768},       {DIR_DOWNFIELD, -1.0f, 32768},
                 {DIR_DOWNFIELD, 1.0f, 0},          {DIR_TOWARD_TARGET, 1.0f, 16384}, {DIR_AWAYFROM_TARGET, 1.0f, 49152},
                 {DIR_CUSTOM, 1.0f, 16384},         {NUM_DIRECTIONS, 1.0f, 0},        {DIR_NONE, 1.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        Probe p;
        p.m_fNetDirection = c.netDirection;
        zkVector3 out;
        p.FindBestPosition(out, V(0, 0), c.dir, &target, 1.5f, 21845);
        EXPECT_NEAR(c.angle, p.mDirections.front(), 1);
        // The samples lie within the cone around the direction (the whole circle for DIR_NONE).
        if (c.dir == DIR_NONE) {
            EXPECT_EQ(7u, p.mTested.size());
            continue;
        }
        for (size_t i = 1; i < p.mTested.size(); ++i) {
            const s16 off = static_cast<s16>(static_cast<u16>(AngleOfXY(p.mTested[i].x, p.mTested[i].y) - c.angle));
            EXPECT_LE(std::abs(off), 10923) << i;
        }
    }
}

TEST(SpaceSearch, EarlyStopUnlessDebugging)
{
    for (bool debug : {false, true}) {
        Probe p;
        p.m_bDebugOn = debug;
        p.mScore = [](const zkVector3& t) { return t.x == 5.0f && t.y == 5.0f ? 0.1f : 0.95f; };
        zkVector3 out;
        EXPECT_FLOAT_EQ(0.95f, p.FindBestPosition(out, V(5, 5), DIR_NONE, nullptr, 3.0f, 0));
        EXPECT_EQ(debug ? 1u + 6 + 10 : 2u, p.mTested.size());
        // Only a strictly higher score replaces the best: the first sample stays.
        EXPECT_EQ(p.mTested[1].x, out.x);
        EXPECT_EQ(p.mTested[1].y, out.y);
    }
}

TEST(SpaceSearch, SamplesStayInsideTheFieldAndTheBestCentreComesBack)
{
    Probe p;
    const float edge = cField::mv3FieldPosition.y - 0.2f;
    p.mScore = [](const zkVector3& t) { return t.x == 0.0f && t.y == 11.5f ? 1.0f : 0.5f; };
    zkVector3 out;
    EXPECT_EQ(1.0f, p.FindBestPosition(out, V(0, 11.5f), DIR_NONE, nullptr, 3.0f, 0));
    EXPECT_EQ(0.0f, out.x);
    EXPECT_EQ(11.5f, out.y);
    bool pulled = false;
    for (const zkVector3& t : p.mTested) {
        EXPECT_LE(t.y, edge);
        pulled = pulled || t.y == edge;
    }
    EXPECT_TRUE(pulled);
}

TEST(SpaceSearch, EmptyConesAndHugeRadiiSampleNothing)
{
    const zkVector3 along = V(1, 0);
    struct Case {
        float radius;
        u16 cone;
    } cases[] = {{1.5f, 0}, {1.5f, 1000}, {2.0e8f, 21845}};
    for (const Case& c : cases) {
        Probe p;
        p.mScore = [](const zkVector3&) { return 0.3f; };
        zkVector3 out = V(9, 9);
        EXPECT_EQ(0.3f, p.FindBestPosition(out, V(1, 2), DIR_CUSTOM, &along, c.radius, c.cone));
        EXPECT_EQ(1u, p.mTested.size()) << c.radius << " " << c.cone;
        EXPECT_EQ(1.0f, out.x);
    }
}

class SpaceSearchDrawing : public GraphicsFixture {};

TEST_F(SpaceSearchDrawing, TheSampledPathIsDrawnFromTheCentreOnlyWhenAsked)
{
    Probe quiet;
    zkVector3 out;
    quiet.FindBestPosition(out, V(0, 0), DIR_NONE, nullptr, 1.5f, 100);
    EXPECT_TRUE(ViewPackets(g_ShapeRenderer.m_eView).empty());

    Probe drawn;
    drawn.m_bDrawSearchSpace = true;
    drawn.FindBestPosition(out, V(2, 1), DIR_NONE, nullptr, 1.5f, 100);
    const std::vector<const glModelPacket*> lines = ViewPackets(g_ShapeRenderer.m_eView);
    ASSERT_EQ(6u, lines.size()); // one ring of six samples
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(2u, lines[i]->numVertices);
        const zkVector3 from = PacketPosition(*lines[i], 0);
        const zkVector3 to = PacketPosition(*lines[i], 1);
        const zkVector3& wantFrom = drawn.mTested[i]; // the centre, then the previous sample
        EXPECT_NEAR(wantFrom.x, from.x, 1e-5f);
        EXPECT_NEAR(wantFrom.y, from.y, 1e-5f);
        EXPECT_NEAR(drawn.mTested[i + 1].x, to.x, 1e-5f);
        EXPECT_NEAR(drawn.mTested[i + 1].y, to.y, 1e-5f);
        const zkColour c = PacketColour(*lines[i], 0);
        EXPECT_EQ(153, c.c[0]);
        EXPECT_EQ(0, c.c[1]);
        EXPECT_EQ(153, c.c[2]);
        EXPECT_EQ(255, c.c[3]);
    }
}

// The evaluators weigh the script questions' answers on a built match state.
class SpaceSearchEvaluators : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        MatchBuilder(mMatch).Spread();
    }
    const cNet* AwayNet() const { return g_pTeams[1]->m_pNet; }
};

TEST_F(SpaceSearchEvaluators, CutAndBreak)
{
    MatchBuilder(mMatch).At(1, 1, 5.0f, 2.0f); // an opponent near the tested spot
    SSearchCutAndBreak s(&F(0, 1));
    EXPECT_EQ(-1.0f, s.m_fNetDirection); // the home goal: upfield is +x
    const zkVector3 test = V(3, 0);
    const float front = PositionIsInFrontOfNet(test, AwayNet());
    const float open = WideOpenPosition(test, g_pTeams[1], &F(0, 1));
    const float ideal = PositionIsAtIdealDistanceForShooting(test, F(0, 1).GetAIOffNetLocation(nullptr));
    ASSERT_GT(open, 0.0f);
    ASSERT_LT(open, 1.0f);
    EXPECT_NEAR((0.5f * FGREATER(front, 0.5f) + 0.4f * open + 0.3f * ideal) / 1.2f,
                s.EvaluatePosition(test, V(0, 0), DIR_NONE, 0), 1e-5f);
}

TEST_F(SpaceSearchEvaluators, OpenLaneForAPassAndForAShot)
{
    MatchBuilder b(mMatch);
    b.At(0, 0, -3, 4).At(0, 1, 3, 4).At(1, 2, -1.5f, 2.5f); // an opponent half-way along the pass lane
    SSearchOpenLane pass(&F(0, 0), &F(0, 1));
    EXPECT_FALSE(pass.m_bOtherPosIsTarget);
    EXPECT_EQ(-3.0f, pass.m_v3OtherPos.x);
    const zkVector3 test = V(0, 0);
    const float lane = OpenToPosition(V(-3, 4), test, nullptr, &F(0, 0), &F(0, 1), false);
    ASSERT_LT(lane, 1.0f);
    EXPECT_NEAR(0.7f * lane + 0.3f * OpenPosition(test, g_pTeams[1], &F(0, 1)),
                pass.EvaluatePosition(test, V(0, 0), DIR_NONE, 0), 1e-5f);

    g_pBall->m_v3Position = V(2, 1);
    SSearchOpenLane loose(nullptr, &F(1, 1));
    EXPECT_EQ(2.0f, loose.m_v3OtherPos.x);
    EXPECT_EQ(1.0f, loose.m_fNetDirection); // the target's goal

    SSearchOpenLane shot(&F(0, 0), nullptr);
    EXPECT_TRUE(shot.m_bOtherPosIsTarget);
    EXPECT_EQ(g_pTeams[1]->m_pNet->m_v3NetLocation.x, shot.m_v3OtherPos.x);
    EXPECT_EQ(0.5f * cNet::m_fNetWidth, shot.m_v3OtherPos.y); // y 4 kept within the goal mouth
    EXPECT_NEAR(OpenToPosition(test, shot.m_v3OtherPos, nullptr, &F(0, 0), nullptr, false),
                shot.EvaluatePosition(test, V(0, 0), DIR_NONE, 0), 1e-5f);
}

TEST_F(SpaceSearchEvaluators, IdealShotWeighsTheGoalkeeper)
{
    SSearchIdealShot s(&F(0, 0));
    EXPECT_EQ(&mGoalies[1], s.m_pGoalie);
    const float goalX = AwayNet()->m_v3NetLocation.x;
    for (float keeperDistance : {4.0f, 11.0f}) { // near the goalkeeper (above 0.3) and not
        SCOPED_TRACE(keeperDistance);
        const zkVector3 test = V(goalX - 6.0f, 1.0f);
        MatchBuilder(mMatch).KeeperAt(1, test.x + keeperDistance > goalX ? goalX : test.x + keeperDistance, 1.0f);
        const zkVector3& keeper = mGoalies[1].m_v3Position;
        const float o = OpenToPosition(test, F(0, 0).GetAIOffNetLocation(nullptr), nullptr, &F(0, 0), nullptr, false);
        const float l = LikelyToScoreFromPosition(test, keeper, AwayNet());
        const float f = PositionIsInFrontOfNet(test, AwayNet());
        const float g = NearToGoaliePosition(test, keeper);
        const float want = g > 0.3f ? 0.1f * o + 0.35f * l + 0.2f * f + 0.35f * (1.0f - g)
                                    : 0.2f * o + 0.4f * l + 0.4f * f;
        EXPECT_NEAR(want, s.EvaluatePosition(test, V(0, 0), DIR_NONE, 0), 1e-5f);
    }
}

TEST_F(SpaceSearchEvaluators, RunToNetNearAndFar)
{
    cFielder& runner = F(0, 2);
    SSearchRunToNet s(&runner);
    const float goalX = AwayNet()->m_v3NetLocation.x;
    runner.m_v3Position = V(goalX - 9.0f, 0);
    EXPECT_NEAR(s.m_SSearchIdealShot.EvaluatePosition(V(10, 0), V(0, 0), DIR_NONE, 0),
                s.EvaluatePosition(V(10, 0), V(0, 0), DIR_NONE, 0), 1e-6f);
    runner.m_v3Position = V(-15, 0);
    auto& cached = runner.m_pTeam->m_pFormationManager->m_CachedPositions[runner.m_ID];
    cached.bCacheIsValid = true; // the formation places the runner at (10, 0)
    cached.vPosition = V(10, 0);
    const float close = NormalizeVal(goalX - 10.0f, 50.0f, 1.5f);
    const float open = OpenPosition(V(10, 0), g_pTeams[1], &runner);
    const float sideline = CloseToSideline(V(10, 0));
    EXPECT_NEAR((5.0f * close + 0.5f * open + 0.4f * 1.0f + 0.6f * (1.0f - sideline)) / 6.5f,
                s.EvaluatePosition(V(10, 0), V(0, 0), DIR_NONE, 0), 1e-5f);
}

TEST_F(SpaceSearchEvaluators, BestPass)
{
    // The passer at the centre spot and no opponent near the tested spot: the lane and the spot are open.
    MatchBuilder(mMatch).At(0, 0, 0, 0).At(1, 1, -16, 11).At(1, 2, 16, 11);
    cFielder& target = F(0, 1);
    SSearchBestPass s(&F(0, 0), &target);
    const float side = cField::GetSidelineY(1u);
    // Far from the goalkeeper (at the away goal), not moving: lane, sideline distance, goalkeeper distance.
    mGoalies[1].m_v3Position = g_pTeams[1]->m_pNet->m_v3NetLocation;
    const zkVector3 test = V(0, side - 3.0f);
    const float d = Distance(test, mGoalies[1].m_v3Position);
    ASSERT_GE(d, 10.0f);
    EXPECT_NEAR((0.4f * 1.0f + 0.15f * 0.5f + 0.2f * NormalizeVal(d, 3.0f, 8.0f)) / 0.75f,
                s.EvaluatePosition(test, V(0, 0), DIR_NONE, 0), 1e-5f);
    EXPECT_NEAR((0.4f * 1.0f + 0.15f * 0.5f + 0.2f * NormalizeVal(d, cField::GetGoalLineX(1u), 5.0f)) / 0.75f,
                s.EvaluatePosition(test, V(0, 0), DIR_UPFIELD, 0), 1e-5f);
    // A target running at 4 m/s: the cosine between its run and the way to the position joins in.
    target.m_v3Velocity = V(0, 4);
    EXPECT_NEAR((0.4f + 0.15f * 0.5f + 0.2f * NormalizeVal(d, 3.0f, 8.0f) + 0.2f * 1.0f) / 0.95f,
                s.EvaluatePosition(test, V(0, 0), DIR_NONE, 0), 1e-5f);
    target.m_v3Velocity = V(0, 0);
}

} // namespace
