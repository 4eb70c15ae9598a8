/*
 * Reads key poses and motions from text and expands a motion into the bone keys of a clip.
 * ParseMotionSource builds a set whose motions refer to poses by index, and FindMotion picks the
 * motion for a clip name. ExpandMotion samples that motion with PoseAt once per clip key, and
 * WriteBody turns the sampled poses into node rotations and translations, storing a constant
 * channel as one key. The clip's key count and root translation must be filled in before
 * ExpandMotion, because they decide the sampling and the hips' place.
 */
#include "tools/pose/PoseMotion.h"

#include "engine/global/src/sanim/SAnim.h"
#include "tools/files/ToolFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The whole word must be a finite number: "1.5x", "inf" and an empty word fail and leave *pOut as
// it was.
bool ToF32(const std::string& s, f32* pOut)
{
    char* end = nullptr;
    const f32 v = std::strtof(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v))
        return false;
    *pOut = v;
    return true;
}

// Expects the statement word and three numbers. A bad second or third number leaves the earlier
// ones written, which does no harm as the caller then gives up its local set.
bool Vec(const std::vector<std::string>& w, RigVec* pOut)
{
    return w.size() == 4 && ToF32(w[1], &(*pOut)[0]) && ToF32(w[2], &(*pOut)[1]) && ToF32(w[3], &(*pOut)[2]);
}

// The root, the ball and the prop are left out, so a pose cannot turn them.
s32 BoneByKey(const std::string& key)
{
    for (s32 b = 0; b < RIG_BONES; ++b)
        if (key == g_aRigBones[b].mKey && b != RIG_ROOT && b != RIG_BALL && b != RIG_PROP)
            return b;
    return -1;
}

s32 PoseIndex(const RigMotionSet& set, const std::string& name)
{
    for (size_t i = 0; i < set.mPoses.size(); ++i)
        if (set.mPoses[i].mName == name)
            return static_cast<s32>(i);
    return -1;
}

// A leading star matches an ending and a trailing star a beginning: "*run" takes "fastrun", "run*"
// takes "runleft". A lone "*" falls to the second test, compares no characters and matches every
// name. With stars at both ends only the first is a wildcard.
bool Matches(const std::string& pattern, const std::string& name)
{
    if (pattern.size() > 1 && pattern.front() == '*')
        return name.size() >= pattern.size() - 1 &&
               name.compare(name.size() - (pattern.size() - 1), pattern.size() - 1, pattern, 1, std::string::npos) == 0;
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == name;
}

// The pose turned over left for right.
RigPose Mirrored(const RigPose& p)
{
    RigPose m = p;
    // The sideways place changes sign. Each bone takes its mirror bone's turn with pitch kept and
    // roll and yaw negated, so {10, 5, -3} becomes {10, -5, 3}.
    m.mBody[1] = -p.mBody[1];
    for (s32 b = 0; b < RIG_BONES; ++b) {
        const RigVec& t = p.mTurn[g_aRigBones[b].mMirror];
        m.mTurn[b] = {t[0], -t[1], -t[2]};
    }
    return m;
}

RigVec Lerp(const RigVec& a, const RigVec& b, f32 f)
{
    return {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f};
}

