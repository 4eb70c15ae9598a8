// Render targets: textures filled by copies out of the embedded frame buffer (the full-screen grab, the halved
// depth-of-field copy and ten player-shadow textures), the depth clear between views, and the depth-of-field
// focus value.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Start-up: the scratch block of the clearing copies and the twelve target textures, entered in the texture
// table at the current level. False (after an "Error: ") when memory for them was not had.
bool glxInitTargets();
// After start-up: the number of shadow textures as the shader constant "target/pshadow_num".
void glxPostInitTargets();

// Copies a rectangle of the frame buffer into the texture of the hash (halved by the box filter when the
// destination is exactly half the source each way) and clears the rectangle. A hash the table lacks is skipped.
void glPlatGrabFrameBufferToTexture(u32 texture, u32 width, u32 height, u32 left, u32 top, u32 srcWidth,
                                    u32 srcHeight);
// The focal distance as the window depth in "dof/depth" (distances under 0.001 count as 0.001).
void glx_DOFUpdate(f32 distance);
// The whole frame buffer, halved, into "target/dof".
void glx_DOFGrab();
// Each shadow cell drawn this frame ("target/pshadow_updatedNN" x = 1) into its shadow texture, then the whole
// frame buffer cleared to the clear colour and the far depth.
void glx_ShadowTextureGrab();
// Clears the depth buffer only.
void glx_ClearZBuffer();
void glx_UpdateWarble();
// Not available on this back end: each reports once and copies nothing.
void glx_ColourGrab();
void glx_OffsetGrab();
void glx_ShadowGrab();
