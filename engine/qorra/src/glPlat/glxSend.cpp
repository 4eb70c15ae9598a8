// Packet submission: state switching by change bits and the draw of each packet.
#include "engine/qorra/src/glPlat/glxSend.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/gl/ShaderSkinMesh.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "engine/qorra/src/glPlat/glplatMatrix.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxTexConfig.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/qorra/src/glPlat/glxUserData.h"
#include "engine/qorra/src/glPlat/gxState.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Also bounds the bit loop in LoadDirtyMaps: bit k of the dirty word stands for map k.
constexpr u32 kMaps = GLTT_Num;
constexpr u32 kNoAttribute = GX_VA_MAX_ATTR;
constexpr u16 kScreenWidth = 640;
constexpr u16 kScreenHeight = 448;
constexpr GXColor kWhite = {255, 255, 255, 255};
constexpr GXColor kBlack = {0, 0, 0, 255};

// Indexed directly by a packet's primType, so the order must follow the GLP values. Draw turns
// away values from GLP_Num up before the lookup.
constexpr u32 kPrimitives[GLP_Num] = {GX_TRIANGLES, GX_TRIANGLESTRIP, GX_TRIANGLEFAN,
                                      GX_QUADS,     GX_LINES,         GX_LINESTRIP};
// Looked up with the raster field masked to two bits, so it must keep four entries; kCullModes
// follows the same rule.
constexpr u32 kDepthFuncs[] = {GX_ALWAYS, GX_LEQUAL, GX_EQUAL, GX_LESS};
constexpr u32 kAlphaFuncs[] = {GX_ALWAYS, GX_GREATER};
constexpr u32 kCullModes[] = {GX_CULL_NONE, GX_CULL_FRONT, GX_CULL_BACK, GX_CULL_ALL};

struct Blend {
    bool enable;
    u32 src, dst;
    bool subtract;
};
// Indexed by the GLS_AlphaBlend field masked to three bits, so all eight rows are needed and their
// order is part of the packet data's meaning.
constexpr Blend kBlends[] = {
    {false, GX_BL_ONE, GX_BL_ZERO, false},       {true, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, false},
    {true, GX_BL_ONE, GX_BL_ONE, false},         {true, GX_BL_SRCALPHA, GX_BL_ONE, false},
    {true, GX_BL_DSTCLR, GX_BL_ZERO, false},     {true, GX_BL_INVDSTCLR, GX_BL_ONE, false},
    {true, GX_BL_ONE, GX_BL_ZERO, false},        {true, GX_BL_DSTCLR, GX_BL_ZERO, true},
};

// The textures bound to the maps, with per-packet copies of their objects (wrap and filter change the copies).
struct TextureMaps {
    // Indexed by map, not by texture slot: the slots set in texconfig are packed into consecutive
    // maps. With texconfig 0b101, slot 0 goes to map 0 and slot 2 to map 1.
    PlatTexture* texture[kMaps] = {};
    GXTexObj texobj[kMaps] = {};
    GXTlutObj tlutobj[kMaps] = {};
    // Bit k asks LoadDirtyMaps to send map k to the hardware before the next draw.
    u32 dirty = 0;
};

glxSendState s_state;
TextureMaps s_maps;
glxPrograms s_programs{};
bool s_programsMade = false;
// The grey last loaded into each constant register, so that an unchanged level is not sent again.
// -1 matches no grey from 0 to 255 and so forces a load.
s32 s_konstLevel[4] = {-1, -1, -1, -1};
u32 s_whiteTexture = 0;
u32 s_magentaTexture = 0;
u32 s_colourTargetTexture = 0;
u32 s_offsetTargetTexture = 0;
bool s_reportedSkinned = false;

// Does its work once. Until it has run, the program and texture names are all zero and comparisons
// with them mean nothing, which is why glx_SendReset and glx_GetPrograms both call it first.
void MakeNames()
{
    if (s_programsMade)
        return;
    s_programs = glxPrograms{glHash("2d unlit"),  glHash("2d movie"),         glHash("3d unlit"),
                             glHash("3d unlit 2x"), glHash("3d pointlit"),    glHash("3d pointlit dirt"),
                             glHash("3d crowd"),  glHash("3d crowd lit")};
    s_whiteTexture = glGetTexture("global/white");
    s_magentaTexture = glGetTexture("global/magenta");
    s_colourTargetTexture = glGetTexture("target/colour");
    s_offsetTargetTexture = glGetTexture("target/offset");
    s_programsMade = true;
}

u8 Channel255(f32 v)
{
    return zkFloatToInt<u8>(255.0f * v);
}

