// Private to the GX layer: the GX state shared by both back ends, the de-indexed vertex, and the back-end
// interface that the recorder and the OpenGL executor implement.
#pragma once

#include "platform/gx/GX.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

struct gxAttrFmt {
    u32 m_cnt = 0;
    u32 m_type = GX_F32;
    u8 m_frac = 0;
};

// One vertex after decoding, every attribute present. m_mtx is the position-matrix row (GX_PNMTX0..9).
struct gxVertex {
    f32 m_pos[3];
    f32 m_nrm[3];
    u8 m_clr[2][4];  // R, G, B, A
    f32 m_tex[8][2];
    u32 m_mtx;
};

// Decoded vertices are packed with only the attributes their descriptor names: floats first (position, normal,
// texture coordinates), then the colours as R, G, B, A bytes and the position-matrix row as a byte, the stride a
// multiple of four bytes. The slots are the vertex shader's attribute locations.
enum : u32 {
    GX_PACK_POS = 0, GX_PACK_NRM = 1, GX_PACK_CLR0 = 2, GX_PACK_TEX0 = 4, GX_PACK_MTX = 12, GX_PACK_SLOTS = 13
};
struct gxVtxLayout {
    u32 m_present = 0;                // a bit a slot
    u8 m_count[GX_PACK_SLOTS] = {};   // components: position 2 or 3, normal 3, colour 4, texture 1 or 2, matrix 1
    u16 m_offset[GX_PACK_SLOTS] = {};
    u16 m_stride = 0;
    // The slots and their component counts, which decide everything else.
    u32 Key() const;
};
// The layout of vertex format `vtxfmt` under the current descriptor.
gxVtxLayout gxMakeVtxLayout(u32 vtxfmt);
// A packed vertex as a full record; absent attributes take their defaults (no normal is +z, no colour white,
// no matrix index the current matrix `mtx`).
void gxUnpackVertex(const gxVtxLayout& layout, const u8* p, u32 mtx, gxVertex* pOut);

struct gxTexGen {
    u32 m_func = GX_TG_MTX2x4;
    u32 m_src = GX_TG_TEX0;
    u32 m_mtx = GX_IDENTITY;
    bool mbNormalize = false;
    u32 m_postMtx = GX_PTIDENTITY;
    bool operator==(const gxTexGen&) const = default;
};

struct gxTevOp {
    u32 m_op = GX_TEV_ADD;
    u32 m_bias = GX_TB_ZERO;
    u32 m_scale = GX_CS_SCALE_1;
    bool mbClamp = true;
    u32 m_reg = GX_TEVPREV;
    bool operator==(const gxTevOp&) const = default;
};

struct gxTevStage {
    u32 m_coord = GX_TEXCOORD_NULL;
    u32 m_map = GX_TEXMAP_NULL;
    u32 m_chan = GX_COLOR0A0;
    u32 m_colourIn[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV};
    u32 m_alphaIn[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV};
    gxTevOp m_colourOp;
    gxTevOp m_alphaOp;
    u32 m_kcsel = GX_TEV_KCSEL_8_8;
    u32 m_kasel = GX_TEV_KASEL_8_8;
    u32 m_rasSwap = GX_TEV_SWAP0;
    u32 m_texSwap = GX_TEV_SWAP0;
};

// Lighting control of GX_COLOR0, GX_COLOR1, GX_ALPHA0, GX_ALPHA1.
struct gxChanCtrl {
    bool mbEnable = false;
    u32 m_ambSrc = GX_SRC_REG;
    u32 m_matSrc = GX_SRC_VTX;
    u32 m_lightMask = 0;
    u32 m_diffFn = GX_DF_NONE;
    u32 m_attnFn = GX_AF_NONE;
    bool operator==(const gxChanCtrl&) const = default;
};

// A palette slot: the entries GXLoadTlut read.
struct gxTlut {
    u32 m_format = GX_TL_RGB5A3;
    u32 m_count = 0;
    u8 m_data[2 * 256] = {};  // big-endian entries, as in memory
};