// The motion's pose at fraction t, the keys eased in and out.
RigPose PoseAt(const RigMotionSet& set, const RigMotion& motion, bool mirror, f32 t)
{
    auto pose = [&](size_t k) {
        const RigPose& p = set.mPoses[static_cast<size_t>(motion.mKeys[k].second.first)];
        // The key's own mirror flag and the caller's cancel out: a mirrored key in a mirrored
        // motion gives the pose as written.
        return motion.mKeys[k].second.second != mirror ? Mirrored(p) : p;
    };
    size_t k = 0;
    // Ends on the last key at or before t. Of two keys at the same fraction the later one wins,
    // which makes a sudden change of pose possible.
    while (k + 1 < motion.mKeys.size() && motion.mKeys[k + 1].first <= t)
        ++k;
    RigPose a = pose(k);
    // Before the first key, on a key and after the last one the pose is held without blending.
    if (k + 1 >= motion.mKeys.size() || t <= motion.mKeys[k].first)
        return a;
    const RigPose b = pose(k + 1);
    const f32 span = motion.mKeys[k + 1].first - motion.mKeys[k].first;
    f32 f = span > 0.0f ? (t - motion.mKeys[k].first) / span : 1.0f;
    // Smoothstep: 0.25 becomes 0.15625, 0.5 stays, and the speed is zero at both keys.
    f = f * f * (3.0f - 2.0f * f);
    a.mBody = Lerp(a.mBody, b.mBody, f);
    a.mFollow = Lerp(a.mFollow, b.mFollow, f);
    for (s32 i = 0; i < RIG_BONES; ++i)
        a.mTurn[i] = Lerp(a.mTurn[i], b.mTurn[i], f);
    return a;
}

RigQuat Turn(const RigVec& t)
{
    return RigEuler(t[0], t[1], t[2]);
}

void PushQuat(std::vector<u16>& keys, const RigQuat& q)
{
    // Each component is stored as a signed 16-bit number with 1.0 as 16383, so -1.0 becomes
    // 0xC001. The clamp catches components that rounding has pushed slightly past 1.
    for (f32 v : q)
        keys.push_back(static_cast<u16>(static_cast<s16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 16383.0f))));
}

void PushVec(std::vector<f32>& keys, const RigVec& v)
{
    keys.insert(keys.end(), v.begin(), v.end());
}

// One channel of keys made const when every key is the same.
template <typename T>
void Squeeze(std::vector<T>& keys, size_t width, u32 bit, u32* pProps)
{
    // A channel without one full key is left alone and not marked const.
    if (keys.size() < width)
        return;
    for (size_t i = width; i < keys.size(); ++i)
        if (keys[i] != keys[i % width])
            return;
    keys.resize(width);
    *pProps |= bit;
}

