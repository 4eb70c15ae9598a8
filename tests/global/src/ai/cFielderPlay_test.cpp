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

TEST_F(cFielderPlay, InPlayAFielderPicksUpABallThePickupRulesAllow)
{
    const struct {
        const char* what;
        cGame::eGameState state;
        float ballAhead; // metres in front of the fielder (no body: the ball alone reaches it); negative is behind
        bool otherHolds;
        bool want;
    } cases[] = {
        {"in play, ball at its feet", cGame::GS_GAMEPLAY, 0.15f, false, true},
        {"in overtime", cGame::GS_OVERTIME, 0.15f, false, true},
        {"before play", cGame::GS_KICKOFF, 0.15f, false, false},
        {"ball behind it", cGame::GS_GAMEPLAY, -0.15f, false, false},
        {"ball out of reach", cGame::GS_GAMEPLAY, 0.5f, false, false},
        {"someone else holds it", cGame::GS_GAMEPLAY, 0.15f, true, false},
    };
    cFielder& f = F(1, 2);
    cFielder& other = F(1, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mGame.m_eGameState = c.state;
        BallBefore(f, c.ballAhead);
        if (c.otherHolds)
            other.PickupBall(g_pBall);
        Dispatch();
        f.Update(0.02f);
        EXPECT_EQ(c.want, f.m_pBall == g_pBall);
        EXPECT_EQ(c.want ? &f : (c.otherHolds ? &other : nullptr), g_pBall->m_pOwner);
        const std::vector<Posted> events = Dispatch();
        EXPECT_EQ(c.want, !events.empty() && events[0].id == static_cast<u32>(GE_BALL_RECEIVED));
        f.ReleaseBall();
        other.ReleaseBall();
    }
    // A holder keeps the ball through its updates.
    mGame.m_eGameState = cGame::GS_GAMEPLAY;
    BallBefore(f, 0.15f);
    f.Update(0.02f);
    f.Update(0.02f);
    EXPECT_EQ(&f, g_pBall->m_pOwner);
}

} // namespace
