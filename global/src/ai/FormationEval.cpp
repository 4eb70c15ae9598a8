// The formation evaluators.
#include "global/src/ai/FormationEval.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/FormationManager.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/MatchAlloc.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"

#include <algorithm>
#include <cmath>

// Indexed by the fielder's role. Despite the name, the offensive evaluator reads these rows too,
// through OffDefInPosition.
const FormationThresholds g_aDefensiveFormationThresholds[4] = {
    {0.6f, 1.0f, 4.0f, 2.0f}, // striker
    {0.6f, 1.0f, 4.0f, 2.0f}, // winger
    {0.6f, 3.0f, 1.0f, 2.0f}, // midfield
    {0.6f, 3.0f, 1.0f, 2.0f}, // defence
};
// Indexed by formation slot, not by role. It lowers the cost of an assignment that puts a
// computer-controlled captain there; 0 means the slot has no influence.
const float g_fFormationCaptainPosBonus[4] = {0.4f, 0.4f, 0.0f, 0.0f};

namespace {

constexpr float kSortSeconds = 0.4f;
constexpr float kSortJitterSeconds = 0.2f;
constexpr float kHumanLookAhead = 0.4f;  // seconds of velocity in a fielder's predicted position
constexpr float kAILookAhead = 0.15f;
constexpr float kKeyLookAhead = 0.25f;
constexpr float kWeightX = 12.361266f; // 0.6 of the half length: where the off/def weights reach 0 and 1
// Must exceed any real sum of distances, so that the first assignment tried is accepted.
constexpr float kNoCost = 1e11f;

// The in-position ranges of the game tuning (their built-in values without a match).
struct InPositionRanges {
    // The two radii below grow with the distance to the key player: their x belongs to the near
    // end of this range and their y to the far end.
    zkVector2 keyDistance = {{{2.0f, 12.0f}}};
    zkVector2 inRadius = {{{0.3f, 0.6f}}};
    zkVector2 outRadius = {{{1.0f, 4.5f}}};
};
InPositionRanges Ranges()
{
    InPositionRanges r;
    if (g_pGame != nullptr && g_pGame->m_pGameTweaks != nullptr) {
        const GameTweaks& t = *g_pGame->m_pGameTweaks;
        r = {t.vGetInPositionKeyFielderDist, t.vGetInPositionInRadius, t.vGetInPositionOutRadius};
    }
    return r;
}

float GroundDistance(const zkVector3& a, const zkVector3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
float GroundDistance(const zkVector3& a, const zkVector2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// v into [lo, hi], the low bound first (a formation wider than the field has lo above hi).
float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// Turning both axes round is its own inverse, so the same call takes a point from the field to the
// team frame and back. Height is dropped.
zkVector3 Negated(const zkVector3& v, bool negate)
{
    return negate ? zkVector3{{{-v.x, -v.y, 0.0f}}} : zkVector3{{{v.x, v.y, 0.0f}}};
}

} // namespace

// The result comes from match allocation and must go back through Destroy. An unknown type gives
// null.
FormationEval* FormationEval::Create(FormationManager* pManager, eFormationType formType, eFormationSet formSetID,
                                     eFormation formID)
{
    FormationSpec* spec = FormationManager::GetFormationSpec(formID);
    switch (formType) {
    case FTYPE_DEFENSIVE: return NewMatchObject<FormationDefensive>(pManager, spec);
    case FTYPE_OFFENSIVE: return NewMatchObject<FormationOffensive>(pManager, spec);
    case FTYPE_BALLPOSITION:
        return NewMatchObject<FormationBallPosition>(pManager, spec, FormationManager::GetFormationSet(formSetID));
    default: return nullptr;
    }
}

void FormationEval::Destroy(FormationEval*& eval)
{
    DeleteMatchObject(eval);
}

FormationEval::FormationEval(FormationManager* pManager, eFormationType type, FormationSpec* spec)
    : m_eFormationType(type), m_pFormationSpec(spec), m_pFormationManager(pManager)
{
}

cFielder* FormationEval::Fielder(int i) const
{
    const cTeam* team = m_pFormationManager->m_pTeam;
    return team != nullptr ? team->GetFielder(i) : nullptr;
}

bool FormationEval::IsAwaySide() const
{
    const cTeam* team = m_pFormationManager->m_pTeam;
    return team != nullptr && team->m_nSide == AWAY;
}

// The owner's place comes first, then that of the player a pass is meant for, and only then the
// ball's own, so a formation already shifts towards the receiver while the pass is in the air. The
// result is in the team frame, and (0, 0) without a ball.
zkVector3 FormationEval::BallReferencePoint() const
{
    zkVector3 point = {};
    if (g_pBall != nullptr) {
        point = g_pBall->m_v3Position;
        if (g_pBall->m_pOwner != nullptr)
            point = g_pBall->m_pOwner->m_v3Position;
        else if (g_pBall->m_pPassTarget != nullptr)
            point = g_pBall->m_pPassTarget->m_v3Position;
    }
    return Negated(point, IsAwaySide());
}

// True once per interval, which is drawn anew each time between 0.4 and 0.6 seconds.
bool FormationEval::SortDue(float fDeltaT)
{
    if (!m_SortTimer.Countdown(fDeltaT, 0.0f))
        return false;
    m_SortTimer.SetSeconds(kSortSeconds + zkRandomf(kSortJitterSeconds, &zkDefaultSeed));
    return true;
}

void FormationEval::Update(float fDeltaT)
{
    // The key player is remembered for one update only; clearing it makes the next GetKeyPlayer
    // choose again from the current state of play.
    m_pKeyPlayer = nullptr;
    if (SortDue(fDeltaT))
        SortPlayers(nullptr);
}

// Goes from the strongest claim to the weakest: our ball carrier, a goalkeeper holding the ball,
// our marker of their carrier or, if they have none, our best interceptor, then a fielder with a
// pad, and last a choice by formation type. The result is cached until the next update and can
// still be null, so callers must check it.
cPlayer* FormationEval::GetKeyPlayer()
{
    if (m_pKeyPlayer != nullptr)
        return m_pKeyPlayer;
    cTeam* team = m_pFormationManager->m_pTeam;
    cPlayer* key = Fuzzy::GetStrategicBallCarrier(team).GetPlayer();
    if (key == nullptr && g_pBall != nullptr)
        key = g_pBall->GetOwnerGoalie();
    if (key == nullptr && team != nullptr) {
        if (cPlayer* theirs = Fuzzy::GetStrategicBallCarrier(team->GetOtherTeam()).GetPlayer()) {
            for (int i = 0; i < 4 && key == nullptr; ++i)
                if (cFielder* f = Fielder(i); f != nullptr && f->m_pMark == theirs)
                    key = f;
        } else {
            key = Fuzzy::GetBestBallInterceptor(team).GetPlayer();
        }
    }
    for (int i = 0; i < 4 && key == nullptr; ++i)
        if (cFielder* f = Fielder(i); f != nullptr && f->GetGlobalPad() != nullptr)
            key = f;
    if (key == nullptr && team != nullptr) {
        switch (m_eFormationType) {
        case FTYPE_DEFENSIVE: key = team->GetRearMostFielder(); break;
        case FTYPE_OFFENSIVE: key = team->GetFrontMostFielder(); break;
        default: key = team->GetStriker(); break;
        }
    }
    m_pKeyPlayer = key;
    return key;
}

// Gives two matching points: where the formation's anchor is now, in the team frame, and where
// that anchor sits within the formation. CalculateDesiredLocation places the slots by the
// difference between them.
void FormationEval::GetKeyPositions(cFielder* pFielder, zkVector3& v3KeyAIPosition,
                                    zkVector3* pKeyFormationAIPosition, bool bExtrapolate)
{
    cPlayer* key = GetKeyPlayer();
    // The key player cannot be his own anchor, or his target would move along with him. For him
    // the team's centre is matched with the centre of the slots instead.
    const zkVector2 centre = m_pFormationManager->m_v2AIFielderCenter;
    // A team without fielders has no key player: the formation sits on the team's centre.
    if (key == nullptr || key == pFielder) {
        v3KeyAIPosition = {{{centre.x, centre.y, 0.0f}}};
        if (pKeyFormationAIPosition != nullptr) {
            const zkVector2 c = m_pFormationSpec != nullptr ? m_pFormationSpec->m_v2Center : zkVector2{};
            *pKeyFormationAIPosition = {{{c.x, c.y, 0.0f}}};
        }
        return;
    }
    zkVector3 at = key->m_v3Position;
    // Looks a quarter of a second ahead: an anchor running at 4 metres per second counts as 1
    // metre further on.
    if (bExtrapolate) {
        at.x += kKeyLookAhead * key->m_v3Velocity.x;
        at.y += kKeyLookAhead * key->m_v3Velocity.y;
    }
    v3KeyAIPosition = Negated(at, key->m_pTeam != nullptr && key->m_pTeam->m_nSide == AWAY);
    if (pKeyFormationAIPosition == nullptr)
        return;
    // A formation's own key slot comes first. Without one, a goalkeeper gets a fixed point and a
    // fielder the slot he is currently assigned. The mask keeps the index within the four slots.
    zkVector2 slot = {};
    if (m_pFormationSpec != nullptr && m_pFormationSpec->m_iKeyIndex > -1)
        slot = m_pFormationSpec->GetKeyLocation();
    else if (key->m_eClassType == GOALIE)
        slot = {{{2.0f, 0.0f}}};
    else if (m_pFormationSpec != nullptr && key->m_ID >= 0 && key->m_ID < 4)
        slot = m_pFormationSpec->m_Positions[m_iFielderFormationPos[key->m_ID] & 3].m_Location;
    *pKeyFormationAIPosition = {{{slot.x, slot.y, 0.0f}}};
}

void FormationEval::CalculateDesiredLocation(zkVector3& destPosition, cFielder* pFielder, bool bExtrapolate)
{
    // Without a formation, or with an id outside the four slots, the fielder is told to stay where
    // he is. A null fielder leaves destPosition untouched.
    if (m_pFormationSpec == nullptr || pFielder == nullptr || pFielder->m_ID < 0 || pFielder->m_ID >= 4) {
        if (pFielder != nullptr)
            destPosition = {{{pFielder->m_v3Position.x, pFielder->m_v3Position.y, 0.0f}}};
        return;
    }
    zkVector3 key, keySlot;
    GetKeyPositions(pFielder, key, &keySlot, bExtrapolate);
    zkVector2 lo, hi;
    m_pFormationSpec->CalculateExtents(lo, hi, {{{keySlot.x, keySlot.y}}});
    const zkVector2 slot = m_pFormationSpec->m_Positions[m_iFielderFormationPos[pFielder->m_ID] & 3].m_Location;
    // The anchor is clamped rather than the slot, so near a touchline the whole formation stops
    // moving but keeps its shape. With the anchor at (3, 1), its slot at (5, 0) and the fielder's
    // slot at (8, -4), the place is (6, -3), which the away side sees as (-6, 3) on the field.
    const zkVector3 place = {{{slot.x - keySlot.x + Clamp(key.x, lo.x, hi.x),
                               slot.y - keySlot.y + Clamp(key.y, lo.y, hi.y), 0.0f}}};
    destPosition = Negated(place, IsAwaySide());
}

float FormationEval::GetWeight()
{
    return m_pFormationSpec != nullptr ? 1.0f : 0.0f;
}

// Asks for the anchor without looking ahead, because it is compared with where the fielder stands
// now.
zkVector3 FormationEval::KeyFieldPosition(cFielder* pFielder)
{
    zkVector3 key;
    GetKeyPositions(pFielder, key, nullptr, false);
    return Negated(key, IsAwaySide());
}

// Works with two radii so that a fielder at the edge does not flicker in and out. He must come
// within the inner one to count, and then keeps a falling score up to the outer one. With radii of
// 0.3 and 1, a distance of 0.5 scores 0.5 if he was in position and 0 if he was not.
float FormationEval::IsFielderInPosition(cFielder* pFielder, const zkVector3& v3DesiredPosition, bool bInPosition)
{
    if (m_pFormationSpec == nullptr || pFielder == nullptr)
        return 0.0f;
    const InPositionRanges r = Ranges();
    const float dk = GroundDistance(pFielder->m_v3Position, KeyFieldPosition(pFielder));
    const float dd = GroundDistance(pFielder->m_v3Position, v3DesiredPosition);
    const float t = NormalizeVal(dk, r.keyDistance);
    const float in = Interpolate(r.inRadius.x, r.inRadius.y, t);
    const float out = Interpolate(r.outRadius.x, r.outRadius.y, t);
    if (dd <= in)
        return 1.0f;
    if (bInPosition && dd <= out)
        return std::clamp(1.0f - dd / out, 0.0f, 1.0f);
    return 0.0f;
}

// v2Center is how far the slots are shifted before distances are measured. With null, the
// formation's centre is laid on the team's centre.
void FormationEval::SortPlayers(const zkVector2* v2Center)
{
    if (m_pFormationSpec == nullptr)
        return;
    zkVector2 offset;
    if (v2Center != nullptr) {
        offset = *v2Center;
    } else {
        const zkVector2 c = m_pFormationManager->m_v2AIFielderCenter;
        offset = {{{c.x - m_pFormationSpec->m_v2Center.x, c.y - m_pFormationSpec->m_v2Center.y}}};
    }
    // The row of an absent fielder stays 0, so he adds the same to each assignment and does not
    // influence the choice.
    float dist[4][4] = {};
    for (int i = 0; i < 4; ++i) {
        const cFielder* f = Fielder(i);
        if (f == nullptr)
            continue;
        // A fielder steered by a pad is judged by where he is heading rather than where he stands,
        // so the others arrange themselves around his run.
        const float k = f->GetGlobalPad() != nullptr ? kHumanLookAhead : kAILookAhead;
        const zkVector3 predicted = Negated({{{f->m_v3Position.x + k * f->m_v3Velocity.x,
                                               f->m_v3Position.y + k * f->m_v3Velocity.y, 0.0f}}},
                                           IsAwaySide());
        for (int j = 0; j < 4; ++j) {
            const zkVector2 slot = m_pFormationSpec->m_Positions[j].m_Location;
            dist[i][j] = GroundDistance(predicted, zkVector2{{{slot.x + offset.x, slot.y + offset.y}}});
        }
    }
    // Called for its side effect: AssignPositionsToFielders reads the cached m_pKeyPlayer directly
    // and would otherwise find it null after an update.
    GetKeyPlayer();
    AssignPositionsToFielders(m_iFielderFormationPos, dist);
}

// Tries all 24 ways to give four fielders four slots and keeps the one with the smallest total
// distance, after discounts for a well-placed key player or captain. On equal cost the earlier one
// stays.
void FormationEval::AssignPositionsToFielders(u32 destPositions[4], const float distanceToPosition[4][4])
{
    const cPlayer* key = m_pKeyPlayer;
    int keyIndex = -1;
    for (int i = 0; i < 4; ++i)
        if (key != nullptr && Fielder(i) == key)
            keyIndex = i;
    // Without a key slot this is -1, which matches no slot, so the key player earns no discount.
    const int keySlot = m_pFormationSpec != nullptr ? m_pFormationSpec->m_iKeyIndex : -1;
    bool aiCaptain[4] = {};
    for (int i = 0; i < 4; ++i)
        if (const cFielder* f = Fielder(i))
            aiCaptain[i] = f->IsCaptain() && f->GetGlobalPad() == nullptr;

    float best = kNoCost;
    u32 slots[4] = {0, 1, 2, 3}; // fielder i takes slot slots[i]; fielder 0's slot changes slowest
    do {
        float cost = 0.0f;
        float num = 0.0f;
        float den = 0.0f;
        for (int i = 0; i < 4; ++i) {
            cost += distanceToPosition[i][slots[i]];
            if (i == keyIndex && static_cast<int>(slots[i]) == keySlot) {
                num += 0.5f;
                den += 1.0f;
            }
            if (aiCaptain[i] && g_fFormationCaptainPosBonus[slots[i]] > 0.0f) {
                den += 1.0f;
                num += 1.0f - g_fFormationCaptainPosBonus[slots[i]];
            }
        }
        // The discounts are averaged and scale the whole sum, not just one fielder's share. The
        // key player on the key slot gives 0.5 and a captain on slot 0 gives 0.6; with both, a
        // total of 10 becomes 10 * 1.1 / 2 = 5.5.
        if (den > 0.0f && num / den > 0.0f)
            cost *= num / den;
        if (cost < best) {
            best = cost;
            std::copy(slots, slots + 4, destPositions);
        }
    } while (std::next_permutation(slots, slots + 4));
}

FormationDefensive::FormationDefensive(FormationManager* pManager, FormationSpec* spec)
    : FormationEval(pManager, FTYPE_DEFENSIVE, spec)
{
}

// The bounds are given high to low, so the weight grows as the team's centre falls back: 0 far
// upfield, 0.5 at the middle, 1 deep in its own half.
float FormationDefensive::GetWeight()
{
    return m_pFormationSpec != nullptr ? NormalizeVal(m_pFormationManager->m_v2AIFielderCenter.x, kWeightX, -kWeightX)
                                       : 0.0f;
}

FormationOffensive::FormationOffensive(FormationManager* pManager, FormationSpec* spec)
    : FormationEval(pManager, FTYPE_OFFENSIVE, spec)
{
}

// The mirror of the defensive weight: it rises as the team's centre moves upfield, and at the
// middle both are 0.5.
float FormationOffensive::GetWeight()
{
    return m_pFormationSpec != nullptr ? NormalizeVal(m_pFormationManager->m_v2AIFielderCenter.x, -kWeightX, kWeightX)
                                       : 0.0f;
}

namespace {

// The offensive and defensive in-position score: within the role's in radius, or (when already in position)
// off the place by less than the role's tolerances behind, ahead and across, scaled by the key distance.
float OffDefInPosition(FormationEval& eval, cFielder* pFielder, const zkVector3& key, const zkVector3& desired,
                       bool bInPosition)
{
    const InPositionRanges r = Ranges();
    const zkVector3& pos = pFielder->m_v3Position;
    const float t = NormalizeVal(GroundDistance(pos, key), r.keyDistance);
    // A role outside 0 to 3 uses the nearest row instead of reading past the table.
    const FormationThresholds& T = g_aDefensiveFormationThresholds[std::clamp<int>(pFielder->m_eRole, 0, 3)];
    if (GroundDistance(pos, desired) <= T.fInRadius)
        return 1.0f;
    // t scales the tolerances below, so near 0 they vanish and the division would blow up. There
    // only the key player himself counts as in position.
    if (std::fabs(t) <= 0.0001f)
        return pFielder == eval.GetKeyPlayer() ? 1.0f : 0.0f;
    if (!bInPosition)
        return 0.0f;
    // The sign of that net's x turns a difference along the field into behind or ahead, whichever
    // way the team plays.
    const float dir = AIsgn(pFielder->GetAIOffNetLocation(nullptr).x);
    const float behind = (desired.x - pos.x) * dir / (t * T.fBehindTolerance);
    const float ahead = (pos.x - desired.x) * dir / (t * T.fAheadTolerance);
    const float side = std::fabs(pos.y - desired.y) / (t * T.fLateralTolerance);
    // Behind and ahead have opposite signs, so at most one of them adds to the sum. Being half a
    // tolerance behind and half a tolerance across gives 1 and a score of 0.5; a sum of 2 or more
    // scores 0.
    const float off = std::max(behind, 0.0f) + std::max(ahead, 0.0f) + std::max(side, 0.0f);
    return 1.0f - std::clamp(0.5f * off, 0.0f, 1.0f);
}

} // namespace

float FormationDefensive::IsFielderInPosition(cFielder* pFielder, const zkVector3& v3DesiredPosition, bool bInPosition)
{
    if (m_pFormationSpec == nullptr || pFielder == nullptr)
        return 0.0f;
    return OffDefInPosition(*this, pFielder, KeyFieldPosition(pFielder), v3DesiredPosition, bInPosition);
}

float FormationOffensive::IsFielderInPosition(cFielder* pFielder, const zkVector3& v3DesiredPosition, bool bInPosition)
{
    if (m_pFormationSpec == nullptr || pFielder == nullptr)
        return 0.0f;
    return OffDefInPosition(*this, pFielder, KeyFieldPosition(pFielder), v3DesiredPosition, bInPosition);
}

FormationBallPosition::FormationBallPosition(FormationManager* pManager, FormationSpec* spec, FormationSet* set)
    : FormationEval(pManager, FTYPE_BALLPOSITION, spec), m_pFormationSet(set)
{
}

// The second evaluator belongs to this one, which creates it in SelectClosestBallFormations.
FormationBallPosition::~FormationBallPosition()
{
    DeleteMatchObject(m_pNextClosestFormation);
}

// The nearer formation gets the larger share: with the ball 3 metres from this key slot and 6 from
// the other, this one counts 6 / 9, about 0.67. Both formations must be set, which the callers
// check first.
float FormationBallPosition::BlendShare() const
{
    const zkVector3 ball = BallReferencePoint();
    const float d1 = GroundDistance(ball, m_pFormationSpec->GetKeyLocation());
    const float d2 = GroundDistance(ball, m_pNextClosestFormation->m_pFormationSpec->GetKeyLocation());
    const float sum = d1 + d2;
    return sum > 0.0f ? d2 / sum : 0.5f;
}

// Moves a fielder smoothly between two formations as the ball travels, by mixing the places they
// give him. Both are already in field coordinates, so they can be averaged directly.
void FormationBallPosition::CalculateDesiredLocation(zkVector3& destPosition, cFielder* pFielder, bool bExtrapolate)
{
    FormationEval::CalculateDesiredLocation(destPosition, pFielder, bExtrapolate);
    if (m_pFormationSpec == nullptr || m_pNextClosestFormation == nullptr || pFielder == nullptr)
        return;
    zkVector3 second;
    m_pNextClosestFormation->CalculateDesiredLocation(second, pFielder, bExtrapolate);
    const float s = BlendShare();
    destPosition = {{{s * destPosition.x + (1.0f - s) * second.x, s * destPosition.y + (1.0f - s) * second.y, 0.0f}}};
}

float FormationBallPosition::GetWeight()
{
    if (m_pFormationSpec == nullptr)
        return 0.0f;
    // The weight falls evenly with distance: with an out radius of 11, a ball 2.75 metres from the
    // key slot gives 0.75.
    const float d1 = GroundDistance(BallReferencePoint(), m_pFormationSpec->GetKeyLocation());
    const float out = m_pFormationSpec->m_OutRadius;
    // Beyond the out radius (or with a radius of 0) the formation does not count.
    float w = d1 < out ? std::clamp(1.0f - d1 / out, 0.0f, 1.0f) : 0.0f;
    if (m_pNextClosestFormation != nullptr) {
        const float s = BlendShare();
        w = s * w + (1.0f - s) * m_pNextClosestFormation->GetWeight();
    }
    return w;
}

// Clears the second evaluator's cached key player as well, since its own Update is not called
// here. Selection has to come before sorting, because the slots handed out must belong to the
// formations just chosen.
void FormationBallPosition::Update(float fDeltaT)
{
    m_pKeyPlayer = nullptr;
    if (m_pNextClosestFormation != nullptr)
        m_pNextClosestFormation->m_pKeyPlayer = nullptr;
    if (!SortDue(fDeltaT))
        return;
    const zkVector3 ball = BallReferencePoint();
    SelectClosestBallFormations({{{ball.x, ball.y}}});
    // A ball formation has its slots at fixed places on the field, so distances are measured
    // without any shift.
    const zkVector2 origin = {};
    SortPlayers(&origin);
    if (m_pNextClosestFormation != nullptr)
        m_pNextClosestFormation->SortPlayers(&origin);
}

// Picks the formations whose key slots lie nearest and second nearest to the ball, given in the
// team frame. A switch needs the ball well inside the new formation's range, so one hovering
// between two key slots does not make the team change back and forth.
bool FormationBallPosition::SelectClosestBallFormations(const zkVector2& v2AIBallLoc)
{
    if (m_pFormationSet == nullptr)
        return false;
    const zkVector3 ball = {{{v2AIBallLoc.x, v2AIBallLoc.y, 0.0f}}};
    FormationSpec* closest = nullptr;
    FormationSpec* second = nullptr;
    float dClosest = 1e9f;
    float dSecond = 1e9f;
    // One pass keeps the best two, the old nearest moving down when it is beaten. Distances 5, 3,
    // 4 leave 3 as the nearest and 4 as the second.
    for (int i = 0; i < m_pFormationSet->m_NumFormationDefs; ++i) {
        FormationSpec* f = m_pFormationSet->GetFormationSpec(i);
        const float d = GroundDistance(ball, f->GetKeyLocation());
        if (d < dClosest) {
            second = closest;
            dSecond = dClosest;
            closest = f;
            dClosest = d;
        } else if (d < dSecond) {
            second = f;
            dSecond = d;
        }
    }

    bool changed = false;
    // Replacing a current formation takes the smaller in radius; choosing the very first one is
    // allowed out to the wider out radius. If neither holds, the current one stays even though
    // another is nearer.
    if (closest != nullptr && closest != m_pFormationSpec &&
        dClosest <= (m_pFormationSpec != nullptr ? closest->m_InRadius : closest->m_OutRadius)) {
        m_pFormationSpec = closest;
        changed = true;
    }
    // Once the ball is out of its range the second formation is dropped, and the early return
    // leaves finding a successor to the next selection.
    if (m_pNextClosestFormation != nullptr) {
        const FormationSpec* spec = m_pNextClosestFormation->m_pFormationSpec;
        if (GroundDistance(ball, spec->GetKeyLocation()) > spec->m_OutRadius) {
            DeleteMatchObject(m_pNextClosestFormation);
            return changed;
        }
    }
    if (second == nullptr)
        return changed;
    const FormationSpec* secondNow = m_pNextClosestFormation != nullptr ? m_pNextClosestFormation->m_pFormationSpec
                                                                        : nullptr;
    // The radius test is skipped when the second evaluator holds the formation that has just
    // become the main one; keeping it would blend that formation with itself.
    if (secondNow != m_pFormationSpec &&
        !(dSecond <= (m_pNextClosestFormation != nullptr ? second->m_InRadius : second->m_OutRadius)))
        return changed;
    if (m_pNextClosestFormation == nullptr) {
        // The second evaluator gets no set, so it cannot select formations or create a further
        // evaluator of its own, and the chain ends at two.
        m_pNextClosestFormation = NewMatchObject<FormationBallPosition>(m_pFormationManager, second, nullptr);
        changed = true;
    } else if (m_pNextClosestFormation->m_pFormationSpec != second) {
        // The evaluator is reused with a new formation. Its slot assignment still fits the old one
        // until the caller sorts again, as Update does straight afterwards.
        m_pNextClosestFormation->m_pFormationSpec = second;
        changed = true;
    }
    return changed;
}
