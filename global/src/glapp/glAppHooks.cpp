// The game's packet hooks. The attach hook works on W, the working packet (at first the one given), and s, its
// order slot: every step that changes something makes a frame copy of W (with its own user-data table, so
// detaching from the copy leaves W alone) that becomes the new W. Base passes are attached before their extra
// passes, one slot earlier.
#include "global/src/glapp/glApp.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glRasterState.h"
#include "global/src/glapp/glApp_local.h"
#include "global/src/world/ScreenEffects.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr u32 kMaxSlot = 6;

struct Resources {
    u32 unlit3d = 0xFFFFFFFFu;
    u32 movie2d = 0xFFFFFFFFu;
    u32 black = 0xFFFFFFFFu;
    u32 movieY = 0xFFFFFFFFu;
    u32 movieU = 0xFFFFFFFFu;
    u32 movieV = 0xFFFFFFFFu;
};
Resources s_res;

void Attach(eGLView view, u32 slot, const glModelPacket* packet)
{
    gl_ViewAttachPacket(view, std::min(slot, kMaxSlot), packet);
}

// A frame copy of the packet with its own user-data table; null when frame memory is short.
glModelPacket* Copy(const glModelPacket* packet)
{
    return glModelPacketDup(packet, true);
}

u32 Blend(const glModelPacket& p)
{
    return glGetRasterState(p.state.raster, GLS_AlphaBlend);
}

void SetBlend(glModelPacket& p, eGLBlend blend)
{
    glSetRasterState(p.state.raster, GLS_AlphaBlend, blend);
}

// Attaches the block unless the packet already carries one of its kind.
void AttachOnce(GLUserBlock* block, glModelPacket& p)
{
    if (block != nullptr && !glUserHasType(static_cast<eGLUserData>(block->kind), &p))
        glUserAttach(block, &p, false);
}

// The index of the packet's first stream of a kind, or -1.
int FindStream(const glModelPacket& p, eGLStream kind)
{
    for (u32 i = 0; p.streams != nullptr && i < p.numStreams; ++i)
        if (p.streams[i].id == kind)
            return static_cast<int>(i);
    return -1;
}

// The packet's stream table copied into frame memory with `extra` free entries after it; null when short.
glModelStream* CopyStreams(const glModelPacket& p, u32 extra)
{
    auto* streams = static_cast<glModelStream*>(
        glFrameAlloc(static_cast<u32>(sizeof(glModelStream) * (p.numStreams + extra)), GLM_Header));
    if (streams != nullptr && p.numStreams > 0)
        std::memcpy(streams, p.streams, sizeof(glModelStream) * p.numStreams);
    return streams;
}

void ReportOnce(bool& reported, const char* what)
{
    if (reported)
        return;
    reported = true;
    zkPrintf("Error: %s\n", what);
}

// The gloss pass of steps over bump, light-map or plain diffuse materials: the base copy (without the gloss map
// and the specular lights) at s, then the gloss copy (the gloss map alone, added on black, unlit) as W at s + 1.
const glModelPacket* GlossPass(eGLView view, u32& s, const glModelPacket* w)
{
    glModelPacket* base = Copy(w);
    glModelPacket* gloss = Copy(w);
    if (base == nullptr || gloss == nullptr)
        return nullptr;
    base->state.texconfig &= static_cast<u8>(~GLTT_Gloss_bit);
    glUserDetach(GLUD_Specular, base);
    Attach(view, s, base);
    glUserDetach(GLUD_Light, gloss);
    gloss->state.texconfig = GLTT_Diffuse_bit | GLTT_Gloss_bit;
    gloss->state.texture[GLTT_Diffuse] = s_res.black;
    SetBlend(*gloss, GLB_Additive);
    ++s;
    return gloss;
}

