// Receiving a pass: the contact-animation tables for traps and one-timers, keyed by the angle between the
// receiver's facing and the ball (or the shot target), and where the chosen clip touches the ball.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/sanim/SAnim.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cBall.h"

namespace {
const LooseBallContactAnimInfo IdleGroundContactAnims[] = {
    {ANIM_PASS_RECEIVE_GROUND_IDLE_1200, 3.0f, 0x0000, 0xFFFF},
};
const LooseBallContactAnimInfo IdleVolleyContactAnims[] = {
    {ANIM_PASS_RECEIVE_VOLLEY_IDLE_1200, 9.0f, 0x0000, 0xFFFF},
};
const LooseBallContactAnimInfo LeadGroundContactAnims[] = {
    {ANIM_PASS_RECEIVE_GROUND_RUN_1200, 7.0f, 0xE000, 0x2000},
    {ANIM_PASS_RECEIVE_GROUND_RUN_0300, 7.0f, 0xA000, 0xE000},
    {ANIM_PASS_RECEIVE_GROUND_RUN_0600, 7.0f, 0x6000, 0xA000},
    {ANIM_PASS_RECEIVE_GROUND_RUN_0900, 7.0f, 0x2000, 0x6000},
};
const LooseBallContactAnimInfo LeadVolleyContactAnims[] = {
    {ANIM_PASS_RECEIVE_VOLLEY_RUN_1200, 10.0f, 0xE000, 0x2000},
    {ANIM_PASS_RECEIVE_VOLLEY_RUN_0900, 9.0f, 0x2000, 0x8000},
    {ANIM_PASS_RECEIVE_VOLLEY_RUN_0300, 9.0f, 0x8000, 0xE000},
};

const LooseBallContactAnimInfo gOneTimerIdleGroundContactAnims[] = {
    {ANIM_ONETIMER_GROUND_IDLE_1200, 7.0f, 0xE000, 0x2000},
    {ANIM_ONETIMER_GROUND_IDLE_0300, 7.0f, 0xA000, 0xE000},
    {ANIM_ONETIMER_GROUND_IDLE_0600, 7.0f, 0x6000, 0xA000},
    {ANIM_ONETIMER_GROUND_IDLE_0900, 7.0f, 0x2000, 0x6000},
};
const LooseBallContactAnimInfo gOneTimerIdleVolleyContactAnims[] = {
    {ANIM_ONETIMER_AIR_IDLE_1200, 10.0f, 0xE000, 0x2000},
    {ANIM_ONETIMER_AIR_IDLE_0300, 9.0f, 0xA000, 0xE000},
    {ANIM_ONETIMER_AIR_IDLE_0600, 9.0f, 0x6000, 0xA000},
    {ANIM_ONETIMER_AIR_IDLE_0900, 9.0f, 0x2000, 0x6000},
};
const LooseBallContactAnimInfo gOneTimerLeadGroundContactAnims[] = {
    {ANIM_ONETIMER_GROUND_RUN_1200, 9.0f, 0xE000, 0x2000},
    {ANIM_ONETIMER_GROUND_RUN_0300, 9.0f, 0xA000, 0xE000},
    {ANIM_ONETIMER_GROUND_RUN_0600, 9.0f, 0x6000, 0xA000},
    {ANIM_ONETIMER_GROUND_RUN_0900, 9.0f, 0x2000, 0x6000},
};
const LooseBallContactAnimInfo gOneTimerLeadVolleyContactAnims[] = {
    {ANIM_ONETIMER_AIR_RUN_1200, 10.0f, 0xE000, 0x2000},
    {ANIM_ONETIMER_AIR_RUN_0300, 10.0f, 0xA000, 0xE000},
    {ANIM_ONETIMER_AIR_RUN_0600, 10.0f, 0x6000, 0xA000},
    {ANIM_ONETIMER_AIR_RUN_0900, 9.5f, 0x2000, 0x6000},
};

struct ContactTable {
    const LooseBallContactAnimInfo* rows;
    int count;
};

template <int N>
constexpr ContactTable Table(const LooseBallContactAnimInfo (&rows)[N])
{
    return {rows, N};
}

// Both ends belong to a range; a maximum not above the minimum wraps through 0.
bool InRange(const LooseBallContactAnimInfo& row, u16 angle)
{
    if (row.aIncomingAngleMax > row.aIncomingAngleMin)
        return angle >= row.aIncomingAngleMin && angle <= row.aIncomingAngleMax;
    return angle >= row.aIncomingAngleMin || angle <= row.aIncomingAngleMax;
}

// The last row whose range holds the angle, or null.
const LooseBallContactAnimInfo* LastRowFor(ContactTable table, u16 angle)
{
    const LooseBallContactAnimInfo* found = nullptr;
    for (int i = 0; i < table.count; ++i)
        if (InRange(table.rows[i], angle))
            found = &table.rows[i];
    return found;
}

u16 RelativeAngle(const zkVector3& from, const zkVector3& to, u16 facing)
{
    return static_cast<u16>(AIAngleOf(to.x - from.x, to.y - from.y) - facing);
}
} // namespace

const LooseBallContactAnimInfo* cFielder::GetReceivePassBallContactAnimInfo(cBall* ball, const zkVector3& futurePosition,
                                                                            u16 futureFacing, bool lead, bool volley)
{
    const ContactTable table = lead ? (volley ? Table(LeadVolleyContactAnims) : Table(LeadGroundContactAnims))
                                    : (volley ? Table(IdleVolleyContactAnims) : Table(IdleGroundContactAnims));
    const zkVector3 ballPosition = ball != nullptr ? ball->m_v3Position : futurePosition;
    return LastRowFor(table, RelativeAngle(futurePosition, ballPosition, futureFacing));
}

const LooseBallContactAnimInfo* cFielder::GetOneTimerBallContactAnimInfo(u16 futureFacing,
                                                                         const zkVector3& futurePosition,
                                                                         const zkVector3& target, bool lead,
                                                                         bool volley)
{
    const ContactTable table =
        lead ? (volley ? Table(gOneTimerLeadVolleyContactAnims) : Table(gOneTimerLeadGroundContactAnims))
             : (volley ? Table(gOneTimerIdleVolleyContactAnims) : Table(gOneTimerIdleGroundContactAnims));
    // The one-timer tables cover every angle.
    return LastRowFor(table, RelativeAngle(futurePosition, target, futureFacing));
}

void cFielder::GetReceivePassBallContactOffset(zkVector3& out, u16 facing, const LooseBallContactAnimInfo* info) const
{
    out = {};
    if (info == nullptr)
        return;
    const cSAnim* clip = m_pAnimInventory != nullptr ? m_pAnimInventory->GetAnim(info->nAnimID) : nullptr;
    const float keys = clip != nullptr ? static_cast<float>(clip->GetNumKeys()) : 0.0f;
    const float fraction = keys > 0.0f ? info->fAnimContactFrame / keys : 0.0f;
    zkVector3 joint = {};
    GetJointPositionFuture(&joint, info->nAnimID, m_nBallJointIndex, fraction, false, true, false);
    RotateVectorZAxis(out, joint, facing);
}
