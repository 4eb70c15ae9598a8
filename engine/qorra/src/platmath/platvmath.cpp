// Matrix construction, vector transforms and matrix algebra. Results are built in locals and stored last, so an
// output may alias any input; the row-at-a-time loops are left for the compiler to vectorise.
#include "engine/qorra/src/platmath/platvmath.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"

#include <cmath>
#include <utility>

namespace {

// Builds scale and rotation matrices, applies matrices to row vectors, and multiplies, transposes
// and inverts them. The rotation builders get their sines and cosines through one helper that
// turns radians into the engine's angle unit, so they share its resolution. Each 4x4 builder
// starts from SetIdentity and overwrites only the elements it owns, which leaves the fourth row
// and column affine. Besides the matrix passed in, no state is kept between calls.
void SinCosOfRadians(f32& s, f32& c, f32 radians) {
    zkSinCos(&s, &c, zkRadiansToAngle(radians));
}

} // namespace

void zkMatrix4::SetIdentity() {
    for (s32 i = 0; i < 4; ++i)
        for (s32 j = 0; j < 4; ++j)
            e2[i][j] = i == j ? 1.0f : 0.0f;
}

void zkMatrix4::SetColumn(s32 column, const zkVector3& v) {
    if (column < 0 || column > 3) {
        zkPrintf("Error: zkMatrix4::SetColumn(%d) outside 0 to 3\n", column);
        zkBreak();
    }
    e2[0][column] = v.x;
    e2[1][column] = v.y;
    e2[2][column] = v.z;
}

// Only the fourth row is written, so a rotation or scale already in the upper rows survives and
// the two can be set in either order.
void zkMatrix4::SetTranslation(const zkVector3& v) {
    m41 = v.x;
    m42 = v.y;
    m43 = v.z;
    m44 = 1.0f;
}

void zkMakeScaleMatrix(zkMatrix4& out, f32 x, f32 y, f32 z) {
    out.SetIdentity();
    out.m11 = x;
    out.m22 = y;
    out.m33 = z;
}

// Row 2 is where +Y goes: (0, c, s). A quarter turn therefore takes +Y to +Z.
void zkMakeRotationMatrixX(zkMatrix4& out, f32 angle) {
    f32 s, c;
    SinCosOfRadians(s, c, angle);
    out.SetIdentity();
    out.m22 = c;
    out.m23 = s;
    out.m32 = -s;
    out.m33 = c;
}

// The sines have the opposite signs to the X and Z builders because the positive turn goes from +Z
// to +X: a quarter turn takes (0, 0, 1) to row 3, (1, 0, 0).
void zkMakeRotationMatrixY(zkMatrix4& out, f32 angle) {
    f32 s, c;
    SinCosOfRadians(s, c, angle);
    out.SetIdentity();
    out.m11 = c;
    out.m13 = -s;
    out.m31 = s;
    out.m33 = c;
}

void zkMakeRotationMatrixZ(zkMatrix4& out, f32 angle) {
    f32 s, c;
    SinCosOfRadians(s, c, angle);
    out.SetIdentity();
    out.m11 = c;
    out.m12 = s;
    out.m21 = -s;
    out.m22 = c;
}

void zkMakeRotationMatrixZ(zkMatrix3& out, f32 angle) {
    f32 s, c;
    SinCosOfRadians(s, c, angle);
    // Clearing everything leaves the third row's translation at zero; m33 is then set to complete
    // the affine form.
    out = {};
    out.m11 = c;
    out.m12 = s;
    out.m21 = -s;
    out.m22 = c;
    out.m33 = 1.0f;
}

// This is the three-matrix product written out, which saves two full multiplications. The first
// row shows the order: Rx leaves +X alone, Ry takes it to (cy, 0, -sy), and Rz spreads cy over X
// and Y. Another turning order needs every term derived again.
void zkMakeRotationMatrixEulerAngles(zkMatrix4& out, f32 x, f32 y, f32 z) {
    f32 sx, cx, sy, cy, sz, cz;
    SinCosOfRadians(sx, cx, x);
    SinCosOfRadians(sy, cy, y);
    SinCosOfRadians(sz, cz, z);
    out.SetIdentity();
    out.m11 = cy * cz;
    out.m12 = cy * sz;
    out.m13 = -sy;
    out.m21 = sx * sy * cz - cx * sz;
    out.m22 = sx * sy * sz + cx * cz;
    out.m23 = sx * cy;
    out.m31 = cx * sy * cz + sx * sz;
    out.m32 = cx * sy * sz - sx * cz;
    out.m33 = cx * cy;
}

