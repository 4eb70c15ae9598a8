// Event manager: posting order, posts during dispatch, mask filtering, pool limits and the destination table.
#include "engine/global/src/eventman/zkEventManager.h"

#include "engine/global/src/core/zkDLRing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the event manager on a pool of 128 slots and checks what its handlers saw. The fixture
// installs a destination table and creates the manager; Post takes a slot and builds a NamedRecord
// in it, and DispatchEvents hands the posted events to the handlers, where Record appends to the
// shared s_deliveries. Tests that dispatch twice clear that list in between. The table function
// has to be set before Create, which runs it.
constexpr u32 kIds = 8;
constexpr u32 kAll = 0xFFFFFFFFu;

// Ids 0-3 go to bit 0x1, ids 4-5 to bit 0x2, ids 6-7 to every handler.
void TestDestinations(EventManager& manager)
{
    // The second argument is the mask every id starts with. Ids 6 and 7 are not set below, so they
    // keep kAll.
    manager.AllocateDestArray(kIds, kAll);
    for (u32 id = 0; id < 4; ++id)
        manager.SetDestinationMask(id, 0x1);
    manager.SetDestinationMask(4, 0x2);
    // 0x16 is 0x2 + 0x4 + 0x10, so id 5 shows that one shared bit is enough for a match and that
    // the masks need not be equal.
    manager.SetDestinationMask(5, 0x16);
}

class NamedRecord : public EventData {
public:
    explicit NamedRecord(char name) : mName(name) {}
    // This is the record's kind, not an event id. NameOf relies on it before casting, so no other
    // record used here may return 7.
    u32 GetID() const override { return 7; }
    char mName;
    // The pointer and the f64 give the record real alignment needs, which the slot's data area has
    // to meet.
    void* mpPointer = nullptr;
    f64 mValue = 0.0;
};

struct Delivery {
    std::string handler;
    u32 id;
    char name; // the record's name, or '-' for the base record
};
std::vector<Delivery> s_deliveries;

char NameOf(Event* event)
{
    EventData* data = event->GetData();
    // The cast is valid only after the id check: an event posted without Construct holds the base
    // record, whose id is 0xFFFFFFFF.
    return data->GetID() == 7 ? static_cast<NamedRecord*>(data)->mName : '-';
}

void Record(Event* event, void* param)
{
    // param must be a C string, because it is copied into a std::string. Everything is copied out
    // here since the slot goes back to the pool after dispatch.
    s_deliveries.push_back({static_cast<const char*>(param), event->m_uEventID, NameOf(event)});
}

Event* Post(u32 id, char name)
{
    // CreateValidEvent also queues the event, so there is no separate posting step. The size
    // covers the event and its record; a refusal gives null, and then nothing is constructed.
    Event* event = g_pEventManager->CreateValidEvent(id, sizeof(Event) + sizeof(NamedRecord));
    if (event != nullptr)
        event->Construct<NamedRecord>(name);
    return event;
}

std::string Names(const std::vector<Delivery>& deliveries)
{
    std::string out;
    for (const Delivery& d : deliveries)
        out += d.name;
    return out;
}

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_deliveries.clear();
        EventManager::SetSetupDestArray(TestDestinations);
        EventManager::Create(128, 64);
    }
    void TearDown() override
    {
        EventManager::Destroy();
        // The setup function is static and would otherwise carry over into tests that do not use
        // this fixture.
        EventManager::SetSetupDestArray(nullptr);
    }
};

} // namespace

TEST_F(EventManagerTest, CreateBuildsThePoolAndInstallsTheTable)
{
    EventManager* manager = g_pEventManager;
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(128u, zkDLRingCountElements(manager->m_freeEventList));
    EXPECT_EQ(kEventSlotSize, manager->m_uEventSize);
    EXPECT_GE(kMaxEventRecordSize, 88u) << "a console record of 44 bytes, all pointers, must still fit";
    EXPECT_EQ(kIds, manager->m_uDestinationCount);
    EXPECT_EQ(0x2u, manager->m_pEventDestinationArray[4]);
    EXPECT_EQ(kAll, manager->m_pEventDestinationArray[7]);
    // Free events are in address order, each with a base record.
    Event* first = zkDLRingGetStart(manager->m_freeEventList);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(first), manager->m_pEventMemoryBlock);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(first->next), manager->m_pEventMemoryBlock + kEventSlotSize);
    EXPECT_EQ(0xFFFFFFFFu, first->GetData()->GetID());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first->DataArea()) % alignof(f64));
}

