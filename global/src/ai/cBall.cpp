// The gameplay ball: ownership, passes and shots in flight, timers, recovery and contacts.
#include "global/src/ai/cBall.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/physics/PhysicsFakeBall.h"

#include <algorithm>
#include <cmath>

namespace {
cBall s_ball;

constexpr float kRecoverySeconds = 4.0f; // how long a ball may stay out before it is put back
} // namespace

cBall* g_pBall = nullptr;

void cBall::Update(float dt)
{
    if (g_pGame == nullptr || (g_pGame->m_eGameState != cGame::GAMEPLAY && g_pGame->m_eGameState != cGame::OVERTIME))
        return;
    m_tNoPickupTimer.Countdown(dt, 0.0f);
    if (m_tShotTimer.m_uPackedTime != 0 && m_tShotTimer.Countdown(dt, 0.0f))
        ClearShotInProgress();
    if (m_tPassTargetTimer.m_uPackedTime != 0)
        m_tPassTargetTimer.Countdown(dt, 0.0f);
}

void cBall::PostPhysicsUpdate(float dt)
{
    zkCallTrace::Record("cBall::PostPhysicsUpdate", dt);
    if (m_pPhysicsBall == nullptr)
        return;
    m_v3PrevPosition = m_v3Position;
    m_pPhysicsBall->GetPosition(&m_v3Position);
    m_pPhysicsBall->GetLinearVelocity(&m_v3Velocity);
    RecoverOutOfBounds();
}

void cBall::RecoverOutOfBounds()
{
    const float now = FixedUpdateTask::mSimulationTime;
    if (fLastValidPosTime <= 0.0f) {
        fLastValidPosTime = now;
        return;
    }
    zkVector3& p = m_v3Position;
    const bool out = std::fabs(p.x) > cField::GetGoalLineX(1u) + 0.5f || std::fabs(p.y) > cField::GetSidelineY(1u) + 1.0f ||
                     p.z < 0.0f || p.z > 50.0f;
    if (!out) {
        fLastValidPosTime = now;
        return;
    }
    if (now - fLastValidPosTime <= kRecoverySeconds)
        return;
    p.x = std::clamp(p.x, cField::GetGoalLineX(0u), cField::GetGoalLineX(1u));
    p.y = std::clamp(p.y, cField::GetSidelineY(0u), cField::GetSidelineY(1u));
    p.z = std::clamp(p.z, 0.0f, 1.0f);
    if (m_pPhysicsBall != nullptr) {
        m_pPhysicsBall->SetPosition(p, WORLD_COORDINATES);
        m_pPhysicsBall->SetLinearVelocity(zkVector3{});
    }
}

void cBall::SetOwner(cPlayer* p)
{
    m_pOwner = p;
    m_pLastTouch = p;
    ClearPassTarget();
    if (m_pPhysicsBall != nullptr)
        m_pPhysicsBall->m_bUseMagnusEffect = false;
    mbCanDamage = false;
    mbIsChipShot = false;
    mpDamageTarget = nullptr;
}

void cBall::ClearOwner()
{
    m_pPrevOwner = m_pOwner;
    m_pOwner = nullptr;
    m_v3PrevPosition = m_v3Position;
    if (m_pPhysicsBall != nullptr) {
        m_pPhysicsBall->EnableCollisions();
        m_pPhysicsBall->GetPosition(&m_v3Position);
        m_pPhysicsBall->GetLinearVelocity(&m_v3Velocity);
    }
    RecoverOutOfBounds();
    ++m_bBallPathChangeCount;
}

void cBall::SetPassTarget(cPlayer* pNewPassTarget, const zkVector3& v3PassIntercept, bool)
{
    m_pPassTarget = pNewPassTarget;
    m_v3PassIntercept = v3PassIntercept;
}

void cBall::ClearBallEffects()
{
    FixedUpdateTask::mTimeScale = 1.0f;
    mbIsPerfectPass = false;
    mbIsVolleyPass = false;
}

void cBall::ClearShotInProgress()
{
    m_tShotTimer.SetSeconds(0.0f);
    mbIsShootToScoreShot = false;
    mbIsPerfectShot = false;
    ClearBallEffects();
}

void cBall::ClearPassTarget()
{
    ClearBallEffects();
    m_pPassTarget = nullptr;
    m_v3PassIntercept = zkVector3{};
    m_tPassTargetTimer.SetSeconds(0.0f);
    m_uVoiceID = 0;
}

void cBall::CollideWithWallCallback()
{
    if (m_tNoPickupTimer.m_uPackedTime != 0)
        return;
    ClearPassTarget();
    ClearShotInProgress();
}

void cBall::CollideWithGroundCallback()
{
    ClearPassTarget();
    ClearShotInProgress();
}

void cBall::KillBlurHandler()
{
    zkCallTrace::Record("cBall::KillBlurHandler");
}

void CreateBall()
{
    s_ball = cBall();
    g_pBall = &s_ball;
}

void DestroyBall()
{
    if (g_pBall != nullptr)
        zkCallTrace::Record("DestroyBall");
    g_pBall = nullptr;
}

void cBall::InitiateBallBlur(s32 shotType, cCharacter*)
{
    zkCallTrace::Record("cBall::InitiateBallBlur", static_cast<f32>(shotType));
}
