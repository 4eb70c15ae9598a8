// The presentation director over a small script: the queue slot, what the end of each entry hands on, skips and
// skippable sections, the pause, the letterbox, the overlays, the goal's celebration and the save's highlight.
#include "global/src/render/Presentation.h"

#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "engine/global/src/replay/Replay.h"
#include "engine/global/src/replay/Replayable.h"
#include "engine/global/src/effects/EmissionController.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/core/zkMemory.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/pad/PadActions.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/render/PresentationServices.h"
#include "global/src/render/ReplayChoreo.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/render/Wiper.h"
#include "engine/global/src/transitions/ScreenTransitionManager.h"
#include "global/src/world/WorldManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tools/bytecode/ByteCodeAssembler.h"
#include "tools/world/WldWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Natives: 0 BeginSkippable, 1 EndSkippable, 2 WaitForever, 7 PlayCharacterDirection, 26 its wait (2 s of
// simulation time), 22 StopOverlay.
constexpr char kScript[] = R"(
function Idle
    enter 0
    native 2
    leave 0
    return 0
function Wait
    enter 0
    native 7
    native 26
    leave 0
    return 0
function GameBegin
    enter 0
    call Wait
    leave 0
    return 0
function GoalCaptainCelebration
    enter 0
    call Wait
    native 0
    call Wait
    native 1
    leave 0
    return 0
function GoalSidekickCelebration
    enter 0
    call Wait
    leave 0
    return 0
function GoalJumbotron
    enter 0
    call Wait
    leave 0
    return 0
function EndOfGame
    enter 0
    leave 0
    return 0
function PlayCupThrophy
    enter 0
    leave 0
    return 0
function PlayHighlight
    enter 0
    native 0
    call Wait
    native 1
    leave 0
    return 0
function Broken
    enter 0
    native 29
    leave 0
    return 0
string flyby "Flyby"
string nowhere "Nowhere"
function Raise
    enter 0
    pushs flyby
    pushs nowhere
    native 15
    leave 0
    return 0
)";

// A controller whose skip button is pressed when the test says so.
class FakePad : public cGlobalPad {
public:
    // Every query but the just-pressed one reports an idle, connected controller, so the skip
    // button is the only input the director can react to.
    bool IsConnected() override { return true; }
    bool IsPressed(int, bool) override { return false; }
    f32 GetPressure(int, bool) override { return 0.0f; }
    f32 GetPressureDerivative(int, bool) override { return 0.0f; }
    // Answers true on each call while mbSkip is set, not just once. A test that wants a single
    // press has to clear the flag after one Update().
    bool PlatJustPressed(int button, bool) override { return mbSkip && button == PAD_SKIP_PRESENTATION; }
    bool PlatJustReleased(int, bool) override { return false; }
    f32 GetButtonStateTime(int, bool) override { return 0.0f; }
    f32 AnalogLeftX() override { return 0.0f; }
    f32 AnalogLeftY() override { return 0.0f; }
    f32 AnalogRightX() override { return 0.0f; }
    f32 AnalogRightY() override { return 0.0f; }
    bool RumbleActive() override { return false; }
    void StartRumble(float, float, float) override {}
    void StopRumble() override {}
    bool mbSkip = false;
};

// The smallest thing a replay can record: one integer. The tests need footage of some length, not
// its content.
struct Step {
    s32 mStep = 0;
    template <typename Frame>
    void Replay(Frame& f)
    {
        Replayable<0>(f, mStep);
    }
};

// What the overlay services were told.
struct Overlays {
    std::vector<std::pair<s32, bool>> visible;
    std::vector<s32> numbers;
    // The service callbacks installed in SetUp() capture nothing, so they find the running
    // fixture's record through this pointer.
    static Overlays* s_pThis;
};
Overlays* Overlays::s_pThis = nullptr;

