// Our stand-in for the console's GX graphics interface: device and sync, the embedded frame buffer (EFB) and
// its copies, pixel-engine state, transforms, vertex formats and drawing. Calls go to the back end chosen at
// start-up (gxHost.h): a recorder that logs them, or an executor on OpenGL 3.3 core. Textures and palettes,
// texture-coordinate generation, the texture-environment (TEV) stages, lighting and fog follow the drawing calls.
#pragma once

#include "platform/base/PlatformTypes.h"
#include "platform/vi/VI.h"

struct GXColor {
    u8 r, g, b, a;
};

// Compare functions (depth and alpha tests).
enum : u32 { GX_NEVER, GX_LESS, GX_EQUAL, GX_LEQUAL, GX_GREATER, GX_NEQUAL, GX_GEQUAL, GX_ALWAYS };
// How the two alpha comparisons combine.
enum : u32 { GX_AOP_AND, GX_AOP_OR, GX_AOP_XOR, GX_AOP_XNOR };
// Blend types. Subtract writes destination − source and ignores the factors.
enum : u32 { GX_BM_NONE, GX_BM_BLEND, GX_BM_LOGIC, GX_BM_SUBTRACT };
// Blend factors. A colour factor names the other side's colour: as a source factor GX_BL_DSTCLR reads the
// destination, as a destination factor GX_BL_SRCCLR reads the source; hence the shared values.
enum : u32 {
    GX_BL_ZERO,
    GX_BL_ONE,
    GX_BL_SRCCLR,
    GX_BL_INVSRCCLR,
    GX_BL_SRCALPHA,
    GX_BL_INVSRCALPHA,
    GX_BL_DSTALPHA,
    GX_BL_INVDSTALPHA,
    GX_BL_DSTCLR = GX_BL_SRCCLR,
    GX_BL_INVDSTCLR = GX_BL_INVSRCCLR,
};
// Logic operations (blend type GX_BM_LOGIC is not drawn by this layer; see GXSetBlendMode).
enum : u32 { GX_LO_CLEAR, GX_LO_AND, GX_LO_COPY, GX_LO_NOOP, GX_LO_XOR, GX_LO_OR, GX_LO_SET };
// Which faces are culled. GX's front faces wind clockwise on screen.
enum : u32 { GX_CULL_NONE, GX_CULL_FRONT, GX_CULL_BACK, GX_CULL_ALL };

// Projection kinds.
enum : u32 { GX_PERSPECTIVE, GX_ORTHOGRAPHIC };
// Matrix memory: position/normal matrices 0-9 and texture matrices 0-9 are named by their first row.
enum : u32 {
    GX_PNMTX0 = 0, GX_PNMTX1 = 3, GX_PNMTX2 = 6, GX_PNMTX3 = 9, GX_PNMTX4 = 12,
    GX_PNMTX5 = 15, GX_PNMTX6 = 18, GX_PNMTX7 = 21, GX_PNMTX8 = 24, GX_PNMTX9 = 27,
    GX_TEXMTX0 = 30, GX_TEXMTX1 = 33, GX_TEXMTX2 = 36, GX_TEXMTX3 = 39, GX_TEXMTX4 = 42,
    GX_TEXMTX5 = 45, GX_TEXMTX6 = 48, GX_TEXMTX7 = 51, GX_TEXMTX8 = 54, GX_TEXMTX9 = 57,
    GX_IDENTITY = 60,
};
enum : u32 { GX_MTX3x4, GX_MTX2x4 };
constexpr u32 GX_NUM_PNMTX = 10;

// Vertex attributes, in the order their data appears in a vertex.
enum : u32 {
    GX_VA_PNMTXIDX,
    GX_VA_TEX0MTXIDX, GX_VA_TEX1MTXIDX, GX_VA_TEX2MTXIDX, GX_VA_TEX3MTXIDX,
    GX_VA_TEX4MTXIDX, GX_VA_TEX5MTXIDX, GX_VA_TEX6MTXIDX, GX_VA_TEX7MTXIDX,
    GX_VA_POS, GX_VA_NRM, GX_VA_CLR0, GX_VA_CLR1,
    GX_VA_TEX0, GX_VA_TEX1, GX_VA_TEX2, GX_VA_TEX3, GX_VA_TEX4, GX_VA_TEX5, GX_VA_TEX6, GX_VA_TEX7,
    GX_VA_MAX_ATTR,
};
// How an attribute is sent: not at all, its value in the stream, or an index into its array.
enum : u32 { GX_NONE, GX_DIRECT, GX_INDEX8, GX_INDEX16 };
// Component counts.
enum : u32 { GX_POS_XY = 0, GX_POS_XYZ = 1, GX_NRM_XYZ = 0, GX_NRM_NBT = 1, GX_CLR_RGB = 0, GX_CLR_RGBA = 1,
             GX_TEX_S = 0, GX_TEX_ST = 1 };
