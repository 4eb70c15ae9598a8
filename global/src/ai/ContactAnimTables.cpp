// The fielders' contact-animation tables.
#include "global/src/ai/ContactAnimTables.h"

#include "global/src/ai/AnimTables.h"

namespace {
// Angles are 16-bit fractions of a turn: 0x4000 is 90 degrees and 0xFFFF is just short of a full
// circle. This single row therefore accepts a ball from any direction.
const LooseBallContactAnimInfo IdleGroundContactAnims[] = {
    {ANIM_PASS_RECEIVE_GROUND_IDLE_1200, 3.0f, 0x0000, 0xFFFF},
};
const LooseBallContactAnimInfo IdleVolleyContactAnims[] = {
    {ANIM_PASS_RECEIVE_VOLLEY_IDLE_1200, 9.0f, 0x0000, 0xFFFF},
};
// Four quarter turns centred on the axes. The first row runs from 0xE000 (315 degrees) through 0
// to 0x2000 (45 degrees), so its minimum is greater than its maximum; code that tests a range must
// treat that as a wrap, not as an empty range.
const LooseBallContactAnimInfo LeadGroundContactAnims[] = {
    {ANIM_PASS_RECEIVE_GROUND_RUN_1200, 7.0f, 0xE000, 0x2000},
    {ANIM_PASS_RECEIVE_GROUND_RUN_0300, 7.0f, 0xA000, 0xE000},
    {ANIM_PASS_RECEIVE_GROUND_RUN_0600, 7.0f, 0x6000, 0xA000},
    {ANIM_PASS_RECEIVE_GROUND_RUN_0900, 7.0f, 0x2000, 0x6000},
};
// There is no 0600 clip here, so the two side clips share the rear: 0900 covers 45 to 180 degrees
// and 0300 covers 180 to 315.
const LooseBallContactAnimInfo LeadVolleyContactAnims[] = {
    {ANIM_PASS_RECEIVE_VOLLEY_RUN_1200, 10.0f, 0xE000, 0x2000},
    {ANIM_PASS_RECEIVE_VOLLEY_RUN_0900, 9.0f, 0x2000, 0x8000},
    {ANIM_PASS_RECEIVE_VOLLEY_RUN_0300, 9.0f, 0x8000, 0xE000},
};

// One-timers need all four directions even when standing, unlike the idle receive tables with
// their single row.
const LooseBallContactAnimInfo OneTimerIdleGroundContactAnims[] = {
    {ANIM_ONETIMER_GROUND_IDLE_1200, 7.0f, 0xE000, 0x2000},
    {ANIM_ONETIMER_GROUND_IDLE_0300, 7.0f, 0xA000, 0xE000},
    {ANIM_ONETIMER_GROUND_IDLE_0600, 7.0f, 0x6000, 0xA000},
    {ANIM_ONETIMER_GROUND_IDLE_0900, 7.0f, 0x2000, 0x6000},
};
const LooseBallContactAnimInfo OneTimerIdleVolleyContactAnims[] = {
    {ANIM_ONETIMER_AIR_IDLE_1200, 10.0f, 0xE000, 0x2000},
    {ANIM_ONETIMER_AIR_IDLE_0300, 9.0f, 0xA000, 0xE000},
    {ANIM_ONETIMER_AIR_IDLE_0600, 9.0f, 0x6000, 0xA000},
    {ANIM_ONETIMER_AIR_IDLE_0900, 9.0f, 0x2000, 0x6000},
};
const LooseBallContactAnimInfo OneTimerLeadGroundContactAnims[] = {
    {ANIM_ONETIMER_GROUND_RUN_1200, 9.0f, 0xE000, 0x2000},
    {ANIM_ONETIMER_GROUND_RUN_0300, 9.0f, 0xA000, 0xE000},
    {ANIM_ONETIMER_GROUND_RUN_0600, 9.0f, 0x6000, 0xA000},
    {ANIM_ONETIMER_GROUND_RUN_0900, 9.0f, 0x2000, 0x6000},
};
// Contact frames are floats and may fall between two frames, as the 9.5 of the last row does.
const LooseBallContactAnimInfo OneTimerLeadVolleyContactAnims[] = {
    {ANIM_ONETIMER_AIR_RUN_1200, 10.0f, 0xE000, 0x2000},
    {ANIM_ONETIMER_AIR_RUN_0300, 10.0f, 0xA000, 0xE000},
    {ANIM_ONETIMER_AIR_RUN_0600, 10.0f, 0x6000, 0xA000},
    {ANIM_ONETIMER_AIR_RUN_0900, 9.5f, 0x2000, 0x6000},
};

// Taking the array by reference lets the compiler deduce N, so the count follows the rows when one
// is added or removed. The result only points at the rows, which have static storage.
template <int N>
constexpr ContactTable Table(const LooseBallContactAnimInfo (&rows)[N])
{
    return {rows, N};
}
} // namespace