// Runs the director on kScript, assembled and written to the test disc for each test. Time reaches
// it by two routes: the dt given to Update() and MatchClock::mSimulationTime, which the tests move
// by hand. Results are read from the match state, the task manager's pending state, the collected
// event ids and the calls recorded in mOverlays.
class PresentationTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        zkTaskManager::Startup(GAMESTATE_PLAY);
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(128, 64);
        CreateGame();
        // With a 60 s match, a clock at 61 means overtime and one at 10 means normal time; the
        // celebration test relies on this.
        g_pGame->m_fGameDuration = 60.0f;
        mpP = Presentation::Instance();
        g_pEventManager->AddEventHandler(Presentation::EventHandler, mpP, 0xFFFFFFFFu);
        g_pEventManager->AddEventHandler(Collect, &mIds, 0xFFFFFFFFu);
        ByteCodeImage image;
        std::string error;
        ASSERT_TRUE(AssembleByteCode(kScript, image, error)) << error;
        // The script has to be on the disc before LoadScript(), which is called without a path and
        // reads it from there.
        mDisc.Write("art/presentation/presentation.byte_code", WriteByteCode(image));
        mpP->LoadScript();
        ReplayManager::Instance()->Initialize();
        mpP->Reset();
        ReplayChoreo::Instance()->FlushHighlights();
        // The global pad table points into this fixture until TearDown() puts the saved pointers
        // back; the fakes die with the fixture.
        for (int c = 0; c < 4; ++c) {
            mSavedPads[c] = cPadManager::m_aPads[c];
            cPadManager::m_aPads[c] = &mPads[c];
        }
        Overlays::s_pThis = &mOverlays;
        g_presentationServices.SetOverlayVisible = [](s32 scene, bool visible, bool) {
            Overlays::s_pThis->visible.emplace_back(scene, visible);
        };
        g_presentationServices.SetHighlightNumber = [](s32 n) { Overlays::s_pThis->numbers.push_back(n); };
        // Waits are measured from this value. It stands still unless a test adds to it, so a wait
        // ends only when the test wants it to, or by frame time.
        MatchClock::mSimulationTime = 100.0f;
    }
    void TearDown() override
    {
        // Stopping an overlay calls the visibility service, so this comes before
        // ResetPresentationServices() takes the recording callbacks away.
        mpP->StopOverlay();
        mpP->mLetterBoxEnabled = false;
        mpP->mDisplayLetterBox = 0.0f;
        mpP->mDelayAfterGreatSave = 0.0f;
        mpP->Reset();
        // A path with no script behind it leaves the shared director without this test's entries.
        mpP->LoadScript("no/such/script");
        ResetPresentationServices();
        for (int c = 0; c < 4; ++c)
            cPadManager::m_aPads[c] = mSavedPads[c];
        ReplayManager::Instance()->Uninitialize();
        RenderSnapshot::sNumExplodableVisibilityRecords = -1; // set by the flushes' grabs
        RenderSnapshot::sReplayNets = {};
        // The replay manager is shared as well; its two snapshot pointers go back to the first two
        // slots for the next test.
        ReplayManager::Instance()->mCurrent = &ReplayManager::Instance()->mSnapshots[0];
        ReplayManager::Instance()->mPrevious = &ReplayManager::Instance()->mSnapshots[1];
        DestroyGame();
        EventManager::Destroy();
        zkTaskManager::Shutdown();
        GraphicsFixture::TearDown();
    }
    static void Collect(Event* event, void* param)
    {
        static_cast<std::vector<u32>*>(param)->push_back(event->m_uEventID);
    }
    // Dispatches first, so events posted by the last Update() are counted too. The count runs from
    // the start of the test, or from the last mIds.clear().
    size_t Posted(u32 id)
    {
        g_pEventManager->DispatchEvents();
        return static_cast<size_t>(std::count(mIds.begin(), mIds.end(), id));
    }
    void Goal(u8 side = 0, u8 points = 1, u16 type = 0, cPlayer* scorer = nullptr, cPlayer* lastTouch = nullptr)
    {
        // The event is filled in after posting and before dispatch, which works because handlers
        // do not see it until DispatchEvents(). A null result means no event to fill.
        if (GoalScoredData* goal = PostGameEvent<GoalScoredData>(GE_GOAL_SCORED)) {
            goal->uTeamIndex = side;
            goal->uNumGoalsScored = points;
            goal->uGoalType = type;
            goal->pScorer = scorer;
            // The last toucher is stored under the scoring side only; the other side's entry is
            // not set here.
            goal->pLastTouch[side] = lastTouch;
        }
        g_pEventManager->DispatchEvents();
    }
    // One frame of the director.
    void Update(f32 dt)
    {
        gl_ViewReset();
        mpP->Update(dt);
    }
    // The 2 s wait of the running entry passes.
    void PassWait()
    {
        // 2.5 s on the simulation clock is more than the script's 2 s wait, while the frame itself
        // lasts only 0.02 s. Time-based parts such as overlays therefore hardly move.
        MatchClock::mSimulationTime += 2.5f;
        Update(0.02f);
    }
    static void SetState(u32 state)
    {
        // Both fields are written so that no state change is left pending. Pending() then differs
        // from the given state only if the director has asked for another one.
        zkTaskManager::m_pInstance->m_CurrState = state;
        zkTaskManager::m_pInstance->m_PendingState = state;
    }
    static Replay* Recording() { return ReplayManager::Instance()->mReplay; }
    static void Record(int steps)
    {
        // Each step lies 0.1 s after the last, so Record(50) adds 5 s of footage and Record(100)
        // adds 10 s.
        for (int i = 0; i < steps; ++i) {
            Step s{i};
            Recording()->Record(Recording()->EndTime() + 0.1f, s, 0);
        }
    }
    static u32 Pending() { return zkTaskManager::m_pInstance->m_PendingState; }
    // Returned as a string so that EXPECT_EQ compares the text and not an address. It reads "Idle"
    // when no entry is running.
    std::string Current() const { return mpP->mCurrentFunction; }

    GlTestDisc mDisc;
    Presentation* mpP = nullptr;
    std::vector<u32> mIds;
    FakePad mPads[4];
    cGlobalPad* mSavedPads[4] = {};
    Overlays mOverlays;
};

} // namespace

TEST_F(PresentationTest, AnEntryDuringAnotherWaitsInTheOneQueueSlotAndALaterOneReplacesIt)
{
    g_pGame->InitGameState(cGame::GS_PRE_GAME);
    mpP->Call("GameBegin", nullptr);
    EXPECT_EQ("GameBegin", Current());
    Goal();
    ASSERT_NE(nullptr, mpP->mQueuedFunction);
    // Which goal entry is chosen depends on random draws, so only the common prefix is checked:
    // rfind from position 0 finds a match at the start or nowhere.
    EXPECT_EQ(0, std::string(mpP->mQueuedFunction).rfind("Goal", 0)) << "the goal's entry waits";
    mpP->Call("PlayCupThrophy", "");
    EXPECT_STREQ("PlayCupThrophy", mpP->mQueuedFunction) << "a later request replaces it";
    EXPECT_EQ("GameBegin", Current());

    // The simulation clock has not moved since the call, so the first entry is still in its wait
    // and the queue is left alone.
    Update(0.02f);
    EXPECT_EQ("GameBegin", Current());
    PassWait();
    // Alone, GameBegin would end in a kick-off. With something in the queue slot, that step is
    // left out and the match stays in its pre-game state.
    EXPECT_EQ(cGame::GS_PRE_GAME, g_pGame->m_eGameState) << "the queued entry hands the match on";
    EXPECT_EQ(nullptr, mpP->mQueuedFunction);
    EXPECT_EQ("PlayCupThrophy", Current()) << "the queued entry starts as the first ends";
    // PlayCupThrophy has an empty body, so one frame is enough to finish it; its end posts the
    // event and leaves the director idle.
    Update(0.02f);
    EXPECT_EQ(1u, Posted(GE_PRESENTATION_ENDED));
    EXPECT_EQ("Idle", Current());
}