// Component types of positions, normals and texture coordinates (fixed point with the format's fraction bits;
// normals have fixed fractions: 6 for 8-bit, 14 for 16-bit)...
enum : u32 { GX_U8, GX_S8, GX_U16, GX_S16, GX_F32 };
// ...and of colours.
enum : u32 { GX_RGB565, GX_RGB8, GX_RGBX8, GX_RGBA4, GX_RGBA6, GX_RGBA8 };
enum : u32 { GX_VTXFMT0, GX_VTXFMT1, GX_VTXFMT2, GX_VTXFMT3, GX_VTXFMT4, GX_VTXFMT5, GX_VTXFMT6, GX_VTXFMT7,
             GX_MAX_VTXFMT };

// Primitives: the values are the draw commands of a display list (the vertex format goes in the low 3 bits).
enum : u32 {
    GX_QUADS = 0x80,
    GX_TRIANGLES = 0x90,
    GX_TRIANGLESTRIP = 0x98,
    GX_TRIANGLEFAN = 0xA0,
    GX_LINES = 0xA8,
    GX_LINESTRIP = 0xB0,
    GX_POINTS = 0xB8,
};
// Other display-list commands this layer understands.
enum : u32 { GX_NOP = 0x00, GX_CMD_INVL_VC = 0x48 };

// EFB pixel and depth formats (the executor's EFB is always RGBA8 with 24-bit depth).
enum : u32 { GX_PF_RGB8_Z24, GX_PF_RGBA6_Z24, GX_PF_RGB565_Z16 };
enum : u32 { GX_ZC_LINEAR, GX_ZC_NEAR, GX_ZC_MID, GX_ZC_FAR };
// Display-copy gamma (only 1.0 is honoured).
enum : u32 { GX_GM_1_0, GX_GM_1_7, GX_GM_2_2 };

// Texture formats: the texel layouts GX samples; the copy-only formats write one channel of the EFB.
enum : u32 {
    GX_TF_I4 = 0x0,
    GX_TF_I8 = 0x1,
    GX_TF_IA4 = 0x2,
    GX_TF_IA8 = 0x3,
    GX_TF_RGB565 = 0x4,
    GX_TF_RGB5A3 = 0x5,
    GX_TF_RGBA8 = 0x6,
    GX_TF_C4 = 0x8,
    GX_TF_C8 = 0x9,
    GX_TF_C14X2 = 0xA,
    GX_TF_CMPR = 0xE,
    GX_CTF_A8 = 0x27,
    GX_CTF_R8 = 0x28,
    GX_CTF_G8 = 0x29,
    GX_CTF_B8 = 0x2A,
};

// The four render modes of the console's video standards.
extern GXRenderModeObj GXNtsc480IntDf;
extern GXRenderModeObj GXNtsc480ProgSoft;
extern GXRenderModeObj GXMpal480IntDf;
extern GXRenderModeObj GXEurgb60Hz480IntDf;

// [Device and sync]

// The command FIFO. Commands run as they are issued, so the FIFO only counts the bytes of drawing commands
// (its write pointer moves on by each draw's vertex bytes, wrapping at the end) and breakpoints never hold.
struct GXFifoObj {
    u8* mpBase;
    u32 m_size;
    u32 m_write;  // byte offset of the write pointer
};

// Sets every piece of GX state to its default and takes `base`/`size` as the FIFO. The back end must have been
// started (gxHostStartup). Returns the FIFO object.
// Pixel-pipeline defaults: one TEV stage; every stage passes its input on (stage 0 the rasterised colour and
// alpha, later stages the previous result) with add, no bias, scale 1, clamping, into GX_TEVPREV; stage i < 8
// reads texture coordinate i and map i with GX_COLOR0A0, later stages no coordinate or map; constant selections
// 8/8 (255); swap tables identity, red, green and blue (each keeping alpha), every stage on table 0; registers
// and constant colours zero. One colour channel; COLOR0, COLOR1, ALPHA0 and ALPHA1 unlit, ambient from the
// register, material from the vertex, no lights, GX_DF_NONE, GX_AF_NONE; ambient colours (0, 0, 0, 255),
// material colours white; no texture-coordinate generators (each a 2 × 4 identity from its own texture
// coordinate); no fog; no texture bound (maps sample white).
GXFifoObj* GXInit(void* base, u32 size);
GXFifoObj* GXGetCPUFifo();
void GXGetFifoPtrs(const GXFifoObj* fifo, void** readPtr, void** writePtr);
void GXEnableBreakPt(void* breakPt);
void GXDisableBreakPt();

