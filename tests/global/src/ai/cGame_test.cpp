// The match object: the end of regulation time, state changes, the thought budget, the villain timer, the goal
// check and its attribution, the clock events and the training match's length, on a match with its two teams,
// the stand-in players and the ball's body in the real physics world.
#include "global/src/ai/cGame.h"

#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchDbServices.h"
#include "tests/TestHelpers.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/ai/FakeSceneEffects.h"
#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchView.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/audio/SoundIDs.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/ai/MatchPresentation.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr u32 kPlayState = 0x2;

// Gives each test a fresh match with a fixed random seed and a 60 s duration. Tests write the
// match's fields directly, step it with MatchStep or Frame, and read the result from the match,
// the collected events or the call trace. Posted events reach their handlers, and mGoals, at
// Dispatch, so a test that checks an event has to dispatch first.
class cGameTest : public BallTestWorld {
protected:
    // The order matters. The config, task manager, database singletons and services are in place
    // before CreateGame, and the base's SetUp runs in the middle, after the match exists and
    // before the characters are made. The presentation, view and scene effects are reset last, so
    // that nothing done during creation lingers in them.
    void SetUp() override
    {
        Config::Global().Clear();
        zkTaskManager::Startup(kPlayState);
        GameInfoManager::CreateInstance();
        StatsTracker::CreateInstance();
        InstallMatchDbServices();
        // A fixed seed makes random draws repeat from run to run, which keeps the tests that
        // involve chance, such as the villain's time window, reproducible.
        zkSetRandomSeed(1, &zkDefaultSeed);
        CreateGame();
        BallTestWorld::SetUp();
        CreateCharacters();
        // Registers the match's event handler, so that events a test posts, such as the clock
        // events and GE_KICKOFF_READY, act on the match when they are dispatched.
        g_pEventManager->AddEventHandler(AIEventHandler, nullptr, 0x1);
        mpGame = g_pGame;
        // The tests below count on 60 s: a clock set to 60.0 has no regulation time left, and one
        // set to 61.5 has -1.5 s.
        mpGame->m_fGameDuration = 60.0f;
        ResetMatchPresentation();
        ResetMatchView();
        FakeSceneEffects::Install();
    }
    // Undoes SetUp roughly backwards: the characters go before the match, the match before the
    // base's world, and the singletons last. Clearing the config also drops keys a test has set,
    // such as vorgath_repeat.
    void TearDown() override
    {
        ResetMatchScene();
        DestroyCharacters();
        DestroyGame();
        BallTestWorld::TearDown();
        ResetDbServices();
        StatsTracker::DestroyInstance();
        GameInfoManager::DestroyInstance();
        zkTaskManager::Shutdown();
        Config::Global().Clear();
    }

    // Steps the match without ClockManager, so a test can write m_fTimer and examine the match at
    // exactly that time. The villain timer still runs down under these steps.
    void MatchStep() { mpGame->PreUpdate(kStep), mpGame->Update(kStep); }
    // One frame of the clocks and one step of the match.
    void Frame()
    {
        // The clocks move first, so the match step already sees the new time.
        ClockManager::Update(kStep);
        MatchStep();
    }
    cPlayer* Player(int side, int i) const { return g_pTeams[side]->GetPlayer(i); }
    // The ball lies in the positive-x goal (the away team's), so the home team scores.
    void BallInAwayNet()
    {
        // The sign of x decides who scores: positive is a goal for team 0, while the overtime test
        // uses -21 for team 1. The net flag is written by hand, so no physics step has to carry
        // the ball in.
        g_pBall->m_v3Position.Set(21.0f, 0.0f, 0.5f);
        mpBody->mbIsInsideNet = true;
    }
    // Writes the scores directly, with no goal event, change of state or attribution.
    void Score(int home, int away)
    {
        g_pTeams[0]->m_nScore = home;
        g_pTeams[1]->m_nScore = away;
    }

    cGame* mpGame = nullptr;
    // An alias for the base's list, not a copy. Goals appear in it after Dispatch, and clearing it
    // clears the base's list as well.
    std::vector<GoalScoredData>& mGoals = mEvents.mGoals;
};

} // namespace

// Puts the clock at the very end of regulation and varies only the shot timer. While it runs the
// match stays in play; once it is zero, the 0-0 score sends the match to overtime.
TEST_F(cGameTest, AShotInFlightHoldsTheEndOfRegulationThenLevelScoresGoToOvertime)
{
    mpGame->ChangeGameState(cGame::GS_GAMEPLAY);
    mpGame->m_pGameClock->m_fTimer = 60.0f;
    // One second is far longer than the single 0.02 s step that follows, so the shot is still in
    // flight when the match looks at its clock.
    g_pBall->m_tShotTimer.SetSeconds(1.0f);
    MatchStep();
    EXPECT_EQ(cGame::GS_GAMEPLAY, mpGame->m_eGameState);

    g_pBall->m_tShotTimer.SetSeconds(0.0f);
    MatchStep();
    EXPECT_EQ(cGame::GS_OVERTIME, mpGame->m_eGameState);
    EXPECT_TRUE(StatsTracker::Instance()->mIsOvertime);
    // Golden goal: the clock runs on past the duration.
    Frame();
    // Frame is used here because MatchStep alone would leave ClockManager, and with it the game
    // clock, where it was.
    EXPECT_GT(mpGame->GetGameTime(), 60.0f);
    EXPECT_EQ(cGame::GS_OVERTIME, mpGame->m_eGameState);
    EXPECT_FALSE(StatsTracker::Instance()->mHasGameEnded);
}

