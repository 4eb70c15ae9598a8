// Balanced tree: rotations, the AVL invariant under random inserts and removes, order, ownership.
#include "engine/global/src/core/zkAVLTree.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

using IntTree = zkAVLTree<int, int>;
using Entry = IntTree::Entry;

// Height of the subtree; checks every balance byte on the way and fails the test on a broken one.
int CheckedHeight(AVLTreeNode* n)
{
    // An empty subtree counts as height 0, so a leaf comes out as 1.
    if (n == nullptr)
        return 0;
    const int l = CheckedHeight(n->left);
    const int r = CheckedHeight(n->right);
    // heavy must equal the right height minus the left one: +1 leans right, -1 leans left. The
    // heights are counted afresh from the links, so a stale balance byte shows even when the
    // tree's shape is fine.
    EXPECT_EQ(r - l, n->heavy);
    EXPECT_LE(std::abs(r - l), 1);
    return 1 + std::max(l, r);
}

// The pointers lead to entries the tree still holds, so use the result before the tree is changed.
template <typename Tree>
std::vector<typename Tree::Entry*> InOrder(Tree& tree)
{
    std::vector<typename Tree::Entry*> out;
    for (zkAVLTreeIterator<typename Tree::Entry> it(tree); !it.IsDone(); it.Next())
        out.push_back(it.GetEntry());
    return out;
}

int Key(AVLTreeNode* n)
{
    return IntTree::CastUp(n)->key;
}

// Adds through the core so the per-insert result is visible.
s32 AddRaw(IntTree& tree, int key)
{
    AVLTreeNode* existing = nullptr;
    const int value = key * 10;
    // The root goes in by address because a rotation at the top puts another node there. The cast
    // treats the Entry pointer as a node pointer, which works only while node sits at the very
    // start of Entry.
    const s32 r = tree.AddAVLNode(reinterpret_cast<AVLTreeNode**>(&tree.m_Root), &key, &value, &existing,
                                  tree.m_Height);
    // A result of 1 says the whole tree became one level higher, so the stored height has to
    // follow; 0 leaves it as it is.
    if (r > 0)
        tree.m_Height += static_cast<u32>(r);
    return r;
}

} // namespace

TEST(AddAVLNode, SingleAndDoubleRotations)
{
    IntTree a;
    EXPECT_EQ(1, AddRaw(a, 1));
    EXPECT_EQ(1, AddRaw(a, 2));
    // 1, 2, 3 make a chain leaning right. One rotation lifts 2 to the root, so the height stays at
    // 2 and the insert reports no growth.
    EXPECT_EQ(0, AddRaw(a, 3));
    ASSERT_EQ(2, Key(&a.m_Root->node));
    EXPECT_EQ(1, Key(a.m_Root->node.left));
    EXPECT_EQ(3, Key(a.m_Root->node.right));
    CheckedHeight(&a.m_Root->node);

    IntTree b;
    AddRaw(b, 3);
    AddRaw(b, 1);
    // 2 lands to the right of 1, which is itself the left child of 3. A single rotation cannot
    // straighten this bend; two lift 2 above both, and again the height stays at 2.
    EXPECT_EQ(0, AddRaw(b, 2));
    ASSERT_EQ(2, Key(&b.m_Root->node));
    EXPECT_EQ(0, b.m_Root->node.heavy);
    EXPECT_EQ(0, b.m_Root->node.left->heavy);
    EXPECT_EQ(0, b.m_Root->node.right->heavy);
}

TEST(zkAVLTree, DuplicateAddKeepsValueAndReturnsIt)
{
    IntTree tree;
    EXPECT_EQ(nullptr, tree.Add(5, 50));
    const u32 height = tree.m_Height;
    // Add returns null for a new key and a pointer to the stored value for one already there; the
    // 99 is dropped.
    int* stored = tree.Add(5, 99);
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(50, *stored);
    EXPECT_EQ(height, tree.m_Height);
    EXPECT_EQ(1u, tree.CountElements());
    int* found = nullptr;
    EXPECT_TRUE(tree.Find(5, &found));
    // Find gives the address of the same value that Add returned, not of a copy.
    EXPECT_EQ(stored, found);
    EXPECT_TRUE(tree.Find(5));
    EXPECT_FALSE(tree.Find(6, &found));
    EXPECT_EQ(stored, found); // untouched on a miss
}

