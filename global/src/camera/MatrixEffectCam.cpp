#include "global/src/camera/MatrixEffectCam.h"

#include "engine/global/src/gl/glMatrix.h"

zkMatrix4 MatrixEffectCam::GetViewMatrix() const
{
    zkMatrix4 view;
    view.SetIdentity();
    const bool apart = mv3Position.x != mv3Target.x || mv3Position.y != mv3Target.y || mv3Position.z != mv3Target.z;
    if (apart)
        glMatrixLookAt(view, mv3Position, mv3Target, mUpVector);
    return view;
}

void MatrixEffectCam::Reset(const zkVector3& position, const zkVector3& target, const zkVector3& finalTarget)
{
    mv3Position = position;
    mv3Target = target;
    mv3FinalTarget = finalTarget;
    mfTime = 0.0f;
}

void MatrixEffectCam::Update(float dt)
{
    const bool running = mfTime < mfDuration;
    mfTime += dt;
    if (running && mfTime >= mfDuration && mFinishedCallback != nullptr)
        mFinishedCallback(this);
}
