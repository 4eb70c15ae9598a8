// The characters' projected shadows. Each character has a shadow partition for the frame: its model is drawn in
// black, as the shadow light sees it, into its own 160 x 148 tile of the shadow target (four tiles a row), which
// the back end grabs into the partition's texture "target/pshadowNN"; a ground quad cast from a card standing at
// the character is then drawn every frame with that texture, fading from the feet. Drawing into the tiles is
// throttled per partition and staggered by the partition number.
#pragma once

#include "engine/global/src/gl/glQuad3.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/math/math.h"

// One character's shadow of one frame, filled by the character's drawable.
struct ProjectedShadowParams {
    zkVector4 vLight;   // the shadow light's position, w 1: a direction (the light is infinitely far that way)
    zkVector3 vPosition; // the character's ground position
    f32 fRadius;        // bounding radius
    glModel* pModel;    // the character's model this frame
    f32 fWidth;         // card size before scaling
    f32 fHeight;
    f32 fScalar;
    s32 nPartitionIndex;
};

// The number of shadow partitions (the back end's shadow textures), read at start-up.
extern s32 MaxProjectedShadows;

// Reads MaxProjectedShadows from the graphics constant "target/pshadow_num" (the integer part of x). The
// graphics loader runs it through SetShadowStartup.
void ShadowStartup();
// The next partition of this frame: 0 at the first call of a frame, then 1, 2, ...
s32 GetShadowPartitionIndex();
// Sets "target/pshadow_updatedNN" of the partition to (1, 0, 0, 0) or (0, 0, 0, 0); the back end grabs only
// the tiles of partitions marked updated. The game-render task clears every partition at the start of a frame.
void SetCharacterShadowUpdated(s32 partition, bool updated);

// Draws the character into its partition's tile: every second frame while it is in view, every fourth frame
// otherwise, staggered by the partition. Nothing for a partition without a texture (below 0 or at or past
// MaxProjectedShadows), without a model, or without a usable light (at ground height).
void RenderCharacterIntoTexture(const ProjectedShadowParams& p);
// Draws the partition's ground quad (every frame), under the same conditions as RenderCharacterIntoTexture.
void RenderProjectedShadow(const ProjectedShadowParams& p);
// Textures the quad with the partition's shadow texture, colours it (the feet corners 0 and 1 `colour`, the far
// corners its alpha 32; white with alpha 128 without a colour) and draws it with SubdivideAndRender. With `order`,
// texture coordinate k goes to corner order[k].
void RenderBlobShadow(const zkVector3& position, const zkVector3 (&corners)[4], s32 partition,
                      const int* order = nullptr, const zkColour* colour = nullptr);
// Draws the quad as a near and a far half split across its middle (whose vertices take alpha 80), alpha-tested
// against 32, with co-planar depth, into GLV_CoPlanar0 at slot 1. The view argument is not used.
void SubdivideAndRender(const glQuad3& quad, eGLView view);
