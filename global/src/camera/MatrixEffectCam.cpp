/*
 * Circles a camera round a target by keeping its place as a polar offset and a height from that
 * target, so a moving target carries the camera with it. Reset comes first: it clears the clock
 * and derives the offset from a start position. Update then advances the clock, turns and zooms
 * the offset, averages recent ball positions and builds the view matrix from the two position
 * getters. The target is that average when the ball is followed, otherwise a straight glide
 * between two points.
 */
#include "global/src/camera/MatrixEffectCam.h"

#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/ai/GameStates.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/render/ReplayManager.h"

#include <cmath>

namespace {

// Moves `value` evenly toward `goal` so that it arrives at the zoom time; at or past it, it is there. A step that
// would carry it past the goal (the clock a hair short of the zoom time) ends on the goal.
void Approach(float& value, float goal, float elapsed, float zoomTime, float dt)
{
    // The remaining way is spread over the remaining time: from 10 to 16 with 0.5 s left and dt
    // 0.1 the step is 6 / 0.5 * 0.1 = 1.2. The first test also keeps the divisor above zero.
    const float step = elapsed >= zoomTime ? goal - value : (goal - value) / (zoomTime - elapsed) * dt;
    value = std::fabs(step) >= std::fabs(goal - value) ? goal : value + step;
}

bool InGameMenu()
{
    const zkTaskManager* tasks = zkTaskManager::m_pInstance;
    return tasks != nullptr && tasks->m_CurrState == GAMESTATE_INGAME_MENU;
}

} // namespace

bool MatrixEffectCam::DrawnBall(zkVector3& out)
{
    const RenderSnapshot* s = ReplayManager::Instance()->GetCurrentRenderSnapshot();
    if (s == nullptr)
        return false;
    out = s->mBall.mPosition;
    return true;
}

zkVector3 MatrixEffectCam::GetTargetPosition() const
{
    if (mbFollowBall) {
        mTargetPosition = mFilteredTargetPosition;
    } else {
        // A duration of zero or less goes straight to the final target instead of dividing by it.
        const float s = mfDuration > 0.0f ? std::min(mfElapsedTime / mfDuration, 1.0f) : 1.0f;
        for (int i = 0; i < 3; ++i)
            mTargetPosition.e[i] = mBeginTarget.e[i] + s * (mFinalTarget.e[i] - mBeginTarget.e[i]);
    }
    return mTargetPosition;
}

zkVector3 MatrixEffectCam::GetCameraPosition() const
{
    zkVector3 p = GetTargetPosition();
    zkAddPolarToCartesian(p, mCurrentPolarFromTarget);
    p.z += mfCurrentCameraHeightAboveTarget;
    return p;
}

void MatrixEffectCam::Reset(const zkVector3& position, const zkVector3& beginTarget, const zkVector3& finalTarget)
{
    mTargetPosition = mBeginTarget = beginTarget;
    mFinalTarget = finalTarget;
    // Without a drawn snapshot the ball is taken to be at the start of the target's glide.
    zkVector3 ball = beginTarget;
    DrawnBall(ball);
    // Filling every entry keeps positions from an earlier run out of the average.
    for (zkVector3& entry : mTargetFilterData)
        entry = ball;
    mFilteredTargetPosition = ball;
    mfElapsedTime = 0.0f;
    // Needs the cleared clock and the filtered position set above, since either can decide the
    // target the offset is measured from.
    const zkVector3 t = GetTargetPosition();
    zkCartesianToPolar(mCurrentPolarFromTarget, position.x - t.x, position.y - t.y);
    mfCurrentCameraHeightAboveTarget = position.z - t.z;
    if (const cBaseCamera* active = cCameraManager::GetActiveCamera())
        mfFOV = active->GetFOV();
    mbZoomingIn = mCurrentPolarFromTarget.r > mfDesiredDistanceFromTarget;
}

void MatrixEffectCam::SetInitialDistance(float d)
{
    mCurrentPolarFromTarget.r = d;
    // The direction is decided again because Update only moves r while it is on the side
    // mbZoomingIn names.
    mbZoomingIn = d > mfDesiredDistanceFromTarget;
}

void MatrixEffectCam::Update(float dt)
{
    if (!InGameMenu()) {
        mfElapsedTime += dt;
        if (mfElapsedTime > mfDuration) {
            if (mFinishedCallback != nullptr)
                mFinishedCallback(this);
        } else {
            // Angles count 65536 to a full turn: 90 degrees a second for 0.02 s gives 327 units,
            // about 1.8 degrees. The u16 cast wraps past a full turn.
            const s32 step = zkFloatToInt<s32>(65536.0f * dt * mfSpinRate) / 360;
            mCurrentPolarFromTarget.a = static_cast<u16>(mCurrentPolarFromTarget.a + step);
        }
        float& r = mCurrentPolarFromTarget.r;
        if ((mbZoomingIn && r > mfDesiredDistanceFromTarget) || (!mbZoomingIn && r < mfDesiredDistanceFromTarget))
            Approach(r, mfDesiredDistanceFromTarget, mfElapsedTime, mfZoomTime, dt);
        float& h = mfCurrentCameraHeightAboveTarget;
        if (std::fabs(h - mfDesiredHeightAboveTarget) > 0.01f)
            Approach(h, mfDesiredHeightAboveTarget, mfElapsedTime, mfZoomTime, dt);
        zkVector3 ball;
        if (mbFollowBall && DrawnBall(ball)) {
            mTargetFilterData[mCurrentFilterDataIndex] = ball;
            mCurrentFilterDataIndex = (mCurrentFilterDataIndex + 1) % kNumFilterEntries;
            zkVector3 sum = {};
            for (const zkVector3& entry : mTargetFilterData)
                for (int i = 0; i < 3; ++i)
                    sum.e[i] += entry.e[i];
            // The factor 0.1 gives a mean only while kNumFilterEntries is 10.
            mFilteredTargetPosition = {{{sum.x * 0.1f, sum.y * 0.1f, sum.z * 0.1f}}};
        }
    }
    // Outside the menu test, so the view is rebuilt while time stands still too.
    LookAtView(mViewMatrix, GetCameraPosition(), GetTargetPosition(), mUpVector);
}
