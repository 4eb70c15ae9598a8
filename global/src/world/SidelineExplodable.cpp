// A sideline explodable's countdown, explosion, pieces and launch fan.
#include "global/src/world/SidelineExplodable.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "global/src/ai/cField.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/ExplodableCategoryData.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "global/src/world/SidelineExplosionPhysicsObject.h"
#include "global/src/world/WorldManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes a sideline object from countdown to explosion and clears up its pieces. While no piece is
// active, Update runs the countdown and calls Explode, which hides the main model and activates
// the pieces; after that Update ages them and removes the expired ones. An active piece holds a
// manager handle, the hash of its drawable, either a physics body or a fixed matrix, and perhaps a
// smoke effect whose callbacks point back at it. RemoveFragment gives all of these up. Initialize
// has to run first, because it sizes the piece array and registers the object.
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// A piece's box is never thinner than this (a flat or empty model still makes a body with mass).
constexpr float kMinPieceSide = 0.05f;

// Pieces keep the hash and look the drawable up on each use. Null covers a missing world and the
// zero hash of an inactive piece.
DrawableObject* FindDrawable(u32 hash)
{
    World* world = WorldManager::s_World;
    return world != nullptr && hash != 0 ? world->FindDrawableObject(hash) : nullptr;
}

// Starts the effect group at `position`; null when the group is not loaded.
EmissionController* StartEffect(const char* group, const zkVector3& position)
{
    const EffectsGroup* g = fxGetGroup(group);
    EmissionController* e = g != nullptr ? EmissionManager::Create(g, 0) : nullptr;
    if (e != nullptr)
        e->SetPosition(position);
    return e;
}

} // namespace

// ----- The piece -----

ExplosionFragment::ExplosionFragment() = default;

// Defined here, where the physics object's type is complete, as deleting it through the owning
// pointer requires.
ExplosionFragment::~ExplosionFragment() = default;

const zkVector3& ExplosionFragment::GetPosition() const
{
    // Static, so the returned reference stays valid for a piece with neither body nor matrix.
    static const zkVector3 kOrigin = {};
    if (mpPhysicsObject != nullptr)
        return mpPhysicsObject->GetPosition();
    return mStationaryTransform != nullptr ? mStationaryTransform->GetTranslation() : kOrigin;
}

void ExplosionFragment::GetRotation(zkMatrix4* out) const
{
    if (mpPhysicsObject != nullptr) {
        mpPhysicsObject->GetRotation(out);
        return;
    }
    out->SetIdentity();
    if (mStationaryTransform == nullptr)
        return;
    // Only the 3 by 3 part is copied; the translation stays zero from the identity.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out->e2[row][column] = mStationaryTransform->e2[row][column];
}

void UpdateEmissionControllerPosition(EmissionController& controller, ExplosionFragment* fragment)
{
    if (fragment != nullptr)
        controller.SetPosition(fragment->GetPosition());
}

// The comparison clears the pointer only if the piece still refers to this controller, so a newer
// smoke is not dropped.
void EmissionControllerFinished(EmissionController& controller, ExplosionFragment* fragment)
{
    if (fragment != nullptr && fragment->mpSmokeEmissionController == &controller)
        fragment->mpSmokeEmissionController = nullptr;
}

// ----- The explodable -----

SidelineExplodable::SidelineExplodable() = default;

SidelineExplodable::~SidelineExplodable()
{
    // Passing false skips both the event and the category lookup while the object is being
    // destroyed. Removal also detaches the smoke callbacks before the pieces they point at are
    // freed.
    for (int i = 0; i < static_cast<int>(mExplosionFragments.size()); ++i)
        if (mExplosionFragments[i].mbIsActive)
            RemoveFragment(i, false);
    SidelineExplodableManager::RemoveSidelineExplodable(this);
}

