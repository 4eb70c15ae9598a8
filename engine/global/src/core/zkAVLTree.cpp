// Non-recursive AVL insertion and removal over untyped nodes. The search path is kept in fixed arrays on the
// stack of kMaxHeight entries, more than the real height of any tree that fits in memory.
#include "engine/global/src/core/zkAVLTree.h"

namespace {

// Stores `node` where `old` hung: the root slot when there is no parent, else the parent's matching link.
void Replace(AVLTreeNode** root, AVLTreeNode* parent, AVLTreeNode* old, AVLTreeNode* node)
{
    // Relies on `parent` still linking to `old`: any link other than the left one is taken to be
    // the right.
    if (parent == nullptr)
        *root = node;
    else if (parent->left == old)
        parent->left = node;
    else
        parent->right = node;
}

} // namespace

// Works in one pass down and one short pass back over part of the path. The descent remembers the
// deepest node that already leans, since a rotation can be needed nowhere else; after linking the
// new leaf, the balances from there down are corrected and at most one rotation is done.
s32 AVLTreeUntemplated::AddAVLNode(AVLTreeNode** rootNode, const void* key, const void* value,
                                   AVLTreeNode** existingNode, u32 height)
{
    *existingNode = nullptr;
    if (*rootNode == nullptr) {
        AVLTreeNode* n = AllocateEntry(key, value);
        if (n == nullptr)
            return -1;
        *rootNode = n;
        return 1;
    }
    (void)height; // only ever rises; the path arrays hold any real height

    s8 pathInfo[kMaxHeight];
    // The deepest leaning node met so far, or the root when none leans; `father` is its parent and
    // `balanceSpot` its index in pathInfo.
    AVLTreeNode* balance = *rootNode;
    AVLTreeNode* father = nullptr;
    u32 balanceSpot = 0;
    u32 stackTop = 0;
    AVLTreeNode* newNode = nullptr;

    for (AVLTreeNode* curr = *rootNode;;) {
        const s32 comp = CompareKey(key, curr);
        pathInfo[stackTop++] = static_cast<s8>(comp < 0 ? -1 : (comp > 0 ? 1 : 0));
        if (comp == 0) {
            *existingNode = curr;
            // The tree has not been touched yet, so a duplicate key leaves it as it was.
            return 0;
        }
        AVLTreeNode*& link = comp > 0 ? curr->right : curr->left;
        if (link == nullptr) {
            // Allocation comes before linking, so a failure also leaves the tree unchanged.
            newNode = AllocateEntry(key, value);
            if (newNode == nullptr)
                return -1;
            link = newNode;
            break;
        }
        AVLTreeNode* next = link;
        if (next->heavy != 0) {
            father = curr;
            balance = next;
            // stackTop has already moved past `curr`, so it is the index at which the direction
            // taken from `next` will be stored.
            balanceSpot = stackTop;
        }
        curr = next;
    }

    const bool lessThanBalance = pathInfo[balanceSpot] < 0;
    AVLTreeNode* underBalance = lessThanBalance ? balance->left : balance->right;

    u32 spot = balanceSpot + 1;
    // Nodes between the balance point and the new leaf were all level, so each now leans toward
    // the side the path took. The loop does nothing when the leaf hangs directly under the balance
    // point.
    for (AVLTreeNode* n = underBalance; n != newNode; ++spot) {
        if (pathInfo[spot] < 0) {
            n->heavy = -1;
            n = n->left;
        } else {
            n->heavy = 1;
            n = n->right;
        }
    }

    AVLTreeNode* top;
    if (lessThanBalance) {
        // A level balance point can only be the root, with no leaning node on the path, so the
        // whole tree is one level higher.
        if (balance->heavy == 0) {
            balance->heavy = -1;
            return 1;
        }
        // The leaf went to the shorter side and evened it out; heights above do not change.
        if (balance->heavy == 1) {
            balance->heavy = 0;
            return 0;
        }
        // Left-left case, a single right rotation. Adding 3, 2, 1 makes 2 the top, with 1 and 3
        // below it.
        if (underBalance->heavy == -1) {
            balance->left = underBalance->right;
            underBalance->right = balance;
            balance->heavy = 0;
            underBalance->heavy = 0;
            top = underBalance;
        } else {
            // Left-right case, a double rotation that lifts the grandchild `g`. Adding 3, 1, 2
            // makes 2 the top, with 1 and 3 below it.
            AVLTreeNode* g = underBalance->right;
            underBalance->right = g->left;
            g->left = underBalance;
            balance->left = g->right;
            g->right = balance;
            // The two halves of g are shared out, and the node that receives its shorter half
            // leans away from it. When g is the new leaf its balance is 0 and both nodes end
            // level.
            balance->heavy = g->heavy == -1 ? 1 : 0;
            underBalance->heavy = g->heavy == 1 ? -1 : 0;
            g->heavy = 0;
            top = g;
        }
    } else {
        if (balance->heavy == 0) {
            balance->heavy = 1;
            return 1;
        }
        if (balance->heavy == -1) {
            balance->heavy = 0;
            return 0;
        }
        if (underBalance->heavy == 1) {
            balance->right = underBalance->left;
            underBalance->left = balance;
            balance->heavy = 0;
            underBalance->heavy = 0;
            top = underBalance;
        } else {
            AVLTreeNode* g = underBalance->left;
            underBalance->left = g->right;
            g->right = underBalance;
            balance->right = g->left;
            g->left = balance;
            balance->heavy = g->heavy == 1 ? -1 : 0;
            underBalance->heavy = g->heavy == -1 ? 1 : 0;
            g->heavy = 0;
            top = g;
        }
    }
    // The rotated subtree is back at its height before the insertion, so only the link above it
    // changes and no ancestor needs rebalancing.
    if (father == nullptr)
        *rootNode = top;
    else if (father->right == balance)
        father->right = top;
    else
        father->left = top;
    return 0;
}

