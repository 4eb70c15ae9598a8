// The goalkeeper: fatigue, state clean-ups, game events and the save event, where it stands, and the save choice,
// on the player fixture's match with the save library built from synthetic clips.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "global/src/gevent/GameEvents.h"
#include "tests/global/src/ai/GoalieTestClips.h"
#include "tests/global/src/ai/MatchBuilder.h"

#include <cmath>

namespace {

using GoalieTest::DefaultGoalieTweaks;

// Each test gets two keepers with their own tuning, a filled character table, a save library built
// from mClips and a live keeper event handler. mClips is a member, so the clips last from InitData
// in SetUp to ClearData in TearDown.
class GoalieFrameTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the fielders, the ball and the event manager used below
        // belong to its match.
        PlayerFixture::SetUp();
        for (int side = 0; side < 2; ++side) {
            Goalie& g = mGoalies[side];
            g.m_pTweaks = DefaultGoalieTweaks();
            g.mFatigue.Reset();
            g.m_v3Position = V(side == 0 ? -19.6f : 19.6f, 0.0f);
            g_pCharacters[8 + side] = &g;
        }
        // Slots 0 to 3 are the home fielders and 4 to 7 the away ones, so i = 6 gives F(1, 2). The
        // keepers already took 8 and 9.
        for (int i = 0; i < 8; ++i)
            g_pCharacters[i] = &F(i / 4, i % 4);
        // The net size is shared static state, so it is saved before being changed. It must be 3
        // by 1.8 before InitData runs, since the synthetic clips place their ball points over a
        // mouth of that size.
        mSavedW = cNet::m_fNetWidth;
        mSavedH = cNet::m_fNetHeight;
        cNet::m_fNetWidth = 3.0f;
        cNet::m_fNetHeight = 1.8f;
        GoalieSave::InitData(mClips, *static_cast<GoalieTweaks*>(mGoalies[0].m_pTweaks));
        mKeeperHandler = g_pEventManager->AddEventHandler(Goalie::EventHandler, nullptr, 0x1u);
    }
    void TearDown() override
    {
        // The handler goes first, while the match it acts on still exists; the null check covers a
        // SetUp that stopped before registering it.
        if (mKeeperHandler != nullptr)
            g_pEventManager->RemoveEventHandler(mKeeperHandler);
        GoalieSave::ClearData();
        cNet::m_fNetWidth = mSavedW;
        cNet::m_fNetHeight = mSavedH;
        // The table points into this fixture's match, so it is emptied before the base takes that
        // match down.
        for (cCharacter*& c : g_pCharacters)
            c = nullptr;
        PlayerFixture::TearDown();
    }
    // Queues an event with no data record behind it. Handlers see it at the next DispatchEvents,
    // not here.
    void Post(u32 id) { g_pEventManager->CreateValidEvent(id, sizeof(Event)); }
    Goalie& Home() { return mGoalies[0]; }

    GoalieTest::FakeClips mClips;
    EventHandler* mKeeperHandler = nullptr;
    float mSavedW = 0.0f;
    float mSavedH = 0.0f;
};

} // namespace

TEST(GoalieFatigue, PaysForSavesAndRecoversUpToAFullStep)
{
    // A cost is taken off the energy with a floor at 0, so 100 - 150 gives 0. A negative cost adds
    // energy, even past 100 (100 + 5 = 105), and leaves the hot streak running, while a positive
    // one ends it.
    const struct {
        float start, cost, streak;
        float energy, streakAfter;
    } cases[] = {
        {100.0f, 30.0f, 2.0f, 70.0f, 0.0f},
        {100.0f, 150.0f, 2.0f, 0.0f, 0.0f},
        {100.0f, -5.0f, 2.0f, 105.0f, 2.0f},
    };
    for (const auto& c : cases) {
        GoalieFatigue f;
        f.mfEnergyLevel = c.start;
        f.mfHotStreakTimer = c.streak;
        f.RegisterShot(c.cost);
        EXPECT_FLOAT_EQ(c.energy, f.mfEnergyLevel) << c.cost;
        EXPECT_FLOAT_EQ(c.streakAfter, f.mfHotStreakTimer) << c.cost;
    }
    GoalieFatigue f;
    // The limit is tested before the step is added, not after: 99.99 is below 100, so a whole 0.02
    // goes on and gives 100.01. The second update finds it above 100 and adds nothing, but doesn't
    // pull it back either.
    f.mfEnergyLevel = 99.99f;
    f.Update(0.02f);
    EXPECT_NEAR(100.01f, f.mfEnergyLevel, 1e-4f);
    f.Update(0.02f);
    EXPECT_NEAR(100.01f, f.mfEnergyLevel, 1e-4f) << "nothing above 100";
    // A running hot streak refills the energy when it runs out; Reset keeps the recover rate.
    f.mfEnergyLevel = 40.0f;
    f.mfRecoverRate = 2.0f;
    // The first step leaves 0.01 s of the streak and recovers 2 * 0.02, so 40 becomes 40.04. The
    // second step uses up the timer, and the energy jumps to exactly 100.
    f.mfHotStreakTimer = 0.03f;
    f.Update(0.02f);
    EXPECT_FLOAT_EQ(40.04f, f.mfEnergyLevel);
    f.Update(0.02f);
    EXPECT_EQ(100.0f, f.mfEnergyLevel);
    f.Reset();
    EXPECT_EQ(2.0f, f.mfRecoverRate);
}