// Writes the hips, the chest and the limbs' turns of `poses` (one per key) into the clip's nodes.
void WriteBody(const std::vector<RigPose>& poses, ClipDesc* c)
{
    c->mNodes.resize(RIG_BONES);
    const RigQuat frame = RigFrame();
    const RigQuat unframe = RigConj(frame);
    const std::vector<f32> root = c->mNodes[RIG_ROOT].mTrans;
    // The loop below appends, so keys from an earlier call, such as StandStill before
    // ExpandMotion, have to go first.
    for (s32 b : {RIG_PELVIS, RIG_SPINE}) {
        c->mNodes[b].mRot.clear();
        c->mNodes[b].mTrans.clear();
    }
    std::vector<u16> limbs[RIG_BONES];
    for (size_t k = 0; k < poses.size(); ++k) {
        const RigPose& p = poses[k];
        // The root's place at this key (one key: all along).
        const size_t at = root.size() == 3 ? 0 : 3 * k;
        RigVec reach = {0, 0, 0};
        if (root.size() >= at + 3)
            reach = {root[at], root[at + 1], root[at + 2]};
        // The hips' place from the root: the pose's place, carried along by the part of the reach it follows.
        RigVec hips;
        // A follow of 1 leaves the pose's place as it is, and 0 takes the whole reach off again.
        // For example, place 1.0, follow 0.25 and reach 2.0 give 1.0 - 0.75 * 2.0 = -0.5.
        for (int i = 0; i < 3; ++i)
            hips[i] = p.mBody[i] + (p.mFollow[i] - 1.0f) * reach[i];
        const RigQuat pelvis = Turn(p.mTurn[RIG_PELVIS]);
        // The chest's keys include the pelvis's turn, whereas the limbs below are written with
        // their own turn only.
        const RigQuat chest = RigMul(pelvis, Turn(p.mTurn[RIG_SPINE]));
        // The rest height between pelvis and spine, tilted with the pelvis, so the chest stays
        // attached when the hips lean.
        const RigVec up = RigRotate(pelvis, {0, 0, g_aRigBones[RIG_SPINE].mAt[2] - g_aRigBones[RIG_PELVIS].mAt[2]});
        PushVec(c->mNodes[RIG_PELVIS].mTrans, hips);
        PushQuat(c->mNodes[RIG_PELVIS].mRot, RigMul(pelvis, frame));
        PushVec(c->mNodes[RIG_SPINE].mTrans, {hips[0] + up[0], hips[1] + up[1], hips[2] + up[2]});
        PushQuat(c->mNodes[RIG_SPINE].mRot, RigMul(chest, frame));
        for (s32 b = 0; b < RIG_BONES; ++b)
            if (!g_aRigBones[b].mbKeyed && b != RIG_PROP)
                PushQuat(limbs[b], RigMul(unframe, RigMul(Turn(p.mTurn[b]), frame)));
    }
    for (s32 b = 0; b < RIG_BONES; ++b) {
        ClipNode& n = c->mNodes[b];
        if (b == RIG_PELVIS || b == RIG_SPINE) {
            // Squeeze only sets bits, so a const mark left by an earlier call must be cleared
            // before several keys are stored.
            n.mProps &= ~(cSAnim::PROP_CONST_ROT | cSAnim::PROP_CONST_TRANS);
            Squeeze(n.mRot, 4, cSAnim::PROP_CONST_ROT, &n.mProps);
            Squeeze(n.mTrans, 3, cSAnim::PROP_CONST_TRANS, &n.mProps);
            continue;
        }
        // Nothing was gathered for keyed bones and the prop; their nodes stay as the caller filled
        // them.
        if (limbs[b].empty())
            continue;
        bool still = true;
        for (size_t i = 0; i < limbs[b].size() && still; i += 4)
            still = limbs[b][i] == 0 && limbs[b][i + 1] == 0 && limbs[b][i + 2] == 0;
        if (still)
            continue; // straight all along: the node's identity
        n.mRot = limbs[b];
        Squeeze(n.mRot, 4, cSAnim::PROP_CONST_ROT, &n.mProps);
    }
}

} // namespace

