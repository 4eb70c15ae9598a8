// The owning list containers over the heap, slot pools and a fixed array, and the value walk through WalkHelper.
#include "engine/global/src/core/zkListContainer.h"

#include "engine/global/src/core/WalkHelper.h"
#include "engine/global/src/core/zkDLListContainer.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A value that counts its live copies.
struct Counted {
    // Shared by the tests in this file, so those that check it reset it to zero before they create
    // a value. It equals constructions minus destructions, so zero at the end means nothing leaked
    // and nothing was destroyed twice.
    static int s_live;
    int m_id = 0;
    Counted() { ++s_live; }
    Counted(int id) : m_id(id) { ++s_live; }
    Counted(const Counted& o) : m_id(o.m_id) { ++s_live; }
    // Assignment creates no object, so the count stays as it is.
    Counted& operator=(const Counted&) = default;
    ~Counted() { --s_live; }
};
int Counted::s_live = 0;

// Slot-pool block traffic, seen through the pool's allocation hooks.
int s_blocks = 0;
// Adds one for a block taken, and CountingFree subtracts one, so s_blocks is the number of blocks
// still held. The signatures must match the pool's m_AllocFn and m_FreeFn.
void* CountingAlloc(u32 bytes)
{
    ++s_blocks;
    return zkMalloc(bytes, 8, false);
}
void CountingFree(void* p)
{
    --s_blocks;
    zkFree(p);
}

// Follows next until null, so it suits the singly linked containers. On a ring next never becomes
// null and the loop would not end; use RingIds there.
template <typename C>
std::vector<int> Ids(const C& c)
{
    std::vector<int> out;
    for (auto* e = c.m_Head; e != nullptr; e = e->next)
        out.push_back(e->entry.m_id);
    return out;
}

// In a ring m_Head is the last entry, so the walk begins at GetStart() and stops after visiting
// m_Head. The end test comes before the step, which keeps a one-entry ring from being walked
// again.
template <typename C>
std::vector<int> RingIds(const C& c)
{
    std::vector<int> out;
    for (auto* e = c.GetStart(); e != nullptr; e = e == c.m_Head ? nullptr : e->next)
        out.push_back(e->entry.m_id);
    return out;
}

} // namespace

TEST(zkListContainer, KeepsOrderAndReleasesEveryEntry)
{
    Counted::s_live = 0;
    {
        zkListContainer<Counted> list;
        list.AddEnd(Counted(2));
        list.AddStart(Counted(1));
        list.AddEnd(Counted(3));
        EXPECT_EQ((std::vector<int>{1, 2, 3}), Ids(list));
        // The temporaries passed to the adds are gone by now, so the three live values are the
        // list's own copies.
        EXPECT_EQ(3, Counted::s_live);
        EXPECT_EQ(1, list.RemoveStart().m_id);
        EXPECT_EQ(3, list.m_Tail->entry.m_id);
        EXPECT_EQ(2u, list.Count());
    }
    EXPECT_EQ(0, Counted::s_live) << "the destructor destroys every value";
}

TEST(zkListContainer, PointerValuesAreNotOwned)
{
    Counted::s_live = 0;
    Counted a(1), b(2);
    {
        zkDLListContainer<Counted*> ring;
        ring.AddEnd(&a);
        ring.AddEnd(&b);
        // One ring is emptied by Clear and then refilled with one pointer, so both Clear and the
        // destructor are shown to leave the pointed-to values alone.
        ring.Clear();
        EXPECT_TRUE(ring.IsEmpty());
        ring.AddStart(&a);
    }
    EXPECT_EQ(2, Counted::s_live);
    EXPECT_EQ(1, a.m_id);
}

TEST(zkListContainer, SlotPoolFormsFreeTheirBlocks)
{
    Counted::s_live = 0;
    s_blocks = 0;
    {
        // The first block has two slots and later ones two each, so five entries take three blocks
        // per container, six for the pair.
        zkListSlotPool<Counted> list(2, 2);
        // Both hooks go in before the first add. A block taken by one function and returned
        // through another would upset the count.
        list.m_Allocator.m_AllocFn = CountingAlloc;
        list.m_Allocator.m_FreeFn = CountingFree;
        zkDLListSlotPool<Counted> ring(2, 2);
        ring.m_Allocator.m_AllocFn = CountingAlloc;
        ring.m_Allocator.m_FreeFn = CountingFree;
        for (int i = 0; i < 5; ++i) {
            list.AddEnd(Counted(i));
            ring.AddStart(Counted(i));
        }
        EXPECT_EQ(6, s_blocks) << "three blocks of two slots each";
        EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 0}), RingIds(ring));
        list.RemoveStart();
        ring.Remove(ring.GetStart());
        // Ten values were stored and one was removed from each container, which leaves eight.
        EXPECT_EQ(8, Counted::s_live);
    }
    EXPECT_EQ(0, Counted::s_live);
    EXPECT_EQ(0, s_blocks);
    zkListSlotPoolHigh<int> high(4, 4);
    high.AddEnd(1);
    EXPECT_EQ(1, high.RemoveStart());
    EXPECT_EQ(0, high.RemoveStart()) << "an empty list gives a default value";
}

