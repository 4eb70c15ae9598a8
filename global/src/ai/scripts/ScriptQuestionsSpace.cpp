// The script questions about motion and facing, lanes and openness, scoring chances and pressure.
#include "global/src/ai/scripts/ScriptQuestions.h"

#include "engine/global/src/core/zkConvert.h"
#include "global/src/ai/scripts/ScriptQuestions_local.h"

using namespace ScriptQuestionsLocal;

namespace {

// Scores match situations as confidences from 0 to 1, working from positions, velocities and
// action states read at the time of the call. Three helpers carry most of the geometry: Openness
// for crowding round a point, InBetween for cover in front of a net, and OpenToPosition for
// blockers along a line. The pressure questions build on earlier ones, so a change to ClosingTo or
// InBetweenMyNetAnd also shifts Attacked, Pressured or OnBreakaway. A missing fielder, net or
// tuning set gives 0.
constexpr zkVector2 kOpenRadius = {{{5.0f, 1.0f}}};
constexpr zkVector2 kWideOpenRadius = {{{10.0f, 1.0f}}};
// The in-between cone: 2 m wide at the reference, opening to 15 m from 4 m along the way to the net.
constexpr zkVector2 kInBetweenConeWidth = {{{2.0f, 15.0f}}};
constexpr zkVector2 kInBetweenInterceptRange = {{{1.0f, 4.0f}}};
// A lane's allowed half-width: 2 m at its start, 4 m from 5 m along; nobody further off than 4 m blocks it.
constexpr zkVector2 kOpenPassLaneDist = {{{0.1f, 5.0f}}};
constexpr zkVector2 kOpenPassLaneOffset = {{{2.0f, 4.0f}}};
constexpr float kKeeperBlockHalfWidth = 0.5f; // metres each side of a keeper that the scoring chance counts shut

// Exact equality on purpose: it asks whether a closest-point result is the segment's end itself,
// not whether it lies near it.
bool SamePoint(const zkVector3& a, const zkVector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// How free of players `point` is: the players of `first` and (but slot `skip`) of `second` slot by slot, each
// nearby one counting half as much as the one before.
float Openness(const zkVector3& point, const cTeam* first, const cTeam* second, int skip, const zkVector2& range)
{
    float sum = 0.0f;
    float weight = 1.0f;
    auto count = [&](cPlayer* p) {
        if (p == nullptr || Incapacitated(p) != 0.0f)
            return;
        // The range runs from the distance that counts 0 to the one that counts 1. With
        // kOpenRadius a player 3 m away gives 0.5, and a second one at 3 m adds 0.25, leaving an
        // openness of 0.25.
        const float v = NormalizeVal(Dist2(point, p->m_v3Position), range);
        if (v > 0.0f) {
            sum += weight * v;
            // Halved only after a player who counted, so distant or incapacitated ones do not use
            // up weight.
            weight *= 0.5f;
        }
    };
    // The two teams' slots alternate, so the halving follows slot order and not distance.
    for (int i = 0; i < 5; ++i) {
        count(first->GetPlayer(i));
        if (second != nullptr && i != skip)
            count(second->GetPlayer(i));
    }
    return Clamp01(1.0f - sum);
}

float InBetween(cFielder* fielder, const zkVector3& x)
{
    if (fielder == nullptr || fielder->m_pTeam == nullptr || fielder->m_pTeam->m_pNet == nullptr)
        return 0.0f;
    const zkVector3& net = fielder->m_pTeam->m_pNet->m_v3NetLocation;
    const zkVector3 p = GetClosestPointOnLineABFromPointC(x, net, fielder->m_v3Position);
    if (SamePoint(p, x) || SamePoint(p, net))
        return 0.0f; // beyond one end
    // Measured from x towards the net: at 2.5 m along, the width is 8.5 m, and a fielder 4.25 m
    // off the line there scores 0.5.
    const float width = InterpolateRangeClamped(kInBetweenConeWidth, kInBetweenInterceptRange, Dist2(x, p));
    return Clamp01(1.0f - Dist2(fielder->m_v3Position, p) / width);
}

// A 16-bit angle as degrees, 0 to below 360.
float Degrees(u16 a)
{
    return static_cast<float>(a) * 360.0f / 65536.0f;
}

} // namespace

// Motion and facing.

float ClosingTo(cPlayer* a, cPlayer* b)
{
    if (a == nullptr || b == nullptr)
        return 0.0f;
    // Only approach counts: a closing speed of 3.5 gives 0.5, 7 or more gives 1, and moving apart
    // gives 0.
    return NormalizeVal(GetClosingSpeed2D(a->m_v3Position, a->m_v3Velocity, b->m_v3Position, b->m_v3Velocity), 0.0f,
                        7.0f);
}

float SeparatingFrom(cPlayer* a, cPlayer* b)
{
    if (a == nullptr || b == nullptr)
        return 0.0f;
    // The same speed as in ClosingTo, read with the opposite sign, so at most one of the two is
    // above 0 for a pair.
    return NormalizeVal(GetClosingSpeed2D(a->m_v3Position, a->m_v3Velocity, b->m_v3Position, b->m_v3Velocity), 0.0f,
                        -7.0f);
}

float Facing(cPlayer* a, cPlayer* b)
{
    const FuzzyTweaks* t = FuzzyTuning();
    if (a == nullptr || b == nullptr || t == nullptr)
        return 0.0f;
    const u16 toB = AIAngleOf(b->m_v3Position.x - a->m_v3Position.x, b->m_v3Position.y - a->m_v3Position.y);
    const s32 delta = std::abs(AIAngleDelta(a->m_aActualFacingDirection, toB)); // 0 to 32768
    const s32 full = t->nFacingFullConfidenceAngle;
    const s32 none = t->nFacingNoConfidenceAngle;
    if (delta < full)
        return 1.0f;
    // Keeps the division below from seeing a zero or negative span. When the two tuning angles
    // meet or cross, the fade becomes a hard step at `full`.
    if (delta > none || none <= full)
        return delta <= full ? 1.0f : 0.0f;
    // With full at 8192 and none at 16384, for example, a delta of 12288 gives 0.5.
    return 1.0f - static_cast<float>(delta - full) / static_cast<float>(none - full);
}

// Lanes, coverage and openness.

float InBetweenMyNetAnd(cFielder* fielder, cBall* ball)
{
    return ball != nullptr ? InBetween(fielder, ball->m_v3Position) : 0.0f;
}

float InBetweenMyNetAnd(cFielder* fielder, cFielder* other)
{
    return other != nullptr ? InBetween(fielder, other->m_v3Position) : 0.0f;
}

float OpenToPosition(const zkVector3& from, const zkVector3& to, const cTeam* blocking, const cPlayer* ignore,
                     const cPlayer* ignore2, bool noGoalies)
{
    float sum = 0.0f;
    for (const cTeam* team : g_pTeams) {
        if (team == nullptr)
            continue;
        // Slot 4 is the goalkeeper. A team that is not the blocking one still contributes its
        // keeper, and with noGoalies its loop runs from 4 to 3, that is, not at all. A null
        // `blocking` makes both teams count in full.
        const int first = blocking == nullptr || team == blocking ? 0 : 4;
        const int last = noGoalies ? 3 : 4;
        for (int slot = first; slot <= last; ++slot) {
            const cPlayer* p = team->GetPlayer(slot);
            if (p == nullptr || p == ignore || p == ignore2)
                continue;
            const zkVector3 on = GetClosestPointOnLineABFromPointC(from, to, p->m_v3Position);
            const float side = Dist2(p->m_v3Position, on);
            // A closest point equal to either end means the player stands behind the start or
            // beyond the target, where he does not cut the lane.
            if (side > kOpenPassLaneOffset.y || SamePoint(on, from) || SamePoint(on, to))
                continue;
            const float allowed = InterpolateRangeClamped(kOpenPassLaneOffset, kOpenPassLaneDist, Dist2(from, on));
            const float v = 1.0f - Clamp01(side / allowed);
            // Squaring makes players at the edge of the lane count little. From 5 m along, where 4
            // m is allowed, a player 2 m off the line has v = 0.5 and adds 0.25, so four of them
            // shut the lane.
            if (v > 0.0f)
                sum += v * v;
            if (sum >= 1.0f)
                return 0.0f; // fully blocked: nobody else can open it
        }
    }
    return 1.0f - Clamp01(sum);
}

float OpenTo(cPlayer* a, cPlayer* b)
{
    if (a == nullptr || b == nullptr)
        return 0.0f;
    // The blockers come from the script globals, not from a's team, so the current team must be
    // set first. With g_pScriptOtherTeam null both teams block.
    return OpenToPosition(a->m_v3Position, b->m_v3Position, g_pScriptOtherTeam, a, b, false);
}

float OpenToMyNet(cFielder* fielder)
{
    if (fielder == nullptr)
        return 0.0f;
    // No blocking team is named, so teammates in the way count as well as opponents; both keepers
    // are left out.
    return OpenToPosition(fielder->m_v3Position, fielder->GetAIDefNetLocation(nullptr), nullptr, fielder, nullptr,
                          true);
}

float OpenToTheirNet(cFielder* fielder)
{
    if (fielder == nullptr)
        return 0.0f;
    return OpenToPosition(fielder->m_v3Position, fielder->GetAIOffNetLocation(nullptr), OpponentsOf(fielder), fielder,
                          nullptr, true);
}

float InPassingLane(cFielder* fielder)
{
    const FuzzyTweaks* t = FuzzyTuning();
    const cBall* ball = Ball();
    if (fielder == nullptr || t == nullptr || ball == nullptr || fielder->m_pTweaks == nullptr)
        return 0.0f;
    const cPlayer* target = ball->m_pPassTarget;
    // Needs a pass under way with a previous owner and a receiver, and only the receiver's
    // opponents can be in its lane.
    if (target == nullptr || ball->m_pPrevOwner == nullptr || fielder->m_pTeam == target->m_pTeam)
        return 0.0f;
    const float speed = std::hypot(ball->m_v3Velocity.x, ball->m_v3Velocity.y);
    if (!(speed >= 1e-4f))
        return 0.0f; // a ball at rest has no time to the line
    const zkVector3 q = GetClosestPointOnLineABFromPointC(ball->m_v3Position, target->m_v3Position,
                                                          fielder->m_v3Position);
    // How far the fielder can run before the ball gets level with q: 10 m of travel at 20 m/s is
    // 0.5 s, and at a running speed of 6 that makes 3 m.
    const float reach = Dist2(ball->m_v3Position, q) / speed * fielder->m_pTweaks->fRunningSpeed;
    // Full confidence within reach, fading to 0 over the further fPassLaneDistance.
    return NormalizeVal(Dist2(fielder->m_v3Position, q), reach + t->fPassLaneDistance, reach);
}

float Open(cFielder* fielder)
{
    const cTeam* opponents = OpponentsOf(fielder);
    return opponents != nullptr ? Openness(fielder->m_v3Position, opponents, nullptr, -1, kOpenRadius) : 0.0f;
}

float WideOpen(cFielder* fielder)
{
    const cTeam* opponents = OpponentsOf(fielder);
    if (opponents == nullptr)
        return 0.0f;
    // Teammates crowd the fielder too. His m_ID serves as his slot number, so he is not counted
    // against himself.
    return Openness(fielder->m_v3Position, opponents, fielder->m_pTeam, fielder->m_ID, kWideOpenRadius);
}

float OpenPosition(const zkVector3& position, const cTeam* team, const cPlayer* ignore, const zkVector2* range)
{
    if (team == nullptr)
        return 0.0f;
    // `ignore` is skipped by slot in the other team's list, so he must play for the team opposing
    // `team`. Without him only `team` is counted.
    const cTeam* second = ignore != nullptr ? team->GetOtherTeam() : nullptr;
    const int skip = ignore != nullptr ? ignore->m_ID : -1;
    return Openness(position, team, second, skip, range != nullptr ? *range : kOpenRadius);
}

float WideOpenPosition(const zkVector3& position, const cTeam* team, const cPlayer* ignore)
{
    return OpenPosition(position, team, ignore, &kWideOpenRadius);
}

// Scoring chances.

float InFrontOfTheirNet(cFielder* fielder)
{
    if (fielder == nullptr || fielder->m_pTeam == nullptr)
        return 0.0f;
    const cNet* net = fielder->m_pTeam->GetOtherNet();
    return net != nullptr ? PositionIsInFrontOfNet(fielder->m_v3Position, net) : 0.0f;
}

float PositionIsInFrontOfNet(const zkVector3& position, const cNet* net)
{
    if (net == nullptr)
        return 0.0f;
    const float dir = net->m_fDirection;
    // Scaling both axes by the net's direction turns the view of one goal onto the other, so a
    // single set of angle limits serves both.
    const float vx = (position.x - net->m_v3NetLocation.x) * dir;
    const float vy = (position.y - net->m_v3NetLocation.y) * dir;
    // 0 straight out of the goal into the field, turning either way round to 360.
    const float alpha = Degrees(static_cast<u16>(AIAngleOf(vx, vy) - 32768));
    // Confidence falls gently from 1 to 0.75 at 55 degrees, then steeply to 0 at 85. The last two
    // ranges mirror this on the other side: 70 and 290 degrees both give 0.375.
    if (alpha <= 55.0f)
        return InterpolateRangeClamped(1.0f, 0.75f, 0.0f, 55.0f, alpha);
    if (alpha <= 85.0f)
        return InterpolateRangeClamped(0.75f, 0.0f, 55.0f, 85.0f, alpha);
    if (alpha < 275.0f)
        return 0.0f;
    if (alpha <= 305.0f)
        return InterpolateRangeClamped(0.0f, 0.75f, 275.0f, 305.0f, alpha);
    return InterpolateRangeClamped(0.75f, 1.0f, 305.0f, 360.0f, alpha);
}

float GoalieOutOfPosition(cFielder* fielder)
{
    const Goalie* g = TheirGoalie(fielder);
    if (g == nullptr || g->m_pTeam == nullptr || g->m_pTeam->m_pNet == nullptr)
        return 0.0f;
    const float half = 0.5f * cNet::GetNetWidth();
    // The point of the goal mouth level with the keeper, at his own height, so dG measures only
    // how far he has strayed from it.
    const zkVector3 line = {{{g->m_pTeam->m_pNet->m_v3NetLocation.x, std::clamp(g->m_v3Position.y, -half, half),
                              g->m_v3Position.z}}};
    float dF = Dist3(fielder->m_v3Position, fielder->GetAIOffNetLocation(nullptr));
    float dG = Dist3(g->m_v3Position, line);
    // The floors keep the ratio finite when either distance is zero.
    if (!(dF > 0.0f))
        dF = 0.1f;
    if (!(dG > 0.0f))
        dG = 0.1f;
    // The keeper's distance is judged against the shooter's: 4 m off his line with the fielder 10
    // m from the net gives 0.4, a confidence of about 0.43.
    return NormalizeVal(dG / dF, 0.25f, 0.6f);
}

float LikelyToScore(cFielder* fielder)
{
    const Goalie* g = TheirGoalie(fielder);
    if (g == nullptr || fielder->m_pTeam == nullptr)
        return 0.0f;
    const bool chip = fielder->mActionShotVars.bIsChipShot || fielder->mActionLooseBallShotVars.bIsChipShot;
    return LikelyToScoreFromPosition(fielder->m_v3Position, g->m_v3Position, fielder->m_pTeam->GetOtherNet(), chip);
}

float LikelyToScoreFromPosition(const zkVector3& position, const zkVector3& goaliePosition, const cNet* net, bool)
{
    const GameTweaks* t = GameTuning();
    if (net == nullptr || t == nullptr)
        return 0.0f;
    // The target angle in 16-bit units, whole units.
    const s32 target = zkFloatToInt<s32>(static_cast<f64>(t->fShotMeterNetOpenAngle) * 65536.0) / 360;
    const float dir = net->m_fDirection;
    const float ahead = (net->GetGoalLineX() - position.x) * dir;
    const float half = 0.5f * cNet::GetNetWidth();
    // All angle arithmetic wraps as 16-bit values.
    const u16 post1 = AIAngleOf(ahead, half - position.y);
    const u16 post2 = AIAngleOf(ahead, -half - position.y);
    // The wrap makes the width right even when the posts lie either side of angle 0. Centred at a
    // distance of half the mouth, post1 is 8192 and post2 57344, and the difference comes out as
    // 16384.
    const u16 mouth = static_cast<u16>(post1 - post2);
    const float gx = (goaliePosition.x - position.x) * dir;
    const float gy = goaliePosition.y - position.y;
    const u16 keeper = AIAngleOf(gx, gy);
    // The angle half the keeper's blocked width takes up as seen from the shooter. It grows as he
    // comes closer: at 0.5 m it is 45 degrees.
    const u16 edge = AIAngleOf(std::sqrt(gx * gx + gy * gy), kKeeperBlockHalfWidth);
    // Both edges are measured from post2, so an edge short of that post wraps to a large value and
    // fails the test against mouth.
    const u16 left = static_cast<u16>(keeper - edge - post2);
    const u16 right = static_cast<u16>(keeper + edge - post2);
    s32 open;
    // With the keeper inside the mouth the larger gap counts, not the sum. For a mouth of 16384
    // and edges at 6000 and 9000, the gaps are 6000 and 7384, so open is 7384.
    if (left < mouth && right < mouth)
        open = std::max<s32>(left, mouth - right);
    else if (left < mouth)
        open = left;
    else if (right < mouth)
        open = mouth - right;
    else
        open = left > right && right > mouth ? 0 : mouth; // the whole mouth covered, or the keeper wholly outside
    // A zero target would divide by zero, so any gap at all then counts as full.
    if (target <= 0)
        return Crisp(open > 0);
    return Clamp01(static_cast<float>(open) / static_cast<float>(target));
}

// Pressure.

float Attacked(cFielder* fielder)
{
    const cTeam* opponents = OpponentsOf(fielder);
    if (opponents == nullptr)
        return 0.0f;
    float sum = 0.0f;
    for (int slot = 0; slot < 5; ++slot) {
        cPlayer* o = opponents->GetPlayer(slot);
        bool attacking = false;
        // Keepers and fielders signal an attack through different state fields, so the class
        // decides which one is read. Slots holding neither are passed over.
        if (const Goalie* g = AsGoalie(o))
            attacking = g->mGoalieActionState == GOALIEACTION_PURSUE_BALL_CARRIER ||
                        g->mGoalieActionState == GOALIEACTION_PURSUE_BALL_POUNCE;
        else if (const cFielder* f = AsFielder(o))
            attacking = f->m_eActionState == ACTION_SLIDE_ATTACK || f->m_eActionState == ACTION_HIT;
        if (!attacking)
            continue;
        // Being close is enough by itself; from further off the attacker must be both near and
        // closing. With closing 0.5, near 0.8, close 0.2 and facing 1 this adds 0.4 + 0.2 = 0.6.
        sum += 0.8f * std::max(std::min(ClosingTo(fielder, o), NearTo(fielder, o)), CloseTo(fielder, o)) +
               0.2f * Facing(o, fielder);
    }
    return Clamp01(sum);
}

float Pressured(cFielder* fielder)
{
    const cTeam* opponents = OpponentsOf(fielder);
    if (opponents == nullptr)
        return 0.0f;
    float sum = 0.0f;
    for (int slot = 0; slot < 4; ++slot) {
        cFielder* d = opponents->GetFielder(slot);
        if (d == nullptr || Incapacitated(d) != 0.0f)
            continue;
        const float n = NearTo(fielder, d);
        // Defenders below half nearness add nothing, however fast they close.
        if (n >= 0.5f)
            sum += 0.45f * n + 0.55f * ClosingTo(fielder, d);
    }
    // Each defender adds at most 1 before the halving, so one alone reaches 0.5 and full pressure
    // takes two.
    return Clamp01(0.5f * sum);
}

float OnBreakaway(cFielder* fielder)
{
    const cTeam* opponents = OpponentsOf(fielder);
    if (opponents == nullptr)
        return 0.0f;
    const float s = AttackSign(fielder);
    float sum = 0.0f;
    for (int slot = 0; slot < 4; ++slot) {
        cFielder* d = opponents->GetFielder(slot);
        if (d == nullptr)
            continue;
        // The sign makes the difference positive when the defender is behind the attacker,
        // whichever way he attacks; 5 m past him counts fully.
        const float past = NormalizeVal((fielder->m_v3Position.x - d->m_v3Position.x) * s, 0.0f, 5.0f);
        const float cover = InBetweenMyNetAnd(d, fielder);
        const float c = std::max(NearTo(fielder, d), cover);
        // A beaten or distant defender adds up to 1, while one squarely between the attacker and
        // the net, not yet passed, takes 1 away.
        sum += past * c + (1.0f - c) - cover;
    }
    // Four defenders out of the play make 4 and give 1; three out and one covering make 2 and give
    // 0.5. An empty slot adds nothing, so it does not count as beaten.
    return NormalizeVal(sum, 0.0f, 4.0f);
}
