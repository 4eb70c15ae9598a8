// Height-balanced (AVL) ordered map with unique keys. Each entry holds the tree links, the key and the value in
// one block. AVLTreeUntemplated holds the untyped, non-recursive insertion and removal; AVLTreeBase the typed
// front; zkAVLTree (entries from the heap) and zkAVLTreeSlotPool (entries from a slot pool) are what owners use.
#pragma once

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkNewAdapter.h"
#include "engine/global/src/core/zkSlotPool.h"
#include "engine/global/src/core/zkTypes.h"

#include <new>
#include <type_traits>

struct AVLTreeNode {
    AVLTreeNode* left;
    AVLTreeNode* right;
    s8 heavy; // height(right) - height(left): -1, 0 or +1 between operations
};

class AVLTreeUntemplated {
public:
    // The search paths of insertion and removal live in fixed arrays: an AVL tree of n entries is at most
    // 1.44 log2(n) high, so a tree that fits in memory is shallower than this.
    static constexpr u32 kMaxHeight = 64;

    virtual s32 CompareNodes(AVLTreeNode* a, AVLTreeNode* b) = 0;
    // -1, 0 or 1 as the key pointed at orders before, equal to or after the key of `n`.
    virtual s32 CompareKey(const void* key, AVLTreeNode* n) = 0;
    // A new entry holding copies of the key and value pointed at, links null, balance 0; null when no storage.
    virtual AVLTreeNode* AllocateEntry(const void* key, const void* value) = 0;

    // Inserts an entry for `key`, or reports the node that holds it already through `existingNode` (nothing is
    // allocated then). Returns 1 when the tree grew one level, else 0; -1 when no entry could be allocated.
    // `height` is the owner's bound on the height (m_Height, which only rises); paths never need more than
    // kMaxHeight entries whatever it says.
    s32 AddAVLNode(AVLTreeNode** rootNode, const void* key, const void* value, AVLTreeNode** existingNode,
                   u32 height);
    // Unlinks the node whose key equals `key` and rebalances; returns it (the caller releases it), or null.
    AVLTreeNode* RemoveAVLNode(AVLTreeNode** root, const void* key, u32 height);

protected:
    // Virtual: the trees have virtual functions and derive from one another.
    virtual ~AVLTreeUntemplated() = default;
};

template <typename K, typename V>
struct AVLTreeEntry {
    AVLTreeNode node; // first: a node pointer and an entry pointer are the same address
    K key;
    V value;
};

template <typename K>
struct DefaultKeyCompare {
    s32 operator()(const K& a, const K& b) const
    {
        if (a == b)
            return 0;
        return a < b ? -1 : 1;
    }
};

// Entries from a slot pool whose first block of `initial` slots is made at once; `growth` slots per later block,
// none when 0 (a full pool then refuses new entries).
template <typename Entry>
class SlotPoolAdapter {
public:
    SlotPoolAdapter(u32 initial, u32 growth) : m_Pool(initial, growth)
    {
        SlotPoolBase::BaseAddNewBlock(&m_Pool, BasicSlotPool<Entry>::kEntrySize);
    }
    Entry* New() { return m_Pool.Allocate(); }
    void Delete(Entry* ptr) { m_Pool.Free(ptr); }
    BasicSlotPool<Entry> m_Pool;
};

template <typename K, typename V, typename Allocator, typename Compare>
class AVLTreeBase : public AVLTreeUntemplated {
public:
    using Entry = AVLTreeEntry<K, V>;

    AVLTreeBase() = default;
    template <typename... PoolArgs>
    explicit AVLTreeBase(PoolArgs... poolArgs) : m_Allocator(poolArgs...)
    {
    }
    ~AVLTreeBase() { Clear(); }
    AVLTreeBase(const AVLTreeBase&) = delete;
    AVLTreeBase& operator=(const AVLTreeBase&) = delete;

    // Null when a new entry was made; the address of the stored value when the key was present (the stored
    // value is not replaced). Also null, with a report, when no entry could be allocated.
    V* Add(const K& key, const V& value)
    {
        AVLTreeNode* existing = nullptr;
        const s32 grew =
            AddAVLNode(reinterpret_cast<AVLTreeNode**>(&m_Root), &key, &value, &existing, m_Height);
        if (grew > 0)
            ++m_Height;
        else if (grew < 0)
            zkPrintf("Error: balanced tree has no free entry; the key is not added\n");
        return existing ? &CastUp(existing)->value : nullptr;
    }

    // True when found; stores the value's address through `outValue` when it is given.
    bool Find(const K& key, V** outValue = nullptr)
    {
        for (Entry* curr = m_Root; curr != nullptr;) {
            const s32 comp = m_Compare(key, curr->key);
            if (comp == 0) {
                if (outValue != nullptr)
                    *outValue = &curr->value;
                return true;
            }
            curr = CastUp(comp < 0 ? curr->node.left : curr->node.right);
        }
        return false;
    }

    void Remove(const K& key)
    {
        AVLTreeNode* n = RemoveAVLNode(reinterpret_cast<AVLTreeNode**>(&m_Root), &key, m_Height);
        if (n != nullptr)
            DeleteEntry(CastUp(n));
    }

    void Clear() { DestroyTree(&AVLTreeBase::DeleteEntry); }
    // For trees whose values are pointers to owned objects: deletes each object (nulls skipped) and entry.
    void DeleteValues() { DestroyTree(&AVLTreeBase::DeleteValue); }

