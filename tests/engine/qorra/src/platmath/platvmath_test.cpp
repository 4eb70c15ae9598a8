/*
 * These tests pin down the matrix and vector functions by building small matrices, passing vectors
 * through them and comparing with values worked out by hand or from other products. Vectors are
 * rows that multiply from the left, so translation sits in row 4 and the left matrix of a product
 * acts first. Exact comparison is used where no rounding is expected or where two calls must agree
 * bit for bit; results of trigonometry and of the inverse get a tolerance. Several tests pass an
 * operand as the output too, since callers may work in place.
 */
#include "engine/qorra/src/platmath/platvmath.h"

#include <gtest/gtest.h>

namespace {

// A failure names the element by row and column, both from 1: index 6 prints as 23, which is m23.
void ExpectMatrixNear(const zkMatrix4& want, const zkMatrix4& got, f32 tolerance) {
    for (s32 i = 0; i < 16; ++i)
        EXPECT_NEAR(want.e[i], got.e[i], tolerance) << "element " << i / 4 + 1 << i % 4 + 1;
}

// A general (non-affine, non-symmetric) matrix with no special structure.
zkMatrix4 Sample(f32 bias) {
    // The remainder scrambles the order and the last term breaks repeats: with bias 0, elements 1
    // and 2 are 7 - 0.25 = 6.75 and 3 - 0.5 = 2.5.
    zkMatrix4 m;
    for (s32 i = 0; i < 16; ++i)
        m.e[i] = bias + static_cast<f32>((i * 7) % 11) - 0.25f * static_cast<f32>(i);
    return m;
}

} // namespace

TEST(zkMatrix4, LayoutAndSetters) {
    zkMatrix4 m;
    m.SetIdentity();
    // The column index counts from 0, so this fills m12, m22 and m32. In the flat array m32 is 2 *
    // 4 + 1 = 9.
    m.SetColumn(1, {2.0f, 3.0f, 4.0f});
    EXPECT_EQ(2.0f, m.m12);
    EXPECT_EQ(3.0f, m.e2[1][1]);
    EXPECT_EQ(4.0f, m.e[9]);
    EXPECT_EQ(0.0f, m.m42); // row 4 is left alone
    // Spoiled on purpose, to show that SetTranslation writes the 1 in m44 as well as the three
    // offsets.
    m.m44 = 0.5f;
    m.SetTranslation({5.0f, 6.0f, 7.0f});
    EXPECT_EQ(6.0f, m.e2[3][1]);
    EXPECT_EQ(1.0f, m.m44);
    const zkVector3& t = m.GetTranslation();
    EXPECT_EQ(&m.m41, &t.x); // a view into the matrix
    m.m43 = 9.0f;
    EXPECT_EQ(9.0f, t.z);

    zkVector3 v = {1.0f, 2.0f, 3.0f};
    EXPECT_EQ(2.0f, v.e[1]);
    v.Set(4.0f, 5.0f, 6.0f);
    EXPECT_EQ(6.0f, v.e[2]);
}

