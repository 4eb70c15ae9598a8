// AI helpers: intercept times, the marking assignment, the fast exponential, ramps, fuzzy comparisons and dice,
// angles, and the geometry of the field, frames and planes.
#include "global/src/ai/AIUtil.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/cField.h"
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pins down the AI helpers with inputs small enough to work out by hand. Several tests run a table
// of cases through one helper and stream the case into the failure message, so a broken row names
// itself. Some helpers are checked against each other: FieldLocToAILoc with AILocToFieldLoc,
// GetWorldPoint with GetLocalPoint, and RandomChance with GenerateFilteredRandom and FGREATER, so
// a change to one of them shows up in its partner's test. Angles are 16-bit, 65536 units to the
// turn, and wrap. The random test depends on shared generator state, which it seeds and resets
// itself.
TEST(CalcInterceptXY, RootsByCase)
{
    // A time t solves: the distance from the player to ball + velocity * t equals speed * t +
    // reach. For the ball coming past, 10 - 10t equals 5t at 2/3 and -5t at 2, hence two answers.
    // At equal speeds the squared terms cancel and one linear root is left: 10 - 5t = 5t at 1.
    // With reach 1 the still ball at 10 takes (10 - 1) / 5 = 1.8.
    struct Case {
        const char* what;
        zkVector3 player;
        float speed, reach;
        zkVector3 ball, velocity;
        std::vector<float> times;
    } cases[] = {
        {"within reach", V(0, 0), 5, 1, V(0.6f, 0.8f, 9), V(100, 0), {0.0f}},
        {"still ball", V(1, 1), 5, 0, V(11, 1), V(0, 0), {2.0f}},
        {"still ball, reach shortens the run", V(0, 0), 5, 1, V(10, 0), V(0, 0), {1.8f}},
        {"ball running away faster", V(0, 0), 5, 0, V(10, 0), V(10, 0), {}},
        {"faster ball coming past: later time first", V(0, 0), 5, 0, V(10, 0), V(-10, 0), {2.0f, 2.0f / 3.0f}},
        {"ball as fast as the player, coming", V(0, 0), 5, 0, V(10, 0), V(-5, 0), {1.0f}},
        {"height is ignored", V(0, 0, 3), 5, 0, V(0, 10, -2), V(0, 0, 50), {2.0f}},
    };
    for (const Case& c : cases) {
        int found = -1;
        // No expected time is negative, so an entry that was counted but not written shows up as
        // -1.
        float times[2] = {-1.0f, -1.0f};
        CalcInterceptXY(c.player, c.speed, c.reach, c.ball, c.velocity, found, times);
        // The count has to match before the loop, which indexes both arrays by it.
        ASSERT_EQ(static_cast<int>(c.times.size()), found) << c.what;
        for (int i = 0; i < found; ++i)
            EXPECT_NEAR(c.times[i], times[i], 1e-5f) << c.what << " #" << i;
    }
}