TEST_F(PresentationTest, TheEndOfEachEntryHandsTheMatchOn)
{
    const struct {
        const char* entry;
        // The match state before the entry and after its end. They are equal where the match is
        // already over and no kick-off may follow.
        cGame::eGameState before, after;
        // The task state the director must have asked for: play after an opening or a goal, the
        // menu after a closing entry.
        u32 state;
        // How many presentation-ended events the entry posts; only the two closing entries post
        // one.
        size_t ended;
    } cases[] = {
        {"GameBegin", cGame::GS_PRE_GAME, cGame::GS_KICKOFF, GAMESTATE_PLAY, 0},
        {"GoalJumbotron", cGame::GS_POST_GOAL, cGame::GS_KICKOFF, GAMESTATE_PLAY, 0},
        {"GoalSidekickCelebration", cGame::GS_END_GAME, cGame::GS_END_GAME, GAMESTATE_PLAY, 0},
        {"EndOfGame", cGame::GS_END_GAME, cGame::GS_END_GAME, GAMESTATE_INGAME_MENU, 1},
        {"PlayCupThrophy", cGame::GS_END_GAME, cGame::GS_END_GAME, GAMESTATE_INGAME_MENU, 1},
    };
    for (const auto& c : cases) {
        // Posted() counts over all of mIds, so without this the event from EndOfGame would be
        // counted again for PlayCupThrophy.
        mIds.clear();
        // Starting from the cut-scene state makes both expected outcomes, play and menu, visible
        // as a change made by the director.
        SetState(GAMESTATE_CUTSCENE);
        g_pGame->InitGameState(c.before);
        mpP->Call(c.entry, "");
        Update(0.02f);
        // The two closing entries have no wait and need no time; for them this is just one more
        // idle frame.
        PassWait();
        EXPECT_EQ(c.after, g_pGame->m_eGameState) << c.entry;
        EXPECT_EQ(c.state, Pending()) << c.entry;
        EXPECT_EQ(c.ended, Posted(GE_PRESENTATION_ENDED)) << c.entry;
        EXPECT_EQ("Idle", Current()) << c.entry;
    }
}

TEST_F(PresentationTest, WithoutPresentationEntriesEndAtOnceAndAGoalGoesStraightToKickOffUnlessItEndsTheMatch)
{
    Config::Global().Set("no_presentation", true);
    g_pGame->InitGameState(cGame::GS_PRE_GAME);
    // No Update() follows any request in this test: the hand-over has to happen inside Call() or
    // inside the handling of the goal.
    mpP->Call("GameBegin", "");
    EXPECT_EQ(cGame::GS_KICKOFF, g_pGame->m_eGameState);
    EXPECT_EQ("Idle", Current());
    g_pGame->InitGameState(cGame::GS_POST_GOAL);
    Goal();
    EXPECT_EQ(cGame::GS_KICKOFF, g_pGame->m_eGameState);
    EXPECT_EQ("Idle", Current());
    g_pGame->InitGameState(cGame::GS_END_GAME);
    Goal();
    EXPECT_EQ(cGame::GS_END_GAME, g_pGame->m_eGameState) << "a golden goal ends the match: no kick-off";
    mpP->Call("EndOfGame", "");
    EXPECT_EQ(1u, Posted(GE_PRESENTATION_ENDED));
    EXPECT_EQ(static_cast<u32>(GAMESTATE_INGAME_MENU), Pending());
}

TEST_F(PresentationTest, TheCelebrationIsHighForOvertimeATieBrokenOrLevelScoresAndOtherwiseDrawn)
{
    const struct {
        // The goal is worth one point, so 1-0 was 0-0 before it: a tie broken. 2-0 was 1-0 and 3-1
        // was 2-1, which leaves the filter to the draws unless it is overtime. 2-2 is level after
        // the goal.
        int own, other; // scores after the goal
        bool overtime;
        bool drawn;     // the filter comes from the draws
    } cases[] = {{1, 0, false, false}, {2, 0, false, true}, {3, 1, true, false}, {2, 2, false, false},
                 {3, 1, false, true}};
    // The generator's seed is global; it is put back at the end so that this test does not change
    // the draws of others.
    const u32 saved = zkDefaultSeed;
    for (u32 seed : {1u, 7u, 12345u, 99u}) {
        for (const auto& c : cases) {
            // Ends the entry left running by the previous case. Otherwise the new goal would only
            // be put in the queue slot and Current() would still show the old entry.
            mpP->Reset();
            g_pGame->InitGameState(cGame::GS_POST_GOAL);
            g_pTeams[0]->m_nScore = c.own;
            g_pTeams[1]->m_nScore = c.other;
            g_pGame->m_pGameClock->m_fTimer = c.overtime ? 61.0f : 10.0f;
            zkDefaultSeed = seed;
            // The test makes the same draws on its own copy of the seed, in the order expected of
            // the director, and so predicts both the entry and the seed left behind.
            u32 copy = seed;
            std::string filter = "high";
            std::string entry = "GoalCaptainCelebration";
            // The first draw is made only when the score does not settle the filter: below 80
            // gives "low". For a settled case such as 1-0 in normal time no random number is used.
            if (c.drawn && zkRandom(100, &copy) < 80)
                filter = "low";
            // Only a low filter leads to the second draw, where a value below 20 swaps the
            // captain's celebration for the jumbotron.
            if (filter == "low" && zkRandom(100, &copy) < 20) {
                entry = "GoalJumbotron";
                // This result does not show in Current(), but the draw still has to be made here
                // because it moves the seed compared below.
                if (zkRandom(100, &copy) < 50)
                    filter = "high";
            }
            // No scorer is given, so the director makes no draw for a sidekick's celebration; that
            // choice has its own test with real players.
            Goal(0, 1);
            EXPECT_EQ(entry, Current()) << seed << " " << c.own << "-" << c.other;
            // Equal seeds show that the director used exactly as many draws as the copy did; an
            // extra or missing one would shift every later random choice.
            EXPECT_EQ(copy, zkDefaultSeed) << "the draws in their order, no more";
        }
    }
    zkDefaultSeed = saved;
}

