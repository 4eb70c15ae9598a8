// Packet user data and lights.
#include "engine/qorra/src/glPlat/glxUserData.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/gl/ShaderSkinMesh.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/qorra/src/glPlat/glplatMatrix.h"
#include "engine/qorra/src/glPlat/glxSend.h"
#include "engine/qorra/src/glPlat/gxState.h"

#include <cmath>
#include <cstring>

namespace {

// Diffuse lights use GX_LIGHT0 to GX_LIGHT3 and specular lights start at GX_LIGHT4, so this limit
// keeps the two groups apart in the eight GX lights. Records past the fourth are ignored.
constexpr u32 kMaxLights = 4;
constexpr f32 kColourScale = 255.5f;
constexpr f32 kFarAway = 1048576.0f; // 2^20: where directional lights are placed
constexpr f32 kSpecularBoost = 1.25f;
constexpr u16 kScreenWidth = 640;
constexpr u16 kScreenHeight = 448;

u8 Channel(f32 value)
{
    return zkFloatToInt<u8>(kColourScale * value);
}

GXColor Colour255(const f32* c)
{
    return GXColor{zkFloatToInt<u8>(255.0f * c[0]), zkFloatToInt<u8>(255.0f * c[1]), zkFloatToInt<u8>(255.0f * c[2]),
                   zkFloatToInt<u8>(255.0f * c[3])};
}

// Scales to unit length: (3, 0, 4) becomes (0.6, 0, 0.8). The negated test also catches a NaN
// length, so a zero or NaN vector comes back unchanged instead of being divided.
zkVector3 Normalised(const zkVector3& v)
{
    const f32 len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(len > 0.0f))
        return v;
    return zkVector3{{{v.x / len, v.y / len, v.z / len}}};
}

// Reads the current view matrix of the send state, so a cell camera chosen in glx_SwitchUserData
// has to be in place before it is called.
zkVector3 ToViewDirection(const f32* d)
{
    zkVector3 out;
    zkMultDirVectorMatrix(out, zkVector3{{{d[0], d[1], d[2]}}}, glx_GetSendState().mview);
    return out;
}

// A block's count and its records.
template <typename T>
u32 Records(const void* data, const T*& records)
{
    // The records start four bytes into the block. Callers use the typed pointer only to find a
    // record and copy it out with memcpy before reading its fields.
    u32 count;
    std::memcpy(&count, data, sizeof(count));
    records = reinterpret_cast<const T*>(static_cast<const u8*>(data) + sizeof(u32));
    return count;
}

// Ambient comes from the channel's register, while `matSrc` picks vertex colours or the material
// register. GX_AF_SPOT is what makes the attenuation set on each light object count.
void LightChannel0(u32 mask, u32 matSrc)
{
    GXSetChanCtrl(GX_COLOR0, true, GX_SRC_REG, matSrc, mask, GX_DF_CLAMP, GX_AF_SPOT);
}

// m = a × b for 3 x 4 matrices applied to column vectors.
void Concat(f32 (&out)[3][4], const f32 (&a)[3][4], const f32 (&b)[3][4])
{
    // The missing fourth row is taken as 0 0 0 1, so a's translation enters only in column 3: with
    // identity rotations, x offsets 5 and 2 give 7. `out` must not be `a` or `b`, because it is
    // written while they are still read.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + (c == 3 ? a[r][3] : 0.0f);
}

// Loads one position and one normal matrix per record. The record's matrix applies to the vertex
// first, then model and view, which are joined once before the loop.
void Skin(const glModelPacket& packet, const void* data)
{
    const glxSendState& st = glx_GetSendState();
    zkMatrix4 model;
    glGetMatrix(packet.state.matrix, model);
    zkMatrix4 modelview;
    zkMultMatrices(modelview, model, st.mview);
    f32 base[3][4];
    glxCopyMatrix(base, modelview);
    const GLSkinUserData* records;
    const u32 count = Records(data, records);
    for (u32 i = 0; i < count; ++i) {
        GLSkinUserData rec;
        std::memcpy(&rec, &records[i], sizeof(rec));
        // A `reg` of -99 gives slot 0 and -72 gives 27, which is GX_PNMTX9. A record outside that
        // range is skipped and the rest are still loaded.
        const s32 slot = rec.reg + 99;
        if (slot < 0 || slot > static_cast<s32>(GX_PNMTX9))
            continue; // no position matrix there
        f32 m[3][4];
        Concat(m, base, rec.mat);
        f32 n[3][4];
        glx_NormalMatrix(n, m);
        GXLoadPosMtxImm(m, static_cast<u32>(slot));
        // GX selects position and normal matrix by one index, so both must go to the same slot.
        GXLoadNrmMtxImm(n, static_cast<u32>(slot));
    }
}

