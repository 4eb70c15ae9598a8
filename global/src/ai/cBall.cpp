// Ball stand-in.
#include "global/src/ai/cBall.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {
cBall s_ball;
}

cBall* g_pBall = nullptr;

void cBall::PostPhysicsUpdate(float dt)
{
    zkCallTrace::Record("cBall::PostPhysicsUpdate", dt);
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
