/*
 * Checks the matrix, quaternion and polar helpers against values that follow from plain
 * trigonometry. The helpers write to an output passed by reference, and several tests pass one
 * object as both input and output, so a helper must not overwrite what it has yet to read. Polar
 * angles are 16-bit, with 0x10000 to a full turn, while the axis-angle and Euler helpers take
 * radians. Tolerances follow the precision of each path, and exact comparison is kept for results
 * that must carry no rounding.
 */
#include "engine/global/src/math/math.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(zkInvertRotTransMatrix, TimesOriginalIsIdentity) {
    // The input is a pure rotation plus a translation, the one kind of matrix this inverse is
    // tested for.
    zkMatrix4 m;
    zkMakeRotationMatrixEulerAngles(m, 0.4f, -1.2f, 2.5f);
    m.SetTranslation({3.0f, -7.0f, 11.0f});
    zkMatrix4 inv;
    zkInvertRotTransMatrix(inv, m);
    zkMatrix4 product;
    zkMultMatrices(product, m, inv);
    zkMatrix4 identity;
    identity.SetIdentity();
    for (s32 i = 0; i < 16; ++i)
        EXPECT_NEAR(identity.e[i], product.e[i], 2e-6f) << i;
    EXPECT_EQ(0.0f, inv.m14);
    EXPECT_EQ(1.0f, inv.m44);

    // In place gives the same.
    zkMatrix4 self = m;
    // Compared exactly with the separate-output result, so working in place must not change a
    // single element.
    zkInvertRotTransMatrix(self, self);
    for (s32 i = 0; i < 16; ++i)
        EXPECT_EQ(inv.e[i], self.e[i]) << i;
}

TEST(zkQuatNormalize, UnitLengthAndZeroKept) {
    // The length is 5, so normalising gives 3/5 = 0.6 and 4/5 = 0.8.
    zkQuaternion q = {0.0f, 3.0f, 0.0f, 4.0f};
    zkQuatNormalize(q, q);
    EXPECT_NEAR(0.6f, q.y, 1e-6f);
    EXPECT_NEAR(0.8f, q.w, 1e-6f);

    const zkQuaternion zero = {0, 0, 0, 0};
    // Starts at ones, so the zeros below must really have been written. A zero input gives zeros
    // instead of a division by zero.
    zkQuaternion out = {1, 1, 1, 1};
    zkQuatNormalize(out, zero);
    for (f32 v : out.e)
        EXPECT_EQ(0.0f, v);
    zkQuatInverse(out, zero);
    for (f32 v : out.e)
        EXPECT_EQ(0.0f, v);

    zkQuaternion inv;
    // The inverse is also brought to unit length: y is -3/5. Dividing by the squared length 25, as
    // for a general quaternion inverse, would give -0.12.
    zkQuatInverse(inv, {0.0f, 3.0f, 0.0f, 4.0f});
    EXPECT_NEAR(-0.6f, inv.y, 1e-6f);
    EXPECT_NEAR(0.8f, inv.w, 1e-6f);
}

TEST(zkMakeQuat, AxisAngle) {
    zkQuaternion q;
    zkMakeQuat(q, {0.0f, 0.0f, 1.0f}, 3.1415927f); // half turn: half angle 0x4000
    EXPECT_EQ(0.0f, q.x);
    // The sine used here comes out slightly above 1 at a quarter turn, so the result is not
    // exactly of unit length.
    EXPECT_FLOAT_EQ(1.0000036f, q.z);
    EXPECT_NEAR(0.0f, q.w, 1e-6f);
    zkMakeQuat(q, {1.0f, 0.0f, 0.0f}, -1.0f); // negative angles wrap through the 16-bit conversion
    // The half angle is quantised to 16-bit units (about 1e-4 radians).
    EXPECT_NEAR(std::sin(-0.5f), q.x, 1e-4f);
    EXPECT_NEAR(std::cos(-0.5f), q.w, 1e-4f);
}

TEST(zkQuatSlerp, EqualAndOppositeEnds) {
    const zkQuaternion p = {0.1f, 0.2f, 0.3f, 0.927362f};
    // Negating all four parts gives the same rotation with a dot product of -1, so the blend must
    // stay on `p` even at t = 1.
    const zkQuaternion minusP = {-p.x, -p.y, -p.z, -p.w};
    for (f32 t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        zkQuaternion same, opposite;
        zkQuatSlerp(same, p, p, t);
        zkQuatSlerp(opposite, p, minusP, t);
        for (s32 n = 0; n < 4; ++n) {
            EXPECT_NEAR(p.e[n], same.e[n], 1e-6f) << t;
            EXPECT_NEAR(p.e[n], opposite.e[n], 1e-6f) << t;
        }
    }
}

