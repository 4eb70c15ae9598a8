// The clip controller: time stepping with wrap or hold, the trigger window, synchronised followers, per-node
// evaluation through mirror and retarget maps, and the root motion of the last step.
#include "engine/global/src/sanim/SAnimController.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/sanim/AnimRetarget.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SHierarchy.h"

#include <cfloat>
#include <cmath>

namespace {

// (x, y) turned by a 16-bit angle about z.
zkVector3 Turn(const zkVector3& v, u16 angle)
{
    f32 s;
    f32 c;
    zkSinCos(&s, &c, angle);
    zkVector3 out;
    out.Set(v.x * c - v.y * s, v.y * c + v.x * s, v.z);
    return out;
}

} // namespace

cPN_SAnimController::cPN_SAnimController(const cSAnim* pClip, const AnimRetarget* pMap, ePlayMode mode,
                                         SpeedFn speedFn, uintptr_t speedParam, bool mirror)
    : m_ePlayMode(mode), m_pSAnim(pClip), m_bMirror(mirror), m_pAnimRetarget(pMap),
      m_funcPlaybackSpeedCallback(speedFn), m_nPlaybackSpeedCallbackParam(speedParam)
{
}

void cPN_SAnimController::SetFollower(cPN_SAnimController* pFollower)
{
    // A controller following itself would make UpdateSynchronized recurse without end.
    if (pFollower == this)
        return;
    // The old follower is let go before the new one is marked, so it steps itself again in Update.
    // Setting the same follower twice still leaves it marked.
    if (m_pSynchronizedController != nullptr)
        m_pSynchronizedController->m_bIsSynchronized = false;
    m_pSynchronizedController = pFollower;
    if (pFollower != nullptr)
        pFollower->m_bIsSynchronized = true;
}

void cPN_SAnimController::SetSynchronizedWeightCallback(SyncWeightFn fn, uintptr_t param)
{
    m_funcSychronizedWeightCallback = fn;
    m_nSynchronizedWeightCallbackParam = param;
}

cPoseNode* cPN_SAnimController::Update(f32 dt)
{
    // A follower gets its time from its leader through UpdateSynchronized; stepping here as well
    // would move it twice.
    if (m_bIsSynchronized)
        return this;
    if (m_funcPlaybackSpeedCallback != nullptr)
        m_funcPlaybackSpeedCallback(m_nPlaybackSpeedCallbackParam, this);
    // Read after the speed callback, so a scale the callback sets already counts in this step.
    f32 s = m_fPlaybackSpeedScale;
    const f32 d = m_pSAnim != nullptr ? m_pSAnim->GetDuration() : 0.0f;
    cPN_SAnimController* follower = m_pSynchronizedController;
    if (follower != nullptr) {
        if (m_funcSychronizedWeightCallback != nullptr)
            m_funcSychronizedWeightCallback(m_nSynchronizedWeightCallbackParam, this);
        // Adopt the follower's pace by the synchronised weight: at 1 this clip's normalised time advances at
        // the follower's natural rate.
        const f32 df = follower->m_pSAnim != nullptr ? follower->m_pSAnim->GetDuration() : 0.0f;
        // With d = 2, df = 1, both scales 1 and weight 1, the ratio is 2 and s becomes 2; time
        // then moves by dt * 2 / 2, the follower's own rate. Weight 0.5 gives s = 1.5.
        const f32 sf = follower->m_fPlaybackSpeedScale;
        if (s != 0.0f && df != 0.0f && sf != 0.0f)
            s *= 1.0f + m_fSynchronizedWeight * ((d / s) / (df / sf) - 1.0f);
    }
    // Taken before the time moves: the previous and current times together form the window that
    // the triggers and the root motion read.
    m_fPrevTime = m_fTime;
    // A clip without length has no rate to divide by, so it goes straight to its end.
    if (d == 0.0f)
        m_fTime = 1.0f;
    else
        m_fTime += dt * s / d;
    // Neither clamping nor wrapping can bring NaN back into range, so playback restarts from 0.
    if (!std::isfinite(m_fTime)) {
        m_fTime = 0.0f;
    } else if (m_ePlayMode == PM_HOLD) {
        m_fTime = m_fTime > 1.0f ? 1.0f : (m_fTime < 0.0f ? 0.0f : m_fTime);
    } else if (m_ePlayMode == PM_CYCLIC) {
        // The repeated subtraction (or addition) of 1 in one step: 2.0 becomes 1.0, -1.0 becomes 0.
        if (m_fTime > 1.0f)
            m_fTime -= std::ceil(m_fTime - 1.0f);
        else if (m_fTime < 0.0f)
            m_fTime -= std::floor(m_fTime);
    }
    // TestTrigger takes a falling time for a wrap, so a step with negative dt would fire triggers
    // it never passed.
    if (dt >= 0.0f && !m_bIgnoreTriggers)
        FireCallbacks();
    // Comes after wrapping or clamping, so the follower receives the final time.
    if (follower != nullptr)
        follower->UpdateSynchronized(m_fTime);
    return this;
}

