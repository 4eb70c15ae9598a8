// The characters' motion source: key poses (joint turns in degrees and the hips' place) and motions (poses at
// fractions of a clip's length), read from a readable text, and their expansion into a clip's body keys on the
// shared skeleton (PoseRig.h).
//
//   pose NAME [like OTHER]        a new pose, a copy of OTHER when given (else every joint straight)
//   body AHEAD LEFT UP            the hips' place from the ground under the character (metres)
//   follow AHEAD LEFT UP          how much of the root's own travel (a keeper's reach) the hips follow, 0 to 1
//   BONE PITCH ROLL YAW           a joint's turn from its parent (pelvis spine spine1 neck head l_clavicle
//                                 l_upperarm l_forearm l_hand l_thigh l_calf l_foot l_toe, r_ alike); pitch +
//                                 tips the top forward (a hanging limb's end back), roll + tips the top to the
//                                 right, yaw + turns left
//   motion NAME                   a new motion
//   at FRACTION POSE [mirror]     a key pose at that fraction (0 to 1) of the clip, mirrored left for right
//   cycles N                      the key poses make one cycle, played N times over the clip
//   clips NAME...                 the clips of the fielders' and the keeper's tables that play it ('*' at the end
//   keeper NAME...                or the start of a name matches any ending or start; "keeper" for the keeper's table only)
//
// '#' starts a comment. The first motion a clip's name matches plays; "default" plays for the others.
#pragma once

#include "tools/pose/PoseRig.h"
#include "tools/sanim/SAnimWriter.h"

#include <string>
#include <vector>

struct RigPose {
    std::string mName;
    RigVec mBody = {0, 0, 0.95f};
    RigVec mFollow = {0, 0, 0};
    RigVec mTurn[RIG_BONES] = {}; // pitch roll yaw per bone, degrees
};

struct RigMotion {
    std::string mName;
    std::vector<std::pair<f32, std::pair<s32, bool>>> mKeys; // fraction, (pose index, mirrored)
    std::vector<std::string> mClips, mKeeperClips;
    s32 mCycles = 1;
};

struct RigMotionSet {
    std::vector<RigPose> mPoses;
    std::vector<RigMotion> mMotions;
};

// Parses the source; false with "LINE: what" in *pError on a mistake.
bool ParseMotionSource(const std::string& text, RigMotionSet* pOut, std::string* pError);

// The motion a clip plays (null when neither it nor "default" is there).
const RigMotion* FindMotion(const RigMotionSet& set, const std::string& clip, bool keeper);

// The body's keys of clip `c` (its key count and the root's translation keys set): the hips, the chest and every
// joint the motion turns. `mirror` plays the motion mirrored (a clip the table plays turned over).
void ExpandMotion(const RigMotionSet& set, const RigMotion& motion, bool mirror, ClipDesc* c);

// The rest pose keys alone (the hips and the chest in their frames), for a clip without a motion.
void StandStill(ClipDesc* c);
