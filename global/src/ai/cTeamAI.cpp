// The team's AI bookkeeping in each fixed step: its timers, the order in which its fielders reach the ball, the
// situation, the fielders' roles and their marks.
#include "global/src/ai/cTeam.h"

#include "engine/global/src/core/zkDebug.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/FormationManager.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "global/src/db/GameInfoManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr float kInfinitePowerupsInterval = 10.0f; // seconds between awards of the infinite-power-ups cheat
constexpr float kStyleSeconds = 1.0f;
constexpr float kRoleSeconds = 0.33f;
constexpr float kMarkSeconds = 0.5f;
constexpr float kInterceptSortSeconds = 1.0f / 30.0f;
constexpr float kNoIntercept = 100000000.0f; // seconds: the fielder cannot reach the ball
constexpr float kCaptainThreat = 0.96f;
constexpr float kStrategicOwnerThreat = 0.92f;
// Distances (metres) at which a mark's nearness is 0 and 1.
const zkVector2 g_vMarkDistanceConfidence = {{{20.0f, 1.0f}}};

bool InPlay()
{
    return g_pGame != nullptr &&
           (g_pGame->m_eGameState == cGame::GS_GAMEPLAY || g_pGame->m_eGameState == cGame::GS_OVERTIME);
}

// A script question's answer; one that is not a number counts as 0, so that sorting by answers stays ordered.
float Answer(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

float PlanarDistance(const zkVector3& a, const zkVector3& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Sorts the four fielders by a value taken once per fielder, larger first when `largerFirst`; absent fielders
// go last. Equal values keep no particular order.
template <typename ValueFn>
void SortFielders(cFielder* (&fielders)[4], ValueFn value, bool largerFirst)
{
    const float absent = largerFirst ? -std::numeric_limits<float>::infinity()
                                     : std::numeric_limits<float>::infinity();
    std::pair<float, cFielder*> keyed[4];
    for (int i = 0; i < 4; ++i)
        keyed[i] = {fielders[i] != nullptr ? value(fielders[i]) : absent, fielders[i]};
    std::sort(keyed, keyed + 4, [largerFirst](const auto& a, const auto& b) {
        return largerFirst ? a.first > b.first : a.first < b.first;
    });
    for (int i = 0; i < 4; ++i)
        fielders[i] = keyed[i].second;
}

// How able the fielder is to reach the ball first (larger first).
float BestAbleToInterceptBall(cFielder* f)
{
    return Answer(AbleToInterceptBall(f));
}

// How much of a threat the fielder is to the other net: its distance to that net, less for a captain and for
// the team's strategic ball owner (smaller first).
float MostOffensiveThreat(cFielder* f)
{
    const zkVector3 net = f->GetAIOffNetLocation(nullptr);
    float value = PlanarDistance(f->m_v3Position, net);
    if (f->IsCaptain())
        value *= kCaptainThreat;
    if (Answer(StrategicBallOwner(f)) != 0.0f)
        value *= kStrategicOwnerThreat;
    return value;
}

// The squared distance to the fielder's own net (larger first: the fielder nearest its net defends).
float MostDefensivePlayer(cFielder* f)
{
    const zkVector3 net = f->GetAIDefNetLocation(nullptr);
    const float dx = net.x - f->m_v3Position.x;
    const float dy = net.y - f->m_v3Position.y;
    return dx * dx + dy * dy;
}

} // namespace

void cTeam::Update(float dt)
{
    g_pCurrentlyUpdatingTeam = this;
    if (InPlay()) {
        mfPowerupTimer -= dt;
        if (mfPowerupTimer < 0.0f) {
            mfPowerupTimer = kInfinitePowerupsInterval;
            if (GameInfoManager::Exists() && GameInfoManager::Instance()->GetCheatOptions()->mInfinitePowerups)
                PowerupBase::AwardPowerup(this);
        }
        mtTeamStyleTimer.Countdown(dt, 0.0f);
        mtMarkTimer.Countdown(dt, 0.0f);
        mtRoleTimer.Countdown(dt, 0.0f);
        mtBallInterceptTimer.Countdown(dt, 0.0f);
    }
    UpdateBallInterceptTimes();
    SortFielders(m_pBallInterceptOrderedFielders, BestAbleToInterceptBall, true);
    mtBallInterceptTimer.SetSeconds(kInterceptSortSeconds);
    UpdateTeamAI(dt);
    for (cFielder* f : m_pAIOrderedFielders)
        if (f != nullptr)
            f->UpdatePlay(dt);
}

void cTeam::UpdateBallInterceptTimes()
{
    if (g_pBall == nullptr)
        return;
    for (int i = 0; i < 4; ++i) {
        const cFielder* f = GetFielder(i);
        if (f == nullptr)
            continue;
        const float running = f->m_pTweaks != nullptr ? f->m_pTweaks->fRunningSpeed : 0.0f;
        int found = 0;
        float times[2] = {};
        CalcInterceptXY(f->m_v3Position, std::max(f->m_fActualSpeed, running), 0.0f, g_pBall->m_v3Position,
                        g_pBall->GetAIVelocity(), found, times);
        mfBallInterceptTimes[i] = found == 0 ? kNoIntercept : found == 2 ? std::min(times[0], times[1]) : times[0];
    }
}

void cTeam::RestartStyle()
{
    meCurrentTeamStyle = TEAM_STYLE_AGGRESSIVE;
    mtTeamStyleTimer.SetSeconds(kStyleSeconds);
    for (int i = 0; i < 4; ++i)
        if (cFielder* f = GetFielder(i))
            f->AbortPlay();
}

void cTeam::UpdateTeamAI(float dt)
{
    if (mtTeamStyleTimer.m_uPackedTime == 0)
        RestartStyle();
    m_pFormationManager->Update(dt);
    const bool changed = AssignSituation();
    if (changed || mtRoleTimer.m_uPackedTime == 0)
        AssignRoles();
    AssignMarks(changed);
}

bool cTeam::AssignSituation()
{
    const cPlayer* holder = nullptr;
    if (g_pBall != nullptr) {
        holder = g_pBall->m_pOwner;
        if (holder == nullptr && g_pBall->m_pPassTarget != nullptr) {
            cFielder* receiver = g_pBall->GetPassTargetFielder();
            if (receiver == nullptr || Answer(ReceivingPass(receiver)) != 0.0f) {
                holder = g_pBall->m_pPassTarget;
            } else {
                zkPrintf("cTeam::AssignSituation - caught bad pass case, with no proper receiver.\n");
                g_pBall->ClearPassTarget();
            }
        }
    }
    eSituation situation = SITUATION_LOOSE;
    if (holder != nullptr)
        situation = holder->m_pTeam == this ? SITUATION_OFFENSE : SITUATION_DEFENSE;
    if (situation == mpCurrentSituation)
        return false;
    mpCurrentSituation = situation;
    RestartStyle();
    return true;
}

void cTeam::AssignRoles()
{
    cFielder* order[4];
    for (int i = 0; i < 4; ++i)
        order[i] = mpCurrentSituation == SITUATION_LOOSE ? m_pBallInterceptOrderedFielders[i] : GetFielder(i);
    if (mpCurrentSituation == SITUATION_OFFENSE)
        SortFielders(order, MostOffensiveThreat, false);
    else if (mpCurrentSituation == SITUATION_DEFENSE)
        SortFielders(order, MostDefensivePlayer, true);
    for (int role = 0; role < 4; ++role) {
        m_pAIOrderedFielders[role] = order[role];
        if (order[role] != nullptr)
            order[role]->m_eRole = static_cast<eRole>(role);
    }
    mtRoleTimer.SetSeconds(kRoleSeconds);
}

void cTeam::AssignMarks(bool situationChanged)
{
    if (mtMarkTimer.m_uPackedTime != 0 && !situationChanged)
        return;
    for (int i = 0; i < 4; ++i)
        if (cFielder* f = GetFielder(i))
            f->SetMark(nullptr);
    const cTeam* other = GetOtherTeam();
    if (mpCurrentSituation != SITUATION_OFFENSE && other != nullptr) {
        // Row i: this team's fielder i; column j: the other team's fielder j.
        float scores[4][4] = {};
        for (int i = 0; i < 4; ++i) {
            cFielder* mine = GetFielder(i);
            for (int j = 0; j < 4; ++j) {
                cFielder* theirs = other->GetFielder(j);
                if (mine == nullptr || theirs == nullptr)
                    continue;
                const float position =
                    std::max(Answer(DownfieldFrom(mine, theirs)), Answer(InBetweenMyNetAnd(mine, theirs)));
                const float nearness = NormalizeVal(PlanarDistance(mine->m_v3Position, theirs->m_v3Position),
                                                    g_vMarkDistanceConfidence);
                const bool onTheBall =
                    g_pBall != nullptr && (g_pBall->m_pOwner == theirs || g_pBall->m_pPassTarget == theirs);
                float score = onTheBall ? 1.4f * (0.5f * position + 0.5f * nearness)
                                        : 0.3f * position + 0.7f * nearness;
                if (Answer(Incapacitated(mine)) != 0.0f)
                    score *= 0.5f;
                scores[i][j] = score;
            }
        }
        u32 columns[4] = {0, 1, 2, 3};
        SortToMinOrMaxTotalSum(columns, scores, false);
        for (int i = 0; i < 4; ++i)
            if (cFielder* mine = GetFielder(i))
                mine->SetMark(other->GetFielder(static_cast<int>(columns[i])));
    }
    mtMarkTimer.SetSeconds(kMarkSeconds);
}
