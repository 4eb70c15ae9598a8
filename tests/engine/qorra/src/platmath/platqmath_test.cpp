#include "engine/qorra/src/platmath/platqmath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(zkMultQuat, HamiltonProductWithAliasedOutputs) {
    const zkQuaternion i = {1, 0, 0, 0}, j = {0, 1, 0, 0}, k = {0, 0, 1, 0};
    zkQuaternion r;
    zkMultQuat(r, i, j);
    EXPECT_EQ(k.x, r.x);
    EXPECT_EQ(k.y, r.y);
    EXPECT_EQ(k.z, r.z);
    EXPECT_EQ(k.w, r.w);
    zkMultQuat(r, i, i);
    EXPECT_EQ(-1.0f, r.w);

    const zkQuaternion p = {0.1f, -0.7f, 0.4f, 0.5f}, q = {-0.3f, 0.2f, 0.9f, -0.2f};
    zkQuaternion want;
    zkMultQuat(want, p, q);
    zkQuaternion first = p, second = q, both = p, square;
    zkMultQuat(first, first, q);
    zkMultQuat(second, p, second);
    zkMultQuat(square, p, p);
    zkMultQuat(both, both, both);
    for (s32 n = 0; n < 4; ++n) {
        EXPECT_EQ(want.e[n], first.e[n]);
        EXPECT_EQ(want.e[n], second.e[n]);
        EXPECT_EQ(square.e[n], both.e[n]);
    }
}

TEST(zkQuatDot, DotAndScale) {
    const zkQuaternion p = {1, 2, 3, 4}, q = {5, 6, 7, 8};
    EXPECT_EQ(70.0f, zkQuatDot(p, q));
    zkQuaternion s = p;
    zkQuatScale(s, s, 0.5f);
    EXPECT_EQ(2.0f, s.w);
    EXPECT_EQ(0.5f, s.x);
}

TEST(zkQuatToMatrix, RoundTripThroughEveryBranch) {
    // Unit quaternions whose w, x, y or z dominates select the four branches of the conversion back.
    const zkQuaternion cases[] = {
        {0.1f, 0.2f, 0.3f, 0.927362f},  // w largest: trace > 0
        {0.9f, 0.3f, -0.2f, 0.244949f}, // x largest
        {0.2f, -0.9f, 0.3f, 0.244949f}, // y largest
        {-0.3f, 0.2f, 0.9f, 0.244949f}, // z largest
        {0.0f, 0.0f, 1.0f, 0.0f},       // a half turn about z: w is 0
    };
    for (const zkQuaternion& q : cases) {
        zkMatrix4 m;
        zkQuatToMatrix(m, q);
        EXPECT_EQ(1.0f, m.m44);
        EXPECT_EQ(0.0f, m.m41);
        EXPECT_EQ(0.0f, m.m14);
        zkQuaternion back;
        zkMatrixToQuat(back, m);
        // q and -q are the same rotation.
        const f32 sign = zkQuatDot(q, back) < 0.0f ? -1.0f : 1.0f;
        for (s32 n = 0; n < 4; ++n)
            EXPECT_NEAR(q.e[n], sign * back.e[n], 2e-6f) << "component " << n << " of " << q.x << "," << q.y;
    }
}

TEST(zkQuatToMatrix, MatchesTheRotationItDescribes) {
    // A quarter turn about z: (0, 0, sin 45, cos 45) turns +X to +Y.
    const f32 h = std::sqrt(0.5f);
    zkMatrix4 m;
    zkQuatToMatrix(m, {0.0f, 0.0f, h, h});
    zkVector3 out;
    zkMultDirVectorMatrix(out, {1, 0, 0}, m);
    EXPECT_NEAR(0.0f, out.x, 1e-6f);
    EXPECT_NEAR(1.0f, out.y, 1e-6f);
}
