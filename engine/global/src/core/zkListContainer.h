// Owning singly linked lists of values: each value lives in an entry {next, value} that the container allocates
// through its storage policy and links with the zkList operations, keeping a head and a tail.
#pragma once

#include "engine/global/src/core/zkContainerPolicies.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkList.h"
#include "engine/global/src/core/zkTypes.h"

#include <new>

template <typename T>
struct ListEntry {
    ListEntry* next;  // the links come first
    T entry;
};

// For pointer values the container links objects it does not own: removing or clearing never destroys them.
// Not thread safe.
template <typename T, typename Allocator>
class ListContainerBase {
public:
    using Entry = ListEntry<T>;

    ListContainerBase() = default;
    // Slot-pool forms: the pool's initial slot count and growth.
    ListContainerBase(u32 initial, u32 delta) : m_Allocator(initial, delta) {}
    ~ListContainerBase() { Clear(); }
    ListContainerBase(const ListContainerBase&) = delete;
    ListContainerBase& operator=(const ListContainerBase&) = delete;

    // Adds a copy of `value` at the end or the start. False, with a report, when the storage has no entry left
    // (a full fixed array); the list is unchanged then.
    bool AddEnd(const T& value)
    {
        Entry* e = NewEntry(value);
        if (e != nullptr)
            zkListAddEnd(m_Head, m_Tail, e);
        return e != nullptr;
    }
    bool AddStart(const T& value)
    {
        Entry* e = NewEntry(value);
        if (e != nullptr)
            zkListAddStart(m_Head, e, &m_Tail);
        return e != nullptr;
    }
    // Removes the first entry and returns its value; an empty list gives a default value.
    T RemoveStart()
    {
        Entry* e = zkListRemoveStart(m_Head, &m_Tail);
        if (e == nullptr)
            return T();
        T value = e->entry;
        DeleteEntry(e);
        return value;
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
        auto cb = &ListContainerBase::DeleteEntry;
        zkWalkList(m_Head, this, cb);
        m_Head = nullptr;
        m_Tail = nullptr;
    }

    bool IsEmpty() const { return m_Head == nullptr; }
    u32 Count() const { return zkListCountElements(m_Head); }

    Allocator m_Allocator;
    Entry* m_Head = nullptr;
    Entry* m_Tail = nullptr;

private:
    Entry* NewEntry(const T& value)
    {
        Entry* e = Detail::ContainerAllocate(m_Allocator);
        if (e == nullptr) {
            zkPrintf("Error: list container is full; the value is not added\n");
            return nullptr;
        }
        return new (e) Entry{nullptr, value};
    }
};

// Entries from the engine heap.
template <typename T>
class zkListContainer : public ListContainerBase<T, NewAdapter<ListEntry<T>>> {};

// Entries from a slot pool; its blocks are freed with the container.
template <typename T>
class zkListSlotPool : public ListContainerBase<T, BasicSlotPool<ListEntry<T>>> {
public:
    zkListSlotPool(u32 initial, u32 delta) : ListContainerBase<T, BasicSlotPool<ListEntry<T>>>(initial, delta) {}
};

// The same with the pool's blocks from the top of the heap (temporary containers).
template <typename T>
class zkListSlotPoolHigh : public ListContainerBase<T, BasicSlotPoolHigh<ListEntry<T>>> {
public:
    zkListSlotPoolHigh(u32 initial, u32 delta)
        : ListContainerBase<T, BasicSlotPoolHigh<ListEntry<T>>>(initial, delta)
    {
    }
};