TEST_F(PresentationTest, ASkipOutsideASectionOnlyLatchesAndTakesEffectWhenTheNextOpens)
{
    SetState(GAMESTATE_CUTSCENE);
    g_pGame->InitGameState(cGame::GS_POST_GOAL);
    mpP->Call("GoalCaptainCelebration", "");
    Update(0.02f);
    // Pressed for a single frame during the first wait, before the entry has opened its skippable
    // section. The request must outlast the release of the button.
    mPads[1].mbSkip = true;
    Update(0.02f);
    mPads[1].mbSkip = false;
    EXPECT_TRUE(mpP->mSkipPressed);
    EXPECT_FALSE(mpP->mByPassing);
    EXPECT_EQ(0u, Posted(GE_PRESENTATION_SKIPPED));

    // The clock passes the first wait and the script goes on to open its section, where the
    // remembered press turns into a bypass and posts the skipped event once.
    PassWait(); // the section opens
    EXPECT_TRUE(mpP->mByPassing);
    EXPECT_EQ(1u, Posted(GE_PRESENTATION_SKIPPED));
    // The second wait would need another 2 s of simulation time, yet the clock does not move here.
    // Reaching "Idle" is therefore due to the bypass alone.
    Update(0.02f);
    EXPECT_EQ("Idle", Current()) << "the section's wait is passed over";
    // This flag still tells that the entry was skipped after the entry itself is over.
    EXPECT_TRUE(mpP->mByPassWasSkipped);
}

TEST_F(PresentationTest, OnlyAControllerWithTheRightSkipsExceptInTheHighlights)
{
    // Skip presses are taken in the replay and cut-scene states, so the test has to be in one of
    // them for the rights to matter.
    SetState(GAMESTATE_REPLAY_PRESENTATION);
    for (bool& allowed : mpP->mIsAllowedToSkip)
        allowed = false;
    mpP->mIsAllowedToSkip[3] = true;
    // This entry opens no skippable section, so an accepted press shows in mSkipPressed and goes
    // no further.
    mpP->Call("GoalSidekickCelebration", "");
    mPads[0].mbSkip = true;
    Update(0.02f);
    EXPECT_FALSE(mpP->mSkipPressed) << "controller 0 has no right";
    mPads[0].mbSkip = false;
    mPads[3].mbSkip = true;
    Update(0.02f);
    EXPECT_TRUE(mpP->mSkipPressed);
    // Controller 3 still holds its button here. The latch is cleared all the same, because the
    // play state accepts no skips.
    SetState(GAMESTATE_PLAY);
    Update(0.02f);
    EXPECT_FALSE(mpP->mSkipPressed) << "cleared outside the replay and cut-scene states";
    mPads[3].mbSkip = false;

    mpP->Reset();
    for (bool& allowed : mpP->mIsAllowedToSkip)
        allowed = false;
    SetState(GAMESTATE_REPLAY_PRESENTATION);
    // No controller has the right now, so a press by controller 0 can count only through the
    // exception for the highlights. The entry opens its section first thing, which makes the press
    // a bypass at once.
    mpP->Call("PlayHighlight", "");
    Update(0.02f);
    mPads[0].mbSkip = true;
    Update(0.02f);
    EXPECT_TRUE(mpP->mByPassing) << "any controller skips the highlights";
}

TEST_F(PresentationTest, TheHighlightReelLoopsUntilSkipped)
{
    SetState(GAMESTATE_REPLAY_PRESENTATION);
    g_pGame->InitGameState(cGame::GS_END_GAME);
    mpP->Call("PlayHighlight", "");
    Update(0.02f);
    // The reel's wait is over and nobody has skipped, so the entry begins anew instead of ending;
    // that is why no end event may have been posted.
    PassWait();
    EXPECT_EQ("PlayHighlight", Current()) << "the reel starts again";
    EXPECT_EQ(0u, Posted(GE_PRESENTATION_ENDED));

    mPads[2].mbSkip = true;
    Update(0.02f);
    mPads[2].mbSkip = false;
    // The press is taken in the frame before; by this one the reel has ended for good, with the
    // same hand-over as the closing entries: one event and the menu.
    Update(0.02f);
    EXPECT_EQ("Idle", Current());
    EXPECT_EQ(1u, Posted(GE_PRESENTATION_ENDED));
    EXPECT_EQ(static_cast<u32>(GAMESTATE_INGAME_MENU), Pending());
}

