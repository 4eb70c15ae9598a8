// Fielder operations whose owners have not landed: passive bodies that record their call on the call trace with
// the character's index as value and keep their arguments in mArgs. Each owner replaces its own.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"

namespace {
void Record(const char* call, const cFielder* f)
{
    zkCallTrace::Record(call, static_cast<f32>(f->mIndex));
}

// Starts `action` and ends it at once.
void RecordAction(const char* call, cFielder* f, eFielderActionState action)
{
    Record(call, f);
    f->SetAction(action);
    f->EndAction();
}
} // namespace

void cFielder::SetMark(cFielder* mark)
{
    Record("cFielder::SetMark", this);
    if (m_pMark != nullptr && m_pMark->m_pMarker == this)
        m_pMark->m_pMarker = nullptr;
    m_pMark = mark;
    if (mark != nullptr)
        mark->m_pMarker = this;
}

void cFielder::InitActionHitReact(cPlayer* hitter, u16 hitDirection, bool frameLock)
{
    Record("cFielder::InitActionHitReact", this);
    SetAction(ACTION_HIT_REACT);
    mArgs.pHitter = hitter;
    mArgs.aHitDirection = hitDirection;
    mArgs.bHitFrameLock = frameLock;
}

void cFielder::InitActionSlideAttackReact(cPlayer* opponent, bool flag)
{
    Record("cFielder::InitActionSlideAttackReact", this);
    SetAction(ACTION_SLIDE_ATTACK_REACT);
    mArgs.pSlideAttacker = opponent;
    mArgs.bSlideFlag = flag;
}

bool cFielder::CanBeHit() const
{
    return !IsFallenDown(0.0f) && m_eActionState != ACTION_POST_WHISTLE && !IsInvincible();
}

bool cFielder::CanDoCaptainShootToScore() const
{
    return IsCaptain();
}

void cFielder::PendingBallPickup()
{
    const bool inPlay = g_pGame != nullptr && (g_pGame->m_eGameState == cGame::GS_GAMEPLAY ||
                                           g_pGame->m_eGameState == cGame::GS_OVERTIME);
    if (inPlay && m_pBall == nullptr && g_pBall != nullptr && CanPickupBall(g_pBall))
        PickupBall(g_pBall);
}

void cFielder::InitActionHit(cPlayer*)
{
    RecordAction("cFielder::InitActionHit", this, ACTION_HIT);
}

void cFielder::InitActionSlideAttack(cPlayer*)
{
    RecordAction("cFielder::InitActionSlideAttack", this, ACTION_SLIDE_ATTACK);
}

void cFielder::InitActionDeke(ePadActions)
{
    RecordAction("cFielder::InitActionDeke", this, ACTION_DEKE);
}

void cFielder::InitActionElectrocution()
{
    RecordAction("cFielder::InitActionElectrocution", this, ACTION_ELECTROCUTION);
}

void cFielder::InitActionBombHitReact()
{
    RecordAction("cFielder::InitActionBombHitReact", this, ACTION_HIT_REACT);
}

void cFielder::InitActionSlideAttackFailReact()
{
    RecordAction("cFielder::InitActionSlideAttackFailReact", this, ACTION_SLIDE_FAIL_REACT);
}

void cFielder::InitActionBombReact(const zkVector3&, float)
{
    RecordAction("cFielder::InitActionBombReact", this, ACTION_BOMB_REACT);
}

void cFielder::InitActionPuckReact()
{
    RecordAction("cFielder::InitActionPuckReact", this, ACTION_PUCK_REACT);
}

void cFielder::InitActionSlickReact()
{
    RecordAction("cFielder::InitActionSlickReact", this, ACTION_SLICK_REACT);
}

void cFielder::InitActionSTSHitReact()
{
    RecordAction("cFielder::InitActionSTSHitReact", this, ACTION_STS_HIT_REACT);
}

void cFielder::InitActionSquishReact()
{
    RecordAction("cFielder::InitActionSquishReact", this, ACTION_SQUISH_REACT);
}

bool cFielder::CollideWithPuckCallback(ePowerupSize size, const zkVector3& location, const zkVector3& velocity)
{
    Record("cFielder::CollideWithPuckCallback", this);
    mArgs.ePuckSize = size;
    mArgs.v3HitLocation = location;
    mArgs.v3HitVelocity = velocity;
    return CanBeHit();
}

bool cFielder::CollideWithFreezeCallback()
{
    Record("cFielder::CollideWithFreezeCallback", this);
    return !IsInvincible() && !IsFrozen();
}

bool cFielder::CollideWithSlickCallback(const zkVector3& location)
{
    Record("cFielder::CollideWithSlickCallback", this);
    mArgs.v3HitLocation = location;
    return CanBeHit() && !IsFrozen();
}

void cFielder::CollideWithChainCallback(Snapjaw* biter)
{
    Record("cFielder::CollideWithChainCallback", this);
    mArgs.pBiter = biter;
}

void cFielder::CollideWithVorgathCallback(Vorgath* villain)
{
    Record("cFielder::CollideWithVorgathCallback", this);
    mArgs.pVillain = villain;
}

void cFielder::CollideWithSidelineFragmentCallback(const zkVector3& location, const zkVector3& velocity)
{
    Record("cFielder::CollideWithSidelineFragmentCallback", this);
    mArgs.v3HitLocation = location;
    mArgs.v3HitVelocity = velocity;
}

void cFielder::TestCollisionForInvicibility(cFielder* other)
{
    Record("cFielder::TestCollisionForInvicibility", this);
    mArgs.pInvincibilityOther = other;
}

