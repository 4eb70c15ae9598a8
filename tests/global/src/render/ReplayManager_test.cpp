// The replay manager: recording only in play one step after the end, the event bits, blends by the remainder,
// replay speed and its floor, scrubbing with the triggers, Flush, and the latest step drawn alone in cut-scenes.
#include "global/src/render/ReplayManager.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/pad/PadActions.h"
#include "global/src/world/BasicStadium.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/ai/CharacterTestData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace character_test;

// Controller 0 for scrubbing: trigger pressures and a just-pressed action.
class ScrubPad : public cGlobalPad {
public:
    bool IsConnected() override { return true; }
    // A trigger counts as pressed at any pressure above zero, so the tests set only the two
    // pressures.
    bool IsPressed(int button, bool) override { return GetPressure(button, true) > 0.0f; }
    f32 GetPressure(int button, bool) override
    {
        return button == PAD_REPLAY_FORWARD ? mForward : (button == PAD_REPLAY_REVERSE ? mReverse : 0.0f);
    }
    f32 GetPressureDerivative(int, bool) override { return 0.0f; }
    // The action stays "just pressed" on each frame until the test puts back -1, which stands for
    // no action here.
    bool PlatJustPressed(int button, bool) override { return button == mJustPressed; }
    bool PlatJustReleased(int, bool) override { return false; }
    f32 GetButtonStateTime(int, bool) override { return 0.0f; }
    f32 AnalogLeftX() override { return 0.0f; }
    f32 AnalogLeftY() override { return 0.0f; }
    f32 AnalogRightX() override { return 0.0f; }
    f32 AnalogRightY() override { return 0.0f; }
    bool RumbleActive() override { return false; }
    void StartRumble(float, float, float) override {}
    void StopRumble() override {}

    f32 mForward = 0.0f;
    f32 mReverse = 0.0f;
    int mJustPressed = -1;
};

// The replay manager is one shared instance, so the fixture sets it up around a small match and
// afterwards undoes by hand what the tests change in it and in the other globals.
class ReplayManagerTest : public GraphicsFixture {
protected:
    // The match's objects and the pad come first and the snapshots last, because ResetSnapshots
    // already grabs a step from them. Each test therefore begins in play with one step recorded.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        zkTaskManager::Startup(GAMESTATE_PLAY);
        for (int i = 0; i < kNumCharacters; ++i) {
            mCharacters[i] = std::make_unique<BareCharacter>(mSkeleton.skeleton);
            g_pCharacters[i] = mCharacters[i].get();
        }
        mStadium = std::make_unique<BasicStadium>("");
        mStadium->mpNPCManager = new NPCManager;
        mSavedPad = cPadManager::m_aPads[0];
        // The manager reads controller 0 through this table. The old entry is kept for TearDown,
        // since mPad dies with the fixture and its address must not stay behind.
        cPadManager::m_aPads[0] = &mPad;
        mSavedRemainder = MatchClock::mAccumulatedDeltaT;
        M().Initialize();
        M().InitializeSnapshots();
        M().ResetSnapshots();
        M().PrepareForRecording();
    }
    // Speed, speed-up, event bits and the debug setting outlive the test in the shared instance,
    // so they go back to their neutral values before the next one.
    void TearDown() override
    {
        M().Uninitialize();
        M().mSpeed = 1.0f;
        M().mSpeedUp = 0.0f;
        M().mEvents = 0;
        M().mDebugReplayEnabled = -1;
        cCameraManager::Remove(&M().mDebugCamera);
        MatchClock::mAccumulatedDeltaT = mSavedRemainder;
        cPadManager::m_aPads[0] = mSavedPad;
        // The table holds bare pointers, while the fixture's unique_ptrs own the characters and
        // free them after this.
        for (cCharacter*& c : g_pCharacters)
            c = nullptr;
        mStadium.reset();
        zkTaskManager::Shutdown();
        Config::Global().Clear();
        GraphicsFixture::TearDown();
    }
    static ReplayManager& M() { return *ReplayManager::Instance(); }
    // Writes the states straight into the task manager, so no change of state is carried out. A
    // test that needs what goes with one, such as PrepareForRecording, calls it itself.
    static void SetState(u32 state, u32 prev = GAMESTATE_PLAY)
    {
        zkTaskManager::m_pInstance->m_CurrState = state;
        zkTaskManager::m_pInstance->m_PrevState = prev;
    }
    // `n` steps with character 0 at x = 0, 1, 2, ...
    void Steps(int n)
    {
        // mStep runs on between calls and also counts steps grabbed in states that record nothing.
        // Steps(3) and then Steps(1) place the character at 0, 1, 2 and 3.
        for (int i = 0; i < n; ++i) {
            mCharacters[0]->m_v3Position.x = static_cast<f32>(mStep++);
            M().GrabSnapshot();
        }
    }
    // Hands the event directly to the handler, without the event queue, so its bits can be read
    // from mEvents at once.
    static void Post(u32 id)
    {
        Event e = {};
        e.m_uEventID = id;
        ReplayManager::EventHandler(&e, &M());
    }

    // Declared before the characters that are built on it, so it is destroyed after them.
    BoundSkeleton mSkeleton;
    std::unique_ptr<BareCharacter> mCharacters[kNumCharacters];
    std::unique_ptr<BasicStadium> mStadium;
    ScrubPad mPad;
    cGlobalPad* mSavedPad = nullptr;
    f32 mSavedRemainder = 0.0f;
    int mStep = 0;
};

} // namespace

