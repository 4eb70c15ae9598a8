// Keyframe animation of instances and the sound markers.
#include "engine/global/src/fe/FEAnimation.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/fe/FEPresentation.h"

#include <cstring>

namespace {

// Evaluates an animation's key ring at a slide time and writes the result to its target instance.
// Update picks the vector or float path by m_cast_type; both walk from the first key to the one
// ending the current segment and share FESegmentValue for the curve. The float path also fires
// marker sounds through the installed hook.
FEMarkerSoundHook s_markerSound = nullptr;

// Alpha at or above this and then below it plays a marker's sound.
constexpr s32 kMarkerAlpha = 204;

} // namespace

void FESetMarkerSoundHook(FEMarkerSoundHook hook)
{
    s_markerSound = hook;
}

f32 FESegmentValue(const FEAnimationKeyframe& p, const FEAnimationKeyframe& k, f32 t, f32 pTime, f32 kTime)
{
    // Keys of equal time: the later key's value, with no division.
    if (kTime == pTime)
        return k.m_fPoint;
    const f32 points[4] = {p.m_fPoint, p.m_fControl1, p.m_fControl2, k.m_fPoint};
    // With key times 2 and 4, t = 3 gives parameter 0.5; points 0, 0, 10, 10 then yield 5.
    return zkBezier(points, 3, (t - pTime) / (kTime - pTime));
}

void FEAnimation::Update(f32 t)
{
    if (m_cast_type == FEAC_VECTOR3)
        AnimateTargetAtTimeWithVector3(t);
    else if (m_cast_type == FEAC_FLOAT)
        AnimateTargetAtTimeWithFloat(t);
}

void FEAnimation::AnimateTargetAtTimeWithVector3(f32 t)
{
    v3AnimationKeyframe* last = m_pVectorKeys;
    if (last == nullptr || m_pTLInstanceTarget == nullptr)
        return;
    v3AnimationKeyframe* k = last->next;
    // Times before the first key take the first key's value, since the equality test below then
    // succeeds.
    if (t < k->x.m_fTime)
        t = k->x.m_fTime;
    while (t > k->x.m_fTime) {
        // A key with both controls at the hold value ends the walk, so later keys are not reached.
        if (k->x.m_fControl1 == kFEHoldControl && k->x.m_fControl2 == kFEHoldControl)
            break;
        if (k == last)
            break;
        k = k->next;
    }
    f32 v[3];
    const FEAnimationKeyframe* keys[3] = {&k->x, &k->y, &k->z};
    if (t == k->x.m_fTime || (t > k->x.m_fTime && k->x.m_fControl1 == kFEHoldControl)) {
        for (int a = 0; a < 3; ++a)
            v[a] = keys[a]->m_fPoint;
    } else {
        // A lone key is its own predecessor; the equal times make FESegmentValue return its point.
        const v3AnimationKeyframe* p = k->prev;
        const FEAnimationKeyframe* prevKeys[3] = {&p->x, &p->y, &p->z};
        for (int a = 0; a < 3; ++a)
            v[a] = FESegmentValue(*prevKeys[a], *keys[a], t, p->x.m_fTime, k->x.m_fTime);
    }
    switch (m_type) {
    case eAnimPosition: m_pTLInstanceTarget->SetAssetPosition(v[0], v[1], v[2]); break;
    case eAnimRotation: m_pTLInstanceTarget->SetAssetRotation(v[0], v[1], v[2]); break;
    case eAnimScale: m_pTLInstanceTarget->SetAssetScale(v[0], v[1], v[2]); break;
    default: break;
    }
}

void FEAnimation::AnimateTargetAtTimeWithFloat(f32 t)
{
    fAnimationKeyframe* last = m_pFloatKeys;
    if (last == nullptr || m_pTLInstanceTarget == nullptr)
        return;
    fAnimationKeyframe* k = last->next;
    // Unlike the vector path, a single key or a time before the first key leaves the target
    // untouched.
    if (k == last || t < k->key.m_fTime)
        return;
    while (t > k->key.m_fTime && k != last)
        k = k->next;
    f32 v;
    if (t == k->key.m_fTime || (t > k->key.m_fTime && k->key.m_fControl1 == kFEHoldControl))
        v = k->key.m_fPoint;
    else
        v = FESegmentValue(k->prev->key, k->key, t, k->prev->key.m_fTime, k->key.m_fTime);
    // A result of exactly -1 means no change to the colour.
    if (v == -1.0f || m_type != eAnimOpacity)
        return;

    TLInstance* target = m_pTLInstanceTarget;
    zkColour colour = *target->GetAssetColour();
    // Read before the overwrite, because the marker test needs the alpha of the previous
    // evaluation.
    const s32 oldAlpha = colour.c[3];
    // Saturating conversion (NaN gives 0), then the low 8 bits: 300 is stored as 44.
    colour.c[3] = static_cast<u8>(zkFloatToInt<s32>(v) & 0xFF);
    target->SetAssetColour(colour);
    if (std::strncmp(target->m_szName, "sfx", 3) == 0) {
        target->m_bVisible = false; // a sound marker is never drawn
        // Fires only on the crossing: 255 to 100 plays the sound, while 100 to 50 on the next
        // evaluation does not.
        if (oldAlpha >= kMarkerAlpha && colour.c[3] < kMarkerAlpha && s_markerSound != nullptr)
            s_markerSound(target->m_hashID, false);
    }
}