TEST(zkMakeRotationMatrix, AxesFollowTheRightHandRule) {
    const f32 quarter = 1.5707964f;
    const struct {
        // The pointer's type picks the zkMatrix4 overload; the rotation about z also exists for
        // zkMatrix3.
        void (*mMake)(zkMatrix4&, f32);
        zkVector3 mIn, mWant;
    } cases[] = {
        {zkMakeRotationMatrixZ, {1, 0, 0}, {0, 1, 0}},
        {zkMakeRotationMatrixX, {0, 1, 0}, {0, 0, 1}},
        {zkMakeRotationMatrixY, {0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        zkMatrix4 m;
        c.mMake(m, quarter);
        zkVector3 out;
        zkMultDirVectorMatrix(out, c.mIn, m);
        for (s32 i = 0; i < 3; ++i)
            EXPECT_NEAR(c.mWant.e[i], out.e[i], 1e-6f);
        EXPECT_EQ(1.0f, m.m44);
        EXPECT_EQ(0.0f, m.m41);
    }
    // A negative angle wraps through the 16-bit conversion: -pi/2 turns +X to -Y.
    zkMatrix4 m;
    zkMakeRotationMatrixZ(m, -quarter);
    zkVector3 out;
    zkMultDirVectorMatrix(out, {1, 0, 0}, m);
    EXPECT_NEAR(0.0f, out.x, 1e-6f);
    EXPECT_NEAR(-1.0f, out.y, 1e-6f);

    zkMatrix3 m3;
    zkMakeRotationMatrixZ(m3, quarter);
    zkVector2 v2;
    zkMultVectorMatrix(v2, {1, 0}, m3);
    EXPECT_NEAR(0.0f, v2.x, 1e-6f);
    EXPECT_NEAR(1.0f, v2.y, 1e-6f);
    EXPECT_EQ(1.0f, m3.m33);
    EXPECT_EQ(0.0f, m3.m31);
}

TEST(zkMakeRotationMatrixEulerAngles, TurnsAboutXThenYThenZ) {
    const f32 x = 0.3f, y = -1.1f, z = 2.0f;
    zkMatrix4 rx, ry, rz, want, euler;
    zkMakeRotationMatrixX(rx, x);
    zkMakeRotationMatrixY(ry, y);
    zkMakeRotationMatrixZ(rz, z);
    // With row vectors the leftmost factor acts first, so X, Y, Z order is rx * ry * rz. The
    // second product overwrites its own left operand.
    zkMultMatrices(want, rx, ry);
    zkMultMatrices(want, want, rz);
    zkMakeRotationMatrixEulerAngles(euler, x, y, z);
    ExpectMatrixNear(want, euler, 1e-6f);
}

TEST(zkMakeScaleMatrix, Diagonal) {
    zkMatrix4 m;
    zkMakeScaleMatrix(m, 2.0f, 3.0f, 4.0f);
    zkVector3 out;
    zkMultPosVectorMatrix(out, {1, 1, 1}, m);
    EXPECT_EQ(2.0f, out.x);
    EXPECT_EQ(3.0f, out.y);
    EXPECT_EQ(4.0f, out.z);
    EXPECT_EQ(1.0f, m.m44);
    EXPECT_EQ(0.0f, m.m12);
}

TEST(zkMultVectors, PositionDirectionAndAliasing) {
    zkMatrix4 m;
    zkMakeRotationMatrixZ(m, 1.5707964f);
    m.SetTranslation({10.0f, 20.0f, 30.0f});
    zkVector3 v = {1.0f, 2.0f, 3.0f};
    zkVector3 dir, pos;
    zkMultDirVectorMatrix(dir, v, m);
    zkMultPosVectorMatrix(pos, v, m);
    // The quarter turn takes (1, 2) to (-2, 1). The position also gains the translation, giving
    // (8, 21, 33), while the direction ignores row 4.
    EXPECT_NEAR(-2.0f, dir.x, 1e-6f);
    EXPECT_NEAR(1.0f, dir.y, 1e-6f);
    EXPECT_EQ(3.0f, dir.z);
    EXPECT_NEAR(8.0f, pos.x, 1e-5f);
    EXPECT_NEAR(21.0f, pos.y, 1e-5f);
    EXPECT_EQ(33.0f, pos.z);
    zkMultPosVectorMatrix(v, v, m); // in place
    EXPECT_EQ(pos.x, v.x);
    EXPECT_EQ(pos.y, v.y);
    EXPECT_EQ(pos.z, v.z);
    zkVecAdd(v, v, v);
    EXPECT_EQ(66.0f, v.z);

    zkMatrix3 m3 = {1, 2, 0, 3, 4, 0, 5, 6, 1};
    zkVector2 v2 = {1.0f, 10.0f};
    // In place, y must still see the old x: 1 * 2 + 10 * 4 + 6 = 48. With x already replaced by 36
    // it would come out as 118.
    zkMultVectorMatrix(v2, v2, m3);
    EXPECT_EQ(1 + 30 + 5, v2.x);
    EXPECT_EQ(2 + 40 + 6, v2.y);
}

TEST(zkMultMatrices, AliasedOutputsMatchSeparateOutput) {
    const zkMatrix4 a = Sample(0.5f), b = Sample(-1.0f);
    zkMatrix4 want;
    zkMultMatrices(want, a, b);
    // Element (1, 2) by hand: row 1 of a times column 2 of b.
    EXPECT_FLOAT_EQ(a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32 + a.m14 * b.m42, want.m12);

    // The output is aliased with the left operand, the right one, then both. An element written
    // too early would spoil later sums that still read it.
    zkMatrix4 first = a;
    zkMultMatrices(first, first, b);
    zkMatrix4 second = b;
    zkMultMatrices(second, a, second);
    zkMatrix4 both = a;
    zkMatrix4 square;
    zkMultMatrices(square, a, a);
    zkMultMatrices(both, both, both);
    for (s32 i = 0; i < 16; ++i) {
        EXPECT_EQ(want.e[i], first.e[i]) << i;
        EXPECT_EQ(want.e[i], second.e[i]) << i;
        EXPECT_EQ(square.e[i], both.e[i]) << i;
    }
}

TEST(zkTransposeMatrix, InPlace) {
    const zkMatrix4 a = Sample(0.0f);
    zkMatrix4 t = a;
    zkTransposeMatrix(t, t);
    for (s32 i = 0; i < 4; ++i)
        for (s32 j = 0; j < 4; ++j)
            EXPECT_EQ(a.e2[i][j], t.e2[j][i]);
}

TEST(zkInvertMatrix, GeneralInverseTimesOriginalIsIdentity) {
    zkMatrix4 identity;
    identity.SetIdentity();
    // A zero top-left element forces a row exchange.
    zkMatrix4 m = {0, 2, 1, 0.5f, 3, -1, 2, 0, 1, 4, -2, 1, 2, 0, 1, 3};
    // Elimination without a row exchange would divide by this zero.
    zkMatrix4 inv;
    zkInvertMatrix(inv, m);
    zkMatrix4 product;
    zkMultMatrices(product, m, inv);
    ExpectMatrixNear(identity, product, 1e-5f);

    zkMatrix4 self = m;
    zkInvertMatrix(self, self); // in place
    for (s32 i = 0; i < 16; ++i)
        EXPECT_EQ(inv.e[i], self.e[i]);
}

TEST(zkInvertMatrix, SingularGivesIdentity) {
    zkMatrix4 identity;
    identity.SetIdentity();
    zkMatrix4 zero = {};
    // Three of these rows are independent, so an elimination finds good pivots before it runs out,
    // whereas the zero matrix has none from the start.
    zkMatrix4 rankTwo = {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 0, 1, 0, 1, 0, 0}; // row 2 = 2 x row 1
    for (const zkMatrix4& m : {zero, rankTwo}) {
        zkMatrix4 inv;
        zkInvertMatrix(inv, m);
        for (s32 i = 0; i < 16; ++i)
            EXPECT_EQ(identity.e[i], inv.e[i]) << i;
    }
}

TEST(ConvertColour, TruncatesWithoutClamping) {
    const zkFloatColour in = {{1.0f, 0.5f, 1.5f, 0.0f}};
    zkColour out;
    ConvertColour(out, in);
    // Scaling is by 255 with the fraction dropped: 0.5 gives 127.5 and so 127, and 1.5 gives 382,
    // which is 256 + 126.
    EXPECT_EQ(255, out.c[0]);
    EXPECT_EQ(127, out.c[1]);
    EXPECT_EQ(126, out.c[2]); // 382 keeps its low 8 bits
    EXPECT_EQ(0, out.c[3]);
    zkFloatColour copy;
    copy = in;
    EXPECT_EQ(1.5f, copy.c[2]);
}
