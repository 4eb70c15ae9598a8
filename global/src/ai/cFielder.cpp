// Passive fielder stand-in.
#include "global/src/ai/cFielder.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/ShotMeter.h"

#include <new>

cFielder::cFielder() : m_pShotMeter(new ShotMeter(this))
{
}

cFielder::~cFielder()
{
    delete m_pShotMeter;
}

void cFielder::ClearTimers()
{
    zkCallTrace::Record("cFielder::ClearTimers", static_cast<f32>(mIndex));
}

void cFielder::ThrowPowerup()
{
    zkCallTrace::Record("cFielder::ThrowPowerup", static_cast<f32>(mIndex));
}

void cFielder::DoSpeedBoost()
{
    zkCallTrace::Record("cFielder::DoSpeedBoost", static_cast<f32>(mIndex));
}

const LooseBallContactAnimInfo* cFielder::GetReceivePassBallContactAnimInfo(cBall*, const zkVector3&, u16, bool,
                                                                            bool)
{
    zkCallTrace::Record("cFielder::GetReceivePassBallContactAnimInfo", static_cast<f32>(mIndex));
    return nullptr;
}

void cFielder::GetReceivePassBallContactOffset(zkVector3& out, u16, const LooseBallContactAnimInfo*)
{
    out = mStandInContactOffset;
}

void cFielder::InitDesireReceivePassFromRun(const LooseBallContactAnimInfo*, const zkVector3& leadVelocity, bool,
                                            const zkVector3& intercept)
{
    zkCallTrace::Record("cFielder::InitDesireReceivePassFromRun", static_cast<f32>(mIndex));
    m_eFielderDesireState = FIELDERDESIRE_RECEIVE_PASS_FROM_RUN;
    mStandInLeadVelocity = leadVelocity;
    mStandInIntercept = intercept;
}

void cFielder::InitDesireReceivePassFromIdle(const LooseBallContactAnimInfo*, u16 facing, bool)
{
    zkCallTrace::Record("cFielder::InitDesireReceivePassFromIdle", static_cast<f32>(mIndex));
    m_eFielderDesireState = FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE;
    mStandInFacing = facing;
}

void cFielder::GetFormationPosition(zkVector3& out, float)
{
    out = mStandInFormationPosition;
}

void cFielder::InitActionShot(bool chip)
{
    zkCallTrace::Record("cFielder::InitActionShot", chip ? 1.0f : 0.0f);
    m_eActionState = ACTION_SHOT;
}

void cFielder::InitDesire(eFielderDesireState desire, float, float, const FuzzyVariant&, const FuzzyVariant&)
{
    zkCallTrace::Record("cFielder::InitDesire", static_cast<f32>(desire));
    m_eFielderDesireState = desire;
}

void cFielder::EndDesire(bool)
{
    zkCallTrace::Record("cFielder::EndDesire", static_cast<f32>(m_eFielderDesireState));
    m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
}
