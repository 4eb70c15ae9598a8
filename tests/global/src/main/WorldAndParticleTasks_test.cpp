// The world, particle, rumble and event-dispatch tasks.
#include "CallTraceHelpers.h"
#include "FakePad.h"
#include "global/src/pad/PadActions.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/main/ParticleUpdateTask.h"
#include "global/src/main/PlatPadUpdateTask.h"
#include "global/src/main/WorldUpdateTask.h"
#include "global/src/main/main.h"

#include <gtest/gtest.h>

TEST(WorldUpdateTask, StandsStillWhenPausedOnly)
{
    const struct {
        u32 mState;
        eFEState mFEState;
        float mfWant;
    } cases[] = {
        {GAMESTATE_PLAY, eFE_PAUSE, 0.02f},
        {GAMESTATE_INGAME_MENU, eFE_PAUSE, 0.0f},
        {GAMESTATE_INGAME_MENU, eFE_START_SCREEN, 0.02f},
        {GAMESTATE_REPLAY_PRESENTATION, eFE_PAUSE, 0.02f},
    };
    zkTaskManager::Startup(GAMESTATE_PLAY);
    WorldUpdateTask task;
    for (const auto& c : cases) {
        ScopedCallTrace trace;
        zkTaskManager::m_pInstance->m_CurrState = c.mState;
        FrontEnd::m_feStateCurrent = c.mFEState;
        task.Run(0.02f);
        ASSERT_EQ(1u, zkCallTrace::Count());
        EXPECT_EQ(c.mfWant, zkCallTrace::Get(0).mfValue) << c.mState;
    }
    FrontEnd::m_feStateCurrent = eFE_START_SCREEN;
    zkTaskManager::Shutdown();
}

TEST(ParticleUpdateTask, AdvancesByTheScaledStepThenDraws)
{
    ParticleUpdateTask task;
    ScopedCallTrace trace;
    ParticleUpdateTask::SetTimeScale(0.25f);
    task.Run(0.04f);
    ParticleUpdateTask::SetTimeScale(1.0f);
    task.Run(0.04f);
    const std::vector<std::string> want = {"EmissionManager::Update", "EmissionManager::Render",
                                           "EmissionManager::Update", "EmissionManager::Render"};
    EXPECT_EQ(want, TraceNames());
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
    for (int frame = 0; frame < 60 && rumbleActionState[1].bActive; ++frame)
        task.Run(0.02f);
    EXPECT_FALSE(rumbleActionState[1].bActive);
}
