// Sorted slots: fixed-capacity stores of entries found by a 32-bit id through a lookup array kept sorted by id.
// Equal ids may coexist; the most recently added one is found first.
#pragma once

#include "engine/global/src/core/zkAlgorithm.h"
#include "engine/global/src/core/zkTypes.h"

template <typename T, int N>
class zkSortedSlot {
public:
    struct EntryLookup {
        u32 Id;
        T* pEntry;
        u32 Key() const { return Id; }
    };

    zkSortedSlot() = default;
    zkSortedSlot(const zkSortedSlot&) = delete;
    zkSortedSlot& operator=(const zkSortedSlot&) = delete;

    // An unused entry, or null when all are in use.
    virtual T* GetNewEntry() = 0;
    // Gives an entry back.
    virtual void FreeEntry(T* pEntry) = 0;
    // Makes room in the lookup array.
    virtual void ExpandLookup() = 0;
    // Releases the lookup array.
    virtual void FreeLookup() = 0;

    // A new entry filed under `id` (after every entry with an equal or smaller id), for the caller to fill.
    // Null when the slot is full: nothing is changed then.
    T* Add(u32 id);
    // The entry filed under `id` (the newest of equal ids), or null.
    T* Find(u32 id);
    // Frees the newest entry filed under `id`; an absent id changes nothing. Returns whether one was removed.
    bool Remove(u32 id);
    u32 Count() const { return m_EntryCount; }

protected:
    ~zkSortedSlot() = default;  // owners are never deleted through the base

    EntryLookup* m_pEntryLookup = nullptr;
    u32 m_EntryCount = 0;
    u32 m_LookupAllocated = 0;
};

// Hands out N entries of an array, chaining the free ones. The links are kept beside the entries (not in their
// first word), so an entry's contents are never overwritten while it is free or in use.
template <typename T, int N>
class zkArrayAllocator {
public:
    // Chains every entry in address order: entry 0 first.
    void Init(T* pEntries)
    {
        mpEntries = pEntries;
        for (int i = 0; i < N; ++i)
            mNext[i] = (i + 1 < N) ? pEntries + i + 1 : nullptr;
        m_pFree = N > 0 ? pEntries : nullptr;
    }
    T* Allocate()
    {
        T* p = m_pFree;
        if (p != nullptr)
            m_pFree = mNext[p - mpEntries];
        return p;
    }
    void Free(T* p)
    {
        mNext[p - mpEntries] = m_pFree;
        m_pFree = p;
    }

private:
    T* m_pFree = nullptr;
    T* mpEntries = nullptr;
    T* mNext[N > 0 ? N : 1] = {};
};

// The static form: N entries and N lookup records inside the object; nothing comes from a heap.
template <typename T, int N>
class zkStaticSortedSlot : public zkSortedSlot<T, N> {
public:
    zkStaticSortedSlot() { m_ArrayAllocator.Init(m_EntryData); }

    T* GetNewEntry() override { return m_ArrayAllocator.Allocate(); }
    void FreeEntry(T* pEntry) override { m_ArrayAllocator.Free(pEntry); }
    void ExpandLookup() override
    {
        this->m_pEntryLookup = m_LookupData;
        this->m_LookupAllocated = N;  // never grows beyond N
    }
    void FreeLookup() override { this->m_LookupAllocated = 0; }

private:
    T m_EntryData[N];
    typename zkSortedSlot<T, N>::EntryLookup m_LookupData[N];
    zkArrayAllocator<T, N> m_ArrayAllocator;
};

template <typename T, int N>
T* zkSortedSlot<T, N>::Add(u32 id)
{
    T* pEntry = GetNewEntry();
    if (pEntry == nullptr)
        return nullptr;
    if (m_EntryCount == m_LookupAllocated)
        ExpandLookup();
    if (m_EntryCount >= m_LookupAllocated) {
        FreeEntry(pEntry);  // the lookup cannot take another record
        return nullptr;
    }
    int lo = -1;
    int hi = static_cast<int>(m_EntryCount);
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (m_pEntryLookup[mid].Id > id)
            hi = mid;
        else
            lo = mid;
    }
    const int place = lo + 1;
    for (int i = static_cast<int>(m_EntryCount); i > place; --i)
        m_pEntryLookup[i] = m_pEntryLookup[i - 1];
    m_pEntryLookup[place] = EntryLookup{id, pEntry};
    ++m_EntryCount;
    return pEntry;
}

template <typename T, int N>
T* zkSortedSlot<T, N>::Find(u32 id)
{
    if (m_EntryCount == 0)
        return nullptr;
    EntryLookup* pFound = zkBSearch(id, m_pEntryLookup, static_cast<int>(m_EntryCount));
    return pFound != nullptr ? pFound->pEntry : nullptr;
}

template <typename T, int N>
bool zkSortedSlot<T, N>::Remove(u32 id)
{
    if (m_EntryCount == 0)
        return false;
    EntryLookup* pFound = zkBSearch(id, m_pEntryLookup, static_cast<int>(m_EntryCount));
    if (pFound == nullptr)
        return false;
    FreeEntry(pFound->pEntry);
    const int at = static_cast<int>(pFound - m_pEntryLookup);
    for (int i = at; i + 1 < static_cast<int>(m_EntryCount); ++i)
        m_pEntryLookup[i] = m_pEntryLookup[i + 1];
    --m_EntryCount;
    return true;
}