// Takes the leader's normalised time as it is and hands it down the chain. Each follower tests its
// own clip's callbacks against its own window.
void cPN_SAnimController::UpdateSynchronized(f32 t)
{
    m_fPrevTime = m_fTime;
    m_fTime = t;
    if (!m_bIgnoreTriggers)
        FireCallbacks();
    if (m_pSynchronizedController != nullptr)
        m_pSynchronizedController->UpdateSynchronized(t);
}

// Fires nothing itself. The window spans the jump until the next Update replaces it, so
// ProcessCallbacks has to be called before then if triggers inside the jump should fire.
void cPN_SAnimController::SetTime(f32 t)
{
    m_fPrevTime = m_fTime;
    m_fTime = t;
}

bool cPN_SAnimController::TestTrigger(f32 x) const
{
    if (x == 0.0f)
        x = FLT_MIN;  // a trigger at the start fires on the step that leaves time 0
    const f32 p = m_fPrevTime;
    const f32 c = m_fTime;
    if (c == p)
        return false;
    // The window excludes its start and includes its end, so a trigger hit exactly at the end of
    // one step does not fire again in the next. After a wrap from 0.9 to 0.1, triggers at 0.95 and
    // 0.05 fire and one at 0.5 does not.
    if (c > p)
        return p < x && x <= c;
    return x <= c || x > p;
}

bool cPN_SAnimController::TestFrameTrigger(s32 frame) const
{
    if (m_pSAnim == nullptr || m_pSAnim->GetNumKeys() == 0)
        return false;
    // Divides by the key count, as GetDuration does, and not by count - 1 as key lookup does:
    // frame 15 of 30 is time 0.5.
    return TestTrigger(static_cast<f32>(frame) / static_cast<f32>(m_pSAnim->GetNumKeys()));
}

void cPN_SAnimController::FireCallbacks() const
{
    if (m_pSAnim == nullptr)
        return;
    // The list runs newest first, so callbacks due in the same step fire in reverse order of
    // creation, not by their times.
    for (const cSAnimCallback* cb = m_pSAnim->GetCallbackList(); cb != nullptr; cb = cb->next)
        if (TestTrigger(cb->m_fTime) && cb->m_funcCallback != nullptr)
            cb->m_funcCallback(cb->m_nParam1);
}

// Tests the current window again without changing it, so a call right after Update repeats the
// callbacks that Update fired.
void cPN_SAnimController::ProcessCallbacks() const
{
    if (!m_bIgnoreTriggers)
        FireCallbacks();
}

s32 cPN_SAnimController::RemapNode(s32 node) const
{
    return m_pAnimRetarget != nullptr ? m_pAnimRetarget->Map(node) : node;
}

void cPN_SAnimController::Evaluate(s32 node, f32 w, cPoseAccumulator* pAccum) const
{
    if (m_pSAnim != nullptr)
        EvaluateNode(node, m_pSAnim->KeysAt(m_fTime), w, pAccum);
}

void cPN_SAnimController::Evaluate(f32 w, cPoseAccumulator* pAccum) const
{
    // Recorded even without a clip; the single-node overload leaves it alone.
    m_fWeight = w;
    if (m_pSAnim == nullptr)
        return;
    const cSAnim::KeyPair keys = m_pSAnim->KeysAt(m_fTime);
    for (s32 i = 0; i < pAccum->GetNumNodes(); ++i)
        EvaluateNode(i, keys, w, pAccum);
}

void cPN_SAnimController::EvaluateNode(s32 node, cSAnim::KeyPair keys, f32 w, cPoseAccumulator* pAccum) const
{
    // Morph weights belong to the whole pose, so they are added once, along with node 0.
    if (node == 0)
        for (s32 i = 0; i < m_pSAnim->GetNumMorphChannels(); ++i)
            pAccum->AddMorphWeight(i, w * m_pSAnim->GetMorphWeight(i, m_fTime));
    const cSHierarchy* skeleton = pAccum->GetSkeleton();
    // Mirroring comes first because it works on skeleton nodes, while the map turns a skeleton
    // node into a clip node. Without a map, a node beyond the clip's count is caught in Sample and
    // feeds identities.
    s32 source = m_bMirror ? skeleton->GetMirroredNode(node) : node;
    if (m_pAnimRetarget != nullptr) {
        source = m_pAnimRetarget->Map(source);
        if (source >= m_pSAnim->GetNumNodes())
            source = -1;  // the map names a node the clip lacks
    }
    if (source < 0) {
        pAccum->BlendRotIdentity(node, w);
        pAccum->BlendScaleIdentity(node, w);
        // The bind offset goes in as the value only: it shows when another input also blends a translation.
        pAccum->SetTransValue(node, *skeleton->GetTranslationOffset(node));
        return;
    }
    m_pSAnim->BlendNode(node, source, keys, w, pAccum, m_bMirror);
}

