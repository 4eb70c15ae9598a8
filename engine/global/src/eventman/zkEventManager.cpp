// Event pool, posting, dispatch and the handler registry.
#include "engine/global/src/eventman/zkEventManager.h"

#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"

#include <cstring>
#include <initializer_list>

// Runs a fixed pool of equal-sized event slots that circulate between rings, so posting allocates
// nothing. CreateValidEvent moves a slot from the free ring to a posted ring, the caller then
// builds its record in it, and DispatchEvents hands it to the matching handlers and returns it to
// the pool. A ring pointer names the last element, with the first right after it. Create must run
// first, and its setup step must install a destination table before an id can be posted.
static_assert(kEventSlotSize % kEventDataAlign == 0, "slots must keep every data area aligned");
static_assert(sizeof(Event) < kEventSlotSize);

EventManager* g_pEventManager = nullptr;
EventManager::SetupDestArrayFunc EventManager::s_pSetupDestArray = nullptr;

void EventManager::SetSetupDestArray(SetupDestArrayFunc fn)
{
    // Static, so it outlives the manager and serves each later Create.
    s_pSetupDestArray = fn;
}

EventManager* EventManager::Create(u32 count, u32 consoleSlotSize)
{
    Destroy();
    EventManager* self = new (zkMalloc(sizeof(EventManager), 8, false)) EventManager();

    u32 slot = EventSlotSizeFor(consoleSlotSize);
    // Keeps a tiny request usable: with 8-byte pointers a console slot of 8 widens to 16, less
    // than the 32-byte Event header, so the slot becomes 32.
    if (slot < sizeof(Event))
        slot = (static_cast<u32>(sizeof(Event)) + 15u) & ~15u;
    const size_t total = static_cast<size_t>(count) * slot;
    self->m_pEventMemoryBlock = static_cast<unsigned char*>(zkMalloc(total, 16, false));
    self->m_uEventCount = count;
    self->m_uEventSize = slot;
    zkPrintf("Event Manager: Allocating %d events of size %d. Total = %d bytes\n", static_cast<int>(count),
             static_cast<int>(slot), static_cast<int>(total));

    // Each slot gets a zeroed data area and a live base record, so GetData has a valid object even
    // before the first post.
    for (u32 i = 0; i < count; ++i) {
        Event* event = new (self->SlotAt(i)) Event{};
        std::memset(event->DataArea(), 0, slot - offsetof(Event, m_data));
        ::new (event->DataArea()) EventData();
        zkDLRingAddEnd(self->m_freeEventList, event);
    }

    // Runs before g_pEventManager is set, so the setup function has to work through the reference
    // it is given, not through the global.
    self->SetupDestArray();
    g_pEventManager = self;
    return self;
}

void EventManager::Destroy()
{
    if (g_pEventManager == nullptr)
        return;
    // The object was built by placement new in zkMalloc memory, so the destructor is run by hand
    // and the memory released separately.
    g_pEventManager->~EventManager();
    zkFree(g_pEventManager);
    g_pEventManager = nullptr;
}

EventManager::~EventManager()
{
    // Handlers are separate allocations and are freed one at a time; events live inside the memory
    // block and go with it.
    while (m_handlerList != nullptr)
        zkFree(zkDLRingRemoveStart(m_handlerList));
    zkFree(m_pEventDestinationArray);
    zkFree(m_pEventMemoryBlock);
}

void EventManager::SetupDestArray()
{
    if (s_pSetupDestArray != nullptr)
        s_pSetupDestArray(*this);
}

void EventManager::AllocateDestArray(u32 count, u32 defaultMask)
{
    // Masks set earlier are lost with the old table, so SetDestinationMask calls belong after this
    // one.
    zkFree(m_pEventDestinationArray);
    // A count of 0 still allocates one entry, but m_uDestinationCount stays 0 and each id is
    // refused.
    m_pEventDestinationArray = static_cast<u32*>(zkMalloc(sizeof(u32) * (count == 0 ? 1 : count), 8, false));
    m_uDestinationCount = count;
    for (u32 i = 0; i < count; ++i)
        m_pEventDestinationArray[i] = defaultMask;
}

void EventManager::SetDestinationMask(u32 id, u32 mask)
{
    if (id >= m_uDestinationCount) {
        zkPrintf("Error: Event Manager: event id %u is outside the destination table (%u ids)\n", id,
                 m_uDestinationCount);
        return;
    }
    m_pEventDestinationArray[id] = mask;
}