TEST_F(GoalieFrameTest, AGoalRefillsBothKeepersAndQueuesTheirReactions)
{
    Home().mFatigue.mfEnergyLevel = 30.0f;
    mGoalies[1].mFatigue.mfEnergyLevel = 55.0f;
    GoalScoredData* goal = PostGameEvent<GoalScoredData>(GE_GOAL_SCORED);
    ASSERT_NE(nullptr, goal);
    // The index names the scoring side, so 1 makes the home keeper the one scored against. It is
    // filled in before the dispatch because the handler reads the record then.
    goal->uTeamIndex = 1;
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(GOALIE_OFFPLAY_GOAL_AGAINST, Home().mnOffplayPending);
    EXPECT_EQ(GOALIE_OFFPLAY_GOAL_FOR, mGoalies[1].mnOffplayPending);
    EXPECT_EQ(100.0f, Home().mFatigue.mfEnergyLevel);
    EXPECT_EQ(100.0f, mGoalies[1].mFatigue.mfEnergyLevel);
    // A goal event without its record is reported and changes nothing.
    Home().mnOffplayPending = GOALIE_OFFPLAY_NONE;
    {
        zkCapturePrints prints;
        Post(GE_GOAL_SCORED);
        g_pEventManager->DispatchEvents();
        EXPECT_NE(std::string::npos, prints.Take().find("Error: Trying to get event data on event with none!"));
    }
    EXPECT_EQ(GOALIE_OFFPLAY_NONE, Home().mnOffplayPending);
    // The kick-off reset drops a pending reaction: no dejected clip after the kick-off.
    Home().mnOffplayPending = GOALIE_OFFPLAY_GOAL_AGAINST;
    // A state other than MOVE, so that the return to MOVE below must come from the reset event.
    Home().mGoalieActionState = GOALIEACTION_SAVE_SETUP;
    Post(GE_KICKOFF_RESET_DONE);
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(GOALIE_OFFPLAY_NONE, Home().mnOffplayPending);
    EXPECT_EQ(GOALIEACTION_MOVE, Home().mGoalieActionState);
    // One more move step shows that no leftover reaction is picked up from the move action.
    Home().ActionMove(0.02f);
    EXPECT_EQ(GOALIEACTION_MOVE, Home().mGoalieActionState);
}

TEST_F(GoalieFrameTest, TheEndOfAPresentationFreesTheBallForThreeSeconds)
{
    MatchBuilder(mMatch).At(0, 1, 3.0f, 2.0f);
    F(0, 1).PickupBall(g_pBall);
    ASSERT_EQ(&F(0, 1), g_pBall->m_pOwner);
    F(0, 1).SetAction(ACTION_RUNNING_WB);
    Home().mGoalieActionState = GOALIEACTION_PRE_CROUCH;
    mGoalies[1].mGoalieActionState = GOALIEACTION_OFFPLAY;
    Event event{};
    event.m_uEventID = GE_PRESENTATION_ENDED;
    // The handler is called directly with an event on the stack, so its effects are there at once
    // and no dispatch is needed.
    Goalie::EventHandler(&event, nullptr);
    EXPECT_EQ(nullptr, g_pBall->m_pOwner);
    EXPECT_EQ(ACTION_NEED_ACTION, F(0, 1).m_eActionState);
    EXPECT_EQ(GOALIEACTION_MOVE, Home().mGoalieActionState);
    EXPECT_EQ(GOALIEACTION_MOVE, mGoalies[1].mGoalieActionState);
    EXPECT_NEAR(3.0f, g_pBall->m_tNoPickupTimer.GetSeconds(), 1e-3f);
}

