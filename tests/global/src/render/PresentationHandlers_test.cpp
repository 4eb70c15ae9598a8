// The stand-in presentation's part in the match: which sequences lead to the kick-off, the end of the closing
// presentation, and sequences that end at once with "no_presentation".
#include "global/src/render/PresentationHandlers.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/cGame.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Drives the shared Presentation instance through the game's own event queue: a posted goal
// reaches Presentation::EventHandler when dispatched, and Update() then counts the running
// sequence down. Collect sees the same events and keeps their ids, so a test can count what the
// presentation posts itself.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        zkTaskManager::Startup(0x2);
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(128, 64);
        g_pEventManager->AddEventHandler(Presentation::EventHandler, Presentation::Instance(), 0xFFFFFFFFu);
        g_pEventManager->AddEventHandler(Collect, &mIds, 0xFFFFFFFFu);
        CreateGame();
        mpP = Presentation::Instance();
        mpP->Reset();
        // Short lengths let a test step just under and just over each end with one or two Update()
        // calls.
        mpP->mfGameBeginSeconds = 0.5f;
        mpP->mfGoalSeconds = 1.0f;
        mpP->mfEndOfGameSeconds = 0.25f;
    }
    void TearDown() override
    {
        mpP->Reset();
        // The instance outlives the fixture, so the shortened lengths must not leak into later
        // tests.
        mpP->mfGameBeginSeconds = 3.0f;
        mpP->mfGoalSeconds = 4.0f;
        mpP->mfEndOfGameSeconds = 3.0f;
        DestroyGame();
        EventManager::Destroy();
        zkTaskManager::Shutdown();
        Config::Global().Clear();
    }
    static void Collect(Event* event, void* param)
    {
        static_cast<std::vector<u32>*>(param)->push_back(event->m_uEventID);
    }
    void Goal()
    {
        // Handlers run only on dispatch; after this helper returns, the goal has already been
        // handled.
        PostGameEvent<GoalScoredData>(GE_GOAL_SCORED);
        g_pEventManager->DispatchEvents();
    }

    Presentation* mpP = nullptr;
    std::vector<u32> mIds;
};

} // namespace

TEST_F(PresentationTest, TheOpeningAndAGoalSequenceLeadToTheKickOffWhenTheyEnd)
{
    g_pGame->InitGameState(cGame::GS_PRE_GAME);
    mpP->Call("GameBegin", 0);
    // 0.4 s is inside the 0.5 s opening; the next 0.2 s brings it to 0.6 s and ends it.
    mpP->Update(0.4f);
    EXPECT_EQ(cGame::GS_PRE_GAME, g_pGame->m_eGameState);
    mpP->Update(0.2f);
    EXPECT_EQ(cGame::GS_KICKOFF, g_pGame->m_eGameState);

    g_pGame->InitGameState(cGame::GS_POST_GOAL);
    Goal();
    EXPECT_STREQ("Goal", mpP->mszCurrent);
    // Same pattern for the 1.0 s goal sequence: 0.9 s holds, 1.1 s ends it.
    mpP->Update(0.9f);
    EXPECT_EQ(cGame::GS_POST_GOAL, g_pGame->m_eGameState);
    mpP->Update(0.2f);
    EXPECT_EQ(cGame::GS_KICKOFF, g_pGame->m_eGameState);
    EXPECT_STREQ("", mpP->mszCurrent);
}

TEST_F(PresentationTest, AfterTheLastGoalOnlyTheClosingPresentationRunsAndPostsItsEnd)
{
    g_pGame->InitGameState(cGame::GS_END_GAME);
    Goal();
    EXPECT_STREQ("", mpP->mszCurrent) << "no goal sequence once the match has ended";

    // A goal sequence under way when the match ends does not lead to a kick-off.
    g_pGame->InitGameState(cGame::GS_POST_GOAL);
    Goal();
    g_pGame->InitGameState(cGame::GS_END_GAME);
    // Twice the goal sequence's 1.0 s, so its end has certainly been handled in the end-of-game
    // state.
    mpP->Update(2.0f);
    EXPECT_EQ(cGame::GS_END_GAME, g_pGame->m_eGameState);

    mpP->Call("EndOfGame", 0);
    mpP->Update(0.3f);
    // The end event is posted during Update() and is still queued, so it must be dispatched before
    // mIds is counted.
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(1, std::count(mIds.begin(), mIds.end(), static_cast<u32>(GE_PRESENTATION_ENDED)));
    EXPECT_EQ(cGame::GS_END_GAME, g_pGame->m_eGameState);
}

TEST_F(PresentationTest, WithoutPresentationEverySequenceEndsAtOnce)
{
    Config::Global().Set("no_presentation", "true");
    g_pGame->InitGameState(cGame::GS_PRE_GAME);
    mpP->Call("GameBegin", 0);
    EXPECT_EQ(cGame::GS_KICKOFF, g_pGame->m_eGameState);
    g_pGame->InitGameState(cGame::GS_POST_GOAL);
    Goal();
    EXPECT_EQ(cGame::GS_KICKOFF, g_pGame->m_eGameState);
    mpP->Call("EndOfGame", 0);
    g_pEventManager->DispatchEvents();
    // The count covers the whole test: neither the opening nor the goal sequence posted an end,
    // only the closing one. No Update() was needed.
    EXPECT_EQ(1, std::count(mIds.begin(), mIds.end(), static_cast<u32>(GE_PRESENTATION_ENDED)));
}
