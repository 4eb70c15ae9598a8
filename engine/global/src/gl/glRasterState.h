// The working raster state word that code edits field by field, and the current raster state that primitives
// attached next will use. (Minimal stand-in: raster state only, until the graphics library's render state lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Fields of the raster state word, packed from bit 0 upward in this order.
enum eGLState {
    GLS_DepthTest = 0,    // 1 bit
    GLS_DepthWrite = 1,   // 1 bit
    GLS_DepthFunc = 2,    // 2 bits
    GLS_AlphaTest = 3,    // 1 bit
    GLS_AlphaTestRef = 4, // 8 bits, alpha reference 0-255
    GLS_AlphaBlend = 5,   // 3 bits
    GLS_Culling = 6,      // 2 bits
    GLS_ColourWrite = 7,  // 2 bits
    GLS_SolidOffset = 8,  // 1 bit
    GLS_FillMode = 9,     // 1 bit
    GLS_Num = 10
};

// The default raster word: standard depth function, back-face culling, colour and alpha written.
constexpr u32 GL_DEFAULT_RASTER_STATE = 0x000D0004u;

// Sets a field of the working word (a value wider than the field is cut); returns the field's previous value.
u32 glSetRasterState(eGLState field, u32 value);
u32 glGetRasterState(eGLState field);
// A field of a given word.
u32 glGetRasterState(u32 word, eGLState field);
// The working word as a handle (the word itself).
u32 glHandleizeRasterState();
// Makes `handle` the current raster state; returns the previous one.
u32 glSetCurrentRasterState(u32 handle);
u32 glGetCurrentRasterState();
// Resets the working word to the default (with depth test and write on when `depth`) and makes it current.
void glSetDefaultState(bool depth);