    // Calls (cbClass->*cb)(key, &value) in ascending key order. The callback may change the value in place but
    // must not add or remove entries.
    template <typename T, typename F>
    void Walk(T* cbClass, F cb)
    {
        InorderWalk(m_Root, cbClass, cb);
    }

    u32 CountElements() const { return DoCount(m_Root, 0); }

    static Entry* CastUp(AVLTreeNode* node) { return reinterpret_cast<Entry*>(node); }

    s32 CompareNodes(AVLTreeNode* a, AVLTreeNode* b) override { return m_Compare(CastUp(a)->key, CastUp(b)->key); }
    s32 CompareKey(const void* key, AVLTreeNode* n) override
    {
        return m_Compare(*static_cast<const K*>(key), CastUp(n)->key);
    }
    AVLTreeNode* AllocateEntry(const void* key, const void* value) override
    {
        Entry* e = m_Allocator.New();
        if (e == nullptr)
            return nullptr;
        e->node.left = nullptr;
        e->node.right = nullptr;
        e->node.heavy = 0;
        new (&e->key) K(*static_cast<const K*>(key));
        new (&e->value) V(*static_cast<const V*>(value));
        return &e->node;
    }

    Entry* m_Root = nullptr;
    u32 m_Height = 0; // a bound on the height: rises with the tree, never falls until Clear
    Allocator m_Allocator;
    Compare m_Compare;

private:
    void DeleteEntry(Entry* entry)
    {
        entry->key.~K();
        entry->value.~V();
        m_Allocator.Delete(entry);
    }

    void DeleteValue(Entry* entry)
    {
        if constexpr (std::is_pointer_v<V>)
            delete entry->value;
        DeleteEntry(entry);
    }

    void DestroyTree(void (AVLTreeBase::*cb)(Entry*))
    {
        if (m_Root == nullptr)
            return;
        PostorderTraversal(m_Root, cb);
        m_Root = nullptr;
        m_Height = 0;
    }

    void PostorderTraversal(Entry* curr, void (AVLTreeBase::*cb)(Entry*))
    {
        Entry* left = CastUp(curr->node.left);
        Entry* right = CastUp(curr->node.right);
        if (left != nullptr)
            PostorderTraversal(left, cb);
        if (right != nullptr)
            PostorderTraversal(right, cb);
        (this->*cb)(curr);
    }

    template <typename T, typename F>
    void InorderWalk(Entry* curr, T* cbClass, F cb)
    {
        while (curr != nullptr) {
            InorderWalk(CastUp(curr->node.left), cbClass, cb);
            (cbClass->*cb)(static_cast<const K&>(curr->key), &curr->value);
            curr = CastUp(curr->node.right);
        }
    }

    static u32 DoCount(const Entry* curr, u32 count)
    {
        while (curr != nullptr) {
            count = DoCount(CastUp(curr->node.left), count) + 1;
            curr = CastUp(curr->node.right);
        }
        return count;
    }
    static const Entry* CastUp(const AVLTreeNode* node) { return reinterpret_cast<const Entry*>(node); }
};

template <typename K, typename V, typename Compare = DefaultKeyCompare<K>>
class zkAVLTree : public AVLTreeBase<K, V, NewAdapter<AVLTreeEntry<K, V>>, Compare> {
};

template <typename K, typename V, typename Compare = DefaultKeyCompare<K>>
class zkAVLTreeSlotPool : public AVLTreeBase<K, V, SlotPoolAdapter<AVLTreeEntry<K, V>>, Compare> {
public:
    zkAVLTreeSlotPool(u32 initial, u32 growth)
        : AVLTreeBase<K, V, SlotPoolAdapter<AVLTreeEntry<K, V>>, Compare>(initial, growth)
    {
    }
};

// In-order iteration with an explicit stack; the tree must not change while the iterator lives.
template <typename Entry>
class zkAVLTreeIterator {
public:
    template <typename Tree>
    explicit zkAVLTreeIterator(Tree& tree)
    {
        const u32 bound = tree.m_Height < AVLTreeUntemplated::kMaxHeight ? tree.m_Height
                                                                         : AVLTreeUntemplated::kMaxHeight;
        m_Stack = static_cast<Entry**>(zkMalloc(sizeof(Entry*) * (bound + 1), 8, false));
        PushLeftSpine(tree.m_Root);
    }
    ~zkAVLTreeIterator() { zkFree(m_Stack); }
    zkAVLTreeIterator(const zkAVLTreeIterator&) = delete;
    zkAVLTreeIterator& operator=(const zkAVLTreeIterator&) = delete;

    bool IsDone() const { return m_NumStackEntries == 0; }
    Entry* GetEntry() const { return m_Stack[m_NumStackEntries - 1]; }
    void Next()
    {
        Entry* top = m_Stack[--m_NumStackEntries];
        PushLeftSpine(reinterpret_cast<Entry*>(top->node.right));
    }

    Entry** m_Stack = nullptr;
    u32 m_NumStackEntries = 0;

private:
    void PushLeftSpine(Entry* e)
    {
        for (; e != nullptr; e = reinterpret_cast<Entry*>(e->node.left))
            m_Stack[m_NumStackEntries++] = e;
    }
};
