// The fielder's positioning and defending desires: the support spot from its table, the marking spot by skill,
// the tackle trigger on an idle mark, the intercept's look-ahead and the slide attack's lost target.
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/ai/MatchBuilder.h"

#include <cmath>

namespace {

class cFielderPositioning : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        MatchBuilder(mMatch).Spread();
        g_pTeams[0]->m_pNet->m_v3NetLocation = V(-cField::GetGoalLineX(0u), 0);
        g_pTeams[1]->m_pNet->m_v3NetLocation = V(cField::GetGoalLineX(1u), 0);
        mSaved[0] = SkillTweaks::GetSkillTweaks(0).Def_Marking;
        mSaved[1] = SkillTweaks::GetSkillTweaks(0).Def_SlideAttackChance;
    }
    void TearDown() override
    {
        SkillTweaks::GetSkillTweaks(0).Def_Marking = mSaved[0];
        SkillTweaks::GetSkillTweaks(0).Def_SlideAttackChance = mSaved[1];
        PlayerFixture::TearDown();
    }
    // The formation spot a desire blends in (its own place once it stands there).
    static zkVector3 Formation(cFielder& f)
    {
        zkVector3 p = {};
        bool in = false;
        in = f.GetFormationPosition(p, 0.0f);
        return in ? f.m_v3Position : p;
    }
    static void ExpectNear(const zkVector3& want, const zkVector3& got)
    {
        EXPECT_NEAR(want.x, got.x, 1e-3f);
        EXPECT_NEAR(want.y, got.y, 1e-3f);
    }
    float mSaved[2] = {};
};

// A ball right on a table point takes that point's spot, blended 0.7 with 0.3 of the formation spot; between
// points the two nearest are blended by inverse distance, clamped to the field's AI space.
TEST_F(cFielderPositioning, SupportTakesItsSpotFromTheTable)
{
    cFielder& f = F(0, 1);
    const struct {
        bool defensive;
        float ballX, ballY; // AI space of side 0
        float spotX, spotY;
    } cases[] = {
        {true, 2.0f, 1.0f, 1.4f, 0.4f},
        {false, 2.0f, 1.0f, 2.6f, 0.4f},
        {true, 4.0f, -1.0f, 3.4f, -0.45f},
        // Halfway between entries 4 and 0 (both at y 1): each gives ball + its offset.
        {true, 1.0f, 1.0f, 0.5f * 1.6f + 0.5f * 0.4f, 0.5f * 0.45f + 0.5f * 0.4f},
    };
    for (const auto& c : cases) {
        zkVector3 ball = {};
        AILocToFieldLoc(ball, V(c.ballX, c.ballY), HOME);
        g_pBall->SetPosition(V(ball.x, ball.y, 0.18f));
        g_pBall->m_v3Velocity = V(0, 0);
        zkVector3 spot = {};
        AILocToFieldLoc(spot, V(c.spotX, c.spotY), HOME);
        const zkVector3 formation = Formation(f);
        f.DesireSupportBall(kStep, c.defensive);
        ExpectNear(V(0.7f * spot.x + 0.3f * formation.x, 0.7f * spot.y + 0.3f * formation.y), f.m_v3DesiredPosition);
    }
    // The holder ends the desire at once.
    f.InitDesire(FIELDERDESIRE_SUPPORT_BALL_DEFENSIVE, 0.5f, 5.0f, fvNotSet, fvNotSet);
    g_pBall->SetPosition(f.m_v3Position);
    f.PickupBall(g_pBall);
    f.DesireSupportBall(kStep, true);
    EXPECT_EQ(0u, f.m_tDesireDuration.m_uPackedTime);
    f.ReleaseBall();
}

