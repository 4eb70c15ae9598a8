// Rings and lists: positions of the ring pointer, walks that free what they visit, list tails.
#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Carries both links, so the same type serves the rings and the singly linked lists, which leave
// prev unused.
struct Node {
    char name;
    Node* next = nullptr;
    Node* prev = nullptr;
};

// The ring's elements first to last, as a string of names.
std::string Order(Node* head)
{
    std::string out;
    // The ring pointer names the last element, so the walk starts one past it and ends after
    // visiting it. An empty ring has a null start and gives an empty string.
    for (Node* n = zkDLRingGetStart(head); n != nullptr; n = zkDLRingIsEnd(head, n) ? nullptr : n->next)
        out += n->name;
    return out;
}

// Checks the back links agree with the forward links.
bool LinksConsistent(Node* head)
{
    if (head == nullptr)
        return true;
    Node* n = head;
    // The test comes after the step because the walk begins at the element that also ends it.
    do {
        if (n->next->prev != n)
            return false;
        n = n->next;
    } while (n != head);
    return true;
}

// A ring a, b, c with its pointer on c, plus d as an unlinked spare. The links hold addresses of
// members, so a copy of this struct would still refer to the original's nodes.
struct RingABC {
    Node a{'a'}, b{'b'}, c{'c'}, d{'d'};
    Node* ring = nullptr;
    RingABC()
    {
        zkDLRingAddEnd(ring, &a);
        zkDLRingAddEnd(ring, &b);
        zkDLRingAddEnd(ring, &c);
    }
};

} // namespace

TEST(zkDLRing, EmptyRing)
{
    Node x{'x'};
    Node* ring = nullptr;
    EXPECT_EQ(nullptr, zkDLRingGetStart(ring));
    EXPECT_EQ(nullptr, zkDLRingGetEnd(ring));
    // In an empty ring the end test is true for an element and the start test false, so a loop
    // that stops on the end test cannot run on.
    EXPECT_TRUE(zkDLRingIsEnd(ring, &x));
    EXPECT_FALSE(zkDLRingIsStart(ring, &x));
    EXPECT_EQ(0u, zkDLRingCountElements(ring));
    EXPECT_FALSE(zkDLRingValidateContainsElement(ring, &x));
    EXPECT_FALSE(zkDLRingRemoveSafely(ring, &x));
    zkDeleteDLRing(ring);
    EXPECT_EQ(nullptr, ring);
}

TEST(zkDLRing, OneElementIsStartAndEnd)
{
    // Pairs the calls three ways: 0 is AddStart with Remove, 1 is AddEnd with RemoveStart, and 2
    // is AddEnd with RemoveEnd.
    for (int how = 0; how < 3; ++how) {
        Node e{'e'};
        Node* ring = nullptr;
        if (how == 0)
            zkDLRingAddStart(ring, &e);
        else
            zkDLRingAddEnd(ring, &e);
        EXPECT_EQ(&e, ring);
        // A lone element links to itself in both directions, so removal has to recognise that case
        // and set the ring pointer to null.
        EXPECT_EQ(&e, e.next);
        EXPECT_EQ(&e, e.prev);
        EXPECT_TRUE(zkDLRingIsStart(ring, &e));
        EXPECT_TRUE(zkDLRingIsEnd(ring, &e));
        if (how == 0)
            zkDLRingRemove(ring, &e);
        else if (how == 1)
            EXPECT_EQ(&e, zkDLRingRemoveStart(ring));
        else
            EXPECT_EQ(&e, zkDLRingRemoveEnd(ring));
        EXPECT_EQ(nullptr, ring);
    }
}

TEST(zkDLRing, InsertionAndRemovalTable)
{
    enum Op { AddStartD, AddEndD, InsertDAfterB, InsertDAfterC, RemoveC, RemoveA };
    // order is the expected sequence, and pointer names the element the ring pointer must end on.
    // Adding d at the start leaves the pointer on c, while adding it at the end, or inserting it
    // after c, moves the pointer to d. Removing c, the last element, moves it back to b.
    const struct {
        Op op;
        const char* order;
        char pointer;
    } cases[] = {
        {AddStartD, "dabc", 'c'},     {AddEndD, "abcd", 'd'}, {InsertDAfterB, "abdc", 'c'},
        {InsertDAfterC, "abcd", 'd'}, {RemoveC, "ab", 'b'},   {RemoveA, "bc", 'c'},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so one operation cannot affect the next.
        RingABC r;
        switch (c.op) {
        case AddStartD: zkDLRingAddStart(r.ring, &r.d); break;
        case AddEndD: zkDLRingAddEnd(r.ring, &r.d); break;
        case InsertDAfterB: zkDLRingInsert(r.ring, &r.b, &r.d); break;
        case InsertDAfterC: zkDLRingInsert(r.ring, &r.c, &r.d); break;
        case RemoveC: zkDLRingRemove(r.ring, &r.c); break;
        case RemoveA: zkDLRingRemove(r.ring, &r.a); break;
        }
        EXPECT_EQ(c.order, Order(r.ring)) << "case " << c.op;
        EXPECT_EQ(c.pointer, r.ring->name) << "case " << c.op;
        EXPECT_TRUE(LinksConsistent(r.ring)) << "case " << c.op;
    }
}

