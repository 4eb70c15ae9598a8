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
#include <cstdio>

u32 DrawablePowerup::SlotHash(int slot)
{
    static const std::array<u32, kNumSlots> hashes = [] {
        std::array<u32, kNumSlots> out{};
        for (int n = 0; n < kNumSlots; ++n) {
            char name[32];
            std::snprintf(name, sizeof(name), "powerup_generated_%d", n);
            out[static_cast<size_t>(n)] = zkStringLowerHash(name);
        }
        return out;
    }();
    return slot >= 0 && slot < kNumSlots ? hashes[static_cast<size_t>(slot)] : 0;
}

void DrawablePowerup::Grab(int slot)
{
    const PowerupBase* p = FindPowerUp(SlotHash(slot));
    if (p == nullptr) {
        mVisible = false;
        return;
    }
    mType = static_cast<s8>(p->m_eType);
    mVisible = true;
    mRadius = p->m_pPhysicsObject != nullptr ? p->m_pPhysicsObject->GetRadius() : 0.0f;
    mOrientation = p->m_aOrientation;
    mPosition = p->m_v3Position;
    mScale = p->m_scale;
}

void DrawablePowerup::Blend(const f32 (&blend)[3], const DrawablePowerup& a, const DrawablePowerup& b)
{
    const f32 t = blend[2];
    mVisible = a.mVisible && b.mVisible;
    if (!mVisible)
        return;
    mType = a.mType;
    mRadius = a.mRadius;
    mScale = (1.0f - t) * a.mScale + t * b.mScale;
    for (int k = 0; k < 3; ++k)
        mPosition.e[k] = (1.0f - t) * a.mPosition.e[k] + t * b.mPosition.e[k];
    mOrientation = BlendAngle(a.mOrientation, b.mOrientation, t);
}

void DrawablePowerup::Render(int slot) const
{
    World* world = WorldManager::s_World;
    DrawableObject* object = world != nullptr ? world->FindDrawableObject(SlotHash(slot)) : nullptr;
    if (object == nullptr)
        return;
    // A hidden model's place is never read: it is set again before the model is next shown.
    if (!mVisible) {
        object->m_uObjectFlags &= ~eOF_VISIBLE;
        return;
    }
    object->m_uObjectFlags |= eOF_VISIBLE;
    const zkVector3 up = {{{0.0f, 0.0f, 1.0f}}};
    zkMakeQuat(object->m_orientation, up, zkAngleToRadians(mOrientation));
    object->m_translation = mPosition;
    object->m_scale = mScale;
    object->m_worldMatrixUpToDate = false;
    object->Draw();
    DrawBallShadow(mPosition, PowerupShadow(mRadius), false);
}

// The ball's ground disc, sized for a power-up: from dark and 1.75 r wide on the ground to faint and 4 r wide at
// 10 units up.
BallShadowParams PowerupShadow(f32 radius)
{
    return BallShadowParams{10.0f, 1.75f * radius, 4.0f * radius, 150, 48, {{255, 255, 255, 255}}};
}

template <typename Frame>
void DrawablePowerup::Replay(Frame& f)
{
    Replayable<3>(f, mVisible);
    if (!mVisible)
        return;
    Replayable<3>(f, mType);
    Replayable<3>(f, mOrientation);
    Replayable<3>(f, mPosition);
    Replayable<3>(f, mScale);
    Replayable<3>(f, mRadius);
}

template void DrawablePowerup::Replay(SaveFrame&);
template void DrawablePowerup::Replay(LoadFrame&);
