// The replay choreography: the naming rule (zones, fallbacks, variants), the highlights it locks and replays, the
// natives that seek and wait, and the sides of interest the goal and save events set.
#include "global/src/render/ReplayChoreo.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/replay/Replay.h"
#include "engine/global/src/replay/Replayable.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/render/ReplayManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tools/bytecode/ByteCodeAssembler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The recorded steps are a tenth of a second apart here, five times the game's fixed step.
constexpr f32 kRecordStep = 0.1f;

// A recorded step: its number only.
struct Step {
    s32 mStep = 0;
    // A template over the frame type, so that Replay can pass its own frames through this one
    // function.
    template <typename Frame>
    void Replay(Frame& f)
    {
        Replayable<0>(f, mStep);
    }
};

// An entry that only ends.
std::string Entry(const std::string& name)
{
    // The body calls no natives and returns at once. Tests that only ask which entry is chosen
    // need nothing but its name.
    return "function " + name + "\n    enter 0\n    leave 0\n    return 0\n";
}

// The choreography, the replay manager and the task manager are reached through global instances,
// so each test starts by clearing what an earlier one may have left and ends by undoing its own
// changes. Tests either call the choreography directly or post events and dispatch them.
class ReplayChoreoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zkTaskManager::Startup(GAMESTATE_PLAY);
        // The destinations are set before the event manager is created, as Create takes no
        // argument for them.
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(128, 64);
        CreateGame();
        mpChoreo = ReplayChoreo::Instance();
        // The full mask subscribes the choreography to every event group, so posted goal and save
        // events reach it on the next dispatch.
        g_pEventManager->AddEventHandler(ReplayChoreo::EventHandler, mpChoreo, 0xFFFFFFFFu);
        mpChoreo->FlushHighlights();
        mpChoreo->mGoalScoredData = GoalScoredData{};
        mpChoreo->mHighlightIndex = 0;
        mpChoreo->mRunningFor = false;
        // The manager's own replay is kept aside while the test's recording, in 64 KiB of the
        // fixture's memory, takes its place.
        mSavedReplay = ReplayManager::Instance()->mReplay;
        mMemory.assign(1 << 16, 0);
        mReplay = std::make_unique<Replay>(mMemory.data(), static_cast<s32>(mMemory.size()), 256);
        ReplayManager::Instance()->mReplay = mReplay.get();
        zkCallTrace::Clear();
        zkCallTrace::Enable(true);
    }
    void TearDown() override
    {
        zkCallTrace::Enable(false);
        zkCallTrace::Clear();
        // Must happen before the fixture's members are destroyed, or the manager would be left
        // pointing at a freed replay.
        ReplayManager::Instance()->mReplay = mSavedReplay;
        ReplayManager::Instance()->mSpeed = 1.0f;
        ReplayManager::Instance()->mSpeedUp = 0.0f;
        mpChoreo->Reset();
        mpChoreo->FlushHighlights();
        // Loading a name that is not there replaces this test's script, so its entries cannot be
        // chosen in the next test.
        mpChoreo->LoadScript("no/such/script");
        DestroyGame();
        EventManager::Destroy();
        zkTaskManager::Shutdown();
    }
    // The choreography's script from `source`.
    void Load(const std::string& source)
    {
        ByteCodeImage image;
        std::string error;
        // A failed ASSERT returns from this helper only. The test itself goes on, without the new
        // script.
        ASSERT_TRUE(AssembleByteCode(source, image, error)) << error;
        // Written to the path that LoadScript reads when it is called without a name.
        mDisc.Write("art/presentation/replay_choreo.byte_code", WriteByteCode(image));
        mpChoreo->LoadScript();
    }
    // `seconds` more of recording; `events` on the step at `eventAt` seconds of recording time.
    void Record(f32 seconds, u32 events = 0, f32 eventAt = -1.0f)
    {
        // Rounded rather than cut off, because a quotient such as 10 / 0.1 in floats may fall just
        // below the whole number and lose a step.
        const int steps = static_cast<int>(std::lround(seconds / kRecordStep));
        for (int i = 0; i < steps; ++i) {
            // The counter is raised before the time is worked out, so step 0 is recorded at 0.1 s
            // and Record(10) ends at 10.0 s. The counter lives in the fixture, so a second call
            // carries on where the first stopped.
            Step s{mSteps++};
            const f32 t = static_cast<f32>(mSteps) * kRecordStep;
            // Times are products of floats, so the event step is found within a thousandth of a
            // second. The default of -1 matches no step.
            mReplay->Record(t, s, std::fabs(t - eventAt) < 0.001f ? events : 0u);
        }
    }
    // Asks for the name alone, without starting a replay. Each call may advance the default random
    // seed, as the variant is drawn here.
    std::string Name()
    {
        char name[128];
        mpChoreo->CalcAutoReplayScriptName(REPLAY_TYPE_GOAL, name, sizeof(name));
        return name;
    }
    // A goal by side 0 (attacking +x) of `type` shot from (x, y).
    void Goal(u16 type, f32 x, f32 y)
    {
        GoalScoredData& g = mpChoreo->mGoalScoredData;
        g.uTeamIndex = 0;
        g.uGoalType = type;
        g.v3ShotPosition = zkVector3{{{x, y, 0.0f}}};
    }
    // Sets the state field directly, so no state transition runs. The choreography's Update runs
    // its script only in this state.
    static void EnterReplay() { zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_REPLAY_PRESENTATION; }

    GlTestDisc mDisc;
    ReplayChoreo* mpChoreo = nullptr;
    Replay* mSavedReplay = nullptr;
    std::vector<u8> mMemory;
    std::unique_ptr<Replay> mReplay;
    s32 mSteps = 0;
};