// Records the path down to the node, unlinks it, then walks the path back up for as long as the
// subtree just left has become one level lower. Unlike insertion, this may rotate at several
// levels.
AVLTreeNode* AVLTreeUntemplated::RemoveAVLNode(AVLTreeNode** root, const void* key, u32 height)
{
    if (*root == nullptr)
        return nullptr;
    (void)height; // only ever rises; the path arrays hold any real height

    AVLTreeNode* stack[kMaxHeight];
    s8 pathInfo[kMaxHeight];
    u32 stackTop = 0;

    AVLTreeNode* deleted = *root;
    for (;;) {
        const s32 comp = CompareKey(key, deleted);
        if (comp == 0)
            break;
        pathInfo[stackTop] = static_cast<s8>(comp < 0 ? -1 : 1);
        stack[stackTop++] = deleted;
        deleted = comp < 0 ? deleted->left : deleted->right;
        if (deleted == nullptr)
            return nullptr;
    }

    AVLTreeNode* parent = stackTop == 0 ? nullptr : stack[stackTop - 1];
    // With at most one child, that child (or null for a leaf) moves up into the node's place.
    if (deleted->left == nullptr) {
        Replace(root, parent, deleted, deleted->right);
    } else if (deleted->right == nullptr) {
        Replace(root, parent, deleted, deleted->left);
    } else {
        // With two children, the in-order successor, the leftmost node of the right subtree, takes
        // the node's place. The path is extended down to it because the height is lost there.
        const u32 savedStackTop = stackTop;
        pathInfo[stackTop] = 1;
        stack[stackTop++] = deleted;
        for (AVLTreeNode* n = deleted->right; n != nullptr; n = n->left) {
            pathInfo[stackTop] = -1;
            stack[stackTop++] = n;
        }
        // Drops the successor itself, so the path ends at its parent, where rebalancing must
        // start.
        --stackTop;
        AVLTreeNode* min = stack[stackTop];
        Replace(root, parent, deleted, min);
        AVLTreeNode* minParent = stack[stackTop - 1];
        // When the successor is the direct right child it keeps its own right subtree; linking it
        // to deleted->right would make it point at itself.
        if (minParent != deleted) {
            minParent->left = min->right;
            min->right = deleted->right;
        }
        min->left = deleted->left;
        min->heavy = deleted->heavy;
        // The upward pass must adjust the successor now standing here, not the unlinked node.
        stack[savedStackTop] = min;
    }

    // On entry to each round, the side `d` of stack[i] has lost one level.
    for (u32 i = stackTop; i-- > 0;) {
        AVLTreeNode* n = stack[i];
        const s8 d = pathInfo[i];
        // A level node now leans the other way, but its height is unchanged, so the ancestors are
        // unaffected.
        if (n->heavy == 0) {
            n->heavy = static_cast<s8>(-d);
            break;
        }
        n->heavy = static_cast<s8>(n->heavy - d);
        // The taller side shrank: the node is level but one lower, so the loss passes on to its
        // parent.
        if (n->heavy == 0)
            continue;

        // The balance is now -2 or +2, so the child opposite the shrunken side exists and is the
        // one to lift.
        AVLTreeNode* kid = d == 1 ? n->left : n->right;
        AVLTreeNode* newTop;
        bool stop = false;
        // The child leans toward the shrunken side, so a single rotation would not level the pair;
        // its inner child is lifted instead.
        if (kid->heavy == d) {
            AVLTreeNode* grandkid;
            if (d == 1) {
                grandkid = kid->right;
                kid->right = grandkid->left;
                n->left = grandkid->right;
                grandkid->left = kid;
                grandkid->right = n;
                n->heavy = grandkid->heavy == -1 ? 1 : 0;
                kid->heavy = grandkid->heavy == 1 ? -1 : 0;
            } else {
                grandkid = kid->left;
                kid->left = grandkid->right;
                n->right = grandkid->left;
                grandkid->right = kid;
                grandkid->left = n;
                n->heavy = grandkid->heavy == 1 ? -1 : 0;
                kid->heavy = grandkid->heavy == -1 ? 1 : 0;
            }
            grandkid->heavy = 0;
            newTop = grandkid;
        } else {
            if (d == 1) {
                n->left = kid->right;
                kid->right = n;
            } else {
                n->right = kid->left;
                kid->left = n;
            }
            // A level child leaves the subtree at its old height after the rotation, so the pass
            // ends. With d = 1, n goes from -2 to -1 and the child becomes 1.
            if (kid->heavy == 0) {
                n->heavy = static_cast<s8>(n->heavy > 0 ? 1 : -1);
                kid->heavy = static_cast<s8>(-n->heavy);
                stop = true;
            } else {
                n->heavy = 0;
                kid->heavy = 0;
            }
            newTop = kid;
        }
        // The parent's recorded direction tells which link to set; the pass goes on upward unless
        // the height was kept.
        if (i == 0)
            *root = newTop;
        else if (pathInfo[i - 1] == 1)
            stack[i - 1]->right = newTop;
        else
            stack[i - 1]->left = newTop;
        if (stop)
            break;
    }
    return deleted;
}
