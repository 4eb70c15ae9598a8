// Our stand-in for the console's GX graphics interface: device and sync, the embedded frame buffer (EFB) and
// its copies, pixel-engine state, transforms, vertex formats and drawing. Calls go to the back end chosen at
// start-up (gxHost.h): a recorder that logs them, or an executor on OpenGL 3.3 core.
// The texture, texture-environment, texture-coordinate, lighting and fog groups join this header later.
#pragma once

#include "engine/global/src/core/zkTypes.h"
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
