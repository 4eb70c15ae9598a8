// Owning doubly linked rings of values: each value lives in an entry {next, prev, value} that the container
// allocates through its storage policy and links with the zkDLRing operations (the ring pointer names the LAST
// entry).
#pragma once

#include "engine/global/src/core/zkContainerPolicies.h"
#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkTypes.h"

#include <new>

template <typename T>
struct DLListEntry {
    DLListEntry* next;  // the links come first
    DLListEntry* prev;
    T entry;
};

// For pointer values the container links objects it does not own: removing or clearing never destroys them.
// Not thread safe.
template <typename T, typename Allocator>
class DLListContainerBase {
public:
    using Entry = DLListEntry<T>;

    DLListContainerBase() = default;
    // Slot-pool forms: the pool's initial slot count and growth.
    DLListContainerBase(u32 initial, u32 delta) : m_Allocator(initial, delta) {}
    ~DLListContainerBase() { Clear(); }
    DLListContainerBase(const DLListContainerBase&) = delete;
    DLListContainerBase& operator=(const DLListContainerBase&) = delete;

    // Adds a copy of `value` at the end or the start. False, with a report, when the storage has no entry left
    // (a full fixed array); the ring is unchanged then.
    bool AddEnd(const T& value)
    {
        Entry* e = NewEntry(value);
        if (e != nullptr)
            zkDLRingAddEnd(m_Head, e);
        return e != nullptr;
    }
    bool AddStart(const T& value)
    {
        Entry* e = NewEntry(value);
        if (e != nullptr)
            zkDLRingAddStart(m_Head, e);
        return e != nullptr;
    }
    // A new entry at the end holding a default value; its address goes to *pHandle when given (to Remove it
    // later). Returns the value's address, or null (with a report, nothing linked) when the storage is full.
    T* AllocateAtEnd(Entry** pHandle)
    {
        Entry* e = NewEntry(T());
        if (e == nullptr)
            return nullptr;
        zkDLRingAddEnd(m_Head, e);
        if (pHandle != nullptr)
            *pHandle = e;
        return &e->entry;
    }
    // Unlinks an entry of this container and deletes it.
    void Remove(Entry* entry)
    {
        zkDLRingRemove(m_Head, entry);
        DeleteEntry(entry);
    }
    // Destroys the entry's value and gives the entry back to the storage. The entry must be unlinked.
    void DeleteEntry(Entry* entry)
    {
        entry->~Entry();
        Detail::ContainerFree(m_Allocator, entry);
    }
    // Deletes every entry, first to last.
    void Clear()
    {
        auto cb = &DLListContainerBase::DeleteEntry;
        zkWalkDLRing(m_Head, this, cb);
        m_Head = nullptr;
    }

    Entry* GetStart() const { return zkDLRingGetStart(m_Head); }
    bool IsEmpty() const { return m_Head == nullptr; }
    u32 Count() const { return zkDLRingCountElements(m_Head); }

    Allocator m_Allocator;
    Entry* m_Head = nullptr;  // the LAST entry

private:
    Entry* NewEntry(const T& value)
    {
        Entry* e = Detail::ContainerAllocate(m_Allocator);
        if (e == nullptr) {
            zkPrintf("Error: list container is full; the value is not added\n");
            return nullptr;
        }
        return new (e) Entry{nullptr, nullptr, value};
    }
};

// Entries from the engine heap.
template <typename T>
class zkDLListContainer : public DLListContainerBase<T, NewAdapter<DLListEntry<T>>> {};

// Entries from a slot pool; its blocks are freed with the container.
template <typename T>
class zkDLListSlotPool : public DLListContainerBase<T, BasicSlotPool<DLListEntry<T>>> {
public:
    zkDLListSlotPool(u32 initial, u32 delta)
        : DLListContainerBase<T, BasicSlotPool<DLListEntry<T>>>(initial, delta)
    {
    }
};
