// Goalkeeper operations whose owner (the keeper's ball play: holding and distributing the ball, loose balls and
// the shoot-to-score defence) has not landed: passive bodies that record their call on the call trace with the
// character's index as value. A keeper holding the ball passes it at once, and a state of the ball play hands
// back to MOVE on its first step, so a match never stalls on them. The owner replaces each.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cTeam.h"

namespace {
void Record(const char* call, const Goalie* g)
{
    zkCallTrace::Record(call, static_cast<f32>(g->mIndex));
}

// The keeper's nearest fielder teammate, or null.
cPlayer* NearestMate(const Goalie* g)
{
    if (g->m_pTeam == nullptr)
        return nullptr;
    cPlayer* best = nullptr;
    float bestSq = 0.0f;
    for (int i = 0; i < 4; ++i) {
        cPlayer* p = g->m_pTeam->GetFielder(i);
        if (p == nullptr)
            continue;
        const float dx = p->m_v3Position.x - g->m_v3Position.x;
        const float dy = p->m_v3Position.y - g->m_v3Position.y;
        const float d = dx * dx + dy * dy;
        if (best == nullptr || d < bestSq) {
            best = p;
            bestSq = d;
        }
    }
    return best;
}
} // namespace

void Goalie::ActionMoveWB(float)
{
    Record("Goalie::ActionMoveWB", this);
    if (m_pBall == nullptr) {
        InitActionMove();
        return;
    }
    if (cPlayer* mate = NearestMate(this)) {
        DoRegularPassing(mate, false, false);
        InitActionMove();
    }
}

void Goalie::InitActionPass()
{
    Record("Goalie::InitActionPass", this);
}

void Goalie::ActionPass(float)
{
    Record("Goalie::ActionPass", this);
    InitActionMove();
}

void Goalie::DoPassRelease()
{
    Record("Goalie::DoPassRelease", this);
}

void Goalie::InitActionSTSSetup()
{
    Record("Goalie::InitActionSTSSetup", this);
    SetGoalieAction(GOALIEACTION_STS_SETUP, 0);
}

void Goalie::ActionSTSSetup(float)
{
    Record("Goalie::ActionSTSSetup", this);
    InitActionMove();
}

void Goalie::ActionSTS(float)
{
    Record("Goalie::ActionSTS", this);
    InitActionMove();
}

void Goalie::ActionSTSRecover(float)
{
    Record("Goalie::ActionSTSRecover", this);
    InitActionMove();
}

void Goalie::ActionSTSAttackSetup(float)
{
    Record("Goalie::ActionSTSAttackSetup", this);
    InitActionMove();
}

void Goalie::ActionSTSAttack(float)
{
    Record("Goalie::ActionSTSAttack", this);
    InitActionMove();
}

void Goalie::HandleSTSContact()
{
    Record("Goalie::HandleSTSContact", this);
}

bool Goalie::CheckForSTSAttack()
{
    return false;
}

bool Goalie::CheckForLooseBallShotInProgress()
{
    return false;
}

bool Goalie::IsLooseBallClose(float) const
{
    return false;
}

void Goalie::InitActionLooseBallSetup()
{
    Record("Goalie::InitActionLooseBallSetup", this);
}

void Goalie::ActionLooseBallSetup(float)
{
    Record("Goalie::ActionLooseBallSetup", this);
    InitActionMove();
}

void Goalie::ActionLooseBallCatch(float)
{
    Record("Goalie::ActionLooseBallCatch", this);
    InitActionMove();
}

void Goalie::InitActionLooseBallPickup(float, bool)
{
    Record("Goalie::InitActionLooseBallPickup", this);
}

void Goalie::ActionLooseBallPickup(float)
{
    Record("Goalie::ActionLooseBallPickup", this);
    InitActionMove();
}

void Goalie::InitiatePickup()
{
    Record("Goalie::InitiatePickup", this);
}

void Goalie::ActionLooseBallPursueBouncing(float)
{
    Record("Goalie::ActionLooseBallPursueBouncing", this);
    InitActionMove();
}

void Goalie::ActionLooseBallPursueRolling(float)
{
    Record("Goalie::ActionLooseBallPursueRolling", this);
    InitActionMove();
}

void Goalie::FindSTSStunData()
{
    Record("Goalie::FindSTSStunData", this);
    mpSaveData = nullptr;
}

void Goalie::ChooseSwatAnim(s32)
{
    Record("Goalie::ChooseSwatAnim", this);
    mpSaveData = nullptr;
}