GXColor ColourConstant(const char* name)
{
    const zkVector4 v = glConstantGet(name);
    return GXColor{Channel255(v.x), Channel255(v.y), Channel255(v.z), Channel255(v.w)};
}

// Reads worldAmbient from the shared state, so GetConstants must have run before it.
void SetChannelColours()
{
    gxSetChanAmbColour(0, s_state.worldAmbient);
    gxSetChanMatColour(0, kWhite);
    gxSetChanAmbColour(1, kBlack);
    gxSetChanMatColour(1, kWhite);
}

void LoadProjection(const zkMatrix4& projection)
{
    f32 m[4][4];
    glxCopyMatrix(m, projection);
    // The -1 in this element is what puts minus z into w, which marks a perspective matrix;
    // anything else is loaded as orthographic. The state's own gxProj is left alone, so UndoExtras
    // can load it again.
    GXSetProjection(m, projection.e2[3][2] == -1.0f ? GX_PERSPECTIVE : GX_ORTHOGRAPHIC);
}

// Fetches the view's matrices once and keeps them for the packets that follow: mview is combined
// with each model matrix in glx_SendFrame_cb, and gxProj is what UndoExtras goes back to after a
// packet with its own viewport.
void BeginView(eGLView view)
{
    glxSendState& st = s_state;
    st.view = view;
    glViewGetProjectionMatrix(view, st.mproj);
    glViewGetViewMatrix(view, st.mview);
    glxCopyMatrix(st.gxProj, st.mproj);
    st.perspective = st.mproj.e2[3][2] == -1.0f;
    GXSetProjection(st.gxProj, st.perspective ? GX_PERSPECTIVE : GX_ORTHOGRAPHIC);
    glx_SwitchUserData(nullptr);
    SetChannelColours();
    st.reloadPointLights = st.reloadSpecLights = true;
}

// Decides whether a normal matrix is worked out and loaded along with the position matrix. A new
// program that lights by normals must be added here, or it would run with whatever normal matrix
// was loaded before.
bool UsesNormals(u32 program)
{
    return program == s_programs.pointlit3d || program == s_programs.pointlitDirt3d ||
           program == s_programs.crowdLit3d;
}

void SwitchTextures(const glModelPacket& packet)
{
    const glxSendState& st = s_state;
    const bool grid = st.view != GLV_Debug;
    u32 map = 0;
    for (u32 slot = 0; slot < GLTT_Num; ++slot) {
        if ((st.texconfig & (1u << slot)) == 0)
            continue;
        PlatTexture* t = glx_GetTex(packet.state.texture[slot], false, grid);
        if (t == nullptr || t->m_bMissingTexture != 0) {
            // Missing textures blink white and magenta every four frames.
            t = glx_GetTex((glGetCurrentFrame() & 4u) != 0 ? s_magentaTexture : s_whiteTexture, false, false);
        }
        s_maps.texture[map] = t;
        if (t != nullptr) {
            // A copy, so the wrap and filter set for this packet do not reach other packets that
            // use the same texture.
            s_maps.texobj[map] = t->m_TexObj;
            if (t->m_nPaletteEntries > 0)
                s_maps.tlutobj[map] = t->m_TlutObj;
            s_maps.dirty |= 1u << map;
        }
        ++map;
    }
    // The fresh copies carry the textures' own wrap and filter, so the packet's settings have to
    // be applied again each time.
    glx_SwitchTextureState(packet);
}

// The size in bytes of a stream's array: as many elements as the packet's indices reach.
u32 ArraySize(const glModelPacket& packet, const glModelStream& stream)
{
    // Example: indices 0, 5, 2 with a stride of 12 give a top index of 5, so 6 elements and 72
    // bytes, though only three vertices are drawn. Without indices the vertex count is used as it
    // is, and a packet with no vertices gives 0.
    u32 vertices = packet.numVertices;
    if (const u16* indices = dlGetIndices(packet.indexBuffer)) {
        u32 top = 0;
        for (u32 i = 0; i < packet.numVertices; ++i)
            top = std::max<u32>(top, indices[i]);
        vertices = packet.numVertices != 0 ? top + 1 : 0;
    }
    return vertices * stream.stride;
}

// The GX attribute a stream feeds, or kNoAttribute.
u32 StreamAttribute(u8 id)
{
    switch (id) {
    case GLStream_Position: return GX_VA_POS;
    case GLStream_Normal: return GX_VA_NRM;
    case GLStream_Colour: return GX_VA_CLR0;
    case GLStream_Diffuse:
    case GLStream_Detail:
    case GLStream_Shadow:
    case GLStream_SelfIllum:
    case GLStream_Gloss:
    case GLStream_BumpLocal: {
        // The table counts from GLStream_Diffuse and says which attribute the current texture
        // configuration gives the stream. 0xFF means it has no use for it, and glx_SwitchStreams
        // then leaves the stream out.
        const u8 attr = s_state.texattr[id - GLStream_Diffuse];
        return attr == 0xFF ? kNoAttribute : attr;
    }
    default: return kNoAttribute;
    }
}