TEST_F(EventManagerTest, EventsArriveInPostingOrderAndPostsDuringDispatchWaitForTheNext)
{
    // While B is delivered the handler posts D; E is posted after the first dispatch.
    static bool s_postedD;
    s_postedD = false;
    g_pEventManager->AddEventHandler(
        [](Event* event, void* param) {
            Record(event, param);
            if (NameOf(event) == 'B' && !s_postedD) {
                s_postedD = true;
                Post(6, 'D');
            }
        },
        const_cast<char*>("h"), kAll);
    Post(6, 'A');
    Post(6, 'B');
    Post(6, 'C');
    g_pEventManager->DispatchEvents();
    EXPECT_EQ("ABC", Names(s_deliveries));

    Post(6, 'E');
    s_deliveries.clear();
    g_pEventManager->DispatchEvents();
    // D was queued during the first dispatch, before E was posted, so it comes out first.
    EXPECT_EQ("DE", Names(s_deliveries));
    EXPECT_EQ(128u, zkDLRingCountElements(g_pEventManager->m_freeEventList));
}

TEST_F(EventManagerTest, HandlersReceiveOnlyIdsWhoseMaskSharesABit)
{
    g_pEventManager->AddEventHandler(Record, const_cast<char*>("fe"), 0x2);
    g_pEventManager->AddEventHandler(Record, const_cast<char*>("all"), kAll);
    g_pEventManager->AddEventHandler(Record, const_cast<char*>("ai"), 0x1);
    Post(0, 'a'); // 0x1
    Post(4, 'b'); // 0x2
    Post(5, 'c'); // 0x16
    g_pEventManager->DispatchEvents();

    std::vector<std::string> got;
    for (const Delivery& d : s_deliveries)
        got.push_back(d.handler + ":" + d.name);
    // Handlers run in the order they were added. 'a' (0x1) misses "fe"; 'b' (0x2) misses "ai"; for
    // 'c', 0x16 & 0x2 is non-zero but 0x16 & 0x1 is zero, so "fe" gets it and "ai" does not.
    const std::vector<std::string> want = {"all:a", "ai:a", "fe:b", "all:b", "fe:c", "all:c"};
    EXPECT_EQ(want, got);
}

TEST_F(EventManagerTest, HandlerAddedDuringDispatchReceivesTheCurrentEvent)
{
    g_pEventManager->AddEventHandler(
        [](Event* event, void* param) {
            Record(event, param);
            if (NameOf(event) == 'A')
                g_pEventManager->AddEventHandler(Record, const_cast<char*>("late"), 0x1);
        },
        const_cast<char*>("first"), kAll);
    Post(6, 'A'); // every bit: the new handler (0x1) matches
    Post(4, 'B'); // 0x2: the new handler does not match
    Post(0, 'C'); // 0x1
    g_pEventManager->DispatchEvents();

    std::vector<std::string> got;
    for (const Delivery& d : s_deliveries)
        got.push_back(d.handler + ":" + d.name);
    // The new handler joins the end of the ring while 'A' is being delivered, so the walk still
    // reaches it.
    const std::vector<std::string> want = {"first:A", "late:A", "first:B", "first:C", "late:C"};
    EXPECT_EQ(want, got);
}