s16 cPN_SAnimController::RootRotDelta() const
{
    if (m_pSAnim == nullptr)
        return 0;
    u16 rp;
    u16 rc;
    m_pSAnim->GetRootRot(m_fPrevTime, &rp);
    m_pSAnim->GetRootRot(m_fTime, &rc);
    // 16-bit subtraction wraps by itself: from 65000 to 500 is a turn of 1036.
    u16 d = static_cast<u16>(rc - rp);
    // A time that fell is read as one wrap, so the turn is the rest of the clip plus the part from
    // its start. With rp = 9000, r1 = 10000, r0 = 0 and rc = 500 that makes 1500.
    if (m_fTime < m_fPrevTime) {
        u16 r0;
        u16 r1;
        m_pSAnim->GetRootRot(0.0f, &r0);
        m_pSAnim->GetRootRot(1.0f, &r1);
        d = static_cast<u16>((r1 - rp) + (rc - r0));
    }
    return static_cast<s16>(m_bMirror ? static_cast<u16>(-d) : d);
}

zkVector3 cPN_SAnimController::RootTransDelta() const
{
    zkVector3 v;
    v.Set(0.0f, 0.0f, 0.0f);
    if (m_pSAnim == nullptr)
        return v;
    zkVector3 tp;
    zkVector3 tc;
    m_pSAnim->GetRootTrans(m_fPrevTime, &tp);
    m_pSAnim->GetRootTrans(m_fTime, &tc);
    if (m_fTime >= m_fPrevTime) {
        v.Set(tc.x - tp.x, tc.y - tp.y, tc.z - tp.z);
    } else {
        // Split at the wrap as in RootRotDelta; a plain difference would throw the root back by
        // nearly the whole clip.
        zkVector3 t0;
        zkVector3 t1;
        m_pSAnim->GetRootTrans(0.0f, &t0);
        m_pSAnim->GetRootTrans(1.0f, &t1);
        v.Set((t1.x - tp.x) + (tc.x - t0.x), (t1.y - tp.y) + (tc.y - t0.y), (t1.z - tp.z) + (tc.z - t0.z));
    }
    // Into the clip's own frame at the start of the step; mirrored, the unmirrored local delta reflected across
    // the forward axis.
    u16 rho;
    m_pSAnim->GetRootRot(m_fPrevTime, &rho);
    if (!m_bMirror)
        return Turn(v, static_cast<u16>(-rho));
    // In degrees, with rho 30 and theta 70 the unmirrored local direction is 40. Turning v by 30 -
    // 140 = -110 brings it to -40, its reflection.
    const u16 theta = zkRadiansToAngle(zkATan2f(v.y, v.x));
    return Turn(v, static_cast<u16>(rho - 2 * theta));
}

// Keeps a running mean in which each input counts by its share of the weight so far. Starting from
// weight 0, the first input replaces whatever *pMean held.
void cPN_SAnimController::BlendRootRot(u16* pMean, f32 w, f32* pWeight) const
{
    *pWeight += w;
    if (*pWeight == 0.0f)
        return;
    // The signed difference goes the shorter way round, so headings on both sides of the wrap do
    // not average to the opposite direction.
    const s16 diff = static_cast<s16>(static_cast<u16>(RootRotDelta() - *pMean));
    *pMean = static_cast<u16>(*pMean + zkFloatToInt<s32>((w / *pWeight) * diff));
}

void cPN_SAnimController::BlendRootTrans(zkVector3* pMean, f32 w, f32* pWeight) const
{
    *pWeight += w;
    if (*pWeight == 0.0f)
        return;
    // Inputs 0 and 400 with weights 1 and 3 give f = 0.75 on the second call, hence a mean of 300.
    const f32 f = w / *pWeight;
    const zkVector3 v = RootTransDelta();
    pMean->Set((1.0f - f) * pMean->x + f * v.x, (1.0f - f) * pMean->y + f * v.y, (1.0f - f) * pMean->z + f * v.z);
}