// What the generated programs read, in groups that each count their changes: the state that shapes the shaders'
// code (GX_STATE_KEY), and the groups of values a program takes as uniforms.
enum : u32 {
    GX_STATE_KEY,       // texture-coordinate generation, TEV stages, swap tables, channels, alpha-test kind, fog type
    GX_STATE_MATRICES,  // position and normal matrices, the projection
    GX_STATE_TEXMTX,    // texture matrices
    GX_STATE_LIGHTS,    // ambient and material colours, lights
    GX_STATE_TEV,       // TEV registers, konstant colours, alpha test
    GX_STATE_FOG,       // fog range and colour
    GX_STATE_GROUPS
};

// Everything the GX calls set. Calls that change drawing state call gxBackend::Flush first, so vertices a back
// end has batched are drawn under the state they were issued with; a call that leaves the state as it was does
// not.
struct gxState {
    u32 m_efbWidth = 640;
    u32 m_efbHeight = 448;

    // Pixel engine.
    u32 m_blendType = GX_BM_NONE;
    u32 m_blendSrc = GX_BL_ONE;
    u32 m_blendDst = GX_BL_ZERO;
    u32 m_logicOp = GX_LO_CLEAR;
    bool mbZCompare = true;
    u32 m_zFunc = GX_LEQUAL;
    bool mbZUpdate = true;
    bool mbZCompLoc = true;
    bool mbColourUpdate = true;
    bool mbAlphaUpdate = true;
    bool mbDither = true;
    u32 m_cullMode = GX_CULL_BACK;
    u32 m_alphaComp[2] = {GX_ALWAYS, GX_ALWAYS};
    u8 m_alphaRef[2] = {0, 0};
    u32 m_alphaOp = GX_AOP_AND;
    bool mbCoPlanar = false;
    u32 m_pixelFmt = GX_PF_RGB8_Z24;
    u32 m_zFmt = GX_ZC_LINEAR;

    // Transforms.
    f32 m_proj[7] = {};            // kind, then the six kept elements
    f32 m_viewport[6] = {};        // left, top, width, height, near, far
    u32 m_scissor[4] = {};         // left, top, width, height
    f32 m_posMtx[GX_NUM_PNMTX][3][4] = {};
    f32 m_nrmMtx[GX_NUM_PNMTX][3][3] = {};
    f32 m_texMtx[10][3][4] = {};
    u32 m_currentMtx = GX_PNMTX0;

    // Copies.
    GXColor m_clearColour = {0, 0, 0, 0};
    u32 m_clearZ = 0xFFFFFF;
    u16 m_dispSrc[4] = {};
    u16 m_dispDst[2] = {};
    f32 m_yScale = 1.0f;
    u32 m_gamma = GX_GM_1_0;
    u16 m_texSrc[4] = {};
    u16 m_texDst[2] = {};
    u32 m_texFmt = GX_TF_RGBA8;
    bool mbTexMipmap = false;
    bool mbPokeColour = true;
    bool mbPokeAlpha = true;

    // Vertices.
    u32 m_desc[GX_VA_MAX_ATTR] = {};
    gxAttrFmt m_fmt[GX_MAX_VTXFMT][GX_VA_MAX_ATTR];
    const u8* mpArray[GX_VA_MAX_ATTR] = {};
    u8 m_stride[GX_VA_MAX_ATTR] = {};
    u32 m_arraySize[GX_VA_MAX_ATTR] = {};  // bytes: an index reading past it refuses the draw

    // Textures: what GXLoadTexObj bound to each map, and the palettes GXLoadTlut read.
    GXTexObj m_texMap[GX_MAX_TEXMAP] = {};
    bool mbTexMapLoaded[GX_MAX_TEXMAP] = {};
    gxTlut m_tlut[GX_MAX_TLUT];