TEST(zkDLListContainer, AllocateAtEndGivesAHandleToRemoveLater)
{
    Counted::s_live = 0;
    zkDLListContainer<Counted> ring;
    // Receives the entry that holds the new value, so it can be unlinked later without a search.
    zkDLListContainer<Counted>::Entry* handle = nullptr;
    ring.AddEnd(Counted(1));
    Counted* value = ring.AllocateAtEnd(&handle);
    ASSERT_NE(nullptr, value);
    // The value is filled in place; AllocateAtEnd has already linked its entry, so no further add
    // is needed.
    value->m_id = 2;
    ring.AddEnd(Counted(3));
    EXPECT_EQ(&handle->entry, value);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), RingIds(ring));
    ring.Remove(handle);
    EXPECT_EQ((std::vector<int>{1, 3}), RingIds(ring));
    // A caller that does not want the handle may pass null.
    EXPECT_NE(nullptr, ring.AllocateAtEnd(nullptr));
    ring.Clear();
    // The ring is still in scope, so it is Clear itself that brought the count to zero.
    EXPECT_EQ(0, Counted::s_live);
}

TEST(zkDLListContainer, FullStaticArrayRefusesTheEntry)
{
    Counted::s_live = 0;
    {
        // Room for four entries in a fixed array, with no way to grow.
        DLListContainerBase<Counted, zkStaticArrayAllocator<DLListEntry<Counted>, 4>> queue;
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(queue.AddEnd(Counted(i)));
        zkCapturePrints prints;
        EXPECT_FALSE(queue.AddEnd(Counted(9)));
        EXPECT_FALSE(queue.AddStart(Counted(9)));
        EXPECT_EQ(nullptr, queue.AllocateAtEnd(nullptr));
        const std::string out = prints.Take();
        // One message for each refused call: AddEnd, AddStart and AllocateAtEnd.
        EXPECT_EQ(3, zkCapturePrints::Count(out, "Error: ")) << out;
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), RingIds(queue));
        // A freed entry is handed out again.
        queue.Remove(queue.GetStart());
        EXPECT_TRUE(queue.AddEnd(Counted(4)));
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), RingIds(queue));
    }
    // Also shows that the refused values left no stray copy behind.
    EXPECT_EQ(0, Counted::s_live);
}

namespace {

class Owner {
public:
    void Visit(Counted* value) { mSeen.push_back(value->m_id); }
    // Steps back from the value to the DLListEntry around it by subtracting the offset of its
    // entry member, then unlinks that entry. This works only for a value stored inside a ring
    // entry. The id is read first because removal destroys the value.
    void VisitAndRemove(Counted* value)
    {
        mSeen.push_back(value->m_id);
        if (value->m_id == 2)
            mpRing->Remove(reinterpret_cast<DLListEntry<Counted>*>(reinterpret_cast<char*>(value) -
                                                                    offsetof(DLListEntry<Counted>, entry)));
    }
    std::vector<int> mSeen;
    // Must point to the ring being walked before VisitAndRemove meets id 2; Visit does not use it.
    zkDLListContainer<Counted>* mpRing = nullptr;
};

} // namespace

TEST(WalkHelper, CallsTheOwnerWithEachStoredValue)
{
    zkListContainer<Counted> list;
    zkDLListContainer<Counted> ring;
    for (int i = 1; i <= 3; ++i) {
        list.AddEnd(Counted(i));
        ring.AddEnd(Counted(i));
    }
    Owner owner;
    WalkHelper<Counted, ListEntry<Counted>, Owner> listWalk(&owner, &Owner::Visit);
    listWalk.WalkList(list.m_Head);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), owner.mSeen);

    owner.mSeen.clear();
    owner.mpRing = &ring;
    WalkHelper<Counted, DLListEntry<Counted>, Owner> ringWalk(&owner, &Owner::VisitAndRemove);
    // Entry 2 is removed during its own callback, yet 3 is still visited, so the walk cannot
    // depend on the current entry's links after the call.
    ringWalk.WalkDLRing(ring.m_Head);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), owner.mSeen) << "the callback may remove the entry it is given";
    EXPECT_EQ((std::vector<int>{1, 3}), RingIds(ring));
}