// The field's half sizes.
f32 HalfLength()
{
    return cField::mv3FieldPosition.x;
}
f32 HalfWidth()
{
    return cField::mv3FieldPosition.y;
}

// The float y whose position across the field (y + half width) is exactly `fraction` of the width.
f32 YAt(f32 fraction)
{
    // The plain formula can miss by a rounding error, which would put a boundary case on the wrong
    // side. The loop moves y to the neighbouring float, up or down, until y plus half the width
    // equals the fraction exactly, for at most eight steps. For 0.5 the formula already gives y =
    // 0 and the loop does nothing.
    const f32 width = 2.0f * HalfWidth();
    f32 y = fraction * width - 0.5f * width;
    for (int i = 0; i < 8 && y + 0.5f * width != fraction * width; ++i)
        y = std::nextafter(y, y + 0.5f * width < fraction * width ? 1e9f : -1e9f);
    return y;
}

// The float x whose distance to the +x goal line is exactly `fraction` of the half length.
f32 XAt(f32 fraction)
{
    const f32 goal = HalfLength();
    f32 x = goal - fraction * goal;
    // The distance grows as x falls, so a distance that is too short moves x down and one that is
    // too long moves it up, the reverse of YAt. A fraction of 0.1 starts from x = 0.9 of the half
    // length.
    for (int i = 0; i < 8 && std::fabs(goal - x) != fraction * goal; ++i)
        x = std::nextafter(x, std::fabs(goal - x) < fraction * goal ? -1e9f : 1e9f);
    return x;
}

} // namespace

