// Head tracking: the constraint and limits on the desired angles, the side the head keeps while the object passes
// behind, a negative tilt limit, the spring back, and turning the head node.
#include "global/src/ai/cHeadTrack.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/CharacterTestData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kHeadHeight = 1.6f;

// The head at (0, 0, 1.6), unturned: an object's head-space direction is its world direction from there. The
// spin of an object is its angle in the y-z plane from +y toward +z.
zkMatrix4 Head()
{
    zkMatrix4 m;
    m.SetIdentity();
    m.SetTranslation(zkVector3{{{0.0f, 0.0f, kHeadHeight}}});
    return m;
}

// An object 5 m from the head at spin `spin` (16-bit units).
zkVector3 AtSpin(float spin)
{
    const float a = spin * ZK_ANGLE_TO_RADIANS;
    return {{{0.0f, 5.0f * std::cos(a), kHeadHeight + 5.0f * std::sin(a)}}};
}

TEST(cHeadTrackUpdate, DesiredAnglesByConstraintLimitsAndSide)
{
    const int spinMax = 8000;
    const int tiltMax = 3000;
    const u16 constraint = 20000;
    const struct {
        const char* what;
        zkVector3 object;
        float previousSpin;
        float wantSpin, wantTilt;
    } cases[] = {
        {"ahead, within the limits", AtSpin(2000), 0, 2000, 0},
        {"to the side: the spin limit", AtSpin(12000), 0, spinMax, 0},
        {"the other side", AtSpin(-12000), 0, -spinMax, 0},
        {"behind at ground height: not tracked", {{{0.0f, -5.0f, 1.0f}}}, 500, 0, 0},
        {"behind but higher than 1.5: tracked within the limit", AtSpin(30000), 0, spinMax, 0},
        // Dead zone (20000 - 8000) x 3 / 4 = 9000: past 17000 the head keeps the side it was on.
        {"passing behind: keeps its side", AtSpin(30000), -spinMax, -spinMax, 0},
        {"back within limit plus dead zone: changes side", AtSpin(16000), -spinMax, spinMax, 0},
    };
    for (const auto& c : cases) {
        cHeadTrack track;
        track.m_v3OOI = c.object;
        track.m_fDesiredHeadSpin = c.previousSpin;
        track.Update(Head(), 20.0f, constraint, spinMax, tiltMax, 200.0f);
        EXPECT_NEAR(c.wantSpin, track.m_fDesiredHeadSpin, 1.0f) << c.what;
        EXPECT_NEAR(c.wantTilt, track.m_fDesiredHeadTilt, 1.0f) << c.what;
    }
}

TEST(cHeadTrackUpdate, TiltIsHalvedAndOnlyCappedFromAbove)
{
    // An object 45 degrees off the head's y axis toward -x: t = 16384 - acos(-v.x) = 8192, halved.
    const float r = std::sqrt(0.5f);
    const struct {
        const char* what;
        float x;
        int tiltMax;
        float want;
    } cases[] = {
        {"half the tilt", -r, 6000, 4096},
        {"capped from above", -r, 3000, 3000},
        {"no lower cap", r, 3000, -4096},
        {"a negative limit always looks down that much", 0.0f, -2000, -2000},
    };
    for (const auto& c : cases) {
        cHeadTrack track;
        track.m_v3OOI = {{{c.x, c.x == 0.0f ? 1.0f : r, kHeadHeight}}};
        track.Update(Head(), 20.0f, 32768, 8000, c.tiltMax, 200.0f);
        EXPECT_NEAR(c.want, track.m_fDesiredHeadTilt, 2.0f) << c.what;
    }
}

TEST(cHeadTrackUpdate, AHeadNoLongerTrackingEasesBackByTheSpring)
{
    cHeadTrack track;
    track.m_bTrackOOI = false;
    track.m_fHeadSpin = 8000.0f;
    track.m_fDesiredHeadSpin = 8000.0f;
    // S 200, T 20: w 0.01, x 0.2, e = 1 / (1 + 0.2 + 0.0192 + 0.00188); k = 0.01 x 8000 x 20 = 1600.
    const float e = 1.0f / (1.0f + 0.2f + 0.0192f + 0.00188f);
    track.Update(Head(), 20.0f, 32768, 8000, 3000, 200.0f);
    EXPECT_EQ(0.0f, track.m_fDesiredHeadSpin);
    EXPECT_NEAR(9600.0f * e, track.m_fHeadSpin, 0.05f);
    EXPECT_NEAR(-16.0f * e, track.m_fHeadSpinSeekVel, 1e-3f);
    float previous = track.m_fHeadSpin;
    for (int i = 0; i < 200; ++i) {
        track.Update(Head(), 20.0f, 32768, 8000, 3000, 200.0f);
        EXPECT_LE(track.m_fHeadSpin, previous + 1e-3f);
        previous = track.m_fHeadSpin;
    }
    EXPECT_NEAR(0.0f, track.m_fHeadSpin, 1.0f);
}

TEST(CalcHeadTrackMatrix, TurnsTheNodeBeforeItsParentTransform)
{
    character_test::BoundSkeleton skeleton;
    cPoseAccumulator acc(skeleton.skeleton, false, true);
    zkMatrix4* head = acc.GetNodeMatrix(character_test::kHead);
    head->SetIdentity();
    head->SetTranslation(zkVector3{{{1.0f, 2.0f, 3.0f}}});
    // A quarter spin about the head's own x axis takes its y axis to z; the place stays.
    CalcHeadTrackMatrix(16384, 0, &acc, character_test::kHead);
    EXPECT_NEAR(1.0f, head->m11, 1e-6f);
    EXPECT_NEAR(1.0f, std::fabs(head->m23), 1e-6f);
    EXPECT_NEAR(0.0f, head->m22, 1e-6f);
    EXPECT_NEAR(2.0f, head->m42, 1e-6f);
    // Then a quarter tilt about z takes x to y.
    head->SetIdentity();
    CalcHeadTrackMatrix(0, 16384, &acc, character_test::kHead);
    EXPECT_NEAR(1.0f, std::fabs(head->m12), 1e-6f);
    EXPECT_NEAR(0.0f, head->m11, 1e-6f);

    zkCapturePrints prints;
    CalcHeadTrackMatrix(0, 0, &acc, character_test::kNumBones);
    EXPECT_NE(std::string::npos, prints.Take().find("Error: head tracking has no node"));
}

} // namespace
