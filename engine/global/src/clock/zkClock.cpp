// Clock state changes and the per-frame clock update.
#include "engine/global/src/clock/zkClock.h"

#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkTaskManager.h"

// Moves clocks between three shared rings and advances those in the active one. A clock enters the
// inactive ring when constructed, Start moves it out, and Stop, Reset or expiry brings it back.
// While Update walks the active ring, the updating flag sends started clocks to the pending ring,
// which is joined to the active one after the walk.
Clock* ClockManager::m_inactiveList = nullptr;
Clock* ClockManager::m_activeList = nullptr;
Clock* ClockManager::m_pendingActiveList = nullptr;
bool ClockManager::m_bUpdatingClocks = false;

Clock::Clock(float start, float end, float scale, u32 activeStates, ClockCallback callback)
    : m_fTimeScale(scale), m_fTimer(start), m_fEndTime(end), m_pCallback(callback), m_uActiveStates(activeStates)
{
    zkDLRingAddEnd(ClockManager::m_inactiveList, this);
}

Clock::~Clock()
{
    // The removals are tried in turn and stop at the first that succeeds, since a clock is in one
    // ring at a time.
    if (!zkDLRingRemoveSafely(ClockManager::m_activeList, this) &&
        !zkDLRingRemoveSafely(ClockManager::m_pendingActiveList, this))
        zkDLRingRemoveSafely(ClockManager::m_inactiveList, this);
}

// The ring a clock is in is found by looking rather than from its state: an owner writes CLOCK_PAUSED
// directly, and the state alone would send a paused clock to the wrong ring.
void Clock::Start()
{
    if (zkDLRingRemoveSafely(ClockManager::m_inactiveList, this))
        zkDLRingAddEnd(ClockManager::m_bUpdatingClocks ? ClockManager::m_pendingActiveList
                                                       : ClockManager::m_activeList,
                       this);
    m_clockState = CLOCK_ON;
}

void Clock::Stop()
{
    if (zkDLRingRemoveSafely(ClockManager::m_activeList, this) ||
        zkDLRingRemoveSafely(ClockManager::m_pendingActiveList, this))
        zkDLRingAddEnd(ClockManager::m_inactiveList, this);
    m_clockState = CLOCK_OFF;
}

void Clock::Reset(float start, float end, float scale)
{
    m_fTimer = start;
    m_fEndTime = end;
    m_fTimeScale = scale;
    Stop();
}

void ClockManager::Initialize()
{
}

void ClockManager::Update(float dt)
{
    // Nothing can be waiting in the pending ring here, because it is filled only during an update
    // and emptied at its end.
    if (m_activeList == nullptr)
        return;
    m_bUpdatingClocks = true;
    // Without a task manager the state is 0, which matches no mask, so no clock advances.
    const u32 state = zkTaskManager::m_pInstance != nullptr ? zkTaskManager::m_pInstance->m_CurrState : 0u;

    Clock* const last = m_activeList;
    Clock* clock = zkDLRingGetStart(m_activeList);
    for (;;) {
        // Read before the clock can expire, because moving it to the inactive ring rewrites its
        // links.
        Clock* const following = clock->next;
        const bool wasLast = clock == last;
        if (clock->m_clockState != CLOCK_PAUSED && (clock->m_uActiveStates & state) != 0) {
            clock->m_fTimer += dt * clock->m_fTimeScale;
            // The end is tested in the direction of travel: at scale -1, a timer of 0.01 with end
            // 0 and dt 0.02 reaches -0.01, expires and is set to exactly 0.
            const bool expired = clock->m_fTimeScale >= 0.0f ? clock->m_fTimer >= clock->m_fEndTime
                                                             : clock->m_fTimer <= clock->m_fEndTime;
            if (expired) {
                clock->m_clockState = CLOCK_DONE;
                clock->m_fTimer = clock->m_fEndTime;
                // Moved before the callback, so a callback that restarts its own clock finds it inactive.
                zkDLRingRemove(m_activeList, clock);
                zkDLRingAddEnd(m_inactiveList, clock);
                if (clock->m_pCallback != nullptr)
                    clock->m_pCallback(clock->m_uParam1, clock->m_uParam2);
            }
        }
        // The ring can become empty when its only clock expires.
        if (wasLast || m_activeList == nullptr)
            break;
        clock = following;
    }

    m_bUpdatingClocks = false;
    zkDLRingAppendRing(m_activeList, m_pendingActiveList);
    m_pendingActiveList = nullptr;
}
