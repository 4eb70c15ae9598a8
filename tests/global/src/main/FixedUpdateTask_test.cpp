// The fixed simulation step: steps per frame for frame rates, slow motion and clamped frames, the per-step call
// order, and the per-frame pad update in every state.
#include "global/src/main/FixedUpdateTask.h"

#include "tests/CallTraceHelpers.h"
#include "tests/global/src/pad/FakePad.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/main/main.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/world/WorldLoaders.h"
#include "global/src/world/WorldManager.h"
#include "platform/os/OS.h"
#include "tests/global/src/world/TestStadium.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

u64 s_fakeTime = 0;
u64 FakeTime()
{
    return s_fakeTime;
}

class FixedUpdateTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zkTaskManager::Startup(GAMESTATE_PLAY);
        FixedUpdateTask fresh; // the load state: one whole step accumulated
        MatchClock::mTimeScale = 1.0f;
        s_RunSimAndRenderInLockStep = false;
        CreateGame();
        NetMesh::s_bAnimatedNetMeshEnabled = true; // both goals get their cloth
        // The loaders' order in the game: the physics world exists before the ball's body is made in it.
        LoadTestStadium();
        ThePhysicsLoader.StartLoad(nullptr);
        TheAILoader_StartLoad();
        zkCallTrace::Clear();
    }
    void TearDown() override
    {
        DestroyGame();
        DestroyCharacters();
        DestroyBall();
        ThePhysicsLoader.DestroyPhysics();
        NetMesh::s_bAnimatedNetMeshEnabled = false;
        NetMesh::SetGameHook(nullptr);
        WorldManager::DestroyWorld();
        zkTaskManager::Shutdown();
        OSSetTickOverride(nullptr);
        MatchClock::mTimeScale = 1.0f;
        s_RunSimAndRenderInLockStep = false;
    }
    static void TheAILoader_StartLoad()
    {
        CreateBall();
        CreateCharacters();
    }
    // Steps simulated by one frame of `dt` seconds.
    int Frame(float dt)
    {
        const u32 before = zkCallTrace::CountOf("ReplayManager::GrabSnapshot");
        mTask.Run(dt);
        return static_cast<int>(zkCallTrace::CountOf("ReplayManager::GrabSnapshot") - before);
    }

    FixedUpdateTask mTask;
    ScopedFakePads mPads;
    ScopedFlickTrace mFlicks;
    ScopedCallTrace mTrace;
};

} // namespace

TEST_F(FixedUpdateTaskTest, FirstPlayFrameRunsOneStepAtOnce)
{
    EXPECT_EQ(1, Frame(0.001f));
    EXPECT_FLOAT_EQ(0.02f, MatchClock::mSimulationTime);
    EXPECT_NEAR(0.001f, MatchClock::mAccumulatedDeltaT, 1e-6f);
}

