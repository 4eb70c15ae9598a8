// Player stand-in.
#include "global/src/ai/cPlayer.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cBall.h"

void cPlayer::ClearPowerupAnimState()
{
    zkCallTrace::Record("cPlayer::ClearPowerupAnimState", static_cast<f32>(mIndex));
}

bool cPlayer::CanPickupBall(cBall*) const
{
    return mbStandInCanPickupBall;
}

void cPlayer::PickupBall(cBall* ball)
{
    zkCallTrace::Record("cPlayer::PickupBall", static_cast<f32>(mIndex));
    m_pBall = ball;
    ball->SetOwner(this);
}

void cPlayer::ReleaseBall()
{
    zkCallTrace::Record("cPlayer::ReleaseBall", static_cast<f32>(mIndex));
    if (m_pBall != nullptr)
        m_pBall->ClearOwner();
    m_pBall = nullptr;
}