TEST(zkAVLTree, RandomInsertsAndRemovesKeepInvariantAndOrder)
{
    IntTree tree;
    std::map<int, int> reference;
    // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
    std::mt19937 rng(1234);
    for (int step = 0; step < 4000; ++step) {
        // Keys run from -250 to 249, few enough that 4000 steps meet many duplicates and many
        // removals of present keys.
        const int key = static_cast<int>(rng() % 500) - 250;
        // About a third of the steps remove. The key may be absent, in which case neither
        // container may change.
        if (rng() % 3 == 0) {
            tree.Remove(key);
            reference.erase(key);
        } else {
            tree.Add(key, key * 2);
            reference.emplace(key, key * 2);
        }
        const int height = CheckedHeight(tree.m_Root ? &tree.m_Root->node : nullptr);
        // m_Height is an upper bound: a removal can make the tree lower without lowering it, so
        // equality cannot be asked for here.
        ASSERT_LE(static_cast<u32>(height), tree.m_Height);
        // Comparing the whole order takes long, so it runs on every 50th step and on each of the
        // last 99.
        if (step % 50 == 0 || step > 3900) {
            std::vector<int> keys;
            for (Entry* e : InOrder(tree))
                keys.push_back(e->key);
            std::vector<int> want;
            for (const auto& [k, v] : reference)
                want.push_back(k);
            ASSERT_EQ(want, keys) << "step " << step;
        }
    }
    EXPECT_EQ(reference.size(), tree.CountElements());
}

TEST(RemoveAVLNode, TwoChildrenTakesSuccessorAndEmptyCases)
{
    IntTree tree;
    for (int k : {50, 30, 70, 20, 40, 60, 80, 65})
        tree.Add(k, k);
    tree.Remove(70); // two children: its in-order successor 80 takes its place
    std::vector<int> keys;
    for (Entry* e : InOrder(tree))
        keys.push_back(e->key);
    EXPECT_EQ((std::vector<int>{20, 30, 40, 50, 60, 65, 80}), keys);
    // With 80 moved up, the right side is empty while 60 and its child 65 still stand on the left,
    // so this removal also has to rebalance.
    CheckedHeight(&tree.m_Root->node);
    // Here the link to be replaced is m_Root itself, not a child pointer of another node.
    tree.Remove(50); // the root
    CheckedHeight(&tree.m_Root->node);
    EXPECT_FALSE(tree.Find(50));
    tree.Remove(12345); // absent: nothing happens
    EXPECT_EQ(6u, tree.CountElements());

    IntTree one;
    one.Add(1, 1);
    one.Remove(1);
    EXPECT_EQ(nullptr, one.m_Root);
    EXPECT_EQ(1u, one.m_Height); // the bound is never lowered by removal
    // The tree is empty but its height bound is still 1; a removal must cope with that pair.
    one.Remove(1);
}

TEST(zkAVLTree, SignedAndUnsignedKeysWalkAscending)
{
    zkAVLTree<int, int> s;
    zkAVLTree<u32, int> u;
    // As u32, -1 becomes 0xFFFFFFFF, so the same key comes first in the signed tree and last in
    // the unsigned one.
    for (int k : {3, -1, 0, 2}) {
        s.Add(k, 0);
        u.Add(static_cast<u32>(k), 0);
    }
    struct Collector {
        // long long holds both -1 and 0xFFFFFFFF as different numbers.
        std::vector<long long> keys;
        void OnSigned(const int& k, int*) { keys.push_back(k); }
        void OnUnsigned(const u32& k, int* v)
        {
            keys.push_back(k);
            *v = 7; // a walk may rewrite values in place
        }
    } cs, cu;
    s.Walk(&cs, &Collector::OnSigned);
    u.Walk(&cu, &Collector::OnUnsigned);
    EXPECT_EQ((std::vector<long long>{-1, 0, 2, 3}), cs.keys);
    EXPECT_EQ((std::vector<long long>{0, 2, 3, 0xFFFFFFFFll}), cu.keys);
    int* v = nullptr;
    ASSERT_TRUE(u.Find(2u, &v));
    EXPECT_EQ(7, *v);
}

namespace {
int s_destroyed = 0;
struct Owned {
    ~Owned() { ++s_destroyed; }
};
} // namespace

