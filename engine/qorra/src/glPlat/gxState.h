// The GX state cache: setters that remember the last value given to each piece of pipeline state and skip the
// GX call when a request repeats it. Most return the value in force before the call, so a caller can set a state
// for one draw and put the old one back. The back end changes these states only through them.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "platform/gx/GX.h"

// Programs GX once with the start-up values and fills the cache with them (every TEV stage's recorded alpha
// inputs GX_CA_A0, without programming GX); also selects GX_PNMTX0.
void gxInit();

bool gxSetCoPlanar(bool enable);
GXColor gxSetChanAmbColour(u32 channel, GXColor colour); // channel 0 or 1
GXColor gxSetChanMatColour(u32 channel, GXColor colour);
u32 gxSetNumTexGens(u32 count);
u32 gxSetNumTevStages(u32 count);
u32 gxSetNumChans(u32 count);
u32 gxSetCullMode(u32 mode);
// Blend type GX_BM_SUBTRACT when enabled and subtracting, GX_BM_BLEND when enabled, else GX_BM_NONE.
void gxSetBlendMode(bool enable, u32 srcFactor, u32 dstFactor, bool subtract);
// The same test twice, joined by GX_AOP_AND.
void gxSetAlphaCompare(u32 func, u8 ref);
void gxSetZMode(bool test, u32 func, bool write);
// One saved Z mode (a second save overwrites the first); the restore always programs GX.
void gxSaveZMode();
void gxRestoreZMode();
bool gxSetZCompLoc(bool beforeTex);
bool gxSetAlphaUpdate(bool update);
bool gxSetColourUpdate(bool update);
bool gxSetDither(bool dither);

// Uncached forwarders.
void gxSetTexCoordGen(u32 coord, u32 func, u32 source, u32 matrix);
void gxSetTevAlphaOp(u32 stage, u32 op, u32 bias, u32 scale, bool clamp, u32 outReg);
void gxSetTevColourOp(u32 stage, u32 op, u32 bias, u32 scale, bool clamp, u32 outReg);
// All four alpha inputs of a stage, recorded.
void gxSetTevAlphaIn(u32 stage, u32 a, u32 b, u32 c, u32 d);
// Replaces recorded input `input` (0-3) of the stage, programs the stage with all four, returns the one replaced.
u32 gxSetTevAlphaIn(u32 stage, u32 input, u32 argument);
