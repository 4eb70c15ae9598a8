// The chained biter in fixed steps on a test match: its fall onto a moving target, its landing, its chase near the
// boundary, its barks, its run off the field and its blob shadow.
#include "global/src/world/StadiumCharacters.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/PowerupTestWorld.h"
#include "tests/global/src/world/TestNPCs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kStep = 0.02f;

class SnapjawTest : public PowerupTestWorld {
protected:
    void SetUp() override
    {
        PowerupTestWorld::SetUp();
        mpGame->m_eGameState = cGame::GS_GAMEPLAY;
        mpNPCs.reset(MakeTestNPCManager());
        s = mpNPCs->GetSnapjaw();
        ASSERT_NE(nullptr, s);
    }
    void TearDown() override
    {
        mpNPCs.reset();
        PowerupTestWorld::TearDown();
    }
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            s->Update(kStep);
            g_pEventManager->DispatchEvents();
        }
    }
    size_t Posted(u32 id) const
    {
        return static_cast<size_t>(std::count(mPowerupEvents.mIds.begin(), mPowerupEvents.mIds.end(), id));
    }

    std::unique_ptr<NPCManager> mpNPCs;
    Snapjaw* s = nullptr;
};

TEST_F(SnapjawTest, ItFallsFromOneHundredToTwentyFiveOverTheFallTimeFollowingItsTarget)
{
    const GameTweaks& t = GameTweaksOrDefaults();
    cFielder& target = mFielders[2];
    target.m_v3Position = V3(2, 2, 0);
    s->Fall(&mFielders[0], &target);
    EXPECT_FALSE(s->IsHidden());
    EXPECT_EQ(100.0f, s->mv3Position.z);
    EXPECT_EQ(s->mpThrower, &mFielders[0]);
    float lowest = 100.0f;
    for (int i = 0; i < 1000 && s->meSnapjawState == Snapjaw::CHAIN_STATE_FALL; ++i) {
        target.m_v3Position.x += 0.01f; // it walks away while the biter comes down
        lowest = s->mv3Position.z;
        const float dx = s->mv3Position.x - target.m_v3Position.x;
        const float dy = s->mv3Position.y - target.m_v3Position.y;
        EXPECT_LT(std::sqrt(dx * dx + dy * dy), 2.0f) << "it keeps over its target";
        Run(1);
    }
    // The state timer counts in 1/1024 s, so the fall time is met to within a few steps.
    EXPECT_NEAR(25.0f, lowest, 2.5f);
    (void)t;
    EXPECT_EQ(Snapjaw::CHAIN_STATE_RECOVER, s->meSnapjawState);
    EXPECT_EQ(0.0f, s->mv3Position.z);
    ASSERT_EQ(1u, Posted(GE_CHAIN_RUN_STARTS));
}

TEST_F(SnapjawTest, WhileRecoveringItSitsOnItsTargetThenChases)
{
    mpGame->m_pGameTweaks->fSnapjawFallTime = 0.02f;
    cFielder& target = mFielders[2];
    s->Fall(&mFielders[0], &target);
    Run(2);
    ASSERT_EQ(Snapjaw::CHAIN_STATE_RECOVER, s->meSnapjawState);
    target.m_v3Position = V3(4, -1, 0);
    Run(1);
    EXPECT_EQ(4.0f, s->mv3Position.x);
    EXPECT_EQ(-1.0f, s->mv3Position.y);
    for (int i = 0; i < 200 && s->meSnapjawState == Snapjaw::CHAIN_STATE_RECOVER; ++i)
        Run(1);
    EXPECT_EQ(Snapjaw::CHAIN_STATE_CHASE, s->meSnapjawState);
}

TEST_F(SnapjawTest, WithNobodyLeftInTheTeamItRunsOffAwayFromTheBallAndIsPutAwayPastTheLine)
{
    mpGame->m_pGameTweaks->fSnapjawFallTime = 0.02f;
    s->Fall(&mFielders[0], &mFielders[2]);
    s->meSnapjawState = Snapjaw::CHAIN_STATE_CHASE;
    s->SetPosition(V3(0, 0, 0));
    Place(V3(-5, 0, 0.2f), V3(2, 0, 0)); // the ball heads for negative x
    s->mpTarget = nullptr;
    s->FindTarget(g_pTeams[1]);
    ASSERT_EQ(Snapjaw::CHAIN_STATE_LEAVE, s->meSnapjawState);
    for (int i = 0; i < 2000 && !s->IsHidden(); ++i) {
        const float x = s->mv3Position.x;
        Run(1);
        if (!s->IsHidden()) {
            EXPECT_GE(s->mv3Position.x, x - 1e-4f) << "away from where the ball heads";
            EXPECT_LE(std::fabs(s->mv3Position.x), 22.5f + 1.0f);
        }
    }
    EXPECT_TRUE(s->IsHidden());
    EXPECT_EQ(1u, Posted(GE_CHAIN_RUN_ENDS));
    EXPECT_EQ(nullptr, s->mpThrower);
}

TEST_F(SnapjawTest, NearTheBoundaryItChasesAtHalfSpeed)
{
    const float full = GameTweaksOrDefaults().fSnapjawSpeed;
    struct Case {
        zkVector3 at;
        float speed;
    } cases[] = {{V3(0, 0, 0), full}, {V3(0, cField::GetSidelineY(1) - 1.0f, 0), 0.5f * full}};
    for (const Case& c : cases) {
        s->meSnapjawState = Snapjaw::CHAIN_STATE_CHASE;
        s->SetPosition(c.at);
        s->Move(kStep);
        EXPECT_EQ(c.speed, s->mfDesiredSpeed) << c.at.y;
    }
}

TEST_F(SnapjawTest, ItBarksEverySevenTenthsOfASecondWhileChasing)
{
    mpGame->m_pGameTweaks->fSnapjawActiveTime = 10.0f;
    s->Fall(&mFielders[0], &mFielders[2]);
    s->meSnapjawState = Snapjaw::CHAIN_STATE_CHASE;
    s->mtStateTimer.SetSeconds(10.0f);
    zkCallTrace::Clear();
    Run(150); // 3 s
    u32 barks = 0;
    for (u32 i = 0; i < zkCallTrace::Count(); ++i) {
        const auto& r = zkCallTrace::Get(i);
        barks += std::string(r.mpName) == "gPowerupSFX.Play" && r.mfValue == static_cast<float>(PWRUPSFX_SNAPJAW_BARK);
    }
    EXPECT_GE(barks, 4u);
    EXPECT_LE(barks, 5u);
}

TEST_F(SnapjawTest, TheBlobShadowFadesAndGrowsWithHeight)
{
    struct Case {
        float z;
        int alpha;
        float size;
    } cases[] = {{100.0f, 50, 7.0f}, {200.0f, 50, 7.0f}, {25.0f, 128, 0.6f}, {0.0f, 128, 0.6f}, {62.5f, 89, 3.8f}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.alpha, Snapjaw::ShadowAlpha(c.z)) << c.z;
        EXPECT_NEAR(c.size, Snapjaw::ShadowHalfSize(c.z, 0.3f), 1e-4f) << c.z;
    }
}

TEST_F(SnapjawTest, AFallWithoutATargetFielderWarnsAndLeavesItHidden)
{
    zkCapturePrints prints;
    s->Fall(&mFielders[0], nullptr);
    s->Fall(&mFielders[0], &mKeeper);
    EXPECT_TRUE(s->IsHidden());
    EXPECT_NE(std::string::npos, prints.Take().find("Warning: "));
}

} // namespace
