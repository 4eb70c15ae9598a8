// The broadcast channel for game events: a fixed pool of events posted by id, delivered once per frame to every
// handler whose destination mask shares a bit with the mask the destination table gives the id.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

// Base of every event data record. Records are built in place in an event's data area and are never destroyed
// (the area is simply reused), so a record must be trivially destructible.
class EventData {
public:
    // The record's type id; all bits set for the base record (an event posted without a record).
    virtual u32 GetID() const { return 0xFFFFFFFFu; }

protected:
    ~EventData() = default;
};

// Alignment of an event's data area: enough for pointers, doubles and 64-bit values.
constexpr u32 kEventDataAlign = 8;

// One pooled event. The data area starts at `m_data` and runs on to the end of the event's pool slot.
struct Event {
    Event* next;
    Event* prev;
    u32 m_uEventID;          // index into the destination table
    s32 m_nReferenceCount;   // a handler that leaves it non-zero keeps the event out of the pool for good
    alignas(kEventDataAlign) unsigned char m_data[sizeof(EventData)];

    // The start of the data area, addressed through the slot so that a record may run past `m_data`.
    void* DataArea() { return reinterpret_cast<unsigned char*>(this) + offsetof(Event, m_data); }
    // The record in the data area (the base record when the poster built none).
    EventData* GetData() { return std::launder(static_cast<EventData*>(DataArea())); }

    // Builds record T in the data area. The caller has asked CreateValidEvent for sizeof(Event) + sizeof(T).
    template <typename T, typename... Args>
    T* Construct(Args&&... args);
};

// Pool slots are sized for host pointers: the event count stays as the game asks, while a slot named by its
// console size (4-byte pointers) is widened by the pointer ratio and rounded to 16 bytes.
constexpr u32 EventSlotSizeFor(u32 consoleSlotSize)
{
    const u32 widened = consoleSlotSize * static_cast<u32>(sizeof(void*) / 4);
    return (widened + 15u) & ~15u;
}
// The slot size of the game's pool (console slot 64 bytes), and the largest record a poster may build in it.
constexpr u32 kEventSlotSize = EventSlotSizeFor(64);
constexpr u32 kMaxEventRecordSize = kEventSlotSize - static_cast<u32>(sizeof(Event));

template <typename T, typename... Args>
T* Event::Construct(Args&&... args)
{
    static_assert(std::is_base_of_v<EventData, T>, "event records derive EventData");
    static_assert(std::is_trivially_destructible_v<T>, "event records are reused, never destroyed");
    static_assert(sizeof(T) <= kMaxEventRecordSize, "event record does not fit an event slot");
    static_assert(alignof(T) <= kEventDataAlign, "event record needs more alignment than the data area has");
    return ::new (DataArea()) T(std::forward<Args>(args)...);
}

// One handler registration.
struct EventHandler {
    EventHandler* next;
    EventHandler* prev;
    void (*m_pCBFunction)(Event*, void*);
    void* m_pCBParam;            // handed back to the callback
    u32 m_uDestinationMask;
};

class EventManager {
public:
    // Installs the destination table on a new manager (through AllocateDestArray and SetDestinationMask).
    using SetupDestArrayFunc = void (*)(EventManager& manager);

    // The function Create calls to install the destination table. The game sets its own before start-up;
    // without one the manager has no table and refuses every post.
    static void SetSetupDestArray(SetupDestArrayFunc fn);

    // Creates the one manager in g_pEventManager (destroying any previous one): `count` pooled events whose slots
    // hold what a console slot of `consoleSlotSize` bytes held, now with host pointers (EventSlotSizeFor).
    static EventManager* Create(u32 count, u32 consoleSlotSize);
    // Destroys g_pEventManager and clears it. The game never calls it; tests do between runs.
    static void Destroy();

    virtual ~EventManager();

    // Calls the installed setup function on this manager; Create does this once.
    void SetupDestArray();
    // Replaces the destination table with `count` masks, each `defaultMask`.
    void AllocateDestArray(u32 count, u32 defaultMask);
    // Gives one id its own mask. An id outside the table is reported and ignored.
    void SetDestinationMask(u32 id, u32 mask);

    // Registers `callback` with `param` for events whose destination mask shares a bit with `mask`. The handler
    // is appended: handlers run in registration order, and one added during a dispatch already receives the
    // event being delivered. The returned pointer is the only way to remove the registration.
    EventHandler* AddEventHandler(void (*callback)(Event*, void*), void* param, u32 mask);
    // Unlinks and frees a handler from AddEventHandler. A handler that is not registered is reported and left
    // alone. Must not be called while a dispatch runs.
    void RemoveEventHandler(EventHandler* handler);

    // Takes a free event for `id` and posts it for this frame's dispatch (the next one when a dispatch is
    // running). `size` is sizeof(Event) plus the size of the record the caller will build. The data area is
    // cleared and holds a base record. Returns null, changing nothing, when `size` exceeds the slot, the pool
    // is empty or `id` is outside the destination table: the caller then builds nothing.
    Event* CreateValidEvent(u32 id, u32 size);

    // Returns every pending event that carries a record to the pool undelivered, keeping record-less events in
    // order. Called before the objects that records name are freed (match teardown).
    void DiscardPostedEvents();

    // Delivers every posted event, oldest first, to each matching handler in registration order.
    void DispatchEvents();

    bool m_bDispatchingEvents = false;
    EventHandler* m_handlerList = nullptr;
    Event* m_freeEventList = nullptr;
    Event* m_lockedEventList = nullptr;
    Event* m_postedEventList = nullptr;
    Event* m_postedFromHandlerEventList = nullptr;
    u32* m_pEventDestinationArray = nullptr;
    u32 m_uDestinationCount = 0;          // entries in m_pEventDestinationArray
    unsigned char* m_pEventMemoryBlock = nullptr;
    u32 m_uEventCount = 0;
    u32 m_uEventSize = 0;                 // bytes of one slot

private:
    EventManager() = default;
    Event* SlotAt(u32 index) const
    {
        return reinterpret_cast<Event*>(m_pEventMemoryBlock + static_cast<size_t>(index) * m_uEventSize);
    }
    static SetupDestArrayFunc s_pSetupDestArray;
};

extern EventManager* g_pEventManager;