TEST_F(PresentationTest, WhilePausedTheScriptStopsButTheLetterBoxAndOverlaysRun)
{
    g_pGame->InitGameState(cGame::GS_POST_GOAL);
    mpP->Call("GoalSidekickCelebration", "");
    Update(0.02f);
    // Its 0.1 s delay is shorter than the paused frame of 0.2 s, so the overlay has to appear
    // during the pause.
    mpP->StartOverlay("goal", 0.1f, 1.0f);
    mpP->mLetterBoxEnabled = true;
    ScreenTransitionManager* wipes = ScreenTransitionManager::CreateInstance();
    const char fade[] = "colourblend pause_fade 1 0 0 0 0 0 0 0 1\n";
    // The length leaves out the terminating zero of the array.
    wipes->AddTransitions(fade, sizeof(fade) - 1);
    Wiper::Instance()->DoWipe("pause_fade");
    ASSERT_TRUE(Wiper::Instance()->WipeInProgress());
    SetState(GAMESTATE_INGAME_MENU);
    // Moves the clock past the entry's 2 s wait. Were the script running, the entry would end in
    // the next frame, so the pause alone keeps it.
    MatchClock::mSimulationTime += 2.5f;
    Update(0.2f);
    EXPECT_EQ("GoalSidekickCelebration", Current()) << "the script does not run";
    EXPECT_EQ(0.0f, wipes->m_fCurrentTime) << "the wipe stands still";
    // One letterbox step of 0.05, for one paused frame.
    EXPECT_FLOAT_EQ(0.05f, mpP->mDisplayLetterBox);
    EXPECT_TRUE(mpP->mOverlayDisplayed);
    SetState(GAMESTATE_CUTSCENE);
    Update(0.2f);
    EXPECT_FLOAT_EQ(0.2f, wipes->m_fCurrentTime) << "and goes on after the pause";
    wipes->CancelAllTransitions();
    // The flag is static and would outlast this test; it is cleared together with the cancelled
    // wipe.
    Wiper::sCallback.mTransitionActive = false;
    SetState(GAMESTATE_INGAME_MENU);

    // The post-game menu is not a pause.
    g_presentationServices.IsGameOver = [] { return true; };
    // The task state is the same in-game menu as in the paused part; the answer of IsGameOver is
    // what tells the two menus apart.
    Update(0.02f);
    EXPECT_EQ("Idle", Current());
}

TEST_F(PresentationTest, TheLetterBoxMovesAFixedStepAFrameWithinItsRange)
{
    mpP->mLetterBoxEnabled = true;
    const f32 steps[] = {0.05f, 0.10f, 0.15f};
    for (f32 expected : steps) {
        Update(0.5f); // the step does not depend on the frame time
        // The value is a running sum of floats, hence a tolerance and not an exact comparison.
        EXPECT_NEAR(expected, mpP->mDisplayLetterBox, 1e-5f);
    }
    // From 0.15, 17 steps of 0.05 reach 1.0; the other 13 check that it stops there. On the way
    // down 20 of the 30 steps are needed, and the rest check the stop at 0.
    for (int i = 0; i < 30; ++i)
        Update(0.02f);
    EXPECT_FLOAT_EQ(1.0f, mpP->mDisplayLetterBox);
    mpP->mLetterBoxEnabled = false;
    for (int i = 0; i < 30; ++i)
        Update(0.02f);
    EXPECT_FLOAT_EQ(0.0f, mpP->mDisplayLetterBox);
}

TEST_F(PresentationTest, AnOverlayShowsAfterItsDelayForItsLengthAndForeverAtMinusFifteen)
{
    // Delay 0.5 s, length 1.0 s. Nothing is shown at 0.4 s, and the frame reaching 0.6 s shows it.
    // It is still up 0.9 s after that frame and is hidden at 1.1 s.
    mpP->StartOverlay("goal", 0.5f, 1.0f);
    Update(0.4f);
    EXPECT_TRUE(mOverlays.visible.empty());
    Update(0.2f);
    ASSERT_EQ(1u, mOverlays.visible.size());
    EXPECT_EQ(std::make_pair(kOverlayGoal, true), mOverlays.visible[0]);
    Update(0.9f);
    // The service hears only of changes: a frame in which the overlay simply stays up adds no
    // further call.
    EXPECT_EQ(1u, mOverlays.visible.size());
    Update(0.2f);
    ASSERT_EQ(2u, mOverlays.visible.size());
    EXPECT_FALSE(mOverlays.visible[1].second);
    EXPECT_EQ(Presentation::kNoOverlay, mpP->mOverlayToDisplay);

    // This length switches the time limit off; the loop runs 50 s, far beyond any normal length,
    // and the overlay must still be up.
    mpP->StartOverlay("end", 0.0f, Presentation::kOverlayUntilStopped);
    for (int i = 0; i < 100; ++i)
        Update(0.5f);
    EXPECT_TRUE(mpP->mOverlayDisplayed) << "until stopped";
    // Hides it at once: the call to the service is checked without another Update().
    mpP->StopOverlay();
    EXPECT_FALSE(mOverlays.visible.back().second);

    mpP->StartOverlay("scoreboard", 0.0f, 1.0f);
    EXPECT_EQ(Presentation::kNoOverlay, mpP->mOverlayToDisplay) << "an unknown name schedules nothing";
}