TEST_F(ReplayManagerTest, StepsAreRecordedOnlyInPlayOneStepAfterTheEnd)
{
    // ResetSnapshots recorded the first step.
    EXPECT_FLOAT_EQ(g_fSimulationTick, M().mReplay->EndTime());
    // One step from the set-up and three here make four ticks.
    Steps(3);
    EXPECT_FLOAT_EQ(4 * g_fSimulationTick, M().mReplay->EndTime());
    // Steps are still grabbed in these states, but the recording's end has to stay at four ticks.
    for (u32 state : {GAMESTATE_REPLAY_PRESENTATION, GAMESTATE_CUTSCENE, GAMESTATE_INGAME_MENU, GAMESTATE_DEBUG_REPLAY}) {
        SetState(state);
        Steps(2);
        EXPECT_FLOAT_EQ(4 * g_fSimulationTick, M().mReplay->EndTime()) << state;
    }
    // Back in play recording continues from the last frame, after any pause.
    SetState(GAMESTATE_PLAY);
    // Puts the manager's time at the end of the recording, so the next step lands on tick 5 and
    // leaves no gap for the steps that were not recorded.
    M().PrepareForRecording();
    EXPECT_FLOAT_EQ(4 * g_fSimulationTick, M().mTime);
    Steps(1);
    EXPECT_FLOAT_EQ(5 * g_fSimulationTick, M().mReplay->EndTime());
}

TEST_F(ReplayManagerTest, GameEventsSetTheirReplayBitsAndASaveCountsAsBallInNet)
{
    // Event 13 sets 0x17, which is the bits of events 4 (0x1), 17 (0x2) and 11 (0x4) together with
    // 0x10. Events 3, 14 and 18 set nothing.
    const struct {
        u32 event;
        u32 bits;
    } cases[] = {{4, 0x1}, {11, 0x4}, {12, 0x8}, {13, 0x17}, {17, 0x2}, {3, 0}, {14, 0}, {18, 0}};
    for (const auto& c : cases) {
        // Cleared for each row, so that bits left by the row before cannot hide a missing one.
        M().mEvents = 0;
        Post(c.event);
        EXPECT_EQ(c.bits, M().mEvents) << c.event;
    }
    M().mEvents = 0;
    // With the set-up's step these make six ticks, so the step that carries the posted bits ends
    // at tick 7.
    Steps(5);
    Post(13);
    Steps(1);
    const f32 saved = M().mReplay->EndTime();
    EXPECT_EQ(0u, M().mEvents) << "the bits went with the step";
    // Five further steps move the end to tick 12. The occurrence must still be found at tick 7,
    // which tells the marked step from merely the latest one.
    Steps(5);
    EXPECT_FLOAT_EQ(saved, M().mReplay->TimeOfLastOccurence(REPLAY_EVENT_BALL_IN_NET));
}

TEST_F(ReplayManagerTest, PlayDrawsTheBlendOfTheLastTwoStepsByTheRemainder)
{
    Steps(2); // x = 0, then 1
    // With x going from 0 to 1, the drawn x equals the blend itself. A step lasts 0.02 s, so a
    // remainder of 0.01 gives 0.5 and one of 0.015 gives 0.75.
    const struct {
        f32 remainder;
        f32 blend;
    } cases[] = {{0.01f, 0.5f}, {0.0f, 0.0f}, {0.015f, 0.75f}};
    for (const auto& c : cases) {
        MatchClock::mAccumulatedDeltaT = c.remainder;
        M().RenderSnapshotAt(1.0f / 60.0f);
        for (f32 b : M().mBlend)
            EXPECT_FLOAT_EQ(c.blend, b) << c.remainder;
        // The blend is written to a snapshot of its own, the third, and leaves the two grabbed
        // steps as they were.
        ASSERT_EQ(&M().mSnapshots[2], M().GetCurrentRenderSnapshot());
        EXPECT_FLOAT_EQ(c.blend, M().mRender->mCharacters[0].mPosition.x);
    }
    // In a cut-scene (or its menu) the latest step is drawn as it is.
    MatchClock::mAccumulatedDeltaT = 0.01f;
    // The remainder would give a blend of 0.5 in play, so a blended picture would show up here.
    // The menu counts as a cut-scene only through the state before it, hence the pairs.
    for (auto [state, prev] : {std::pair{GAMESTATE_CUTSCENE, GAMESTATE_PLAY}, {GAMESTATE_INGAME_MENU, GAMESTATE_CUTSCENE}}) {
        SetState(state, prev);
        M().RenderSnapshotAt(1.0f / 60.0f);
        EXPECT_EQ(M().mCurrent, M().GetCurrentRenderSnapshot()) << state;
    }
}