// The warble: the colour target drawn through the offset target's indirect warp.
bool ApplyWarble(const glModelPacket& packet)
{
    // Returning false leaves the indirect stage untouched, so UndoExtras has nothing to reset for
    // such packets.
    if (s_state.view != GLV_WarbleBlend || packet.state.texture[GLTT_Diffuse] != s_colourTargetTexture)
        return false;
    if (PlatTexture* offset = glx_GetTex(s_offsetTargetTexture, false, false)) {
        // Takes over map 1 whatever the packet's own slots put there. This has to happen before
        // LoadDirtyMaps, which sends the replaced object.
        s_maps.texobj[1] = offset->m_TexObj;
        GXInitTexObjWrapMode(&s_maps.texobj[1], GX_CLAMP, GX_CLAMP);
        GXInitTexObjFilter(&s_maps.texobj[1], GX_LINEAR, GX_LINEAR);
        s_maps.texture[1] = offset;
        s_maps.dirty |= 2u;
    }
    GXSetNumIndStages(1);
    GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD0, GX_TEXMAP1);
    GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_1, GX_ITS_1);
    GXSetTevIndWarp(GX_TEVSTAGE0, GX_INDTEXSTAGE0, true, false, GX_ITM_0);
    // A zero divisor gives a zero matrix and so no displacement. The last argument of
    // GXSetIndTexMtx is a power of two: a divisor of 4 gives k = 0.25, and the exponent 1 doubles
    // it to 0.5.
    const f32 k = s_state.indDivisor != 0.0f ? 1.0f / s_state.indDivisor : 0.0f;
    const f32 m[2][3] = {{k, 0.0f, 0.0f}, {0.0f, k, 0.0f}};
    GXSetIndTexMtx(GX_ITM_0, m, 1);
    return true;
}

void LoadDirtyMaps()
{
    for (u32 k = 0; k < kMaps; ++k) {
        // A map without a texture (not even the white stand-in) keeps what it had.
        if ((s_maps.dirty & (1u << k)) == 0 || s_maps.texture[k] == nullptr)
            continue;
        if (s_maps.texture[k]->m_nPaletteEntries > 0) {
            // The palette slot is recorded in the texture object, so it must be set before
            // GXLoadTexObj sends that object. Map k uses palette slot k, which keeps the palettes
            // of different maps apart.
            GXInitTexObjTlut(&s_maps.texobj[k], GX_TLUT0 + k);
            GXLoadTlut(&s_maps.tlutobj[k], GX_TLUT0 + k);
        }
        GXLoadTexObj(&s_maps.texobj[k], GX_TEXMAP0 + k);
    }
    // Clears the bits of skipped maps too; such a map is looked at again only when something marks
    // it.
    s_maps.dirty = 0;
}

// What the per-packet extras changed, to be undone after the draw.
struct Extras {
    bool warble = false;
    bool fogOff = false;
    bool glossGen = false;
    // The alpha input that was in place before the swap, as gxSetTevAlphaIn returned it.
    u32 alphaIn = GX_CA_RASA;
    bool alphaSwapped = false;
    u32 colourIn[4] = {};
    bool colourSwapped = false;
};

// A texture matrix that maps a unit normal n to (n.x, -n.y) / 2 + 1/2 through `rows`.
void LoadNormalTexMatrix(const f32 (&rows)[3][4], u32 id)
{
    f32 m[2][4];
    for (int c = 0; c < 3; ++c) {
        // With identity rows the normal (0, 1, 0) gives (0.5, 0) and (1, 0, 0) gives (1, 0.5). The
        // second row is negated because t runs down the image.
        m[0][c] = 0.5f * rows[0][c];
        m[1][c] = -0.5f * rows[1][c];
    }
    m[0][3] = m[1][3] = 0.5f;
    GXLoadTexMtxImm(m, id, GX_MTX2x4);
}