void GXFlush();
// The draw-done token: set, wait for it, or both. Drawing is finished when these return.
void GXSetDrawDone();
void GXWaitDrawDone();
void GXDrawDone();
// The draw-sync token: GXReadDrawSync returns the last token set.
void GXSetDrawSync(u16 token);
u16 GXReadDrawSync();
void GXPixModeSync();
// Cache flushes: nothing to do here.
void GXInvalidateVtxCache();
void GXInvalidateTexAll();

// The render mode `in` with `hor` pixels and `ver` lines of overscan taken off each side, into `out`.
void GXAdjustForOverscan(const GXRenderModeObj* in, GXRenderModeObj* out, u16 hor, u16 ver);
// The display copy's vertical scale that turns `efbHeight` lines into `xfbHeight`.
f32 GXGetYScaleFactor(u16 efbHeight, u16 xfbHeight);

// [Embedded frame buffer and copies]

void GXSetPixelFmt(u32 pixelFmt, u32 zFmt);
// The colour and 24-bit depth that copies with clear write into the copied rectangle.
void GXSetCopyClear(GXColor colour, u32 z);
// Display copy: EFB rectangle (GX's y points down) into an external frame buffer of `wd` pixels across,
// scaled vertically. GXSetDispCopyYScale returns the number of lines the copy writes.
void GXSetDispCopySrc(u16 left, u16 top, u16 wd, u16 ht);
void GXSetDispCopyDst(u16 wd, u16 ht);
u32 GXSetDispCopyYScale(f32 yScale);
void GXSetDispCopyGamma(u32 gamma);
void GXCopyDisp(void* dest, bool clear);
// Texture copy: EFB rectangle into texels in GX's tiled layout of `fmt`, `wd` × `ht` texels; with `mipmap` the
// 2:1 box filter halves the source (wd and ht are then half the source size). A copy with `clear` clears the
// source rectangle to the copy-clear colour and depth, as far as the colour, alpha and depth updates allow.
// The destination receives whole tiles: 4 × 4 texels (8 × 4 for one-byte formats) of 32 bytes (64 for RGBA8),
// texels past the copy's edge written as zero. Copy formats: RGBA8, RGB565, RGB5A3, IA8, I8 (intensity is the
// colour's video luma) and the one-channel A8, R8, G8, B8.
void GXSetTexCopySrc(u16 left, u16 top, u16 wd, u16 ht);
void GXSetTexCopyDst(u16 wd, u16 ht, u32 fmt, bool mipmap);
void GXCopyTex(void* dest, bool clear);

// Direct EFB access. Colours are 0xAARRGGBB; depths 24-bit. Pokes honour the poke update masks.
void GXPeekARGB(u16 x, u16 y, u32* colour);
void GXPokeARGB(u16 x, u16 y, u32 colour);
void GXPeekZ(u16 x, u16 y, u32* z);
void GXPokeZ(u16 x, u16 y, u32 z);
void GXPokeColorUpdate(bool update);
void GXPokeAlphaUpdate(bool update);

// [Pixel engine]

// GX_BM_LOGIC draws as GX_BM_NONE (no logic operation is used).
void GXSetBlendMode(u32 type, u32 srcFactor, u32 dstFactor, u32 logicOp);
// With compare off the depth buffer is neither tested nor written.
void GXSetZMode(bool compare, u32 func, bool update);
void GXSetZCompLoc(bool beforeTex);
void GXSetColorUpdate(bool update);
void GXSetAlphaUpdate(bool update);
void GXSetDither(bool dither);
void GXSetCullMode(u32 mode);
// A fragment survives when (alpha comp0 ref0) op (alpha comp1 ref1) holds.
void GXSetAlphaCompare(u32 comp0, u8 ref0, u32 op, u32 comp1, u8 ref1);
// Co-planar: the next primitives share the depth of the one before (approximated by a depth offset).
void GXSetCoPlanar(bool enable);

// [Transforms]

