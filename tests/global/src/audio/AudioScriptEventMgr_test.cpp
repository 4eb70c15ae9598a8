// The audio script events in a match of passive players: what the game events queue for which side, the names of
// the script functions the records call, the match clock's milestones, the good-position poll, boredom and
// excitement, and the queue dropped unraised with the crowd off.
#include "global/src/audio/AudioScriptEventMgr.h"

#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkConfig.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "tests/global/src/ai/MatchBuilder.h"
#include "tests/global/src/ai/PlayerFixture.h"
#include "tests/global/src/audio/AudioKitFixture.h"
#include "tests/CallTraceHelpers.h"

#include <string>

namespace {

// Runs the event manager inside a match. A test posts game events, Dispatch delivers them, and the
// names of the queued records are compared. AudioScriptEventMgr::Update is left out of most tests
// because it empties the queue.
class AudioScriptEventMgrTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // A length of 300 s puts the clock's milestones at round times: 50 % is 150 s, 75 % is 225
        // s and 93 % is 279 s.
        mTweaks->fGameDuration = 300.0f;
        AudioScriptEventMgr::Init();
    }
    void TearDown() override
    {
        // The queue and the configuration are global, so both are emptied before the match is
        // taken down.
        AudioScriptEventMgr::Purge();
        Config::Global().Clear();
        PlayerFixture::TearDown();
    }
    // Creates an event with room for its payload behind the header and returns the payload to be
    // filled in before Dispatch. The id and the type T are not checked against each other here,
    // which one test uses to send a payload of the wrong kind.
    template <typename T>
    T* Post(u32 id)
    {
        Event* event = g_pEventManager->CreateValidEvent(id, sizeof(Event) + sizeof(T));
        EXPECT_NE(nullptr, event);
        return event->Construct<T>();
    }
    // The function names of the queued records, in order.
    static std::string Queued()
    {
        std::string names;
        for (u32 i = 0; i < AudioScriptEventMgr::GetQueueLength(); ++i) {
            char name[64];
            AudioScriptEventMgr::FunctionName(AudioScriptEventMgr::GetQueued(i), name);
            names += std::string(names.empty() ? "" : " ") + name;
        }
        return names;
    }
    // Starts over with these settings ("audio/CrowdScript.ini" keys).
    static void Restart(std::initializer_list<std::pair<const char*, f32>> keys)
    {
        AudioScriptEventMgr::Purge();
        for (const auto& [key, value] : keys)
            Config::Global().Set(key, value);
        AudioScriptEventMgr::Init();
    }
    // One poll at this match time.
    void PollAt(f32 seconds)
    {
        mGame.m_pGameClock->m_fTimer = seconds;
        AudioScriptEventMgr::Poll();
    }
    // Nobody gets bored within the test's times.
    static constexpr std::pair<const char*, f32> kNeverBored[] = {{"TimeToBored", 1.0e6f}, {"BoredPeriod", 1.0e6f}};

    MatchBuilder mB{mMatch};
};

TEST(AudioEventRecord, PacksTheEventAndTheSideAsSignedHalves)
{
    const AUDIO_EVENT_RECORD r = AUDIO_EVENT_RECORD::Make(AE_Goal, AET_Away);
    // The event sits in the upper 16 bits and the side in the lower ones: Goal is 1 and Away is 2,
    // hence 0x00010002. An upper half of 0xFFFF reads back as -1, not 65535.
    EXPECT_EQ(0x00010002u, r.Word);
    EXPECT_EQ(AE_Goal, r.Event());
    EXPECT_EQ(AET_Away, r.Team());
    EXPECT_EQ(-1, AUDIO_EVENT_RECORD{0xFFFF0000u}.Event());
    char name[64];
    // Names are not simply event plus side: a neutral record has no suffix, the final seconds
    // become Leading or CloseScore, and the special side of a post hit is named Away.
    struct Case {
        AUDIO_EVENT event;
        AUDIO_EVENT_TEAM team;
        const char* name;
    } cases[] = {{AE_Goal, AET_Away, "CrowdGoalAway"}, {AE_KickOff, AET_Neutral, "CrowdKickOff"},
                 {AE_FinalSeconds, AET_Away, "CrowdFinalSecondsLeadingAway"},
                 {AE_FinalSecondsTie, AET_Neutral, "CrowdFinalSecondsCloseScore"},
                 {AE_TeamIntro, AET_Home, "CrowdIntroHome"}, {AE_HitPost, AET_Special, "CrowdPostAway"}};
    for (const Case& c : cases) {
        AudioScriptEventMgr::FunctionName(AUDIO_EVENT_RECORD::Make(c.event, c.team), name);
        EXPECT_STREQ(c.name, name);
    }
}