// The per-packet extras of the user data. The diffuse extras look the gloss map up by the vertex normal instead of
// its coordinate: environment diffuse by the normal in view space, mobile diffuse by the model's own normal. The
// translucency, no-rasterised-alpha and constant-colour extras replace the stage input that carries the rasterised
// alpha with register 2's alpha (and, for a constant colour, the rasterised colour of that stage with register 2's
// colour).
Extras ApplyExtras(const glModelPacket& packet)
{
    // Each change is noted in ex so that UndoExtras reverses just what was done. The stage and
    // coordinate numbers are not copied but read again from s_state, so those must not change
    // between the two calls.
    glxSendState& st = s_state;
    Extras ex;
    ex.warble = ApplyWarble(packet);
    // Comes after the warble, which may have replaced map 1, and before the draw, which samples
    // the maps.
    LoadDirtyMaps();
    gxSetCoPlanar(st.coPlanar);
    // Fog is switched off only in a view that has it; otherwise the undo would turn fog on in a
    // view without any.
    if (st.noFog && glx_ViewFogged(st.view)) {
        glx_Fog(false);
        ex.fogOff = true;
    }
    // A negative glossCoord means the current configuration has no gloss coordinate to redirect.
    // When both extras are set, the view-space one wins.
    if ((st.envDiffuse || st.mobileDiffuse) && st.glossCoord >= 0) {
        if (st.envDiffuse) {
            f32 n[3][4];
            glx_NormalMatrix(n, st.gxModelview);
            LoadNormalTexMatrix(n, GX_TEXMTX1);
        } else {
            const f32 identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
            LoadNormalTexMatrix(identity, GX_TEXMTX1);
        }
        gxSetTexCoordGen(static_cast<u32>(st.glossCoord), GX_TG_MTX2x4, GX_TG_NRM, GX_TEXMTX1);
        ex.glossGen = true;
    }
    if ((st.noRasterizedAlpha || st.translucent || st.constantColour) && st.rasAlphaStage >= 0) {
        const u32 stage = static_cast<u32>(st.rasAlphaStage);
        ex.alphaIn = gxSetTevAlphaIn(stage, static_cast<u32>(st.rasAlphaArg), GX_CA_A2);
        ex.alphaSwapped = true;
        if (st.constantColour) {
            const u32* in = glx_GetTevColourIn(stage);
            // Kept before the inputs are replaced, for the undo. Only inputs that read the
            // rasterised colour change: {ZERO, TEXC, RASC, ZERO} becomes {ZERO, TEXC, C2, ZERO}.
            std::copy(in, in + 4, ex.colourIn);
            u32 swapped[4];
            for (int i = 0; i < 4; ++i)
                swapped[i] = in[i] == GX_CC_RASC ? GX_CC_C2 : in[i];
            glx_SetTevColourIn(stage, swapped[0], swapped[1], swapped[2], swapped[3]);
            ex.colourSwapped = true;
        }
    }
    // The packet is drawn with matrices and a rectangle of its own. They go straight to the
    // hardware while gxModelview and gxProj in the state keep the view's values, which UndoExtras
    // loads back.
    if (st.viewport) {
        const GLViewportUserData& vp = st.viewportRecord;
        GXSetViewport(vp.x, vp.y, vp.w, vp.h, 0.0f, 1.0f);
        GXSetScissor(vp.x, vp.y, vp.w, vp.h);
        zkMatrix4 view;
        zkMatrix4 projection;
        zkMatrix4 model;
        glGetMatrix(vp.view, view);
        glGetMatrix(vp.projection, projection);
        glGetMatrix(packet.state.matrix, model);
        zkMatrix4 modelview;
        zkMultMatrices(modelview, model, view);
        f32 m[3][4];
        glxCopyMatrix(m, modelview);
        GXLoadPosMtxImm(m, GX_PNMTX0);
        if (st.normals) {
            f32 n[3][4];
            glx_NormalMatrix(n, m);
            GXLoadNrmMtxImm(n, GX_PNMTX0);
        }
        LoadProjection(projection);
    }
    return ex;
}

// Must follow the draw of the same packet, since the next packet may arrive with no state bits set
// and would inherit whatever is left changed here.
void UndoExtras(const Extras& ex)
{
    const glxSendState& st = s_state;
    if (ex.warble) {
        GXSetNumIndStages(0);
        GXSetTevDirect(GX_TEVSTAGE0);
    }
    if (ex.fogOff)
        glx_Fog(true);
    if (ex.glossGen)
        gxSetTexCoordGen(static_cast<u32>(st.glossCoord), GX_TG_MTX2x4, GX_TG_TEX0 + static_cast<u32>(st.glossCoord),
                         GX_IDENTITY);
    if (ex.alphaSwapped)
        gxSetTevAlphaIn(static_cast<u32>(st.rasAlphaStage), static_cast<u32>(st.rasAlphaArg), ex.alphaIn);
    if (ex.colourSwapped)
        glx_SetTevColourIn(static_cast<u32>(st.rasAlphaStage), ex.colourIn[0], ex.colourIn[1], ex.colourIn[2],
                           ex.colourIn[3]);
    if (st.viewport) {
        // Reloads the position matrix, and the normal matrix when the program uses one, from the
        // values the viewport branch left alone.
        glx_LoadModelview();
        GXSetProjection(st.gxProj, st.perspective ? GX_PERSPECTIVE : GX_ORTHOGRAPHIC);
        GXSetViewport(0.0f, 0.0f, kScreenWidth, kScreenHeight, 0.0f, 1.0f);
        GXSetScissor(0, 0, kScreenWidth, kScreenHeight);
    }
}

