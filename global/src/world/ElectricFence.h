// The electric fence around the field: where a character or the ball hits a wall, a patch of glowing grid lights
// up on the wall for as long as the hit's spark effect lasts and fades out with it. Straight walls get a flat
// square, the rounded corners a curved strip along the wall; patches snap to the grid so that neighbouring hits
// line up. A character's hit also sets off the sideline explodables near it. The patches are drawn from the
// effect's update callback, so they live and die with their effect.
#pragma once

#include "engine/global/src/math/math.h"

class EmissionController;

// The corner strip: 16 columns of two vertices, drawn as a triangle strip.
struct ElectricFenceGeometry {
    static constexpr int kNumVerts = 32;

    zkVector3 position[kNumVerts] = {};
    zkVector3 normal[kNumVerts] = {};
    zkVector2 texcoord[kNumVerts] = {};
    int vertCount = kNumVerts;
};

// One patch, kept from its effect's start to the effect's end.
struct ElectricFenceData {
    EmissionController* mpEmissionController = nullptr;
    float mfIntensity = 0.0f;
    zkVector3 mPosition = {};  // patch centre, snapped
    zkVector3 mNormal = {};    // the flat patch's direction along its wall: (0, 1, 0) on end walls, (1, 0, 0) on sides
    bool mbIsFlat = true;
    ElectricFenceGeometry* mpGeometry = nullptr; // the corner strip (owned), null for flat patches
    ElectricFenceData* next = nullptr;
};

namespace ElectricFence {

// Side of a patch, grid cells per patch (a cell is 7/16 = 0.4375), the end walls' and corner strips' grid
// offsets, and the fade-out at the end of the effect.
constexpr float sfGridTextureSize = 7.0f;
constexpr float sfNumGridSquares = 16.0f;
constexpr float sfAlignmentOffset1 = 0.25f;
constexpr float sfAlignmentOffset2 = 0.13f;
constexpr float sfFadeOutTime = 0.2f;
// A ball this near an end wall is taken onto it.
constexpr float kBallEndWallSnap = 0.2f;

// Builds the patch of a hit at `point` (not linked, no effect): flat or a corner strip, snapped to the grid.
ElectricFenceData MakePatch(const zkVector3& point);
// The active patches, oldest first.
ElectricFenceData* GetActiveList();
int GetNumActive();

} // namespace ElectricFence

// A character's hit (owner: its index): a spark effect with its patch unless the owner's effect still plays,
// then, in every case, the sideline explodables near the point are set off.
void EmitElectricFenceCharacterEffect(const zkVector3& position, const zkVector3& direction, u32 owner);
// The ball's or a power-up's hit (owner: its tag): a point within 0.2 of an end wall is moved onto it; a spark
// effect with its patch unless the owner's effect still plays.
void EmitElectricFenceBallEffect(const zkVector3& position, const zkVector3& direction, u32 owner);
// The effect's update callback: draws its patch into GLV_ElectricFence, fading over the effect's last 0.2 s (a
// replayed effect without a patch gets one first).
void RenderElectricFence(EmissionController* controller);
// The effect's finished callback: its patch goes.
void ElectricFenceFinished(EmissionController* controller);
// Nothing to prepare.
void InitializeElectricFence();
// Frees the patches' pool blocks when the game state ends.
void FreeElectricFence();
