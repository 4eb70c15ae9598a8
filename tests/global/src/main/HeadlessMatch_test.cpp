// A whole match without a window, through the real tasks, clocks and event dispatch, with the stand-in
// presentation cut short and shots scripted into the goals: the kick-off, a goal and the reset after it, level
// scores at the end of regulation, the golden goal, the closing presentation and a rematch.
#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/main.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/render/PresentationHandlers.h"
#include "platform/gx/gxHost.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include "global/src/render/PresentationServices.h"
#include "tests/global/src/main/DefaultDiscGame.h"
#include "tests/global/src/main/ShortPresentation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

class HeadlessMatchTest : public ::testing::Test {
protected:
    GlTestDisc mDisc;
    void SetUp() override
    {
        ResetHeadlessGame();
        SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"DisableComListener", "true"},
                             {"no_audio", "true"}, {"Game Duration", "30"},
                             {"seed", "7"}});
        LoadShortPresentation(mDisc);
        MainStart();
        MainPass();
        ASSERT_NE(nullptr, g_pGame);
        ASSERT_NE(nullptr, g_pBall);
        g_pEventManager->AddEventHandler(PostedEvents::Collect, &mEvents, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        ShutdownForTests();
        Config::Global().Clear();
        gxHostShutdown();
        Presentation::Instance()->Reset();
        ResetPresentationServices();
    }

    // Runs frames until `done` holds (at most `limit`); the frames it took.
    int RunUntil(const std::function<bool()>& done, int limit = 2000)
    {
        int frames = 0;
        while (!done() && frames < limit) {
            MainPass();
            ++frames;
        }
        return frames;
    }
    bool In(cGame::eGameState state) const { return g_pGame->m_eGameState == state; }
    PostedEvents mEvents;
};

} // namespace