void ReportSkinned()
{
    // Reports once per run; without the flag such a packet would print a line at every draw.
    if (s_reportedSkinned)
        return;
    s_reportedSkinned = true;
    zkPrintf("Error: a hardware-skinned packet is not drawn from a plain index array\n");
}

// Every vertex's index, written once per indexed attribute.
void DrawImmediate(const glModelPacket& packet, const u16* indices)
{
    GXBegin(kPrimitives[packet.primType], GX_VTXFMT0, packet.numVertices);
    for (u32 v = 0; v < packet.numVertices; ++v) {
        // Without an index array the vertices are taken in order: 0, 1, 2 and so on.
        const u16 index = indices != nullptr ? indices[v] : static_cast<u16>(v);
        // GX expects one index for each indexed attribute of a vertex, and here all the arrays
        // share one numbering. Index 7 with position, normal and one coordinate is written as 7,
        // 7, 7.
        for (u32 k = 0; k < s_state.numIndices; ++k)
            GXPosition1x16(index);
    }
    GXEnd();
}

void Draw(const glModelPacket& packet)
{
    // Guards the lookup in kPrimitives.
    if (packet.primType >= GLP_Num)
        return;
    const void* ib = packet.indexBuffer;
    if (ib == nullptr) {
        DrawImmediate(packet, nullptr);
        return;
    }
    const bool list = dlIsDisplayList(ib);
    // GX reads a list's vertices by the current descriptor, so the list is called only when every
    // stream is counted in numIndices. If a packet has four streams and the configuration drops
    // one, the count is 3 and the packet is drawn from its index array instead. With a count of 0
    // there are no indices to write, so a list is called and anything else draws nothing.
    if (s_state.numIndices == 0 || (list && s_state.numIndices == packet.numStreams)) {
        if (list)
            GXCallDisplayList(dlGetDisplayList(ib), dlGetSize(ib));
        return;
    }
    // A hardware-skinned packet's bone slots live in its display list: its index array alone cannot draw it.
    if (ShaderSkinMesh::IsHardwareSkinned(packet)) {
        ReportSkinned();
        return;
    }
    DrawImmediate(packet, dlGetIndices(ib));
}

} // namespace

glxSendState& glx_GetSendState()
{
    return s_state;
}

const PlatTexture* glx_GetMapTexture(u32 map)
{
    // Null for a map number out of range as well as for a map with no texture.
    return map < kMaps ? s_maps.texture[map] : nullptr;
}

const glxPrograms& glx_GetPrograms()
{
    MakeNames();
    return s_programs;
}

void glx_NormalMatrix(f32 (&out)[3][4], const f32 (&m)[3][4])
{
    // Cofactors of the 3 x 3 part over its determinant: the inverse transpose.
    f32 c[3][3];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            // Taking the next two rows and columns in a cycle gives each cofactor its sign, so no
            // separate sign table is needed.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, k1 = (k + 1) % 3, k2 = (k + 2) % 3;
            c[r][k] = m[r1][k1] * m[r2][k2] - m[r1][k2] * m[r2][k1];
        }
    const f32 det = m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
    // Written as a negated comparison so that a determinant that is not a number also counts as
    // singular. The result is then the identity instead of a division by zero.
    const bool singular = !(std::fabs(det) > 1e-20f);
    for (int r = 0; r < 3; ++r) {
        // Example: a scale of (2, 1, 1) has cofactors 1, 2, 2 on the diagonal and determinant 2,
        // which gives (0.5, 1, 1). Lengths are not restored to one here.
        for (int k = 0; k < 3; ++k)
            out[r][k] = singular ? (r == k ? 1.0f : 0.0f) : c[r][k] / det;
        out[r][3] = 0.0f;
    }
}

// Loads what the state holds, so gxModelview and normals must be set first. It serves both a
// matrix change and the return from a packet with its own viewport.
void glx_LoadModelview()
{
    GXLoadPosMtxImm(s_state.gxModelview, GX_PNMTX0);
    if (s_state.normals) {
        f32 n[3][4];
        glx_NormalMatrix(n, s_state.gxModelview);
        GXLoadNrmMtxImm(n, GX_PNMTX0);
    }
    GXSetCurrentMtx(GX_PNMTX0);
}