TEST_F(AudioScriptEventMgrTest, GameEventsQueueTheirSidesEvents)
{
    // A save by goalie 0 goes to the away side. The shot goes to the shooter's side, the goal to
    // the side of its team index and the hit to its target's side, not the attacker's. Five events
    // are posted, but the hit without a target leaves no record.
    GoalieSaveData* save = Post<GoalieSaveData>(GE_GOALIE_SAVE);
    save->pGoalie = &mMatch.mGoalies[0];
    ShotAtGoalData* shot = Post<ShotAtGoalData>(GE_SHOT);
    shot->pShooter = &mMatch.mFielders[1][2];
    PlayerAttackData* hit = Post<PlayerAttackData>(GE_ATTACK_LANDS);
    hit->pAttacker = &mMatch.mFielders[0][1];
    hit->pTarget = &mMatch.mFielders[1][1];
    Post<PlayerAttackData>(GE_ATTACK_LANDS)->pAttacker = &mMatch.mFielders[0][1];  // no target: nothing
    Post<GoalScoredData>(GE_GOAL_SCORED)->uTeamIndex = 1;
    Dispatch();
    EXPECT_EQ("CrowdSaveAway CrowdShotAway CrowdHitAway CrowdGoalAway", Queued());
}

TEST(AudioScriptNisEvents, CutSceneTriggersRaiseTheirEventsWhateverTheirCase)
{
    struct Case {
        const char* trigger;
        const char* function;  // "" for none
    } cases[] = {{"ENTERSTADIUMHOME", "CrowdIntroHome"}, {"enterstadiumaway", "CrowdIntroAway"},
                 {"Flyby", "CrowdOpeningFlyby"},        {"PreKickOff", "CrowdPreKickOff"},
                 {"EnterStadium", ""},                  {"", ""}};
    for (const Case& c : cases) {
        AUDIO_EVENT_RECORD record;
        // Starts out empty, so a lookup that fails leaves "" to compare with.
        char name[64] = "";
        if (AudioScriptEventMgr::LookupNisEvent(c.trigger, record))
            AudioScriptEventMgr::FunctionName(record, name);
        EXPECT_STREQ(c.function, name) << c.trigger;
    }
    // Null is a valid question with the answer false.
    AUDIO_EVENT_RECORD record;
    EXPECT_FALSE(AudioScriptEventMgr::LookupNisEvent(nullptr, record));
}

TEST_F(AudioScriptEventMgrTest, ARecordOfAnotherKindQueuesNothing)
{
    zkCapturePrints prints;
    // A pass payload under the goal and cut-scene ids. The type check in GetData reports the
    // mismatch, and the handler must then queue nothing instead of reading the wrong structure.
    Post<PassBallData>(GE_GOAL_SCORED);
    Post<PassBallData>(GE_NIS);
    Dispatch();
    EXPECT_EQ("", Queued());
    EXPECT_NE(std::string::npos, prints.Take().find("Error: GetData() failed! Data types do not match!"));
}