TEST_F(GoalieFrameTest, TheSaveEventCarriesTheSaveAndItsWowFactor)
{
    GoalieSaveData got;
    // The catcher copies each save record it is sent into got, which therefore holds the latest
    // one; the null test skips events that carry no such record.
    EventHandler* catcher = g_pEventManager->AddEventHandler(
        [](Event* e, void* p) {
            if (auto* d = GetGameEventData<GoalieSaveData>(e))
                *static_cast<GoalieSaveData*>(p) = *d;
        },
        &got, 0xFFFFFFFFu);
    g_pBall->m_v3Velocity = V(-12.0f, 1.0f, 2.0f);
    Home().mpSaveData = GoalieSave::FindByAnim(GANIM_DIVE_CATCH_R_MD);
    Home().MakeSaveEvent(true);
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(&Home(), got.pGoalie);
    EXPECT_TRUE(got.IsSTS());
    EXPECT_EQ(static_cast<u32>(SAVE_TYPE_DIVE_CATCH), got.GetSaveType());
    // The wow factor is the save's fatigue cost over fShotFatigueMax, which the test tuning sets
    // to 20.
    EXPECT_FLOAT_EQ(0.5f, got.fWowFactor) << "10 of 20";
    EXPECT_FLOAT_EQ(-12.0f, got.v3BallVelocity.x);
    // Without save data the event is still sent, with a general catch type and a default cost in
    // place of the save's own.
    Home().mpSaveData = nullptr;
    Home().MakeSaveEvent(false);
    g_pEventManager->DispatchEvents();
    EXPECT_FALSE(got.IsSTS());
    EXPECT_EQ(3u, got.GetSaveType()) << "a catch of either kind";
    EXPECT_FLOAT_EQ(0.5f, got.fWowFactor) << "the default cost, 10 of 20";
    // The handler holds a pointer to the local got, so it must be gone before this test returns.
    g_pEventManager->RemoveEventHandler(catcher);
}

TEST_F(GoalieFrameTest, LeavingASaveKeepsItsDataOnlyForARecovery)
{
    // The dive catch leaves the keeper on the ground with a recovery to play, which still needs
    // the save's data. The standing catch has none, so the same call goes straight to MOVE and
    // drops the data.
    const struct {
        s32 anim;
        bool kept;
    } cases[] = {{GANIM_DIVE_CATCH_R_MD, true}, {GANIM_CATCH_MD, false}};
    for (const auto& c : cases) {
        Goalie& g = Home();
        g.mGoalieActionState = GOALIEACTION_SAVE;
        g.mpSaveData = GoalieSave::FindByAnim(c.anim);
        // These three are set away from their cleared values, so the checks after the call show
        // that leaving the save resets them, with 0xFFFF as the cleared save type.
        g.muSaveType = 0xFFFC;
        g.mbShouldMiss = true;
        g.mbBallImpacted = true;
        g.InitActionDiveRecover();
        EXPECT_EQ(c.kept ? GOALIEACTION_DIVE_RECOVER : GOALIEACTION_MOVE, g.mGoalieActionState) << c.anim;
        EXPECT_EQ(c.kept, g.mpSaveData != nullptr) << c.anim;
        EXPECT_EQ(0xFFFFu, g.muSaveType);
        EXPECT_FALSE(g.mbShouldMiss);
        EXPECT_FALSE(g.mbBallImpacted);
        g.InitActionMove();
        EXPECT_EQ(nullptr, g.mpSaveData) << "the recovery lets it go";
    }
    // A recovery with a goal pending shows the reaction and consumes it.
    Home().mGoalieActionState = GOALIEACTION_SAVE;
    Home().mpSaveData = GoalieSave::FindByAnim(GANIM_DIVE_CATCH_R_MD);
    Home().mnOffplayPending = GOALIE_OFFPLAY_GOAL_AGAINST;
    Home().InitActionDiveRecover();
    EXPECT_EQ(GOALIEACTION_OFFPLAY, Home().mGoalieActionState);
    EXPECT_EQ(GOALIE_OFFPLAY_NONE, Home().mnOffplayPending);
}