// Reads the constants into the shared state once per glx_SendReset. A constant changed after that
// has no effect on these fields until the next reset.
void GetConstants()
{
    glxSendState& st = s_state;
    st.shadowColour[0] = ColourConstant("shadow/pass0_colour");
    st.shadowColour[1] = ColourConstant("shadow/pass1_colour");
    st.worldAmbient = ColourConstant("lighting/ambient_colour");
    st.waterScale = zkVector4{{{1.0f, 1.0f, 0.0f, 0.0f}}};
    glConstantGet("water/scale", st.waterScale);
    st.waterTrans = glConstantGet("water/trans");
    st.waterFollow = glConstantGet("water/follow");
    st.indDivisor = glConstantGet("warble/divisor").x;
    // A lighting range of exactly 1 keeps the stage output as it is; any other value doubles it.
    st.tevScale = glConstantGet("lighting/range").x == 1.0f ? GX_CS_SCALE_1 : GX_CS_SCALE_2;
    glx_SetGridMode(glConstantGet("texture/density").x == 1.0f);
    // Passes s through and adds the crowd frame value to t, so the crowd's animation step is a
    // shift of the texture coordinate.
    const f32 crowd[2][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, glConstantGet("crowd/frame").x}};
    GXLoadTexMtxImm(crowd, GX_TEXMTX8, GX_MTX2x4);
}

// Puts the hardware and the shared state in a known condition, and has to run before packets are
// sent. The names come first, and the constants come before the channel colours that use the
// ambient one.
void glx_SendReset()
{
    MakeNames();
    glxSendState& st = s_state;
    // Not a real view, so the first batch start differs from it and goes through BeginView.
    st.view = GLV_Num;
    for (u32 clr = GX_VA_CLR0; clr <= GX_VA_CLR1; ++clr)
        GXSetVtxAttrFmt(GX_VTXFMT0, clr, GX_CLR_RGBA, GX_RGBA8, 0);
    for (u32 t = 0; t < 6; ++t)
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0 + t, GX_TEX_ST, GX_S16, 10);
    s_maps = TextureMaps{};
    GetConstants();
    SetChannelColours();
    // Swap table 3 copies red into all four channels, so a stage that selects it reads red as
    // alpha too.
    GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_RED);
    // Switches lit channels off and every per-packet setting to neutral.
    glx_SwitchUserData(nullptr);
    // Cleared after the user-data switch, so that anything the switch marked is not carried into
    // the first packet.
    st.dirtyFlags = 0;
    st.shadowSwapChanged = false;
    st.reloadPointLights = st.reloadSpecLights = true;
    gxSetCoPlanar(false);
    // -1 stands for none; ApplyExtras skips the gloss and alpha changes while these are negative.
    st.rasAlphaStage = st.rasAlphaArg = st.glossStage = st.glossCoord = -1;
    std::fill(std::begin(s_konstLevel), std::end(s_konstLevel), -1);
}

void glx_SendEnd()
{
    glx_SwitchUserData(nullptr);
}

// Describes the packet's vertex layout to GX and counts its indexed attributes in numIndices,
// which Draw and DrawImmediate rely on. The texture configuration must be current, since
// StreamAttribute reads its table.
void glx_SwitchStreams(const glModelPacket& packet)
{
    glxSendState& st = s_state;
    GXClearVtxDesc();
    st.numIndices = 0;
    for (u32 i = 0; i < packet.numStreams; ++i) {
        const glModelStream& s = packet.streams[i];
        if (s.id == GLStream_Indices) {
            // The matrix index is stored in the vertex itself, but it is counted all the same, so
            // that the count can equal numStreams when Draw decides on a display list.
            GXSetVtxDesc(GX_VA_PNMTXIDX, GX_DIRECT);
            ++st.numIndices;
            continue;
        }
        const u32 attr = StreamAttribute(s.id);
        // A dropped stream leaves numIndices below numStreams, which keeps Draw from calling a
        // list that still holds its indices.
        if (attr == kNoAttribute)
            continue;
        if (s.address == nullptr) {
            GXSetVtxDesc(attr, GX_DIRECT);
        } else {
            GXSetArray(attr, s.address, s.stride, ArraySize(packet, s));
            GXSetVtxDesc(attr, GX_INDEX16);
            ++st.numIndices;
        }
        if (s.id == GLStream_Position) {
            // A stride of 12 means three floats. Otherwise positions are 16-bit with 8 fraction
            // bits, so 256 is 1.0, and normals below are signed bytes with 6 fraction bits, so 64
            // is 1.0.
            if (s.stride == 12)
                GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
            else
                GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_S16, 8);
        } else if (s.id == GLStream_Normal) {
            if (s.stride == 12)
                GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
            else
                GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_NRM, GX_NRM_XYZ, GX_S8, 6);
        }
    }
}