void SidelineExplodable::Initialize(int numFragmentModels)
{
    mNumFragmentModels = std::clamp(numFragmentModels, 0, ExplodableCategoryData::kMaxFragmentModels);
    // The manager, the physics bodies and the smoke callbacks are given pointers to these
    // elements, so the vector must not be resized while pieces are active.
    mExplosionFragments = std::vector<ExplosionFragment>(static_cast<size_t>(mNumFragmentModels));
    SidelineExplodableManager::AppendExplodable(this);
}

void SidelineExplodable::Update(float dt)
{
    if (mNumActiveFragments == 0) {
        // A time of zero means no countdown is running.
        if (mfExplodeTime > 0.0f) {
            mfExplodeTime -= dt;
            if (mfExplodeTime < 0.0f) {
                Explode();
                // Cleared even when Explode returns early, so an object out of view does not try
                // again on the next update.
                mfExplodeTime = 0.0f;
            }
        }
        return;
    }
    for (int i = 0; i < mNumFragmentModels; ++i) {
        ExplosionFragment& f = mExplosionFragments[i];
        // The lifespan is tested before it is reduced, so a piece goes on the update after it runs
        // out. Pieces with an infinite lifespan are not aged.
        if (f.mfRemainingLifespan <= 0.0f && f.mbIsActive)
            RemoveFragment(i, true);
        else if (f.mfRemainingLifespan > 0.0f && !f.mbInfiniteLifespan)
            f.mfRemainingLifespan -= dt;
    }
}

// The piece must be active, since the count is lowered without a check. Its slot stays in the
// vector, so indices hold and callers may remove pieces while looping.
void SidelineExplodable::RemoveFragment(int i, bool postEvents)
{
    ExplosionFragment& f = mExplosionFragments[i];
    f.mpPhysicsObject.reset();
    // Has to come before the hash is zeroed below, or the drawable could not be found and hidden.
    if (DrawableObject* d = FindDrawable(f.mFragmentModelHash))
        d->m_uObjectFlags &= ~eOF_VISIBLE;
    if (f.mDrawableFragmentID != SidelineExplodableManager::kNoHandle)
        SidelineExplodableManager::ReturnHandle(f.mDrawableFragmentID);
    f.mDrawableFragmentID = SidelineExplodableManager::kNoHandle;
    f.mbIsActive = false;
    f.mFragmentModelHash = 0;
    // The smoke stops following and finishes where it is.
    if (f.mpSmokeEmissionController != nullptr && EmissionManager::IsStillAlive(f.mpSmokeEmissionController)) {
        // Both callbacks hold a pointer to this piece. Left in place, they would drag the old
        // smoke along with the slot's next piece or use a freed one. The alive check comes first
        // because the controller may already be gone.
        f.mpSmokeEmissionController->mUpdateCallback = EmissionController::Callback();
        f.mpSmokeEmissionController->mFinishedCallback = EmissionController::Callback();
    }
    f.mpSmokeEmissionController = nullptr;
    f.mStationaryTransform.reset();
    --mNumActiveFragments;
    if (!postEvents)
        return;
    const ExplodableCategoryData* row = GetCategoryData();
    // Equality makes this fire as the last flying piece goes: with five pieces, two of them
    // stationary, it posts when the count falls to 2, and not again at 1 or 0.
    if (row != nullptr && mNumActiveFragments == row->mNumStationaryFragments)
        PostGameEvent(GE_EXPLOSION_FRAGMENTS_GONE);
}

void SidelineExplodable::Explode()
{
    // Pieces of an earlier explosion, stationary ones included, block a new one.
    if (mNumActiveFragments != 0)
        return;
    const World* world = WorldManager::s_World;
    const zkMatrix4& placement = GetWorldMatrix();
    // The object explodes only when a sphere of radius 1 at its place is in view; otherwise
    // nothing changes and the main model stays.
    if (world == nullptr || !world->IsSphereInFrustum(placement, 1.0f))
        return;
    mbIsMainModelVisible = false;
    StartEffect("explosion_smoke", placement.GetTranslation());
    PostGameEvent(GE_SCENERY_EXPLODES);
    const ExplodableCategoryData* row = GetCategoryData();
    if (row == nullptr)
        return;
    // The category may list more models than Initialize made room for, so the smaller count limits
    // the loop. A piece that cannot be activated is skipped and the others still fly.
    const int pieces = std::min(mNumFragmentModels, row->mNumFragmentModels);
    for (int i = 0; i < pieces; ++i)
        ActivateFragment(i, *row);
}