void DirectionalLights(const void* data)
{
    glxSendState& st = glx_GetSendState();
    // These lights overwrite the same light objects that glud_Light fills, so its next call has to
    // load its own again.
    st.reloadPointLights = true;
    const GLDirectionalLightUserData* records;
    const u32 count = Records(data, records);
    for (u32 i = 0; i < count && i < kMaxLights; ++i) {
        GLDirectionalLightUserData rec;
        std::memcpy(&rec, &records[i], sizeof(rec));
        GXLightObj light{};
        GXInitLightColor(&light, GXColor{Channel(rec.colour[0]), Channel(rec.colour[1]), Channel(rec.colour[2]),
                                         Channel(rec.colour[3])});
        const zkVector3 d = ToViewDirection(rec.direction);
        // GX lights have positions, not directions. A unit vector (0, 1, 0) puts the light at y =
        // 1048576, far enough for its rays to be nearly parallel across the scene. With GX_DA_OFF
        // below, that distance does not dim it.
        GXInitLightPos(&light, d.x * kFarAway, d.y * kFarAway, d.z * kFarAway);
        GXInitLightAttnA(&light, 1.0f, 0.0f, 0.0f);
        GXInitLightDistAttn(&light, kFarAway, 1.0f, GX_DA_OFF);
        GXLoadLightObjImm(&light, GX_LIGHT0 << i);
        st.lightMask |= GX_LIGHT0 << i;
    }
    LightChannel0(st.lightMask, GX_SRC_VTX);
}