// The speed changes by mSpeedUp times the frame before the time moves. From 0.5 at -1 per second,
// a frame of 0.1 s gives 0.4 and moves the time by 0.04. From the fourth frame on the speed is
// held at 0.1 and each move is 0.01.
TEST_F(ReplayManagerTest, AReplayMovesAtItsSpeedWhichNeverDropsBelowATenth)
{
    Steps(100);
    MatchClock::mAccumulatedDeltaT = 0.0f;
    SetState(GAMESTATE_REPLAY_PRESENTATION);
    // Starts well inside the recording. The six moves add up to only 0.12 s, so the end cannot cut
    // one short.
    M().SetCurrentTime(0.5f);
    M().mSpeed = 0.5f;
    M().mSpeedUp = -1.0f;
    const f32 frame = 0.1f;
    const f32 speeds[] = {0.4f, 0.3f, 0.2f, 0.1f, 0.1f, 0.1f};
    for (f32 speed : speeds) {
        const f32 before = M().mTime;
        M().RenderSnapshotAt(frame);
        EXPECT_NEAR(speed, M().mSpeed, 1e-5f);
        EXPECT_NEAR(speed * frame, M().mTime - before, 1e-5f);
    }
    // The drawn snapshot is the blend of the recorded steps around the time: x = 0 in the first two recorded
    // steps, then one more each step.
    EXPECT_NEAR(M().mTime / g_fSimulationTick - 2.0f, M().mRender->mCharacters[0].mPosition.x, 1.0f / 8.0f + 1e-4f);
}

TEST_F(ReplayManagerTest, ScrubbingMovesByTheTriggersWithinTheRecording)
{
    Steps(50);
    Config::Global().Set("debug_replay_in_release", "true");
    // The press only asks for the debug replay by setting the pending state. The test then enters
    // that state itself.
    mPad.mJustPressed = PAD_ENTER_REPLAY;
    M().RenderSnapshotAt(0.016f);
    EXPECT_EQ(GAMESTATE_DEBUG_REPLAY, zkTaskManager::m_pInstance->m_PendingState);
    // Released again, or the next frame would ask to go back to play.
    mPad.mJustPressed = -1;
    SetState(GAMESTATE_DEBUG_REPLAY);
    const f32 end = M().mReplay->EndTime();
    // (forward, reverse) pressures and the time they move by in a frame.
    const struct {
        f32 forward;
        f32 reverse;
        f32 move;
    } cases[] = {{1.0f, 1.0f, 0.0f},  {0.0f, 1.0f, -0.02f}, {0.0f, 0.5f, -0.01f},
                 {0.5f, 0.0f, 0.01f}, {1.0f, 0.0f, 0.02f},  {1.0f, 0.0f, 0.0f}}; // the end stops it
    f32 expected = end;
    for (const auto& c : cases) {
        mPad.mForward = c.forward;
        mPad.mReverse = c.reverse;
        M().RenderSnapshotAt(0.016f);
        expected += c.move;
        EXPECT_NEAR(expected, M().mTime, 1e-5f) << c.forward << " " << c.reverse;
        // mDeltaTime is the move really made, so it is 0 when the end stops a full push forward.
        EXPECT_NEAR(c.move, M().mDeltaTime, 1e-5f);
    }
    EXPECT_TRUE(cCameraManager::HasCamera(&M().mDebugCamera));
    // Pressed again: back to play; resuming play takes the camera away.
    mPad.mJustPressed = PAD_ENTER_REPLAY;
    M().RenderSnapshotAt(0.016f);
    EXPECT_EQ(GAMESTATE_PLAY, zkTaskManager::m_pInstance->m_PendingState);
    // Leaving is in two parts as well: the frame above only requests play, and this call is what
    // takes the debug camera away.
    M().PrepareForRecording();
    EXPECT_FALSE(cCameraManager::HasCamera(&M().mDebugCamera));
}

TEST_F(ReplayManagerTest, FlushForgetsTheRecordingAndItsReels)
{
    Steps(100);
    // Locking adds a reel to the one being recorded into, so the count goes from 1 to 2.
    ASSERT_NE(0, M().mReplay->LockReel(0.5f, 2));
    ASSERT_EQ(2, M().mReplay->NumReels());
    M().Flush();
    EXPECT_EQ(1, M().mReplay->NumReels());
    // The flush grabbed (and, in play, recorded) one step.
    EXPECT_FLOAT_EQ(g_fSimulationTick, M().mReplay->EndTime());
    // A single step has no length, so the beginning and the end are the same tick.
    EXPECT_FLOAT_EQ(g_fSimulationTick, M().mReplay->BeginTime());
}
