// The passive fielder's own play: a pass it is asked for leaves at once, and in play it picks up a ball that
// reaches it (and only one the pickup rules allow).
#include "global/src/ai/SpaceSearch.h"
#include "tests/global/src/ai/PlayerFixture.h"

namespace {

class cFielderPlay : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        for (auto& side : mMatch.mFielders)
            for (cFielder& f : side)
                f.m_v3Position = f.m_v3PrevPosition = V(-50, -50); // out of every test's way
        mpPasser = &F(0, 0);
        mpReceiver = &F(0, 1);
        mpPasser->m_v3Position = mpPasser->m_v3PrevPosition = V(0, -5);
        mpReceiver->m_v3Position = mpReceiver->m_v3PrevPosition = V(0, 0);
        mpReceiver->m_eActionState = (true) ? ACTION_RUNNING : ACTION_NEED_ACTION;
        g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = V(0, -4.5f, 0.18f);
        g_pBall->m_v3Velocity = V(0, 0);
    }
    // The ball resting `d` in front of `p`, which stands at the origin facing +x.
    void BallBefore(cPlayer& p, float d)
    {
        p.m_v3Position = p.m_v3PrevPosition = V(0, 0);
        p.m_aActualFacingDirection = 0;
        g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = V(d, 0, 0.18f);
        g_pBall->m_v3Velocity = V(0, 0);
    }
    cFielder* mpPasser = nullptr;
    cFielder* mpReceiver = nullptr;
};

// Without clips the release comes in the pass's first step.
TEST_F(cFielderPlay, AHolderAskedToPassKicksTheBallToTheReceiverAtTheRelease)
{
    // A kick-off pass is never led; any other pass may be (the receiver is asked to look for space).
    for (const bool kickOff : {true, false}) {
        SCOPED_TRACE(kickOff ? "kick-off pass" : "pass in play");
        mpReceiver->SetSpaceSearch(nullptr);
        g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = V(0, -4.5f, 0.18f);
        mpPasser->PickupBall(g_pBall);
        Dispatch();
        mpPasser->InitActionPass(mpReceiver, false, kickOff);
        EXPECT_EQ(ACTION_PASS, mpPasser->m_eActionState);
        EXPECT_EQ(mpPasser, mpPasser->m_pBall->m_pOwner) << "held until the release";
        mpPasser->ActionPass(0.02f);
        EXPECT_EQ(nullptr, mpPasser->m_pBall);
        EXPECT_EQ(nullptr, g_pBall->m_pOwner);
        EXPECT_GT(g_pBall->m_v3Velocity.y, 1.0f); // towards the receiver up the field
        EXPECT_EQ(kickOff, mpReceiver->m_pSpaceSearch == nullptr);
        const std::vector<Posted> events = Dispatch();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(static_cast<u32>(GE_PASS), events[0].id);
        EXPECT_EQ(mpPasser, events[0].pass.pPasser);
        EXPECT_EQ(mpReceiver, events[0].pass.pTarget);
    }
    mpReceiver->SetSpaceSearch(nullptr);
}

TEST_F(cFielderPlay, AFielderWithoutTheBallOnlyRecordsThePass)
{
    mpPasser->InitActionPass(mpReceiver, true, false);
    EXPECT_EQ(ACTION_PASS, mpPasser->m_eActionState);
    EXPECT_EQ(mpReceiver, mpPasser->mActionPassingVars.pPassTarget);
    mpPasser->ActionPass(0.02f);
    EXPECT_EQ(0.0f, g_pBall->m_v3Velocity.y);
    EXPECT_TRUE(Dispatch().empty());
}

} // namespace