TEST(SortToMinOrMaxTotalSum, PicksTheBestAssignmentNotTheGreedyOne)
{
    // dest[row] is the column given to that row, each column used once. The minimum is 2 + 6 + 1 +
    // 4 = 13; taking the cheapest free column row by row would give 2 + 3 + 5 + 4 = 14. The
    // maximum is 9 + 7 + 8 + 9 = 33.
    const float m[4][4] = {{9, 2, 7, 8}, {6, 4, 3, 7}, {5, 8, 1, 8}, {7, 6, 9, 4}};
    u32 dest[4] = {};
    SortToMinOrMaxTotalSum(dest, m, true);
    EXPECT_EQ((std::vector<u32>{1, 0, 2, 3}), std::vector<u32>(dest, dest + 4));
    SortToMinOrMaxTotalSum(dest, m, false);
    EXPECT_EQ((std::vector<u32>{0, 3, 1, 2}), std::vector<u32>(dest, dest + 4));

    // Every assignment totals 4 here, so none beats the first one tried. The 9s in d prove that
    // the first one is still written out, for both directions.
    const float flat[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    for (bool minimise : {true, false}) {
        u32 d[4] = {9, 9, 9, 9};
        SortToMinOrMaxTotalSum(d, flat, minimise);
        EXPECT_EQ((std::vector<u32>{0, 1, 2, 3}), std::vector<u32>(d, d + 4)) << minimise;
    }
    // Two permutations share the best total: the lexicographically first one stands.
    const float tie[4][4] = {{5, 5, 0, 0}, {5, 5, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    SortToMinOrMaxTotalSum(dest, tie, false);
    EXPECT_EQ((std::vector<u32>{0, 1, 2, 3}), std::vector<u32>(dest, dest + 4));
    // Four assignments reach the lowest total of 4: rows 0 and 1 share columns 2 and 3 in either
    // order, and rows 2 and 3 share columns 0 and 1.
    const float lowTie[4][4] = {{9, 9, 1, 1}, {9, 9, 1, 1}, {1, 1, 9, 9}, {1, 1, 9, 9}};
    SortToMinOrMaxTotalSum(dest, lowTie, true);
    EXPECT_EQ((std::vector<u32>{2, 3, 0, 1}), std::vector<u32>(dest, dest + 4));
}

TEST(Exp, FollowsTheExponentialForNonPositiveArguments)
{
    // The ratio is compared, not the difference: exp(-8) is about 0.0003, so an absolute tolerance
    // of 1e-4 would accept an error of almost a third there.
    for (float k : {0.0f, -0.1f, -0.5f, -1.0f, -2.0f, -4.0f, -8.0f})
        EXPECT_NEAR(1.0f, Exp(k) / std::exp(k), 1e-4f) << k;
    EXPECT_FLOAT_EQ(1.0f, Exp(0.0f));
}

TEST(NormalizeVal, RampsAndBounds)
{
    // An empty range gives 1 whatever the value, unlike InterpolateRangeClamped below, which then
    // returns its start value.
    EXPECT_FLOAT_EQ(1.0f, NormalizeVal(-7.0f, 4.0f, 4.0f));
    // The bounds may run downwards: from 2.5 to 0.5, the value 1.5 gives (1.5 - 2.5) / (0.5 - 2.5)
    // = 0.5, and 3 gives -0.25, clamped to 0.
    EXPECT_FLOAT_EQ(0.0f, NormalizeVal(3.0f, 2.5f, 0.5f));
    EXPECT_FLOAT_EQ(0.5f, NormalizeVal(1.5f, 2.5f, 0.5f));
    EXPECT_FLOAT_EQ(1.0f, NormalizeVal(9.0f, zkVector2{{{0.0f, 2.0f}}}));
    // NaN comes out as 0, so it does not spread into whatever is computed from the ramp.
    EXPECT_FLOAT_EQ(0.0f, NormalizeVal(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f));

    EXPECT_FLOAT_EQ(2.0f, InterpolateRangeClamped(2, 15, 1, 4, 0));
    EXPECT_FLOAT_EQ(15.0f, InterpolateRangeClamped(2, 15, 1, 4, 10));
    EXPECT_FLOAT_EQ(15.0f, InterpolateRangeClamped(2, 15, 4, 1, 0)); // reversed range: clamped to 1, its end
    EXPECT_FLOAT_EQ(2.0f, InterpolateRangeClamped(2, 15, 3, 3, 7));  // an empty range gives the start
    // The overload takes the output range first and then the input range: 10 is halfway from 5 to
    // 15, so the result is halfway from 22 to 28.
    EXPECT_FLOAT_EQ(25.0f, InterpolateRangeClamped(zkVector2{{{22, 28}}}, zkVector2{{{5, 15}}}, 10.0f));
    EXPECT_FLOAT_EQ(2.5f, Interpolate(2.0f, 4.0f, 0.25f));
}

TEST(FGREATER, BandNarrowsNearTheEnds)
{
    // The result is a degree of truth from 0 to 1, the lead divided by a band. A lead of 0.1 is
    // divided by 0.3 here but by 0.2 on the next line, which is all the room left above 0.8. FLESS
    // gives the same as FGREATER with its arguments swapped.
    EXPECT_NEAR(0.1f / 0.3f, FGREATER(0.3f, 0.2f), 1e-5f);
    EXPECT_NEAR(0.5f, FGREATER(0.9f, 0.8f), 1e-5f);
    EXPECT_FLOAT_EQ(1.0f, FGREATER(0.001f, 0.0f));
    EXPECT_FLOAT_EQ(0.0f, FGREATER(0.4f, 0.4f));
    EXPECT_NEAR(0.5f, FLESS(0.8f, 0.9f), 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, FLESS(0.9f, 0.8f));
}

TEST(GetClosingSpeed2D, ApproachSeparationAndCoincidence)
{
    // Positive means approaching: 1 towards the other plus 2 coming back makes 3. Heights and
    // vertical speeds are left out.
    EXPECT_FLOAT_EQ(3.0f, GetClosingSpeed2D(V(0, 0), V(1, 0), V(5, 0, 9), V(-2, 0, 40)));
    EXPECT_FLOAT_EQ(-1.0f, GetClosingSpeed2D(V(0, 0), V(0, -1), V(0, 5), V(0, 0)));
    // Points that coincide in plan have no direction between them, so the result is 0 even with 5
    // of height between them. The 3D version on the next line does count height.
    EXPECT_FLOAT_EQ(0.0f, GetClosingSpeed2D(V(1, 1, 0), V(1, 0), V(1, 1, 5), V(0, 0)));
    EXPECT_FLOAT_EQ(-40.0f, GetClosingSpeed(V(0, 0, 0), V(0, 0, 0), V(0, 0, 1), V(0, 0, 40)));
}

TEST(TestCollision, OverlapAtEitherEndOrSweptContact)
{
    EXPECT_TRUE(TestCollision(1, V(0, 0), V(10, 0), 1, V(1.5f, 0), V(50, 0)));   // start
    EXPECT_TRUE(TestCollision(1, V(0, 0), V(10, 0), 1, V(50, 0), V(11, 0)));     // end
    EXPECT_TRUE(TestCollision(0.5f, V(-10, 0), V(10, 0), 0.5f, V(0, -10), V(0, 10))); // crossing paths
    // The two are closest an eighth of the way through, at about 10.6 apart, far more than the
    // radii's sum of 1.
    EXPECT_FALSE(TestCollision(0.5f, V(-10, 0), V(10, 0), 0.5f, V(0, 5), V(0, 25)));
}

TEST(ClipPositionToSidelines, ClampsAndSaysSo)
{
    zkVector3 p = V(30, -20, 2);
    // The margin is taken off the half length 20.60211 and the half width 12.0825, each sign is
    // kept, and height is left alone.
    EXPECT_TRUE(ClipPositionToSidelines(p, 1.0f));
    EXPECT_NEAR(19.60211f, p.x, 1e-5f);
    EXPECT_NEAR(-11.0825f, p.y, 1e-5f);
    EXPECT_FLOAT_EQ(2.0f, p.z);
    // A point exactly on the limit counts as inside, so clipping twice reports a change only once.
    EXPECT_FALSE(ClipPositionToSidelines(p, 1.0f));
}

TEST(SeekDirection, TurnsTheShortWayAndSlowsInsideTheFalloff)
{
    // The gap is taken as a signed 16-bit difference: 65000 to 500 is +1036, and a step of 50000 *
    // 0.01 = 500 lands on 65500. Half a turn reads as -32768, so it goes down. In the falloff row
    // g is 1000 and the result fits k = 2000 * 2000 / 100000 = 40: 1000 - 40 / (0.02 + 0.04) is
    // 333.3, truncated to 333.
    struct Case {
        const char* what;
        u16 current, desired;
        float speed, falloff, dt;
        u16 expected;
    } cases[] = {
        {"already there", 100, 100, 1000, 0, 0.02f, 100},
        {"across the wrap, upwards", 65000, 500, 50000, 0, 0.01f, 65500},
        {"downwards", 1000, 0, 10000, 0, 0.02f, 800},
        {"step past the target gives the target", 1000, 1100, 100000, 0, 0.02f, 1100},
        {"inside the falloff: g - k / (dt + k / g)", 0, 1000, 100000, 2000, 0.02f, 333},
        {"a step truncated to 0 stays", 0, 10, 10, 0, 0.02f, 0},
        {"half a turn goes down", 0, 32768, 1000, 0, 1.0f, 64536},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SeekDirection(c.current, c.desired, c.speed, c.falloff, c.dt)) << c.what;
}

TEST(SeekSpeed, AcceleratesOrDeceleratesWithoutOvershoot)
{
    // The third argument is the acceleration and the fourth the deceleration: 10 * 0.1 adds 1
    // going up, 20 * 0.1 takes 2 going down. A step that would cross the wanted speed stops on it,
    // as 4.5 + 1 gives 5.
    EXPECT_FLOAT_EQ(1.0f, SeekSpeed(0.0f, 5.0f, 10.0f, 20.0f, 0.1f));
    EXPECT_FLOAT_EQ(5.0f, SeekSpeed(4.5f, 5.0f, 10.0f, 20.0f, 0.1f));
    EXPECT_FLOAT_EQ(3.0f, SeekSpeed(5.0f, 0.0f, 10.0f, 20.0f, 0.1f));
    EXPECT_FLOAT_EQ(0.0f, SeekSpeed(1.0f, 0.0f, 10.0f, 20.0f, 0.1f));
}

TEST(FieldLocToAILoc, NormalisesAndMirrorsTheAwaySide)
{
    // AI space runs from 0 at the own goal line to 4 at the other, and from -1 to 1 across. A
    // field x of 10.301055 is half the half length, so home gets 3; away gets 4 - 3 = 1 with y
    // negated. Points off the field are clamped.
    struct Case {
        zkVector3 field;
        eTeamSide side;
        float x, y;
    } cases[] = {
        {V(-20.60211f, -12.0825f, 3), HOME, 0.0f, -1.0f}, {V(20.60211f, 12.0825f), HOME, 4.0f, 1.0f},
        {V(0, 0), HOME, 2.0f, 0.0f},   {V(10.301055f, 6.04125f), HOME, 3.0f, 0.5f},
        {V(10.301055f, 6.04125f), AWAY, 1.0f, -0.5f}, {V(-40, 40), HOME, 0.0f, 1.0f},
        {V(-40, 40), AWAY, 4.0f, -1.0f},
    };
    for (const Case& c : cases) {
        zkVector3 out = V(9, 9, 9);
        FieldLocToAILoc(out, c.field, c.side);
        EXPECT_NEAR(c.x, out.x, 1e-5f) << c.field.x << ", " << c.field.y << " side " << c.side;
        EXPECT_NEAR(c.y, out.y, 1e-5f) << c.field.x << ", " << c.field.y << " side " << c.side;
        EXPECT_EQ(0.0f, out.z);
    }
}

TEST(GetRotationBetweenVectors, TurnsOneDirectionOntoTheOther)
{
    // The third and fourth pairs are opposite: their cross product is zero, so a turning axis has
    // to be chosen some other way. The last pair already agrees and needs no turn.
    const zkVector3 pairs[][2] = {
        {V(1, 0, 0), V(0, 3, 0)},   {V(1, 2, 3), V(-2, 0.5f, 1)}, {V(0, 0, 2), V(0, 0, -1)},
        {V(1, 1, 0), V(-2, -2, 0)}, {V(4, 0, 0), V(1, 0, 0)},
    };
    for (const auto& p : pairs) {
        zkQuaternion q;
        GetRotationBetweenVectors(q, p[0], p[1]);
        EXPECT_NEAR(1.0f, q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1e-5f);
        zkVector3 out;
        RotateVector(out, p[0], q);
        // Same direction as the target, same length as the source.
        const float la = std::sqrt(p[0].x * p[0].x + p[0].y * p[0].y + p[0].z * p[0].z);
        const float lb = std::sqrt(p[1].x * p[1].x + p[1].y * p[1].y + p[1].z * p[1].z);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[1].e[i] / lb * la, out.e[i], 1e-4f) << p[0].x << p[0].y << p[0].z << " axis " << i;
    }
    zkQuaternion q;
    // A zero vector has no direction; the result is then the identity rotation instead of a
    // division by zero.
    GetRotationBetweenVectors(q, V(0, 0, 0), V(1, 0, 0));
    EXPECT_EQ(1.0f, q.w);
}

TEST(GetWorldPoint, TurnsTheLocalPointAndKeepsItsHeight)
{
    zkVector3 out;
    // A quarter turn takes (1, 0) to (0, 1), and the origin's x and y are added. The origin's
    // height 7 is ignored.
    GetWorldPoint(out, V(1, 0, 0.5f), V(10, 20, 7), 0x4000);
    EXPECT_NEAR(10.0f, out.x, 1e-5f);
    EXPECT_NEAR(21.0f, out.y, 1e-5f);
    EXPECT_EQ(0.5f, out.z);
    zkVector3 inPlace = V(2, 0, 1);
    // The output may be the same object as both inputs, so the inputs have to be read before
    // anything is written: (2, 0) turned by half is (-2, 0), plus 2 gives 0.
    GetWorldPoint(inPlace, inPlace, inPlace, 0x8000);
    EXPECT_NEAR(0.0f, inPlace.x, 1e-5f);
    EXPECT_EQ(1.0f, inPlace.z);
}

TEST(MakePerpendicularPlane, NormalisesTheNormalAndOffsetsTheDistance)
{
    zkVector4 plane;
    // The normal's length of 2 is divided out, so w is the point's distance along it, 1, plus the
    // offset 0.5. With a zero normal only the offset remains.
    MakePerpendicularPlane(V(3, 1, 0), V(0, 2, 0), plane, 0.5f);
    EXPECT_EQ(0.0f, plane.x);
    EXPECT_EQ(1.0f, plane.y);
    EXPECT_FLOAT_EQ(1.5f, plane.w);
    MakePerpendicularPlane(V(3, 1, 0), V(0, 0, 0), plane, 0.5f);
    EXPECT_EQ(0.5f, plane.w);
}

TEST(AILocToFieldLoc, InvertsFieldLocToAILocAndClamps)
{
    for (eTeamSide side : {HOME, AWAY}) {
        for (const zkVector3& field : {V(-20.60211f, -12.0825f), V(0, 0), V(10.301055f, 6.04125f), V(-3, 7)}) {
            // back starts at 9s, so the checks also show that all three coordinates are written, z
            // as 0.
            zkVector3 ai, back = V(9, 9, 9);
            FieldLocToAILoc(ai, field, side);
            AILocToFieldLoc(back, ai, side);
            EXPECT_NEAR(field.x, back.x, 1e-4f) << side;
            EXPECT_NEAR(field.y, back.y, 1e-4f) << side;
            EXPECT_EQ(0.0f, back.z);
        }
    }
    zkVector3 out;
    AILocToFieldLoc(out, V(2, 0), HOME); // the centre spot, exactly
    EXPECT_EQ(0.0f, out.x);
    EXPECT_EQ(0.0f, out.y);
    AILocToFieldLoc(out, V(-9999.9f, -9999.9f), HOME); // a missing coordinate: the own goal line and sideline
    EXPECT_FLOAT_EQ(-20.60211f, out.x);
    EXPECT_FLOAT_EQ(-12.0825f, out.y);
    AILocToFieldLoc(out, V(1, 0.5f), AWAY); // the away side's AI space runs the other way
    EXPECT_NEAR(10.301055f, out.x, 1e-4f);
    EXPECT_NEAR(-6.04125f, out.y, 1e-4f);
}

TEST(AIAngleOf, EightDirectionsAndTheOrigin)
{
    // The table arc tangent is exact on the axes and within a few units on the diagonals.
    const struct {
        float dx, dy;
        s32 angle;
    } cases[] = {{1, 0, 0},          {1, 1, 0x2000},  {0, 1, 0x4000},  {-1, 1, 0x6000},
                 {-1, 0, 0x8000},    {-1, -1, 0xA000}, {0, -1, 0xC000}, {1, -1, 0xE000}};
    for (const auto& c : cases) {
        // Scaling both parts by 3 shows that only the direction counts.
        const s32 got = AIAngleOf(c.dx * 3.0f, c.dy * 3.0f);
        if (c.dx == 0.0f || c.dy == 0.0f)
            EXPECT_EQ(c.angle, got) << c.dx << ", " << c.dy;
        else
            EXPECT_LE(std::abs(AIAngleDelta(static_cast<u16>(got), static_cast<u16>(c.angle))), 8)
                << c.dx << ", " << c.dy << " gave " << got;
    }
    EXPECT_EQ(0xC000, AIAngleOf(0.0f, 0.0f)) << "no direction: callers guard it";
    EXPECT_EQ(1036, AIAngleDelta(500, 65000));
    EXPECT_EQ(-1036, AIAngleDelta(65000, 500));
    EXPECT_EQ(-32768, AIAngleDelta(0x8000, 0));
    EXPECT_EQ(32768, std::abs(AIAngleDelta(0, 0x8000))) << "half a turn keeps its size";
}

TEST(GetClosestPointOnSidelines, NearestBoundaryWithTheGoalLineWinningATie)
{
    const float X = cField::GetGoalLineX(1u);
    const float Y = cField::GetSidelineY(1u);
    const struct {
        zkVector3 p;
        zkVector3 want;
    } cases[] = {
        {V(X - 2.0f, Y - 2.0f, 5), V(X, Y - 2.0f)},       // as near to both: the goal line
        {V(-(X - 2.0f), -(Y - 2.0f)), V(-X, -(Y - 2.0f))}, // the same in the other corner
        {V(3, -(Y - 1.0f), 2), V(3, -Y)},                   // a sideline
        {V(-(X - 0.5f), 4), V(-X, 4)},                      // the home goal line
        {V(0, 0), V(0, Y)},                                 // the centre: nearer a sideline; y 0 counts as +
    };
    // The comparison is exact: one coordinate must be the boundary itself, the other the point's
    // own, and z is cleared.
    for (const auto& c : cases) {
        const zkVector3 got = GetClosestPointOnSidelines(c.p);
        EXPECT_EQ(c.want.x, got.x) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(c.want.y, got.y) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(0.0f, got.z);
    }
    EXPECT_EQ(1.0f, AIsgn(0.0f));
    EXPECT_EQ(-1.0f, AIsgn(-0.5f));
}

TEST(GetClosestPointOnLineABFromPointC, ProjectsOrGivesTheEndExactly)
{
    // These ends are not round binary numbers, so an end computed as a + t * (b - a) could miss by
    // a rounding. Outside the segment the end itself must be returned.
    const zkVector3 a = V(1.1f, 2.3f, 0.7f), b = V(5.3f, -1.9f, 0.7f);
    const zkVector3 behindA = GetClosestPointOnLineABFromPointC(a, b, V(-3, 4, 0));
    EXPECT_TRUE(behindA.x == a.x && behindA.y == a.y && behindA.z == a.z);
    const zkVector3 pastB = GetClosestPointOnLineABFromPointC(a, b, V(9, -4, 2));
    EXPECT_TRUE(pastB.x == b.x && pastB.y == b.y && pastB.z == b.z);
    const zkVector3 mid = GetClosestPointOnLineABFromPointC(V(0, 0), V(10, 0), V(4, 3, 1));
    EXPECT_FLOAT_EQ(4.0f, mid.x);
    EXPECT_FLOAT_EQ(0.0f, mid.y);
    // A segment of no length gives its one point, without dividing by its squared length of 0.
    const zkVector3 same = GetClosestPointOnLineABFromPointC(a, a, V(0, 0));
    EXPECT_EQ(a.x, same.x);
}

TEST(IsPointInCone, RayBetweenThePlanePointsOnTheirSide)
{
    // The edges have slopes of 0.3 and -0.3, so at x = 2 the cone lies strictly between y = -0.6
    // and 0.6.
    const zkVector3 pivot = V(0, 0), p1 = V(10, 3), p2 = V(10, -3);
    const struct {
        zkVector3 point;
        bool in;
    } cases[] = {
        {V(2, 0), true},     // straight between them
        {V(2, 0.5f), true},  // still between
        {V(2, 1.0f), false}, // the ray passes above p1
        {V(-2, 0), false},   // pointing away: not nearer to p1 than the pivot
        {V(2, 0.6f), false}, // on the line through p1: not strictly between
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.in, IsPointInCone(c.point, pivot, p1, p2)) << c.point.x << ", " << c.point.y;
}

TEST(GetLocalPoint, UndoesGetWorldPoint)
{
    const zkVector3 origin = V(4, -2, 1);
    // Height passes through both ways untouched: the origin's z of 1 is neither added nor
    // subtracted.
    for (u16 a : {u16{0}, u16{0x4000}, u16{12345}, u16{0xC000}}) {
        zkVector3 world, local;
        GetWorldPoint(world, V(1.5f, -0.5f, 2), origin, a);
        GetLocalPoint(local, world, origin, a);
        EXPECT_NEAR(1.5f, local.x, 1e-4f) << a;
        EXPECT_NEAR(-0.5f, local.y, 1e-4f) << a;
        EXPECT_EQ(2.0f, local.z);
    }
    zkVector3 ahead;
    GetLocalPoint(ahead, V(4, 1, 0), origin, 0x4000); // facing +y, 3 ahead
    EXPECT_NEAR(3.0f, ahead.x, 1e-5f);
    EXPECT_NEAR(0.0f, ahead.y, 1e-5f);

    zkVector4 plane;
    // This overload takes the normal as an angle; 0x4000 is +y, so the plane is the one
    // MakePerpendicularPlane built from (0, 2, 0) above.
    MakePerpendicularPlane(V(3, 1, 0), u16{0x4000}, plane, 0.5f);
    EXPECT_NEAR(0.0f, plane.x, 1e-6f);
    EXPECT_NEAR(1.0f, plane.y, 1e-6f);
    EXPECT_EQ(0.0f, plane.z);
    EXPECT_NEAR(1.5f, plane.w, 1e-6f);
}

TEST(RandomChance, SharesOneFilteredSequenceWithGenerateFilteredRandom)
{
    // Both seeds and the filter's state have to be put back, here and before the replay, for the
    // same numbers to come again.
    zkSRand(5);
    zkSetRandomSeed(5, &zkDefaultSeed);
    ResetAIRandomState();
    const float r1 = GenerateFilteredRandom();
    const float r2 = GenerateFilteredRandom();
    EXPECT_TRUE(r1 >= 0.0f && r1 <= 1.0f);
    zkSRand(5);
    zkSetRandomSeed(5, &zkDefaultSeed);
    ResetAIRandomState();
    EXPECT_FLOAT_EQ(FGREATER(0.5f, r1), RandomChance(0.5f));
    // Getting r2 next shows that RandomChance used up exactly one number of the sequence.
    EXPECT_EQ(r2, GenerateFilteredRandom());
    EXPECT_EQ(0.0f, RandomChance(0.0f)) << "nothing beats a chance of 0";
    ResetAIRandomState();
}

} // namespace