// Only the elements GX keeps are used: [0][0], [1][1], [2][2], [2][3] and, for a perspective, [0][2], [1][2]
// (an orthographic: [0][3], [1][3]). Eye-space depth maps to clip z in [−w, 0]: the near plane to the viewport's
// near depth, the far plane to its far depth.
void GXSetProjection(const f32 mtx[4][4], u32 type);
// p[0] = kind, p[1..6] = the six kept elements.
void GXGetProjectionv(f32 p[7]);
// Viewport and scissor in EFB pixels, y down from the top.
void GXSetViewport(f32 left, f32 top, f32 wd, f32 ht, f32 nearZ, f32 farZ);
void GXGetViewportv(f32 vp[6]);
void GXSetScissor(u32 left, u32 top, u32 wd, u32 ht);
// Matrices are 3 rows of 4, used with column vectors. `id` is GX_PNMTX0..9 (normal matrices use the upper 3×3).
void GXLoadPosMtxImm(const f32 mtx[3][4], u32 id);
void GXLoadNrmMtxImm(const f32 mtx[3][4], u32 id);
// The position/normal matrix used by vertices that carry no matrix index.
void GXSetCurrentMtx(u32 id);
// Texture matrices GX_TEXMTX0..9, 2 or 3 rows of 4 by `type`; kept for texture-coordinate generation.
void GXLoadTexMtxImm(const f32 mtx[][4], u32 id, u32 type);
// Model point to window coordinates (x, y in pixels from the viewport's top left, z in the depth range).
void GXProject(f32 x, f32 y, f32 z, const f32 mtx[3][4], const f32 pm[7], const f32 vp[6], f32* sx, f32* sy,
               f32* sz);

// [Vertex formats and drawing]

void GXClearVtxDesc();
void GXSetVtxDesc(u32 attr, u32 type);
void GXSetVtxAttrFmt(u32 vtxfmt, u32 attr, u32 cnt, u32 type, u8 frac);
// Indexed attributes read element i at base + i × stride, stored in the host's byte order. `size` is the
// array's length in bytes: a draw whose index reads past it is refused with an "Error: " (indices come from
// display lists, which come from files).
void GXSetArray(u32 attr, const void* base, u8 stride, u32 size);

// Immediate drawing: GXBegin, then for each vertex its attributes in attribute order through the writers
// below, then GXEnd. Quads are drawn as two triangles each.
void GXBegin(u32 primitive, u32 vtxfmt, u16 numVerts);
void GXEnd();
void GXMatrixIndex1u8(u8 index);
void GXPosition3f32(f32 x, f32 y, f32 z);
void GXPosition2f32(f32 x, f32 y);
void GXPosition3s16(s16 x, s16 y, s16 z);
void GXPosition1x16(u16 index);
void GXPosition1x8(u8 index);
void GXNormal3f32(f32 x, f32 y, f32 z);
void GXNormal3s8(s8 x, s8 y, s8 z);
void GXNormal1x16(u16 index);
void GXColor4u8(u8 r, u8 g, u8 b, u8 a);
void GXColor1u32(u32 rgba);
void GXColor1x16(u16 index);
void GXTexCoord2f32(f32 s, f32 t);
void GXTexCoord2s16(s16 s, s16 t);
void GXTexCoord1x16(u16 index);

// Runs a display list: big-endian GX commands (draws, NOPs), `nbytes` long. Bad commands or a list cut short
// end the list with an error line.
void GXCallDisplayList(const void* list, u32 nbytes);

// [Textures]

enum : u32 { GX_CLAMP, GX_REPEAT, GX_MIRROR };
// Filters: the two without a mip part are the only magnification filters.
enum : u32 { GX_NEAR, GX_LINEAR, GX_NEAR_MIP_NEAR, GX_LIN_MIP_NEAR, GX_NEAR_MIP_LIN, GX_LIN_MIP_LIN };
enum : u32 { GX_ANISO_1, GX_ANISO_2, GX_ANISO_4 };
// Palette entry formats and palette slots.
enum : u32 { GX_TL_IA8, GX_TL_RGB565, GX_TL_RGB5A3 };
enum : u32 { GX_TLUT0, GX_TLUT1, GX_TLUT2, GX_TLUT3, GX_TLUT4, GX_TLUT5, GX_TLUT6, GX_TLUT7, GX_MAX_TLUT };
// Texture maps (the sampler slots) and texture coordinates.
enum : u32 { GX_TEXMAP0, GX_TEXMAP1, GX_TEXMAP2, GX_TEXMAP3, GX_TEXMAP4, GX_TEXMAP5, GX_TEXMAP6, GX_TEXMAP7,
             GX_MAX_TEXMAP, GX_TEXMAP_NULL = 0xFF };
