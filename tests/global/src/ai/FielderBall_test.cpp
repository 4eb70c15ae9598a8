// A fielder with the ball: the shot's aim and speed, the clearance, the pass and the perfect-pass rule, the
// one-timer's contact tables, the hit and slide targets, the cards, and the post-whistle hold.
#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "global/src/gevent/GameEvents.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/ai/PadStick.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <algorithm>
#include <cmath>

namespace {

class cFielderBall : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ResetAIRandomState();
        mSavedNet[0] = cNet::m_fNetWidth, mSavedNet[1] = cNet::m_fNetHeight, mSavedNet[2] = cNet::m_fNetPostRadius;
        cNet::SetNetDimensions(4.0f, 2.0f, 0.1f, 0.0f);
        L = cField::GetGoalLineX(1u);
        g_pTeams[0]->m_pNet->m_v3NetLocation = V(-L, 0);
        g_pTeams[1]->m_pNet->m_v3NetLocation = V(L, 0); // side 0 attacks +x
        mGoalies[1].m_v3Position = V(L - 1.0f, 0);
        mTweaks->fShotPostOffset = 0.3f;
        mTweaks->fShotHighDistance = 18.0f;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 4; ++i)
                F(side, i).SetPosition(V(side == 0 ? -5.0f - i : 5.0f + i, 6.0f - 3.0f * i));
        mShooter = &F(0, 0);
        auto* ft = static_cast<FielderTweaks*>(mShooter->m_pTweaks);
        ft->fShotMinSpeed = 18.0f;
        ft->fShotMaxSpeed = 27.0f;
    }
    void TearDown() override
    {
        cNet::SetNetDimensions(mSavedNet[0], mSavedNet[1], mSavedNet[2], 0.0f);
        PlayerFixture::TearDown();
    }
    // The shooter holds the ball at `at`.
    void Holds(const zkVector3& at)
    {
        mShooter->SetPosition(at);
        g_pBall->SetPosition(at);
        mShooter->PickupBall(g_pBall);
    }
    zkVector3 Aim(float aim)
    {
        mShooter->m_pShotMeter->mfSShotAimValue = aim;
        zkVector3 target = {};
        float speed = 0.0f;
        mShooter->DoFindBestShotTarget(target, speed, false);
        return target;
    }
    static bool Has(const std::vector<Posted>& posted, u32 id)
    {
        return std::any_of(posted.begin(), posted.end(), [id](const Posted& p) { return p.id == id; });
    }

    float L = 0.0f;
    float mSavedNet[3] = {};
    cFielder* mShooter = nullptr;
};

// Close in front of the goal mouth and past the keeper: a tap-in just behind the line, at 10 m/s within 2 m.
TEST_F(cFielderBall, ATapInGoesJustBehindTheLine)
{
    const float h = 0.5f * 4.0f - (0.1f + 0.3f);
    Holds(V(L - 0.5f, 1.0f));
    zkVector3 target = {};
    float speed = 0.0f;
    mShooter->DoFindBestShotTarget(target, speed, false);
    EXPECT_FLOAT_EQ(1.005f * L, target.x);
    EXPECT_FLOAT_EQ(0.9f * std::min(1.0f, h), target.y);
    EXPECT_EQ(10.0f, speed);
}

// The stick's side decides the post; without it a keeper at or beyond one post's line sends the shot to the other.
TEST_F(cFielderBall, ThePostFollowsTheStickOrTheKeeper)
{
    const float h = 0.5f * 4.0f - 0.4f;
    Holds(V(L - 12.0f, 0.5f));
    for (int i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(h, Aim(1.0f).y);
        EXPECT_FLOAT_EQ(-h, Aim(-1.0f).y);
    }
    mGoalies[1].m_v3Position = V(L - 1.0f, h + 1.0f); // beyond the +y post
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(-h, Aim(0.0f).y);
    mGoalies[1].m_v3Position = V(L - 1.0f, -h - 1.0f);
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(h, Aim(0.0f).y);
}

