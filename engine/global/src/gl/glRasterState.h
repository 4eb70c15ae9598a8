// Render state: the packed raster, texture and material words with their field tables, the working words that
// code edits field by field, the current state bundle that every new packet copies, and program and texture
// handles by name.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Fields of the raster word (u32), packed from bit 0 upward in this order.
enum eGLState {
    GLS_DepthTest = 0,    // 1 bit
    GLS_DepthWrite = 1,   // 1 bit
    GLS_DepthFunc = 2,    // 2 bits, eGLDepthFunc
    GLS_AlphaTest = 3,    // 1 bit, eGLAlphaTest
    GLS_AlphaTestRef = 4, // 8 bits, alpha reference 0-255
    GLS_AlphaBlend = 5,   // 3 bits, eGLBlend
    GLS_Culling = 6,      // 2 bits, eGLCullMode
    GLS_ColourWrite = 7,  // 2 bits, eGLColourMode
    GLS_SolidOffset = 8,  // 1 bit
    GLS_FillMode = 9,     // 1 bit
    GLS_Num = 10
};
enum eGLDepthFunc { GLD_None = 0, GLD_Standard = 1, GLD_Equal = 2, GLD_Less = 3 };
enum eGLAlphaTest { GLA_None = 0, GLA_Greater = 1 };
enum eGLBlend {
    GLB_None = 0,
    GLB_Standard = 1,
    GLB_Additive = 2,
    GLB_ScaledAdditive = 3,
    GLB_Luminance = 4,
    GLB_Screen = 5,
    GLB_PassThru = 6,
    GLB_Subtractive = 7
};
enum eGLCullMode { GLC_None = 0, GLC_Back = 1, GLC_Front = 2, GLC_All = 3 };
enum eGLColourMode { GLCM_None = 0, GLCM_Colour = 1, GLCM_Alpha = 2, GLCM_Both = 3 };

// Texture slots of a state bundle, and their bits in its `texconfig` byte (bits 6 and 7 are not slot bits).
enum eGLTextureType {
    GLTT_Diffuse = 0,
    GLTT_Detail = 1,
    GLTT_Shadow = 2,
    GLTT_SelfIllum = 3,
    GLTT_Gloss = 4,
    GLTT_BumpLocal = 5,
    GLTT_Num = 6
};
enum : u8 {
    GLTT_Diffuse_bit = 0x01,
    GLTT_Detail_bit = 0x02,
    GLTT_Shadow_bit = 0x04,
    GLTT_SelfIllum_bit = 0x08,
    GLTT_Gloss_bit = 0x10,
    GLTT_BumpLocal_bit = 0x20
};

// Fields of the texture word (u64): six wrap modes (2 bits each), six filters (1 bit), six levels (6 bits,
// 63 = full strength), each group in eGLTextureType order.
enum eGLTextureState {
    GLTS_DiffuseWrap, GLTS_DetailWrap, GLTS_ShadowWrap, GLTS_SelfIllumWrap, GLTS_GlossWrap, GLTS_BumpLocalWrap,
    GLTS_DiffuseFilter, GLTS_DetailFilter, GLTS_ShadowFilter, GLTS_SelfIllumFilter, GLTS_GlossFilter,
    GLTS_BumpLocalFilter,
    GLTS_DiffuseLevel, GLTS_DetailLevel, GLTS_ShadowLevel, GLTS_SelfIllumLevel, GLTS_GlossLevel,
    GLTS_BumpLocalLevel,
    GLTS_Num
};
enum eGLTextureMode { GLTM_WrapWrap = 0, GLTM_WrapClamp = 1, GLTM_ClampWrap = 2, GLTM_ClampClamp = 3 };
enum eGLTextureFilter { GLTF_Linear = 0, GLTF_Point = 1 };

// Fields of the material word (u32).
enum eGLMaterialState { GLMS_Glossiness = 0, GLMS_Num = 1 };

// One field of a packed word: its lowest bit and its width.
struct gl_StateBitfield {
    s32 startBit;
    s32 numBits;
};

// The render state every packet carries. Handles are name hashes (matrices: matrix handles); 0xFFFFFFFF = none.
struct glStateBundle {
    u64 texturestate = 0;
    u32 materialstate = 0;
    u32 program = 0xFFFFFFFFu;
    u32 raster = 0;
    u32 matrix = 0xFFFFFFFFu;
    u32 texture[GLTT_Num] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    u8 texconfig = 0; // GLTT_*_bit of the slots in use; bits 6 and 7 belong to the back end's configurations
    u8 pad = 0;
    u32 userStateKey = 0;
};

constexpr u32 GL_DEFAULT_RASTER_STATE = 0x000D0004u;
constexpr u64 GL_DEFAULT_TEXTURE_STATE = 0x003FFFFFC0FC0000ull;
constexpr u32 GL_DEFAULT_MATERIAL_STATE = 0x00000001u;

// Field access. A value wider than the field is cut to its width; setters return the field's previous value.
// Forms without a word edit or read the working word.
u32 glSetRasterState(u32& word, eGLState field, u32 value);
u32 glSetRasterState(eGLState field, u32 value);
u32 glGetRasterState(u32 word, eGLState field);
u32 glGetRasterState(eGLState field);
u32 glSetTextureState(u64& word, eGLTextureState field, u32 value);
u32 glSetTextureState(eGLTextureState field, u32 value);
u32 glGetTextureState(u64 word, eGLTextureState field);
u32 glGetTextureState(eGLTextureState field);

// A raster or texture handle is the packed word: handleizing returns the working word, unhandleizing makes a
// word the working word.
u32 glHandleizeRasterState();
void glUnHandleizeRasterState(u32 handle);
u64 glHandleizeTextureState();
void glUnHandleizeTextureState(u64 handle);
void glSetRasterStateDefaults();
void glSetTextureStateDefaults();
// Both working words back to their defaults (with depth test and write on when `depth`), then the current
// bundle: those words, no program, the identity matrix, no textures, texconfig bits 0-5 cleared (6 and 7 kept).
// The material word and the bundle's material word and user state key are left alone.
void glSetDefaultState(bool depth);

// Handles by name: glHash of the name, 0xFFFFFFFF for a null name.
u32 glGetProgram(const char* name);
u32 glGetTexture(const char* name);

// The current bundle; every setter returns the previous value.
u32 glSetCurrentMatrix(u32 handle);
u32 glSetCurrentRasterState(u32 word);
u32 glGetCurrentRasterState();
u64 glSetCurrentTextureState(u64 word);
u64 glGetCurrentTextureState();
u32 glSetCurrentProgram(u32 handle);
// Stores the handle in the slot and sets the slot's texconfig bit, or clears it for 0xFFFFFFFF.
u32 glSetCurrentTexture(u32 handle, eGLTextureType type);
void glStateSave(glStateBundle& out);
void glStateRestore(const glStateBundle& bundle);
glStateBundle& gl_GetCurrentStateBundle();

void gl_StatStartup();
// Lays out the field tables, builds the working words from the defaults and notes them as the defaults;
// the current bundle's texconfig becomes 0 (glStartup).
void gl_StateStartup();
// The field tables, each ended by a record of width 0 (tests and the back end's decoders).
const gl_StateBitfield* gl_GetRasterBitfields();
const gl_StateBitfield* gl_GetTextureBitfields();
const gl_StateBitfield* gl_GetMaterialBitfields();
