// The explosion fragment drawable.
#include "global/src/render/DrawableExplosionFragment.h"

#include "engine/global/src/replay/Replayable.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "global/src/world/WorldManager.h"

#include <algorithm>

// Copies a live fragment into a snapshot, mixes two snapshots, stores one in replay frames, and
// draws one by moving a world object. Grab looks the fragment up again by mID, so no pointer to it
// is held between steps. When mVisible is false, the other fields may hold old values.
void DrawableExplosionFragment::Grab()
{
    const ExplosionFragment* f = SidelineExplodableManager::GetFragmentFromHandle(mID);
    if (f == nullptr) {
        mVisible = false;
        return;
    }
    mVisible = true;
    mFragmentModelHash = f->mFragmentModelHash;
    mPosition = f->GetPosition();
    zkMatrix4 rotation;
    f->GetRotation(&rotation);
    zkMatrixToQuat(mOrientation, rotation);
    // Full until the remaining life drops to sfFadeOutTime, then in proportion: a quarter of that
    // time left gives 0.25.
    mOpacity = f->mfRemainingLifespan > ExplosionFragment::sfFadeOutTime
                   ? 1.0f
                   : f->mfRemainingLifespan / ExplosionFragment::sfFadeOutTime;
}

void DrawableExplosionFragment::Blend(const f32 (&blend)[3], const DrawableExplosionFragment& a,
                                      const DrawableExplosionFragment& b)
{
    const f32 t = blend[2];
    mVisible = a.mVisible && b.mVisible && a.mFragmentModelHash == b.mFragmentModelHash;
    if (!mVisible)
        return;
    for (int k = 0; k < 3; ++k)
        mPosition.e[k] = (1.0f - t) * a.mPosition.e[k] + t * b.mPosition.e[k];
    zkQuatSlerp(mOrientation, a.mOrientation, b.mOrientation, t);
    mFragmentModelHash = a.mFragmentModelHash;
    mOpacity = 0.5f * (a.mOpacity + b.mOpacity);
}

void DrawableExplosionFragment::Render() const
{
    World* world = WorldManager::s_World;
    // Found by model hash, so fragments of one model share this object; place and draw one before
    // placing the next.
    DrawableObject* object = world != nullptr ? world->FindDrawableObject(mFragmentModelHash) : nullptr;
    if (object == nullptr)
        return;
    object->m_translation = mPosition;
    object->m_orientation = mOrientation;
    // The pose was written directly, so the matrix held from the last pose is marked stale.
    object->m_worldMatrixUpToDate = false;
    object->m_translucency = std::clamp(mOpacity, 0.0f, 1.0f);
    if (mVisible)
        object->Draw();
}

template <typename Frame>
void DrawableExplosionFragment::Replay(Frame& f)
{
    // The flag goes first because loading needs it to know whether the rest follows.
    Replayable<3>(f, mVisible);
    if (!mVisible)
        return;
    Replayable<3>(f, mFragmentModelHash);
    Replayable<3>(f, mPosition);
    Replayable<3>(f, mOrientation);
    Replayable<3>(f, mOpacity);
}

// The template body is in this source file, so both frame types are instantiated here for other
// files to link.
template void DrawableExplosionFragment::Replay(SaveFrame&);
template void DrawableExplosionFragment::Replay(LoadFrame&);