bool SidelineExplodable::ActivateFragment(int i, const ExplodableCategoryData& row)
{
    ExplosionFragment& f = mExplosionFragments[i];
    DrawableObject* drawable = FindDrawable(row.mFragmentModelList[i]);
    u16 handle = SidelineExplodableManager::kNoHandle;
    // The handle is taken only once the drawable is found, so a failure here leaves nothing to
    // give back.
    if (drawable == nullptr || !SidelineExplodableManager::TakeHandle(&handle))
        return false;
    f.mDrawableFragmentID = handle;
    SidelineExplodableManager::SetFragmentForHandle(handle, &f);
    f.mFragmentModelHash = drawable->m_uHashID;
    // The stationary pieces are the first entries of the category's lists.
    f.mbIsStationary = i < row.mNumStationaryFragments;
    DrawableObject::AABBDimensions box;
    drawable->GetAABBDimensions(box);
    drawable->m_bRenderPlanarShadow = true;
    // Every explosion draws the same sequence: a lifespan for each piece, then a flying piece's launch.
    f.mfRemainingLifespan = zkRandomf(ExplosionFragment::kLifespan, ExplosionFragment::kLifespan, &zkDefaultSeed);
    zkMatrix4 placement;
    // Combines the piece's own starting transform with the object's placement, so the pieces start
    // out arranged around the object.
    zkMultMatrices(placement, row.mInitialTransforms[i], GetWorldMatrix());
    if (!f.mbIsStationary) {
        const zkVector3 sides = {{{std::max(box.mDim.x, kMinPieceSide), std::max(box.mDim.y, kMinPieceSide),
                                   std::max(box.mDim.z, kMinPieceSide)}}};
        f.mpPhysicsObject = std::make_unique<SidelineExplosionPhysicsObject>(sides, &f);
        f.mpPhysicsObject->SetWorldMatrix(placement);
        // The fan is worked out once, for the first flying piece, and reused by later explosions;
        // moving the object afterwards would not update it.
        if (!mbAngleRangeInitialized) {
            FindExplosionAngleRange(mMinExplosionAngle, mMaxExplosionAngle);
            mbAngleRangeInitialized = true;
        }
        // Unsigned 16-bit subtraction gives the right width even when the fan crosses angle zero:
        // from 0xF000 to 0x1000 it is 0x2000. A draw of 0.5 then adds 4096 and the yaw wraps to 0.
        // The signed type requires a fan narrower than half a turn.
        const s16 width = static_cast<s16>(static_cast<u16>(mMaxExplosionAngle - mMinExplosionAngle));
        const float u = zkRandomf(0.0f, 1.0f, &zkDefaultSeed);
        const u16 yaw = static_cast<u16>(mMinExplosionAngle + zkFloatToInt<s32>(u * static_cast<float>(width)));
        const float elevationDegrees = zkRandomf(kLaunchElevation, kLaunchElevation, &zkDefaultSeed);
        const float speed = zkRandomf(kLaunchSpeed, kLaunchSpeed, &zkDefaultSeed);
        const float elevation = zkAngleToRadians(zkRadiansToAngle(elevationDegrees * kDegreesToRadians));
        const float heading = zkAngleToRadians(yaw);
        // The horizontal share of the speed, split over x and y by the heading; z is up. At 60
        // degrees of elevation it would be half the speed.
        const float level = speed * std::cos(elevation);
        f.mpPhysicsObject->SetLinearVelocity(
            {{{level * std::cos(heading), level * std::sin(heading), speed * std::sin(elevation)}}});
        zkVector3 spin;
        // Separate statements fix the order of the draws as z, y, x; reordering them would change
        // which axis gets which random value.
        spin.z = zkRandomf(-kMaxSpin, kMaxSpin, &zkDefaultSeed);
        spin.y = zkRandomf(-kMaxSpin, kMaxSpin, &zkDefaultSeed);
        spin.x = zkRandomf(-kMaxSpin, kMaxSpin, &zkDefaultSeed);
        f.mpPhysicsObject->SetAngularVelocity(spin);
    } else {
        f.mStationaryTransform = std::make_unique<zkMatrix4>(placement);
        f.mbInfiniteLifespan = true;
    }
    f.mbIsActive = true;
    ++mNumActiveFragments;
    // Smoke is optional and the piece counts as active without it. It starts at the object's
    // position, and the update callback then moves it to the piece.
    if (EmissionController* smoke = StartEffect("explosion_fragment_smoke", GetWorldMatrix().GetTranslation())) {
        f.mpSmokeEmissionController = smoke;
        ExplosionFragment* piece = &f;
        smoke->SetFinishedCallback([piece](EmissionController* c) { EmissionControllerFinished(*c, piece); });
        smoke->SetUpdateCallback([piece](EmissionController* c) { UpdateEmissionControllerPosition(*c, piece); });
    }
    return true;
}

