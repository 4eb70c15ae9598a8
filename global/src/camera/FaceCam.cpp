/*
 * Places the camera in front of a character's head. The head joint's matrix gives the facing
 * direction, its position becomes the target, and the camera stands mDistance away at the same
 * height. The view is written only after all checks pass, so an early return leaves it unchanged.
 */
#include "global/src/camera/FaceCam.h"

#include "engine/global/src/sanim/PoseAccumulator.h"
#include "global/src/ai/cCharacter.h"

#include <cmath>

void FaceCam::Update(float)
{
    const cCharacter* c = mpCharacter;
    if (c == nullptr || c->m_pPoseAccumulator == nullptr || c->m_nHeadJointIndex < 0 ||
        c->m_nHeadJointIndex >= c->m_pPoseAccumulator->GetNumNodes())
        return;
    // The head's y axis on the ground plane: the way the face looks.
    const zkMatrix4& head = *c->m_pPoseAccumulator->GetNodeMatrix(c->m_nHeadJointIndex);
    // A tilted head shortens this projection, so dividing by its length keeps the distance
    // constant. Zero means the axis is vertical and gives no direction.
    const float length = std::sqrt(head.m21 * head.m21 + head.m22 * head.m22);
    if (length == 0.0f)
        return;
    mTargetPosition = c->GetJointPosition(c->m_nHeadJointIndex);
    const float hx = head.m21 / length, hy = head.m22 / length;
    mCameraPosition = {{{mTargetPosition.x + mDistance * hx, mTargetPosition.y + mDistance * hy, mTargetPosition.z}}};
    LookAtView(mViewMatrix, GetCameraPosition(), GetTargetPosition(), mUpVector);
}
