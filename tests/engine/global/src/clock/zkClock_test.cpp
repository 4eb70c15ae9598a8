// Clocks: advancing in active states, expiry, negative scale, starts from callbacks, paused clocks.
#include "engine/global/src/clock/zkClock.h"

#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkTaskManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Steps Clock objects through ClockManager::Update and checks their timers, states, callbacks and
// ring membership. The fixture starts each test in the kPlay state with an empty call log, and the
// tests keep their clocks as locals. Where expiries are counted, Note logs the first callback
// parameter in s_calls. The time steps and scales are exact in binary floating point, so timers
// can be compared with EXPECT_EQ.
constexpr u32 kPlay = 0x2;
constexpr u32 kMenu = 0x4;

std::vector<uintptr_t> s_calls;
void Note(uintptr_t p1, uintptr_t)
{
    s_calls.push_back(p1);
}

// Writes the current state directly, so a test can switch states without running any task.
void SetState(u32 state)
{
    zkTaskManager::m_pInstance->m_CurrState = state;
}

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_calls.clear();
        zkTaskManager::Startup(kPlay);
        ClockManager::Initialize();
    }
    // The test body's clocks are destroyed before this runs, so a ring that is not empty means a
    // clock did not unlink itself.
    void TearDown() override
    {
        zkTaskManager::Shutdown();
        EXPECT_EQ(nullptr, ClockManager::m_activeList);
        EXPECT_EQ(nullptr, ClockManager::m_pendingActiveList);
        EXPECT_EQ(nullptr, ClockManager::m_inactiveList);
    }
};

} // namespace

TEST_F(ClockTest, AdvancesOnlyInItsActiveStatesAndExpiresOnceAtItsEnd)
{
    Clock clock(0.0f, 2.0f, 1.0f, kPlay, Note);
    clock.m_uParam1 = reinterpret_cast<uintptr_t>(&clock); // an owner passes itself
    ClockManager::Update(0.5f);
    EXPECT_EQ(0.0f, clock.m_fTimer) << "an OFF clock does not advance";

    clock.Start();
    EXPECT_EQ(CLOCK_ON, clock.m_clockState);
    SetState(kMenu);
    ClockManager::Update(0.5f);
    EXPECT_EQ(0.0f, clock.m_fTimer);

    SetState(kPlay);
    // Three steps of 0.75 add up to 2.25, past the end at 2.0, so the clamp is exercised and not
    // just an exact hit.
    for (int i = 0; i < 3; ++i)
        ClockManager::Update(0.75f);
    EXPECT_EQ(CLOCK_DONE, clock.m_clockState);
    EXPECT_EQ(2.0f, clock.m_fTimer) << "clamped to exactly the end";
    ASSERT_EQ(1u, s_calls.size());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&clock), s_calls[0]);
    EXPECT_TRUE(zkDLRingValidateContainsElement(ClockManager::m_inactiveList, &clock));

    // A further update must not call back again for a clock that is already done.
    ClockManager::Update(1.0f);
    EXPECT_EQ(1u, s_calls.size());

    // Paused: stays active, does not advance, and Start resumes it.
    clock.Reset(0.0f, 10.0f, 1.0f);
    clock.Start();
    // Pausing is a plain write to the state, so the clock keeps its place in the active ring.
    clock.m_clockState = CLOCK_PAUSED;
    ClockManager::Update(1.0f);
    EXPECT_EQ(0.0f, clock.m_fTimer);
    clock.Start();
    EXPECT_EQ(CLOCK_ON, clock.m_clockState);
    ClockManager::Update(1.0f);
    EXPECT_EQ(1.0f, clock.m_fTimer);
    // Start on a paused clock must not link it a second time, which would make this count wrong.
    EXPECT_EQ(1u, zkDLRingCountElements(ClockManager::m_activeList));
}

// With a negative scale the end lies below the start, so expiry has to test downwards: 10 - 4 - 4
// leaves 2, and 3 more would give -1, clamped to 0.
TEST_F(ClockTest, NegativeScaleRunsDownToItsEnd)
{
    Clock clock(10.0f, 0.0f, -1.0f, kPlay, Note);
    clock.Start();
    ClockManager::Update(4.0f);
    ClockManager::Update(4.0f);
    EXPECT_EQ(2.0f, clock.m_fTimer);
    EXPECT_EQ(CLOCK_ON, clock.m_clockState);
    ClockManager::Update(3.0f);
    EXPECT_EQ(CLOCK_DONE, clock.m_clockState);
    EXPECT_EQ(0.0f, clock.m_fTimer);
    EXPECT_EQ(1u, s_calls.size());
}

