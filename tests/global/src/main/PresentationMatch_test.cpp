// A whole headless match on the default disc with the presentation on: the opening cut-scene (both teams run in,
// the away team's run mirrored) in the cut-scene state, a scripted goal's celebration scene with its triggers and
// its automatic replay, the kick-off, and the end: the winner's scene, then the highlight reel looping until a
// scripted skip, then event 3 and the post-game menu's state. No "Error: " line on the way.
#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/main/main.h"
#include "global/src/pad/PadActions.h"
#include "global/src/render/Nis.h"
#include "global/src/render/Presentation.h"
#include "global/src/render/PresentationServices.h"
#include "global/src/render/ReplayChoreo.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/render/Wiper.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/main/DefaultDiscGame.h"
#include "tests/global/src/main/FakePad.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace {

class PresentationMatchTest : public DefaultDiscGameTest {
protected:
    void SetUp() override
    {
        DefaultDiscGameTest::SetUp();
        SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"DisableComListener", "true"},
                             {"no_audio", "true"}, {"Game Duration", "60"}, {"seed", "5"}});
        MainStart();
        MainPass();
        ASSERT_NE(nullptr, g_pGame);
        g_pEventManager->AddEventHandler(PostedEvents::Collect, &mEvents, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        DefaultDiscGameTest::TearDown();
        ResetPresentationServices();
    }

    static u32 State() { return zkTaskManager::m_pInstance->m_CurrState; }
    bool In(cGame::eGameState state) const { return g_pGame->m_eGameState == state; }
    // One pass of the main loop, noting the task states and the scenes it showed, and counting the wipes begun.
    void Pass()
    {
        MainPass();
        const bool wiping = Wiper::Instance()->WipeInProgress();
        mWipes += wiping && !mWiping ? 1 : 0;
        mWiping = wiping;
        mStates.insert(State());
        for (s32 slot = 0; slot < NisPlayer::kNumSlots; ++slot)
            if (const Nis* nis = NisPlayer::Instance()->Playing(slot))
                mScenes.insert(nis->Name());
    }
    // Passes until `done` holds (at most `limit`); whether it did.
    bool RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Pass();
        return done();
    }
    bool Scene(const std::string& part) const
    {
        for (const std::string& s : mScenes)
            if (s.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string Entry() const { return Presentation::Instance()->mCurrentFunction; }

    int mWipes = 0;
    bool mWiping = false;
    PostedEvents mEvents;
    std::set<u32> mStates;
    std::set<std::string> mScenes;
};

} // namespace