TEST_F(ReplayChoreoTest, TheShotPositionChoosesTheZonesWithTheBoundariesInTheMiddle)
{
    // All nine cells get an entry, so no fallback can hide a wrongly chosen zone.
    std::string script;
    for (const char* depth : {"MID", "CLOSE", "DEEP"})
        for (const char* width : {"CENTER", "FRONT", "BACK"})
            script += Entry(std::string("NORMAL_SHOT_") + depth + "_" + width + "_0");
    Load(script);
    // Half the half length from the goal line is a depth fraction of 0.5, well inside the middle
    // zone, so the cases using it test the width alone.
    const f32 mid = HalfLength() / 2.0f;
    const struct {
        f32 x, y;
        const char* name;
    } cases[] = {
        {mid, YAt(0.5f), "NORMAL_SHOT_MID_CENTER_0"},    {mid, YAt(0.33f), "NORMAL_SHOT_MID_CENTER_0"},
        {mid, YAt(0.66f), "NORMAL_SHOT_MID_CENTER_0"},   {mid, YAt(0.2f), "NORMAL_SHOT_MID_FRONT_0"},
        {mid, YAt(0.8f), "NORMAL_SHOT_MID_BACK_0"},      {XAt(0.33f), 0.0f, "NORMAL_SHOT_MID_CENTER_0"},
        {XAt(0.66f), 0.0f, "NORMAL_SHOT_MID_CENTER_0"},  {XAt(0.1f), 0.0f, "NORMAL_SHOT_CLOSE_CENTER_0"},
        {XAt(0.9f), 0.0f, "NORMAL_SHOT_DEEP_CENTER_0"},  {-HalfLength(), YAt(0.9f), "NORMAL_SHOT_DEEP_BACK_0"},
    };
    // Fractions of exactly 0.33 and 0.66 belong to the middle zone in both directions. The last
    // case shoots from the far goal line, two half lengths away, and still counts as deep.
    for (const auto& c : cases) {
        Goal(0, c.x, c.y);
        EXPECT_EQ(c.name, Name()) << c.x << ", " << c.y;
    }
}

TEST_F(ReplayChoreoTest, AGoalWithoutItsExactCellFallsBackWidthFirstThenDepthThenBothThenToANormalShot)
{
    // None of the cases below has an entry for its exact cell. The one-timer shot from close and
    // front could fall back to either CLOSE_CENTER or MID_FRONT, and both exist, so that case
    // fixes the order in which they are tried.
    Load(Entry("NORMAL_SHOT_MID_CENTER_0") + Entry("ONE_TIMER_CLOSE_CENTER_0") + Entry("ONE_TIMER_MID_FRONT_0") +
         Entry("DEFLECTION_MID_BACK_0") + Entry("LOOSE_BALL_MID_CENTER_0"));
    const f32 close = XAt(0.1f), deep = XAt(0.9f);
    const struct {
        u16 type;
        f32 x, y;
        const char* name;
    } cases[] = {
        {1, close, YAt(0.1f), "ONE_TIMER_CLOSE_CENTER_0"}, // width 0 wins over depth 0
        {3, deep, YAt(0.9f), "DEFLECTION_MID_BACK_0"},      // depth 0
        {4, deep, YAt(0.1f), "LOOSE_BALL_MID_CENTER_0"},    // both
        {5, close, YAt(0.1f), "NORMAL_SHOT_MID_CENTER_0"},  // no own-goal entry at all
        {99, close, YAt(0.1f), "NORMAL_SHOT_MID_CENTER_0"}, // a goal type the names do not have
    };
    // The deflection from deep and back finds no DEEP_CENTER and goes on to MID_BACK. The loose
    // ball finds neither and ends at MID_CENTER.
    for (const auto& c : cases) {
        Goal(c.type, c.x, c.y);
        EXPECT_EQ(c.name, Name()) << c.type;
    }
}