TEST_F(cGameTest, DifferingScoresEndTheMatchAndTheClosingPresentationFollows)
{
    ScopedCallTrace trace;
    mpGame->ChangeGameState(cGame::GS_GAMEPLAY);
    mpGame->m_pGameClock->m_fTimer = 60.0f;
    // The scores differ at the final second, so the next step ends the match without overtime.
    // Side 1 wins, which is why index 1 is checked below.
    Score(0, 2);
    MatchStep();
    EXPECT_EQ(cGame::GS_END_GAME, mpGame->m_eGameState);
    EXPECT_EQ(CLOCK_OFF, mpGame->m_pGameClock->m_clockState);
    EXPECT_EQ(1, StatsTracker::Instance()->mNumGamesWon[1]);

    // 1.4 s of the post-game clock (70 frames), and the closing presentation once, for the away side's win.
    int framesToPresentation = 0;
    // The loop runs 30 frames past the expected 70, so that a second presentation would show up in
    // the count below.
    for (int frame = 1; frame <= 100; ++frame) {
        Frame();
        // Zero means not seen yet, so only the first frame with the call is kept. Frames are
        // counted from 1 to keep zero free for this.
        if (framesToPresentation == 0 && zkCallTrace::CountOf("MatchPresentation::EndOfGame") > 0)
            framesToPresentation = frame;
    }
    // 1.4 s at 0.02 s a frame is 70 frames; one frame of slack covers rounding in the summed time.
    EXPECT_NEAR(70, framesToPresentation, 1);
    EXPECT_EQ(1u, zkCallTrace::CountOf("MatchPresentation::EndOfGame"));
    EXPECT_EQ(1.0f, zkCallTrace::Get(zkCallTrace::Find("MatchPresentation::EndOfGame")).mfValue) << "the winner";
    EXPECT_EQ(1, StatsTracker::Instance()->mNumGamesWon[1]) << "the winner is told once";
}

// The post-reset clock serves as the witness: it is run to 1 s, must keep that value through
// ChangeGameState to the current state, and must return to 0 when InitGameState enters the state
// again.
TEST_F(cGameTest, ChangingToTheSameStateDoesNothingButInitRepeatsTheEntry)
{
    mpGame->InitGameState(cGame::GS_KICKOFF);
    ClockManager::Update(1.0f);
    ASSERT_NEAR(1.0f, mpGame->m_pPostResetClock->m_fTimer, 1e-6f);
    // The first entry has posted events of its own. They are delivered and forgotten here, so the
    // count at the end covers only the two later calls.
    Dispatch();
    mEvents.mIds.clear();
    mpGame->ChangeGameState(cGame::GS_KICKOFF);
    EXPECT_NEAR(1.0f, mpGame->m_pPostResetClock->m_fTimer, 1e-6f);
    mpGame->InitGameState(cGame::GS_KICKOFF);
    EXPECT_EQ(0.0f, mpGame->m_pPostResetClock->m_fTimer);
    Dispatch();
    // A count of one shows both halves: the repeated ChangeGameState posted nothing and
    // InitGameState posted the event once.
    EXPECT_EQ(1u, mEvents.Count(GE_KICKOFF_RESET_DONE));
}

TEST_F(cGameTest, EachStepLeavesTheScriptGlobalsClearAndTheQuestionCacheEmpty)
{
    ASSERT_NE(nullptr, ScriptQuestionCache::s_pInstance) << "the match makes the cache";
    mpGame->ChangeGameState(cGame::GS_GAMEPLAY);
    // Leaves a current team and one cached answer behind before the step, so the checks afterwards
    // show that the step cleared them.
    FuzzyScriptSetCurrentTeam(g_pTeams[1]);
    FuzzyVariant team;
    team.SetTeam(g_pTeams[1]);
    // The answer itself is of no interest; the call is there to put an entry in the cache.
    CachedRoutine(CACHED_GET_STRATEGIC_BALL_CARRIER, team, [] { return FuzzyVariant(); });
    MatchStep();
    EXPECT_EQ(0u, ScriptQuestionCache::s_pInstance->mQuestionCacheMap.CountElements());
    EXPECT_EQ(nullptr, g_pScriptCurrentTeam);
    EXPECT_EQ(nullptr, g_pScriptCurrentFielder);
}