enum : u32 { GX_TEXCOORD0, GX_TEXCOORD1, GX_TEXCOORD2, GX_TEXCOORD3, GX_TEXCOORD4, GX_TEXCOORD5, GX_TEXCOORD6,
             GX_TEXCOORD7, GX_MAX_TEXCOORD, GX_TEXCOORD_NULL = 0xFF };

// A texture object: where the texels are and how they are sampled. Plain data: callers copy it per draw and
// change wrap and filter on the copy.
struct GXTexObj {
    const void* mpImage;
    u16 m_width, m_height;
    u32 m_format;
    u32 m_wrapS, m_wrapT;
    bool mbMipmap;
    u32 m_minFilter, m_magFilter;
    f32 m_minLod, m_maxLod, m_lodBias;
    bool mbBiasClamp, mbEdgeLod;
    u32 m_maxAniso;
    u32 m_tlut;  // palette slot of a colour-index texture
};

// A palette: `m_count` 16-bit big-endian entries of `m_format`.
struct GXTlutObj {
    const void* mpData;
    u32 m_format;
    u16 m_count;
};

// Texels are big-endian, in GX's tiled layout, level after level (largest first, each whole tiles), at most
// 1024 × 1024 (larger textures are not sampled: the map shows white, after an "Error: " line). With
// `mipmap` the object's levels run down to 1 × 1; GXInitTexObjLOD's maximum level limits them. Fresh objects
// sample with GX_LIN_MIP_LIN (mipmapped) or GX_LINEAR, levels 0 to 10, no bias, GX_ANISO_1.
void GXInitTexObj(GXTexObj* obj, const void* image, u16 width, u16 height, u32 format, u32 wrapS, u32 wrapT,
                  bool mipmap);
// A colour-index texture (GX_TF_C4, GX_TF_C8) that reads its colours from palette slot `tlut`.
void GXInitTexObjCI(GXTexObj* obj, const void* image, u16 width, u16 height, u32 format, u32 wrapS, u32 wrapT,
                    bool mipmap, u32 tlut);
void GXInitTexObjLOD(GXTexObj* obj, u32 minFilter, u32 magFilter, f32 minLod, f32 maxLod, f32 lodBias,
                     bool biasClamp, bool edgeLod, u32 maxAniso);
void GXInitTexObjWrapMode(GXTexObj* obj, u32 wrapS, u32 wrapT);
void GXInitTexObjFilter(GXTexObj* obj, u32 minFilter, u32 magFilter);
void GXInitTexObjTlut(GXTexObj* obj, u32 tlut);
void GXInitTlutObj(GXTlutObj* tlut, const void* data, u32 format, u16 count);
// Loads the palette into slot `tlut`: its entries are read now, as the palette memory of the console keeps them.
void GXLoadTlut(const GXTlutObj* tlut, u32 slot);
// Binds the texture to a map. The executor decodes texels once per address, format, size, levels and palette
// and keeps the result until GXInvalidateTexAll, a texture copy into those texels, or gxHostTexelsChanged.
void GXLoadTexObj(const GXTexObj* obj, u32 map);

// [Texture-coordinate generation]

enum : u32 { GX_TG_MTX3x4, GX_TG_MTX2x4, GX_TG_BUMP0, GX_TG_BUMP1, GX_TG_BUMP2, GX_TG_BUMP3, GX_TG_BUMP4,
             GX_TG_BUMP5, GX_TG_BUMP6, GX_TG_BUMP7, GX_TG_SRTG };
enum : u32 {
    GX_TG_POS, GX_TG_NRM, GX_TG_BINRM, GX_TG_TANGENT,
    GX_TG_TEX0, GX_TG_TEX1, GX_TG_TEX2, GX_TG_TEX3, GX_TG_TEX4, GX_TG_TEX5, GX_TG_TEX6, GX_TG_TEX7,
    GX_TG_TEXCOORD0, GX_TG_TEXCOORD1, GX_TG_TEXCOORD2, GX_TG_TEXCOORD3, GX_TG_TEXCOORD4, GX_TG_TEXCOORD5,
    GX_TG_TEXCOORD6, GX_TG_COLOR0, GX_TG_COLOR1,
};
// Post-transform matrices: only the identity is applied by this layer.
constexpr u32 GX_PTIDENTITY = 125;

void GXSetNumTexGens(u32 count);
// Coordinate `dst` = `mtx` (GX_TEXMTX0..9 or GX_IDENTITY) × the source: a position or normal (x, y, z, 1), a
// vertex texture coordinate (s, t, 1, 1); GX_TG_MTX3x4 divides by the third row per pixel. GX_TG_SRTG takes the
// red and green of colour channel 0 or 1 after lighting. `normalize` scales the result to unit length.
void GXSetTexCoordGen2(u32 dst, u32 func, u32 src, u32 mtx, bool normalize, u32 postMtx);
void GXSetTexCoordGen(u32 dst, u32 func, u32 src, u32 mtx);