void glx_SwitchRaster(const glModelPacket& packet)
{
    const u32 r = packet.state.raster;
    gxSetZMode(glGetRasterState(r, GLS_DepthTest) != 0, kDepthFuncs[glGetRasterState(r, GLS_DepthFunc) & 3u],
               glGetRasterState(r, GLS_DepthWrite) != 0);
    const u32 alphaTest = glGetRasterState(r, GLS_AlphaTest) & 1u;
    gxSetAlphaCompare(kAlphaFuncs[alphaTest], static_cast<u8>(glGetRasterState(r, GLS_AlphaTestRef)));
    // Depth may be tested before texturing only when there is no alpha test. Otherwise a pixel
    // that the alpha test rejects would already have written its depth.
    gxSetZCompLoc(alphaTest == GLA_None);
    const Blend& b = kBlends[glGetRasterState(r, GLS_AlphaBlend) & 7u];
    gxSetBlendMode(b.enable, b.src, b.dst, b.subtract);
    gxSetCullMode(kCullModes[glGetRasterState(r, GLS_Culling) & 3u]);
    switch (glGetRasterState(r, GLS_ColourWrite)) {
    case GLCM_None:
        gxSetColourUpdate(false);
        gxSetAlphaUpdate(false);
        break;
    case GLCM_Colour:
        gxSetColourUpdate(true);
        gxSetAlphaUpdate(false);
        break;
    case GLCM_Alpha:
        gxSetColourUpdate(false);
        gxSetAlphaUpdate(true);
        break;
    case GLCM_Both:
        // Alpha only matters in the shadow texture, whose cells are read back by their alpha.
        gxSetColourUpdate(true);
        gxSetAlphaUpdate(s_state.view == GLV_ShadowTexture);
        break;
    // An unknown value leaves both write masks as the previous packet set them.
    default: break;
    }
}

// Applies the packet's levels, wrap and filter to the copies in s_maps. The program and texconfig
// must be current, and the copies must already be the packet's own, which is why SwitchTextures
// calls it last.
void glx_SwitchTextureState(const glModelPacket& packet)
{
    const u64 word = packet.state.texturestate;
    if (s_state.program == s_programs.movie2d) {
        // With register 0 of the movie configuration these turn the frame's luma and chroma planes into colour.
        GXSetTevKColor(GX_KCOLOR0, GXColor{0x00, 0x00, 0xE2, 0x58});
        GXSetTevKColor(GX_KCOLOR1, GXColor{0xB3, 0x00, 0x00, 0xB6});
        GXSetTevKColor(GX_KCOLOR2, GXColor{0xFF, 0x00, 0xFF, 0x80});
        // The movie values overwrote constant registers, so the remembered greys no longer hold
        // and the next ordinary packet must load them all.
        std::fill(std::begin(s_konstLevel), std::end(s_konstLevel), -1);
    } else {
        const f32 diffuse = static_cast<f32>(glGetTextureState(word, GLTS_DiffuseLevel)) / 63.0f;
        const f32 shadow = static_cast<f32>(glGetTextureState(word, GLTS_ShadowLevel)) / 63.0f;
        const f32 gloss = static_cast<f32>(glGetTextureState(word, GLTS_GlossLevel)) / 63.0f;
        // Register 2 holds the complement of register 1. A shadow level of 21 out of 63 gives one
        // third and two thirds, stored as 85 and 170.
        const f32 levels[4] = {diffuse, shadow, 1.0f - shadow, gloss};
        for (u32 k = 0; k < 4; ++k) {
            const s32 grey = zkFloatToInt<u8>(255.5f * levels[k]);
            if (grey == s_konstLevel[k])
                continue;
            s_konstLevel[k] = grey;
            const u8 g = static_cast<u8>(grey);
            GXSetTevKColor(GX_KCOLOR0 + k, GXColor{g, g, g, g});
        }
    }
    u32 map = 0;
    for (u32 slot = 0; slot < GLTT_Num; ++slot) {
        if ((s_state.texconfig & (1u << slot)) == 0)
            continue;
        // The bump map has no wrap field in the state word and is clamped both ways. For the other
        // slots the fields are found by adding the slot number, so their order must match the
        // texture slots.
        const u32 wrap = slot == GLTT_BumpLocal
                             ? static_cast<u32>(GLTM_ClampClamp)
                             : glGetTextureState(word, static_cast<eGLTextureState>(GLTS_DiffuseWrap + slot));
        const u32 filter = glGetTextureState(word, static_cast<eGLTextureState>(GLTS_DiffuseFilter + slot));
        GXTexObj& obj = s_maps.texobj[map];
        const PlatTexture* t = s_maps.texture[map];
        // Bit 1 clamps s and bit 0 clamps t, so a wrap value of 2 clamps s and repeats t.
        GXInitTexObjWrapMode(&obj, (wrap & 2u) != 0 ? GX_CLAMP : GX_REPEAT, (wrap & 1u) != 0 ? GX_CLAMP : GX_REPEAT);
        const bool mipmapped = t != nullptr && t->m_Levels > 1;
        if (filter == GLTF_Linear) {
            const bool palette = t != nullptr && t->m_nPaletteEntries > 0;
            // Without mipmaps a mip filter would have no further levels to read, so a plain one is
            // used. Palette textures take the nearest level, while others blend between two.
            GXInitTexObjFilter(&obj, !mipmapped ? GX_LINEAR : palette ? GX_LIN_MIP_NEAR : GX_LIN_MIP_LIN, GX_LINEAR);
            obj.m_maxAniso = GX_ANISO_1;
        } else {
            GXInitTexObjFilter(&obj, mipmapped ? GX_NEAR_MIP_NEAR : GX_NEAR, GX_NEAR);
        }
        s_maps.dirty |= 1u << map;
        ++map;
    }
}

