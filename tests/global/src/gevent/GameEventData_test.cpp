// Game events through the real event manager: the destination table, record ids, checked reads, discarding
// at teardown and power-up references.
#include "global/src/gevent/GameEventData.h"

#include "engine/global/src/core/zkDLRing.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// One handler call as Record saw it: the mask the handler was added with and the id of the event
// it was given.
struct Delivery {
    u32 mask;
    u32 id;
};
// At file scope because Record is a plain function that cannot reach the fixture. SetUp empties
// it, so no test sees the deliveries of the one before.
std::vector<Delivery> s_deliveries;

// Here param is not an address but the handler's own mask, which AddHandlers widened from u32 to
// pointer size, so narrowing it back loses nothing.
void Record(Event* event, void* param)
{
    s_deliveries.push_back({static_cast<u32>(reinterpret_cast<uintptr_t>(param)), event->m_uEventID});
}

class GameEventsTest : public ::testing::Test {
protected:
    // 0x16 is 0x02, 0x04 and 0x10 together, so it shares no bit with 0x01, while the last mask
    // shares a bit with any destination that has one set. An event sent to 0x01 alone is therefore
    // expected at two of the five handlers.
    static constexpr u32 kHandlerMasks[] = {0x01, 0x02, 0x04, 0x16, 0xFFFFFFFFu};

    void SetUp() override
    {
        s_deliveries.clear();
        PowerupRegistry::Clear();
        // The destination set-up function goes in before Create and is taken out only after
        // Destroy, so it stays in place for the manager's whole life.
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(kPoolSize, 64);
    }
    void TearDown() override
    {
        EventManager::Destroy();
        EventManager::SetSetupDestArray(nullptr);
        PowerupRegistry::Clear();
    }
    void AddHandlers()
    {
        for (u32 mask : kHandlerMasks)
            g_pEventManager->AddEventHandler(Record, reinterpret_cast<void*>(static_cast<uintptr_t>(mask)), mask);
    }
    // The masks of the handlers that received `id` in the last dispatch.
    static std::set<u32> ReceiversOf(u32 id)
    {
        // A set drops repeats, so the result tells which handlers got the id but not how many
        // times.
        std::set<u32> masks;
        for (const Delivery& d : s_deliveries)
            if (d.id == id)
                masks.insert(d.mask);
        return masks;
    }
    static u32 FreeEvents() { return zkDLRingCountElements(g_pEventManager->m_freeEventList); }

    // The routing test posts one event for each id before it dispatches, so this must be at least
    // kNumGameEvents or those posts fail.
    static constexpr u32 kPoolSize = 100;
};