// With `all` false, stationary pieces stay and the main model keeps its present visibility. A
// pending countdown is cancelled either way.
void SidelineExplodable::DestroyAllActiveFragments(bool all)
{
    if (mNumActiveFragments != 0)
        for (int i = 0; i < mNumFragmentModels; ++i) {
            const ExplosionFragment& f = mExplosionFragments[i];
            if (f.mbIsActive && (all || !f.mbInfiniteLifespan))
                RemoveFragment(i, true);
        }
    if (all)
        mbIsMainModelVisible = true;
    mfExplodeTime = 0.0f;
}

void SidelineExplodable::FindExplosionAngleRange(u16& minAngle, u16& maxAngle) const
{
    const float r = cField::GetSidelineY(1u);
    const zkVector3 p = GetWorldMatrix().GetTranslation();
    // The angle of the object's position points from the field's origin to the object; half a turn
    // more points back. An object at (0, -20) has angle 0xC000, so the search starts at 0x4000,
    // along positive y.
    const u16 a0 = static_cast<u16>(AngleOfXY(p.x, p.y) + 0x8000);
    const auto onField = [&](u16 a) {
        const float radians = zkAngleToRadians(a);
        // Tests a direction by the point at distance `r` along it, not by the whole path to that
        // point.
        const zkVector3 q = {{{p.x + r * std::cos(radians), p.y + r * std::sin(radians), p.z}}};
        return cField::IsOnField(q);
    };
    // Step out each way until a direction whose point lies off the field; one turn at most.
    constexpr int kStepsPerTurn = 65536 / kFanStep + 1;
    bool foundMax = false, foundMin = false;
    u16 a = a0;
    for (int n = 0; n < kStepsPerTurn && !foundMax; ++n, a = static_cast<u16>(a + kFanStep))
        if (!onField(a)) {
            // Steps back once from the first direction that misses the field, to the last one that
            // reached it.
            maxAngle = static_cast<u16>(a - kFanStep);
            foundMax = true;
        }
    a = a0;
    for (int n = 0; n < kStepsPerTurn && !foundMin; ++n, a = static_cast<u16>(a - kFanStep))
        if (!onField(a)) {
            minAngle = static_cast<u16>(a + kFanStep);
            foundMin = true;
        }
    if (!foundMax || !foundMin) {
        zkPrintf("Warning: every launch direction of the sideline object at (%g, %g) stays on the field; its pieces "
                 "fly toward the centre\n",
                 static_cast<double>(p.x), static_cast<double>(p.y));
        // Equal limits give a fan of zero width, so each flying piece gets exactly this heading.
        minAngle = maxAngle = a0;
    }
}