TEST_F(AudioScriptEventMgrTest, ACutSceneEventRaisesWhatTheTriggerTextItNamesStandsFor)
{
    // The cut-scene player's trigger texts at their offsets; without the player every offset names nothing.
    g_audioServices.NisTriggerText = [](u32 offset) {
        // Offset 4 names a trigger with an event, 9 a text without a side, which matches nothing,
        // and any other offset the empty text.
        return offset == 4 ? "EnterStadiumHome" : offset == 9 ? "EnterStadium" : "";
    };
    for (const u32 offset : {4u, 9u, 12u})
        Post<NISData>(GE_NIS)->Type = offset;
    Dispatch();
    EXPECT_EQ("CrowdIntroHome", Queued()) << "a text that stands for no event raises nothing";
    // Back to the default hook. Restart then empties the queue, so the record from the first half
    // cannot be mistaken for a new one.
    ResetAudioServices();
    Restart({});
    ScopedCallTrace trace;
    Post<NISData>(GE_NIS)->Type = 4;
    Dispatch();
    EXPECT_EQ("", Queued());
    // The trace shows that the event did reach the default hook, so the empty queue is due to the
    // text and not to a lost event.
    EXPECT_EQ(1u, zkCallTrace::CountOf("AudioServices::NisTriggerText"));
}

TEST_F(AudioScriptEventMgrTest, WithTheCrowdOffTheQueueIsDroppedEveryUpdate)
{
    Config::Global().Set("no_crowd", true);
    Post<GoalScoredData>(GE_GOAL_SCORED);
    Dispatch();
    // The event is still queued with the crowd off; it is the update that discards it.
    ASSERT_EQ(1u, AudioScriptEventMgr::GetQueueLength());
    AudioScriptEventMgr::Update();
    EXPECT_EQ(0u, AudioScriptEventMgr::GetQueueLength());
}

TEST_F(AudioScriptEventMgrTest, TheClocksMilestonesAreRaisedOnceEach)
{
    // Each run is a list of polls with a fixed score and state. Passing a milestone between two
    // polls is not enough: the step from 147 s to 153 s raises nothing, as no poll lands at half
    // time. At 300 s the game state decides, with overtime raising sudden death and an ended game
    // nothing.
    struct Run {
        const char* what;
        std::vector<f32> times;  // polls, in a 300 s match
        int home, away;
        cGame::eGameState state;
        const char* raised;
    } runs[] = {
        {"half time at 150 s, once", {149.9f, 150.0f, 150.02f, 150.5f, 151.0f}, 0, 0, cGame::GS_GAMEPLAY,
         "CrowdHalfTime"},
        {"a frame from 49 % to 51 %", {147.0f, 153.0f}, 0, 0, cGame::GS_GAMEPLAY, ""},
        {"the last period", {224.0f, 225.0f, 225.5f}, 0, 0, cGame::GS_GAMEPLAY, "CrowdLastPeriod"},
        {"93 %, the away side ahead", {278.9f, 279.0f, 279.2f}, 1, 2, cGame::GS_GAMEPLAY,
         "CrowdFinalSecondsLeadingAway"},
        {"93 %, the home side ahead", {279.0f}, 3, 0, cGame::GS_GAMEPLAY, "CrowdFinalSecondsLeadingHome"},
        {"93 %, level", {279.0f}, 1, 1, cGame::GS_GAMEPLAY, "CrowdFinalSecondsCloseScore"},
        {"100 %, play goes on", {299.9f, 300.0f, 300.5f, 301.0f}, 1, 1, cGame::GS_OVERTIME, "CrowdSuddenDeath"},
        {"100 %, the match is over", {300.0f, 300.5f}, 1, 1, cGame::GS_END_GAME, ""},
    };
    for (const Run& r : runs) {
        // Restarting empties the queue and lets the milestones be raised again, so the runs do not
        // depend on their order.
        Restart({kNeverBored[0], kNeverBored[1]});
        g_pTeams[0]->m_nScore = r.home;
        g_pTeams[1]->m_nScore = r.away;
        mGame.m_eGameState = r.state;
        for (f32 t : r.times)
            PollAt(t);
        EXPECT_EQ(r.raised, Queued()) << r.what;
    }
}