// [Texture environment]

// Each stage computes, per channel, out = (d ± ((1 − c)·a + c·b) + bias) × scale in GX's 8-bit arithmetic:
// a, b and c are taken as 8-bit values, d and the result are signed 11-bit (−1024 to 1023), clamped to 0-255
// when the stage clamps. Comparison operations give d + (a compared with b ? c : 0) instead. The pixel is the
// last stage's result.
enum : u32 { GX_TEVSTAGE0, GX_MAX_TEVSTAGE = 16 };
enum : u32 {
    GX_CC_CPREV, GX_CC_APREV, GX_CC_C0, GX_CC_A0, GX_CC_C1, GX_CC_A1, GX_CC_C2, GX_CC_A2,
    GX_CC_TEXC, GX_CC_TEXA, GX_CC_RASC, GX_CC_RASA, GX_CC_ONE, GX_CC_HALF, GX_CC_KONST, GX_CC_ZERO,
};
enum : u32 { GX_CA_APREV, GX_CA_A0, GX_CA_A1, GX_CA_A2, GX_CA_TEXA, GX_CA_RASA, GX_CA_KONST, GX_CA_ZERO };
// Operations. The comparisons give d + (a > b or a == b ? c : 0), comparing the red byte, the green-red or
// blue-green-red numbers, each colour byte, or the alpha byte (alpha operations only).
enum : u32 {
    GX_TEV_ADD = 0, GX_TEV_SUB = 1,
    GX_TEV_COMP_R8_GT = 8, GX_TEV_COMP_R8_EQ, GX_TEV_COMP_GR16_GT, GX_TEV_COMP_GR16_EQ,
    GX_TEV_COMP_BGR24_GT, GX_TEV_COMP_BGR24_EQ, GX_TEV_COMP_RGB8_GT, GX_TEV_COMP_RGB8_EQ,
    GX_TEV_COMP_A8_GT = GX_TEV_COMP_RGB8_GT, GX_TEV_COMP_A8_EQ = GX_TEV_COMP_RGB8_EQ,
};
enum : u32 { GX_TB_ZERO, GX_TB_ADDHALF, GX_TB_SUBHALF };
enum : u32 { GX_CS_SCALE_1, GX_CS_SCALE_2, GX_CS_SCALE_4, GX_CS_DIVIDE_2 };
// Result registers; GXSetTevColor sets their value at the start of each pixel.
enum : u32 { GX_TEVPREV, GX_TEVREG0, GX_TEVREG1, GX_TEVREG2, GX_MAX_TEVREG };
enum : u32 { GX_KCOLOR0, GX_KCOLOR1, GX_KCOLOR2, GX_KCOLOR3, GX_MAX_KCOLOR };
// Constant selections: fixed fractions n/8 (8/8 is 255, n/8 is 32·n), a constant colour, or one of its bytes.
enum : u32 {
    GX_TEV_KCSEL_8_8, GX_TEV_KCSEL_7_8, GX_TEV_KCSEL_6_8, GX_TEV_KCSEL_5_8,
    GX_TEV_KCSEL_4_8, GX_TEV_KCSEL_3_8, GX_TEV_KCSEL_2_8, GX_TEV_KCSEL_1_8,
    GX_TEV_KCSEL_K0 = 0x0C, GX_TEV_KCSEL_K1, GX_TEV_KCSEL_K2, GX_TEV_KCSEL_K3,
    GX_TEV_KCSEL_K0_R = 0x10, GX_TEV_KCSEL_K1_R, GX_TEV_KCSEL_K2_R, GX_TEV_KCSEL_K3_R,
    GX_TEV_KCSEL_K0_G, GX_TEV_KCSEL_K1_G, GX_TEV_KCSEL_K2_G, GX_TEV_KCSEL_K3_G,
    GX_TEV_KCSEL_K0_B, GX_TEV_KCSEL_K1_B, GX_TEV_KCSEL_K2_B, GX_TEV_KCSEL_K3_B,
    GX_TEV_KCSEL_K0_A, GX_TEV_KCSEL_K1_A, GX_TEV_KCSEL_K2_A, GX_TEV_KCSEL_K3_A,
};
enum : u32 {
    GX_TEV_KASEL_8_8, GX_TEV_KASEL_7_8, GX_TEV_KASEL_6_8, GX_TEV_KASEL_5_8,
    GX_TEV_KASEL_4_8, GX_TEV_KASEL_3_8, GX_TEV_KASEL_2_8, GX_TEV_KASEL_1_8,
    GX_TEV_KASEL_K0_R = 0x10, GX_TEV_KASEL_K1_R, GX_TEV_KASEL_K2_R, GX_TEV_KASEL_K3_R,
    GX_TEV_KASEL_K0_G, GX_TEV_KASEL_K1_G, GX_TEV_KASEL_K2_G, GX_TEV_KASEL_K3_G,
    GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K1_B, GX_TEV_KASEL_K2_B, GX_TEV_KASEL_K3_B,
    GX_TEV_KASEL_K0_A, GX_TEV_KASEL_K1_A, GX_TEV_KASEL_K2_A, GX_TEV_KASEL_K3_A,
};
// Swap tables: which channel of the texture or rasterised colour feeds each of red, green, blue and alpha.
enum : u32 { GX_TEV_SWAP0, GX_TEV_SWAP1, GX_TEV_SWAP2, GX_TEV_SWAP3, GX_MAX_TEVSWAP };
enum : u32 { GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA };
// Colour channels: the lit vertex colours (channel 0 or 1, colour and/or alpha part).
enum : u32 { GX_COLOR0, GX_COLOR1, GX_ALPHA0, GX_ALPHA1, GX_COLOR0A0, GX_COLOR1A1, GX_COLOR_ZERO,
             GX_COLOR_NULL = 0xFF };