// A thought needs both budget and its turn. A refused hash joins the queue once, and later
// requests are served from the head only, so a waiter that stops asking blocks those behind it
// until it is aborted or the queue is reset.
TEST_F(cGameTest, ThoughtsAreRationedOnePerStepFirstComeFirstServed)
{
    const u32 A = 0xA, B = 0xB, C = 0xC, D = 0xD;
    mpGame->mThoughtsAllowedThisUpdate = 1;
    EXPECT_TRUE(mpGame->IsThoughtAllowed(A)) << "an empty queue and a budget";
    EXPECT_FALSE(mpGame->IsThoughtAllowed(B)) << "the budget is spent";
    // B asks twice to show that a hash already waiting is not queued again.
    EXPECT_FALSE(mpGame->IsThoughtAllowed(B));
    EXPECT_FALSE(mpGame->IsThoughtAllowed(C));
    std::vector<u32> queue;
    for (const cGame::ThoughtNode* n = mpGame->mThoughtsQueue; n != nullptr; n = n->mpNext)
        queue.push_back(n->muHash);
    EXPECT_EQ((std::vector<u32>{B, C}), queue) << "B once, then C";

    mpGame->mThoughtsAllowedThisUpdate = 1;
    // The refusal must not use up the budget, since B is served from that same single thought on
    // the next line.
    EXPECT_FALSE(mpGame->IsThoughtAllowed(C)) << "waiting behind B even with budget";
    EXPECT_TRUE(mpGame->IsThoughtAllowed(B)) << "the head is served";
    EXPECT_FALSE(mpGame->IsThoughtAllowed(C)) << "one thought per step";

    // Aborting the last waiter keeps the tail right: the next newcomer still lines up behind the rest.
    EXPECT_TRUE(mpGame->AbortPendingThought(C));
    // Serving B has already taken it off the queue, so C was the only one left and aborting it
    // empties the queue.
    EXPECT_EQ(nullptr, mpGame->mThoughtsQueue);
    // The budget went to B, so C is refused and queued again, this time as the first in an empty
    // queue, with D behind it.
    EXPECT_FALSE(mpGame->IsThoughtAllowed(C));
    EXPECT_FALSE(mpGame->IsThoughtAllowed(D));
    EXPECT_TRUE(mpGame->AbortPendingThought(D));
    EXPECT_FALSE(mpGame->IsThoughtAllowed(A));
    // Aborting D removed the tail node, so the tail has to move back to C. If it still pointed at
    // D's node, A would be linked there and be lost to a walk from the head.
    ASSERT_NE(nullptr, mpGame->mpThoughtsQueueTail);
    EXPECT_EQ(A, mpGame->mpThoughtsQueueTail->muHash);
    EXPECT_EQ(C, mpGame->mThoughtsQueue->muHash);

    // C never asks again: A is refused step after step until the kick-off reset forgets the queue.
    for (int step = 0; step < 50; ++step) {
        // Each step renews the budget, so what holds A back here is its place behind C and not a
        // lack of thoughts.
        MatchStep();
        EXPECT_FALSE(mpGame->IsThoughtAllowed(A));
    }
    mpGame->InitGameState(cGame::GS_KICKOFF);
    EXPECT_EQ(nullptr, mpGame->mThoughtsQueue);
    MatchStep();
    EXPECT_TRUE(mpGame->IsThoughtAllowed(A));
}