TEST_F(AudioScriptEventMgrTest, AGoodPositionComparesTheShotsValueAndTheBreakawayWithTheirThresholds)
{
    const f32 goalX = g_pTeams[1]->m_pNet->m_v3NetLocation.x;
    mB.Spread();
    cFielder& carrier = F(0, 0);
    mB.At(0, 0, goalX - 8.0f, 0.0f).Owner(&carrier);
    // The thresholds are built from values measured here, so the test does not depend on what the
    // shot rating happens to be at 8 units.
    const FuzzyVariant inRange = Fuzzy::GoodToShoot(&carrier);
    const f32 breakaway = OnBreakaway(&carrier);
    ASSERT_GT(inRange.GetFloat(), 0.05f);
    // The gap has to exceed the 0.01 used below. Otherwise a comparison that used the confidence
    // by mistake could give the same answers as one that uses the value.
    ASSERT_LT(inRange.GetFloat() + 0.05f, inRange.Confidence) << "the value and its confidence tell apart";
    mB.At(0, 0, goalX - 35.0f, 0.0f).Owner(&carrier);
    const FuzzyVariant far = Fuzzy::GoodToShoot(&carrier);
    const f32 farBreakaway = OnBreakaway(&carrier);
    ASSERT_EQ(0.0f, far.GetFloat());
    // At 35 units the value is 0 but its confidence is above 0.5, so with a threshold of 0.5 a
    // mix-up of the two would raise an event.
    ASSERT_GT(far.Confidence, 0.5f);

    struct Case {
        const char* what;
        f32 distance;            // of the carrier in front of the net
        f32 shot, breakaway;     // thresholds
        bool good;
    } cases[] = {
        {"far: a sure 0 is no chance", 35.0f, 0.5f, farBreakaway + 0.01f, false},
        {"a shot at its threshold", 8.0f, inRange.GetFloat(), breakaway + 0.01f, true},
        {"a shot just below it", 8.0f, inRange.GetFloat() + 0.01f, breakaway + 0.01f, false},
        {"a breakaway at its threshold", 8.0f, inRange.GetFloat() + 0.01f, breakaway, true},
    };
    for (const Case& c : cases) {
        Restart({kNeverBored[0], kNeverBored[1], {"GoodToShoot", c.shot}, {"OnBreakaway", c.breakaway}});
        mB.At(0, 0, goalX - c.distance, 0.0f).Owner(&carrier);
        PollAt(10.0f);
        EXPECT_EQ(c.good ? "CrowdGoodPositionHome" : "", Queued()) << c.what;
    }
}

TEST_F(AudioScriptEventMgrTest, AGoodPositionWaitsItsPeriodUnlessTheOtherTeamHasTheBall)
{
    // A threshold of 0 is met by any shot value from 0 up, which leaves the waiting time as the
    // one thing under test.
    Restart({kNeverBored[0], kNeverBored[1], {"GoodToShoot", 0.0f}});  // every carrier is well placed
    mB.Spread().Owner(&F(0, 1));
    PollAt(10.0f);
    // 4.9 s after the first event, so still too early; the poll at 15.0 s is exactly five seconds
    // after it and raises the second.
    PollAt(14.9f);
    EXPECT_EQ("CrowdGoodPositionHome", Queued()) << "five seconds apart";
    PollAt(15.0f);
    // The ball changes sides, so the poll at 15.5 s raises the away event although just half a
    // second has passed.
    mB.Owner(&F(1, 2));
    PollAt(15.5f);
    EXPECT_EQ("CrowdGoodPositionHome CrowdGoodPositionHome CrowdGoodPositionAway", Queued());
}

