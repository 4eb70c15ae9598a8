// Presentation-side stand-ins.
#include "global/src/render/PresentationHandlers.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"

void ReplayManager::EventHandler(Event*, void*)
{
}

ReplayManager* ReplayManager::Instance()
{
    static ReplayManager instance;
    return &instance;
}

void ReplayManager::Initialize()
{
    zkCallTrace::Record("ReplayManager::Initialize");
}

void ReplayManager::Uninitialize()
{
    zkCallTrace::Record("ReplayManager::Uninitialize");
}

void ReplayManager::InitializeSnapshots()
{
    zkCallTrace::Record("ReplayManager::InitializeSnapshots");
}

void ReplayManager::ResetSnapshots()
{
    zkCallTrace::Record("ReplayManager::ResetSnapshots");
}

void ReplayManager::PrepareForRecording()
{
    zkCallTrace::Record("ReplayManager::PrepareForRecording");
}

void ReplayManager::GrabSnapshot()
{
    zkCallTrace::Record("ReplayManager::GrabSnapshot");
    for (int i = 0; i < kNumCharacters; ++i) {
        const cCharacter* c = g_pCharacters[i];
        RenderSnapshot::Character& out = mLiveSnapshot.mCharacters[i];
        out = RenderSnapshot::Character();
        if (c == nullptr)
            continue;
        out.mPosition = c->m_v3Position;
        out.mVelocity = c->m_v3Velocity;
        out.mpPose = c->m_pPoseAccumulator;
        out.mpController = c->m_pCurrentAnimController;
        out.mFacing = c->m_aActualFacingDirection;
    }
    if (g_pBall != nullptr) {
        mLiveSnapshot.mBallPosition = g_pBall->m_v3Position;
        mLiveSnapshot.mBallVelocity = g_pBall->m_v3Velocity;
    }
    if (!mbReplaying)
        mpShownSnapshot = &mLiveSnapshot;
}

void ReplayManager::RenderSnapshotAt(float dt)
{
    zkCallTrace::Record("ReplayManager::RenderSnapshotAt", dt);
}

void ReplayChoreo::EventHandler(Event*, void*)
{
}

ReplayChoreo* ReplayChoreo::Instance()
{
    static ReplayChoreo instance;
    return &instance;
}

void ReplayChoreo::Reset()
{
    zkCallTrace::Record("ReplayChoreo::Reset");
}

void NisPlayer::EventHandler(Event*, void*)
{
}

NisPlayer* NisPlayer::Instance()
{
    static NisPlayer instance;
    return &instance;
}

void NisPlayer::Update(float dt)
{
    zkCallTrace::Record("NisPlayer::Update", dt);
}

void NisPlayer::Reset()
{
    zkCallTrace::Record("NisPlayer::Reset");
}

void Presentation::EventHandler(Event*, void*)
{
}

Presentation* Presentation::Instance()
{
    static Presentation instance;
    return &instance;
}

void Presentation::Update(float dt)
{
    zkCallTrace::Record("Presentation::Update", dt);
}

void EmitElectricFenceCharacterEffect(const zkVector3&, const zkVector3&, unsigned charIndex)
{
    zkCallTrace::Record("EmitElectricFenceCharacterEffect", static_cast<float>(charIndex));
}

void EmitElectricFenceBallEffect(const zkVector3&, const zkVector3&, unsigned userData)
{
    zkCallTrace::Record("EmitElectricFenceBallEffect", static_cast<float>(userData));
}

void StadiumCameraFlashes(const zkVector3&)
{
    zkCallTrace::Record("StadiumCameraFlashes");
}

const void* fxGetTexturing(eEffectsTextureType type)
{
    static const char overlays[3] = {};
    return &overlays[type];
}
