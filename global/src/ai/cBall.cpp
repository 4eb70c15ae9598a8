// The gameplay ball: ownership, passes and shots in flight, timers, recovery and contacts.
#include "global/src/ai/cBall.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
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
    if (g_pGame == nullptr || (g_pGame->m_eGameState != cGame::GS_GAMEPLAY && g_pGame->m_eGameState != cGame::GS_OVERTIME))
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
    if (mbCanDamage && mpDamageTarget != nullptr)
        SteerTowardDamageTarget();
}

void cBall::SteerTowardDamageTarget()
{
    zkVector3 c = m_v3Position;
    zkVector3 b = m_v3PrevPosition;
    c.z = std::max(c.z, 0.3f);
    b.z = std::max(b.z, 0.3f);
    const zkVector3 m = {{{c.x - b.x, c.y - b.y, c.z - b.z}}};
    zkVector3 d = {{{mpDamageTarget->m_v3Position.x - b.x, mpDamageTarget->m_v3Position.y - b.y,
                     mpDamageTarget->m_v3Position.z - b.z}}};
    const float mLen = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
    const float dLen = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A ball resting on its target has nowhere to be steered.
    if (dLen == 0.0f)
        return;
    if (dLen >= mLen) {
        d.x *= mLen / dLen;
        d.y *= mLen / dLen;
    }
    const float k = dLen < 5.0f ? 0.5f + 0.5f * (1.0f - dLen / 5.0f) : 0.5f;
    const zkVector3 n = {{{(1.0f - k) * m.x + k * d.x, (1.0f - k) * m.y + k * d.y, m.z}}};
    const float n2 = n.x * n.x + n.y * n.y + n.z * n.z;
    if (n2 == 0.0f)
        return;
    const float s = (m_v3Velocity.x * n.x + m_v3Velocity.y * n.y + m_v3Velocity.z * n.z) / n2;
    zkVector3 v = {{{s * n.x, s * n.y, m_v3Velocity.z}}};
    const float vLen = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (vLen == 0.0f)
        return;
    if (vLen < 20.0f) {
        v.x *= 20.0f / vLen;
        v.y *= 20.0f / vLen;
        v.z *= 20.0f / vLen;
    }
    m_v3Position = {{{b.x + n.x, b.y + n.y, b.z + n.z}}};
    if (m_v3Position.z < 0.4f && v.z < 0.0f)
        v.z = 0.0f;
    m_v3Velocity = v;
    m_pPhysicsBall->SetPosition(m_v3Position, WORLD_COORDINATES);
    m_pPhysicsBall->SetLinearVelocity(v);
    FakeBallWorld::InvalidateBallCache();
    ++m_bBallPathChangeCount;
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

namespace {
zkMatrix4 IdentityRotation()
{
    zkMatrix4 m;
    m.SetIdentity();
    return m;
}
} // namespace

void cBall::SetPosition(const zkVector3& p)
{
    m_v3Position = p;
    if (m_pPhysicsBall != nullptr) {
        m_pPhysicsBall->SetPosition(p, WORLD_COORDINATES);
        m_pPhysicsBall->SetRotation(IdentityRotation());
    }
    FakeBallWorld::InvalidateBallCache();
    ++m_bBallPathChangeCount;
}

void cBall::WarpTo(const zkVector3& p)
{
    SetPosition(p);
    m_v3PrevPosition = p;
}

void cBall::SetVelocity(const zkVector3& v3Velocity, eSpinType spin, const zkVector3* pv3AngularVelocity)
{
    m_v3Velocity = v3Velocity;
    const zkVector3 w = spin == SPINTYPE_PARAMETER && pv3AngularVelocity != nullptr ? *pv3AngularVelocity : zkVector3{};
    if (m_pPhysicsBall != nullptr) {
        m_pPhysicsBall->SetLinearVelocity(v3Velocity);
        m_pPhysicsBall->SetAngularVelocity(w);
        m_pPhysicsBall->SetRotation(IdentityRotation());
    }
    FakeBallWorld::InvalidateBallCache();
    ++m_bBallPathChangeCount;
    m_v3ShotOrigin = m_v3Position;
}

bool cBall::GetInNet(int& team)
{
    if (m_pOwner != nullptr && m_pOwner->m_eClassType == FIELDER)
        return false;
    if (m_pPhysicsBall == nullptr || !m_pPhysicsBall->mbIsInsideNet)
        return false;
    team = -1;
    for (int i = 0; i < 2; ++i)
        if (g_pTeams[i] != nullptr && g_pTeams[i]->m_pNet != nullptr &&
            m_v3Position.x * g_pTeams[i]->m_pNet->m_fDirection > 1.0f)
            team = i;
    if (m_pOwner != nullptr && m_pOwner->m_eClassType == GOALIE && m_uGoalType != 2 && m_uGoalType != 6)
        m_uGoalType = 5;
    mbCanDamage = false;
    mpDamageTarget = nullptr;
    return true;
}