TEST_F(AudioScriptEventMgrTest, TheCrowdGetsBoredUntilSomethingExcitingHappens)
{
    // Thresholds of 2 are meant to be out of reach, so good positions neither excite the crowd nor
    // add records.
    Restart({{"GoodToShoot", 2.0f}, {"OnBreakaway", 2.0f}});  // nobody is ever well placed
    mB.Spread().Owner(&F(0, 1));
    PollAt(1.0f);  // the home side has the ball: exciting
    PollAt(13.0f);
    EXPECT_EQ("", Queued()) << "12 s is not yet more than 12";
    // 12.5 s after the excitement at 1 s, which starts the boredom. The period then runs from
    // here: 25.4 s is 11.9 s later and silent, 25.6 s is 12.1 s later and raises the next record.
    PollAt(13.5f);
    EXPECT_EQ("CrowdBoredStart", Queued());
    PollAt(25.4f);
    PollAt(25.6f);
    EXPECT_EQ("CrowdBoredStart CrowdBoredPeriod", Queued());
    // The shot queues its own record first and then ends the boredom.
    ShotAtGoalData* shot = Post<ShotAtGoalData>(GE_SHOT);
    shot->pShooter = &F(0, 1);
    Dispatch();
    EXPECT_EQ("CrowdBoredStart CrowdBoredPeriod CrowdShotHome CrowdBoredEnd", Queued());
    // 11.4 s after the shot, so not bored yet. The ball passing to the away side counts as new
    // excitement at 37.5 s, and 49.0 s is 11.5 s after that; measured from the shot it would be
    // 23.4 s and bored.
    PollAt(37.0f);
    mB.Owner(&F(1, 0));
    PollAt(37.5f);
    PollAt(49.0f);
    EXPECT_EQ("CrowdBoredStart CrowdBoredPeriod CrowdShotHome CrowdBoredEnd", Queued())
        << "the other side's ball is exciting too: nobody got bored";
}

// The post's sound on the kit's recorder (audio updates raise and empty the queue between the hits).
class AudioScriptPostTest : public AudioScriptEventMgrTest, protected AudioKit {
protected:
    void SetUp() override
    {
        AudioScriptEventMgrTest::SetUp();
        AudioKit::Start();
        LoadWorld({Row("STADSFX_BALL_HITS_POST", kFxShort, 0.5f)});
        Step(5.0f);
    }
    void TearDown() override
    {
        AudioKit::Stop();
        AudioScriptEventMgrTest::TearDown();
    }
    // Delivers one hit at once. The velocity lies along a single axis, so its length is simply the
    // given speed.
    void PostHit(f32 speed, u32 team)
    {
        CollisionBallGoalpostData* d = Post<CollisionBallGoalpostData>(GE_COLLISION_BALL_GOALPOST);
        d->v3CollisionVelocity = {{{0.0f, speed, 0.0f}}};
        d->uTeamIndex = team;
        Dispatch();
    }
    // Adds up plain and 3D starts, so the test does not depend on which way the sound is played.
    static size_t Sounds(size_t from) { return CountSince(from, Start(kFxShort)) + CountSince(from, Start3D(kFxShort)); }
};

TEST_F(AudioScriptPostTest, PostHitsCloserThanTheGateSoundAndCountOnce)
{
    const size_t from = LogSize();
    PostHit(20.0f, 0);
    EXPECT_EQ("CrowdPostHome", Queued());
    EXPECT_EQ(1u, Sounds(from));
    // Steps empty the queue, so each Queued check sees just the latest hit, while the sound count
    // keeps growing from `from`.
    Step(0.1f);
    // A hit by the other team is held back as well: the gate is shared by both sides.
    PostHit(20.0f, 1);
    EXPECT_EQ("", Queued()) << "0.1 s later: no record";
    EXPECT_EQ(1u, Sounds(from)) << "and no sound";
    // Now 0.25 s after the hit that sounded and 0.15 s after the refused one, which is long
    // enough.
    Step(0.15f);
    PostHit(20.0f, 1);
    EXPECT_EQ("CrowdPostAway", Queued());
    EXPECT_EQ(2u, Sounds(from));
    // Half a second is well past the gate, so the low speed is the one reason left for the
    // silence.
    Step(0.5f);
    PostHit(0.5f, 0);
    EXPECT_EQ("", Queued()) << "too slow to matter";
    EXPECT_EQ(2u, Sounds(from));
}

} // namespace
