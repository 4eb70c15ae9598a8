// The world, particle, rumble and event-dispatch tasks.
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/pad/FakePad.h"
#include "global/src/pad/PadActions.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/main/ParticleUpdateTask.h"
#include "global/src/main/PlatPadUpdateTask.h"
#include "global/src/main/WorldUpdateTask.h"
#include "global/src/main/main.h"
#include "global/src/world/WorldManager.h"

#include <gtest/gtest.h>

#include <vector>

// A world that notes its steps.
struct StepWorld : World {
    // Overrides note the step and don't call the base class, so a case leaves behind just the list
    // of steps the task handed over.
    void Update(f32 dt) override { mUpdates.push_back(dt); }
    void UpdateInReplay(f32 dt) override { mReplayUpdates.push_back(dt); }
    std::vector<f32> mUpdates;
    std::vector<f32> mReplayUpdates;
};

TEST(WorldUpdateTask, StandsStillWhenPausedOnly)
{
    // The menu state alone isn't enough to stop the world: with the start screen in place of the
    // pause both steps still run, and in play the pause changes nothing. The two replay states
    // drop the world's own step but keep the other.
    const struct {
        u32 mState;
        eFEState mFEState;
        bool mbUpdate;       // the world's own step
        bool mbReplayUpdate; // the step every state gets
    } cases[] = {
        {GAMESTATE_PLAY, eFE_PAUSE, true, true},
        {GAMESTATE_INGAME_MENU, eFE_PAUSE, false, false},
        {GAMESTATE_INGAME_MENU, eFE_START_SCREEN, true, true},
        {GAMESTATE_REPLAY_PRESENTATION, eFE_PAUSE, false, true},
        {GAMESTATE_DEBUG_REPLAY, eFE_PAUSE, false, true},
    };
    zkTaskManager::Startup(GAMESTATE_PLAY);
    WorldUpdateTask task;
    for (const auto& c : cases) {
        StepWorld world;
        WorldManager::s_World = &world;
        // State is written straight into the manager, so no transition runs and the task sees
        // exactly this pair.
        zkTaskManager::m_pInstance->m_CurrState = c.mState;
        FrontEnd::m_feStateCurrent = c.mFEState;
        task.Run(0.02f);
        // Comparing whole lists checks the count as well as the value: a world stepped twice fails
        // just like one not stepped.
        EXPECT_EQ(c.mbUpdate ? std::vector<f32>{0.02f} : std::vector<f32>{}, world.mUpdates) << c.mState;
        EXPECT_EQ(c.mbReplayUpdate ? std::vector<f32>{0.02f} : std::vector<f32>{}, world.mReplayUpdates) << c.mState;
        // The world lives on this iteration's stack, so the static pointer must be cleared before
        // it goes.
        WorldManager::s_World = nullptr;
    }
    FrontEnd::m_feStateCurrent = eFE_START_SCREEN;
    zkTaskManager::Shutdown();
}

TEST(ParticleUpdateTask, AdvancesByTheScaledStepThenDraws)
{
    ParticleUpdateTask task;
    ScopedCallTrace trace;
    // 0.04 s at a scale of 0.25 gives the 0.01 expected below. Setting 1.0 afterwards is both the
    // second case and the restoring of the static.
    MatchClock::sfParticleTimeScale = 0.25f;
    task.Run(0.04f);
    MatchClock::sfParticleTimeScale = 1.0f;
    task.Run(0.04f);
    const std::vector<std::string> want = {"EmissionManager::Update", "EmissionManager::Render",
                                           "EmissionManager::Update", "EmissionManager::Render"};
    EXPECT_EQ(want, TraceNames());
    // Updates and draws alternate in the trace, so entries 0 and 2 are the two updates.
    EXPECT_FLOAT_EQ(0.01f, zkCallTrace::Get(0).mfValue);
    EXPECT_FLOAT_EQ(0.04f, zkCallTrace::Get(2).mfValue);
}

TEST(PlatPadUpdateTask, StepsTheRumbleProgramsWithTheFrameStep)
{
    ScopedFakePads pads;
    PlatPadUpdateTask task;
    BeginRumbleAction(eRP_SOLID_CONTACT, &pads[1]);
    ASSERT_TRUE(rumbleActionState[1].bActive);
    // The program starts its motor in the first run and ends within a second of frame steps.
    task.Run(0.02f);
    EXPECT_EQ(1, rumbleActionState[1].nCurrentOpIndex > 0 || rumbleActionState[1].bWaiting ? 1 : 0);
    // The bound of 60 steps, 1.2 s in all, makes a program that doesn't end fail the check below
    // instead of hanging the test.
    for (int frame = 0; frame < 60 && rumbleActionState[1].bActive; ++frame)
        task.Run(0.02f);
    EXPECT_FALSE(rumbleActionState[1].bActive);
}