TEST_F(ReplayChoreoTest, TheVariantIsDrawnFromTheDefaultSeedOverTheCellsEntries)
{
    Load(Entry("NORMAL_SHOT_MID_CENTER_0") + Entry("NORMAL_SHOT_MID_CENTER_1") + Entry("NORMAL_SHOT_MID_CENTER_2") +
         Entry("NORMAL_SHOT_MID_CENTER_4"));
    // Variants 0, 1 and 2 count. Number 3 is missing, so variant 4 is never reached.
    EXPECT_EQ(3, mpChoreo->mNumScripts[0][0][0]) << "variants are counted up to the first gap";
    Goal(0, HalfLength() / 2.0f, 0.0f);
    // The seed is global and each name drawn moves it on, so it is put back after the loop.
    const u32 saved = zkDefaultSeed;
    for (int draw = 0; draw < 6; ++draw) {
        // A copy of the seed is advanced first to predict the draw. Name() must then pick that
        // variant, 0 to 2, and leave the real seed where the copy ended, which shows that it draws
        // exactly once.
        u32 copy = zkDefaultSeed;
        const u32 expected = zkRandom(3, &copy);
        EXPECT_EQ("NORMAL_SHOT_MID_CENTER_" + std::to_string(expected), Name());
        EXPECT_EQ(copy, zkDefaultSeed) << "one draw a name";
    }
    zkDefaultSeed = saved;
}

TEST_F(ReplayChoreoTest, ASaveBeforeAnyGoalIsADeepCentralNormalShotSeenFromTheKeepersEnd)
{
    Load(Entry("NORMAL_SHOT_MID_CENTER_0") + Entry("NORMAL_SHOT_DEEP_CENTER_0"));
    // Posting can return null, in which case there is no data to fill in. The handler sees the
    // event only once DispatchEvents runs.
    if (GoalieSaveData* save = PostGameEvent<GoalieSaveData>(GE_GOALIE_SAVE))
        save->SetSave(false, 1);
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(1, mpChoreo->mGoalScoredData.uTeamIndex) << "a save with no keeper counts as side 0's";
    EXPECT_EQ(0, mpChoreo->mCamera.mSideOfInterest);
    // The script also holds a MID_CENTER entry, so this name shows that the save itself was given
    // a deep shot position.
    EXPECT_EQ("NORMAL_SHOT_DEEP_CENTER_0", Name());

    // A goal by side 1 is watched at side 0's end; its data replace the save's.
    if (GoalScoredData* goal = PostGameEvent<GoalScoredData>(GE_GOAL_SCORED)) {
        // Side 1 scores, so the side of interest is 0, the other one.
        goal->uTeamIndex = 1;
        goal->uGoalType = 2;
    }
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(0, mpChoreo->mCamera.mSideOfInterest);
    EXPECT_EQ(2, mpChoreo->mGoalScoredData.uGoalType);
}

TEST_F(ReplayChoreoTest, AMissingRecordIsReportedAndChangesNothing)
{
    zkCapturePrints prints;
    // Set to 1 beforehand so that a handler which carried on without data could show itself by
    // changing it.
    mpChoreo->mCamera.SetSideOfInterest(1);
    // Posted without a data type, so the event reaches the handler with no goal record attached.
    PostGameEvent(GE_GOAL_SCORED);
    g_pEventManager->DispatchEvents();
    EXPECT_NE(std::string::npos, prints.Take().find("Error: Trying to get event data on event with none!"));
    EXPECT_EQ(1, mpChoreo->mCamera.mSideOfInterest);
}