TEST_F(PresentationMatchTest, OpeningGoalCelebrationReplayAndTheEndWithItsHighlightsUntilSkipped)
{
    zkCapturePrints prints;
    ScopedFakePads pads;

    // The opening: both teams' entrances play in the cut-scene state, posed into the drawn snapshot (home in
    // slots 0-3, the away team's mirrored run in 4-7), the camera moving; then the kick-off.
    ASSERT_TRUE(RunUntil([] { return State() == GAMESTATE_CUTSCENE; }, 300));
    EXPECT_STREQ("GameBegin", Entry().c_str());
    NisPlayer* nis = NisPlayer::Instance();
    ASSERT_NE(nullptr, nis->Playing(0));
    ASSERT_NE(nullptr, nis->Playing(1));
    EXPECT_NE(nullptr, std::strstr(nis->Playing(0)->Name(), "_home_run_to_center.nis"));
    EXPECT_FALSE(nis->Playing(0)->IsMirrored());
    EXPECT_TRUE(nis->Playing(1)->IsMirrored());
    const zkVector3 from = nis->Camera().GetCameraPosition();
    for (int i = 0; i < 20; ++i)
        Pass();
    ASSERT_EQ(static_cast<u32>(GAMESTATE_CUTSCENE), State());
    const zkVector3 to = nis->Camera().GetCameraPosition();
    EXPECT_TRUE(from.x != to.x || from.y != to.y || from.z != to.z) << "the scene's camera moves";
    const ReplayManager* rm = ReplayManager::Instance();
    const RenderSnapshot* drawn = rm->mRender != nullptr ? rm->mRender : rm->mCurrent;
    ASSERT_NE(nullptr, drawn);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i < 8, drawn->mCharacters[i].mVisible) << i;
    EXPECT_NEAR(-drawn->mCharacters[0].mPosition.x, drawn->mCharacters[4].mPosition.x, 1e-3f) << "mirrored";
    EXPECT_NEAR(drawn->mCharacters[0].mPosition.y, drawn->mCharacters[4].mPosition.y, 1e-3f);
    EXPECT_GT(Presentation::Instance()->mDisplayLetterBox, 0.0f);
    ASSERT_TRUE(RunUntil([this] { return In(cGame::GS_KICKOFF); }, 600));
    EXPECT_TRUE(mStates.count(GAMESTATE_CUTSCENE));
    ASSERT_TRUE(RunUntil([this] { return In(cGame::GS_GAMEPLAY); }, 600));

    // A goal by the home side: the celebration entry, a goal scene of the scorer's team for the scoring side with
    // its triggers' event 71, the automatic replay, then the kick-off and play.
    mScenes.clear();
    mStates.clear();
    ShootIntoGoal(1.0f);
    ASSERT_TRUE(RunUntil([this] { return !In(cGame::GS_GAMEPLAY); }, 100));
    ASSERT_TRUE(In(cGame::GS_POST_GOAL));
    EXPECT_EQ(0, std::string(Entry()).rfind("Goal", 0)) << Entry();
    ASSERT_TRUE(RunUntil([this] { return In(cGame::GS_KICKOFF); }, 1500));
    EXPECT_TRUE(mStates.count(GAMESTATE_CUTSCENE)) << "the celebration scene";
    EXPECT_TRUE(mStates.count(GAMESTATE_REPLAY_PRESENTATION)) << "the automatic replay";
    EXPECT_TRUE(Scene("_goal_")) << "a goal scene played";
    EXPECT_GE(mEvents.Count(GE_NIS), 1u) << "its triggers fired";
    EXPECT_EQ(1, ReplayChoreo::Instance()->NumHighlights()) << "the goal was kept as a highlight";
    ASSERT_TRUE(RunUntil([this] { return In(cGame::GS_GAMEPLAY); }, 600));

    // The end: the winner's scene, the highlight reel looping until the skip, then event 3 and the menu's state.
    mScenes.clear();
    g_pGame->m_pGameClock->m_fTimer = g_pGame->m_fGameDuration - 0.05f;
    ASSERT_TRUE(RunUntil([this] { return In(cGame::GS_END_GAME); }, 100));
    ASSERT_TRUE(RunUntil([this] { return Entry() == "PlayHighlight"; }, 1500)) << Entry();
    EXPECT_TRUE(Scene("_match_winner_")) << "the winner's scene played";
    EXPECT_EQ(0u, mEvents.Count(GE_PRESENTATION_ENDED));
    // The reel goes round: its one highlight starts again (each start wipes to it).
    const int wipes = mWipes;
    ASSERT_TRUE(RunUntil([&] { return mWipes >= wipes + 2; }, 3000));
    EXPECT_EQ("PlayHighlight", Entry());
    EXPECT_EQ(0u, mEvents.Count(GE_PRESENTATION_ENDED));
    ASSERT_TRUE(RunUntil([] { return State() == GAMESTATE_REPLAY_PRESENTATION; }, 600));
    pads[2].mJustPressed = PAD_SKIP_PRESENTATION;
    Pass();
    pads[2].mJustPressed = 0;
    ASSERT_TRUE(RunUntil([this] { return mEvents.Count(GE_PRESENTATION_ENDED) > 0; }, 1500));
    EXPECT_EQ(1u, mEvents.Count(GE_PRESENTATION_SKIPPED));
    EXPECT_STREQ("Idle", Entry().c_str());
    EXPECT_EQ(static_cast<u32>(GAMESTATE_INGAME_MENU), zkTaskManager::m_pInstance->m_PendingState);
    const std::string log = prints.Take();
    EXPECT_EQ(std::string::npos, log.find("Error: ")) << log.substr(log.find("Error: "), 300);
}