struct GXColorS10 {
    s16 r, g, b, a;
};

void GXSetNumTevStages(u32 count);
// The stage's texture coordinate, texture map and colour channel (each may be its NULL value).
void GXSetTevOrder(u32 stage, u32 coord, u32 map, u32 colour);
void GXSetTevColorIn(u32 stage, u32 a, u32 b, u32 c, u32 d);
void GXSetTevAlphaIn(u32 stage, u32 a, u32 b, u32 c, u32 d);
void GXSetTevColorOp(u32 stage, u32 op, u32 bias, u32 scale, bool clamp, u32 outReg);
void GXSetTevAlphaOp(u32 stage, u32 op, u32 bias, u32 scale, bool clamp, u32 outReg);
void GXSetTevColor(u32 reg, GXColor colour);
// A register's value as signed 11-bit numbers; values outside −1024 to 1023 are clamped.
void GXSetTevColorS10(u32 reg, GXColorS10 colour);
void GXSetTevKColor(u32 id, GXColor colour);
void GXSetTevKColorSel(u32 stage, u32 sel);
void GXSetTevKAlphaSel(u32 stage, u32 sel);
void GXSetTevSwapModeTable(u32 table, u32 red, u32 green, u32 blue, u32 alpha);
void GXSetTevSwapMode(u32 stage, u32 rasSwap, u32 texSwap);

// Indirect texturing: recorded, not executed (nothing this system draws depends on it).
enum : u32 { GX_INDTEXSTAGE0, GX_INDTEXSTAGE1, GX_INDTEXSTAGE2, GX_INDTEXSTAGE3 };
enum : u32 { GX_ITS_1, GX_ITS_2, GX_ITS_4, GX_ITS_8, GX_ITS_16, GX_ITS_32, GX_ITS_64, GX_ITS_128, GX_ITS_256 };
enum : u32 { GX_ITM_OFF, GX_ITM_0, GX_ITM_1, GX_ITM_2 };
void GXSetNumIndStages(u32 count);
void GXSetIndTexOrder(u32 indStage, u32 coord, u32 map);
void GXSetIndTexCoordScale(u32 indStage, u32 scaleS, u32 scaleT);
void GXSetIndTexMtx(u32 mtxId, const f32 offset[2][3], s8 scaleExp);
void GXSetTevIndWarp(u32 stage, u32 indStage, bool signedOffsets, bool replaceMode, u32 mtxId);
void GXSetTevDirect(u32 stage);

// [Lighting]

enum : u32 { GX_SRC_REG, GX_SRC_VTX };
enum : u32 { GX_LIGHT0 = 0x01, GX_LIGHT1 = 0x02, GX_LIGHT2 = 0x04, GX_LIGHT3 = 0x08, GX_LIGHT4 = 0x10,
             GX_LIGHT5 = 0x20, GX_LIGHT6 = 0x40, GX_LIGHT7 = 0x80, GX_LIGHT_NULL = 0 };