bool ParseMotionSource(const std::string& text, RigMotionSet* pOut, std::string* pError)
{
    // Filled locally and moved out at the end, so a failed parse leaves *pOut untouched.
    RigMotionSet set;
    // These point into the set's vectors and are taken anew after each push_back, which may move
    // the elements. At most one is set, so a line belongs to the pose or motion opened last.
    RigPose* pose = nullptr;
    RigMotion* motion = nullptr;
    const bool read = ForEachSourceWords(text, [&](const std::vector<std::string>& w) -> std::string {
        if (w[0] == "pose") {
            if (w.size() != 2 && !(w.size() == 4 && w[2] == "like"))
                return "pose needs a NAME [like OTHER]";
            if (PoseIndex(set, w[1]) >= 0)
                return "pose " + w[1] + " is there already";
            RigPose p;
            if (w.size() == 4) {
                const s32 other = PoseIndex(set, w[3]);
                if (other < 0)
                    return "no pose " + w[3] + " yet";
                p = set.mPoses[static_cast<size_t>(other)];
            }
            p.mName = w[1];
            set.mPoses.push_back(p);
            pose = &set.mPoses.back();
            motion = nullptr;
        } else if (w[0] == "motion") {
            if (w.size() != 2)
                return "motion needs a NAME";
            set.mMotions.push_back({w[1], {}, {}, {}, 1});
            motion = &set.mMotions.back();
            pose = nullptr;
        } else if (w[0] == "at") {
            f32 at = 0.0f;
            if (motion == nullptr || w.size() < 3 || w.size() > 4 || !ToF32(w[1], &at) || at < 0.0f || at > 1.0f ||
                (w.size() == 4 && w[3] != "mirror"))
                return "at needs a motion, a FRACTION from 0 to 1, a POSE and maybe mirror";
            const s32 p = PoseIndex(set, w[2]);
            if (p < 0)
                return "no pose " + w[2];
            // PoseAt searches forward and needs ascending fractions; equal ones are allowed.
            if (!motion->mKeys.empty() && at < motion->mKeys.back().first)
                return "key poses go in order";
            motion->mKeys.push_back({at, {p, w.size() == 4}});
        } else if (w[0] == "cycles") {
            char* end = nullptr;
            const long n = w.size() == 2 ? std::strtol(w[1].c_str(), &end, 10) : 0;
            // The word count is tested before *end is read, because end is still null when there
            // was no number to parse.
            if (motion == nullptr || w.size() != 2 || *end != '\0' || n < 1 || n > 100)
                return "cycles needs a motion and a count from 1 to 100";
            motion->mCycles = static_cast<s32>(n);
        } else if (w[0] == "clips" || w[0] == "keeper") {
            if (motion == nullptr || w.size() < 2)
                return w[0] + " needs a motion and clip names";
            auto& list = w[0] == "clips" ? motion->mClips : motion->mKeeperClips;
            list.insert(list.end(), w.begin() + 1, w.end());
        } else if (pose != nullptr && (w[0] == "body" || w[0] == "follow")) {
            if (!Vec(w, w[0] == "body" ? &pose->mBody : &pose->mFollow))
                return w[0] + " needs AHEAD LEFT UP";
        } else if (pose != nullptr && BoneByKey(w[0]) >= 0) {
            if (!Vec(w, &pose->mTurn[BoneByKey(w[0])]))
                return w[0] + " needs PITCH ROLL YAW";
        } else {
            return "unknown statement " + w[0];
        }
        // An empty message accepts the line.
        return "";
    }, *pError);
    if (!read)
        return false;
    // PoseAt reads the first key without a check, so a motion without keys must not get through.
    for (const RigMotion& m : set.mMotions)
        if (m.mKeys.empty())
            return *pError = "motion " + m.mName + " has no key poses", false;
    *pOut = std::move(set);
    return true;
}

// The first motion in source order that matches wins, so an earlier motion's general pattern hides
// a later exact name. The keeper patterns count only for a keeper. With no match, the motion named
// "default" serves, or null if there is none. The result points into the set.
const RigMotion* FindMotion(const RigMotionSet& set, const std::string& clip, bool keeper)
{
    for (const RigMotion& m : set.mMotions) {
        for (const std::string& p : m.mClips)
            if (Matches(p, clip))
                return &m;
        if (keeper)
            for (const std::string& p : m.mKeeperClips)
                if (Matches(p, clip))
                    return &m;
    }
    for (const RigMotion& m : set.mMotions)
        if (m.mName == "default")
            return &m;
    return nullptr;
}

void ExpandMotion(const RigMotionSet& set, const RigMotion& motion, bool mirror, ClipDesc* c)
{
    const s32 keys = std::max(1, c->mNumKeys);
    std::vector<RigPose> poses;
    for (s32 k = 0; k < keys; ++k) {
        // Spreads the cycles over the keys: 5 keys and 2 cycles give 0, 0.5, 1, 1.5 and 2, which
        // wrap to 0, 0.5, 1, 0.5 and 0. Exactly 1 is not wrapped, so a single cycle ends on the
        // motion's last pose.
        f32 t = keys > 1 ? static_cast<f32>(k * motion.mCycles) / static_cast<f32>(keys - 1) : 0.0f;
        if (t > 1.0f)
            t -= std::floor(t);
        poses.push_back(PoseAt(set, motion, mirror, t));
    }
    WriteBody(poses, c);
}

// One default pose gives one key per channel, so the hips and the chest become const whatever the
// clip's key count.
void StandStill(ClipDesc* c)
{
    WriteBody({RigPose{}}, c);
}
