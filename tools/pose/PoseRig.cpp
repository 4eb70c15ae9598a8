/*
 * Holds the characters' bone table and computes from it the rest positions, the bind matrices and
 * the skeleton description, along with the quaternion arithmetic for turns. RigBone values index
 * the table, so its rows must stay in the enum's order. Offsets are written in the body's axes and
 * pass through RigOffset, which applies the stretch; RigSkeleton then re-expresses them in limb
 * axes, while RigBindMatrix sets the summed place under those same axes. RigFrame, the bind matrix
 * and the swap in RigSkeleton state one axis convention three times and must change together.
 */
#include "tools/pose/PoseRig.h"

#include "engine/global/src/core/zkString.h"

#include <cmath>

// Heights: hips 0.95 m, knees 0.48, ankles 0.06, chest 1.2, shoulders 1.42, head 1.56; the arms hang at rest.
const RigBoneInfo g_aRigBones[RIG_BONES] = {
    {"bip01", "root", -1, RIG_ROOT, {0, 0, 0}, true, false},
    {"ball", "ball", RIG_ROOT, RIG_BALL, {0, 0, 0}, true, false},
    {"bip01 pelvis", "pelvis", RIG_ROOT, RIG_PELVIS, {0, 0, 0.95f}, true, false},
    {"bip01 l thigh", "l_thigh", RIG_PELVIS, RIG_R_THIGH, {0, 0.09f, -0.05f}, false, false},
    {"bip01 l calf", "l_calf", RIG_L_THIGH, RIG_R_CALF, {0, 0, -0.42f}, false, false},
    {"bip01 l foot", "l_foot", RIG_L_CALF, RIG_R_FOOT, {0, 0, -0.42f}, false, false},
    {"bip01 l toe0", "l_toe", RIG_L_FOOT, RIG_R_TOE, {0.13f, 0, -0.04f}, false, false},
    {"bip01 r thigh", "r_thigh", RIG_PELVIS, RIG_L_THIGH, {0, -0.09f, -0.05f}, false, false},
    {"bip01 r calf", "r_calf", RIG_R_THIGH, RIG_L_CALF, {0, 0, -0.42f}, false, false},
    {"bip01 r foot", "r_foot", RIG_R_CALF, RIG_L_FOOT, {0, 0, -0.42f}, false, false},
    {"bip01 r toe0", "r_toe", RIG_R_FOOT, RIG_L_TOE, {0.13f, 0, -0.04f}, false, false},
    {"bip01 spine", "spine", RIG_ROOT, RIG_SPINE, {0, 0, 1.05f}, true, false},
    {"bip01 spine1", "spine1", RIG_SPINE, RIG_SPINE1, {0, 0, 0.15f}, false, true},
    {"bip01 neck", "neck", RIG_SPINE1, RIG_NECK, {0, 0, 0.25f}, false, true},
    {"bip01 head", "head", RIG_NECK, RIG_HEAD, {0, 0, 0.09f}, false, true},
    {"bip01 l clavicle", "l_clavicle", RIG_NECK, RIG_R_CLAVICLE, {0, 0.05f, -0.03f}, false, false},
    {"bip01 l upperarm", "l_upperarm", RIG_L_CLAVICLE, RIG_R_UPPERARM, {0, 0.15f, 0}, false, false},
    {"bip01 l forearm", "l_forearm", RIG_L_UPPERARM, RIG_R_FOREARM, {0, 0, -0.28f}, false, true},
    {"bip01 l hand", "l_hand", RIG_L_FOREARM, RIG_R_HAND, {0, 0, -0.25f}, false, true},
    {"bip01 r clavicle", "r_clavicle", RIG_NECK, RIG_L_CLAVICLE, {0, -0.05f, -0.03f}, false, false},
    {"bip01 r upperarm", "r_upperarm", RIG_R_CLAVICLE, RIG_L_UPPERARM, {0, -0.15f, 0}, false, false},
    {"bip01 r forearm", "r_forearm", RIG_R_UPPERARM, RIG_L_FOREARM, {0, 0, -0.28f}, false, true},
    {"bip01 r hand", "r_hand", RIG_R_FOREARM, RIG_L_HAND, {0, 0, -0.25f}, false, true},
    {"prop01", "prop", RIG_R_HAND, RIG_PROP, {0.05f, 0, -0.08f}, false, false},
};

RigVec RigOffset(s32 bone, f32 stretch)
{
    const RigBoneInfo& b = g_aRigBones[bone];
    // Unmarked bones ignore the stretch, so the legs, the clavicles and the shoulders' width are
    // the same in every class.
    const f32 s = b.mbStretches ? stretch : 1.0f;
    return {b.mAt[0] * s, b.mAt[1] * s, b.mAt[2] * s};
}