TEST_F(GoalieFrameTest, TheKeeperStandsOnTheLineFromItsGoalToAStillCarrier)
{
    // The goal line's distance from the centre spot along x; the home goal is at -gx, so pos.x +
    // gx is how far the keeper stands out.
    const float gx = 20.602109909057617f;
    // The distance out doesn't simply shrink as the carrier nears: it is 2.5 m for a carrier at 15
    // m but 3.4 m at 9 m, then falls to 0.5 m at 3.5 m.
    const struct {
        float distance, out;
    } cases[] = {{30.0f, 8.0f}, {15.0f, 2.5f}, {9.0f, 3.4f}, {5.0f, 2.0f}, {3.5f, 0.5f}};
    for (const auto& c : cases) {
        MatchBuilder(mMatch).Clear();
        MatchBuilder(mMatch).At(1, 0, -gx + c.distance, 0.0f).Owner(&F(1, 0));
        // The defenders stand between the carrier and their net: no breakaway.
        for (int i = 0; i < 4; ++i)
            MatchBuilder(mMatch).At(0, i, -gx + 0.5f * c.distance, -0.75f + 0.5f * i);
        // A precondition, not the subject of the test: a full breakaway would bring the keeper
        // further out and make the table wrong.
        ASSERT_LE(OnBreakaway(&F(1, 0)), 0.8f) << c.distance;
        g_pBall->m_v3Position.z = 0.0f;
        Goalie& g = Home();
        g.m_v3Position = V(-gx + 0.5f, 0.0f);
        zkVector3 pos = {};
        zkVector3 dir = {};
        zkVector3 focus = {};
        // Starts off zero so that the zero checked below must have been written by the call.
        u16 ang = 1;
        // Each answer becomes the next starting position, so the checks apply to the place where
        // the keeper settles and not to one step towards it.
        for (int step = 0; step < 60; ++step) {
            g.FindDesiredGoaliePosition(pos, dir, focus, ang, nullptr);
            g.m_v3Position = pos;
        }
        EXPECT_NEAR(c.out, pos.x + gx, 1e-3f) << c.distance;
        EXPECT_NEAR(0.0f, pos.y, 1e-4f) << c.distance;
        EXPECT_EQ(0, ang) << "facing out along +x";
        EXPECT_NEAR(-gx + c.distance, focus.x, 1e-4f);
    }
}

TEST_F(GoalieFrameTest, ABreakawayBringsTheKeeperOutWithUrgency)
{
    const float gx = 20.602109909057617f;
    const struct {
        float breakaway;
        float out;
        eUrgency urgency;
    } cases[] = {{1.0f, 8.0f, URGENCY_MED}, {0.8f, 2.5f, URGENCY_LOW}};
    for (const auto& c : cases) {
        // The same 15 m as in the table of the test above: a breakaway of 0.8 keeps the 2.5 m
        // found there, while a full one gives 8 m.
        const float ax = -gx + 15.0f;
        MatchBuilder(mMatch).At(1, 0, ax, 0.0f).Owner(&F(1, 0));
        for (int i = 1; i < 4; ++i)
            MatchBuilder(mMatch).At(1, i, 5.0f, 0.0f); // the attacker's mates in their own half
        // The defenders are far behind the attacker; for the lesser breakaway the last one is 1 m behind it.
        for (int i = 0; i < 4; ++i)
            MatchBuilder(mMatch).At(0, i, 10.0f, -6.0f + 4.0f * i);
        // The attacker runs toward -x, so a defender at ax + 1 is just behind it, close enough to
        // lower the breakaway to 0.8.
        if (c.breakaway < 1.0f)
            MatchBuilder(mMatch).At(0, 3, ax + 1.0f, 0.0f);
        ASSERT_EQ(c.breakaway, OnBreakaway(&F(1, 0)));
        Goalie& g = Home();
        g.mUrgency = URGENCY_LOW;
        g.m_v3Position = V(-gx + c.out + 0.5f, 0.0f);
        zkVector3 pos = {};
        zkVector3 dir = {};
        zkVector3 focus = {};
        u16 ang = 0;
        // Starting on the expected spot lets a single call be checked, with no settling loop.
        g.m_v3Position = V(-gx + c.out, 0.0f);
        g.FindDesiredGoaliePosition(pos, dir, focus, ang, nullptr);
        EXPECT_NEAR(c.out, pos.x + gx, 1e-3f) << c.breakaway;
        EXPECT_EQ(c.urgency, g.mUrgency) << c.breakaway;
    }
}

