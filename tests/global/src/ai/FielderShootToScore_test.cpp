// The fielder's shoot-to-score on the generated class set's clip: the two presses and the meter, the captain's
// cut-in, and the clean-up that puts the match back however the action ends.
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchView.h"
#include "global/src/ai/ShootToScoreMeter.h"
#include "tests/global/src/ai/AnimatedFielder.h"
#include "tests/global/src/ai/FakeSceneEffects.h"
#include "tests/global/src/ai/MatchBuilder.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kKeys = 140.0f; // the class set's captain_shoot_to_score

// The cut-in cameras the shooter asks the view for: where and facing which way, and how many are showing. The
// camera handed back is a token the match only holds and hands back.
struct CutInAsked {
    zkVector3 stage = {};
    u16 facing = 0;
};
std::vector<CutInAsked> sCutIns;
int sCutInsShowing = 0;
char sCutInToken;

cAnimCamera* PushCutIn(const char*, const zkVector3& stage, u16 facing)
{
    sCutIns.push_back({stage, facing});
    ++sCutInsShowing;
    return reinterpret_cast<cAnimCamera*>(&sCutInToken);
}

void RemoveCutIn(cAnimCamera* camera)
{
    if (camera != nullptr)
        --sCutInsShowing;
}

class FielderShootToScoreTest : public PlayerFixture {
protected:
    // A shooter of `characterClass` holding the ball at (x, 2), its meter from key 20, the meter's end (and a
    // non-captain's kick) at key 60, a captain's kick at key 110.
    std::unique_ptr<AnimatedFielder> Shooter(int characterClass, float x)
    {
        auto a = std::make_unique<AnimatedFielder>(0, 0, characterClass);
        cFielder& f = *a->fielder;
        f.m_pTeam = g_pTeams[0];
        auto* tw = static_cast<FielderTweaks*>(f.m_pTweaks);
        tw->fS2S1stJumpFrame = 20.0f;
        tw->fS2SKickFrame = 60.0f;
        tw->fCaptainS2SNisBeginFrame = 60.0f;
        tw->fCaptainS2SNisEndFrame = 110.0f;
        f.SetPosition(V(x, 2.0f));
        f.m_aActualFacingDirection = x < 0.0f ? 0x8000 : 0;
        f.m_pController = &mAIPads[0];
        MatchBuilder(mMatch).Clear();
        f.PickupBall(g_pBall);
        f.PlayAnim(ANIM_WINDUP_WB, true, 0.0f, true, false);
        return a;
    }
    // Puts the shooter's clip at key `key` (the step's window from the key before) and runs the action's step,
    // with a press when asked.
    static void At(cFielder& f, float key, bool press, FakePad& pad)
    {
        pad.mJustPressed = press ? static_cast<u32>(PAD_SHOOT) : 0u;
        f.m_pCurrentAnimController->SetTime(key / kKeys);
        f.ActionShootToScore(0.02f);
        pad.mJustPressed = 0;
    }
    void SetUp() override
    {
        PlayerFixture::SetUp();
        sCutIns.clear();
        sCutInsShowing = 0;
        g_matchView.PushCaptainCamera = PushCutIn;
        g_matchView.RemoveCaptainCamera = RemoveCutIn;
        FakeSceneEffects::Install();
    }
    void TearDown() override
    {
        ResetMatchScene();
        ResetMatchView();
        MatchClock::mTimeScale = 1.0f;
        MatchClock::sfParticleTimeScale = 1.0f;
        PlayerFixture::TearDown();
    }
    bool Posted(u32 id)
    {
        for (const auto& p : mPosted)
            if (p.id == id)
                return true;
        return false;
    }
};

} // namespace

