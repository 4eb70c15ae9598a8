// The power-up drawable.
#include "global/src/render/DrawablePowerup.h"

#include "engine/global/src/replay/Replayable.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/physics/PhysicsShapes.h"
#include "global/src/ai/PowerupAward.h"
#include "global/src/ai/PowerupBase.h"
#include "global/src/render/DrawableCharacter.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/WorldManager.h"

#include <array>

namespace {

// "powerup_generated_<n>" lower-case hashed for every slot, worked out when the program is compiled.
constexpr std::array<u32, DrawablePowerup::kNumSlots> kSlotHashes = [] {
    std::array<u32, DrawablePowerup::kNumSlots> out{};
    for (int n = 0; n < DrawablePowerup::kNumSlots; ++n) {
        char name[32] = "powerup_generated_";
        int end = 18;
        char digits[4] = {};
        int count = 0;
        // Digits come out lowest first and are written back in reverse: 149 is gathered as 9, 4, 1
        // and appended as 1, 4, 9. The count test makes slot 0 yield one digit. Three digits fit
        // for slots up to 149, so raising kNumSlots above 10000 would need a larger buffer.
        for (int v = n; count == 0 || v != 0; v /= 10)
            digits[count++] = static_cast<char>('0' + v % 10);
        while (count > 0)
            name[end++] = digits[--count];
        name[end] = 0;
        out[static_cast<size_t>(n)] = zkStringLowerHashConst(name);
    }
    return out;
}();

// Each slot's world object, looked up again only when the world or its set of drawables changes.
struct SlotObjects {
    const World* mpWorld = nullptr;
    u32 mGeneration = 0;
    std::array<DrawableObject*, DrawablePowerup::kNumSlots> mObjects{};
};
// One cache serves every power-up, keyed by world address and drawable generation.
SlotObjects s_slotObjects;

// Refills all slots at once when the world or its generation differs, then indexes the table. A
// slot without an object is cached as null until the next change. The slot must already be in
// range, which Render checks before calling.
DrawableObject* SlotObject(const World& world, int slot)
{
    if (s_slotObjects.mpWorld != &world || s_slotObjects.mGeneration != world.DrawableGeneration()) {
        for (int n = 0; n < DrawablePowerup::kNumSlots; ++n)
            s_slotObjects.mObjects[static_cast<size_t>(n)] = world.FindDrawableObject(kSlotHashes[static_cast<size_t>(n)]);
        s_slotObjects.mpWorld = &world;
        s_slotObjects.mGeneration = world.DrawableGeneration();
    }
    return s_slotObjects.mObjects[static_cast<size_t>(slot)];
}

} // namespace

u32 DrawablePowerup::SlotHash(int slot)
{
    return slot >= 0 && slot < kNumSlots ? kSlotHashes[static_cast<size_t>(slot)] : 0;
}

void DrawablePowerup::Grab(int slot)
{
    // The registry is searched by the same hash that names the world object, which ties the live
    // power-up to its model.
    const PowerupBase* p = FindPowerUp(SlotHash(slot));
    if (p == nullptr) {
        mVisible = false;
        return;
    }
    mType = static_cast<s8>(p->m_eType);
    mVisible = true;
    // Without a physics object the radius is 0, so the ground disc also has radius 0.
    mRadius = p->m_pPhysicsObject != nullptr ? p->m_pPhysicsObject->GetRadius() : 0.0f;
    mOrientation = p->m_aOrientation;
    mPosition = p->m_v3Position;
    mScale = p->m_scale;
}

void DrawablePowerup::Blend(const f32 (&blend)[3], const DrawablePowerup& a, const DrawablePowerup& b)
{
    const f32 t = blend[2];
    // Both ends must be visible, so a power-up that appears or vanishes between two records is not
    // blended from stale values.
    mVisible = a.mVisible && b.mVisible;
    if (!mVisible)
        return;
    mType = a.mType;
    mRadius = a.mRadius;
    // Scales 1 and 2 at t = 0.25 give 0.75 + 0.5 = 1.25; position blends the same way, while type
    // and radius come from a.
    mScale = (1.0f - t) * a.mScale + t * b.mScale;
    for (int k = 0; k < 3; ++k)
        mPosition.e[k] = (1.0f - t) * a.mPosition.e[k] + t * b.mPosition.e[k];
    mOrientation = BlendAngle(a.mOrientation, b.mOrientation, t);
}

void DrawablePowerup::Render(int slot) const
{
    World* world = WorldManager::s_World;
    DrawableObject* object = world != nullptr && slot >= 0 && slot < kNumSlots ? SlotObject(*world, slot) : nullptr;
    if (object == nullptr)
        return;
    // A hidden model's place is never read: it is set again before the model is next shown.
    if (!mVisible) {
        object->m_uObjectFlags &= ~eOF_VISIBLE;
        return;
    }
    object->m_uObjectFlags |= eOF_VISIBLE;
    const zkVector3 up = {{{0.0f, 0.0f, 1.0f}}};
    // The 16-bit heading turns the model about the vertical z axis only.
    zkMakeQuat(object->m_orientation, up, zkAngleToRadians(mOrientation));
    object->m_translation = mPosition;
    object->m_scale = mScale;
    // Cleared after the three writes and before Draw, which would otherwise use the cached matrix
    // of the previous place.
    object->m_worldMatrixUpToDate = false;
    object->Draw();
    DrawBallShadow(mPosition, PowerupShadow(mRadius), false);
}

// The ball's ground disc, sized for a power-up: from dark and 1.75 r wide on the ground to faint and 4 r wide at
// 10 units up.
BallShadowParams PowerupShadow(f32 radius)
{
    // A radius of 0.4 gives a disc radius of 0.7 on the ground and 1.6 at the reference height,
    // with alpha going from 150 to 48.
    return BallShadowParams{10.0f, 1.75f * radius, 4.0f * radius, 150, 48, {{255, 255, 255, 255}}};
}

template <typename Frame>
void DrawablePowerup::Replay(Frame& f)
{
    // The flag goes first because loading must know it before deciding whether the other fields
    // follow. Saving and loading run this same code, so the order of the calls is the record's
    // layout.
    Replayable<3>(f, mVisible);
    if (!mVisible)
        return;
    Replayable<3>(f, mType);
    Replayable<3>(f, mOrientation);
    Replayable<3>(f, mPosition);
    Replayable<3>(f, mScale);
    Replayable<3>(f, mRadius);
}

// The template's body is in this source file, so each frame type used elsewhere needs its
// instantiation here.
template void DrawablePowerup::Replay(SaveFrame&);
template void DrawablePowerup::Replay(LoadFrame&);