TEST_F(ReplayChoreoTest, ASaveKeepsThreeSecondsAGoalFourAndAFailedLockKeepsNothing)
{
    Record(10.0f);
    mpChoreo->mCamera.SetSideOfInterest(1);
    // An unusual goal type and side are set before the save is kept, so the highlight can be
    // checked to have copied them.
    mpChoreo->mGoalScoredData.uGoalType = 3;
    mpChoreo->SaveHighlight(HIGHLIGHT_QUALITY_SAVE);
    Record(6.0f);
    mpChoreo->SaveHighlight(HIGHLIGHT_QUALITY_GOAL);
    ASSERT_EQ(2, mpChoreo->NumHighlights());
    // Reel 0 is the live recording, so the first highlight kept uses reel 1 and the second reel 2.
    // The entries of mHighlights use the same numbers.
    const Replay::Reel& save = mReplay->mReels[1];
    const Replay::Reel& goal = mReplay->mReels[2];
    ASSERT_NE(nullptr, save.mBegin);
    ASSERT_NE(nullptr, goal.mBegin);
    // The locked span starts and ends on whole recorded steps, so its length may be off by one
    // step of 0.1 s.
    EXPECT_NEAR(3.0f, save.mLast->mTime - save.mBegin->mTime, kRecordStep + 0.01f);
    EXPECT_NEAR(4.0f, goal.mLast->mTime - goal.mBegin->mTime, kRecordStep + 0.01f);
    EXPECT_EQ(1, mpChoreo->mHighlights[1].mSideOfInterest);
    EXPECT_EQ(3, mpChoreo->mHighlights[1].mGoalScoredData.uGoalType);

    // No recording to lock: nothing is kept, not even in the live reel's slot.
    ReplayManager::Instance()->mReplay = nullptr;
    mpChoreo->SaveHighlight(HIGHLIGHT_QUALITY_GOAL);
    // Index 0 stands for the live reel and still holds -1, so a failed lock was not taken for a
    // slot number.
    EXPECT_EQ(-1, mpChoreo->mHighlights[0].mSideOfInterest);
}

TEST_F(ReplayChoreoTest, AHighlightReplaysItsReelWithItsGoalAndAReplayWithoutOneEndsAtOnce)
{
    Load(Entry("NORMAL_SHOT_MID_CENTER_0") + Entry("ONE_TIMER_MID_CENTER_0"));
    EnterReplay();
    // The script does have an entry here. It is the lack of a locked reel that ends the replay.
    mpChoreo->StartAutoReplay(REPLAY_TYPE_HIGHLIGHT);
    EXPECT_TRUE(mpChoreo->Done()) << "no reel locked: nothing to show";

    Record(5.0f);
    mpChoreo->mGoalScoredData.uGoalType = 1;
    // Half the half length from the goal and y = 0 give the MID_CENTER cell, and goal type 1 makes
    // it a ONE_TIMER.
    mpChoreo->mGoalScoredData.v3ShotPosition = zkVector3{{{HalfLength() / 2.0f, 0.0f, 0.0f}}};
    mpChoreo->mCamera.SetSideOfInterest(1);
    mpChoreo->SaveHighlight(HIGHLIGHT_QUALITY_GOAL);
    // Goal data and side are overwritten after the highlight is kept, so the values checked below
    // can only come from the highlight.
    mpChoreo->mGoalScoredData = GoalScoredData{};
    mpChoreo->mCamera.SetSideOfInterest(0);
    mpChoreo->StartAutoReplay(REPLAY_TYPE_HIGHLIGHT);
    EXPECT_EQ(1, mReplay->mReelIdx);
    EXPECT_EQ(1, mpChoreo->mCamera.mSideOfInterest);
    EXPECT_STREQ("ONE_TIMER_MID_CENTER_0", mpChoreo->mScriptName);
    // With a single highlight kept, the index is 0 again once it has been started.
    EXPECT_EQ(0, mpChoreo->mHighlightIndex);

    mpChoreo->StartAutoReplay(REPLAY_TYPE_GOAL);
    EXPECT_EQ(0, mReplay->mReelIdx) << "a goal replays the live recording";
}

