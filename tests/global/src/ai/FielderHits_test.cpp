// The fielder's hits, slides, dekes and reactions: the reaction clips by the blow's side, the check's and the
// slide's aim, the slide's steal and phases, the deke's success and burst, and the electrocution's fall.
#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/ai/MatchBuilder.h"

#include <cmath>

namespace {

class cFielderHits : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 4; ++i)
                F(side, i).SetPosition(V(side == 0 ? -20.0f - 3.0f * i : 20.0f + 3.0f * i, 10.0f));
        mTweaks->fSlideAttackTimeToSlide = 0.35f;
        mTweaks->fSlideAttackTimeToDecelrate = 0.35f;
        g_pBall->SetPosition(V(0, -12, 0.18f));
    }
    static u16 Angle(float degrees) { return static_cast<u16>(static_cast<s32>(std::lround(degrees * 65536.0 / 360.0))); }
};

// The hit reaction's clip is picked by the side the blow comes from, each side centred on its direction (45
// degrees left is the left clip); the blast edge's by truncated quadrants (30 degrees right is the right clip).
// The fielder turns so that the clip's direction matches the blow.
TEST_F(cFielderHits, ReactionClipsByTheSideOfTheBlow)
{
    cFielder& f = F(0, 0);
    const struct {
        float hitterAt; // degrees left of the facing
        s32 clip;
        u16 facingDelta;
    } hits[] = {{0, ANIM_HIT_REACT_1200, 0x8000}, {44, ANIM_HIT_REACT_1200, 0x8000}, {45, ANIM_HIT_REACT_0900, 0x4000},
                {90, ANIM_HIT_REACT_0900, 0x4000}, {180, ANIM_HIT_REACT_0600, 0},       {-90, ANIM_HIT_REACT_0300, 0xC000},
                {-46, ANIM_HIT_REACT_0300, 0xC000}};
    for (const auto& c : hits) {
        f.EndAction();
        f.m_eAnimID = ANIM_IDLE;
        f.SetFacingDirection(0x1000);
        const u16 blow = static_cast<u16>(0x1000 + Angle(c.hitterAt) + 0x8000); // from the hitter toward the fielder
        EXPECT_TRUE(f.InitActionHitReact(&F(1, 0), blow, false));
        EXPECT_EQ(c.clip, f.m_eAnimID) << c.hitterAt;
        EXPECT_EQ(static_cast<u16>(blow + c.facingDelta), f.m_aActualFacingDirection) << c.hitterAt;
    }
    // Already down: false, and nothing changes.
    f.SetAction(ACTION_SLIDE_ATTACK_REACT);
    f.m_eAnimID = ANIM_SATTACK_REACT_1200;
    f.SetFacingDirection(0x1234);
    EXPECT_FALSE(f.InitActionHitReact(&F(1, 0), 0, true));
    EXPECT_EQ(ACTION_SLIDE_ATTACK_REACT, f.m_eActionState);
    EXPECT_EQ(0x1234, f.m_aActualFacingDirection);
    EXPECT_FALSE(f.mActionHitReactActionVars.bDoFrameLock);

    const struct {
        float blastAt;
        s32 clip;
    } blasts[] = {{30, ANIM_HIT_REACT_1200}, {-30, ANIM_HIT_REACT_0300}, {100, ANIM_HIT_REACT_0900},
                  {-100, ANIM_HIT_REACT_0600}};
    for (const auto& c : blasts) {
        f.EndAction();
        f.m_eAnimID = ANIM_IDLE;
        f.SetFacingDirection(0);
        const float r = c.blastAt * 3.14159265f / 180.0f;
        const zkVector3 blast = V(f.m_v3Position.x + 3.0f * std::cos(r), f.m_v3Position.y + 3.0f * std::sin(r));
        f.InitActionBombHitReact(blast);
        EXPECT_EQ(ACTION_HIT_REACT, f.m_eActionState);
        EXPECT_EQ(c.clip, f.m_eAnimID) << c.blastAt;
    }
}

// The check aims where the target will be; with no interception (a fielder without the check's clip has no
// lunge) 0.3 s ahead. A frozen fielder neither checks nor slides.
TEST_F(cFielderHits, TheCheckAimsAheadOfItsTargetAndNeedsAThawedFielder)
{
    cFielder& f = F(0, 0);
    cFielder& target = F(1, 0);
    f.SetPosition(V(0, 0));
    target.SetPosition(V(3, 0));
    target.m_v3Velocity = V(0, 5);
    f.InitActionHit(&target);
    EXPECT_EQ(ACTION_HIT, f.m_eActionState);
    EXPECT_EQ(AIAngleOf(3.0f, 1.5f), f.m_aActualFacingDirection);
    // A deking target is taken where it stands.
    f.EndAction();
    target.SetAction(ACTION_DEKE);
    f.InitActionHit(&target);
    EXPECT_EQ(0, f.m_aActualFacingDirection);

    f.EndAction();
    f.m_tFrozenTimer.SetSeconds(1.0f);
    f.InitActionHit(&target);
    EXPECT_EQ(ACTION_NEED_ACTION, f.m_eActionState);
    f.InitActionSlideAttack(&target, 0.1f);
    EXPECT_EQ(ACTION_NEED_ACTION, f.m_eActionState);
}

