// Space searches and their evaluators.
#include "global/src/ai/SpaceSearch.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/debug/ShapeRender.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptQuestions.h"

#include <algorithm>
#include <cmath>

namespace {
// Sets both the number of rings and the angle between samples, so the samples lie about equally
// dense near the centre and far from it.
constexpr float kSampleArc = 1.5f;     // metres of arc between samples, and of ring spacing
constexpr float kFieldMargin = 0.2f;   // samples stay this far inside the field
constexpr float kDefaultRadius = 3.0f; // for a maximum radius of 0 or less
constexpr float kEarlyStopScore = 0.9f;
constexpr float kTwoPi = 6.2831853f;
constexpr zkColour kSearchSpaceColour = {{153, 0, 153, 255}};

float PlaneDistance(const zkVector3& a, const zkVector3& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// A weighted mean of situation answers; 0 when no weight was used.
class WeightedMean {
public:
    void Add(float weight, float value)
    {
        mSum += weight * value;
        mWeights += weight;
    }
    // Dividing by the weights actually added lets an evaluator leave an answer out without
    // lowering the score: 0.8 at weight 0.7 alone gives 0.8, and adding 0.4 at weight 0.3 gives
    // 0.68.
    float Get() const { return mWeights > 0.0f ? mSum / mWeights : 0.0f; }

private:
    float mSum = 0.0f;
    float mWeights = 0.0f;
};

// Gives 0 when the player, team or net is missing, which FindBestPosition treats like a negative
// direction.
float NetDirectionOf(const cPlayer* p)
{
    return p != nullptr && p->m_pTeam != nullptr && p->m_pTeam->m_pNet != nullptr ? p->m_pTeam->m_pNet->m_fDirection
                                                                                   : 0.0f;
}

const cTeam* OpponentsOf(const cPlayer* p)
{
    return p != nullptr && p->m_pTeam != nullptr ? p->m_pTeam->GetOtherTeam() : nullptr;
}

cNet* OtherNetOf(const cPlayer* p)
{
    return p != nullptr && p->m_pTeam != nullptr ? p->m_pTeam->GetOtherNet() : nullptr;
}
} // namespace

SpaceSearch::SpaceSearch(const cPlayer* player) : m_fNetDirection(NetDirectionOf(player))
{
}

// Scores the centre, then rings of samples from the inside out within a cone around the chosen
// direction, and returns the best score with its position in `out`. Angles are 16-bit, 65536 to a
// turn. `out` must not be the same object as `centre`, because `centre` is read again for later
// samples after `out` has been written.
float SpaceSearch::FindBestPosition(zkVector3& out, const zkVector3& centre, eFieldDirection dir,
                                    const zkVector3* targetOrDirection, float fMaxRadius, u16 aSearchCone)
{
    u16 a = 0;
    float cone = aSearchCone;
    switch (dir) {
    // The largest 16-bit angle stands for the full turn.
    case DIR_NONE: cone = 65535.0f; break;
    // Angle 0 points along +x and 32768 along -x, so a positive net direction makes upfield -x.
    case DIR_UPFIELD: a = m_fNetDirection > 0.0f ? 32768 : 0; break;
    case DIR_DOWNFIELD: a = m_fNetDirection > 0.0f ? 0 : 32768; break;
    case DIR_TOWARD_TARGET:
        if (targetOrDirection != nullptr)
            a = AngleOfXY(targetOrDirection->x - centre.x, targetOrDirection->y - centre.y);
        break;
    case DIR_AWAYFROM_TARGET:
        if (targetOrDirection != nullptr)
            a = AngleOfXY(centre.x - targetOrDirection->x, centre.y - targetOrDirection->y);
        break;
    case DIR_CUSTOM:
        if (targetOrDirection != nullptr)
            a = AngleOfXY(targetOrDirection->x, targetOrDirection->y);
        break;
    default: break;
    }

    // The centre is the score to beat, and it stays the answer if no sample does better. It is not
    // moved into the field as samples are.
    float best = EvaluatePosition(centre, centre, dir, a);
    out = centre;

    const float radius = fMaxRadius > 0.0f ? fMaxRadius : kDefaultRadius;
    // Rounds to the nearest count of 1.5-unit rings, up to the resolution limit: a radius of 4
    // gives 3 rings 1.33 apart, and one below 0.75 gives none, leaving the centre as the answer.
    const int rings = static_cast<int>(
        std::min(static_cast<float>(m_iSSearchRadiusResolution), std::floor(radius / kSampleArc + 0.5f)));
    if (rings <= 0)
        return best;
    const float spacing = radius / static_cast<float>(rings);
    // The edges wrap around zero: direction 0 with a cone of 16384 starts at 57344 and ends at
    // 8192, and the 16-bit subtraction still gives a width of 16384. A full turn comes out as
    // 65534.
    const u16 start = static_cast<u16>(static_cast<int>(static_cast<float>(a) - cone / 2.0f));
    const u16 end = static_cast<u16>(static_cast<int>(static_cast<float>(a) + cone / 2.0f));
    const int width = static_cast<u16>(static_cast<s16>(static_cast<u16>(end - start)));

    zkVector3 previous = centre; // the sampled path is drawn from the centre on
    for (int ring = 0; ring < rings; ++ring) {
        // The last ring takes the radius itself, so rounding in the spacing cannot move it.
        const float r = ring == rings - 1 ? radius : static_cast<float>(ring + 1) * spacing;
        const int step = zkFloatToInt<int>(65536.0f * kSampleArc / (kTwoPi * r));
        // A ring too wide for one step of arc, or a cone too narrow for one sample, has nothing to sample.
        if (step <= 0)
            continue;
        // At r 1.5 a step is about 10430, so a cone of 16384 gets 2 samples and a full turn 6.
        const int samples = std::min(m_iSSearchAngleResolution,
                                     static_cast<int>(static_cast<float>(width) / static_cast<float>(step) + 0.5f));
        if (samples <= 0)
            continue;
        const int increment = width / samples;
        // Starts at 1 because on a full turn the two edges nearly coincide and would be sampled
        // twice. The last sample takes the end edge exactly, as the increment was rounded down.
        for (int k = 1; k <= samples; ++k) {
            const u16 angle = k == samples ? end : static_cast<u16>(start + k * increment);
            float s = 0.0f;
            float c = 0.0f;
            zkSinCos(&s, &c, angle);
            zkVector3 test = {{{centre.x + c * r, centre.y + s * r, 0.0f}}};
            // Moved before scoring, so the score belongs to the position that may be returned.
            cField::FixOutOfBoundsPosition(test, kFieldMargin);
            if (m_bDrawSearchSpace) {
                g_ShapeRenderer.DrawLine3D(previous, test, kSearchSpaceColour, true);
                previous = test;
            }
            const float score = EvaluatePosition(test, centre, dir, a);
            // A tie keeps the earlier position, which is the centre or one on the same or an inner
            // ring.
            if (score > best) {
                best = score;
                out = test;
                // Good enough ends the search, except with m_bDebugOn, which has the remaining
                // samples scored too. The test runs only on an improvement, so a high score at the
                // centre does not stop it.
                if (best > kEarlyStopScore && !m_bDebugOn)
                    return best;
            }
        }
    }
    return best;
}

SSearchCutAndBreak::SSearchCutAndBreak(cPlayer* player) : SpaceSearch(player), m_pPlayer(player)
{
}

// The weights add up to 1.2; the mean divides that out.
float SSearchCutAndBreak::EvaluatePosition(const zkVector3& test, const zkVector3&, eFieldDirection, u16)
{
    WeightedMean m;
    m.Add(0.5f, FGREATER(PositionIsInFrontOfNet(test, OtherNetOf(m_pPlayer)), 0.5f));
    m.Add(0.4f, WideOpenPosition(test, OpponentsOf(m_pPlayer), m_pPlayer));
    const zkVector3 goal = m_pPlayer != nullptr ? m_pPlayer->GetAIOffNetLocation(nullptr) : zkVector3{};
    m.Add(0.3f, PositionIsAtIdealDistanceForShooting(test, goal));
    return m.Get();
}

// With a target, the lane runs from the owner, or from the ball when there is no owner, to the
// tested position; without one, from the tested position to the goal. The fixed end is read once
// here, so it does not follow a player who moves afterwards.
SSearchOpenLane::SSearchOpenLane(cPlayer* owner, cPlayer* target)
    : SpaceSearch(owner != nullptr ? owner : target), m_pBallOwner(owner), m_pPassTarget(target),
      m_v3OtherPos(), m_bOtherPosIsTarget(target == nullptr)
{
    if (target != nullptr)
        m_v3OtherPos = owner != nullptr ? owner->m_v3Position : g_pBall != nullptr ? g_pBall->m_v3Position : zkVector3{};
    else if (owner != nullptr)
        m_v3OtherPos = owner->GetAIOffNetLocation(nullptr);
}

float SSearchOpenLane::EvaluatePosition(const zkVector3& test, const zkVector3&, eFieldDirection, u16)
{
    WeightedMean m;
    const float lane = m_bOtherPosIsTarget
                           ? OpenToPosition(test, m_v3OtherPos, nullptr, m_pBallOwner, m_pPassTarget, false)
                           : OpenToPosition(m_v3OtherPos, test, nullptr, m_pBallOwner, m_pPassTarget, false);
    m.Add(0.7f, lane);
    // Without a target the lane is the only answer and becomes the whole score.
    if (m_pPassTarget != nullptr)
        m.Add(0.3f, OpenPosition(test, OpponentsOf(m_pPassTarget), m_pPassTarget));
    return m.Get();
}

// The inner lane search gets no target, so it measures the lane from the tested position to the
// goal.
SSearchIdealShot::SSearchIdealShot(cPlayer* shooter)
    : SpaceSearch(shooter), m_pGoalie(OpponentsOf(shooter) != nullptr ? OpponentsOf(shooter)->GetPlayer(4) : nullptr),
      m_SSearchOpenLane(shooter, nullptr)
{
}

float SSearchIdealShot::EvaluatePosition(const zkVector3& test, const zkVector3& centre, eFieldDirection dir,
                                         u16 direction)
{
    // The goalkeeper's net is the shooter's target; without a goalkeeper its goal centre stands in for it.
    const cNet* net = OtherNetOf(m_SSearchOpenLane.m_pBallOwner);
    const zkVector3 keeper = m_pGoalie != nullptr ? m_pGoalie->m_v3Position
                                                  : net != nullptr ? net->m_v3NetLocation : zkVector3{};
    const float o = m_SSearchOpenLane.EvaluatePosition(test, centre, dir, direction);
    const float l = LikelyToScoreFromPosition(test, keeper, net);
    const float f = PositionIsInFrontOfNet(test, net);
    const float g = NearToGoaliePosition(test, keeper);
    // Close to the goalkeeper, distance from him joins the score. Both sets of weights add up to
    // 1, so the results compare: with o, l and f at 0.8, g 0.3 scores 0.8 and g 0.5 scores 0.695.
    if (g > 0.3f)
        return 0.1f * o + 0.35f * l + 0.2f * f + 0.35f * (1.0f - g);
    return 0.2f * o + 0.4f * l + 0.4f * f;
}

SSearchRunToNet::SSearchRunToNet(cPlayer* runner) : SpaceSearch(runner), m_SSearchIdealShot(runner)
{
}

float SSearchRunToNet::EvaluatePosition(const zkVector3& test, const zkVector3& centre, eFieldDirection dir,
                                        u16 direction)
{
    cPlayer* runner = m_SSearchIdealShot.m_SSearchOpenLane.m_pBallOwner;
    if (runner == nullptr)
        return 0.0f;
    const zkVector3 goal = runner->GetAIOffNetLocation(nullptr);
    const float dx = goal.x - runner->m_v3Position.x;
    const float dy = goal.y - runner->m_v3Position.y;
    const float dz = goal.z - runner->m_v3Position.z;
    // Within 10 units of the goal the search looks for a shot instead of a way there. The runner's
    // own position decides, not the tested one, so samples of one search are scored alike.
    if (dx * dx + dy * dy + dz * dz < 100.0f)
        return m_SSearchIdealShot.EvaluatePosition(test, centre, dir, direction);
    WeightedMean m;
    // Nearness to the goal dominates, with 5 of a total weight of 6.5, or of 6.1 when the
    // formation is left out.
    m.Add(5.0f, NormalizeVal(PlaneDistance(test, goal), 50.0f, 1.5f));
    m.Add(0.5f, OpenPosition(test, OpponentsOf(runner), runner));
    // The cast below is valid only for a fielder.
    if (runner->m_eClassType == FIELDER) {
        zkVector3 formation;
        static_cast<cFielder*>(runner)->GetFormationPosition(formation, -1.0f);
        m.Add(0.4f, NormalizeVal(PlaneDistance(test, formation), 10.0f, 1.5f));
    }
    m.Add(0.6f, 1.0f - CloseToSideline(test));
    return m.Get();
}

// The shot is judged for the target, who would take it, and the lane from the owner to the target.
SSearchBestPass::SSearchBestPass(cPlayer* owner, cPlayer* target)
    : SpaceSearch(owner != nullptr ? owner : target), m_SSearchIdealShot(target), m_SSearchOpenLane(owner, target)
{
}

float SSearchBestPass::EvaluatePosition(const zkVector3& test, const zkVector3& centre, eFieldDirection dir,
                                        u16 direction)
{
    WeightedMean m;
    m.Add(0.4f, m_SSearchOpenLane.EvaluatePosition(test, centre, dir, direction));
    m.Add(0.15f, NormalizeVal(cField::GetSidelineY(1u) - std::fabs(test.y), 1.0f, 5.0f));
    // Without a goalkeeper both the shot and the distance answers drop out of the mean.
    if (const cPlayer* keeper = m_SSearchIdealShot.m_pGoalie) {
        const float d = PlaneDistance(test, keeper->m_v3Position);
        // Shot quality counts only for positions within 10 units of the goalkeeper.
        if (d < 10.0f)
            m.Add(0.3f, m_SSearchIdealShot.EvaluatePosition(test, centre, dir, direction));
        if (dir == DIR_UPFIELD && d >= 10.0f)
            m.Add(0.2f, NormalizeVal(d, cField::GetGoalLineX(1u), 5.0f));
        else
            m.Add(0.2f, NormalizeVal(d, 3.0f, 8.0f));
    }
    if (const cPlayer* target = m_SSearchOpenLane.m_pPassTarget) {
        const zkVector3& v = target->m_v3Velocity;
        const float speed = std::hypot(v.x, v.y);
        const float away = PlaneDistance(centre, test);
        // The cosine between the target's velocity and the way to the sample: 1 straight ahead, -1
        // straight back, which lowers the score. The two limits skip slow targets and samples near
        // the centre, and also keep the divisor from being zero.
        if (speed >= 4.0f && away > std::sqrt(0.5f))
            m.Add(0.2f, (v.x * (test.x - centre.x) + v.y * (test.y - centre.y)) / (speed * away));
    }
    return m.Get();
}