TEST_F(ReplayChoreoTest, SeekToEventNeverLeavesMoreThanNineSeconds)
{
    // Native 6 takes an event and an offset in seconds and moves the replay time to the event plus
    // the offset, here one second before the shot.
    const std::string seek = "data offset -1.0\nfunction NORMAL_SHOT_MID_CENTER_0\n    enter 0\n    pushbyte 2\n"
                             "    pushd offset\n    native 6\n    leave 0\n    return 0\n";
    Load(seek);
    EnterReplay();
    const struct {
        f32 eventAt;
        f32 expected;
    } cases[] = {{2.0f, 20.0f - 9.0f}, {15.0f, 14.0f}};
    // With the shot at 15 s the target is 15 - 1 = 14 s, which leaves 6 s and stands. With the
    // shot at 2 s it would be 1 s, leaving 19 s, so the start is moved up to 20 - 9 = 11 s.
    for (const auto& c : cases) {
        mMemory.assign(mMemory.size(), 0);
        // Each case gets a fresh recording so that the first case's shot cannot be found again.
        // The old replay is freed by this assignment, so the manager must be given the new pointer
        // before anything uses it.
        mReplay = std::make_unique<Replay>(mMemory.data(), static_cast<s32>(mMemory.size()), 256);
        ReplayManager::Instance()->mReplay = mReplay.get();
        mSteps = 0;
        Record(20.0f, REPLAY_EVENT_SHOT_AT_GOAL, c.eventAt);
        // Starting the replay already runs the script as far as the seek, so the time can be
        // checked without an Update.
        mpChoreo->StartAutoReplay(REPLAY_TYPE_GOAL);
        EXPECT_NEAR(c.expected, ReplayManager::Instance()->mTime, 0.01f) << c.eventAt;
    }
}

TEST_F(ReplayChoreoTest, RunForAndWaitForEventWaitAndThenResume)
{
    // The entry runs for one second, plays sound A, waits for the ball in the net and plays sound
    // B. Counting the sounds therefore tells how far the script has come.
    Load("data second 1.0\ndata zero 0.0\nstring a \"WORLDSFX_A\"\nstring b \"WORLDSFX_B\"\n"
         "function NORMAL_SHOT_MID_CENTER_0\n    enter 0\n"
         "    pushd second\n    native 7\n    pushs a\n    native 4\n"
         "    pushbyte 1\n    pushd zero\n    native 8\n    pushs b\n    native 4\n"
         "    leave 0\n    return 0\n");
    Record(10.0f, REPLAY_EVENT_BALL_IN_NET, 6.0f);
    EnterReplay();
    ReplayManager::Instance()->mTime = 0.0f;
    mpChoreo->StartAutoReplay(REPLAY_TYPE_GOAL);
    const auto sounds = [] { return zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"); };
    mpChoreo->Update(0.6f);
    EXPECT_EQ(0u, sounds()) << "RunFor 1 s waits";
    zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_PLAY;
    mpChoreo->Update(1.0f);
    EXPECT_EQ(0u, sounds()) << "only the replay state runs the script";
    EnterReplay();
    // 0.6 s and 0.5 s in the replay state add up to 1.1 s, past the one second asked for, so the
    // script goes on to the first sound and stops at the event wait.
    mpChoreo->Update(0.5f);
    EXPECT_EQ(1u, sounds());
    EXPECT_FALSE(mpChoreo->mRunningFor);

    // The replay time is set by hand, just short of the event at 6 s. The wait depends on this
    // time and not on how often Update is called.
    ReplayManager::Instance()->mTime = 5.9f;
    mpChoreo->Update(0.1f);
    EXPECT_EQ(1u, sounds()) << "waits for the ball in the net at 6 s";
    EXPECT_FALSE(mpChoreo->Done());
    ReplayManager::Instance()->mTime = 6.0f;
    mpChoreo->Update(0.1f);
    EXPECT_EQ(2u, sounds());
    // With the wait over, the same Update plays the second sound and reaches the entry's return,
    // which ends the replay.
    EXPECT_TRUE(mpChoreo->Done());
}

TEST_F(ReplayChoreoTest, ANativeTheLanguageDoesNotHaveEndsTheReplay)
{
    Load("function NORMAL_SHOT_MID_CENTER_0\n    enter 0\n    native 16\n    leave 0\n    return 0\n");
    EnterReplay();
    // Capturing begins before the start, because StartAutoReplay itself runs the script up to the
    // unknown native and prints the error.
    zkCapturePrints prints;
    mpChoreo->StartAutoReplay(REPLAY_TYPE_GOAL);
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
    // The replay is over without any Update, so an entry that fails cannot leave the game waiting
    // in the replay.
    EXPECT_TRUE(mpChoreo->Done());
}