TEST_F(cGameTest, VillainTimerArming)
{
    GameTweaks& t = *mpGame->m_pGameTweaks;
    CheatSettings& cheats = GameInfoManager::Instance()->mUserInfo.mCheatOptions;
    // Each row sets the inputs of ResetVorgath and the range the armed time must lie in. With a 60
    // s match, a start of 0.25 s is raised to 1 s and one of 500 s is cut to 50 s. An end value of
    // 20 counts back from the end of the match, so the window from 10 runs to 60 - 20 = 40 s.
    const struct {
        const char* mpWhat;
        bool mbCheat, mbTutorial;
        float mfChance, mfStart, mfEnd;
        float mfMin, mfMax; // the armed time lies in [min, max]; 0, 0 for disarmed
    } cases[] = {
        {"tilt cheat", true, false, 1.0f, 20.0f, 0.0f, 0.0f, 0.0f},
        {"tutorial", false, true, 1.0f, 20.0f, 0.0f, 0.0f, 0.0f},
        {"no chance", false, false, 0.0f, 20.0f, 0.0f, 0.0f, 0.0f},
        {"certain, no window", false, false, 1.0f, 20.0f, 0.0f, 20.0f, 20.0f},
        {"start below 1 s", false, false, 1.0f, 0.25f, 0.0f, 1.0f, 1.0f},
        {"start beyond the match", false, false, 1.0f, 500.0f, 0.0f, 50.0f, 50.0f},
        {"window up to 20 s before the end", false, false, 1.0f, 10.0f, 20.0f, 10.0f, 40.0f},
    };
    for (const auto& c : cases) {
        cheats.mCheatTBD1Enabled = c.mbCheat;
        GameInfoManager::Instance()->mIsInVantors101Mode = c.mbTutorial;
        t.fVorgathChance = c.mfChance;
        t.fVorgathStartTime = c.mfStart;
        t.fVorgathEndTime = c.mfEnd;
        // Starts from a time outside all the expected ranges, so a ResetVorgath that left the
        // timer untouched would fail the case, the disarmed ones included.
        mpGame->mVorgathTimer.SetSeconds(99.0f);
        mpGame->ResetVorgath();
        const float armed = mpGame->mVorgathTimer.GetSeconds();
        // The slack is just over 1/1024 s (about 0.00098 s), enough for a time rounded to that
        // unit.
        EXPECT_GE(armed, c.mfMin - 1e-3f) << c.mpWhat;
        EXPECT_LE(armed, c.mfMax + 1e-3f) << c.mpWhat;
    }
    // Both switches would keep the timer disarmed, so they go back to off before the delay form
    // and the kick-off reset are tried.
    cheats.mCheatTBD1Enabled = false;
    GameInfoManager::Instance()->mIsInVantors101Mode = false;

    // The delay form: only a positive delay without cheat or tutorial arms.
    mpGame->ResetVorgathTimer(7.0f);
    EXPECT_NEAR(7.0f, mpGame->mVorgathTimer.GetSeconds(), 1e-3f);
    mpGame->ResetVorgathTimer(0.0f);
    // The timer held 7 s from the call before, so zero here shows that a delay of 0 clears it and
    // does not merely decline to arm.
    EXPECT_EQ(0u, mpGame->mVorgathTimer.m_uPackedTime);

    // The kick-off reset raises a timer about to run out to 6 s and leaves a longer one alone.
    for (const float before : {3.0f, 10.0f}) {
        mpGame->mVorgathTimer.SetSeconds(before);
        mpGame->InitGameState(cGame::GS_KICKOFF);
        EXPECT_NEAR(before < 6.0f ? 6.0f : before, mpGame->mVorgathTimer.GetSeconds(), 1e-3f) << before;
    }
}

// The tilt cheat moves the field's tilt toward twice the goal difference, at most 6 either way, by the
// characters' exponential seek, and settles on it.
TEST_F(cGameTest, TiltCheatSeeksTwiceTheGoalDifference)
{
    GameInfoManager::Instance()->mUserInfo.mCheatOptions.mCheatTBD1Enabled = true;
    // The targets are 2 * (5 - 1) = 8, cut to 6; 2 * (1 - 2) = -2; and 2 * (0 - 7) = -14, cut to
    // -6. The cases run on without a reset, so the second seeks down from 6 and the third from -2.
    const struct {
        int mHome, mAway;
        float mfTarget;
    } cases[] = {{5, 1, 6.0f}, {1, 2, -2.0f}, {0, 7, -6.0f}};
    for (const auto& c : cases) {
        Score(c.mHome, c.mAway);
        const float before = mpGame->mfCheatTilt;
        MatchStep();
        // Exact equality is fair here, because the expected value comes from the same seek
        // function with the same start, target, speed and step.
        EXPECT_EQ(cCharacter::SeekSpeedExponential(before, c.mfTarget, 2.0f, kStep), mpGame->mfCheatTilt)
            << c.mHome << "-" << c.mAway;
        for (int step = 0; step < 1000; ++step)
            MatchStep();
        // After 1000 steps, 20 s of match time, the tilt has to equal the target and not just come
        // close, so the seek must finish on it.
        EXPECT_EQ(c.mfTarget, mpGame->mfCheatTilt) << c.mHome << "-" << c.mAway;
    }
    GameInfoManager::Instance()->mUserInfo.mCheatOptions.mCheatTBD1Enabled = false;
}

TEST_F(cGameTest, RepeatingVillainAttacksFourSecondsAfterArmingAndStaysIntoOvertime)
{
    // With this key set, ResetVorgath arms 4 s, whatever chance and window the tweaks hold.
    Config::Global().Set("vorgath_repeat", "true");
    mpGame->ChangeGameState(cGame::GS_GAMEPLAY);
    mpGame->ResetVorgath();
    EXPECT_NEAR(4.0f, mpGame->mVorgathTimer.GetSeconds(), 1e-3f);
    int steps = 0;
    // The step limit keeps the test from hanging if the timer never reaches zero; the check on the
    // elapsed time would then fail.
    while (mpGame->mVorgathTimer.m_uPackedTime != 0 && steps < 1000) {
        MatchStep();
        ++steps;
    }
    EXPECT_NEAR(4.0f, steps * kStep, 0.1f);

    // Past the duration the timer keeps counting until less than -1 s is left.
    mpGame->ResetVorgath();
    // The clock is written directly and MatchStep leaves ClockManager alone, so the remaining time
    // is 60 - 60.5 = -0.5 s, still inside the limit of -1 s.
    mpGame->m_pGameClock->m_fTimer = 60.5f;
    MatchStep();
    EXPECT_NE(0u, mpGame->mVorgathTimer.m_uPackedTime) << "-0.5 s left";
    mpGame->m_pGameClock->m_fTimer = 61.5f;
    MatchStep();
    EXPECT_EQ(0u, mpGame->mVorgathTimer.m_uPackedTime) << "-1.5 s left";
}