RigVec RigRestPosition(s32 bone, f32 stretch)
{
    RigVec p = {0, 0, 0};
    // Rest offsets share the body's axes, so they add up along the parents without any rotation;
    // the root's parent of -1 ends the walk. The left hand's height at stretch 1 is -0.25 - 0.28 +
    // 0 - 0.03 + 0.25 + 0.15 + 1.05 = 0.89 m.
    for (s32 b = bone; b >= 0; b = g_aRigBones[b].mParent) {
        const RigVec at = RigOffset(b, stretch);
        for (int i = 0; i < 3; ++i)
            p[i] += at[i];
    }
    return p;
}

f32 RigPartStretch(s32 bone, f32 stretch)
{
    // One stretching child is enough: the neck stretches through the head although its clavicles
    // do not. The head and the hands have no such child and get 1.
    for (const RigBoneInfo& b : g_aRigBones)
        if (b.mParent == bone && b.mbStretches)
            return stretch;
    return 1.0f;
}

bool RigHasLimbFrame(s32 bone)
{
    return bone != RIG_ROOT && bone != RIG_BALL;
}

SkeletonDesc RigSkeleton(const std::string& name, f32 stretch)
{
    SkeletonDesc s;
    s.mName = name;
    s.mHash = zkStringHash(name.c_str());
    s.mPelvis = RIG_PELVIS;
    s.mSpine = RIG_SPINE;
    // Bones go out in table order, which keeps the copied parent and mirror indexes valid.
    for (s32 i = 0; i < RIG_BONES; ++i) {
        const RigBoneInfo& b = g_aRigBones[i];
        const RigVec at = RigOffset(i, stretch);
        SkeletonBone bone;
        bone.mName = b.mName;
        bone.mParent = b.mParent;
        bone.mMirror = b.mMirror;
        // In a limb's axes: x up, y ahead, z left.
        const bool limbAxes = b.mParent >= 0 && RigHasLimbFrame(b.mParent);
        // The toe's {0.13, 0, -0.04} under the foot becomes {-0.04, 0.13, 0}; the hips, under the
        // root, keep {0, 0, 0.95}.
        bone.mOffset[0] = limbAxes ? at[2] : at[0];
        bone.mOffset[1] = limbAxes ? at[0] : at[1];
        bone.mOffset[2] = limbAxes ? at[1] : at[2];
        bone.mbFixedLength = !b.mbKeyed;
        s.mBones.push_back(bone);
    }
    return s;
}

std::array<f32, 16> RigBindMatrix(s32 bone, f32 stretch)
{
    const RigVec at = RigRestPosition(bone, stretch);
    // Rows are the limb's x (up), y (ahead) and z (left), so this is RigFrame as a matrix.
    if (RigHasLimbFrame(bone))
        return {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, at[0], at[1], at[2], 1};
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, at[0], at[1], at[2], 1};
}

RigQuat RigFrame()
{
    // The turn taking x to z, y to x and z to y: 120 degrees back about (1, 1, 1).
    return {-0.5f, -0.5f, -0.5f, 0.5f};
}

RigQuat RigMul(const RigQuat& a, const RigQuat& b)
{
    return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1], a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
            a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3], a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

RigQuat RigConj(const RigQuat& q)
{
    return {-q[0], -q[1], -q[2], q[3]};
}

RigVec RigRotate(const RigQuat& q, const RigVec& v)
{
    // Holds for a unit q only, since the conjugate stands in for the inverse; another length would
    // scale the vector too.
    const RigQuat r = RigMul(RigMul(q, {v[0], v[1], v[2], 0.0f}), RigConj(q));
    return {r[0], r[1], r[2]};
}

RigQuat RigEuler(f32 pitch, f32 roll, f32 yaw)
{
    // Quaternions take half the angle: 90 degrees gives 0.785 radians, so sine and cosine are both
    // 0.7071.
    constexpr f32 kHalfDegree = 3.14159265f / 360.0f;
    const RigQuat x = {std::sin(roll * kHalfDegree), 0, 0, std::cos(roll * kHalfDegree)};
    const RigQuat y = {0, std::sin(pitch * kHalfDegree), 0, std::cos(pitch * kHalfDegree)};
    const RigQuat z = {0, 0, std::sin(yaw * kHalfDegree), std::cos(yaw * kHalfDegree)};
    return RigMul(z, RigMul(y, x));
}