TEST_F(HeadlessMatchTest, KickOffGoalsOvertimeGoldenGoalAndRematch)
{
    // The opening presentation (the test script's ends at the director's first update, in the first frame), the
    // kick-off reset, 2 s of the post-reset clock, events 9 and 10, play.
    RunUntil([this] { return In(cGame::GS_KICKOFF); });
    ASSERT_TRUE(In(cGame::GS_KICKOFF));
    EXPECT_EQ(g_pTeams[0]->GetCaptain(), g_pBall->m_pOwner) << "the home side kicks off first";
    const float kickoff = MatchClock::mSimulationTime;
    RunUntil([this] { return In(cGame::GS_GAMEPLAY); });
    ASSERT_TRUE(In(cGame::GS_GAMEPLAY));
    EXPECT_NEAR(2.0f, MatchClock::mSimulationTime - kickoff, 0.1f);
    ASSERT_EQ(1u, mEvents.Count(GE_KICKOFF_READY));
    EXPECT_EQ(1u, mEvents.Count(GE_PLAY_STARTS));

    // A goal by the home side: the record, the post-goal state, then the reset with the ball on the spot.
    ShootIntoGoal(1.0f);
    RunUntil([this] { return !In(cGame::GS_GAMEPLAY); }, 100);
    ASSERT_TRUE(In(cGame::GS_POST_GOAL));
    EXPECT_EQ(1, g_pTeams[0]->m_nScore);
    // The goal camera eases in over a second and circles the ball, clockwise for a home goal, moving out.
    auto* goalCamera = cCameraManager::GetCamera<MatrixEffectCam>(eCameraType_MatrixEffect);
    ASSERT_NE(nullptr, goalCamera);
    EXPECT_EQ(goalCamera, cCameraManager::GetActiveCamera());
    EXPECT_EQ(eCT_EASE_IN, cCameraManager::m_transition);
    EXPECT_EQ(1.0f, cCameraManager::m_fTransitionSpeed);
    // The goal's entry ends when a fielder takes up a new desire, which can come within a few frames; the camera
    // goes with the kick-off reset, so it is followed only while it is there.
    const zkPolar startPolar = goalCamera->mCurrentPolarFromTarget;
    zkPolar lastPolar = startPolar;
    for (int frame = 0; frame < 5; ++frame) {
        RunUntil([] { return false; }, 1);
        const auto* camera = cCameraManager::GetCamera<MatrixEffectCam>(eCameraType_MatrixEffect);
        if (camera == nullptr)
            break;
        lastPolar = camera->mCurrentPolarFromTarget;
    }
    EXPECT_LT(static_cast<s16>(lastPolar.a - startPolar.a), 0);
    EXPECT_NE(startPolar.r, lastPolar.r);
    RunUntil([this] { return !mEvents.mGoals.empty(); }, 5);
    ASSERT_EQ(1u, mEvents.mGoals.size());
    EXPECT_EQ(0, mEvents.mGoals[0].uTeamIndex);
    EXPECT_EQ(1, mEvents.mGoals[0].uNumGoalsScored);
    const float clockAtGoal = g_pGame->GetGameTime();
    RunUntil([this] { return In(cGame::GS_KICKOFF); }, 200);
    ASSERT_TRUE(In(cGame::GS_KICKOFF));
    EXPECT_EQ(0.0f, g_pBall->m_v3Position.x);
    EXPECT_EQ(0.0f, g_pBall->m_v3Position.y);
    EXPECT_EQ(0.18f, g_pBall->m_v3Position.z);
    EXPECT_EQ(g_pTeams[1]->GetCaptain(), g_pBall->m_pOwner) << "the side that conceded kicks off";
    EXPECT_EQ(nullptr, cCameraManager::FindCamera(eCameraType_MatrixEffect)) << "the reset removed the goal camera";
    EXPECT_EQ(clockAtGoal, g_pGame->GetGameTime()) << "the clock stands still between goal and play";
    RunUntil([this] { return In(cGame::GS_GAMEPLAY); });
    ASSERT_TRUE(In(cGame::GS_GAMEPLAY));

    // The away side levels; regulation time runs out with level scores: golden-goal overtime.
    ShootIntoGoal(-1.0f);
    RunUntil([this] { return !In(cGame::GS_GAMEPLAY); }, 100);
    ASSERT_TRUE(In(cGame::GS_POST_GOAL));
    EXPECT_EQ(1, g_pTeams[1]->m_nScore);
    RunUntil([this] { return In(cGame::GS_GAMEPLAY); }, 400);
    ASSERT_TRUE(In(cGame::GS_GAMEPLAY));
    g_pGame->m_pGameClock->m_fTimer = g_pGame->m_fGameDuration - 0.05f;
    RunUntil([this] { return In(cGame::GS_OVERTIME); }, 100);
    ASSERT_TRUE(In(cGame::GS_OVERTIME));
    RunUntil([] { return g_pGame->GetGameTime() > g_pGame->m_fGameDuration + 0.5f; }, 100);
    EXPECT_TRUE(In(cGame::GS_OVERTIME)) << "the clock runs on past the duration";

    // The golden goal ends the match; 1.4 s later the closing presentation is asked for. It waits for the golden
    // goal's entry, then ends at once and posts event 3.
    ShootIntoGoal(1.0f);
    RunUntil([this] { return !In(cGame::GS_OVERTIME); }, 100);
    ASSERT_TRUE(In(cGame::GS_END_GAME));
    EXPECT_EQ(2, g_pTeams[0]->m_nScore);
    const float ended = MatchClock::mSimulationTime;
    RunUntil([this] { return mEvents.Count(GE_PRESENTATION_ENDED) > 0; }, 200);
    EXPECT_LE(1.4f - 0.05f, MatchClock::mSimulationTime - ended);
    EXPECT_EQ(0, NisPlayer::Instance()->mWinnerSide);
    EXPECT_EQ(1u, mEvents.Count(GE_PRESENTATION_ENDED));
    EXPECT_TRUE(In(cGame::GS_END_GAME));

    // A rematch on the same match object starts from nothing (from the post-game menu, where the front end's
    // game-over flag is up).
    g_presentationServices.IsGameOver = [] { return true; };
    g_pGame->BeginGame(true, false);
    EXPECT_TRUE(In(cGame::GS_PRE_GAME));
    EXPECT_EQ(0, g_pTeams[0]->m_nScore);
    EXPECT_EQ(0, g_pTeams[1]->m_nScore);
    EXPECT_EQ(0.0f, g_pGame->GetGameTime());
    RunUntil([this] { return In(cGame::GS_GAMEPLAY); });
    EXPECT_TRUE(In(cGame::GS_GAMEPLAY));
}