// Marking without a carrier to cover: at skill 0, 0.8 of the spot 7.0 x (0.6 + 0.4 far) from the mark towards
// the own net and 0.2 of the formation spot; at skill 1, the mark's spot alone at 4.0 x (...).
TEST_F(cFielderPositioning, MarkingPlacesTheMarkerByItsSkill)
{
    cFielder& f = F(0, 2);
    cFielder& mark = F(1, 2);
    f.SetMark(&mark);
    mark.SetPosition(V(-5, 3));
    mark.m_v3Velocity = V(2, 1);
    g_pBall->SetPosition(mark.m_v3Position);
    mark.PickupBall(g_pBall); // the mark holds the ball: no other carrier to cover
    mark.m_tInactivityTimer.SetSeconds(0.0f);
    const zkVector3 future = V(-5.0f + 0.4f, 3.0f + 0.2f);
    const zkVector3 net = g_pTeams[0]->m_pNet->m_v3NetLocation;
    const float length = std::hypot(net.x - future.x, net.y - future.y);
    const zkVector3 dir = V((net.x - future.x) / length, (net.y - future.y) / length);
    for (float skill : {0.0f, 1.0f}) {
        SkillTweaks::GetSkillTweaks(0).Def_Marking = skill;
        const float far = FarToTheirNet(&mark);
        const float reach = (skill == 0.0f ? 7.0f : 4.0f) * (0.6f + 0.4f * far);
        const zkVector3 spot = V(future.x + reach * dir.x, future.y + reach * dir.y);
        const zkVector3 formation = Formation(f);
        const float w = skill == 0.0f ? 0.8f : 1.0f;
        f.DesireMark(kStep);
        ExpectNear(V(w * spot.x + (1.0f - w) * formation.x, w * spot.y + (1.0f - w) * formation.y),
                   f.m_v3DesiredPosition);
    }
    // A mark idle with the ball for over 2.5 s draws a slide attack, when the side slides at all.
    for (float chance : {0.0f, 0.3f}) {
        SkillTweaks::GetSkillTweaks(0).Def_SlideAttackChance = chance;
        f.InitDesire(FIELDERDESIRE_MARK, 0.5f, 5.0f, fvNotSet, fvNotSet);
        mark.m_tInactivityTimer.SetSeconds(2.6f);
        f.DesireMark(kStep);
        EXPECT_EQ(chance > 0.0f ? FIELDERDESIRE_SLIDE_ATTACK : FIELDERDESIRE_MARK, f.m_eFielderDesireState);
        if (chance > 0.0f) {
            EXPECT_EQ(&mark, f.m_DesireSlideAttackVars.m_pSlideAttackTarget);
        }
    }
    mark.ReleaseBall();
    // Without a mark the desire ends at once.
    f.InitDesire(FIELDERDESIRE_MARK, 0.5f, 5.0f, fvNotSet, fvNotSet);
    f.SetMark(nullptr);
    EXPECT_EQ(nullptr, mark.m_pMarker);
    f.DesireMark(kStep);
    EXPECT_EQ(0u, f.m_tDesireDuration.m_uPackedTime);
}

// Chasing a free ball the interceptor aims at most one second of ball travel ahead.
TEST_F(cFielderPositioning, InterceptAimsAtMostOneSecondAhead)
{
    cFielder& f = F(0, 3);
    f.SetPosition(V(0, -5));
    for (float t : {0.5f, 3.0f}) {
        f.InitDesire(FIELDERDESIRE_INTERCEPT_BALL, 0.5f, 5.0f, fvNotSet, fvNotSet);
        f.m_DesireCommonVars.tMiscTimer.SetSeconds(1.0f); // the loose-ball choice already made
        g_pTeams[0]->mfBallInterceptTimes[f.m_ID] = t;
        g_pBall->SetPosition(V(2, 2, 0.18f));
        g_pBall->m_v3Velocity = V(3, -2);
        f.DesireInterceptBall(kStep);
        const float k = std::min(1.0f, t);
        ExpectNear(V(2.0f + 3.0f * k, 2.0f - 2.0f * k), f.m_v3DesiredPosition);
    }
    g_pBall->m_v3Velocity = V(0, 0);
}

// A slide attack whose target no longer holds the ball, or whose marker lost its mark, ends at once.
TEST_F(cFielderPositioning, ASlideAttackOnALostTargetEndsAtOnce)
{
    cFielder& f = F(0, 0);
    cFielder& target = F(1, 0);
    for (bool holds : {true, false}) {
        f.SetMark(&target);
        f.InitDesire(FIELDERDESIRE_SLIDE_ATTACK, 0.5f, 5.0f, PlayerVariant(&target), fvNotSet);
        if (holds) {
            g_pBall->SetPosition(target.m_v3Position);
            target.PickupBall(g_pBall);
        }
        f.DesireSlideAttack(kStep);
        EXPECT_EQ(holds, f.m_tDesireDuration.m_uPackedTime != 0) << holds;
        target.ReleaseBall();
    }
}

} // namespace