// Checks who is credited when the potential scorer and the last player to touch the ball differ.
// The goal itself goes to the side that owns the other net, so in the own-goal rows team 0 still
// scores although a1 is named as the scorer.
TEST_F(cGameTest, GoalAttribution)
{
    cPlayer* h1 = Player(0, 1);
    cPlayer* h2 = Player(0, 2);
    cPlayer* a1 = Player(1, 1);
    cPlayer* awayKeeper = Player(1, 4);
    // mpS goes to SetPotentialScorer, mpL becomes the ball's last touch and muShotType its goal
    // type before the goal. The muWant and mpWant fields are what the goal event must carry.
    const struct {
        const char* mpWhat;
        cPlayer* mpS;
        cPlayer* mpL;
        u32 muShotType;
        u16 muWantType;
        cPlayer* mpWantScorer;
        cPlayer* mpWantAssister;
    } cases[] = {
        {"a team-mate deflects the shot in", h1, h2, NORMAL_SHOT, DEFLECTION, h2, h1},
        {"an opponent touches it into his own net", h1, a1, NORMAL_SHOT, OWN_GOAL, a1, nullptr},
        {"the goalkeeper's touch changes nothing", h1, awayKeeper, ONE_TIMER, ONE_TIMER, h1, nullptr},
        {"the conceding side's own shot", a1, a1, NORMAL_SHOT, OWN_GOAL, a1, nullptr},
        {"neither scorer nor touch", nullptr, nullptr, SHOOT_TO_SCORE, SHOOT_TO_SCORE, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        mGoals.clear();
        Score(0, 0);
        mpGame->InitGameState(cGame::GS_GAMEPLAY);
        // The ball stays in the net from one case to the next, and a ball already counted does not
        // score twice, so the mark is cleared by hand along with the previous scorer and assister.
        mpGame->m_bBallInNet = false;
        mpGame->m_pScorer = mpGame->m_pAssister = nullptr;
        mpGame->SetPotentialScorer(c.mpS);
        g_pBall->m_pLastTouch = c.mpL;
        g_pBall->m_uGoalType = c.muShotType;
        BallInAwayNet();
        mpGame->CheckForGoal();
        Dispatch();
        EXPECT_EQ(cGame::GS_POST_GOAL, mpGame->m_eGameState);
        EXPECT_EQ(1, g_pTeams[0]->m_nScore);
        EXPECT_EQ(0, mpGame->m_nLastTeamToScore);
        // The goal resets the ball's type, so the type in the event has to be taken before that.
        // This is why the event is compared with muWantType further down and the ball with
        // LOOSE_BALL.
        EXPECT_EQ(static_cast<u32>(LOOSE_BALL), g_pBall->m_uGoalType);
        ASSERT_EQ(1u, mGoals.size());
        const GoalScoredData& g = mGoals[0];
        EXPECT_EQ(0, g.uTeamIndex);
        EXPECT_EQ(1, g.uNumGoalsScored);
        EXPECT_EQ(c.muWantType, g.uGoalType);
        EXPECT_EQ(c.mpWantScorer, g.pScorer);
        EXPECT_EQ(c.mpWantAssister, g.pAssister);
    }
}

// The goal is offered to the match three times: by CheckForGoal, by a second call after the state
// has been set back to play, and by a full step. The score must be 2 from one event that says 2
// goals, not 4 from two events.
TEST_F(cGameTest, CaptainsShootToScoreCountsTwiceAndABallInTheNetScoresOnce)
{
    ScopedCallTrace trace;
    mpGame->ChangeGameState(cGame::GS_GAMEPLAY);
    // Fielder 0 of a side is its captain, as in the kick-off tests.
    cPlayer* captain = Player(0, 0);
    mpGame->SetPotentialScorer(captain);
    g_pBall->m_pLastTouch = captain;
    g_pBall->m_uGoalType = CAPTAIN_SHOOT_TO_SCORE;
    FakeSceneEffects::hyperRendering = true; // the super shot's orbit drew the ball and the nets alone
    BallInAwayNet();
    mpGame->CheckForGoal();
    mpGame->InitGameState(cGame::GS_GAMEPLAY); // even back in play, the same ball does not score again
    mpGame->CheckForGoal();
    MatchStep();
    Dispatch();
    EXPECT_EQ(2, g_pTeams[0]->m_nScore);
    ASSERT_EQ(1u, mGoals.size());
    EXPECT_EQ(2, mGoals[0].uNumGoalsScored);
    EXPECT_FALSE(FakeSceneEffects::hyperRendering);
    // One goal camera, for the home side's goal.
    ASSERT_EQ(1u, zkCallTrace::CountOf("MatchView::PushGoalCamera"));
    EXPECT_EQ(0.0f, zkCallTrace::Get(zkCallTrace::Find("MatchView::PushGoalCamera")).mfValue);
    EXPECT_EQ(captain, mGoals[0].pScorer);
    EXPECT_EQ(captain, mGoals[0].pLastTouch[0]);
}

TEST_F(cGameTest, AnOvertimeGoalEndsTheMatch)
{
    mpGame->ChangeGameState(cGame::GS_OVERTIME);
    mpGame->SetPotentialScorer(Player(1, 0));
    g_pBall->m_pLastTouch = Player(1, 0);
    // The negative x picks the other net, so team 1 gets the goal. The score becomes 0-1 in
    // overtime, and the match goes straight to its end state instead of GS_POST_GOAL.
    g_pBall->m_v3Position.Set(-21.0f, 0.0f, 0.5f); // in the home goal: the away side scores
    mpBody->mbIsInsideNet = true;
    mpGame->CheckForGoal();
    EXPECT_EQ(cGame::GS_END_GAME, mpGame->m_eGameState);
    EXPECT_EQ(1, g_pTeams[1]->m_nScore);
    EXPECT_EQ(1, mpGame->m_nLastTeamToScore);
    EXPECT_TRUE(StatsTracker::Instance()->mHasGameEnded);
    EXPECT_EQ(1, StatsTracker::Instance()->mNumGamesWon[1]);
}

TEST_F(cGameTest, AGoalEventTheFullPoolDropsIsPostedOnceAnEventIsFree)
{
    mpGame->ChangeGameState(cGame::GS_GAMEPLAY);
    std::vector<Event*> held;
    // Takes events until the pool returns null. Their id is deliberately not GE_GOAL_SCORED, so
    // none of them can be counted as a goal when they are dispatched later.
    while (Event* e = g_pEventManager->CreateValidEvent(GE_GOAL_SCORED - 1, sizeof(Event)))
        held.push_back(e);
    BallInAwayNet();
    mpGame->CheckForGoal();
    EXPECT_EQ(1, g_pTeams[0]->m_nScore) << "the score and the state do not wait for the event";
    EXPECT_EQ(cGame::GS_POST_GOAL, mpGame->m_eGameState);
    // The flag carries the unsent event over to a later step. The score is already up, so the
    // retry must post the event without counting the goal again.
    EXPECT_TRUE(mpGame->mbGoalEventPending);
    Dispatch(); // the pool is free again
    EXPECT_TRUE(mGoals.empty());
    // This step finds a free event and posts the goal; the Dispatch after it delivers the event to
    // mGoals.
    MatchStep();
    Dispatch();
    EXPECT_EQ(1u, mGoals.size());
    EXPECT_FALSE(mpGame->mbGoalEventPending);
}

// Puts the clock in the position the event should change and then dispatches the event. The last
// two rows send restart events outside play, where the stopped clock must stay stopped.
TEST_F(cGameTest, ClockEventsStopInAnyStateAndRestartOnlyInPlay)
{
    const struct {
        cGame::eGameState mState;
        u32 mEvent;
        eClockState mWant;
    } cases[] = {
        {cGame::GS_GAMEPLAY, GE_SHOOT_TO_SCORE_BEGINS, CLOCK_OFF},
        {cGame::GS_OVERTIME, GE_SLOW_MOTION_STARTS, CLOCK_OFF},
        {cGame::GS_GAMEPLAY, GE_SHOOT_TO_SCORE_OVER, CLOCK_ON},
        {cGame::GS_OVERTIME, GE_PERFECT_PASS_OVER, CLOCK_ON},
        {cGame::GS_POST_GOAL, GE_SHOOT_TO_SCORE_OVER, CLOCK_OFF},
        {cGame::GS_KICKOFF, GE_PERFECT_PASS_OVER, CLOCK_OFF},
    };
    for (const auto& c : cases) {
        mpGame->InitGameState(c.mState);
        // Done after InitGameState, so the starting position is the one set here whatever entering
        // the state did to the clock.
        if (c.mEvent == GE_SHOOT_TO_SCORE_BEGINS || c.mEvent == GE_SLOW_MOTION_STARTS)
            mpGame->m_pGameClock->Start();
        else
            mpGame->m_pGameClock->Stop();
        PostGameEvent(c.mEvent);
        Dispatch();
        EXPECT_EQ(c.mWant, mpGame->m_pGameClock->m_clockState) << c.mState << " " << c.mEvent;
    }
}

// Kick-off goes to the side that did not score last, except in a new match. The first row would
// give the ball to side 1 if BeginGame heeded the last scorer, but side 0 is expected.
TEST_F(cGameTest, TheConcedingCaptainTakesTheBallAtTheKickOffReset)
{
    const struct {
        bool beginGame;
        int lastToScore;
        int kickingSide;
    } cases[] = {
        {true, 0, 0}, // a new match: the home side kicks off, whoever scored last before it
        {false, 1, 0},
        {false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kickingSide);
        mpGame->m_nLastTeamToScore = c.lastToScore;
        ScopedCallTrace trace;
        if (c.beginGame)
            mpGame->BeginGame(false, true);
        else
            mpGame->InitGameState(cGame::GS_KICKOFF);
        cFielder* captain = g_pTeams[c.kickingSide]->GetFielder(0);
        // Ownership is held at both ends, the ball's owner and the player's ball, so both are
        // checked, and the other captain must hold nothing.
        EXPECT_EQ(captain, g_pBall->m_pOwner);
        EXPECT_EQ(g_pBall, captain->m_pBall);
        EXPECT_EQ(nullptr, g_pTeams[1 - c.kickingSide]->GetFielder(0)->m_pBall);
        EXPECT_EQ(ACTION_RUNNING_WB, captain->m_eActionState);
        EXPECT_FALSE(captain->mActionRunningWBVars.bWaitForAnimToFinish);
    }
}

TEST_F(cGameTest, AHumanKickerKicksOffWhenItsWaitRunsOut)
{
    mpGame->InitGameState(cGame::GS_KICKOFF);
    cFielder* captain = g_pTeams[0]->GetFielder(0);
    ASSERT_EQ(captain, g_pBall->m_pOwner);
    // Having a controller makes the captain count as human, so he waits for input. No input comes,
    // and the wait has to run out.
    captain->m_pController = &AIPadManager::mAIPads[0];
    PostGameEvent(GE_KICKOFF_READY);
    Dispatch();
    EXPECT_TRUE(captain->mbCanKickoff);
    float waited = 0.0f;
    // The 3 s limit stops the loop if play never starts. Each round dispatches after the step, so
    // events posted by the step act before the next one.
    while (mpGame->m_eGameState == cGame::GS_KICKOFF && waited < 3.0f) {
        MatchStep();
        Dispatch();
        waited += kStep;
    }
    EXPECT_EQ(cGame::GS_GAMEPLAY, mpGame->m_eGameState);
    // 2 s is 2048 units; at 20 units a step that takes about 103 steps, which the loop adds up as
    // roughly 2.06 s, within the tolerance.
    EXPECT_NEAR(2.0f, waited, 0.1f); // the timer counts whole 1/1024 s, so a 0.02 s step counts as 20/1024
    EXPECT_FALSE(captain->mbCanKickoff);
    // Two more seconds let the pass leave the captain's feet, and would also expose a wait that
    // fired a second time.
    for (int i = 0; i < 100; ++i)
        MatchStep(), Dispatch();
    EXPECT_NE(captain, g_pBall->m_pOwner) << "the kick-off pass has left";
    EXPECT_EQ(1u, mEvents.Count(GE_PLAY_STARTS)) << "the wait fires once";
    // Takes the controller back before TearDown destroys the characters.
    captain->m_pController = nullptr;
}

TEST_F(cGameTest, KickOffWithNobodyHoldingTheBallStartsPlay)
{
    mpGame->InitGameState(cGame::GS_KICKOFF);
    // The kick-off reset gave the ball to a captain, so it is released here to get a kick-off with
    // no owner.
    g_pBall->m_pOwner->ReleaseBall();
    PostGameEvent(GE_KICKOFF_READY);
    Dispatch(); // event 9 posts event 10 for the next dispatch
    EXPECT_EQ(cGame::GS_KICKOFF, mpGame->m_eGameState);
    Dispatch();
    EXPECT_EQ(cGame::GS_GAMEPLAY, mpGame->m_eGameState);
    EXPECT_EQ(CLOCK_ON, mpGame->m_pGameClock->m_clockState);
}

TEST_F(cGameTest, EnteringPlayEndsOnlyTheWaitingDesires)
{
    // Both ways into play are tried, each from a new kick-off. One fielder waits and one runs,
    // with equal 0.5 s durations, so only the kind of desire can explain why one ends and the
    // other goes on.
    for (const cGame::eGameState state : {cGame::GS_GAMEPLAY, cGame::GS_OVERTIME}) {
        SCOPED_TRACE(state);
        mpGame->InitGameState(cGame::GS_KICKOFF);
        cFielder* waiting = g_pTeams[1]->GetFielder(2);
        cFielder* running = g_pTeams[0]->GetFielder(1);
        waiting->m_eFielderDesireState = FIELDERDESIRE_WAIT;
        waiting->m_tDesireDuration.SetSeconds(0.5f);
        running->m_eFielderDesireState = FIELDERDESIRE_RUN_TO_LOCATION;
        running->m_tDesireDuration.SetSeconds(0.5f);
        mpGame->ChangeGameState(state);
        EXPECT_EQ(0u, waiting->m_tDesireDuration.m_uPackedTime) << "ended at once, however young";
        EXPECT_EQ(FIELDERDESIRE_RUN_TO_LOCATION, running->m_eFielderDesireState);
        EXPECT_NE(0u, running->m_tDesireDuration.m_uPackedTime);
    }
}

TEST_F(cGameTest, BeginningAMatchCleansTheCharactersAndResetsReplaysAndAudio)
{
    for (const bool rematch : {false, true}) {
        SCOPED_TRACE(rematch);
        // Any value other than 0 would do; it is set again each round, so the rematch has dirt of
        // its own to clean off.
        for (cCharacter* c : g_pCharacters)
            c->m_Dirt = 0.7f;
        // A new trace for each round keeps the first round's calls out of the rematch's counts.
        ScopedCallTrace trace;
        mpGame->BeginGame(rematch, true);
        for (const cCharacter* c : g_pCharacters)
            EXPECT_EQ(0.0f, c->m_Dirt);
        EXPECT_EQ(1u, zkCallTrace::CountOf("MatchPresentation::Reset")) << "the last match's highlights dropped";
        EXPECT_EQ(0u, zkCallTrace::CountOf("MatchPresentation::GameBegin")) << "no opening presentation";
        EXPECT_EQ(rematch ? 1u : 0u, zkCallTrace::CountOf("AudioLoader::ResetForRematch"));
        EXPECT_EQ(rematch ? 0u : 1u, zkCallTrace::CountOf("AudioLoader::ResetForNewGame"));
        EXPECT_EQ(cGame::GS_KICKOFF, mpGame->m_eGameState);
    }
}

// Runs the slow-down without and then with a perfect pass. The tweak values are set here so that
// they can be recognised where they come out: 0.25 as the time scale and 5000 as the argument of
// the filter fade.
TEST_F(cGameTest, PerfectPassSlowMotionMufflesTheSound)
{
    GameTweaks& t = *mpGame->m_pGameTweaks;
    t.fPerfectPassSlowMo = 0.25f;
    t.fFadeFilterFreqMax = 5000.0f;
    // The time scale is static and outlives the match, so it is saved here and put back as soon as
    // it has been checked.
    const float scale = MatchClock::mTimeScale;
    ScopedCallTrace trace;
    g_pBall->mbIsPerfectPass = false;
    mpGame->DoPerfectPassSlowDown();
    EXPECT_EQ(0u, zkCallTrace::Count()) << "no slow motion without a perfect pass";

    g_pBall->mbIsPerfectPass = true;
    mpGame->DoPerfectPassSlowDown();
    EXPECT_EQ(0.25f, MatchClock::mTimeScale);
    MatchClock::mTimeScale = scale;
    // Compares the names in order, so the filter sound must come first, then full strength, then
    // the fade.
    EXPECT_EQ((std::vector<std::string>{"gWorldSFX.Play", "Audio::FadeFilterToFullStrength", "Audio::FadeFilter"}),
              TraceNamesOf({"gWorldSFX.Play", "Audio::FadeFilterToFullStrength", "Audio::FadeFilter"}));
    EXPECT_EQ(static_cast<float>(WORLDSFX_FILTER_START),
              zkCallTrace::Get(static_cast<u32>(zkCallTrace::Find("gWorldSFX.Play"))).mfValue);
    EXPECT_EQ(5000.0f, zkCallTrace::Get(static_cast<u32>(zkCallTrace::Find("Audio::FadeFilter"))).mfValue);
    Dispatch();
    EXPECT_EQ(1u, mEvents.Count(GE_SLOW_MOTION_STARTS));
}

// Uses no fixture, because the skill level has to be set before CreateGame works out the duration,
// and the fixture creates its match in SetUp. Three hours are 3 * 3600 = 10800 s; the second
// match, at another level, shows that the length comes from TRAINING.
TEST(CreateGame, ATrainingMatchLastsThreeHours)
{
    Config::Global().Clear();
    GameInfoManager::CreateInstance()->mUserInfo.mGameplayOptions.SkillLevel = TRAINING;
    CreateGame();
    EXPECT_EQ(10800.0f, g_pGame->m_fGameDuration);
    DestroyGame();
    GameInfoManager::Instance()->mUserInfo.mGameplayOptions.SkillLevel = ROOKIE;
    CreateGame();
    EXPECT_NE(10800.0f, g_pGame->m_fGameDuration);
    DestroyGame();
    // DestroyGame must null the globals for the match and both teams, so that nothing is left
    // pointing at destroyed objects.
    EXPECT_EQ(nullptr, g_pGame);
    EXPECT_EQ(nullptr, g_pTeams[0]);
    EXPECT_EQ(nullptr, g_pTeams[1]);
    GameInfoManager::DestroyInstance();
    Config::Global().Clear();
}