// The slide aims at the target's place after the given time, or after both phases (0.7 s) when that time is out
// of range; right at the ball it keeps its way instead of turning.
TEST_F(cFielderHits, TheSlideAimsAheadOrKeepsItsWayAtTheBall)
{
    cFielder& f = F(0, 0);
    cFielder& target = F(1, 0);
    const struct {
        float t;
        float lead; // seconds of the target's movement aimed at
    } cases[] = {{0.2f, 0.2f}, {0.0f, 0.0f}, {0.7f, 0.7f}, {0.71f, 0.7f}, {5.0f, 0.7f}};
    for (const auto& c : cases) {
        f.EndAction();
        f.SetPosition(V(0, 0));
        target.SetPosition(V(4, 0));
        target.m_v3Velocity = V(0, 10);
        f.InitActionSlideAttack(&target, c.t);
        EXPECT_EQ(AIAngleOf(4.0f, 10.0f * c.lead), f.m_aActualFacingDirection) << c.t;
        EXPECT_NEAR(f.GetSlideAttackSpeed(), std::hypot(f.m_v3Velocity.x, f.m_v3Velocity.y), 1e-4f);
    }
    // The ball within 0.1 of the capsule: the slide keeps its way and its facing.
    f.EndAction();
    f.SetFacingDirection(0x2000);
    f.m_v3Velocity = V(0, -3);
    g_pBall->SetPosition(V(0.3f, 0.0f, 0.18f)); // 0.35 capsule + 0.1
    f.InitActionSlideAttack(&target, 0.2f);
    EXPECT_EQ(0x2000, f.m_aActualFacingDirection);
    EXPECT_NEAR(0.0f, f.m_v3Velocity.x, 1e-5f);
    EXPECT_NEAR(-f.GetSlideAttackSpeed(), f.m_v3Velocity.y, 1e-4f);
}

