// Texture-environment configurations: for a packet's texconfig byte (the texture slots it uses) and the current
// program, the texture-coordinate generators and TEV stages that combine its textures with the lit colour; the
// stage and argument that carry the rasterised alpha and the stage and coordinate of the gloss map are recorded
// for the per-packet adjustments.
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct glModelPacket;

// Programs the packet's configuration; returns the change bits the sender must add (always the streams; the
// matrices too when a gloss configuration turns normals on under a program without them).
u32 glx_SwitchTexConfig(const glModelPacket& packet);

// A stage's colour inputs, programmed and recorded (a per-packet adjustment swaps one and puts it back).
void glx_SetTevColourIn(u32 stage, u32 a, u32 b, u32 c, u32 d);
// The colour inputs last given to the stage (0-15).
const u32* glx_GetTevColourIn(u32 stage);
