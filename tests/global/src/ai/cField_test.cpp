// Field geometry and goal placement.
#include "global/src/ai/cField.h"

#include <gtest/gtest.h>

namespace {

// Half extents: the field is centred on the origin, with goal lines at x = -kL and kL and
// sidelines at y = -kW and kW.
constexpr float kL = 20.602109909057617f;
constexpr float kW = 12.082500457763672f;

// cField keeps its two goals in static pointers, so the fixture puts its own nets there for each
// test and hands the earlier pointers back before its members are destroyed.
class cFieldTest : public ::testing::Test {
protected:
    void SetUp() override { cField::Init(&mHome, &mAway); }
    void TearDown() override
    {
        // Goal dimensions are static and outlive a test; the last test leaves a 3 by 2 goal
        // behind, which later tests would otherwise inherit.
        cNet::SetNetDimensions(1.0f, 1.0f, 0.01f, 0.0f);
        cField::Init(mSaved[0], mSaved[1]);
    }
    // Read during construction, before SetUp calls Init, so these are still the earlier pointers.
    cNet* mSaved[2] = {cField::mpNet[0], cField::mpNet[1]};
    cNet mHome{0};
    cNet mAway{1};
};

TEST_F(cFieldTest, OnFieldIncludesTheLinesThemselves)
{
    struct Case {
        float x, y;
        // The 0.001 step is far above float spacing near 20.6 (about 2e-6), so the sum really lies
        // outside the line.
        bool on;
    } cases[] = {{kL, kW, true},     {-kL, -kW, true},  {0, 0, true},          {kL + 0.001f, 0, false},
                 {0, -kW - 0.001f, false}, {-kL, kW + 0.01f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.on, cField::IsOnField({{{c.x, c.y, 5.0f}}})) << c.x << ", " << c.y;
}

TEST_F(cFieldTest, FixOutOfBoundsClampsInsideTheMarginAndKeepsHeight)
{
    struct Case {
        zkVector3 in;
        float margin;
        zkVector3 out;
    } cases[] = {
        {{{{30.0f, -20.0f, 1.0f}}}, 0.5f, {{{kL - 0.5f, -kW + 0.5f, 1.0f}}}},
        {{{{-30.0f, 20.0f, -3.0f}}}, 0.0f, {{{-kL, kW, -3.0f}}}},
        {{{{1.0f, 2.0f, 3.0f}}}, 0.5f, {{{1.0f, 2.0f, 3.0f}}}},
    };
    for (Case& c : cases) {
        // The point is corrected in place, which is why the loop takes its cases by non-const
        // reference.
        cField::FixOutOfBoundsPosition(c.in, c.margin);
        EXPECT_FLOAT_EQ(c.out.x, c.in.x);
        EXPECT_FLOAT_EQ(c.out.y, c.in.y);
        EXPECT_FLOAT_EQ(c.out.z, c.in.z);
    }
    // The first case again with literal results, independent of the constants: 20.6021 - 0.5 =
    // 20.1021 and -12.0825 + 0.5 = -11.5825.
    zkVector3 p = {{{30.0f, -20.0f, 1.0f}}};
    cField::FixOutOfBoundsPosition(p, 0.5f);
    EXPECT_NEAR(20.10211f, p.x, 1e-5f);
    EXPECT_NEAR(-11.5825f, p.y, 1e-5f);
}

TEST_F(cFieldTest, SideQueriesPickTheNegativeEndForSideZeroAndNonPositiveValues)
{
    EXPECT_EQ(&mHome, cField::GetNet(0.0f));
    EXPECT_EQ(&mHome, cField::GetNet(-0.1f));
    EXPECT_EQ(&mAway, cField::GetNet(0.1f));
    EXPECT_FLOAT_EQ(-kL, cField::GetGoalLineX(0.0f));
    EXPECT_FLOAT_EQ(-kL, cField::GetGoalLineX(-1.0f));
    EXPECT_FLOAT_EQ(kL, cField::GetGoalLineX(1.0f));
    // An unsigned argument is a side index, not a coordinate: 0 is the negative end, and a nonzero
    // index such as 7 gives the positive one.
    EXPECT_FLOAT_EQ(-kL, cField::GetGoalLineX(0u));
    EXPECT_FLOAT_EQ(kL, cField::GetGoalLineX(7u));
    EXPECT_FLOAT_EQ(kL, cField::GetGoalLineX(1)); // the int overload, not the float one
    EXPECT_FLOAT_EQ(-kW, cField::GetSidelineY(0));
    EXPECT_FLOAT_EQ(kW, cField::GetSidelineY(1));
    EXPECT_FLOAT_EQ(-13.5f, cField::GetPenaltyBoxX(0));
    EXPECT_FLOAT_EQ(13.5f, cField::GetPenaltyBoxX(2));
    EXPECT_FLOAT_EQ(4.5f, cField::GetPenaltyBoxY());
    EXPECT_FLOAT_EQ(3.0f, cField::GetCornerRadius());
    EXPECT_FLOAT_EQ(-kL, mHome.GetGoalLineX());
    EXPECT_FLOAT_EQ(kL, mAway.GetGoalLineX());
}

TEST_F(cFieldTest, LinesAndCornersFollowTheFieldSize)
{
    EXPECT_FLOAT_EQ(kL, cField::mSidelines[0].fDistance);
    EXPECT_FLOAT_EQ(kW, cField::mSidelines[3].fDistance);
    // Arc centres sit one corner radius (3) in from both lines, going counter-clockwise from the
    // (+x, +y) corner.
    const float cx[] = {kL - 3, 3 - kL, 3 - kL, kL - 3};
    const float cy[] = {kW - 3, kW - 3, 3 - kW, 3 - kW};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(cx[i], cField::mCorners[i].vCenter.x) << i;
        EXPECT_FLOAT_EQ(cy[i], cField::mCorners[i].vCenter.y) << i;
        EXPECT_EQ(static_cast<u16>(16384 * i), cField::mCorners[i].thetaStart) << i;
        // Angles are u16 with 65536 to a full turn, so the last corner runs from 49152 to 65536,
        // which the cast wraps to 0; an end can therefore be smaller than its start.
        EXPECT_EQ(static_cast<u16>(16384 * (i + 1)), cField::mCorners[i].thetaEnd) << i;
    }
}

TEST_F(cFieldTest, GoalsArePlacedAndAllFourPostsFollowDirectionWidthAndMargin)
{
    // Never handed to Init, so it keeps its constructed direction and stays at x = 0.
    cNet unplaced(3);
    EXPECT_FLOAT_EQ(1.0f, unplaced.m_fDirection);
    EXPECT_FLOAT_EQ(0.0f, unplaced.m_v3NetLocation.x);
    EXPECT_FLOAT_EQ(-1.0f, mHome.m_fDirection);
    EXPECT_FLOAT_EQ(-kL, mHome.m_v3NetLocation.x);
    EXPECT_FLOAT_EQ(kL, mAway.m_v3NetLocation.x);

    struct Case {
        const cNet* net;
        int post;
        float margin;
        float x, y;
    };
    const float m = 0.25f;
    cNet::SetNetDimensions(1.0f, 1.0f, 0.01f, 0.0f);
    // Post x is kL - 0.01 = 20.59211, mirrored for the home goal. Post y is half the width plus
    // the margin, 0.5 + 0.25 = 0.75, so a margin pushes a post away from the goal's centre.
    const Case plain[] = {{&mAway, 1, m, 20.59211f, 0.5f + m}, {&mAway, 0, m, 20.59211f, -0.5f - m},
                          {&mHome, 1, m, -20.59211f, 0.5f + m}, {&mHome, 0, 0.0f, -20.59211f, -0.5f}};
    for (const Case& c : plain) {
        zkVector3 out;
        c.net->GetPostLocation(out, c.post, c.margin);
        EXPECT_NEAR(c.x, out.x, 1e-5f) << c.net->m_nIndex << "/" << c.post;
        EXPECT_NEAR(c.y, out.y, 1e-6f) << c.net->m_nIndex << "/" << c.post;
        EXPECT_FLOAT_EQ(0.0f, out.z);
    }
    // A wider goal whose posts stand behind the line: the offset moves them outward at both ends.
    cNet::SetNetDimensions(3.0f, 2.0f, 0.1f, 0.5f);
    EXPECT_FLOAT_EQ(3.0f, cNet::GetNetWidth());
    EXPECT_FLOAT_EQ(2.0f, cNet::GetNetHeight());
    zkVector3 out;
    mAway.GetPostLocation(out, 2, 0.0f);
    // The third dimension pulls the post towards midfield and the fourth pushes it out: -0.1 + 0.5
    // = 0.4 beyond the line.
    EXPECT_NEAR(kL + 0.4f, out.x, 1e-5f);
    EXPECT_FLOAT_EQ(1.5f, out.y);
    mHome.GetPostLocation(out, 0, 0.0f);
    EXPECT_NEAR(-kL - 0.4f, out.x, 1e-5f);
    EXPECT_FLOAT_EQ(-1.5f, out.y);

    // The stadium's call places the goals again, whatever it passes.
    mAway.m_v3NetLocation.Set(0.0f, 0.0f, 0.0f);
    // The away goal was just moved to the origin, so finding it at kL again proves that this call
    // rewrote its position.
    cField::SetFieldDimensions(1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(kL, mAway.m_v3NetLocation.x);
    EXPECT_FLOAT_EQ(kL, cField::mv3FieldPosition.x);
}

} // namespace
