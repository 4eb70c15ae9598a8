// The sideline explodables' manager: the list, the fragment handles and the blasts.
#include "global/src/world/SidelineExplodableManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMain.h"
#include "global/src/world/AnimatedModelExplodable.h"
#include "global/src/world/SidelineExplosionPhysicsObject.h"
#include "global/src/world/StaticModelExplodable.h"

#include <cmath>
#include <cstring>

// Keeps the sideline explodables of the current world in one linked list and lends out 20 numbered
// handles through which their active pieces can be looked up. All state is static: the list, the
// queue of free handles, the table from handle to piece, and the two pools that supply the nodes.
// The table and queue are built by the first Update, so no handle can be taken before that. A
// blast only sets a countdown on the explodables in reach; their own Update acts on it in later
// steps. CleanUp empties everything and lets the next Update build it again.
BasicSlotPool<SidelineExplodableNode> SidelineExplodableNode::sSidelineExplodableNodeSlotPool(16, 16);
// At 16 nodes a block, the 20 free handles spill into a second block.
BasicSlotPool<DrawableFragmentHandleNode> DrawableFragmentHandleNode::sDrawableFragmentHandleNodePool(16, 16);

SidelineExplodableList SidelineExplodableManager::sSidelineExplodableList;
NodeList<DrawableFragmentHandleNode> SidelineExplodableManager::sUnusedDrawableFragments;
bool SidelineExplodableManager::sbIsInitialized = false;
ExplosionFragment* SidelineExplodableManager::sFragmentLookupTable[kNumFragments] = {};

void SidelineExplodableManager::Update(float dt)
{
    zkCallTrace::Record("SidelineExplodableManager::Update", dt);
    if (!sbIsInitialized) {
        for (ExplosionFragment*& f : sFragmentLookupTable)
            f = nullptr;
        // Appending in ascending order makes handle 0 the first one taken.
        for (u16 handle = 0; handle < kNumFragments; ++handle)
            if (DrawableFragmentHandleNode* node =
                    sUnusedDrawableFragments.Append(DrawableFragmentHandleNode::sDrawableFragmentHandleNodePool))
                node->mID = handle;
        sbIsInitialized = true;
    }
    // The next pointer is read after the call, so an explodable must not leave the list during its
    // own Update.
    for (SidelineExplodableNode* n = sSidelineExplodableList.mpHead; n != nullptr; n = n->next)
        n->mpExplodable->Update(dt);
}

void SidelineExplodableManager::TriggerExplosions(const zkVector3& centre, float radius)
{
    zkCallTrace::Record("SidelineExplodableManager::TriggerExplosions", radius);
    for (SidelineExplodableNode* n = sSidelineExplodableList.mpHead; n != nullptr; n = n->next) {
        const zkVector3& p = n->mpExplodable->GetWorldMatrix().GetTranslation();
        const float dx = p.x - centre.x, dy = p.y - centre.y, dz = p.z - centre.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The comparison is strict. With radius 5 the reach is 10, so an object 7.5 away gets 7.5
        // / 25 = 0.3 seconds, and one exactly 10 away is left alone.
        if (d < 2.0f * radius)
            n->mpExplodable->mfExplodeTime = d / SidelineExplodable::kBlastSpeed;
    }
}

void SidelineExplodableManager::DestroyAllActiveFragments(bool all)
{
    for (SidelineExplodableNode* n = sSidelineExplodableList.mpHead; n != nullptr; n = n->next)
        n->mpExplodable->DestroyAllActiveFragments(all);
}

void SidelineExplodableManager::AppendExplodable(SidelineExplodable* explodable)
{
    // When the pool gives no node the explodable stays unlisted, so neither Update nor a blast
    // reaches it through the manager.
    if (SidelineExplodableNode* node =
            sSidelineExplodableList.Append(SidelineExplodableNode::sSidelineExplodableNodeSlotPool))
        node->mpExplodable = explodable;
}

void SidelineExplodableManager::RemoveSidelineExplodable(SidelineExplodable* explodable)
{
    SidelineExplodableNode* node =
        sSidelineExplodableList.Unlink([explodable](const SidelineExplodableNode& n) { return n.mpExplodable == explodable; });
    // Only the node goes back to the pool; the explodable itself still belongs to the caller.
    if (node != nullptr)
        SidelineExplodableNode::sSidelineExplodableNodeSlotPool.Free(node);
}

void SidelineExplodableManager::DeleteExplodables(SidelineExplodableList& list)
{
    while (SidelineExplodableNode* node = list.TakeHead()) {
        // The explodable has a second node in the manager's list, which must go before the delete
        // or that list would keep a dangling pointer.
        RemoveSidelineExplodable(node->mpExplodable);
        delete node->mpExplodable;
        SidelineExplodableNode::sSidelineExplodableNodeSlotPool.Free(node);
    }
}