TEST(zkDLRing, AppendRingJoinsInOrder)
{
    Node a{'a'}, b{'b'}, x{'x'}, y{'y'};
    Node* first = nullptr;
    Node* second = nullptr;
    zkDLRingAddEnd(first, &a);
    zkDLRingAddEnd(first, &b);
    zkDLRingAddEnd(second, &x);
    zkDLRingAddEnd(second, &y);
    zkDLRingAppendRing(first, second);
    EXPECT_EQ("abxy", Order(first));
    // The pointer moves to the last element of the appended ring, which is now the last of the
    // whole.
    EXPECT_EQ(&y, first);
    EXPECT_TRUE(LinksConsistent(first));

    Node* empty = nullptr;
    // Appending to an empty ring makes its pointer name the other ring; the elements are not
    // copied, so both variables now refer to the same one.
    zkDLRingAppendRing(empty, first);
    EXPECT_EQ(first, empty);
    // The cast gives the template its element type, which a bare nullptr cannot. Appending nothing
    // leaves the ring as it was.
    zkDLRingAppendRing(first, static_cast<Node*>(nullptr));
    EXPECT_EQ("abxy", Order(first));
}

TEST(zkDLRing, RemoveSafelyOnlyTouchesMembers)
{
    RingABC r;
    Node stranger{'s'};
    // The stranger's links are null, so membership has to be decided by searching the ring before
    // anything is unlinked.
    EXPECT_FALSE(zkDLRingRemoveSafely(r.ring, &stranger));
    EXPECT_EQ("abc", Order(r.ring));
    EXPECT_TRUE(zkDLRingRemoveSafely(r.ring, &r.b));
    EXPECT_EQ("ac", Order(r.ring));
    EXPECT_EQ(2u, zkDLRingCountElements(r.ring));
}

namespace {

// Created with new in these tests, so either a callback or the delete helpers can release it.
struct HeapNode {
    int id;
    HeapNode* next = nullptr;
    HeapNode* prev = nullptr;
};

// Callback target for the walks. ring is a pointer to the caller's ring pointer because removal
// may have to change that variable, whereas the list head is stored here directly.
struct Freer {
    HeapNode** ring = nullptr;
    HeapNode* list = nullptr;
    std::string visited;
    void FreeFromRing(HeapNode* n)
    {
        // Ids must be single digits for this to give a readable character.
        visited += char('0' + n->id);
        // Unlinking comes before delete because it still needs the element's links.
        zkDLRingRemove(*ring, n);
        delete n;
    }
    void FreeFromList(HeapNode* n)
    {
        visited += char('0' + n->id);
        // A null tail pointer tells the removal that no tail is being tracked.
        zkListRemoveElement(list, n, static_cast<HeapNode**>(nullptr));
        delete n;
    }
};

} // namespace

TEST(zkWalkDLRing, CallbackMayFreeTheVisitedElement)
{
    HeapNode* ring = nullptr;
    for (int i = 1; i <= 4; ++i)
        zkDLRingAddEnd(ring, new HeapNode{i});
    Freer f;
    f.ring = &ring;
    auto cb = &Freer::FreeFromRing;
    // The callback deletes the element it receives and, at the fourth, empties the ring. The walk
    // therefore cannot read the element afterwards or use the changed ring pointer to decide where
    // to stop.
    zkWalkDLRing(ring, &f, cb);
    EXPECT_EQ("1234", f.visited);
    EXPECT_EQ(nullptr, ring);
}

TEST(zkWalkList, CallbackMayFreeTheVisitedElement)
{
    Freer f;
    HeapNode* tail = nullptr;
    for (int i = 1; i <= 3; ++i)
        zkListAddEnd(f.list, tail, new HeapNode{i});
    auto cb = &Freer::FreeFromList;
    zkWalkList(f.list, &f, cb);
    EXPECT_EQ("123", f.visited);
    EXPECT_EQ(nullptr, f.list);
}

TEST(zkDeleteRing, FreesEveryElementAndEmpties)
{
    HeapNode* ring = nullptr;
    for (int i = 0; i < 5; ++i)
        zkDLRingAddStart(ring, new HeapNode{i});
    zkDeleteDLRing(ring); // leaks would be reported by the sanitizer build
    EXPECT_EQ(nullptr, ring);

    HeapNode* list = nullptr;
    for (int i = 0; i < 5; ++i)
        zkListAddStart(list, new HeapNode{i}, static_cast<HeapNode**>(nullptr));
    zkDeleteList(list);
    EXPECT_EQ(nullptr, list);
    // Deleting a list that is already empty does nothing.
    zkDeleteList(list);
}

TEST(zkList, TailBookkeeping)
{
    Node a{'a'}, b{'b'}, c{'c'}, stranger{'s'};
    Node* head = nullptr;
    Node* tail = nullptr;

    // The first element of an empty list becomes the tail as well, even when added at the start.
    zkListAddStart(head, &a, &tail);
    EXPECT_EQ(&a, tail);
    EXPECT_EQ(&a, zkListRemoveStart(head, &tail));
    EXPECT_EQ(nullptr, head);
    // Removing the last remaining element clears both pointers, so a later add at the end does not
    // follow a stale tail.
    EXPECT_EQ(nullptr, tail);
    EXPECT_EQ(nullptr, zkListRemoveStart(head, &tail));

    zkListAddEnd(head, tail, &a);
    zkListAddEnd(head, tail, &b);
    zkListAddEnd(head, tail, &c);
    EXPECT_EQ(3u, zkListCountElements(head));
    EXPECT_EQ(nullptr, zkListRemoveElement(head, &stranger, &tail));
    EXPECT_EQ(3u, zkListCountElements(head));
    // Returns the element before the removed one. The tail moves back to it because c was last.
    EXPECT_EQ(&b, zkListRemoveElement(head, &c, &tail));
    EXPECT_EQ(&b, tail);
    EXPECT_EQ(nullptr, b.next);
    // The head has no predecessor, so null comes back here too, just as for the stranger above. A
    // caller cannot tell "removed the head" from "not found" by the return value alone.
    EXPECT_EQ(nullptr, zkListRemoveElement(head, &a, &tail));
    EXPECT_EQ(&b, head);
    EXPECT_EQ(&b, tail);
}
