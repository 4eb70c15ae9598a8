// cPN_SAnimController: the leaf of a pose tree. It plays one clip in normalised time (cycling or holding at the
// end) at a speed a callback may change, optionally mirrored and through a retarget map, fires the clip's timed
// callbacks as its time passes them, drives follower controllers in lock-step and reports its root motion.
#pragma once

#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnim.h"

struct AnimRetarget;

enum ePlayMode { PM_CYCLIC = 0, PM_HOLD = 1 };

class cPN_SAnimController : public cPoseNode {
public:
    // Called at the start of every own update; may change m_fPlaybackSpeedScale.
    using SpeedFn = void (*)(uintptr_t param, cPN_SAnimController* pController);
    // Called when a follower exists; may change m_fSynchronizedWeight.
    using SyncWeightFn = void (*)(uintptr_t param, cPN_SAnimController* pController);

    // Time 0, triggers enabled, speed 1, no follower, synchronised weight 1.
    cPN_SAnimController(const cSAnim* pClip, const AnimRetarget* pMap, ePlayMode mode, SpeedFn speedFn,
                        uintptr_t speedParam, bool mirror);
    // An empty controller for a replay frame to fill: no clip, time 0.
    cPN_SAnimController() = default;

    // Advance by dt seconds (nothing for a follower); fires the callbacks passed when dt >= 0.
    cPoseNode* Update(f32 dt) override;
    // The leader's step of a follower: take time t, fire the callbacks passed, pass t on.
    void UpdateSynchronized(f32 t);
    void Evaluate(s32 node, f32 w, cPoseAccumulator* pAccum) const override;
    void Evaluate(f32 w, cPoseAccumulator* pAccum) const override;
    ePoseNodeType GetType() const override { return POSE_NODE_SANIM_CONTROLLER; }
    void BlendRootTrans(zkVector3* pMean, f32 w, f32* pWeight) const override;
    void BlendRootRot(u16* pMean, f32 w, f32* pWeight) const override;
    bool Replay(SaveFrame& frame) const override;
    bool Replay(LoadFrame& frame) override;

    // The previous time becomes the current one and the current one t (no callback fires).
    void SetTime(f32 t);
    f32 GetTime() const { return m_fTime; }
    f32 GetPrevTime() const { return m_fPrevTime; }
    // The clip node the retarget map assigns to this skeleton node (-1 for none), or the node itself unmapped.
    s32 RemapNode(s32 node) const;
    // Whether normalised time x lies in the window of the last step: p < x <= c, or after a wrap x <= c or
    // x > p; a time of 0 counts as the smallest positive time.
    bool TestTrigger(f32 x) const;
    // The same for a key frame number (frame / key count).
    bool TestFrameTrigger(s32 frame) const;
    // Fires the clip's callbacks in the window of the last step, unless triggers are ignored.
    void ProcessCallbacks() const;
    // Makes `pFollower` follow this controller (null ends it). The follower's own updates then do nothing.
    void SetFollower(cPN_SAnimController* pFollower);
    void SetSynchronizedWeightCallback(SyncWeightFn fn, uintptr_t param);

    const cSAnim* GetSAnim() const { return m_pSAnim; }
    const AnimRetarget* GetAnimRetarget() const { return m_pAnimRetarget; }
    bool IsMirrored() const { return m_bMirror; }
    f32 GetWeight() const { return m_fWeight; }

    ePlayMode m_ePlayMode = PM_CYCLIC;
    bool m_bIgnoreTriggers = false;
    f32 m_fPlaybackSpeedScale = 1.0f;
    f32 m_fSynchronizedWeight = 1.0f;

    static void* operator new(size_t) { return m_SAnimControllerSlotPool.Allocate(); }
    static void operator delete(void* p)
    {
        m_SAnimControllerSlotPool.Free(static_cast<cPN_SAnimController*>(p));
    }
    static BasicSlotPool<cPN_SAnimController> m_SAnimControllerSlotPool;

private:
    // One node at the clip time `keys` came from (the clip is set).
    void EvaluateNode(s32 node, cSAnim::KeyPair keys, f32 w, cPoseAccumulator* pAccum) const;
    void FireCallbacks() const;
    // Root heading and translation deltas of the last step in the clip's own frame.
    s16 RootRotDelta() const;
    zkVector3 RootTransDelta() const;

    const cSAnim* m_pSAnim = nullptr;
    f32 m_fTime = 0.0f;
    bool m_bMirror = false;
    const AnimRetarget* m_pAnimRetarget = nullptr;
    f32 m_fPrevTime = 0.0f;
    mutable f32 m_fWeight = 0.0f;  // weight of the last whole-pose evaluation
    SpeedFn m_funcPlaybackSpeedCallback = nullptr;
    uintptr_t m_nPlaybackSpeedCallbackParam = 0;
    bool m_bIsSynchronized = false;
    cPN_SAnimController* m_pSynchronizedController = nullptr;
    SyncWeightFn m_funcSychronizedWeightCallback = nullptr;
    uintptr_t m_nSynchronizedWeightCallbackParam = 0;
};