TEST_F(FielderShootToScoreTest, TheTwoPressesAreTakenOnlyInTheirWindowsAndSnapStrictlyInside)
{
    auto a = Shooter(FESSEL, 10.0f);
    cFielder& f = *a->fielder;
    FakePad& pad = mMatch.mPads[0];
    f.InitActionShootToScore();
    ASSERT_EQ(ACTION_SHOOT_TO_SCORE, f.m_eActionState);
    EXPECT_FALSE(f.mActionShootToScoreVars.isCaptainSts);
    EXPECT_TRUE(ShootToScoreMeter::instance.m_bMeterVisible);
    EXPECT_LT(MatchClock::mTimeScale, 1.0f) << "slow motion from the start";
    const auto& v = f.mActionShootToScoreVars;
    // Key 22: the meter at 0.1 (rising over keys 20-40), not above the perfect second value: no first press.
    At(f, 22.0f, true, pad);
    EXPECT_NEAR(0.1f, v.fMeterFractionTime, 1e-4f);
    EXPECT_EQ(-1.0f, v.fFrameButtonDownTime1);
    // Key 30: 0.5, a first press recorded as it is (the perfect value 0.1 is 0.4 away).
    At(f, 30.0f, true, pad);
    EXPECT_NEAR(0.5f, v.fFrameButtonDownTime1, 1e-4f);
    // Key 35: rising still, before the half: no second press.
    At(f, 35.0f, true, pad);
    EXPECT_EQ(-1.0f, v.fFrameButtonDownTime2);
    // Key 42: falling at 0.9: 0.6 or more, ignored. Key 50: 0.5, taken.
    At(f, 42.0f, true, pad);
    EXPECT_EQ(-1.0f, v.fFrameButtonDownTime2);
    At(f, 50.0f, true, pad);
    EXPECT_NEAR(0.5f, v.fFrameButtonDownTime2, 1e-4f);
    EXPECT_NEAR(0.02f, v.fGreenRegionWidth, 1e-6f) << "with the default tweaks the window stays 0.02";
    EXPECT_EQ(ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE2, ShootToScoreMeter::instance.m_MeterType);
    // The kick at key 60: the ball leaves, normal speed, the meter hidden.
    At(f, 60.0f, false, pad);
    EXPECT_EQ(nullptr, f.m_pBall);
    EXPECT_EQ(1.0f, MatchClock::mTimeScale);
    EXPECT_FALSE(ShootToScoreMeter::instance.m_bMeterVisible);
    Dispatch();
    EXPECT_TRUE(Posted(GE_SHOOT_TO_SCORE_BEGINS));
    EXPECT_TRUE(Posted(GE_SHOOT_TO_SCORE_KICK));
    f.EndAction();
    EXPECT_TRUE(Posted(GE_SHOOT_TO_SCORE_OVER) || (Dispatch(), Posted(GE_SHOOT_TO_SCORE_OVER)));
}

TEST_F(FielderShootToScoreTest, ASnapNeedsThePressStrictlyInsideTheWindowAndMissedPressesDefault)
{
    mTweaks->fShootToScorePerfectFirstButtonTime = 0.5f;
    mTweaks->fShootToScorePerfectDistanceTimeMin = 0.1f;
    mTweaks->fShootToScorePerfectDistanceTimeMax = 0.2f;
    const struct {
        float key;
        float recorded;
    } cases[] = {{32.1f, 0.605f}, {31.9f, 0.5f}, {30.5f, 0.5f}, {28.1f, 0.5f}, {27.9f, 0.395f}};
    for (const auto& c : cases) {
        auto a = Shooter(FESSEL, 10.0f);
        cFielder& f = *a->fielder;
        f.InitActionShootToScore();
        At(f, c.key, true, mMatch.mPads[0]);
        // Just outside the window (0.4 .. 0.6) the press is recorded as it is; inside it snaps to 0.5.
        EXPECT_NEAR(c.recorded, f.mActionShootToScoreVars.fFrameButtonDownTime1, 1e-4f) << c.key;
        f.EndAction();
    }
    // No press at all: the first counts as made at the top, the second as missed once the meter runs out.
    auto a = Shooter(FESSEL, 10.0f);
    cFielder& f = *a->fielder;
    f.InitActionShootToScore();
    for (float key = 1.0f; key <= 60.0f; key += 1.0f)
        At(f, key, false, mMatch.mPads[0]);
    EXPECT_NEAR(1.0f, f.mActionShootToScoreVars.fFrameButtonDownTime1, 0.06f);
    EXPECT_EQ(0.0f, f.mActionShootToScoreVars.fFrameButtonDownTime2);
}

