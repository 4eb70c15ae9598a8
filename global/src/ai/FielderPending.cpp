// Fielder operations whose owners have not landed: passive bodies that record their call on the call trace with
// the character's index as value and keep their arguments in mArgs. Each owner replaces its own.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {
void Record(const char* call, const cFielder* f)
{
    zkCallTrace::Record(call, static_cast<f32>(f->mIndex));
}
} // namespace

void cFielder::InitDesireReceivePassFromRun(const LooseBallContactAnimInfo* info, const zkVector3& leadVelocity,
                                            bool flag, const zkVector3& intercept)
{
    Record("cFielder::InitDesireReceivePassFromRun", this);
    m_eFielderDesireState = FIELDERDESIRE_RECEIVE_PASS_FROM_RUN;
    mArgs.pReceiveInfo = info;
    mArgs.v3ReceiveLeadVelocity = leadVelocity;
    mArgs.bReceiveFlag = flag;
    mArgs.v3ReceiveIntercept = intercept;
}

void cFielder::InitDesireReceivePassFromIdle(const LooseBallContactAnimInfo* info, u16 contactFacing, bool flag)
{
    Record("cFielder::InitDesireReceivePassFromIdle", this);
    m_eFielderDesireState = FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE;
    mArgs.pReceiveInfo = info;
    mArgs.aReceiveFacing = contactFacing;
    mArgs.bReceiveFlag = flag;
}

void cFielder::InitActionShootToScore()
{
    Record("cFielder::InitActionShootToScore", this);
    InitActionShot(false);
}