TEST_F(PresentationTest, TheHighlightOverlayCountsDown)
{
    // Each round adds 5 s of footage and locks the last part as a goal highlight, giving three
    // reels to number.
    for (int reel = 0; reel < 3; ++reel) {
        Record(50);
        Recording()->LockReel(2.0f, HIGHLIGHT_QUALITY_GOAL);
    }
    ASSERT_EQ(3, ReplayChoreo::Instance()->NumHighlights());
    for (int index = 0; index < 3; ++index) {
        // The number sent is how many highlights follow this one. With three of them, index 0
        // gives 2, index 1 gives 1 and index 2 gives 0. StartOverlay() sends it itself, before the
        // delay has passed.
        ReplayChoreo::Instance()->mHighlightIndex = index;
        mpP->StartOverlay("highlight", 0.5f, 30.0f);
    }
    EXPECT_EQ((std::vector<s32>{2, 1, 0}), mOverlays.numbers);
    // The choreographer is shared between tests, so its index goes back to the first highlight.
    ReplayChoreo::Instance()->mHighlightIndex = 0;
}

TEST_F(PresentationTest, ASaveBecomesAHighlightASecondLaterButNotAShootToScoreSave)
{
    // A highlight needs footage to cut from; 10 s are there before the first save.
    Record(100);
    const struct {
        bool sts;
        // The order of the cases matters: highlights are not flushed between them, so the case
        // that adds none has to come first for the check at 0.9 s to hold in both.
        int highlights;
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        if (GoalieSaveData* save = PostGameEvent<GoalieSaveData>(GE_GOALIE_SAVE))
            save->SetSave(c.sts, 1);
        g_pEventManager->DispatchEvents();
        // 0.9 s is still inside the one-second delay, so no highlight yet; the next 0.2 s makes
        // 1.1 s and decides the case.
        Update(0.9f);
        EXPECT_EQ(0, ReplayChoreo::Instance()->NumHighlights());
        Update(0.2f);
        EXPECT_EQ(c.highlights, ReplayChoreo::Instance()->NumHighlights()) << c.sts;
    }
}

TEST_F(PresentationTest, AMissingEntryOrABadNativeEndsTheEntryAndTheMatchGoesOn)
{
    // Catches the error messages, which are checked together at the end.
    zkCapturePrints prints;
    g_pGame->InitGameState(cGame::GS_POST_GOAL);
    // Broken calls native 29, which the script machine cannot carry out. The fault ends the entry,
    // and the director returns to idle instead of staying stuck in it.
    mpP->Call("Broken", "");
    Update(0.02f);
    EXPECT_EQ("Idle", Current());
    // From here on no entry can be found. The end of GoalJumbotron must still be handled by its
    // name, or the match would wait in the post-goal state for good.
    mpP->LoadScript("no/such/script");
    mpP->Call("GoalJumbotron", "");
    Update(0.02f);
    EXPECT_EQ("Idle", Current());
    EXPECT_EQ(cGame::GS_KICKOFF, g_pGame->m_eGameState);
    const std::string text = prints.Take();
    EXPECT_NE(std::string::npos, text.find("Error: script fault"));
    EXPECT_NE(std::string::npos, text.find("Error: the presentation has no entry \"GoalJumbotron\""));
}

TEST_F(PresentationTest, ANewGameDropsTheLastGamesQueuedEntryAndPendingSave)
{
    // Footage is present, so the missing highlight below can only come from the dropped save, not
    // from an empty replay.
    Record(100);
    mpP->Call("GameBegin", "");
    // GameBegin is still running, so this request goes to the queue slot. Together with the save
    // below, it gives Reset() two things left over from the old game to drop.
    mpP->Call("EndOfGame", "");
    ASSERT_STREQ("EndOfGame", mpP->mQueuedFunction);
    if (GoalieSaveData* save = PostGameEvent<GoalieSaveData>(GE_GOALIE_SAVE))
        save->SetSave(false, 1);
    g_pEventManager->DispatchEvents();

    mpP->Reset();
    EXPECT_EQ(nullptr, mpP->mQueuedFunction);
    // Longer than the save's one-second delay: a save still pending would have become a highlight
    // by now.
    Update(1.5f);
    EXPECT_EQ(0, ReplayChoreo::Instance()->NumHighlights()) << "the last game's save is not kept in this one";
    EXPECT_EQ("Idle", Current());
}

// Four characters of the match for the goal's choices: each side's captain and a sidekick, with the controllers
// the test gives them (null: the computer plays it).
class PresentationPlayersTest : public PresentationTest {
protected:
    void SetUp() override
    {
        PresentationTest::SetUp();
        const eCharacterClass classes[] = {ZIBBO, PUFFET, BRUMM, HOBBLE};
        // Places 0 and 1 of the character table are taken by the home side and 4 and 5 by the away
        // side. The team index i / 2 matches: players 0 and 1 get team 0, players 2 and 3 team 1.
        const int slots[] = {0, 1, 4, 5};
        for (int i = 0; i < 4; ++i) {
            mPlayers[i].m_eCharacterClass = classes[i];
            mPlayers[i].m_pTeam = g_pTeams[i / 2];
            g_pCharacters[slots[i]] = &mPlayers[i];
        }
    }
    void TearDown() override
    {
        // The table points at members of this fixture, which the game does not own, so it is
        // emptied before the base class destroys the game.
        for (cCharacter*& c : g_pCharacters)
            c = nullptr;
        PresentationTest::TearDown();
    }
    // A negative pad takes the controller away, leaving the player to the computer.
    void Control(int player, int pad) { mPlayers[player].m_pController = pad < 0 ? nullptr : &AIPadManager::mAIPads[pad]; }
    cPlayer& HomeCaptain() { return mPlayers[0]; }
    cPlayer& HomeSidekick() { return mPlayers[1]; }
    cPlayer& AwayCaptain() { return mPlayers[2]; }
    cPlayer& AwaySidekick() { return mPlayers[3]; }