enum : u32 { GX_DF_NONE, GX_DF_SIGN, GX_DF_CLAMP };
enum : u32 { GX_AF_SPEC, GX_AF_SPOT, GX_AF_NONE };
enum : u32 { GX_DA_OFF, GX_DA_GENTLE, GX_DA_MEDIUM, GX_DA_STEEP };

// A hardware light: colour, eye-space position and direction, angle (a) and distance (k) attenuation.
struct GXLightObj {
    GXColor m_colour;
    f32 m_pos[3];
    f32 m_dir[3];
    f32 m_a[3];
    f32 m_k[3];
};

// Per vertex and channel (colour and alpha parts apart): material = register or vertex colour; unlit, the
// channel is the material; lit, it is material × clamp(ambient + Σ light colour × diffuse × attenuation, 0, 1)
// over the lights of the mask. Diffuse: 1 (GX_DF_NONE), N·L, or max(N·L, 0). Attenuation: 1 (GX_AF_NONE);
// spot: max(a0 + a1·cos + a2·cos², 0) / (k0 + k1·d + k2·d²) with cos between the light's direction and the
// light-to-vertex line and d the distance; specular: with c = max(N·H, 0) for the light's half-angle H,
// max(a0 + a1·c + a2·c², 0) / (k0 + k1·c + k2·c²) where N faces the light, else 0.
void GXSetNumChans(u32 count);
void GXSetChanCtrl(u32 chan, bool enable, u32 ambSrc, u32 matSrc, u32 lightMask, u32 diffFn, u32 attnFn);
void GXSetChanAmbColor(u32 chan, GXColor colour);
void GXSetChanMatColor(u32 chan, GXColor colour);
void GXInitLightColor(GXLightObj* light, GXColor colour);
void GXInitLightPos(GXLightObj* light, f32 x, f32 y, f32 z);
// The direction the light points (spot lights).
void GXInitLightDir(GXLightObj* light, f32 x, f32 y, f32 z);
// A specular light shining along (x, y, z) (eye space): its half-angle with the eye looking down −z, and a
// position far away against that direction.
void GXInitSpecularDir(GXLightObj* light, f32 x, f32 y, f32 z);
void GXInitLightAttn(GXLightObj* light, f32 a0, f32 a1, f32 a2, f32 k0, f32 k1, f32 k2);
void GXInitLightAttnA(GXLightObj* light, f32 a0, f32 a1, f32 a2);
void GXInitLightAttnK(GXLightObj* light, f32 k0, f32 k1, f32 k2);
// Distance attenuation that leaves `refBright` of the light at `refDist`: falling with d (gentle), with d and
// d² (medium) or with d² (steep). Off, or an unusable reference, gives no attenuation.
void GXInitLightDistAttn(GXLightObj* light, f32 refDist, f32 refBright, u32 fn);
// Loads the light into GX_LIGHT0..7.
void GXLoadLightObjImm(const GXLightObj* light, u32 lightId);

// [Fog]

// The low bits choose the curve, bit 3 the projection the depth is undone with.
enum : u32 {
    GX_FOG_NONE = 0x00,
    GX_FOG_PERSP_LIN = 0x02, GX_FOG_PERSP_EXP = 0x04, GX_FOG_PERSP_EXP2 = 0x05, GX_FOG_PERSP_REVEXP = 0x06,
    GX_FOG_PERSP_REVEXP2 = 0x07,
    GX_FOG_ORTHO_LIN = 0x0A, GX_FOG_ORTHO_EXP = 0x0C, GX_FOG_ORTHO_EXP2 = 0x0D, GX_FOG_ORTHO_REVEXP = 0x0E,
    GX_FOG_ORTHO_REVEXP2 = 0x0F,
    GX_FOG_LIN = GX_FOG_PERSP_LIN, GX_FOG_EXP = GX_FOG_PERSP_EXP, GX_FOG_EXP2 = GX_FOG_PERSP_EXP2,
    GX_FOG_REVEXP = GX_FOG_PERSP_REVEXP, GX_FOG_REVEXP2 = GX_FOG_PERSP_REVEXP2,
};
// Fog by eye distance z: a pixel's depth is turned back into z with the near and far planes (perspective: z =
// near·far / (far − depth·(far − near)); orthographic: z = near + depth·(far − near)), t = (z − start) /
// (end − start) clamped to 0-1, and the colour moves towards `colour` by F: t (linear), 1 − 2^(−8t) (exp),
// 1 − 2^(−8t²) (exp2), 2^(−8(1 − t)) (reverse exp), 2^(−8(1 − t)²) (reverse exp2). Alpha is kept.
void GXSetFog(u32 type, f32 startZ, f32 endZ, f32 nearZ, f32 farZ, GXColor colour);