void SidelineExplodableManager::CleanUp()
{
    // The kinds go first: a handle returned while their explodables are deleted joins the free
    // queue, which is drained just below.
    AnimatedModelExplodable::CleanUp();
    StaticModelExplodable::CleanUp();
    if (sbIsInitialized) {
        while (DrawableFragmentHandleNode* node = sUnusedDrawableFragments.TakeHead())
            DrawableFragmentHandleNode::sDrawableFragmentHandleNodePool.Free(node);
        for (ExplosionFragment*& f : sFragmentLookupTable)
            f = nullptr;
        sbIsInitialized = false;
    }
    // Explodables made outside the two kinds' lists (none in the game) must not keep nodes of freed blocks.
    sSidelineExplodableList = {};
    // Blocks are released last, because the nodes of both lists live inside them.
    SlotPoolBase::BaseFreeBlocks(&SidelineExplodableNode::sSidelineExplodableNodeSlotPool,
                                 BasicSlotPool<SidelineExplodableNode>::kEntrySize);
    SlotPoolBase::BaseFreeBlocks(&DrawableFragmentHandleNode::sDrawableFragmentHandleNodePool,
                                 BasicSlotPool<DrawableFragmentHandleNode>::kEntrySize);
}

int SidelineExplodableManager::GetNumExplodables()
{
    return sSidelineExplodableList.Count();
}

void SidelineExplodableManager::GetVisibilityOfExplodableModels(bool* out)
{
    // Entries are matched by list position alone, so a saved array fits only while the list keeps
    // the same members in the same order.
    int i = 0;
    for (const SidelineExplodableNode* n = sSidelineExplodableList.mpHead; n != nullptr; n = n->next)
        out[i++] = n->mpExplodable->mbIsMainModelVisible;
}

void SidelineExplodableManager::SetVisibilityOfUnexplodedModels(const bool* shown)
{
    int i = 0;
    for (SidelineExplodableNode* n = sSidelineExplodableList.mpHead; n != nullptr; n = n->next)
        n->mpExplodable->SetUnexplodedModelVisibility(shown[i++]);
}

ExplosionFragment* SidelineExplodableManager::GetFragmentFromHandle(unsigned short handle)
{
    // The range test also turns away kNoHandle (0xFFFF), the value an inactive piece carries.
    if (!sbIsInitialized || handle >= kNumFragments)
        return nullptr;
    return sFragmentLookupTable[handle];
}

bool SidelineExplodableManager::TakeHandle(u16* handle)
{
    // The table entry stays null until SetFragmentForHandle fills it. On failure the output is not
    // written.
    DrawableFragmentHandleNode* node = sUnusedDrawableFragments.TakeHead();
    if (node == nullptr)
        return false;
    *handle = node->mID;
    DrawableFragmentHandleNode::sDrawableFragmentHandleNodePool.Free(node);
    return true;
}

void SidelineExplodableManager::ReturnHandle(u16 handle)
{
    if (handle >= kNumFragments)
        return;
    sFragmentLookupTable[handle] = nullptr;
    // Joining at the tail means a returned handle is reused only after those already waiting.
    // Nothing checks for duplicates, so each taken handle must be returned once.
    if (DrawableFragmentHandleNode* node =
            sUnusedDrawableFragments.Append(DrawableFragmentHandleNode::sDrawableFragmentHandleNodePool))
        node->mID = handle;
}

void SidelineExplodableManager::SetFragmentForHandle(u16 handle, ExplosionFragment* fragment)
{
    if (handle < kNumFragments)
        sFragmentLookupTable[handle] = fragment;
}

void SidelineExplodableManager::AddToDigest(RunningChecksum& digest)
{
    // Feeds the exact bit pattern, so even the smallest difference in a float changes the digest.
    const auto feed = [&digest](float value) {
        u32 bits;
        std::memcpy(&bits, &value, sizeof(bits));
        digest.ChecksumInt(bits);
    };
    for (const ExplosionFragment* f : sFragmentLookupTable) {
        // A slot without a flying body still feeds one zero, so the digest also reflects which
        // handles are in flight; standing pieces have no body and count as empty.
        if (!sbIsInitialized || f == nullptr || f->mpPhysicsObject == nullptr) {
            digest.ChecksumInt(0);
            continue;
        }
        zkVector3 v;
        f->mpPhysicsObject->GetLinearVelocity(&v);
        const zkVector3& p = f->GetPosition();
        for (float x : {p.x, p.y, p.z, v.x, v.y, v.z})
            feed(x);
    }
}