TEST(zkAVLTree, DeleteValuesDestroysEachOnceAndSkipsNull)
{
    zkAVLTree<u32, Owned*> tree;
    // The counter outlives a test, so it starts from zero here.
    s_destroyed = 0;
    tree.Add(1u, new Owned);
    tree.Add(2u, nullptr);
    tree.Add(3u, new Owned);
    // Deletes the objects the values point to and empties the tree. Of the three entries one holds
    // null, so two destructors run.
    tree.DeleteValues();
    EXPECT_EQ(2, s_destroyed);
    EXPECT_EQ(nullptr, tree.m_Root);
    // Unlike Remove, this also takes the height bound back to 0.
    EXPECT_EQ(0u, tree.m_Height);
    EXPECT_EQ(0u, tree.CountElements());
    zkAVLTreeIterator<zkAVLTree<u32, Owned*>::Entry> it(tree);
    EXPECT_TRUE(it.IsDone());
}

TEST(zkAVLTreeSlotPool, ClearReusesEntriesWithoutNewBlocks)
{
    // Eight entries to begin with; the nonzero second argument lets the pool grow.
    zkAVLTreeSlotPool<u32, int> tree(8, 8);
    SlotPoolBlock* firstBlock = tree.m_Allocator.m_Pool.m_BlockList;
    ASSERT_NE(nullptr, firstBlock); // the first block is made with the tree
    for (u32 k = 0; k < 8; ++k)
        tree.Add(k, static_cast<int>(k));
    tree.Clear();
    for (u32 k = 100; k < 108; ++k)
        tree.Add(k, 0);
    EXPECT_EQ(firstBlock, tree.m_Allocator.m_Pool.m_BlockList);
    // New blocks go to the front of the list, so an unchanged head with no next means there is
    // still just one block.
    EXPECT_EQ(nullptr, firstBlock->next);
    EXPECT_EQ(8u, tree.CountElements());
    tree.Add(200u, 0); // the ninth entry grows the pool by one block
    EXPECT_NE(firstBlock, tree.m_Allocator.m_Pool.m_BlockList);
}

TEST(zkAVLTreeSlotPool, FullFixedPoolRefusesNewKeys)
{
    // A second argument of 0 keeps the pool at its two entries.
    zkAVLTreeSlotPool<u32, int> tree(2, 0);
    EXPECT_EQ(nullptr, tree.Add(1u, 10));
    EXPECT_EQ(nullptr, tree.Add(2u, 20));
    EXPECT_EQ(nullptr, tree.Add(3u, 30)); // reported, nothing added
    // Null is also what a successful add of a new key returns, so only a lookup tells that the key
    // was refused.
    EXPECT_FALSE(tree.Find(3u));
    EXPECT_EQ(2u, tree.CountElements());
    tree.Remove(1u);
    EXPECT_EQ(nullptr, tree.Add(3u, 30)); // the freed entry is reused
    EXPECT_TRUE(tree.Find(3u));
    CheckedHeight(&tree.m_Root->node);
}

// The height bound only rises, so long use drives it far past any real height: the tree must keep working.
TEST(zkAVLTree, ChurnKeepsWorkingPastAnyHeightBound)
{
    IntTree tree;
    // Each add to the empty tree raises the bound and the removal does not lower it, so it climbs
    // past kMaxHeight with at most one entry in the tree.
    for (int cycle = 0; cycle < 100; ++cycle) {
        tree.Add(7, cycle);
        tree.Remove(7);
    }
    EXPECT_GT(tree.m_Height, AVLTreeUntemplated::kMaxHeight);

    std::map<int, int> reference;
    std::mt19937 rng(99);
    for (int step = 0; step < 100000; ++step) {
        const int key = static_cast<int>(rng() % 2000);
        if (rng() % 2 == 0) {
            tree.Remove(key);
            reference.erase(key);
        } else {
            // The value is the step number, so a duplicate add that overwrote the stored value
            // would differ from the reference.
            const int* stored = tree.Add(key, step);
            const auto [at, added] = reference.emplace(key, step);
            // Null from Add must coincide with a key that was new to the reference.
            ASSERT_EQ(added, stored == nullptr) << "step " << step;
            if (stored != nullptr) {
                ASSERT_EQ(at->second, *stored) << "step " << step;
            }
        }
    }
    CheckedHeight(tree.m_Root ? &tree.m_Root->node : nullptr);
    std::vector<std::pair<int, int>> walked;
    for (Entry* e : InOrder(tree))
        walked.emplace_back(e->key, e->value);
    // std::map iterates in ascending key order, so one comparison checks order, keys and values
    // together.
    const std::vector<std::pair<int, int>> want(reference.begin(), reference.end());
    EXPECT_EQ(want, walked);
}
