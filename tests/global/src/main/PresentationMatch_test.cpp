// A whole headless match on the default disc with the presentation on: the opening cut-scenes (the stadium's
// fly-over, then the home team's run-in, then the away team's, mirrored) in the cut-scene state, a scripted goal's celebration scene with its triggers and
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
#include "tests/global/src/pad/FakePad.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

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
        g_pEventManager->AddEventHandler(CollectNisTypes, &mNisTypes, 0xFFFFFFFFu);
    }
    // The type texts of the cut-scene events (71), in the order posted.
    static void CollectNisTypes(Event* event, void* param)
    {
        EventData* data = event->GetData();
        if (event->m_uEventID == GE_NIS && data != nullptr && data->GetID() == NISData::kTypeID)
            static_cast<std::vector<std::string>*>(param)->push_back(
                NisPlayer::Instance()->TriggerText(static_cast<NISData*>(data)->Type));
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
    std::vector<std::string> mNisTypes;
    std::set<u32> mStates;
    std::set<std::string> mScenes;
};

} // namespace

TEST_F(PresentationMatchTest, OpeningGoalCelebrationReplayAndTheEndWithItsHighlightsUntilSkipped)
{
    zkCapturePrints prints;
    ScopedFakePads pads;

    // The opening, in the cut-scene state: the stadium's fly-over with nobody on the field, its camera moving; then
    // the home team runs in (slots 0-3); then the away team's run, mirrored (slots 4-7). Each scene's trigger raises
    // its event as it starts: the welcome, then each captain's introduction.
    ASSERT_TRUE(RunUntil([] { return State() == GAMESTATE_CUTSCENE; }, 300));
    EXPECT_STREQ("GameBegin", Entry().c_str());
    NisPlayer* nis = NisPlayer::Instance();
    ASSERT_NE(nullptr, nis->Playing(0));
    EXPECT_NE(nullptr, std::strstr(nis->Playing(0)->Name(), "_flyby.nis"));
    const zkVector3 from = nis->Camera().GetCameraPosition();
    for (int i = 0; i < 20; ++i)
        Pass();
    ASSERT_EQ(static_cast<u32>(GAMESTATE_CUTSCENE), State());
    const zkVector3 to = nis->Camera().GetCameraPosition();
    EXPECT_TRUE(from.x != to.x || from.y != to.y || from.z != to.z) << "the scene's camera moves";
    const ReplayManager* rm = ReplayManager::Instance();
    const auto drawn = [rm] { return rm->mRender != nullptr ? rm->mRender : rm->mCurrent; };
    ASSERT_NE(nullptr, drawn());
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(drawn()->mCharacters[i].mVisible) << i;
    const auto playing = [nis](const char* part) {
        return nis->Playing(0) != nullptr && std::strstr(nis->Playing(0)->Name(), part) != nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return playing("_home_run_to_center.nis"); }, 600));
    EXPECT_FALSE(nis->Playing(0)->IsMirrored());
    EXPECT_EQ(nullptr, nis->Playing(1));
    Pass();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i < 4, drawn()->mCharacters[i].mVisible) << i;
    ASSERT_TRUE(RunUntil([&] { return playing("_away_run_to_center.nis"); }, 600));
    EXPECT_TRUE(nis->Playing(0)->IsMirrored());
    Pass();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i >= 4 && i < 8, drawn()->mCharacters[i].mVisible) << i;
    EXPECT_EQ((std::vector<std::string>{"Flyby", "EnterStadiumHome", "EnterStadiumAway"}), mNisTypes);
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
