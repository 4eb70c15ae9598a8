// A copy of everything that moves and is drawn in a match, taken at the end of one fixed step: the ten
// characters, the ball, the thrown power-ups, the sideline explosion fragments, the two stadium hazards, the two
// goal-net cloths, the shown flags of the sideline explodables, the camera's up vector and the goal light. The
// simulation never draws: the game-render task draws a snapshot, usually a blend of the two latest ones.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/render/DrawableBall.h"
#include "global/src/render/DrawableCharacter.h"
#include "global/src/render/DrawableExplosionFragment.h"
#include "global/src/render/DrawableNetMesh.h"
#include "global/src/render/DrawablePowerup.h"

struct LoadFrame;

class RenderSnapshot {
public:
    static constexpr int kNumCharacters = 10;
    static constexpr int kNumPowerups = DrawablePowerup::kNumSlots;
    static constexpr int kNumFragments = 20;

    RenderSnapshot();
    ~RenderSnapshot();
    RenderSnapshot(const RenderSnapshot&) = delete;
    RenderSnapshot& operator=(const RenderSnapshot&) = delete;

    // At a match's start: the two net drawables, the fragment handles; not valid.
    void Initialize();
    // At a match's end: the pose accumulators, the net drawables and the explodable records.
    void Free();
    // Copies the live match.
    void Grab();
    // This = the blend of a (earlier) and b (later); blend[i] is the weight of b for recording interval i + 1.
    void Blend(const f32 (&blend)[3], const RenderSnapshot& a, const RenderSnapshot& b);
    // Draws the snapshot onto the live characters, ball, power-ups, pieces and nets (nothing unless valid).
    void Render(f32 dt) const;
    void Invalidate() { mValid = false; }
    // Valid from now on, for editing in place (cut-scenes pose characters and the ball directly).
    RenderSnapshot* GetMutable()
    {
        mValid = true;
        return this;
    }

    // What a free camera can follow: the ball, the ten characters, the visible hazards (biter, then villain)
    // and the visible power-ups in slot order.
    int NumDrawableObjects() const;
    // Index n of that list; the zero vector past its end.
    zkVector3 GetPositionForDrawableObject(int n) const;

    // The snapshot in a replay frame of the frame's interval: characters, power-ups, pieces, explodable flags,
    // hazards, ball, camera up vector, goal light, effects and nets. Loading the earlier frame of a pair also
    // places the effects; loading interval-1 frames steps the live net cloths once per new pair of frames.
    template <typename Frame>
    void Replay(Frame& f);

    // What replays keep of the live nets between frames (one set for the run).
    struct ReplayNets {
        bool mUpdatePending = false;
        zkVector3 mPrevBallPosition = {};
        f32 mPrevAheadOfFrame = 0.0f;
    };
    static ReplayNets sReplayNets;
    // The step the nets advance by in a replay.
    static constexpr f32 kNetStep = 0.02f;

    // The number of explodable records of this snapshot.
    int NumExplodableRecords() const { return mNumExplodableRecords; }

    u32 mEvents = 0;
    bool mValid = false;
    bool mGoalLight = false;
    DrawableBall mBall;
    DrawableCharacter mCharacters[kNumCharacters];
    DrawablePowerup mPowerups[kNumPowerups];
    DrawableExplosionFragment mExplosionFragments[kNumFragments];
    DrawableCharacter mSnapjaw;
    DrawableCharacter mVorgath;
    DrawableNetMesh* mpNetMeshPositiveX = nullptr; // owned
    DrawableNetMesh* mpNetMeshNegativeX = nullptr; // owned
    bool mDoGoalieNetTestPosX = false;
    bool mDoGoalieNetTestNegX = false;
    bool* mpExplodableVisibilityRecords = nullptr; // owned; mNumExplodableRecords entries
    zkVector3 mCameraUp = {{{0.0f, 0.0f, 1.0f}}};
    f32 mFrameBlendPercent = 0.0f;

    // The explodables of the stadium being played (-1 until known).
    static s32 sNumExplodableVisibilityRecords;

private:
    // While a replay frame of interval 1 is read: the live net cloths advance one step for each new pair of
    // frames (from the recorded ball) and the net drawables copy them.
    void StepReplayNets(const LoadFrame& f);
    // Makes the record array `count` long (kept when it already is).
    void SizeExplodableRecords(int count);
    int mNumExplodableRecords = 0;
};
