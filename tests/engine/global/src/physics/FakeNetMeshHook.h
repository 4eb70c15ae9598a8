// A game hook for cloth tests: a settable model, up vector, goal-mouth answers and ball radius; it counts the
// ball-in-net posts and the hidden drawables.
#pragma once

#include "engine/global/src/physics/NetMesh.h"

#include <vector>

struct FakeNetMeshHook : NetMeshGameHook {
    // Registers itself for its whole lifetime. The hook is a single static, so two of these must
    // not overlap: the first one destroyed would unregister the other.
    FakeNetMeshHook() { NetMesh::SetGameHook(this); }
    ~FakeNetMeshHook() override { NetMesh::SetGameHook(nullptr); }
    // A copy's destructor would clear the hook while the original is still in use.
    FakeNetMeshHook(const FakeNetMeshHook&) = delete;
    FakeNetMeshHook& operator=(const FakeNetMeshHook&) = delete;

    const glModel* FindNetModel(u32 drawableHash, zkMatrix4* worldMatrix) override
    {
        // Recorded even when the model returned is null.
        mLookedUp.push_back(drawableHash);
        *worldMatrix = mWorld;
        return mpModel;
    }
    void HideNetDrawable(u32 drawableHash) override { mHidden.push_back(drawableHash); }
    zkVector3 GetUpVector() override { return mUp; }
    bool IsBallOutsideNet(const zkVector3&) override { return mbOutside; }
    bool DidBallJustEnterNet(const zkVector3&, const zkVector3&) override { return mbEntered; }
    float GetBallRadius() override { return mfRadius; }
    void PostBallInNet(NetMesh* net) override { mPosts.push_back(net); }

    // Null until a test sets it, which a cloth being built sees as having no model.
    const glModel* mpModel = nullptr;
    zkMatrix4 mWorld = [] {
        zkMatrix4 m;
        m.SetIdentity();
        return m;
    }();
    zkVector3 mUp = {{{0.0f, 0.0f, 1.0f}}};
    bool mbOutside = true;
    bool mbEntered = false;
    float mfRadius = 0.1f;
    std::vector<u32> mLookedUp;
    std::vector<u32> mHidden;
    // Not owned, and may outlive the nets: compare them, do not follow them.
    std::vector<NetMesh*> mPosts;
};