// A slide takes a free ball its foot sweeps through, but not a shot in flight, a damaging ball or a ball a
// goalkeeper has just let go.
TEST_F(cFielderHits, TheSlideStealsOnlyAFreeBall)
{
    cFielder& f = F(0, 1);
    enum Kind { FREE, SHOT, DAMAGING, KEEPER_RELEASE, OWNED };
    const struct {
        Kind kind;
        bool steals;
    } cases[] = {{FREE, true}, {SHOT, false}, {DAMAGING, false}, {KEEPER_RELEASE, false}, {OWNED, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        f.ReleaseBall();
        F(1, 1).ReleaseBall();
        f.EndAction();
        f.SetPosition(V(0, 0));
        g_pBall->SetPosition(V(5, 5, 0.18f));
        f.InitActionSlideAttack(nullptr, 0.1f);
        g_pBall->m_v3PrevPosition = V(0.2f, 0.0f, 0.18f);
        g_pBall->m_v3Position = V(0.1f, 0.0f, 0.18f);
        g_pBall->m_tShotTimer.SetSeconds(c.kind == SHOT ? 1.0f : 0.0f);
        g_pBall->mbCanDamage = c.kind == DAMAGING;
        g_pBall->m_pPrevOwner = c.kind == KEEPER_RELEASE ? &mGoalies[1] : nullptr;
        g_pBall->m_tNoPickupTimer.SetSeconds(c.kind == KEEPER_RELEASE ? 0.5f : 0.0f);
        if (c.kind == OWNED)
            g_pBall->m_pOwner = &F(1, 1);
        f.ActionSlideAttack(kStep);
        EXPECT_EQ(c.steals, f.mActionSlideAttackVars.bAttackSucceeded);
        EXPECT_EQ(c.steals, g_pBall->m_pOwner == &f);
        g_pBall->m_pOwner = nullptr;
    }
    g_pBall->m_tShotTimer.SetSeconds(0.0f);
    g_pBall->mbCanDamage = false;
    g_pBall->m_pPrevOwner = nullptr;
    f.ReleaseBall();
}

// The slide's first phase runs its time, or ends as soon as a person lets go of the slide button; the second
// slows down and ends the action.
TEST_F(cFielderHits, TheSlidesPhasesEndOnTimeOrOnRelease)
{
    cFielder& f = F(0, 2);
    MatchBuilder(mMatch).Human(0, 2, 0);
    mMatch.mPads[0].mHeld = PAD_SLIDE_ATTACK;
    f.InitActionSlideAttack(nullptr, 0.1f);
    f.ActionSlideAttack(kStep);
    EXPECT_EQ(SLIDE_ATTACK_DOWN, f.mActionSlideAttackVars.eSlideAttackState) << "button held";
    mMatch.mPads[0].mHeld = 0;
    f.ActionSlideAttack(kStep);
    EXPECT_EQ(SLIDE_ATTACK_DECELERATE, f.mActionSlideAttackVars.eSlideAttackState) << "released";
    EXPECT_NEAR(0.35f, f.m_tSlideAttackTimer.GetSeconds(), 1e-3f);
    f.m_pController = nullptr;

    // The computer's slide: 0.35 s down, 0.35 s slowing, then done.
    f.EndAction();
    f.InitActionSlideAttack(nullptr, 0.1f);
    int steps = 0;
    for (; f.m_eActionState == ACTION_SLIDE_ATTACK && steps < 100; ++steps) {
        f.m_tSlideAttackTimer.Countdown(kStep, 0.0f);
        f.ActionSlideAttack(kStep);
    }
    EXPECT_NEAR(36, steps, 2);
    EXPECT_EQ(ACTION_NEED_ACTION, f.m_eActionState);
}

// A deke counts as successful only with an opponent checking or sliding within 2.5 m and facing more than 45
// degrees away from the fielder's facing; a computer fielder that cannot deke never earns the burst.
TEST_F(cFielderHits, ADekeSucceedsOnlyAgainstACloseAttackerAndBurstsByChance)
{
    cFielder& f = F(0, 0);
    cFielder& attacker = F(1, 0);
    const struct {
        eFielderActionState action;
        float distance;
        u16 facing; // relative to the fielder's
        bool success;
    } cases[] = {
        {ACTION_SLIDE_ATTACK, 2.4f, 0x8000, true}, {ACTION_SLIDE_ATTACK, 2.6f, 0x8000, false},
        {ACTION_SLIDE_ATTACK, 2.0f, 0x2000, false}, {ACTION_SLIDE_ATTACK, 2.0f, 0x2001, true},
        {ACTION_RUNNING, 1.0f, 0x8000, false},
    };
    for (const auto& c : cases) {
        attacker.EndAction();
        f.EndAction();
        f.SetPosition(V(0, 0));
        f.SetFacingDirection(0);
        attacker.SetPosition(V(c.distance, 0));
        attacker.SetAction(c.action);
        attacker.mActionSlideAttackVars.eSlideAttackState = SLIDE_ATTACK_DOWN;
        attacker.SetFacingDirection(c.facing);
        f.InitActionDeke(PAD_DEKE);
        EXPECT_EQ(c.success, f.mActionDekeVars.bPossibleSuccessfulDeke) << c.distance << " " << c.facing;
    }
    // With the ball and a successful deke, a computer fielder draws its burst: never when it cannot deke.
    attacker.SetPosition(V(1.0f, 0));
    attacker.SetAction(ACTION_SLIDE_ATTACK);
    attacker.SetFacingDirection(0x8000);
    auto* tweaks = static_cast<FielderTweaks*>(f.m_pTweaks);
    for (float dekeing : {0.0f, 1.0f}) {
        tweaks->fDekeing = dekeing;
        int bursts = 0;
        for (int i = 0; i < 40; ++i) {
            g_pBall->SetPosition(f.m_v3Position);
            f.PickupBall(g_pBall);
            f.m_ePowerup = POWERUP_NONE;
            f.InitActionDeke(PAD_DEKE_LEFT);
            f.ActionDeke(kStep);
            EXPECT_EQ(ACTION_NEED_ACTION, f.m_eActionState);
            bursts += f.m_ePowerup == POWERUP_TONIC;
            f.CleanUpPowerupEffect();
            f.ReleaseBall();
        }
        if (dekeing == 0.0f)
            EXPECT_EQ(0, bursts);
        else
            EXPECT_GT(bursts, 5);
    }
}

// An electrocuted fielder hangs for a second, falls back from the wall and lands, never below the ground.
TEST_F(cFielderHits, TheElectrocutedFielderAlwaysLands)
{
    cFielder& f = F(0, 3);
    f.SetPosition(V(10, 14.5f, 2.5f));
    f.InitActionElectrocution(V(10, 15), V(0, -1));
    EXPECT_EQ(ACTION_ELECTROCUTION, f.m_eActionState);
    EXPECT_EQ(0x4000, f.m_aActualFacingDirection) << "facing the wall (+y)";
    EXPECT_GE(f.m_v3Position.z, 0.1f);
    int steps = 0;
    bool landed = false;
    bool flungBack = false;
    for (; f.m_eActionState == ACTION_ELECTROCUTION && steps < 1000; ++steps) {
        f.UpdateActionState(kStep);
        EXPECT_GE(f.m_v3Position.z, 0.0f);
        landed = landed || f.m_eAnimID == ANIM_ELECTROCUTION_LAND_1200;
        flungBack = flungBack || f.m_v3Velocity.y < 0.0f;
    }
    EXPECT_TRUE(landed);
    EXPECT_EQ(ACTION_NEED_ACTION, f.m_eActionState);
    EXPECT_EQ(0.0f, f.m_v3Position.z);
    EXPECT_TRUE(flungBack) << "away from the wall";
}

} // namespace
