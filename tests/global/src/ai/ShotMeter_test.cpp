// The shot meter: speed from the wind-up, the automatic release, the captain's shoot-to-score phase, the score and
// aim values, first-time shots, and whose skill tuning the shoot-to-score wind-up reads.
#include "global/src/ai/ShotMeter.h"

#include "global/src/ai/SkillTweaks.h"
#include "tests/global/src/ai/MatchBuilder.h"
#include "tests/global/src/ai/PadStick.h"
#include "tests/global/src/ai/PlayerFixture.h"

namespace {

// Drives the shooter's ShotMeter by hand and checks its state, speed, score and aim. Reset opens a
// wind-up, Update adds time to it, and ShotReleased, called directly or when the time runs out,
// turns the time into speed and score. A captain in the attacking half goes on into the
// shoot-to-score states instead of releasing. The tests work through shared state such as mTweaks,
// g_pBall and the skill tweaks, and several put back what they changed.
class ShotMeterTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The pointer is fetched only after the base set-up has run.
        mpMeter = mShooter.m_pShotMeter;
    }
    // Bound when the fixture is constructed, before SetUp, so nothing may be read through it at
    // that point.
    cFielder& mShooter = F(0, 0);
    ShotMeter* mpMeter = nullptr;
};

TEST_F(ShotMeterTest, ReleaseTurnsTheWindupIntoSpeedAndScore)
{
    // Default weights (ratings 0.5, net and player open 0): score = 0.5 s + 0.5 R, R = 0.8.
    struct Case {
        // The speed expected is time / windup, capped at 1: 0.3 / 0.75 = 0.4, and 0.8 / 0.75
        // becomes 1. A wind-up of 0 counts as full speed instead of dividing by 0.
        float windup;
        float time;
        float speed;
    } cases[] = {{0.75f, 0.3f, 0.4f}, {0.75f, 0.8f, 1.0f}, {0.75f, 0.75f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        mTweaks->fShotWindupTime = c.windup;
        mpMeter->Reset();
        // Set by hand after Reset, in place of a run of updates.
        mpMeter->m_fTime = c.time;
        mpMeter->ShotReleased(&mShooter);
        EXPECT_EQ(SHOT_METER_RELEASED, mpMeter->m_eShotMeterState);
        EXPECT_FLOAT_EQ(c.speed, mpMeter->m_fSpeedValue);
        // For the first case: 0.5 * 0.4 + 0.5 * 0.8 = 0.6.
        EXPECT_FLOAT_EQ(0.5f * c.speed + 0.4f, mpMeter->m_fScoreValue);
        EXPECT_EQ(0.0f, mpMeter->m_fTime);
    }
    EXPECT_EQ(4u, zkCallTrace::CountOf("cCharacter::KillEffect") / 4); // every wind-up group, every release
}

TEST_F(ShotMeterTest, ScoreWeighsTheSituationForOrdinaryAndChipShots)
{
    // Three metres out, the keeper off its line toward one post, a defender close by: every answer in between.
    const float goalX = g_pTeams[1]->m_pNet->m_v3NetLocation.x;
    MatchBuilder(mMatch).Spread().At(0, 0, goalX - 3.0f, 0.3f).At(1, 0, goalX - 3.5f, 2.5f).KeeperAt(
        1, goalX - 1.0f, 0.6f);
    const float likely = LikelyToScore(&mShooter);
    const float open = 0.5f * (Open(&mShooter) + OpenToTheirNet(&mShooter));
    const float goalieOut = GoalieOutOfPosition(&mShooter);
    // Each answer must lie strictly between 0 and 1; at either end a wrong weight or a mixed-up
    // term could go unnoticed in the sums below.
    for (float answer : {likely, open, goalieOut}) {
        EXPECT_GT(answer, 0.0f);
        EXPECT_LT(answer, 1.0f);
    }
    // The ordinary weights add up to 0.8 and leave 0.2 for the speed. A chip shot uses 0.5 + 0.25
    // + 0.15 = 0.9 and leaves 0.1.
    mTweaks->fShotMeterRatingsWeight = 0.5f;
    mTweaks->fShotMeterNetOpenWeight = 0.2f;
    mTweaks->fShotMeterPlayerOpenWeight = 0.1f;
    mTweaks->fShotChipMeterGPositionWeight = 0.25f;
    mTweaks->fShotChipMeterNetOpenWeight = 0.15f;
    mpMeter->Reset();
    mpMeter->m_fTime = 0.3f; // s = 0.4
    mpMeter->ShotReleased(&mShooter);
    // The speed gets the remaining 0.2, and the last term is the rating of 0.8 at its weight of
    // 0.5.
    EXPECT_FLOAT_EQ(0.4f * 0.2f + likely * 0.2f + open * 0.1f + 0.8f * 0.5f, mpMeter->m_fScoreValue);
    // Ordinary and loose-ball shots carry separate chip flags, and either one has to select the
    // chip weights.
    for (bool loose : {false, true}) {
        SCOPED_TRACE(loose);
        (loose ? mShooter.mActionLooseBallShotVars.bIsChipShot : mShooter.mActionShotVars.bIsChipShot) = true;
        mpMeter->Reset();
        mpMeter->m_fTime = 0.3f;
        mpMeter->ShotReleased(&mShooter);
        EXPECT_FLOAT_EQ(0.4f * 0.1f + goalieOut * 0.25f + likely * 0.15f + 0.8f * 0.5f, mpMeter->m_fScoreValue);
        // Both flags are cleared, so that the second round rests on the loose-ball flag alone.
        mShooter.mActionShotVars.bIsChipShot = mShooter.mActionLooseBallShotVars.bIsChipShot = false;
    }
}

TEST_F(ShotMeterTest, RunningOutReleasesUnlessHeld)
{
    mpMeter->Reset();
    mpMeter->Update(0.5f, false);
    EXPECT_EQ(SHOT_METER_ACTIVE, mpMeter->m_eShotMeterState);
    // 0.5 + 0.3 = 0.8 passes the default wind-up of 0.75, and the meter releases by itself.
    mpMeter->Update(0.3f, false);
    EXPECT_EQ(SHOT_METER_RELEASED, mpMeter->m_eShotMeterState);
    mpMeter->Update(0.02f, false); // the release is seen for one update
    EXPECT_EQ(SHOT_METER_INACTIVE, mpMeter->m_eShotMeterState);

    mpMeter->Reset();
    // Already past the 0.75 wind-up, so only the held flag keeps the meter from releasing.
    mpMeter->m_fTime = 0.8f;
    mpMeter->Update(0.02f, true);
    EXPECT_EQ(SHOT_METER_ACTIVE, mpMeter->m_eShotMeterState);
    EXPECT_FLOAT_EQ(0.8f, mpMeter->m_fTime); // held: the time stands
}

TEST_F(ShotMeterTest, CaptainInTheAttackingHalfGoesIntoShootToScore)
{
    // Home attacks the goal at positive x; the shoot-to-score wind-up of the default skill set is 0.5 s.
    struct Case {
        const char* what;
        float x;
        bool allowed;
        bool sts;
    } cases[] = {{"attacking half", 5.0f, true, true},
                 {"own half", -5.0f, true, false},
                 {"not allowed", 5.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mShooter.m_v3Position = V(c.x, 0.0f);
        // The sidekick stands in the attacking half too, so only its class keeps it out of
        // shoot-to-score.
        mShooter.m_eCharacterClass = c.allowed ? GORRIK : FESSEL; // a captain; a sidekick
        g_pBall->m_pOwner = &mShooter;
        mpMeter->Reset();
        // One step just past the ordinary wind-up of 0.75, where the two paths part.
        mpMeter->Update(0.76f, false);
        if (!c.sts) {
            EXPECT_EQ(SHOT_METER_RELEASED, mpMeter->m_eShotMeterState);
            continue;
        }
        EXPECT_EQ(SHOT_METER_STS_TRANSISTION, mpMeter->m_eShotMeterState);
        // The transition state lasts a single update.
        mpMeter->Update(0.02f, false);
        EXPECT_EQ(SHOT_METER_STS_ACTIVE, mpMeter->m_eShotMeterState);
        mpMeter->Update(0.2f, false); // 0.98 s: still winding up
        EXPECT_EQ(SHOT_METER_STS_ACTIVE, mpMeter->m_eShotMeterState);
        // 0.98 + 0.3 = 1.28 is past the full 0.75 + 0.5 = 1.25, but the held button blocks the
        // release.
        mpMeter->Update(0.3f, true); // held past the end: waits
        EXPECT_EQ(SHOT_METER_STS_ACTIVE, mpMeter->m_eShotMeterState);
        mpMeter->Update(0.3f, false);
        EXPECT_EQ(SHOT_METER_STS_RELEASED, mpMeter->m_eShotMeterState);
        mpMeter->Update(0.02f, false);
        EXPECT_EQ(SHOT_METER_INACTIVE, mpMeter->m_eShotMeterState);
    }
    // The ball is global, so the shooter is taken off it again.
    g_pBall->m_pOwner = nullptr;
}

TEST_F(ShotMeterTest, AimFollowsTheStickSide)
{
    struct Case {
        bool bound;
        float magnitude;
        u16 direction;
        float aim;
    } cases[] = {{false, 1.0f, 0x4000, 0.0f}, {true, 0.0f, 0x4000, 0.0f},   {true, 1.0f, 0x4000, 1.0f},
                 {true, 1.0f, 0xC000, -1.0f}, {true, 1.0f, 0x7FFF, 1.0f},   {true, 1.0f, 0x8000, -1.0f},
                 {true, 0.00009f, 0x4000, 0.0f}};
    // The direction is a 16-bit angle whose upper half counts as negative. So 0x7FFF still aims to
    // +1 while 0x8000, one unit on, aims to -1. A magnitude of 0.00009 is too small to count and
    // gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // The stick is pushed even in the unbound case, so the 0 expected there comes from the
        // missing controller.
        SetMovementStick(*mAIPads[0].m_pGlobalPad, c.direction, c.magnitude);
        mShooter.m_pController = c.bound ? &mAIPads[0] : nullptr;
        mpMeter->ShotReleased(&mShooter);
        EXPECT_EQ(c.aim, mpMeter->mfSShotAimValue);
        // A first-time shot must read the stick in the same way as a release.
        mpMeter->CalcOneTimerValue(&mShooter, true);
        EXPECT_EQ(c.aim, mpMeter->mfSShotAimValue);
    }
    mShooter.m_pController = nullptr;
}

TEST_F(ShotMeterTest, OneTimerValues)
{
    mpMeter->m_fTime = 0.4f;
    // With true the speed is full at once, and neither the state nor the wind-up time is touched.
    mpMeter->CalcOneTimerValue(&mShooter, true);
    EXPECT_EQ(SHOT_METER_INACTIVE, mpMeter->m_eShotMeterState);
    EXPECT_EQ(1.0f, mpMeter->m_fSpeedValue);
    EXPECT_EQ(0.4f, mpMeter->m_fTime);

    // The shooter 9 m in front of the goal at +x: a ball already running at the goal counts half, one coming
    // across counts fully; a random fifth of M is added.
    mTweaks->fShotMeterOneTimerMaxSpeed = 1.0f;
    const float goal = g_pTeams[1]->m_pNet->m_v3NetLocation.x;
    mShooter.m_v3Position = V(goal - 9.0f, 0.0f);
    struct Case {
        // The ball's direction is taken from its previous and current positions: (1, 0) in the
        // first case, (0, 1) in the second.
        zkVector3 from, to;
        float low, high;
    } cases[] = {{V(goal - 10.0f, 0.0f), V(goal - 9.0f, 0.0f), 0.4f, 0.6f},
                 {V(goal - 9.0f, -1.0f), V(goal - 9.0f, 0.0f), 0.8f, 1.0f}};
    for (const Case& c : cases) {
        g_pBall->m_v3PrevPosition = c.from;
        g_pBall->m_v3Position = c.to;
        mpMeter->CalcOneTimerValue(&mShooter, false);
        // The random part allows only a range. With M = 1 the fixed part is 0.8 times the share,
        // 0.4 for half and 0.8 in full, and up to 0.2 comes on top.
        EXPECT_GE(mpMeter->m_fSpeedValue, c.low);
        EXPECT_LE(mpMeter->m_fSpeedValue, c.high);
    }
    mTweaks->fShotMeterOneTimerMaxSpeed = 0.0f; // the default: no speed
    mpMeter->CalcOneTimerValue(&mShooter, false);
    EXPECT_EQ(0.0f, mpMeter->m_fSpeedValue);
}

TEST_F(ShotMeterTest, ShootToScoreWindupOfTheSideBeingUpdatedElseTheOwner)
{
    SkillTweaks& away = SkillTweaks::GetSkillTweaks(1);
    // The skill tweaks outlive this test, so the old value is kept and written back at the end.
    const float saved = away.fSTSWindupTime;
    away.fSTSWindupTime = 2.0f;
    ShotMeter* meter = F(1, 2).m_pShotMeter;
    // With no team being updated, the away player's own side supplies the 2.0.
    EXPECT_FLOAT_EQ(0.75f + 2.0f, meter->GetTotalDuration());
    g_pCurrentlyUpdatingTeam = g_pTeams[0];
    // Now the home side is being updated, and its 0.5 is used although the meter belongs to an
    // away player.
    EXPECT_FLOAT_EQ(0.75f + 0.5f, meter->GetTotalDuration());
    away.fSTSWindupTime = saved;
}

TEST_F(ShotMeterTest, AbortEndsTheWindup)
{
    mpMeter->Reset();
    mpMeter->m_fTime = 0.5f;
    mpMeter->mfSShotAimValue = 1.0f;
    mpMeter->Reset(); // the aim stays
    EXPECT_EQ(1.0f, mpMeter->mfSShotAimValue);
    mpMeter->m_fTime = 0.5f;
    // Called in the middle of a wind-up, so both the state and the time have something to clear.
    mpMeter->Abort(&mShooter);
    EXPECT_EQ(SHOT_METER_INACTIVE, mpMeter->m_eShotMeterState);
    EXPECT_EQ(0.0f, mpMeter->m_fTime);
}

} // namespace
