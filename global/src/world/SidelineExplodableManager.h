// The sideline explodables' manager: every explodable of the current world in creation order, the 20 fragment
// handles the render snapshot draws the flying and standing pieces through, blasts that arm the explodables'
// countdowns, the resets that clear their pieces, and the intact models' visibility records of the replays.
// All of it is class-wide: the manager has no instances.
#pragma once

#include "engine/global/src/core/zkSlotPool.h"
#include "engine/global/src/math/math.h"
#include "global/src/world/SidelineExplodable.h"

class RunningChecksum;

// A list node naming one explodable; the nodes come from a slot pool of 16 nodes a block.
struct SidelineExplodableNode {
    SidelineExplodable* mpExplodable = nullptr;
    SidelineExplodableNode* next = nullptr;

    static BasicSlotPool<SidelineExplodableNode> sSidelineExplodableNodeSlotPool;
};

// A free fragment handle; from its own slot pool of 16 nodes a block.
struct DrawableFragmentHandleNode {
    u16 mID = 0;
    DrawableFragmentHandleNode* next = nullptr;

    static BasicSlotPool<DrawableFragmentHandleNode> sDrawableFragmentHandleNodePool;
};

// A singly linked list of pool nodes with head and tail: appended at the tail, taken from the head.
template <typename Node>
struct NodeList {
    Node* mpHead = nullptr;
    Node* mpTail = nullptr;

    // Appends a fresh node from the node type's pool; null (nothing appended) when the pool gives none.
    Node* Append(BasicSlotPool<Node>& pool)
    {
        Node* node = pool.Allocate();
        if (node == nullptr)
            return nullptr;
        new (node) Node();
        if (mpTail != nullptr)
            mpTail->next = node;
        else
            mpHead = node;
        mpTail = node;
        return node;
    }
    // Unlinks and returns the head, or null when empty (the caller frees it).
    Node* TakeHead()
    {
        Node* node = mpHead;
        if (node == nullptr)
            return nullptr;
        mpHead = node->next;
        if (mpHead == nullptr)
            mpTail = nullptr;
        node->next = nullptr;
        return node;
    }
    // Unlinks the first node that `match` accepts and returns it (null when none); the tail is kept right.
    template <typename Match>
    Node* Unlink(Match match)
    {
        Node* previous = nullptr;
        for (Node* n = mpHead; n != nullptr; previous = n, n = n->next) {
            if (!match(*n))
                continue;
            (previous != nullptr ? previous->next : mpHead) = n->next;
            if (mpTail == n)
                mpTail = previous;
            n->next = nullptr;
            return n;
        }
        return nullptr;
    }
    int Count() const
    {
        int count = 0;
        for (const Node* n = mpHead; n != nullptr; n = n->next)
            ++count;
        return count;
    }
};

using SidelineExplodableList = NodeList<SidelineExplodableNode>;

class SidelineExplodableManager {
public:
    static constexpr int kNumFragments = 20; // fragment handles 0 to 19
    static constexpr u16 kNoHandle = 0xFFFF;

    // One fixed step: the first call after start-up or CleanUp makes the handle table and the free handles 0 to
    // 19; then every explodable steps, in list order.
    static void Update(float dt);
    // A blast at `centre` of radius `radius`: every explodable nearer than twice the radius counts down
    // distance / 25 seconds to its explosion (a countdown already running starts again).
    static void TriggerExplosions(const zkVector3& centre, float radius);
    // Clears the pieces of every explodable: the flying ones, and with `all` the standing ones too (the intact
    // models come back); every countdown is cancelled.
    static void DestroyAllActiveFragments(bool all);
    // Unlinks the explodable from the list (nothing when it is not in it).
    static void RemoveSidelineExplodable(SidelineExplodable* explodable);
    // Deletes every explodable, the handle table and the free handles, and gives the node pools' blocks back.
    static void CleanUp();

    static int GetNumExplodables();
    // Writes each explodable's intact-model flag, in list order, into `out` (GetNumExplodables entries).
    static void GetVisibilityOfExplodableModels(bool* out);
    // Shows or hides each explodable's intact model from `shown` (GetNumExplodables entries), in list order.
    static void SetVisibilityOfUnexplodedModels(const bool* shown);
    // The piece holding the handle, or null (no table yet, a handle outside 0-19, or a free handle).
    static ExplosionFragment* GetFragmentFromHandle(unsigned short handle);
    // The flying pieces' bodies (place and speed, by handle) for the match's digest.
    static void AddToDigest(RunningChecksum& digest);

    // For the explodables: the list they join, a free handle taken from the head (false when none is free),
    // a handle given back at the tail with its table entry cleared, and a handle's piece.
    static void AppendExplodable(SidelineExplodable* explodable);
    static bool TakeHandle(u16* handle);
    static void ReturnHandle(u16 handle);
    static void SetFragmentForHandle(u16 handle, ExplosionFragment* fragment);
    // A kind's clean-up: takes the nodes of its list from the head, unlinking and deleting each explodable.
    static void DeleteExplodables(SidelineExplodableList& list);

    static SidelineExplodableList sSidelineExplodableList;
    static NodeList<DrawableFragmentHandleNode> sUnusedDrawableFragments;
    static bool sbIsInitialized;
    static ExplosionFragment* sFragmentLookupTable[kNumFragments];
};