TEST(zkQuatSlerp, BlendsAlongTheArc) {
    // From identity to a quarter turn about z: halfway is an eighth turn.
    const f32 h = std::sqrt(0.5f);
    const zkQuaternion p = {0, 0, 0, 1}, q = {0, 0, h, h};
    zkQuaternion out = p;
    zkQuatSlerp(out, out, q, 0.5f); // aliased with p
    // A quarter turn has a half angle of pi/4, so halfway from the identity the half angle is
    // pi/8.
    EXPECT_NEAR(std::sin(3.1415927f / 8), out.z, 1e-6f);
    EXPECT_NEAR(std::cos(3.1415927f / 8), out.w, 1e-6f);
    // Against -q the shorter arc gives the same rotation.
    zkQuaternion viaNegative;
    zkQuatSlerp(viaNegative, p, {0, 0, -h, -h}, 0.5f);
    EXPECT_NEAR(out.z, viaNegative.z, 1e-6f);
    EXPECT_NEAR(out.w, viaNegative.w, 1e-6f);
}

TEST(zkQuatNLerp, NormalisedBlendAndZeroDot) {
    const f32 h = std::sqrt(0.5f);
    const zkQuaternion p = {0, 0, 0, 1}, q = {0, 0, h, h};
    zkQuaternion out;
    zkQuatNLerp(out, p, q, 0.5f);
    EXPECT_NEAR(1.0f, zkQuatDot(out, out), 1e-6f);
    EXPECT_NEAR(std::sin(3.1415927f / 8), out.z, 1e-6f);
    // A dot product of exactly 0 blends towards -q.
    const zkQuaternion r = {0, 0, 1, 0};
    // Halfway to the negated `r` is (0, 0, -0.5, 0.5), which normalises to -0.7071 and 0.7071.
    zkQuatNLerp(out, p, r, 0.5f);
    EXPECT_NEAR(-h, out.z, 1e-6f);
    EXPECT_NEAR(h, out.w, 1e-6f);
}

TEST(zkPolar, ConversionsInTheGroundPlane) {
    zkPolar p;
    zkCartesianToPolar(p, 0.0f, 0.0f);
    EXPECT_EQ(0.0f, p.r);
    EXPECT_EQ(49152, p.a); // the arc tangent's vertical case

    zkCartesianToPolar(p, zkVector3{0.0f, 2.0f, 99.0f});
    EXPECT_FLOAT_EQ(2.0f, p.r);
    // 16384 is a quarter of 65536, the direction of +y. The z of 99 must not enter the radius,
    // which stays 2.
    EXPECT_EQ(16384, p.a);
    zkCartesianToPolar(p, -3.0f, -4.0f);
    EXPECT_FLOAT_EQ(5.0f, p.r);
    // The arc tangent gives about -2.214, and adding a full turn makes it 4.069. One angle unit is
    // 2 pi / 65536, about 9.58738e-05 radians, so the tolerance allows roughly 31 units.
    EXPECT_NEAR(std::atan2(-4.0, -3.0) + 2 * 3.14159265358979, p.a * 9.58738e-05, 3e-3);

    zkVector3 v = {0.0f, 0.0f, 7.0f};
    // 0x8000 is half a turn, so radius 2 gives (-2, 0), and z keeps its 7.
    zkPolarToCartesian(v, {0x8000, 2.0f});
    EXPECT_NEAR(-2.0f, v.x, 1e-6f);
    EXPECT_NEAR(0.0f, v.y, 1e-6f);
    EXPECT_EQ(7.0f, v.z);
    // Adds to the vector instead of replacing it: a quarter turn with radius 1 is (0, 1), which
    // takes (-2, 0) to (-2, 1).
    zkAddPolarToCartesian(v, {0x4000, 1.0f});
    EXPECT_NEAR(-2.0f, v.x, 1e-6f);
    EXPECT_NEAR(1.0f, v.y, 1e-6f);
    EXPECT_EQ(7.0f, v.z);
    f32 x = 0, y = 0;
    zkPolarToCartesian(x, y, 0, 3.0f);
    EXPECT_NEAR(3.0f, x, 1e-6f);
    EXPECT_EQ(0.0f, y);
}