// Sets up three TEV stages that pass the shadow colour through unchanged and work out its alpha
// from the texture. Modes other than 3 change nothing.
void ShadowVolume(const void* data)
{
    u32 mode;
    std::memcpy(&mode, data, sizeof(mode));
    if (mode != 3)
        return;
    glxSendState& st = glx_GetSendState();
    // The next packet re-applies its configuration, which also puts the swap mode and operations back.
    st.dirtyFlags = glv_TexConfigChanged;
    st.shadowSwapChanged = true;
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP3); // texture alpha = its red
    gxSetNumTevStages(3);
    GXSetTevColorIn(0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C1);
    // Gives the constant where the texel's red is above A0, which is 64, and 0 elsewhere.
    gxSetTevAlphaIn(0, GX_CA_TEXA, GX_CA_A0, GX_CA_KONST, GX_CA_ZERO);
    gxSetTevAlphaOp(0, GX_TEV_COMP_A8_GT, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevColorIn(1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    // Computes constant - previous × constant, which inverts the mask. With a constant of 255, a
    // texel above 64 ends at 0 and one at or below 64 ends at 255.
    gxSetTevAlphaIn(1, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_CA_KONST);
    gxSetTevAlphaOp(1, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevColorIn(2, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    // Multiplies the inverted mask by the alpha of the shadow colour in register 1, so that alpha
    // sets the shadow's strength.
    gxSetTevAlphaIn(2, GX_CA_ZERO, GX_CA_APREV, GX_CA_A1, GX_CA_ZERO);
    gxSetTevAlphaOp(2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevColor(GX_TEVREG0, GXColor{64, 64, 64, 64});
    GXSetTevColor(GX_TEVREG1, st.shadowColour[st.view == GLV_ShadowBlend1 ? 1 : 0]);
}

// Puts back what the previous packet's user data may have changed, so that a block affects only
// its own packet. State newly set in Apply needs its default restored here.
void Reset()
{
    glxSendState& st = glx_GetSendState();
    st.reloadPointLights = true;
    st.reloadSpecLights = true;
    gxSetChanAmbColour(0, st.worldAmbient);
    // The mask tells whether a light block switched the channel on. Clearing it also matters
    // because the light functions only OR bits into it.
    if (st.lightMask != 0) {
        GXSetChanCtrl(GX_COLOR0, false, GX_SRC_REG, GX_SRC_VTX, st.lightMask, GX_DF_NONE, GX_AF_NONE);
        st.lightMask = 0;
    }
    if (st.specMask != 0) {
        // glud_Specular raises the channel count to 2, so it returns to 1 along with switching off
        // the second channel.
        gxSetNumChans(1);
        GXSetChanCtrl(GX_COLOR1, false, GX_SRC_REG, GX_SRC_VTX, st.specMask, GX_DF_NONE, GX_AF_NONE);
        st.specMask = 0;
    }
    st.envDiffuse = st.mobileDiffuse = st.constantColour = st.viewport = false;
    st.translucent = st.noRasterizedAlpha = st.noFog = st.coPlanar = false;
    GXSetScissor(0, 0, kScreenWidth, kScreenHeight);
}

void Apply(const glModelPacket& packet, eGLUserData kind, GLUserBlock* block)
{
    glxSendState& st = glx_GetSendState();
    const void* data = glUserGetData(block);
    switch (kind) {
    case GLUD_Skin: Skin(packet, data); break;
    case GLUD_Light: glud_Light(data); break;
    case GLUD_ShadowVolume: ShadowVolume(data); break;
    case GLUD_Specular:
        if (st.allowSpecular)
            glud_Specular(data);
        break;
    case GLUD_ShadowBuffer: break;
    case GLUD_Translucent: {
        f32 opacity;
        std::memcpy(&opacity, data, sizeof(opacity));
        const u8 v = zkFloatToInt<u8>(255.0f * opacity);
        // Translucent, ConstantColour and NoRasterizedAlpha all write GX_TEVREG2. If a packet
        // carries more than one, the kind with the highest enum value leaves its colour there.
        GXSetTevColor(GX_TEVREG2, GXColor{v, v, v, v});
        st.translucent = true;
        break;
    }
    case GLUD_EnvDiffuse:
        if (st.allowSpecular)
            st.envDiffuse = true;
        break;
    case GLUD_ConstantColour: {
        u8 c[4];
        std::memcpy(c, data, sizeof(c));
        GXSetTevColor(GX_TEVREG2, GXColor{c[0], c[1], c[2], c[3]});
        st.constantColour = true;
        break;
    }
    case GLUD_Ambient: {
        f32 c[4];
        std::memcpy(c, data, sizeof(c));
        gxSetChanAmbColour(0, Colour255(c));
        break;
    }
    case GLUD_Diffuse: {
        f32 c[4];
        std::memcpy(c, data, sizeof(c));
        gxSetChanMatColour(0, Colour255(c));
        // The light functions select vertex colours as material, so a lit channel must be switched
        // to the register for this colour to show. That holds only if the light blocks were
        // applied earlier, since a later one selects vertex colours again.
        if (st.lightMask != 0)
            LightChannel0(st.lightMask, GX_SRC_REG);
        break;
    }
    case GLUD_DirectionalLight: DirectionalLights(data); break;
    case GLUD_Viewport:
        // Only stored and flagged here; no GX viewport call is made at this point.
        std::memcpy(&st.viewportRecord, data, sizeof(st.viewportRecord));
        st.viewport = true;
        break;
    case GLUD_Scissor: {
        // A record of no area stands for no record: the whole screen.
        GLScissorUserData s;
        std::memcpy(&s, data, sizeof(s));
        if (s.wd == 0 || s.ht == 0)
            s = GLScissorUserData{0, 0, kScreenWidth, kScreenHeight};
        GXSetScissor(s.xOrig, s.yOrig, s.wd, s.ht);
        break;
    }
    case GLUD_NoRasterizedAlpha:
        GXSetTevColor(GX_TEVREG2, GXColor{255, 255, 255, 255});
        st.noRasterizedAlpha = true;
        break;
    case GLUD_MobileDiffuse: st.mobileDiffuse = true; break;
    case GLUD_NoFog: st.noFog = true; break;
    case GLUD_CoPlanar: st.coPlanar = true; break;
    case GLUD_Num: break;
    }
}

} // namespace

// Loads one light into the GX light `lightId`. An outer radius of exactly 0 marks a directional
// light, whose `worldPosition` is read as a direction; otherwise it is a point in the world, moved
// into view space.
void glx_LoadLight(const GLLightUserData& rec, u32 lightId)
{
    GXLightObj light{};
    const f32 k = rec.intensity;
    GXInitLightColor(&light, GXColor{Channel(rec.colour[0] * k), Channel(rec.colour[1] * k),
                                     Channel(rec.colour[2] * k), Channel(rec.colour[3] * k)});
    const zkMatrix4& view = glx_GetSendState().mview;
    GXInitLightAttnA(&light, 1.0f, 0.0f, 0.0f);
    if (rec.outerRadius == 0.0f) {
        const zkVector3 d = Normalised(zkVector3{{{rec.worldPosition[0], rec.worldPosition[1], rec.worldPosition[2]}}});
        zkVector3 v;
        zkMultDirVectorMatrix(v, d, view);
        GXInitLightPos(&light, v.x * kFarAway, v.y * kFarAway, v.z * kFarAway);
        GXInitLightDistAttn(&light, kFarAway, 1.0f, GX_DA_OFF);
    } else {
        zkVector3 p;
        zkMultPosVectorMatrix(p, zkVector3{{{rec.worldPosition[0], rec.worldPosition[1], rec.worldPosition[2]}}},
                              view);
        GXInitLightPos(&light, p.x, p.y, p.z);
        // Half brightness is reached at 0.666 of the outer radius: for a radius of 30, at 19.98.
        // The steep curve falls with the square of the distance and still leaves about 0.31 at the
        // radius itself, so the light has no hard edge there.
        GXInitLightDistAttn(&light, 0.666f * rec.outerRadius, 0.5f, GX_DA_STEEP);
    }
    GXLoadLightObjImm(&light, lightId);
}

void glud_Light(const void* data)
{
    glxSendState& st = glx_GetSendState();
    const GLLightUserData* records;
    const u32 count = Records(data, records);
    for (u32 i = 0; i < count && i < kMaxLights; ++i) {
        // The mask is built on each call, even when the light objects are still loaded and only
        // the channel needs setting.
        st.lightMask |= GX_LIGHT0 << i;
        if (st.reloadPointLights) {
            GLLightUserData rec;
            std::memcpy(&rec, &records[i], sizeof(rec));
            glx_LoadLight(rec, GX_LIGHT0 << i);
        }
    }
    st.reloadPointLights = false;
    LightChannel0(st.lightMask, GX_SRC_VTX);
}

void glud_Specular(const void* data)
{
    glxSendState& st = glx_GetSendState();
    const GLSpecularUserData* records;
    const u32 count = Records(data, records);
    for (u32 i = 0; i < count && i < kMaxLights; ++i) {
        st.specMask |= GX_LIGHT4 << i;
        if (!st.reloadSpecLights)
            continue;
        GLSpecularUserData rec;
        std::memcpy(&rec, &records[i], sizeof(rec));
        // An intensity of 0.8 becomes 1.0 after the boost.
        const f32 k = rec.intensity * kSpecularBoost;
        GXLightObj light{};
        GXInitLightColor(&light, GXColor{Channel(rec.colour[0] * k), Channel(rec.colour[1] * k),
                                         Channel(rec.colour[2] * k), Channel(rec.colour[3] * k)});
        zkVector3 d = Normalised(zkVector3{{{rec.worldDirection[0], rec.worldDirection[1], rec.worldDirection[2]}}});
        // Normalised again because the view matrix may carry a scale.
        d = Normalised(ToViewDirection(d.e));
        GXInitSpecularDir(&light, d.x, d.y, d.z);
        // Approximates a specular power as a quotient of c² and k0 + k2·c², where c is the cosine
        // to the half-angle. For exponent 16, k0 is 8 and k2 is -7: c = 1 gives 1 and c = 0.9
        // gives about 0.35. The two constants must add up to 1 to keep the peak at 1.
        GXInitLightAttn(&light, 0.0f, 0.0f, 1.0f, rec.exponent / 2.0f, 0.0f, 1.0f - rec.exponent / 2.0f);
        GXLoadLightObjImm(&light, GX_LIGHT4 << i);
    }
    st.reloadSpecLights = false;
    gxSetNumChans(2);
    GXSetChanCtrl(GX_COLOR1, true, GX_SRC_REG, GX_SRC_REG, st.specMask, GX_DF_NONE, GX_AF_SPEC);
}

// Run for each packet before it is drawn. The reset comes first, so a null packet or one without
// user data just returns to the defaults.
void glx_SwitchUserData(const glModelPacket* packet)
{
    Reset();
    if (packet == nullptr || packet->userData == nullptr)
        return;
    glxSendState& st = glx_GetSendState();
    const GLUserDataTable& table = *packet->userData;
    if (st.view == GLV_ShadowTexture && table.block[GLUD_Skin] != nullptr && table.block[GLUD_Viewport] != nullptr) {
        // A shadow drawn into its cell of the shadow texture sees the character through the cell's camera.
        GLViewportUserData vp;
        std::memcpy(&vp, glUserGetData(table.block[GLUD_Viewport]), sizeof(vp));
        // Must come before the loop, because the skin matrices and light directions are computed
        // from `mview`.
        glGetMatrix(vp.view, st.mview);
    }
    // Blocks are applied in the order of the enum values, which decides the result where kinds
    // write the same register or channel. Reordering eGLUserData therefore changes the rendering.
    for (u32 kind = 0; kind < GLUD_Num; ++kind)
        if (table.block[kind] != nullptr)
            Apply(*packet, static_cast<eGLUserData>(kind), table.block[kind]);
}