    cPlayer mPlayers[4];
};

TEST_F(PresentationPlayersTest, TheCelebratedPlayerIsTheScorerOrForAnOwnGoalTheScoringSidesLastToucher)
{
    const struct {
        // 0 is an ordinary goal and 5 an own goal. For 5 the scorer belongs to the away side
        // although the home side gets the point, so the last toucher is celebrated instead.
        u16 type;
        cPlayer* scorer;
        cPlayer* lastTouch; // the home side's (the scoring side's) last toucher
        bool sidekickDraw;  // the 80 in 100 draw for a sidekick's celebration is made
    } cases[] = {
        {0, &HomeCaptain(), &HomeSidekick(), false},
        {0, &HomeSidekick(), &HomeCaptain(), true},
        {5, &AwaySidekick(), &HomeCaptain(), false}, // the sidekick put it in his own net: the captain touched last
        {5, &AwayCaptain(), &HomeSidekick(), true},
    };
    const u32 saved = zkDefaultSeed;
    for (u32 seed : {1u, 4u, 99u, 12345u}) {
        for (const auto& c : cases) {
            // With no entry running, the goal's entry starts at once and can be read from
            // Current().
            mpP->Reset();
            g_pGame->InitGameState(cGame::GS_POST_GOAL);
            g_pTeams[0]->m_nScore = 1; // a tie broken: "high", no draw for the filter
            g_pTeams[1]->m_nScore = 0;
            zkDefaultSeed = seed;
            u32 copy = seed;
            // The draw is made only when the celebrated player is a sidekick: the && skips
            // zkRandom for a captain and leaves the copy of the seed alone. A draw of 80 or more
            // falls back to the captain's celebration.
            const bool sidekick = c.sidekickDraw && zkRandom(100, &copy) < 80;
            Goal(0, 1, c.type, c.scorer, c.lastTouch);
            EXPECT_EQ(sidekick ? "GoalSidekickCelebration" : "GoalCaptainCelebration", Current())
                << seed << " type " << c.type;
            // Also shows that no draw was made for a captain: the seed must then be unchanged.
            EXPECT_EQ(copy, zkDefaultSeed) << seed << " type " << c.type;
        }
    }
    zkDefaultSeed = saved;
}

TEST_F(PresentationPlayersTest, SkipRightsGoToTheControllersOfTheScoringSideOrToAllWhenNonePlaysForIt)
{
    Control(0, 1); // the home captain on controller 1
    Control(3, 2); // the away sidekick on controller 2
    const struct {
        u8 side;
        // The rights before are the opposite of the expected ones for the two controllers in play.
        // For side 0, controller 1 gains the right and controller 2 loses it, while 0 stays
        // without and 3 stays with it.
        bool before[4], after[4];
    } cases[] = {
        // Controllers 0 and 3 control nobody and keep their rights.
        {0, {false, false, true, true}, {false, true, false, true}},
        {1, {true, true, false, false}, {true, false, true, false}},
    };
    for (const auto& c : cases) {
        mpP->Reset();
        g_pGame->InitGameState(cGame::GS_POST_GOAL);
        // Set after Reset() and before the goal, since it is the goal's handling that changes the
        // rights.
        std::copy(std::begin(c.before), std::end(c.before), mpP->mIsAllowedToSkip);
        Goal(c.side);
        for (int pad = 0; pad < 4; ++pad)
            EXPECT_EQ(c.after[pad], mpP->mIsAllowedToSkip[pad]) << "side " << int(c.side) << ", controller " << pad;
    }

    // Nobody plays for the away side: every controller may skip its goal.
    Control(3, -1);
    mpP->Reset();
    g_pGame->InitGameState(cGame::GS_POST_GOAL);
    // All rights start off, so each one found on afterwards was granted by this goal, including
    // that of controller 1, who plays for the other side.
    for (bool& allowed : mpP->mIsAllowedToSkip)
        allowed = false;
    Goal(1);
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_TRUE(mpP->mIsAllowedToSkip[pad]) << pad;
}

