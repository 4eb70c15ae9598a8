// A sideline object that a blast can blow apart, and its pieces. A blast arms a countdown; when it runs out and
// the object is in view, its intact model disappears and every piece model of its category becomes a piece: the
// standing ones stay where they are for the rest of the match, the flying ones are thrown over the field as small
// boxes and fade out after two seconds. Each piece holds one of the manager's 20 fragment handles while it exists.
#pragma once

#include "engine/global/src/math/math.h"

#include <memory>
#include <vector>

class EmissionController;
class SidelineExplosionPhysicsObject;
struct ExplodableCategoryData;

// One piece of one explodable.
class ExplosionFragment {
public:
    // The last second of a piece's life is its fade-out.
    static constexpr float sfFadeOutTime = 1.0f;
    // Seconds a piece lives after its explosion.
    static constexpr float kLifespan = 2.0f;

    ExplosionFragment();
    virtual ~ExplosionFragment();
    // Bodies, handles and effects point at pieces: they never move.
    ExplosionFragment(const ExplosionFragment&) = delete;
    ExplosionFragment& operator=(const ExplosionFragment&) = delete;

    // The body's position for a flying piece, otherwise the standing piece's placement.
    const zkVector3& GetPosition() const;
    // The body's rotation for a flying piece, otherwise the standing placement's rotation (no translation).
    void GetRotation(zkMatrix4* out) const;

    std::unique_ptr<SidelineExplosionPhysicsObject> mpPhysicsObject; // flying pieces only
    u16 mDrawableFragmentID = 0xFFFF;  // fragment handle while active
    u32 mFragmentModelHash = 0;        // the piece's world drawable while active
    float mfRemainingLifespan = 0.0f;  // seconds
    bool mbIsActive = false;
    bool mbInfiniteLifespan = false;   // standing pieces never expire
    bool mbIsStationary = false;
    std::unique_ptr<zkMatrix4> mStationaryTransform; // a standing piece's world matrix
    EmissionController* mpSmokeEmissionController = nullptr; // the smoke trail following the piece (not owned)
};

class SidelineExplodable {
public:
    // Blast speed: the countdown is the distance over this, in seconds.
    static constexpr float kBlastSpeed = 25.0f;
    // Launch of the flying pieces: elevation in degrees and speed.
    static constexpr float kLaunchElevation = 40.0f;
    static constexpr float kLaunchSpeed = 13.0f;
    // Spin of a flying piece: each axis uniform within this either way.
    static constexpr float kMaxSpin = 6.0f;
    // The launch fan's search step, about 5 degrees (16-bit angle).
    static constexpr u16 kFanStep = 910;

    SidelineExplodable();
    // Removes the active pieces (without events), leaves the manager's list.
    virtual ~SidelineExplodable();
    SidelineExplodable(const SidelineExplodable&) = delete;
    SidelineExplodable& operator=(const SidelineExplodable&) = delete;

    // The row of the object's category.
    virtual const ExplodableCategoryData* GetCategoryData() const = 0;
    virtual void SetUnexplodedModelVisibility(bool visible) = 0;
    // The object's placement; its fourth row is its position.
    virtual const zkMatrix4& GetWorldMatrix() const = 0;

    // Makes one piece per piece model and joins the manager's list.
    void Initialize(int numFragmentModels);
    // One fixed step: the countdown, or the pieces' lifespans.
    void Update(float dt);
    // Blows the object apart when it is not exploding already and is in view.
    void Explode();
    // Removes the flying pieces, and with `all` the standing ones too and shows the intact model again; cancels
    // the countdown.
    void DestroyAllActiveFragments(bool all);
    // The fan of launch directions toward the field (minimum, maximum).
    void FindExplosionAngleRange(u16& minAngle, u16& maxAngle) const;

    std::vector<ExplosionFragment> mExplosionFragments;
    int mNumActiveFragments = 0;
    u16 mMinExplosionAngle = 0;
    u16 mMaxExplosionAngle = 0;
    bool mbAngleRangeInitialized = false;
    int mNumFragmentModels = 0;
    bool mbIsMainModelVisible = true;
    float mfExplodeTime = 0.0f;

protected:
    // Removes the active piece i; `postEvents` posts event 87 when only the standing pieces remain (destructors
    // post nothing).
    void RemoveFragment(int i, bool postEvents);

private:
    // Makes piece i of the row active; false when it is skipped (no handle free, no model in the world).
    bool ActivateFragment(int i, const ExplodableCategoryData& row);
};

// The smoke trail's callbacks, bound to a piece: the effect follows the piece; when the effect ends, the piece
// forgets it.
void UpdateEmissionControllerPosition(EmissionController& controller, ExplosionFragment* fragment);
void EmissionControllerFinished(EmissionController& controller, ExplosionFragment* fragment);