TEST_F(FixedUpdateTaskTest, StepPatternsForFrameRatesAndSlowMotion)
{
    const struct {
        const char* mpWhat;
        float mfDt;
        float mfScale;
        std::vector<int> mWant;
    } cases[] = {
        // After the first frame (which also holds the load state's step): 1,1,1,1,1,0 over and over.
        {"60 fps", 1.0f / 60.0f, 1.0f, {1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0}},
        {"25 fps", 0.04f, 1.0f, {3, 2, 2, 2, 2, 2}},
        {"50 fps at a quarter speed", 0.02f, 0.25f, {1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"time scale 0", 0.02f, 0.0f, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Each pattern starts from the load state's whole step, as the first frames in play after power-on do.
        MatchClock::mAccumulatedDeltaT = g_fFixedUpdateTick;
        MatchClock::mTimeScale = c.mfScale;
        std::vector<int> got;
        for (size_t i = 0; i < c.mWant.size(); ++i)
            got.push_back(Frame(c.mfDt));
        EXPECT_EQ(c.mWant, got) << c.mpWhat;
    }
}

TEST_F(FixedUpdateTaskTest, HalfSecondFrameIsClampedToFiveSteps)
{
    // Through the task manager, whose clamp of 0.1 s bounds the steps of a long frame.
    OSSetTickOverride(FakeTime);
    s_fakeTime = 1000;
    zkTaskManager::AddTask(&mTask, 7, GAMESTATE_ALL);

    // The first frame in play adds to the load state's whole step: six steps.
    s_fakeTime += OSSecondsToTicks(0.5);
    zkTaskManager::RunAllTasks();
    EXPECT_EQ(6u, zkCallTrace::CountOf("ReplayManager::GrabSnapshot"));

    // Later ones: five, and what is left stays under a step.
    for (int frame = 0; frame < 3; ++frame) {
        zkCallTrace::Clear();
        s_fakeTime += OSSecondsToTicks(0.5);
        zkTaskManager::RunAllTasks();
        EXPECT_EQ(5u, zkCallTrace::CountOf("ReplayManager::GrabSnapshot")) << frame;
        EXPECT_LT(MatchClock::mAccumulatedDeltaT, g_fFixedUpdateTick);
    }
}

// A player that records its physics updates with its index.
class RecordingCharacter : public cPlayer {
public:
    // (Poses may be built on the pose threads: only the main thread's part is recorded.)
    void PrePhysicsPlace(float) override
    {
        zkCallTrace::Record("cCharacter::PrePhysicsPlace", static_cast<f32>(mIndex));
    }
    void PostPhysicsUpdate() override
    {
        zkCallTrace::Record("cCharacter::PostPhysicsUpdate", static_cast<f32>(mIndex));
    }
};

TEST_F(FixedUpdateTaskTest, OneStepCallsItsServicesInOrder)
{
    RecordingCharacter recorders[kNumCharacters];
    cCharacter* saved[kNumCharacters];
    for (int i = 0; i < kNumCharacters; ++i) {
        saved[i] = g_pCharacters[i];
        recorders[i].mIndex = i;
        g_pCharacters[i] = &recorders[i];
    }
    g_pGame->mThoughtsAllowedThisUpdate = 0;
    const int frames = Frame(0.0f);
    for (int i = 0; i < kNumCharacters; ++i)
        g_pCharacters[i] = saved[i];
    ASSERT_EQ(1, frames);
    // The match's step ran (it grants the step's one thought), before the stadium characters.
    EXPECT_EQ(1, g_pGame->mThoughtsAllowedThisUpdate);
    std::vector<std::string> want = {"pad update (fixed step)", "FlickDetection::Update",
                                     "NPCManager::UpdateAINPCs"};
    for (int i = 0; i < kNumCharacters; ++i)
        want.push_back("cCharacter::PrePhysicsPlace");
    want.push_back("PhysicsUpdate");
    for (int i = 0; i < kNumCharacters; ++i)
        want.push_back("cCharacter::PostPhysicsUpdate");
    for (const char* name : {"cBall::PostPhysicsUpdate", "SidelineExplodableManager::Update",
                             "ReplayManager::GrabSnapshot", "pad update (frame)", "FlickDetection::Update"})
        want.push_back(name);
    // (The teams' AI asks its questions in between; only these services are followed here.)
    const std::vector<std::string> followed = {"pad update (fixed step)", "pad update (frame)",
                                               "FlickDetection::Update", "NPCManager::UpdateAINPCs",
                                               "cCharacter::PrePhysicsPlace", "PhysicsUpdate",
                                               "cCharacter::PostPhysicsUpdate", "cBall::PostPhysicsUpdate",
                                               "SidelineExplodableManager::Update", "ReplayManager::GrabSnapshot"};
    EXPECT_EQ(want, TraceNamesOf(followed));

    // Characters in array order; the fixed category and the simulation get the fixed step, the per-frame
    // category the frame's own.
    const s32 pre = zkCallTrace::Find("cCharacter::PrePhysicsPlace");
    for (int i = 0; i < kNumCharacters; ++i)
        EXPECT_EQ(static_cast<f32>(i), zkCallTrace::Get(static_cast<u32>(pre + i)).mfValue);
    EXPECT_EQ(0.02f, zkCallTrace::Get(0).mfValue);
    EXPECT_EQ(0.0f, zkCallTrace::Get(static_cast<u32>(zkCallTrace::Find("pad update (frame)"))).mfValue);
    // The per-frame category is the active one again after the steps.
    EXPECT_EQ(&padCategories[0], padStatus);
}

namespace {

// The ball is inside every net and 0.1 m in radius: the cloth's reach is 0.2 m, 0.4 m with the goalkeeper flag.
struct BallInsideHook : NetMeshGameHook {
    bool IsBallOutsideNet(const zkVector3&) override { return false; }
    float GetBallRadius() override { return 0.1f; }
};

// One pinned particle facing +x at (x, 0, 1), with the ball inside the net.
void OneParticleCloth(NetMesh& net, float x)
{
    ASSERT_TRUE(net.Allocate(1, 0, 1));
    net.m_NumParticles = 1;
    net.m_v3Position[0].Set(x, 0.0f, 1.0f);
    net.m_v3PrevPosition[0] = net.m_v3Position[0];
    net.m_v3Normal[0].Set(1.0f, 0.0f, 0.0f);
    net.SetPositionConstraint(0, net.m_v3Position[0]);
    net.mbFirstUpdate = false;
    net.mbBallIsInsideNet = true;
    net.mbIsActive = true; // whatever the previous case left
    net.m_numAffectedParticles = -1; // not stepped
}

} // namespace

TEST_F(FixedUpdateTaskTest, EachNetKnowsWhenItsOwnGoalkeeperIsBehindAGoalLine)
{
    BallInsideHook hook;
    NetMesh::SetGameHook(&hook);
    NetMesh* nets[2] = {NetMesh::spPositiveXNetMesh, NetMesh::spNegativeXNetMesh};
    ASSERT_NE(nullptr, nets[0]);
    ASSERT_NE(nullptr, nets[1]);
    // The home goalkeeper keeps the goal at negative x, the away goalkeeper the one at positive x.
    cPlayer* homeKeeper = g_pTeams[0]->GetPlayer(4);
    cPlayer* awayKeeper = g_pTeams[1]->GetPlayer(4);
    ASSERT_NE(nullptr, homeKeeper);
    ASSERT_NE(nullptr, awayKeeper);
    const struct {
        float mfHomeKeeperX;
        float mfAwayKeeperX;
        bool mbEnabled;
        int mWant[2]; // particles the positive and the negative cloth pushed; -1 when the cloths were not stepped
    } cases[] = {
        {-19.0f, 19.0f, true, {0, 0}},
        {-20.7f, 19.0f, true, {0, 1}},
        {-19.0f, 20.7f, true, {1, 0}},
        {-20.7f, 20.7f, true, {1, 1}},
        {20.7f, 19.0f, true, {0, 1}}, // the flag compares |x|: beyond either line
        {cField::GetGoalLineX(0u), cField::GetGoalLineX(1u), true, {0, 0}}, // on the line is not beyond it
        {-25.0f, 19.0f, false, {-1, -1}},
    };
    for (const auto& c : cases) {
        // The ball 0.6 m off each particle's normal line: out of reach unless the goalkeeper flag doubles it.
        for (int i = 0; i < 2; ++i)
            OneParticleCloth(*nets[i], 5.0f);
        // The ball's body carries its position through the step, so it is placed there and held still.
        g_pBall->WarpTo({{{5.0f, 0.6f, 1.0f}}});
        g_pBall->m_pPhysicsBall->SetLinearVelocity({{{0.0f, 0.0f, 0.0f}}});
        homeKeeper->SetPosition({{{c.mfHomeKeeperX, 0.0f, 0.0f}}}); // the body carries it through the step
        awayKeeper->SetPosition({{{c.mfAwayKeeperX, 0.0f, 0.0f}}});
        NetMesh::s_bAnimatedNetMeshEnabled = c.mbEnabled;
        MatchClock::mAccumulatedDeltaT = g_fFixedUpdateTick;
        Frame(0.0f);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(c.mWant[i], nets[i]->m_numAffectedParticles)
                << i << ": " << c.mfHomeKeeperX << " " << c.mfAwayKeeperX;
    }
}

TEST_F(FixedUpdateTaskTest, OutsidePlayOnlyThePerFramePadIsUpdated)
{
    const u32 states[] = {GAMESTATE_FRONT_END, GAMESTATE_INGAME_MENU, GAMESTATE_REPLAY_PRESENTATION,
                          GAMESTATE_CUTSCENE};
    for (u32 state : states) {
        zkCallTrace::Clear();
        zkTaskManager::m_pInstance->m_CurrState = state;
        const float before = MatchClock::mAccumulatedDeltaT;
        EXPECT_EQ(0, Frame(0.05f)) << state;
        EXPECT_EQ(before, MatchClock::mAccumulatedDeltaT) << state;
        const std::vector<std::string> want = {"pad update (frame)", "FlickDetection::Update"};
        EXPECT_EQ(want, TraceNames()) << state;
        EXPECT_EQ(0.05f, zkCallTrace::Get(0).mfValue);
    }
}

TEST_F(FixedUpdateTaskTest, BallRestsOnItsStartSpotThroughTheSteps)
{
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    EXPECT_NEAR(0.0f, g_pBall->m_v3Position.x, 1e-4f);
    EXPECT_NEAR(2.0f, g_pBall->m_v3Position.y, 1e-4f);
    EXPECT_NEAR(0.18f, g_pBall->m_v3Position.z, 0.01f);
    EXPECT_LT(std::fabs(g_pBall->m_v3Velocity.z), 0.1f);
}

TEST_F(FixedUpdateTaskTest, LockStepRunsExactlyOneStepAndClearsTheAccumulator)
{
    s_RunSimAndRenderInLockStep = true;
    const float dts[] = {0.0f, 0.001f, 0.1f};
    for (float dt : dts) {
        EXPECT_EQ(1, Frame(dt)) << dt;
        EXPECT_EQ(0.0f, MatchClock::mAccumulatedDeltaT);
    }
}

TEST_F(FixedUpdateTaskTest, PlayWithoutAMatchSimulatesNothingButTheSnapshotChain)
{
    DestroyGame();
    DestroyCharacters();
    DestroyBall();
    EXPECT_EQ(1, Frame(0.0f));
    EXPECT_EQ(0u, zkCallTrace::CountOf("cCharacter::PrePhysicsPlace"));
}

TEST(FixedUpdateTask, FrameLockCountsDownThenAsksForPlay)
{
    zkTaskManager::Startup(GAMESTATE_REPLAY_PRESENTATION);
    FixedUpdateTask::mfFrameLockTime = 0.05f;
    FixedUpdateTask::DecrementFrameLock(0.02f);
    EXPECT_NEAR(0.03f, FixedUpdateTask::mfFrameLockTime, 1e-6f);
    EXPECT_EQ(GAMESTATE_REPLAY_PRESENTATION, zkTaskManager::m_pInstance->m_PendingState);
    FixedUpdateTask::DecrementFrameLock(0.04f);
    EXPECT_EQ(0.0f, FixedUpdateTask::mfFrameLockTime);
    EXPECT_EQ(GAMESTATE_PLAY, zkTaskManager::m_pInstance->m_PendingState);
    EXPECT_EQ(g_fSimulationTick, MatchClock::GetPhysicsUpdateTick());
    zkTaskManager::Shutdown();
}
