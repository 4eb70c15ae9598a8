// The replay camera: its positions, fields of view and the easing toward them.
#include "global/src/camera/ReplayCamera.h"

#include "engine/global/src/core/zkConfig.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/cField.h"
#include "global/src/render/ReplayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

float Tweak(const char* key, float def)
{
    return Config::Global().Get<float>(key, def);
}

// "replay/camera_generic_{n}_{what}".
float GenericTweak(int n, const char* what, float def)
{
    char key[64];
    // Number 3 with "fov" gives "replay/camera_generic_3_fov".
    std::snprintf(key, sizeof(key), "replay/camera_generic_%d_%s", n, what);
    return Tweak(key, def);
}

const RenderSnapshot* DrawnSnapshot()
{
    return ReplayManager::Instance()->GetCurrentRenderSnapshot();
}

zkVector3 SnapshotBall()
{
    const RenderSnapshot* s = DrawnSnapshot();
    // CutTo reaches this through GetPosition without checking for a snapshot, so the null case has
    // to give a usable point: the origin.
    return s != nullptr ? s->mBall.mPosition : zkVector3{};
}

// A character of the snapshot at its position raised by its height; false for a slot outside the ten.
bool RaisedCharacter(const RenderSnapshot& s, int index, zkVector3& out)
{
    if (index < 0 || index >= RenderSnapshot::kNumCharacters)
        return false;
    const DrawableCharacter& c = s.mCharacters[index];
    out = {{{c.mPosition.x, c.mPosition.y, c.mPosition.z + c.mHeight}}};
    return true;
}

float Sign(float f)
{
    // Zero counts as positive, so the result is never 0 and a goal line multiplied by it never
    // collapses to the centre.
    return f < 0.0f ? -1.0f : 1.0f;
}

} // namespace

zkMatrix4 ReplayCamera::GetViewMatrix() const
{
    // Nothing is cached between calls, so a direct change to the public mPosition or mLookAt shows
    // in the next view.
    LookAtView(mViewMatrix, mPosition, mLookAt, mUpVector);
    return mViewMatrix;
}

void ReplayCamera::CutTo(ReplayCameraPosition position)
{
    mFrozen = false;
    mNoDampenForOneUpdate = true;
    mCamPos = position;
    // mLookAt keeps its old value here; the next ManualUpdate sets it, and replaces this position
    // with the one for the side of interest.
    mPosition = GetPosition(position, -1.0f);
    mFov = GetFov(position);
}

zkVector3 ReplayCamera::FocusPoint() const
{
    // Dereferenced unchecked: the caller must know that a snapshot is being drawn, as ManualUpdate
    // does.
    const RenderSnapshot& s = *DrawnSnapshot();
    zkVector3 sum = {};
    int count = 0;
    const auto add = [&](const zkVector3& p) {
        sum = {{{sum.x + p.x, sum.y + p.y, sum.z + p.z}}};
        ++count;
    };
    zkVector3 p;
    if ((mFocus & REPLAY_CAMERA_FOCUS_BALL) != 0)
        add(s.mBall.mPosition);
    // The previous owner is tried only when the owner index names no character. If neither does,
    // nothing is added and the mean is left to the other points.
    if ((mFocus & REPLAY_CAMERA_FOCUS_CURRENT_OR_LAST_OWNER) != 0 &&
        (RaisedCharacter(s, s.mBall.mOwnerIndex, p) || RaisedCharacter(s, s.mBall.mPrevOwnerIndex, p)))
        add(p);
    if ((mFocus & REPLAY_CAMERA_FOCUS_NET) != 0)
        add({{{cField::GetGoalLineX(1u) * SideFactor(), 0.0f, 0.0f}}});
    if ((mFocus & REPLAY_CAMERA_FOCUS_GOALIE) != 0 && RaisedCharacter(s, GetGoalieIndex(mSideOfInterest), p))
        add(p);
    if (count == 0)
        return {};
    // Each point weighs the same: a ball at x = 10 and an owner at x = 14 give x = 12. The test
    // above keeps count from being 0 here.
    const float w = 1.0f / static_cast<float>(count);
    return {{{sum.x * w, sum.y * w, sum.z * w}}};
}

void ReplayCamera::ManualUpdate(float dt)
{
    if (mFrozen || DrawnSnapshot() == nullptr)
        return;
    const zkVector3 focus = FocusPoint();
    // Taken before mLookAt changes below, so the high-up position is judged against the look-at
    // point of the previous update.
    const zkVector3 target = GetPosition(mCamPos, SideFactor());
    if (mNoDampenForOneUpdate) {
        mLookAt = focus;
        mPosition = target;
        mNoDampenForOneUpdate = false;
    } else {
        for (int i = 0; i < 3; ++i) {
            // The weights apply per call, whatever dt is. After ten calls toward a fixed goal
            // about 20% of the look-at distance is left, and about 35% of the position distance.
            mLookAt.e[i] = 0.85f * mLookAt.e[i] + 0.15f * focus.e[i];
            mPosition.e[i] = 0.9f * mPosition.e[i] + 0.1f * target.e[i];
        }
    }
    // With mDeltaFov at 10, half a second takes 50 degrees down to 45.
    mFov = std::clamp(mFov - dt * mDeltaFov, 10.0f, 120.0f);
}

