// The camera operator: its idle clip and the camera joint's turn toward the ball, applied while it is posed.
#include "global/src/world/CameraGuy.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/ReplayManager.h"

namespace {

constexpr float kCameraSmoothTime = 0.1f; // seconds

// A head-track angle held in a float as radians: truncated, wrapped to 16 bits.
float TrackRadians(float angle)
{
    return zkAngleToRadians(static_cast<u16>(zkFloatToInt<s32>(angle)));
}

} // namespace

CameraGuy::CameraGuy(cSHierarchy& skeleton, int modelID) : SkinAnimatedNPC(skeleton, modelID)
{
    mpHeadTrack = new cHeadTrack;
}

CameraGuy::~CameraGuy()
{
    delete mpHeadTrack;
}

void CameraGuy::Init()
{
    if (kCameraNode < mpPoseAccumulator->GetNumNodes())
        mpPoseAccumulator->SetBuildNodeMatrixCallback(kCameraNode, HeadTrackUpdateCallback,
                                                      reinterpret_cast<uintptr_t>(this), 0);
}

void CameraGuy::SetIdleAnim(cSAnim& clip)
{
    SetAnimState(clip, 0.2f, PM_CYCLIC);
}

void CameraGuy::Update(float dt)
{
    SkinAnimatedNPC::Update(dt);
    mfStep = dt;
    mpHeadTrack->m_bTrackOOI = true;
    if (const RenderSnapshot* drawn = ReplayManager::Instance()->GetCurrentRenderSnapshot())
        mpHeadTrack->m_v3OOI = drawn->mBall.mPosition;
}

void CameraGuy::HeadTrackUpdateCallback(uintptr_t self, uintptr_t, cPoseAccumulator* pose, s32 node, s32)
{
    CameraGuy* guy = reinterpret_cast<CameraGuy*>(self);
    zkMatrix4& m = *pose->GetNodeMatrix(node);
    guy->mpHeadTrack->Update(m, guy->mfStep, g_aCameraOOIConstraint, g_nCameraSpinMax, g_nCameraTiltMax,
                             kCameraSmoothTime);
    // Row vectors: the tilt about the node's own z, then the spin about its x, then the node's matrix.
    zkMatrix4 tilt, spin;
    zkMakeRotationMatrixZ(tilt, TrackRadians(guy->mpHeadTrack->m_fHeadTilt));
    zkMakeRotationMatrixX(spin, TrackRadians(guy->mpHeadTrack->m_fHeadSpin));
    zkMultMatrices(spin, spin, m);
    zkMultMatrices(m, tilt, spin);
}