// Without a stick the post is drawn with the keeper's place as its weight, each draw replayed on a twin of the
// post generator: seen more than 45 degrees off the goal's axis by squared distances from the keeper to the posts,
// with a 3 % floor; nearer the axis by the keeper's angle to each post, kept within 3 and 97 %.
TEST_F(cFielderBall, ThePostsWeightsFollowTheKeeper)
{
    const float h = 0.5f * 4.0f - 0.4f;
    const auto squared = [&](const zkVector3& keeper) {
        const float k1 = (L - keeper.x) * (L - keeper.x) + (-h - keeper.y) * (-h - keeper.y);
        const float k2 = (L - keeper.x) * (L - keeper.x) + (h - keeper.y) * (h - keeper.y);
        return k1 / (k1 + k2);
    };
    const struct {
        const char* what;
        zkVector3 ball, keeper;
        float p; // the chance of the -y post
    } cases[] = {
        {"off axis, keeper mid-goal", V(L - 2.0f, 5.0f), V(L - 0.3f, 0.5f), squared(V(L - 0.3f, 0.5f))},
        {"off axis, keeper at the -y post: the floor", V(L - 2.0f, 5.0f), V(L, -1.45f), 0.03f},
        {"on axis, keeper on the -y post's line", V(L - 12.0f, 0.0f), V(L - 1.0f, -1.4f), 0.03f},
        {"on axis, keeper on the +y post's line", V(L - 12.0f, 0.0f), V(L - 1.0f, 1.4f), 0.97f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Holds(c.ball);
        mGoalies[1].m_v3Position = c.keeper;
        int low = 0;
        for (int i = 0; i < 200; ++i) {
            FilteredRandomChance twin = GetAIRandomState().mShotPost;
            const u32 seed = zkDefaultSeed;
            const bool want = twin.genrand(c.p);
            zkDefaultSeed = seed;
            const float y = Aim(0.0f).y;
            ASSERT_FLOAT_EQ(want ? -h : h, y) << i;
            low += y < 0.0f ? 1 : 0;
        }
        EXPECT_NEAR(c.p, low / 200.0f, 0.1f);
        mShooter->ReleaseBall();
    }
}

// The near post is aimed at just in front of the line, the far one just behind; far out the shot goes under the bar.
TEST_F(cFielderBall, TheNearPostIsAimedShortAndLongShotsGoHigh)
{
    const float m = 0.4f;
    Holds(V(L - 10.0f, 3.0f));
    EXPECT_FLOAT_EQ(0.985f * L, Aim(1.0f).x);
    EXPECT_FLOAT_EQ(1.005f * L, Aim(-1.0f).x);
    const zkVector3 low = Aim(1.0f);
    EXPECT_GE(low.z, m);
    EXPECT_LE(low.z, 2.0f - m);
    Holds(V(L - 19.0f, 0.0f));
    EXPECT_FLOAT_EQ(2.0f - m, Aim(1.0f).z);
}

// Shot speed tweaks of 0 would divide by zero: a warning and the tap-in speed.
TEST_F(cFielderBall, AShotWithoutASpeedWarnsAndUsesTheTapInSpeed)
{
    auto* ft = static_cast<FielderTweaks*>(mShooter->m_pTweaks);
    ft->fShotMinSpeed = ft->fShotMaxSpeed = 0.0f;
    Holds(V(L - 10.0f, 0.0f));
    zkVector3 velocity = {}, target = {};
    zkCapturePrints prints;
    mShooter->CalcRegularShot(velocity, target);
    EXPECT_NE(std::string::npos, prints.Take().find("Warning: "));
    EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
}

// A kick from the own half, the half-way line included, clears: no shot at goal.
TEST_F(cFielderBall, AShotFromTheOwnHalfClears)
{
    const struct {
        float x;
        bool shot;
    } cases[] = {{-3.0f, false}, {0.0f, false}, {3.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Holds(V(c.x, 0.0f));
        Dispatch();
        mShooter->InitActionShot(false);
        mShooter->ActionShot(kStep);
        EXPECT_EQ(nullptr, mShooter->m_pBall);
        const std::vector<Posted> posted = Dispatch();
        EXPECT_EQ(c.shot, Has(posted, GE_SHOT));
        EXPECT_EQ(ACTION_NEED_ACTION, mShooter->m_eActionState) << "a fielder without clips ends at once";
        g_pBall->m_pOwner = nullptr;
    }
}

// The meter's speed value at 0.99 is a perfect shot; 0.98 is not.
TEST_F(cFielderBall, APerfectShotNeedsASpeedValueOf99)
{
    for (const float speed : {0.99f, 0.98f}) {
        Holds(V(10.0f, 0.0f));
        mShooter->m_pShotMeter->m_fSpeedValue = speed;
        mShooter->InitActionShot(false);
        EXPECT_EQ(speed >= 0.99f ? ANIM_WINDUP_WB_SUPER_KICK : ANIM_WINDUP_WB_KICK, mShooter->m_eAnimID);
        mShooter->ActionShot(kStep);
        EXPECT_EQ(speed >= 0.99f, g_pBall->mbIsPerfectShot) << speed;
        EXPECT_EQ(speed >= 0.99f, g_pBall->mbCanDamage) << speed;
    }
}

// The pass clip follows the receiver's quarter; a volley to a receiver nearer than the minimum goes along the
// ground; the ball leaves at the release.
TEST_F(cFielderBall, ThePassClipAndKindFollowTheReceiver)
{
    cFielder& passer = F(0, 0);
    cFielder& receiver = F(0, 1);
    passer.SetPosition(V(0, 0));
    passer.m_aActualFacingDirection = 0;
    mTweaks->fVolleyPassMinDistance = 3.0f;
    const struct {
        u16 delta;
        float distance;
        s32 clip;
        bool volley;
    } cases[] = {{0x2000, 5.0f, ANIM_PASS_0900, true},
                 {static_cast<u16>(-0x2000), 5.0f, ANIM_PASS_1200, true},
                 {0x8000, 3.0f, ANIM_PASS_0600, true},
                 {0xC000, 2.9f, ANIM_PASS_0300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        const float a = static_cast<float>(c.delta) * 6.2831853f / 65536.0f;
        receiver.SetPosition(V(c.distance * std::cos(a), c.distance * std::sin(a)));
        g_pBall->SetPosition(passer.m_v3Position);
        passer.PickupBall(g_pBall);
        passer.InitActionPass(&receiver, true, false);
        EXPECT_EQ(c.clip, passer.m_eAnimID);
        EXPECT_EQ(c.volley, passer.mActionPassingVars.bVolleyPass);
        Dispatch();
        passer.ActionPass(kStep);
        EXPECT_EQ(nullptr, passer.m_pBall);
        const std::vector<Posted> posted = Dispatch();
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(static_cast<u32>(GE_PASS), posted[0].id);
        EXPECT_EQ(&receiver, posted[0].pass.pTarget);
        g_pBall->m_pOwner = nullptr;
    }
}

// All four parts of the perfect-pass rule hold strictly.
TEST_F(cFielderBall, APerfectPassFailsAtEachBoundary)
{
    cFielder& passer = F(0, 0);
    cFielder& receiver = F(0, 1);
    mTweaks->fVolleyPassMinDistance = 3.0f;
    const zkVector3 goalMouth = passer.GetAIOffNetLocation(nullptr);
    const struct {
        const char* what;
        bool marked; // an opponent beside the receiver
        float passerToNet, receiverToNet;
        bool perfect;
    } cases[] = {
        {"well placed", false, 12.0f, 8.0f, true},
        {"receiver marked", true, 12.0f, 8.0f, false},
        {"passer 12.5 out", false, 12.5f, 8.0f, false},
        {"receiver 12.5 out", false, 12.0f, 12.5f, false},
        {"receiver at the minimum distance", false, 11.0f, 8.0f, false},
    };
    // The opponents are far behind the passer, but for the one marking the receiver.
    for (int i = 0; i < 4; ++i)
        F(1, i).SetPosition(V(goalMouth.x > 0.0f ? -15.0f : 15.0f, 8.0f - 5.0f * i));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        passer.SetPosition(V(goalMouth.x - c.passerToNet, 0.0f));
        receiver.SetPosition(V(goalMouth.x - c.receiverToNet, 0.0f));
        F(1, 0).SetPosition(c.marked ? V(receiver.m_v3Position.x, 0.8f) : V(goalMouth.x > 0.0f ? -15.0f : 15.0f, 8.0f));
        const float score = 0.67f * OpenToTheirNet(&receiver) + 0.33f * Open(&receiver);
        ASSERT_EQ(!c.marked, score > 0.68f) << score;
        EXPECT_EQ(c.perfect, passer.DoCalcCanDoPerfectPass(&receiver));
    }
}

// The contact tables: range ends belong to both rows, and the later row wins.
TEST_F(cFielderBall, TheLaterRowWinsAtARangeEnd)
{
    cFielder& f = F(0, 0);
    f.SetPosition(V(0, 0));
    const struct {
        u16 angle;
        bool volley;
        s32 clip;
    } cases[] = {{0x2000, false, ANIM_PASS_RECEIVE_GROUND_RUN_0900}, {0xA000, false, ANIM_PASS_RECEIVE_GROUND_RUN_0600},
                 {0xE000, false, ANIM_PASS_RECEIVE_GROUND_RUN_0300}, {0x2000, true, ANIM_PASS_RECEIVE_VOLLEY_RUN_0900},
                 {0x8000, true, ANIM_PASS_RECEIVE_VOLLEY_RUN_0300},  {0xE000, true, ANIM_PASS_RECEIVE_VOLLEY_RUN_0300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        // Exact angles: the ball along an axis-aligned or diagonal direction, the facing turned instead.
        g_pBall->SetPosition(V(10.0f, 0.0f));
        const LooseBallContactAnimInfo* row =
            f.GetReceivePassBallContactAnimInfo(g_pBall, V(0, 0), static_cast<u16>(-c.angle), true, c.volley);
        ASSERT_NE(nullptr, row);
        EXPECT_EQ(c.clip, row->nAnimID);
    }
    for (u32 a = 0; a < 0x10000; a += 0x1000)
        EXPECT_NE(nullptr, f.GetReceivePassBallContactAnimInfo(g_pBall, V(0, 0), static_cast<u16>(a), false, false));
}

// The hit search skips fallen, frozen, starred and invincible opponents; with none left the closest is taken.
TEST_F(cFielderBall, TheHitSearchSkipsOpponentsThatCannotBeHit)
{
    cFielder& me = F(0, 0);
    me.SetPosition(V(0, 0));
    me.m_aActualFacingDirection = 0;
    me.SetAIPad(&mAIPads[0]);
    CentreSticks(*mAIPads[0].m_pGlobalPad);
    for (int i = 0; i < 4; ++i)
        F(1, i).SetPosition(V(2.0f + i, 0.0f)); // in a line ahead, nearest first
    F(1, 0).m_eAnimID = ANIM_HIT_REACT_1200;   // fallen
    F(1, 1).m_tFrozenTimer.SetSeconds(1.0f);
    F(1, 2).m_ePowerup = POWERUP_AEGIS;
    EXPECT_EQ(&F(1, 3), me.DoFindBestHitTarget());
    F(1, 3).mActionShootToScoreVars.isCurrentlyInvincible = true;
    EXPECT_EQ(&F(1, 0), me.DoFindBestHitTarget()) << "all skipped: the closest";
    me.SetAIPad(nullptr);
}

// A slide target above 0.5 is never in reach, nor is anything during a slide.
TEST_F(cFielderBall, ASlideReachesOnlyGroundTargetsNearby)
{
    cFielder& me = F(0, 0);
    me.SetPosition(V(0, 0));
    static_cast<FielderTweaks*>(me.m_pTweaks)->fRunningTurboSpeed = 7.5f;
    mTweaks->fSlideAttackRadius = 2.15f;
    mTweaks->fSlideAttackTimeToSlide = 0.35f;
    mTweaks->fSlideAttackTimeToDecelrate = 0.35f;
    float t = -1.0f;
    EXPECT_TRUE(me.CanISlideAttack(V(1.5f, 0.0f), V(0, 0), &t));
    EXPECT_GT(t, 0.0f);
    EXPECT_FALSE(me.CanISlideAttack(V(1.5f, 0.0f, 0.51f), V(0, 0), nullptr));
    EXPECT_FALSE(me.CanISlideAttack(V(3.0f, 0.0f), V(0, 0), nullptr)) << "beyond the radius";
    me.m_eActionState = ACTION_SLIDE_ATTACK;
    EXPECT_FALSE(me.CanISlideAttack(V(1.5f, 0.0f), V(0, 0), nullptr));
    me.m_eActionState = ACTION_NEED_ACTION;
}

// A foul on a fielder that has just lost the ball counts as a foul on the carrier; cards climb to red and stay.
TEST_F(cFielderBall, CardsClimbAndAFreshLossCountsAsWithTheBall)
{
    cFielder& fouler = F(0, 0);
    cFielder& victim = F(1, 0);
    victim.m_tBallUnPossessionTimer.SetSeconds(0.2f);
    fouler.DoPenaltyCardBooking(&victim, PEN_TYPE_HIT_NO_BALL);
    EXPECT_TRUE(Has(Dispatch(), GE_FOUL_ON_CARRIER));
    victim.m_tBallUnPossessionTimer.SetSeconds(0.5f);
    fouler.DoPenaltyCardBooking(&victim, PEN_TYPE_HIT_NO_BALL);
    EXPECT_TRUE(Has(Dispatch(), GE_FOUL_OFF_BALL));
    fouler.DoPenaltyCardBooking(&victim, PEN_TYPE_SLIDE_WITH_BALL);
    EXPECT_EQ(PENALTY_CARD_RED, fouler.m_ePenaltyCardStatus);
    fouler.DoPenaltyCardBooking(&victim, PEN_TYPE_SLIDE_WITH_BALL);
    EXPECT_EQ(PENALTY_CARD_RED, fouler.m_ePenaltyCardStatus);
}

// A bomb going off 10 away reaches the fielder 0.4 s later.
TEST_F(cFielderBall, ABombsBlastTravelsAt25)
{
    cFielder& f = F(0, 0);
    f.SetPosition(V(0, 0));
    f.SetBombImpactTime(V(6.0f, 8.0f), 3.0f);
    EXPECT_NEAR(0.4f, f.mtBombImpactTime.GetSeconds(), 1.0f / 1024.0f);
    EXPECT_EQ(3.0f, f.mfBombImpactRadius);
}

// After the whistle the fielder stops dead and its shot meter is put away.
TEST_F(cFielderBall, ThePostWhistleHoldStopsDead)
{
    cFielder& f = F(0, 0);
    f.m_fActualSpeed = 6.0f;
    f.m_v3Velocity = V(6.0f, 0.0f);
    f.m_pShotMeter->m_eShotMeterState = SHOT_METER_ACTIVE;
    f.InitActionPostWhistle();
    EXPECT_EQ(ACTION_POST_WHISTLE, f.m_eActionState);
    EXPECT_EQ(0.0f, f.m_fActualSpeed);
    EXPECT_EQ(0.0f, f.m_v3Velocity.x);
    EXPECT_EQ(SHOT_METER_INACTIVE, f.m_pShotMeter->m_eShotMeterState);
}

// Both presses perfect make a super shot; both outside the yellow band a saved one.
TEST_F(cFielderBall, TheShootToScoreResultFollowsThePresses)
{
    cFielder& f = F(0, 0);
    f.mActionShootToScoreVars.fCaptainYellowWidth = 0.2f;
    f.mActionShootToScoreVars.fGreenRegionWidth = 0.05f;
    f.DoCalcShootToScoreResult(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(S2S_SUPER_SHOT, f.meS2SResult);
    f.DoCalcShootToScoreResult(0.5f, 0.5f, 0.9f, 0.1f);
    EXPECT_EQ(S2S_SAVED, f.meS2SResult);
    f.DoCalcShootToScoreResult(0.5f, 0.5f, 0.9f, 0.51f);
    EXPECT_NE(S2S_SAVED, f.meS2SResult) << "a good second press rescues a missed first";
}

} // namespace