EventHandler* EventManager::AddEventHandler(void (*callback)(Event*, void*), void* param, u32 mask)
{
    EventHandler* handler = new (zkMalloc(sizeof(EventHandler), 8, false)) EventHandler{};
    handler->m_pCBFunction = callback;
    handler->m_pCBParam = param;
    handler->m_uDestinationMask = mask;
    zkDLRingAddEnd(m_handlerList, handler);
    return handler;
}

void EventManager::RemoveEventHandler(EventHandler* handler)
{
    if (handler == nullptr)
        return;
    // A pointer that is not in the ring (already removed, or never ours) would corrupt the ring if unlinked.
    if (!zkDLRingRemoveSafely(m_handlerList, handler)) {
        zkPrintf("Error: Event Manager: removing an event handler that is not registered\n");
        return;
    }
    zkFree(handler);
}

Event* EventManager::CreateValidEvent(u32 id, u32 size)
{
    // The size covers header and record: with 8-byte pointers a 128-byte slot less the 32-byte
    // Event leaves 96 bytes for the record. All three refusals come before any ring is touched.
    if (size > m_uEventSize) {
        zkPrintf("Event Manager: Size mismatch on event creation (%d vs %d)!\n", static_cast<int>(m_uEventSize),
                 static_cast<int>(size));
        return nullptr;
    }
    // Checked here rather than at delivery so that a bad id costs nothing and posts nothing.
    if (id >= m_uDestinationCount) {
        zkPrintf("Error: Event Manager: event id %u is outside the destination table (%u ids)\n", id,
                 m_uDestinationCount);
        return nullptr;
    }
    if (m_freeEventList == nullptr) {
        zkPrintf("Event Manager: There are no more free events in the free event list!\n");
        return nullptr;
    }

    Event* event = zkDLRingRemoveStart(m_freeEventList);
    // The event is linked before its record exists, so the caller must build the record before the
    // next dispatch. Posts made by handlers wait in their own ring; otherwise a handler that
    // reposts its event would keep the dispatch loop from ending.
    zkDLRingAddEnd(m_bDispatchingEvents ? m_postedFromHandlerEventList : m_postedEventList, event);
    event->m_uEventID = id;
    // A reused slot still holds its previous record; a poster without a record must not hand that to handlers.
    std::memset(event->DataArea(), 0, m_uEventSize - offsetof(Event, m_data));
    ::new (event->DataArea()) EventData();
    return event;
}

void EventManager::DispatchEvents()
{
    m_bDispatchingEvents = true;
    while (m_postedEventList != nullptr) {
        Event* event = zkDLRingRemoveStart(m_postedEventList);
        // An id beyond the table, possible if the table shrank after the post, gets mask 0 and
        // matches no handler.
        const u32 destination =
            event->m_uEventID < m_uDestinationCount ? m_pEventDestinationArray[event->m_uEventID] : 0u;
        if (m_handlerList != nullptr) {
            EventHandler* handler = zkDLRingGetStart(m_handlerList);
            for (;;) {
                // One shared bit is enough: handler mask 6 and destination 4 give 4, so the
                // callback runs.
                if ((handler->m_uDestinationMask & destination) != 0 && handler->m_pCBFunction != nullptr)
                    handler->m_pCBFunction(event, handler->m_pCBParam);
                // The last handler is read afresh: one added by the callback is already reached.
                if (handler == m_handlerList)
                    break;
                handler = handler->next;
            }
        }
        // Handlers decide this during delivery by leaving the count non-zero.
        if (event->m_nReferenceCount != 0)
            zkDLRingAddEnd(m_lockedEventList, event);
        else
            zkDLRingAddEnd(m_freeEventList, event);
    }
    m_bDispatchingEvents = false;
    // The main ring is empty here, so taking over the handlers' posts loses nothing; they go out
    // in the next dispatch.
    m_postedEventList = m_postedFromHandlerEventList;
    m_postedFromHandlerEventList = nullptr;
}

void EventManager::DiscardPostedEvents()
{
    // An event being delivered is already unlinked from both rings, so a call from a handler does
    // not touch it.
    for (Event** list : {&m_postedEventList, &m_postedFromHandlerEventList}) {
        Event* kept = nullptr;
        while (*list != nullptr) {
            Event* event = zkDLRingRemoveStart(*list);
            // A record type that does not override GetID looks like the base record and is kept.
            if (event->GetData()->GetID() == 0xFFFFFFFFu) {
                zkDLRingAddEnd(kept, event);
                continue;
            }
            std::memset(event->DataArea(), 0, m_uEventSize - offsetof(Event, m_data));
            ::new (event->DataArea()) EventData();
            zkDLRingAddEnd(m_freeEventList, event);
        }
        *list = kept;
    }
}