TEST_F(GoalieFrameTest, AKeeperBehindItsLineComesBackInFrontWithinThePosts)
{
    const float gx = 20.602109909057617f;
    MatchBuilder(mMatch).At(1, 0, 0.0f, 10.0f).Owner(&F(1, 0));
    Goalie& g = Home();
    // Here the keeper is 0.6 m behind the line and, at y 2.9, well outside the post at 1.5.
    g.m_v3Position = V(-gx - 0.6f, 2.9f);
    zkVector3 pos = {};
    zkVector3 dir = {};
    zkVector3 focus = {};
    u16 ang = 0;
    g.FindDesiredGoaliePosition(pos, dir, focus, ang, nullptr);
    const zkVector3 q = V(-(gx - 0.5f), 0.5f); // 0.5 in front, at most 0.5 W - 1 from the centre
    // The answer goes 80% of the way to q in one call: y is 0.2 * 2.9 + 0.8 * 0.5 = 0.98. The
    // direction is the whole offset to q, not normalised, here about (1.1, -2.4).
    EXPECT_NEAR(0.2f * g.m_v3Position.x + 0.8f * q.x, pos.x, 1e-4f);
    EXPECT_NEAR(0.2f * g.m_v3Position.y + 0.8f * q.y, pos.y, 1e-4f);
    EXPECT_NEAR(q.x - g.m_v3Position.x, dir.x, 1e-4f);
    EXPECT_NEAR(q.y - g.m_v3Position.y, dir.y, 1e-4f);
}

TEST_F(GoalieFrameTest, ThePlaneTestAnswersCloseUnderTheBall)
{
    g_pBall->m_v3Position = V(-10.0f, 0.0f, 0.18f);
    // With the first point right under the ball there is no ground direction to build a plane
    // from, and the answer is true although the second point is about 8.5 m away.
    EXPECT_TRUE(Goalie::IsCloseToPlane(V(-10.0f, 0.0f), V(-18.0f, 3.0f), 0.1f));
    // The ball and the first point both lie on the x axis and the second point is 0.5 m off it, so
    // a tolerance of 0.6 accepts it and 0.4 refuses it.
    EXPECT_TRUE(Goalie::IsCloseToPlane(V(-18.0f, 0.0f), V(-18.0f, 0.5f), 0.6f));
    EXPECT_FALSE(Goalie::IsCloseToPlane(V(-18.0f, 0.0f), V(-18.0f, 0.5f), 0.4f));
}

TEST_F(GoalieFrameTest, ASaveMeantToMissWaitsLongerAndFails)
{
    Goalie& g = Home();
    // Exactly the ball point of a centre catch in the synthetic clips. A centre deflection shares
    // that point, so the check below also shows the catch being preferred.
    g.mv3LocalContactPosition = V(0.35f, 0.0f, 0.9f);
    g.mv3LocalContactVelocity = V(0.0f, 0.0f, 0.0f); // no depth shift without speed along x
    const float t = g.CalcSaveParameters(0.6f, 0xFFFF, false, false);
    EXPECT_NEAR(0.6f, t, 1e-5f);
    EXPECT_FALSE(g.mbPlayMiss);
    EXPECT_EQ(GoalieSave::FindByAnim(GANIM_CATCH_MD), g.mpSaveData);
    // Too soon for any save: none, or the failing save when asked for one.
    EXPECT_EQ(-1.0f, g.CalcSaveParameters(0.1f, 0xFFFF, false, false));
    g.mbShouldMiss = true;
    EXPECT_NEAR(0.7f, g.CalcSaveParameters(0.6f, 0xFFFF, false, false), 1e-5f) << "the miss delay";
    EXPECT_TRUE(g.mbPlayMiss);
    ASSERT_NE(nullptr, g.mpSaveData);
    EXPECT_FALSE(g.mpSaveData->IsCatch()) << "a failing save is never a catch";
    // The contact point follows the ball's path to the save's depth.
    g.mbShouldMiss = false;
    // The ball is 1 m short of the save's depth of 0.35 and covers that in 0.1 s at 10 m/s, so 0.6
    // becomes 0.7. The miss flag is cleared first because its delay would also add 0.1.
    g.mv3LocalContactPosition = V(1.35f, 0.0f, 0.9f);
    g.mv3LocalContactVelocity = V(-10.0f, 0.0f, 0.0f);
    EXPECT_NEAR(0.7f, g.CalcSaveParameters(0.6f, 0xFFFF, false, false), 1e-5f);
    EXPECT_NEAR(0.35f, g.mv3LocalContactPosition.x, 1e-5f);
}