TEST_F(GameEventsTest, DestinationTableRoutesEachIdToItsHandlerGroups)
{
    AddHandlers();
    for (u32 id = 0; id < kNumGameEvents; ++id)
        ASSERT_TRUE(PostGameEvent(id));
    g_pEventManager->DispatchEvents();

    const std::set<u32> everyone = {0x01, 0x02, 0x04, 0x16, 0xFFFFFFFFu};
    const std::set<u32> matchOnly = {0x01, 0xFFFFFFFFu};
    const std::set<u32> notMatch = {0x02, 0x04, 0x16, 0xFFFFFFFFu};
    const std::vector<u32> matchIds = {11, 12, 17, 31, 32, 33, 35, 36, 37, 38, 40, 41, 44, 48, 49, 50, 51, 52, 53};
    const std::vector<u32> sharedIds = {13, 26, 27, 28, 29, 30, 39};
    std::vector<u32> othersIds = {14, 15, 16};
    // These 18 ids join the three above, so 21 ids are expected at every handler but the 0x01 one.
    for (u32 id = 72; id <= 89; ++id)
        othersIds.push_back(id);

    auto in = [](const std::vector<u32>& ids, u32 id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (u32 id = 0; id < kNumGameEvents; ++id) {
        SCOPED_TRACE("id " + std::to_string(id));
        if (in(matchIds, id))
            EXPECT_EQ(matchOnly, ReceiversOf(id));
        else if (in(othersIds, id))
            EXPECT_EQ(notMatch, ReceiversOf(id));
        else // the shared ids (mask 0x17) and every id left at all bits reach every group
            EXPECT_EQ(everyone, ReceiversOf(id));
    }
    // The front end's view: 13, 14 to 16 and the goal, but never the match-only 11 and 12.
    for (u32 id : {4u, 13u, 14u, 15u, 16u, 26u, 30u, 39u, 72u, 89u})
        EXPECT_TRUE(ReceiversOf(id).count(0x02)) << id;
    for (u32 id : {11u, 12u})
        EXPECT_FALSE(ReceiversOf(id).count(0x02)) << id;
    EXPECT_FALSE(in(sharedIds, 14));
}

TEST_F(GameEventsTest, EachRecordReportsItsTypeNumber)
{
    struct Case {
        // Brace initialisation binds each temporary record straight to this reference, which keeps
        // it alive as long as the array. A constructor on Case would end that: the temporaries
        // would die with the declaration and the loop would read dead objects.
        const EventData& record;
        u32 id;
    };
    const Case cases[] = {
        {CollisionPlayerPlayerData(), 81}, {CollisionChainPlayerData(), 92}, {CollisionVorgathPlayerData(), 101},
        {CollisionPlayerWallData(), 110}, {CollisionBallWallData(), 120}, {CollisionPowerupGroundData(), 133},
        {CollisionBallGroundData(), 143}, {CollisionPowerupWallData(), 155}, {CollisionPlayerBallData(), 165},
        {CollisionPlayerShootToScoreBallData(), 181}, {CollisionPlayerPuckData(), 190},
        {CollisionPlayerFreezeData(), 201}, {CollisionPlayerSlickData(), 210}, {CollisionFusebugData(), 221},
        {CollisionExplosionFragmentPlayerData(), 234}, {CollisionPowerupStatsData(), 244},
        {CollisionBallGoalpostData(), 254}, {BallNetmeshEventData(), 264}, {ReceiveBallData(), 273},
        {PassBallData(), 289}, {GoalieSaveData(), 300}, {ShotAtGoalData(), 312}, {PenaltyData(), 320},
        {PowerupData(), 330}, {CharacterDirectionData(), 355}, {GoalScoredData(), 376}, {PlayerAttackData(), 390},
        {NISData(), 401}, {PowerupUsedEventData(), 411}, {PowerupHitPlayerEventData(), 421},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.id, c.record.GetID());
}

TEST_F(GameEventsTest, PostedRecordIsReadBackWithItsValues)
{
    // The event is already queued when this returns, and the pointer leads to the record inside
    // it. The values only have to be filled in before DispatchEvents.
    GoalScoredData* goal = PostGameEvent<GoalScoredData>(GE_GOAL_SCORED);
    ASSERT_NE(nullptr, goal);
    goal->uTeamIndex = 1;
    goal->uNumGoalsScored = 2;
    goal->uGoalType = 7;
    goal->v3ShotPosition.Set(3.0f, -2.0f, 0.0f);

    GoalScoredData read;
    // A lambda without captures can serve as the plain callback, so `read` travels through param.
    // The record is copied out because a dispatched event goes back to the free list, after which
    // its record must not be used.
    g_pEventManager->AddEventHandler(
        [](Event* event, void* param) {
            if (GoalScoredData* data = GetGameEventData<GoalScoredData>(event))
                *static_cast<GoalScoredData*>(param) = *data;
        },
        &read, kGameEventMaskMatch);
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(1, read.uTeamIndex);
    EXPECT_EQ(2, read.uNumGoalsScored);
    EXPECT_EQ(7, read.uGoalType);
    EXPECT_FLOAT_EQ(-2.0f, read.v3ShotPosition.y);
}

TEST_F(GameEventsTest, ReadingTheWrongRecordReportsAndGivesNull)
{
    ASSERT_TRUE(PostGameEvent(GE_PLAY_STARTS));
    ASSERT_NE(nullptr, PostGameEvent<ShotAtGoalData>(GE_SHOT));
    // Nothing is dispatched here: events queue in the order they were posted, so the first in the
    // ring is the one without a record and the next is the shot.
    Event* none = zkDLRingGetStart(g_pEventManager->m_postedEventList);
    Event* shot = none->next;

    zkCapturePrints prints;
    EXPECT_EQ(nullptr, GetGameEventData<GoalScoredData>(none));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: Trying to get event data on event with none!\n"));
    zkCapturePrints prints2;
    EXPECT_EQ(nullptr, GetGameEventData<PassBallData>(shot));
    EXPECT_NE(std::string::npos, prints2.Take().find("Error: GetData() failed! Data types do not match!\n"));
    // The refused read above leaves the event as it was, so asking for the right type still works.
    EXPECT_NE(nullptr, GetGameEventData<ShotAtGoalData>(shot));
}

TEST_F(GameEventsTest, GoalieSaveWordKeepsFlagAndTypeApart)
{
    GoalieSaveData save;
    // The flag is the top bit and the type the 31 below it: 0x80000000 with 0x7FFFFFFF fills the
    // word, and a type of 5 with the flag gives 0x80000005.
    save.SetSave(true, 0x7FFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, save.uSaveWord);
    EXPECT_TRUE(save.IsSTS());
    EXPECT_EQ(0x7FFFFFFFu, save.GetSaveType());
    save.SetSave(false, 0xFFFFFFFFu); // a type that spills into the flag bit is cut, not turned into a flag
    EXPECT_FALSE(save.IsSTS());
    EXPECT_EQ(0x7FFFFFFFu, save.GetSaveType());
    save.SetSave(true, 5);
    EXPECT_EQ(0x80000005u, save.uSaveWord);
}

TEST_F(GameEventsTest, DiscardDropsRecordedEventsAndKeepsRecordLessOnes)
{
    AddHandlers();
    ASSERT_TRUE(PostGameEvent(GE_KICKOFF_RESET_DONE));
    ASSERT_NE(nullptr, PostGameEvent<GoalScoredData>(GE_GOAL_SCORED));
    ASSERT_TRUE(PostGameEvent(GE_PLAY_STARTS));
    ASSERT_NE(nullptr, PostGameEvent<PassBallData>(GE_PASS));
    // Four of the 100 events are in use, leaving 96 free. The discard returns the two with records
    // at once, making 98, and the dispatch returns the other two.
    EXPECT_EQ(kPoolSize - 4, FreeEvents());

    g_pEventManager->DiscardPostedEvents();
    EXPECT_EQ(kPoolSize - 2, FreeEvents());
    g_pEventManager->DispatchEvents();

    // Looking at the all-bits handler alone gives one entry per delivered event, and the vector
    // also checks that the two survivors keep their posting order.
    std::vector<u32> delivered;
    for (const Delivery& d : s_deliveries)
        if (d.mask == 0xFFFFFFFFu)
            delivered.push_back(d.id);
    EXPECT_EQ((std::vector<u32>{GE_KICKOFF_RESET_DONE, GE_PLAY_STARTS}), delivered);
    EXPECT_EQ(kPoolSize, FreeEvents());

}

TEST_F(GameEventsTest, PostingFromAHandlerIsDiscardedToo)
{
    // Each event this handler receives makes it post two more, and the discard then drops only the
    // shot, which has a record. The test relies on events posted during a dispatch waiting for the
    // next one; delivered in the same pass, they would feed the handler without end.
    g_pEventManager->AddEventHandler(
        [](Event*, void*) {
            PostGameEvent<ShotAtGoalData>(GE_SHOT);
            PostGameEvent(GE_SHOOT_TO_SCORE_OVER);
            g_pEventManager->DiscardPostedEvents();
        },
        nullptr, kGameEventMaskMatch);
    AddHandlers();
    ASSERT_TRUE(PostGameEvent(GE_PLAY_STARTS));
    g_pEventManager->DispatchEvents();
    // Cleared between the two dispatches, so what is checked below can only have come from the
    // second.
    s_deliveries.clear();
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(std::set<u32>{}, ReceiversOf(GE_SHOT));
    EXPECT_EQ((std::set<u32>{0x01, 0xFFFFFFFFu}), ReceiversOf(GE_SHOOT_TO_SCORE_OVER));
}

TEST_F(GameEventsTest, PowerupReferenceToAReusedSlotGivesNull)
{
    // Raw storage that gives two distinct, aligned addresses. No PowerupBase is ever built in it,
    // so the pointers may be compared but not followed.
    alignas(8) unsigned char objects[2][8] = {};
    PowerupBase* first = reinterpret_cast<PowerupBase*>(objects[0]);
    PowerupBase* second = reinterpret_cast<PowerupBase*>(objects[1]);

    CollisionPlayerFreezeData* hit = PostGameEvent<CollisionPlayerFreezeData>(GE_COLLISION_PLAYER_FREEZE);
    ASSERT_NE(nullptr, hit);
    EXPECT_TRUE(hit->pPowerup.powerup.IsNull()); // a fresh record names nothing
    hit->pPowerup.powerup = PowerupRegistry::Register(first);
    hit->pPowerup.eType = POWERUP_FREEZE_PUCK;
    EXPECT_EQ(first, hit->pPowerup.powerup.Get());

    // The power-up is freed later in the frame and its slot taken by another before delivery.
    PowerupRegistry::Release(hit->pPowerup.powerup);
    const PowerupRef reused = PowerupRegistry::Register(second);
    // Without this the null below could just mean an empty slot. The old reference has to name a
    // slot that is in use again, by another object.
    EXPECT_EQ(hit->pPowerup.powerup.mSlot, reused.mSlot);

    // The starting values differ from the expected ones, so a handler that never ran cannot pass
    // for one that read null.
    struct Seen {
        PowerupBase* object = reinterpret_cast<PowerupBase*>(1);
        ePowerUpType type = POWERUP_NONE;
    } seen;
    g_pEventManager->AddEventHandler(
        [](Event* event, void* param) {
            CollisionPlayerFreezeData* data = GetGameEventData<CollisionPlayerFreezeData>(event);
            // A failed ASSERT returns from the lambda only, not from the test; `seen` then keeps
            // its starting values and the checks after the dispatch fail too.
            ASSERT_NE(nullptr, data);
            static_cast<Seen*>(param)->object = data->pPowerup.powerup.Get();
            static_cast<Seen*>(param)->type = data->pPowerup.eType;
        },
        &seen, kGameEventMaskMatch);
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(nullptr, seen.object);
    EXPECT_EQ(POWERUP_FREEZE_PUCK, seen.type); // the record's own copy of the kind survives
    EXPECT_EQ(second, reused.Get());
    PowerupRegistry::Release(reused);
    PowerupRegistry::Release(reused); // a second release of a stale reference changes nothing
    EXPECT_EQ(nullptr, reused.Get());
}

TEST_F(GameEventsTest, AFullPoolPostsNothing)
{
    // With no dispatch in between, no event returns to the pool. Both forms of posting then
    // refuse, one with null and one with false, so callers must test the pointer before filling in
    // a record.
    for (u32 i = 0; i < kPoolSize; ++i)
        ASSERT_TRUE(PostGameEvent(GE_RUMBLE_STARTED));
    EXPECT_EQ(nullptr, PostGameEvent<GoalScoredData>(GE_GOAL_SCORED));
    EXPECT_FALSE(PostGameEvent(GE_RUMBLE_STARTED));
}

} // namespace