    // Texture-coordinate generation, texture environment, lighting and fog (defaults: gxResetPipeline).
    u32 m_numTexGens = 0;
    gxTexGen m_texGen[GX_MAX_TEXCOORD];
    u32 m_numTevStages = 1;
    gxTevStage m_tev[GX_MAX_TEVSTAGE];
    s16 m_tevReg[GX_MAX_TEVREG][4] = {};
    GXColor m_konst[GX_MAX_KCOLOR] = {};
    u8 m_swapTable[GX_MAX_TEVSWAP][4] = {};
    u32 m_numChans = 1;
    gxChanCtrl m_chan[4];
    GXColor m_ambColour[2] = {};
    GXColor m_matColour[2] = {};
    GXLightObj m_light[8] = {};
    u32 m_fogType = GX_FOG_NONE;
    f32 m_fog[4] = {};  // start, end, near, far
    GXColor m_fogColour = {};
    u32 m_serial[GX_STATE_GROUPS] = {};  // bumped by every change to a group

    // Sync.
    u16 m_drawSync = 0;
    GXFifoObj m_fifo = {nullptr, 0, 0};
};

extern gxState g_gx;

// Sets drawing state `field` to `value`. When that changes it, the back end first draws what it has batched under
// the old state, and group `group` (GX_STATE_GROUPS: none) counts a change. Returns whether it changed. Arrays
// and structures without operator== are compared byte for byte (floats too: no sign of zero is lost).
template <class T>
bool gxSetState(T& field, const T& value, u32 group = GX_STATE_GROUPS);

// The back end behind the GX calls. Drawing state is read from g_gx at the time of each call.
class gxBackend {
public:
    virtual ~gxBackend() {}
    // True when calls should be formatted and passed to Log.
    virtual bool WantsLog() const = 0;
    virtual void Log(const char* pLine) = 0;
    // GX state was reset to its defaults (GXInit).
    virtual void Reset() = 0;
    // Draws decoded vertices. `primitive` is a GX primitive; quads are expanded by the back end.
    virtual void Draw(u32 /*primitive*/, const gxVertex* /*pVerts*/, u32 /*count*/) {}
    // Draws vertices packed in `layout`; by default they are unpacked for Draw.
    virtual void DrawPacked(u32 primitive, const gxVtxLayout& layout, const u8* pVerts, u32 count);
    // True for a back end that draws nothing and logs nothing: draws are then never decoded (in a debug build their
    // indices are still checked).
    virtual bool DiscardsVertices() const { return false; }
    // Display lists kept as the back end's own buffers. A list's key stands for everything its vertices come
    // from (its bytes, the descriptor and formats, the array bytes it reads). DrawList draws the list kept for
    // the key, false when there is none. A list being decoded brackets its draws with BeginList and EndList;
    // `keep` asks for them to be kept under the key.
    virtual bool KeepsLists() const { return false; }
    virtual bool DrawList(const void* /*list*/, u32 /*size*/, u64 /*key*/) { return false; }
    virtual void BeginList() {}
    virtual void EndList(const void* /*list*/, u32 /*size*/, u64 /*key*/, bool /*keep*/) {}
    virtual void CopyDisp(void* pDest, bool clear) = 0;
    virtual void CopyTex(void* pDest, bool clear) = 0;
    virtual u32 PeekARGB(u32 x, u32 y) = 0;
    virtual void PokeARGB(u32 x, u32 y, u32 colour) = 0;
    virtual u32 PeekZ(u32 x, u32 y) = 0;
    virtual void PokeZ(u32 x, u32 y, u32 z) = 0;
    // Draws whatever has been batched; called before drawing state changes.
    virtual void Flush() = 0;
    // Finishes all drawing issued so far.
    virtual void Finish() = 0;
    // A texture was bound to `map` (g_gx.m_texMap).
    virtual void LoadTexture(u32 /*map*/) {}
    // Texels in [p, p + size) changed, or all texels may have (GXInvalidateTexAll).
    virtual void TexelsChanged(const void* /*p*/, size_t /*size*/) {}
    // The processor is about to read [p, p + size): bytes of copies kept on the GPU are written there first.
    virtual void TexelsNeeded(const void* /*p*/, size_t /*size*/) {}
    // Nothing ever reads [p, p + size): copies into it only clear.
    virtual void ScratchTexels(const void* /*p*/, size_t /*size*/) {}
    virtual void InvalidateTextures() {}
};