TEST(Goalie, TwoKeepersShareTheLibraryUntilTheLastIsGone)
{
    // Both orders of deletion are tried, since the library must outlive whichever keeper goes
    // first. The second round also shows that it can be built again after being cleared.
    for (bool homeFirst : {true, false}) {
        auto* a = new Goalie(VESSA_GOALIE, nullptr, nullptr, nullptr, nullptr, DefaultGoalieTweaks(), nullptr);
        auto* b = new Goalie(BRUMM_GOALIE, nullptr, nullptr, nullptr, nullptr, DefaultGoalieTweaks(), nullptr);
        ASSERT_TRUE(GoalieSave::mbInitialized);
        EXPECT_EQ(GOALIEACTION_MOVE, a->mGoalieActionState);
        EXPECT_EQ(100.0f, a->mFatigue.mfEnergyLevel);
        EXPECT_EQ(1.0f, a->mFatigue.mfRecoverRate);
        delete (homeFirst ? a : b);
        EXPECT_TRUE(GoalieSave::mbInitialized) << "the other keeper still points into it";
        delete (homeFirst ? b : a);
        EXPECT_FALSE(GoalieSave::mbInitialized);
    }
}

TEST_F(GoalieFrameTest, ARunBackPedalsOnlyWhenItStarts)
{
    const float gx = 20.602109909057617f;
    Goalie::mfGoalieStepDist = 0.3f;
    Goalie::mfGoalieStrafeDist = 0.72f;
    // The keeper is 4 m from its place, beyond this run distance, so the move action picks
    // substate 4, the run.
    Goalie::mfGoalieRunDist = 2.16f;
    // The carrier 30 m out: the keeper's place is 8 m out, behind a keeper standing 12 m out.
    MatchBuilder(mMatch).At(1, 0, -gx + 30.0f, 0.0f).Owner(&F(1, 0));
    Goalie& g = Home();
    g.InitActionMove();
    g.m_v3Position = V(-gx + 12.0f, 0.0f);
    g.ActionMove(0.02f);
    EXPECT_EQ(4, g.mnSubstate);
    EXPECT_EQ(0, g.m_aDesiredFacingDirection) << "backing off, facing the threat";
    // Running on (the back-pedal clip never took over here), it turns toward where it goes.
    g.ActionMove(0.02f);
    EXPECT_EQ(4, g.mnSubstate);
    // Angles are 16-bit with 0 along +x, so 0x8000 is a half turn: the keeper now faces its own
    // goal.
    EXPECT_EQ(0x8000, g.m_aDesiredFacingDirection);
}

TEST_F(GoalieFrameTest, ADeflectedPassEndsTheInterceptionAtTheNextStep)
{
    Goalie& g = Home();
    g.SetGoalieAction(GOALIEACTION_PASS_INTERCEPT, 4);
    g.muBallDeflectCount = static_cast<u32>(g_pBall->m_bBallDeflectCount);
    // Far longer than the 0.02 s step, so the wait running out can't be what ends the
    // interception.
    g.mfWaitTime = 1.0f;
    // The keeper's stored count no longer matches the ball's, which is how it learns that the pass
    // was touched on the way.
    g_pBall->m_bBallDeflectCount += 1;
    g.UpdateActionState(0.02f);
    EXPECT_EQ(GOALIEACTION_MOVE, g.mGoalieActionState);
}

TEST_F(GoalieFrameTest, APursuitDrawsItsDekeOnceOnEntry)
{
    const u32 seed = zkDefaultSeed;
    // Drawing from a copy of the seed predicts both the deke's outcome and the seed after one
    // draw, without disturbing the shared generator.
    u32 expected = seed;
    const bool fooled = zkRandomf(1.0f, &expected) < 0.5f;
    Home().InitActionPursueBallCarrier();
    EXPECT_EQ(GOALIEACTION_PURSUE_BALL_CARRIER, Home().mGoalieActionState);
    EXPECT_EQ(fooled, Home().mbPlayMiss);
    EXPECT_EQ(expected, zkDefaultSeed) << "one draw";
    // Puts the shared seed back so that this test's draw doesn't shift the random sequence for
    // later tests.
    zkDefaultSeed = seed;
}
