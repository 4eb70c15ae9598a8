// The follow camera (stand-in).
#include "global/src/camera/cFollowCamera.h"

#include "engine/global/src/gl/glMatrix.h"
#include "global/src/render/ReplayManager.h"

void cFollowCamera::Update(float)
{
    if (const RenderSnapshot* s = ReplayManager::Instance()->GetCurrentRenderSnapshot())
        m_v3OOI = s->GetPositionForDrawableObject(0);
}

zkVector3 cFollowCamera::GetCameraPosition() const
{
    return {{{m_v3OOI.x - 10.0f, m_v3OOI.y, m_v3OOI.z + 5.0f}}};
}

zkMatrix4 cFollowCamera::GetViewMatrix() const
{
    zkMatrix4 view;
    view.SetIdentity();
    glMatrixLookAt(view, GetCameraPosition(), m_v3OOI, mUpVector);
    return view;
}