// The light-map pass: the base copy without the light map at s + 1, then the light map alone, drawn through the
// diffuse slot with the light map's coordinates, as W at s + 2. A packet without light-map or diffuse coordinates
// goes on as its base copy alone.
const glModelPacket* LightMapPass(eGLView view, u32& s, const glModelPacket* w)
{
    const int shadow = FindStream(*w, GLStream_Shadow);
    const int diffuse = FindStream(*w, GLStream_Diffuse);
    glModelPacket* base = Copy(w);
    if (base == nullptr)
        return nullptr;
    base->state.texconfig &= static_cast<u8>(~GLTT_Shadow_bit);
    if (shadow < 0 || diffuse < 0) {
        static bool reported = false;
        ReportOnce(reported, "a light-mapped packet has no light-map or diffuse coordinates; drawn without its "
                             "light map");
        return base;
    }
    ++s;
    Attach(view, s, base);
    glModelPacket* map = Copy(w);
    glModelStream* streams = map != nullptr ? CopyStreams(*w, 0) : nullptr;
    GLUserBlock* white = glUserAlloc(GLUD_ConstantColour, 4, false);
    if (streams == nullptr || white == nullptr)
        return nullptr;
    map->state.texconfig = GLTT_Diffuse_bit;
    map->state.texture[GLTT_Diffuse] = w->state.texture[GLTT_Shadow];
    SetBlend(*map, GLB_Luminance);
    glSetRasterState(map->state.raster, GLS_DepthWrite, 0);
    if (glUserHasType(GLUD_Light, map)) {
        glUserDetach(GLUD_Light, map);
        map->state.program = s_res.unlit3d;
    }
    std::memset(glUserGetData(white), 255, 4);
    glUserAttach(white, map, false);
    AttachOnce(glAppGetNoFogUserData(), *map);
    // The diffuse slot samples through the light map's coordinates; the kind stays diffuse.
    streams[diffuse] = streams[shadow];
    streams[diffuse].id = GLStream_Diffuse;
    map->streams = streams;
    ++s;
    return map;
}

// Blended packets of the world views go to a later view: unshadowed while the world is darkened (so that they
// are not darkened), else the characters' view.
void RemapView(eGLView& view, u32& s, const glModelPacket& w)
{
    if (Blend(w) == GLB_None)
        return;
    if (view == GLV_Shadowed || view == GLV_WorldShadowed || view == GLV_Unshadowed) {
        if (WorldDarkening::Instance()->mActive) {
            view = GLV_Unshadowed;
            s += 1;
        } else {
            view = GLV_Characters;
            s += 2;
        }
    } else if (view == GLV_Characters) {
        s += 1;
    }
}

// The environment pass: the base copy (no gloss or self-illumination map, no environment lookup, no vertex
// alpha) at s, then the environment copy (the gloss map by the normal, added on black, unlit) as W at s + 1.
const glModelPacket* EnvironmentPass(eGLView view, u32& s, const glModelPacket* w)
{
    glModelPacket* base = Copy(w);
    glModelPacket* env = Copy(w);
    if (base == nullptr || env == nullptr)
        return nullptr;
    base->state.texconfig &= static_cast<u8>(~(GLTT_Gloss_bit | GLTT_SelfIllum_bit));
    glUserDetach(GLUD_EnvDiffuse, base);
    glUserAttach(glApp_GetNoRasterizedAlphaUserData(), base, false);
    Attach(view, s, base);
    env->state.texture[GLTT_Diffuse] = s_res.black;
    SetBlend(*env, GLB_ScaledAdditive);
    glUserDetach(GLUD_Light, env);
    AttachOnce(glAppGetNoFogUserData(), *env);
    ++s;
    return env;
}

} // namespace

void glApp_LookUpResources()
{
    s_res.unlit3d = glGetProgram("3d unlit");
    s_res.movie2d = glGetProgram("2d movie");
    s_res.black = glGetTexture("global/black");
    s_res.movieY = glGetTexture("movie");
    s_res.movieU = glGetTexture("movie_u");
    s_res.movieV = glGetTexture("movie_v");
}