// The expiring clock leaves the active ring while Update is still working through it. The other
// two must neither be skipped nor advanced twice, so their timers must read exactly 1 and 2.
TEST_F(ClockTest, EveryClockAdvancesOnceWhenTheLastExpires)
{
    Clock a(0.0f, 100.0f, 1.0f, kPlay, nullptr);
    Clock b(0.0f, 100.0f, 2.0f, kPlay, nullptr);
    Clock last(0.0f, 1.0f, 1.0f, kPlay, Note);
    a.Start();
    b.Start();
    last.Start();
    ClockManager::Update(1.0f);
    EXPECT_EQ(1.0f, a.m_fTimer);
    EXPECT_EQ(2.0f, b.m_fTimer);
    EXPECT_EQ(CLOCK_DONE, last.m_clockState);
    EXPECT_EQ(2u, zkDLRingCountElements(ClockManager::m_activeList));
}

TEST_F(ClockTest, ClockStartedFromACallbackWaitsForTheNextUpdate)
{
    // The callback captures nothing, so it reaches the test's clocks through these static
    // pointers.
    static Clock* s_other;
    static Clock* s_self;
    Clock other(0.0f, 100.0f, 1.0f, kPlay, nullptr);
    Clock trigger(0.0f, 1.0f, 1.0f, kPlay, [](uintptr_t, uintptr_t) {
        s_other->Start();
        s_self->Reset(0.0f, 1.0f, 1.0f); // a callback may restart its own clock
        s_self->Start();
    });
    s_other = &other;
    s_self = &trigger;
    trigger.Start();
    // Both clocks are started during this update, yet must end it on, at 0 and in the active ring,
    // with the pending list drained. Expiry must also not mark the trigger done after its callback
    // has restarted it.
    ClockManager::Update(1.0f);
    EXPECT_EQ(0.0f, other.m_fTimer);
    EXPECT_EQ(CLOCK_ON, other.m_clockState);
    EXPECT_EQ(0.0f, trigger.m_fTimer);
    EXPECT_EQ(2u, zkDLRingCountElements(ClockManager::m_activeList));
    EXPECT_EQ(nullptr, ClockManager::m_pendingActiveList);

    ClockManager::Update(0.5f);
    EXPECT_EQ(0.5f, other.m_fTimer);
    EXPECT_EQ(0.5f, trigger.m_fTimer);
}

TEST_F(ClockTest, StartStopAndResetKeepEachClockInOneRing)
{
    // Each case: the state to bring the clock to, the operation, the state and ring expected afterwards.
    enum Op { START, STOP, RESET };
    struct Case {
        eClockState from;
        Op op;
        eClockState want;
        bool wantActive;
    } const cases[] = {
        {CLOCK_OFF, START, CLOCK_ON, true},      {CLOCK_ON, START, CLOCK_ON, true},
        {CLOCK_DONE, START, CLOCK_ON, true},     {CLOCK_PAUSED, START, CLOCK_ON, true},
        {CLOCK_OFF, STOP, CLOCK_OFF, false},     {CLOCK_ON, STOP, CLOCK_OFF, false},
        {CLOCK_DONE, STOP, CLOCK_OFF, false},    {CLOCK_PAUSED, STOP, CLOCK_OFF, false},
        {CLOCK_PAUSED, RESET, CLOCK_OFF, false}, {CLOCK_ON, RESET, CLOCK_OFF, false},
    };
    for (const Case& c : cases) {
        // A second running clock keeps the active ring from being empty, so linking and unlinking
        // are tested beside another element.
        Clock neighbour(0.0f, 100.0f, 1.0f, kPlay, nullptr);
        neighbour.Start();
        Clock clock(0.0f, 1.0f, 1.0f, kPlay, nullptr);
        if (c.from != CLOCK_OFF)
            clock.Start();
        // One second brings the clock to its end, while the neighbour, with an end of 100, keeps
        // running.
        if (c.from == CLOCK_DONE)
            ClockManager::Update(1.0f);
        if (c.from == CLOCK_PAUSED)
            clock.m_clockState = CLOCK_PAUSED;
        switch (c.op) {
        case START: clock.Start(); break;
        case STOP: clock.Stop(); break;
        case RESET: clock.Reset(0.0f, 1.0f, 1.0f); break;
        }
        const bool active = zkDLRingValidateContainsElement(ClockManager::m_activeList, &clock);
        const bool inactive = zkDLRingValidateContainsElement(ClockManager::m_inactiveList, &clock);
        EXPECT_EQ(c.want, clock.m_clockState) << "from " << c.from << " op " << c.op;
        EXPECT_EQ(c.wantActive, active) << "from " << c.from << " op " << c.op;
        // The two flags must differ: the clock is in exactly one of the rings, never both or
        // neither.
        EXPECT_NE(active, inactive) << "from " << c.from << " op " << c.op;
        // The total of 2 also catches an element that was lost or linked twice, which the
        // membership flags could miss.
        EXPECT_EQ(2u, zkDLRingCountElements(ClockManager::m_activeList) +
                          zkDLRingCountElements(ClockManager::m_inactiveList));
    }
}