TEST_F(PresentationTest, AGoalStartsTheStadiumsGoalEffectsWithOrWithoutPresentation)
{
    fxParticleStartup(1536);
    EmissionManager::Startup(GLV_Particles);
    // Only these two groups exist; a helper naming another group has nothing to start.
    fxDefineGroup("confetti", 30.0f);
    fxDefineGroup("smoke", 30.0f);
    WldFile file;
    WldHelper confetti{"fx_goal_confetti_01", 0, false, kWldIdentity};
    confetti.mMatrix[12] = 4.0f;
    confetti.mMatrix[13] = -2.0f;
    WldHelper smoke{"Level/fx_goal_smoke", 0, true, kWldIdentity};
    WldHelper unknown{"fx_goal_nothing_01", 0, false, kWldIdentity};
    WldHelper corner{"CornerFlag", 0, false, kWldIdentity};
    // Four helpers, two effects: a leading "Level/" and a trailing "_01" do not keep a helper from
    // finding its group. "nothing" has no group, and CornerFlag lacks the goal-effect prefix.
    file.mHelpers = {confetti, smoke, unknown, corner};
    const std::vector<u8> bytes = WriteWorldFile(file);
    u8* block = static_cast<u8*>(zkMalloc(bytes.size(), 32, false));
    std::memcpy(block, bytes.data(), bytes.size());
    World world;
    ASSERT_TRUE(world.LoadObjectDataFromMemory(block, static_cast<u32>(bytes.size()), "goal_fx.wld"));
    // The world is used after this, so loading must leave it with no pointer into the block.
    zkFree(block);
    // The global pointer refers to a local world and has to be cleared before the test returns.
    WorldManager::s_World = &world;

    // Walks the manager's list from its head and returns the running effects in list order.
    const auto effects = [] {
        std::vector<const EmissionController*> out;
        for (const efBaseNode* n = EmissionManager::GetContainer().GetHead(); n != nullptr; n = n->NextNode)
            out.push_back(static_cast<const EmissionController*>(n));
        return out;
    };
    for (bool presented : {true, false}) {
        // Clears the effects of the previous round; otherwise the second round would count four
        // instead of two.
        EmissionManager::Destroy(EmissionController::kProtected, nullptr);
        Config::Global().Set("no_presentation", !presented);
        mpP->Reset();
        g_pGame->InitGameState(cGame::GS_POST_GOAL);
        Goal(0);
        const std::vector<const EmissionController*> started = effects();
        ASSERT_EQ(2u, started.size()) << "one per helper whose group exists";
        EXPECT_TRUE(EmissionManager::IsPlaying(0xDEADBEEFu, fxGetGroup("confetti")));
        EXPECT_TRUE(EmissionManager::IsPlaying(0xDEADBEEFu, fxGetGroup("smoke")));
        // The list order is not relied on: it is enough that one of the effects stands at (4, -2),
        // the position put in the confetti helper's matrix.
        bool atHelper = false;
        for (const EmissionController* c : started)
            atHelper = atHelper || (c->GetPosition().x == 4.0f && c->GetPosition().y == -2.0f);
        EXPECT_TRUE(atHelper) << "the confetti start at their helper";
        // The effects are the same in both rounds and only what follows differs: a goal entry
        // runs, or the match goes straight on.
        if (presented)
            EXPECT_EQ(0, Current().rfind("Goal", 0)) << Current();
        else
            EXPECT_EQ(cGame::GS_KICKOFF, g_pGame->m_eGameState) << "straight to the kick-off";
    }
    Config::Global().Set("no_presentation", false);
    WorldManager::s_World = nullptr;
    fxClearGroups();
    fxParticleShutdown();
}

TEST_F(PresentationTest, ItsCutSceneEventNamesItsTextsAsTheTriggerScriptsStringsDo)
{
    // The trigger script holds "Flyby" and "Goal" but neither "Nowhere" nor "Fly".
    ByteCodeImage triggers;
    std::string error;
    // The cut-scene player resolves texts against this second script, not against the director's
    // own, so what it holds decides which names can be found.
    ASSERT_TRUE(AssembleByteCode("string a \"Flyby\"\nstring b \"Goal\"\nfunction all_x\n    enter 0\n    leave 0\n"
                                 "    return 0\n",
                                 triggers, error))
        << error;
    const std::vector<u8> image = WriteByteCode(triggers);
    NisPlayer* nis = NisPlayer::Instance();
    ASSERT_TRUE(nis->LoadByteCode(image.data(), static_cast<u32>(image.size())));
    struct Seen {
        // The texts as the cut-scene player resolves them, next to the raw number of the second
        // one, which tells "not found" apart from an empty text.
        std::string type, param;
        u32 rawParam = 0;
        int count = 0;
    } seen;
    g_pEventManager->AddEventHandler(
        [](Event* event, void* param) {
            Seen* s = static_cast<Seen*>(param);
            if (event->m_uEventID != GE_NIS)
                return;
            if (const NISData* d = GetGameEventData<NISData>(event)) {
                // Resolved inside the handler, while the trigger script is still loaded; it is
                // unloaded before the checks below.
                s->type = NisPlayer::Instance()->TriggerText(d->Type);
                s->param = NisPlayer::Instance()->TriggerText(d->Param);
                s->rawParam = d->Param;
                ++s->count;
            }
        },
        &seen, 0xFFFFFFFFu);
    // Raise has no wait, so Call() alone gets as far as posting the event; one dispatch delivers
    // it without an Update().
    mpP->Call("Raise", "");
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(NisPlayer::kNoText, nis->FindTriggerText("Fly")) << "a whole text, not the start of one";
    nis->LoadByteCode(nullptr, 0); // the image goes with this test
    EXPECT_EQ(1, seen.count);
    EXPECT_EQ("Flyby", seen.type);
    // "Nowhere" is not in the trigger script, so the event carries the no-text value, which reads
    // back as an empty string.
    EXPECT_EQ(NisPlayer::kNoText, seen.rawParam);
    EXPECT_EQ("", seen.param);
}

TEST_F(PresentationTest, TheWaitForTheCharactersDirectionEndsWhenTheMatchClockStandsStill)
{
    // In the cut-scene state the simulation's clock does not run and no fielder changes its desire: the wait ends
    // after 2 s of the director's frames.
    SetState(GAMESTATE_CUTSCENE);
    g_pGame->InitGameState(cGame::GS_POST_GOAL);
    mpP->Call("GoalJumbotron", "");
    // The simulation clock is left alone, so only frame time can end the wait: 95 frames of 0.02 s
    // make 1.9 s, and the next ten bring it to 2.1 s, past the 2 s limit.
    for (int i = 0; i < 95; ++i)
        Update(0.02f);
    EXPECT_EQ("GoalJumbotron", Current()) << "1.9 s: still waiting";
    for (int i = 0; i < 10; ++i)
        Update(0.02f);
    EXPECT_EQ("Idle", Current());
    EXPECT_EQ(cGame::GS_KICKOFF, g_pGame->m_eGameState);
}