const ContactTable g_IdleGroundContactAnims = Table(IdleGroundContactAnims);
const ContactTable g_IdleVolleyContactAnims = Table(IdleVolleyContactAnims);
const ContactTable g_LeadGroundContactAnims = Table(LeadGroundContactAnims);
const ContactTable g_LeadVolleyContactAnims = Table(LeadVolleyContactAnims);
const ContactTable g_OneTimerIdleGroundContactAnims = Table(OneTimerIdleGroundContactAnims);
const ContactTable g_OneTimerIdleVolleyContactAnims = Table(OneTimerIdleVolleyContactAnims);
const ContactTable g_OneTimerLeadGroundContactAnims = Table(OneTimerLeadGroundContactAnims);
const ContactTable g_OneTimerLeadVolleyContactAnims = Table(OneTimerLeadVolleyContactAnims);

// Within each group of four the order is idle ground, idle volley, lead ground, lead volley. The
// index is thus 4 for a one-timer, plus 2 for lead, plus 1 for volley: a one-timer on the run on
// the ground is 4 + 2 = 6.
const ContactTable* const g_AllContactTables[8] = {
    &g_IdleGroundContactAnims,         &g_IdleVolleyContactAnims,         &g_LeadGroundContactAnims,
    &g_LeadVolleyContactAnims,         &g_OneTimerIdleGroundContactAnims, &g_OneTimerIdleVolleyContactAnims,
    &g_OneTimerLeadGroundContactAnims, &g_OneTimerLeadVolleyContactAnims};

// The size is fixed at 18 here and in the header. Removing a row without lowering both would leave
// a zeroed entry at the end, with animation 0 and frame 0.
const GetUpFrame g_GetUpFrames[18] = {
    {ANIM_SQUASH, 108.0f},           {ANIM_SATTACK_UP_FAIL, 20.0f},         {ANIM_SATTACK_REACT_1200, 42.0f},
    {ANIM_SATTACK_REACT_300, 43.0f}, {ANIM_SATTACK_REACT_600, 46.0f},       {ANIM_SATTACK_REACT_900, 43.0f},
    {ANIM_SLICK_REACT_1200, 46.0f},  {ANIM_SLICK_REACT_600, 42.0f},         {ANIM_BOMB_REACT_1200, 67.0f},
    {ANIM_BOMB_REACT_600, 64.0f},    {ANIM_HIT_REACT_1200, 34.0f},          {ANIM_HIT_REACT_0300, 37.0f},
    {ANIM_HIT_REACT_0600, 32.0f},    {ANIM_HIT_REACT_0900, 37.0f},          {ANIM_STS_HIT_REACT, 61.0f},
    {ANIM_ELECTROCUTION_LAND_1200, 29.0f}, {ANIM_ELECTROCUTION_1200, -1.0f}, {ANIM_ELECTROCUTION_FALL_1200, -1.0f},
};
