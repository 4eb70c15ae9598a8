// The game run headless on the default disc, for tests that start it themselves (their overrides, then MainStart):
// a fixture that gives each test a fresh start and puts the disc back after it, and a scripted shot into a goal.
// The picture on the screen comes with it (ShownPicture.h).
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/gl/ShownPicture.h"

#include <gtest/gtest.h>


// The statics a run leaves behind cleared; headless; no configuration yet.
inline void ResetHeadlessGame()
{
    VISetHeadless(true);
    Config::Global().Clear();
    CrowdMood::s_bConfigRead = false;
    AudioLoader::s_bStarted = false;
    TransitionTask::ResetStatics();
}

class DefaultDiscGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHeadlessGame();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
    }
    void TearDown() override
    {
        ShutdownForTests();
        Config::Global().Clear();
        gxHostShutdown();
        DVDSetRoot("data");
        zkInitFileSystem();
    }
};

// A hard low shot at the goal at +x (direction 1) or -x (direction -1), from just in front of its line.
inline void ShootIntoGoal(float direction)
{
    const float x = direction * (cField::GetGoalLineX(1u) - 1.5f);
    if (g_pBall->m_pOwner != nullptr)
        g_pBall->m_pOwner->ReleaseBall();
    g_pBall->WarpTo(zkVector3{{{x, 0.0f, 0.4f}}});
    g_pBall->SetVelocity(zkVector3{{{direction * 15.0f, 0.0f, 0.0f}}}, SPINTYPE_NONE, nullptr);
    FakeBallWorld::InvalidateBallCache();
}