TEST_F(FielderShootToScoreTest, ACaptainsCutInIsStagedOffTheGoalLineAndEveryEarlyExitPutsTheMatchBack)
{
    auto a = Shooter(QUELLA, -19.5f); // within 3 m of the goal line at -20.6
    cFielder& f = *a->fielder;
    FakePad& pad = mMatch.mPads[0];
    f.m_ePowerup = POWERUP_AEGIS;
    f.InitActionShootToScore();
    ASSERT_TRUE(f.mActionShootToScoreVars.isCaptainSts);
    At(f, 21.0f, false, pad);
    EXPECT_EQ(POWERUP_NONE, f.m_ePowerup) << "the aegis is used up by the jump";
    At(f, 61.0f, false, pad);
    EXPECT_NE(nullptr, f.mActionShootToScoreVars.captainStsCamera);
    ASSERT_EQ(1u, sCutIns.size());
    EXPECT_EQ(1, sCutInsShowing);
    EXPECT_EQ(f.m_aActualFacingDirection, sCutIns[0].facing) << "the view mirrors it on this side";
    EXPECT_NEAR(-20.602109f + 3.0f, f.m_v3Position.x, 1e-4f);
    EXPECT_EQ(f.m_v3Position.x, sCutIns[0].stage.x);
    EXPECT_EQ(0.0f, sCutIns[0].stage.z);
    EXPECT_TRUE(f.mActionShootToScoreVars.isCurrentlyInvincible);
    EXPECT_TRUE(mGame.mbCaptainShotToScoreOn);
    EXPECT_EQ(&f, FakeSceneEffects::drawnAlone);
    EXPECT_EQ(1.0f, MatchClock::mTimeScale) << "the cut-in ends the slow motion";
    At(f, 70.0f, false, pad);
    EXPECT_TRUE(FakeSceneEffects::cutInLighting);
    // Hit (or reset, or the end of the game) before the kick: everything is put back.
    MatchClock::mTimeScale = 0.4f;
    MatchClock::sfParticleTimeScale = 0.05f;
    f.EndAction();
    EXPECT_EQ(nullptr, f.mActionShootToScoreVars.captainStsCamera);
    EXPECT_EQ(0, sCutInsShowing);
    EXPECT_EQ(1.0f, MatchClock::mTimeScale);
    EXPECT_EQ(1.0f, MatchClock::sfParticleTimeScale);
    EXPECT_EQ(0.0f, FakeSceneEffects::darkeningTo);
    EXPECT_EQ(nullptr, FakeSceneEffects::drawnAlone);
    EXPECT_FALSE(FakeSceneEffects::cutInLighting);
    EXPECT_FALSE(mGame.mbCaptainShotToScoreOn);
    EXPECT_FALSE(f.mActionShootToScoreVars.isCurrentlyInvincible);
    Dispatch();
    EXPECT_TRUE(Posted(GE_SHOOT_TO_SCORE_OVER));
}

TEST_F(FielderShootToScoreTest, OnlyACaptainGetsTheCutInAndTheEndOfTheGameShootsOrdinarily)
{
    auto a = Shooter(FESSEL, 10.0f);
    cFielder& f = *a->fielder;
    f.InitActionShootToScore();
    for (float key = 1.0f; key <= 61.0f; key += 1.0f)
        At(f, key, false, mMatch.mPads[0]);
    EXPECT_TRUE(sCutIns.empty());
    EXPECT_EQ(nullptr, f.m_pBall) << "kicked at key 60 without a cut-in";
    f.EndAction();
    auto b = Shooter(FESSEL, 10.0f);
    mGame.m_eGameState = cGame::GS_END_GAME;
    b->fielder->InitActionShootToScore();
    EXPECT_EQ(ACTION_SHOT, b->fielder->m_eActionState);
    mGame.m_eGameState = cGame::GS_GAMEPLAY;
}