extern gxBackend* g_pGxBackend;

template <class T>
bool gxSetState(T& field, const T& value, u32 group)
{
    static_assert(std::is_trivially_copyable_v<T>);
    bool same;
    if constexpr (!std::is_array_v<T> && requires { field == value; })
        same = field == value;
    else
        same = memcmp(&field, &value, sizeof(T)) == 0;
    if (same)
        return false;
    g_pGxBackend->Flush();
    memcpy(&field, &value, sizeof(T));
    if (group < GX_STATE_GROUPS)
        ++g_gx.m_serial[group];
    return true;
}

// The indices of draws a back end throws away are still checked in a debug build (the tests run the game headless
// without drawing and fail on the report); an optimised build skips them, as it skips the draws.
#ifdef NDEBUG
constexpr bool kGxCheckDiscardedDraws = false;
#else
constexpr bool kGxCheckDiscardedDraws = true;
#endif

// A back end that accepts every call and keeps nothing (the null back end of gxNull.cpp); the recorder adds its
// log on top.
class gxNullBackend : public gxBackend {
public:
    bool WantsLog() const override { return false; }
    void Log(const char*) override {}
    void Reset() override {}
    void Draw(u32, const gxVertex*, u32) override {}
    void CopyDisp(void*, bool) override {}
    void CopyTex(void*, bool) override {}
    u32 PeekARGB(u32, u32) override { return 0; }
    void PokeARGB(u32, u32, u32) override {}
    u32 PeekZ(u32, u32) override { return 0; }
    void PokeZ(u32, u32, u32) override {}
    void Flush() override {}
    void Finish() override {}
};

// Formats one log line when the back end keeps a log.
void gxLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline bool gxLogging()
{
    return g_pGxBackend->WantsLog();
}

// What decoding a display list's draws read: the vertex formats they use, the bytes of each attribute's array
// its indices reach ([0] > [1]: none), and whether a draw was refused.
struct gxDrawTrace {
    u32 m_formats = 0;
    u32 m_read[GX_VA_MAX_ATTR][2];
    bool mbRefused = false;
    gxDrawTrace()
    {
        for (auto& r : m_read)
            r[0] = ~0u, r[1] = 0;
    }
};
// Runs the draw command at `p` (command byte `op` already read): decodes its vertices and hands them to the
// back end. Returns the bytes it used, or 0 when the command does not fit in `avail` bytes (gxVertex.cpp).
u32 gxRunDraw(u32 op, const u8* p, u32 avail, gxDrawTrace* pTrace);
bool gxIsPrimitive(u32 op);
// A 64-bit hash of `size` bytes, a few bytes a cycle (gxHash.cpp), and the display lists decoded so far (not
// drawn from a back end's kept buffers).
u64 gxHashBytes(const void* p, size_t size, u64 seed);
u64 gxListDecodes();
// A display list by address and size.
struct gxListId {
    const void* mpList;
    u32 m_size;
    bool operator==(const gxListId&) const = default;
};
struct gxListIdHash {
    size_t operator()(const gxListId& id) const
    {
        return static_cast<size_t>(gxHashBytes(&id.mpList, sizeof(id.mpList), id.m_size));
    }
};

// Sets texture-coordinate generation, the texture environment, lighting and fog to their start-up values
// (gxTev.cpp; GXInit calls it).
void gxResetPipeline();

// Executor factory (gxExecutor.cpp), the recorder (gxRecorder.cpp) and the null back end (gxNull.cpp).
gxBackend* gxCreateExecutor(const struct gxHostDesc& desc);
gxBackend* gxGetRecorder();
gxBackend* gxGetNull();
