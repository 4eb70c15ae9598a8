// The engine's geometric types and the matrix and vector operations on them.
// Vectors are rows multiplied from the left (v' = v * M); a 4x4 matrix keeps its translation in the fourth row
// and 0, 0, 0, 1 in its fourth column when affine. Products compose left to right: A * B applies A, then B.
// Rotations are right-handed; float angles are radians, converted to 16-bit angles for the sines and cosines.
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct zkVector2 {
    union {
        __extension__ struct { f32 x, y; };
        f32 e[2];
    };
};

struct zkVector3 {
    union {
        __extension__ struct { f32 x, y, z; };
        f32 e[3];
    };

    void Set(f32 fx, f32 fy, f32 fz) { x = fx; y = fy; z = fz; }
};

struct zkVector4 {
    union {
        __extension__ struct { f32 x, y, z, w; };
        f32 e[4];
    };
};

// x, y, z: the vector part; w: the scalar part.
struct zkQuaternion {
    union {
        __extension__ struct { f32 x, y, z, w; };
        f32 e[4];
    };
};

struct zkMatrix3 {
    union {
        __extension__ struct { f32 m11, m12, m13, m21, m22, m23, m31, m32, m33; };
        f32 e[9];
        f32 e2[3][3];
    };
};

struct zkMatrix4 {
    union {
        __extension__ struct {
            f32 m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44;
        };
        f32 e[16];
        f32 e2[4][4];
        // The fourth row's first three elements as a vector, for GetTranslation's view. Being a member lets
        // the compiler see that the view and the elements alias.
        __extension__ struct {
            f32 mUpperRows_[12];
            zkVector3 mTranslation_;
            f32 mCorner_;
        };
    };

    void SetIdentity();
    // Column `column` (0 to 3) of rows 1 to 3; the fourth row is left alone.
    void SetColumn(s32 column, const zkVector3& v);
    // The fourth row: (v, 1).
    void SetTranslation(const zkVector3& v);
    // The first three elements of the fourth row, seen in place (not a copy).
    const zkVector3& GetTranslation() const { return mTranslation_; }
};

// A point of the ground plane: `a` the 16-bit angle from +X towards +Y, `r` the distance.
struct zkPolar {
    u16 a;
    f32 r;
};

// Red, green, blue, alpha bytes.
struct zkColour {
    u8 c[4];
};

// Red, green, blue, alpha, nominally 0 to 1.
struct zkFloatColour {
    f32 c[4];
};

static_assert(sizeof(zkVector3) == 12 && sizeof(zkMatrix4) == 64 && sizeof(zkColour) == 4);

// Construction. Rotation angles are radians.
void zkMakeScaleMatrix(zkMatrix4& out, f32 x, f32 y, f32 z);
void zkMakeRotationMatrixX(zkMatrix4& out, f32 angle);
void zkMakeRotationMatrixY(zkMatrix4& out, f32 angle);
void zkMakeRotationMatrixZ(zkMatrix4& out, f32 angle);
void zkMakeRotationMatrixZ(zkMatrix3& out, f32 angle);
// Rx(x) * Ry(y) * Rz(z): a vector turns about X first, then Y, then Z.
void zkMakeRotationMatrixEulerAngles(zkMatrix4& out, f32 x, f32 y, f32 z);

// Vector transforms. Outputs may be the input vector.
// v times the upper 3x3 block: a direction, no translation.
void zkMultDirVectorMatrix(zkVector3& out, const zkVector3& v, const zkMatrix4& m);
// v times the upper 3x3 block plus the fourth row: a position.
void zkMultPosVectorMatrix(zkVector3& out, const zkVector3& v, const zkMatrix4& m);
// The 2-D affine transform whose translation is the third row.
void zkMultVectorMatrix(zkVector2& out, const zkVector2& v, const zkMatrix3& m);
void zkVecAdd(zkVector3& out, const zkVector3& a, const zkVector3& b);

// Matrix algebra. The output may be either input.
void zkMultMatrices(zkMatrix4& out, const zkMatrix4& a, const zkMatrix4& b);
void zkTransposeMatrix(zkMatrix4& out, const zkMatrix4& m);
// General inverse by Gauss-Jordan elimination with partial pivoting. A singular m gives the identity.
void zkInvertMatrix(zkMatrix4& out, const zkMatrix4& m);

// Colour bytes: each is the low 8 bits of 255 x channel truncated toward zero, unclamped (1.5 gives 126).
void ConvertColour(zkColour& out, const zkFloatColour& in);