TEST_F(EventManagerTest, RefusedPostsChangeNothing)
{
    EventManager* manager = g_pEventManager;
    g_pEventManager->AddEventHandler(Record, const_cast<char*>("h"), kAll);

    // Too large, and an id outside the table, are refused even with free events.
    EXPECT_EQ(nullptr, manager->CreateValidEvent(6, kEventSlotSize + 1));
    // The table holds ids 0 to 7, so 8 is the first one outside.
    EXPECT_EQ(nullptr, manager->CreateValidEvent(kIds, sizeof(Event)));
    EXPECT_EQ(nullptr, manager->CreateValidEvent(0xFFFFFFFFu, sizeof(Event)));
    EXPECT_EQ(128u, zkDLRingCountElements(manager->m_freeEventList));
    EXPECT_EQ(nullptr, manager->m_postedEventList);
    // This success takes a slot and stays queued with its base record, which is why the loop below
    // starts at 1: 1 + 127 fills the pool.
    EXPECT_NE(nullptr, manager->CreateValidEvent(6, kEventSlotSize)) << "a request of exactly one slot fits";

    for (u32 i = 1; i < 128; ++i)
        ASSERT_NE(nullptr, Post(6, 'x'));
    EXPECT_EQ(nullptr, manager->m_freeEventList);
    EXPECT_EQ(nullptr, Post(6, 'y')) << "the 129th event";
    EXPECT_EQ(128u, zkDLRingCountElements(manager->m_postedEventList));

    manager->DispatchEvents();
    // 127 named records and one '-' from the bare event.
    EXPECT_EQ(128u, s_deliveries.size());
    EXPECT_EQ(std::string::npos, Names(s_deliveries).find('y'));
    EXPECT_EQ(128u, zkDLRingCountElements(manager->m_freeEventList));
}

TEST_F(EventManagerTest, ReusedEventCarriesNoStaleRecord)
{
    g_pEventManager->AddEventHandler(Record, const_cast<char*>("h"), kAll);
    // Fill every slot with a record once, so the next post reuses a slot that held one.
    for (u32 i = 0; i < 128; ++i)
        Post(6, 'r');
    g_pEventManager->DispatchEvents();
    s_deliveries.clear();

    // No Construct here: the slot must have been given its base record again, or NameOf would
    // still read 'r'.
    Event* bare = g_pEventManager->CreateValidEvent(6, sizeof(Event));
    ASSERT_NE(nullptr, bare);
    g_pEventManager->DispatchEvents();
    ASSERT_EQ(1u, s_deliveries.size());
    EXPECT_EQ('-', s_deliveries[0].name);
}

TEST_F(EventManagerTest, EventWithAReferenceLeavesThePool)
{
    g_pEventManager->AddEventHandler(
        [](Event* event, void*) {
            if (NameOf(event) == 'k')
                ++event->m_nReferenceCount;
        },
        nullptr, kAll);
    Post(6, 'k');
    Post(6, 'f');
    g_pEventManager->DispatchEvents();
    // A reference taken by a handler keeps the event from being recycled: 'k' moves to the locked
    // list with its record intact, and only 'f' returns, leaving 127 free.
    EXPECT_EQ(127u, zkDLRingCountElements(g_pEventManager->m_freeEventList));
    ASSERT_EQ(1u, zkDLRingCountElements(g_pEventManager->m_lockedEventList));
    EXPECT_EQ('k', NameOf(g_pEventManager->m_lockedEventList));
}

TEST_F(EventManagerTest, RemovedHandlerIsNotCalledAndStalePointersAreIgnored)
{
    EventHandler* a = g_pEventManager->AddEventHandler(Record, const_cast<char*>("a"), kAll);
    g_pEventManager->AddEventHandler(Record, const_cast<char*>("b"), kAll);
    g_pEventManager->RemoveEventHandler(a);
    // Never linked into the ring, so removal has to look for it there before unlinking anything.
    EventHandler foreign{};
    g_pEventManager->RemoveEventHandler(&foreign); // not registered: reported and left alone
    g_pEventManager->RemoveEventHandler(nullptr);
    EXPECT_EQ(1u, zkDLRingCountElements(g_pEventManager->m_handlerList));

    Post(6, 'x');
    g_pEventManager->DispatchEvents();
    ASSERT_EQ(1u, s_deliveries.size());
    EXPECT_EQ("b", s_deliveries[0].handler);
}

TEST(EventManager, WithoutASetupFunctionEveryPostIsRefused)
{
    EventManager::SetSetupDestArray(nullptr);
    EventManager::Create(4, 64);
    // With no table there is no valid id, so even id 0 is refused while all four slots are free.
    EXPECT_EQ(nullptr, g_pEventManager->CreateValidEvent(0, sizeof(Event)));
    EXPECT_EQ(4u, zkDLRingCountElements(g_pEventManager->m_freeEventList));
    EventManager::Destroy();
    EXPECT_EQ(nullptr, g_pEventManager);
}