zkVector3 ReplayCamera::GetPosition(ReplayCameraPosition position, float f) const
{
    const float X = cField::GetGoalLineX(1u);
    const float Y = cField::GetSidelineY(1u);
    const float s = SideFactor();
    zkVector3 p = {};
    switch (position) {
    case REPLAY_CAMERA_POSITION_INSIDE_NET:
        // For f = 1 the default puts x at 7 past the goal line; the default limit at the end of
        // the method then brings it back to 2 past it.
        p = {{{X * Sign(f) + f * Tweak("replay/camera_inside_net_x", 7.0f), Tweak("replay/camera_inside_net_y", 8.0f),
               Tweak("replay/camera_inside_net_z", 2.0f)}}};
        break;
    case REPLAY_CAMERA_POSITION_SIDELINE:
        // Follows the ball along the field at four fifths of its x: a ball at 10 puts the camera
        // at 8.
        p = {{{0.8f * SnapshotBall().x, -Y - 5.0f, 2.0f}}};
        break;
    case REPLAY_CAMERA_POSITION_BALL_TO_GOAL: {
        const zkVector3 ball = SnapshotBall();
        // The aim lies 30 past the goal line, so a ball on the line itself still gives a clear
        // direction.
        const zkVector3 aim = {{{X * Sign(f) + 30.0f * f, 0.0f, 0.0f}}};
        zkVector3 d = {{{aim.x - ball.x, aim.y - ball.y, aim.z - ball.z}}};
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A ball exactly on the aim point leaves d at zero and the camera at the ball, rather than
        // dividing by zero.
        if (length > 0.0f)
            d = {{{d.x / length, d.y / length, d.z / length}}};
        const float behind = Tweak("replay/camera_ball_to_goal_behind_dist", 16.0f);
        p = {{{ball.x - behind * d.x, ball.y - behind * d.y, ball.z - behind * d.z}}};
        // The line from the aim back through the ball can dip below the field when the ball is
        // high, so the height gets its own floor.
        p.z = std::max(p.z, Tweak("replay/camera_ball_to_goal_min_height", 3.0f));
        const float least = Tweak("replay/camera_ball_to_goal_min_dist_to_goal", 8.0f);
        if (std::fabs(aim.x - p.x) < least)
            p.x = aim.x - f * least;
        break;
    }
    case REPLAY_CAMERA_POSITION_HIGH_UP: {
        p = {{{Tweak("replay/camera_high_up_x", -6.0f) * s, Tweak("replay/camera_high_up_y", 0.0f),
               Tweak("replay/camera_high_up_z", 8.0f)}}};
        const float least = Tweak("replay/camera_high_up_min_dist_behind", 8.0f);
        // Keeps the camera from standing almost above what it looks at. With s = 1, the default x
        // of -6 and a look-at x of 0, the gap of 6 is under 8, so x becomes -8.
        if (std::fabs(p.x - mLookAt.x) < least)
            p.x = mLookAt.x - least * s;
        break;
    }
    default:
        if (position >= REPLAY_CAMERA_POSITION_GENERIC_0 && position <= REPLAY_CAMERA_POSITION_GENERIC_LAST) {
            // Runs from 0 to 16. A generic position without configured values sits at the origin,
            // and the height limit below lifts it.
            const int n = position - REPLAY_CAMERA_POSITION_GENERIC_0;
            p = {{{GenericTweak(n, "x", 0.0f) * s, GenericTweak(n, "y", 0.0f), GenericTweak(n, "z", 0.0f)}}};
        }
        break;
    }
    // These limits come after the switch so that they hold for each position, whatever its tuning
    // values say.
    const float behindGoalLine = Tweak("replay/camera_max_behind_goal_line", 2.0f);
    const float beyondSideLine = Tweak("replay/camera_max_beyond_side_line", 2.0f);
    // Not std::clamp: a configuration may cross the limits, and the lowest height is then the one kept.
    p.z = std::max(std::min(p.z, Tweak("replay/camera_max_height", 20.0f)), Tweak("replay/camera_min_height", 0.5f));
    p.x = std::max(std::min(p.x, X + behindGoalLine), -X - behindGoalLine);
    p.y = std::max(std::min(p.y, Y + beyondSideLine), -Y - beyondSideLine);
    return p;
}

float ReplayCamera::GetFov(ReplayCameraPosition position) const
{
    if (position == REPLAY_CAMERA_POSITION_INSIDE_NET)
        return Tweak("replay/camera_inside_net_fov", 50.0f);
    if (position == REPLAY_CAMERA_POSITION_HIGH_UP)
        return Tweak("replay/camera_high_up_fov", 50.0f);
    if (position >= REPLAY_CAMERA_POSITION_GENERIC_0 && position <= REPLAY_CAMERA_POSITION_GENERIC_LAST)
        return GenericTweak(position - REPLAY_CAMERA_POSITION_GENERIC_0, "fov", 50.0f);
    // The sideline and ball-to-goal views end here, with no tuning value of their own.
    return 27.0f;
}