void zkMultDirVectorMatrix(zkVector3& out, const zkVector3& v, const zkMatrix4& m) {
    const f32 x = v.x * m.m11 + v.y * m.m21 + v.z * m.m31;
    const f32 y = v.x * m.m12 + v.y * m.m22 + v.z * m.m32;
    const f32 z = v.x * m.m13 + v.y * m.m23 + v.z * m.m33;
    out.Set(x, y, z);
}

// The fourth column is not read and nothing is divided by w, so this suits affine matrices and not
// perspective ones.
void zkMultPosVectorMatrix(zkVector3& out, const zkVector3& v, const zkMatrix4& m) {
    const f32 x = v.x * m.m11 + v.y * m.m21 + v.z * m.m31 + m.m41;
    const f32 y = v.x * m.m12 + v.y * m.m22 + v.z * m.m32 + m.m42;
    const f32 z = v.x * m.m13 + v.y * m.m23 + v.z * m.m33 + m.m43;
    out.Set(x, y, z);
}

void zkMultVectorMatrix(zkVector2& out, const zkVector2& v, const zkMatrix3& m) {
    const f32 x = v.x * m.m11 + v.y * m.m21 + m.m31;
    const f32 y = v.x * m.m12 + v.y * m.m22 + m.m32;
    out.x = x;
    out.y = y;
}

void zkVecAdd(zkVector3& out, const zkVector3& a, const zkVector3& b) {
    out.Set(a.x + b.x, a.y + b.y, a.z + b.z);
}

void zkMultMatrices(zkMatrix4& out, const zkMatrix4& a, const zkMatrix4& b) {
    // Row i of the product is a's row i weighting b's rows: the same k-order sums as element by element.
    zkMatrix4 r;
    for (s32 i = 0; i < 4; ++i) {
        for (s32 j = 0; j < 4; ++j)
            r.e2[i][j] = a.e2[i][0] * b.e2[0][j];
        for (s32 k = 1; k < 4; ++k)
            for (s32 j = 0; j < 4; ++j)
                r.e2[i][j] = r.e2[i][j] + a.e2[i][k] * b.e2[k][j];
    }
    out = r;
}

void zkTransposeMatrix(zkMatrix4& out, const zkMatrix4& m) {
    zkMatrix4 r;
    for (s32 i = 0; i < 4; ++i)
        for (s32 j = 0; j < 4; ++j)
            r.e2[i][j] = m.e2[j][i];
    out = r;
}

void zkInvertMatrix(zkMatrix4& out, const zkMatrix4& m) {
    zkMatrix4 a = m;
    zkMatrix4 inv;
    inv.SetIdentity();
    // Row operations that turn a into the identity are applied to inv as well, so inv times m
    // equals a throughout. After column col is done, columns 0 to col of a are those of the
    // identity.
    for (s32 col = 0; col < 4; ++col) {
        s32 pivot = col;
        f32 best = std::fabs(a.e2[col][col]);
        // The search starts at the diagonal because the rows above already hold finished pivots.
        // Taking the largest magnitude keeps the multipliers small and the rounding error down.
        for (s32 row = col + 1; row < 4; ++row) {
            const f32 mag = std::fabs(a.e2[row][col]);
            if (mag > best) {
                best = mag;
                pivot = row;
            }
        }
        // A zero (or NaN) column: singular. The identity is a harmless stand-in for callers that do not check.
        if (!(best > 0.0f)) {
            out.SetIdentity();
            return;
        }
        // Both matrices must swap the same rows, or inv no longer records what was done to a.
        if (pivot != col) {
            for (s32 j = 0; j < 4; ++j) {
                std::swap(a.e2[col][j], a.e2[pivot][j]);
                std::swap(inv.e2[col][j], inv.e2[pivot][j]);
            }
        }
        const f32 scale = 1.0f / a.e2[col][col];
        for (s32 j = 0; j < 4; ++j) {
            a.e2[col][j] *= scale;
            inv.e2[col][j] *= scale;
        }
        for (s32 row = 0; row < 4; ++row) {
            if (row == col)
                continue;
            // The factor is copied first: the inner loop clears a.e2[row][col] when j reaches col,
            // and the later elements still need the old value.
            const f32 f = a.e2[row][col];
            for (s32 j = 0; j < 4; ++j) {
                a.e2[row][j] -= f * a.e2[col][j];
                inv.e2[row][j] -= f * inv.e2[col][j];
            }
        }
    }
    out = inv;
}

// A channel of 0.5 becomes 127.5 and is stored as 127; 1.0 gives 255.
void ConvertColour(zkColour& out, const zkFloatColour& in) {
    for (s32 i = 0; i < 4; ++i)
        out.c[i] = static_cast<u8>(zkFloatToInt(in.c[i] * 255.0f));
}