// Receives each packet with bits for what changed since the one before. The order of the steps
// matters: the view gives mview, the program decides about normals and the movie constants, and
// the texture configuration gives the slots and coordinate attributes that the texture and stream
// steps read. The draw comes last.
void glx_SendFrame_cb(eGLView view, u32 bits, const glModelPacket* packet)
{
    glxSendState& st = s_state;
    // Flags raised by earlier state changes wait until a packet arrives, because the steps they
    // ask for need one.
    if (packet != nullptr && st.dirtyFlags != 0) {
        // Returns stage 0 to the plain channel order and the first two stages to plain alpha
        // operations before the packet sets its own state.
        if (st.shadowSwapChanged) {
            GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
            for (u32 s = 0; s < 2; ++s)
                gxSetTevAlphaOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
            st.shadowSwapChanged = false;
        }
        bits |= st.dirtyFlags;
        st.dirtyFlags = 0;
    }
    constexpr u32 kStateBits = glv_BatchStart | glv_ProgramChanged | glv_TextureChanged | glv_RasterChanged |
                               glv_TextureStateChanged | glv_MatrixChanged | glv_StreamsChanged |
                               glv_TexConfigChanged | glv_UserDataChanged | glv_UserStateKeyChanged |
                               glv_MaterialChanged;
    if ((bits & kStateBits) != 0) {
        if ((bits & glv_BatchStart) != 0 && view != st.view)
            BeginView(view);
        // A call without a packet can only begin a view; every step below reads the packet.
        if (packet == nullptr)
            return;
        if ((bits & glv_ProgramChanged) != 0) {
            st.program = packet->state.program;
            st.normals = UsesNormals(st.program);
        }
        // The returned bits are added because a new configuration can make later steps necessary
        // that the caller did not ask for.
        if ((bits & glv_TexConfigChanged) != 0)
            bits |= glx_SwitchTexConfig(*packet);
        if ((bits & glv_UserDataChanged) != 0)
            glx_SwitchUserData(packet);
        if ((bits & (glv_TextureChanged | glv_TextureStateChanged)) != 0)
            SwitchTextures(*packet);
        if ((bits & glv_RasterChanged) != 0)
            glx_SwitchRaster(*packet);
        if ((bits & glv_MatrixChanged) != 0) {
            zkMatrix4 modelview = st.mview;
            // The identity matrix is recognised by its handle, which saves a lookup and a
            // multiplication: the modelview is then just the view matrix.
            if (packet->state.matrix != glGetIdentityMatrix()) {
                zkMatrix4 model;
                glGetMatrix(packet->state.matrix, model);
                zkMultMatrices(modelview, model, st.mview);
            }
            glxCopyMatrix(st.gxModelview, modelview);
            glx_LoadModelview();
        }
        if ((bits & glv_StreamsChanged) != 0)
            glx_SwitchStreams(*packet);
    }
    if (packet != nullptr && (bits & glv_Packet) != 0)
        glx_DrawPacket(*packet);
}

void glx_DrawPacket(const glModelPacket& packet)
{
    // The extras last for this one draw, so the state that the change bits describe is the same
    // before and after it.
    const Extras ex = ApplyExtras(packet);
    Draw(packet);
    UndoExtras(ex);
    // Makes matrix 0 current again for following packets whose vertices carry no matrix index.
    GXSetCurrentMtx(GX_PNMTX0);
}
