// The skeleton every character class shares and the frames its bones hang in. The body faces +x with +y to its
// left and +z up. The root (bip01) stands on the ground and carries the clips' reach (a keeper's save moves it to
// the ball); the ball joint hangs on it. The hips (bip01 pelvis) and the chest (bip01 spine) hang on the root
// and take their place from every clip; every other bone keeps its length.
//
// A class's height is its upper body's: every class shares the clips, which place the hips and the chest, so the
// legs are alike; a stretch lengthens the bones from the chest up (the torso, the neck and the arms) by a factor
// (1 for the average body). The ball joint, the hips and the chest, and so every clip, are the same for all.
//
// The limbs' own axes follow the mirroring the pose accumulator applies: a limb's x runs up the body, its y to
// the front and its z to the body's left, so a mirrored clip reflects its keys across the limb's own z. The hips
// and the chest turn from the root's axes into those (Frame() below); a clip keys them always.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "tools/sanim/SAnimWriter.h"

#include <array>
#include <string>

using RigVec = std::array<f32, 3>;
using RigQuat = std::array<f32, 4>; // x y z w

enum RigBone : s32 {
    RIG_ROOT,
    RIG_BALL,
    RIG_PELVIS,
    RIG_L_THIGH,
    RIG_L_CALF,
    RIG_L_FOOT,
    RIG_L_TOE,
    RIG_R_THIGH,
    RIG_R_CALF,
    RIG_R_FOOT,
    RIG_R_TOE,
    RIG_SPINE,
    RIG_SPINE1,
    RIG_NECK,
    RIG_HEAD,
    RIG_L_CLAVICLE,
    RIG_L_UPPERARM,
    RIG_L_FOREARM,
    RIG_L_HAND,
    RIG_R_CLAVICLE,
    RIG_R_UPPERARM,
    RIG_R_FOREARM,
    RIG_R_HAND,
    RIG_PROP,
    RIG_BONES
};

struct RigBoneInfo {
    const char* mName;   // the skeleton's bone name
    const char* mKey;    // its name in the pose sources ("l_thigh")
    s32 mParent, mMirror;
    RigVec mAt;          // its place at rest relative to its parent, in the body's axes (ahead, left, up)
    bool mbKeyed;        // its place comes from the clips (else it keeps its length)
    bool mbStretches;    // its offset grows with the upper body's stretch
};
extern const RigBoneInfo g_aRigBones[RIG_BONES];

// A bone's offset from its parent at rest for an upper body stretched by `stretch`.
RigVec RigOffset(s32 bone, f32 stretch = 1.0f);
// The place of a bone at rest in the body's axes, with the root at the origin.
RigVec RigRestPosition(s32 bone, f32 stretch = 1.0f);
// How much of the upper body's stretch a bone's own part of the body takes: the stretch for a bone with a child
// whose offset stretches (the part between the two joints grows), else 1.
f32 RigPartStretch(s32 bone, f32 stretch);
// True for the bones whose own axes are the limbs' (all but the root and the ball joint).
bool RigHasLimbFrame(s32 bone);
// The turn from the body's axes into a limb's own: limb x -> up, limb y -> ahead, limb z -> left.
RigQuat RigFrame();

// The skeleton file's description under `name`: every bone's offset in its parent's own axes, the bones whose
// place the clips do not give of fixed length.
SkeletonDesc RigSkeleton(const std::string& name, f32 stretch = 1.0f);
// A bone's matrix at rest as the pose accumulator builds it (rows: its own axes in the body's, then its place):
// what a skinned vertex on the bone is bound by.
std::array<f32, 16> RigBindMatrix(s32 bone, f32 stretch = 1.0f);

// Quaternion helpers (x y z w, unit).
RigQuat RigMul(const RigQuat& a, const RigQuat& b);           // a after b
RigQuat RigConj(const RigQuat& q);
RigVec RigRotate(const RigQuat& q, const RigVec& v);
// The turn of YAW about up after PITCH about left after ROLL about ahead (degrees; pitch + tips the top forward,
// roll + tips the top to the right, yaw + turns to the left).
RigQuat RigEuler(f32 pitch, f32 roll, f32 yaw);