void glAppAttachPacket(eGLView view, u32 slot, const glModelPacket* packet)
{
    if (packet == nullptr)
        return;
    u32 s = slot;
    if (view >= GLV_Particles) {
        Attach(view, s, packet);
        return;
    }
    const glModelPacket* w = packet;
    // Co-planar decals get the console's co-planar depth mode and a depth test of their own.
    if ((view == GLV_CoPlanar0 || view == GLV_CoPlanar) && w->indexBuffer != nullptr &&
        !glUserHasType(GLUD_CoPlanar, w)) {
        glModelPacket* copy = Copy(w);
        if (copy == nullptr)
            return;
        glUserAttach(glAppGetCoPlanarUserData(), copy, false);
        glSetRasterState(copy->state.raster, GLS_DepthFunc, GLD_Less);
        glSetRasterState(copy->state.raster, GLS_DepthTest, 1);
        glSetRasterState(copy->state.raster, GLS_DepthWrite, 1);
        w = copy;
        ++s;
    }
    // Translucent packets must blend: none becomes standard, additive becomes scaled by the translucency.
    if (glUserHasType(GLUD_Translucent, w) && (Blend(*w) == GLB_None || Blend(*w) == GLB_Additive)) {
        glModelPacket* copy = Copy(w);
        if (copy == nullptr)
            return;
        SetBlend(*copy, Blend(*w) == GLB_None ? GLB_Standard : GLB_ScaledAdditive);
        w = copy;
    }
    // Gloss over a bump map: the gloss and self-illumination maps and the environment lookup are dropped.
    const u8 config = w->state.texconfig;
    if (config == 0x31 || config == 0x39) {
        glModelPacket* copy = Copy(w);
        if (copy == nullptr)
            return;
        copy->state.texconfig = GLTT_Diffuse_bit | GLTT_BumpLocal_bit;
        glUserDetach(GLUD_EnvDiffuse, copy);
        w = copy;
    }
    switch (w->state.texconfig) {
    case 0x33:
    case 0x17:
    case 0x37: w = GlossPass(view, s, w); break;
    case 0x07:
    case 0x27: w = LightMapPass(view, s, w); break;
    default: break;
    }
    if (w == nullptr)
        return;
    RemapView(view, s, *w);
    if (glUserHasType(GLUD_EnvDiffuse, w))
        w = EnvironmentPass(view, s, w);
    if (w != nullptr)
        Attach(view, s, w);
}

const glModelPacket* glAppModifyPacket(eGLView, const glModelPacket* packet)
{
    if (packet == nullptr || packet->state.texture[GLTT_Diffuse] != s_res.movieY)
        return packet;
    // The luma, blue and red planes through the diffuse, detail and light-map slots: the detail slot samples
    // through a copy of the diffuse coordinates, the light-map slot through the packet's own, or, for a packet
    // with one set (the front end's images), through a second copy.
    const int diffuse = FindStream(*packet, GLStream_Diffuse);
    const bool ownShadow = FindStream(*packet, GLStream_Shadow) >= 0;
    const u32 extra = ownShadow ? 1 : 2;
    if (diffuse < 0 || packet->numStreams + extra > 0xFF) {
        static bool reported = false;
        ReportOnce(reported, "a movie packet has no diffuse coordinates; drawn without the movie program");
        return packet;
    }
    glModelPacket* copy = Copy(packet);
    glModelStream* streams = copy != nullptr ? CopyStreams(*packet, extra) : nullptr;
    if (streams == nullptr)
        return packet;
    glSetRasterState(copy->state.raster, GLS_AlphaTest, GLA_None);
    SetBlend(*copy, GLB_None);
    copy->state.program = s_res.movie2d;
    copy->state.texture[GLTT_Diffuse] = s_res.movieY;
    copy->state.texture[GLTT_Detail] = s_res.movieU;
    copy->state.texture[GLTT_Shadow] = s_res.movieV;
    copy->state.texconfig = GLTT_Diffuse_bit | GLTT_Detail_bit | GLTT_Shadow_bit;
    for (int slot : {GLTT_Diffuse, GLTT_Detail, GLTT_Shadow}) {
        glSetTextureState(copy->state.texturestate, static_cast<eGLTextureState>(GLTS_DiffuseWrap + slot),
                          GLTM_ClampClamp);
        glSetTextureState(copy->state.texturestate, static_cast<eGLTextureState>(GLTS_DiffuseFilter + slot),
                          GLTF_Linear);
    }
    streams[packet->numStreams] = streams[diffuse];
    streams[packet->numStreams].id = GLStream_Detail;
    if (!ownShadow) {
        streams[packet->numStreams + 1] = streams[diffuse];
        streams[packet->numStreams + 1].id = GLStream_Shadow;
    }
    copy->streams = streams;
    copy->numStreams = static_cast<u8>(packet->numStreams + extra);
    return copy;
}
