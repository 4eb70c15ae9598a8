// Fog presets and the per-view fog switch; the views sent in order; the projection of a point through a view.
#include "engine/qorra/src/glPlat/glx.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glRenderList.h"
#include "engine/qorra/src/glPlat/glxSend.h"
#include "engine/qorra/src/glPlat/glxTarget.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "platform/gx/GX.h"

#include <iterator>

namespace {

// Sends the frame's views in eGLView order, setting the fog anew for each view it goes on to
// process and placing the frame-buffer grabs around the packets. glx_SetFog only fills s_fog; the
// graphics processor sees the change when glx_SendViews next calls glx_Fog. Some views depend on
// others: a blend view is left out when the view that feeds it has no packets.
constexpr u32 kFogTypes[] = {GX_FOG_LIN, GX_FOG_EXP, GX_FOG_EXP2, GX_FOG_REVEXP, GX_FOG_REVEXP2};
constexpr f32 kFogNear = 0.25f;
constexpr f32 kFogFar = 130.0f;

// The start values keep fog off until a preset is chosen. m_type is an index into kFogTypes, not a
// GX fog constant.
struct FogSettings {
    bool mbOn = false;
    bool mbSky = true;
    u32 m_type = 4;
    f32 m_start = 5.0f;
    f32 m_end = 160.0f;
    f32 m_intensity = 1.0f;
    GXColor m_colour{255, 255, 255, 255};
};

FogSettings s_fog;

// Holds no alpha, because glx_SetFog keeps the one already in s_fog. The presets are filled by
// position, so the member order matters.
struct FogPreset {
    bool mbSky;
    u32 m_type;
    u8 m_r, m_g, m_b;
    f32 m_intensity;
    f32 m_start;
    f32 m_end;
};

// 0: the linear evening haze, also on the sky; 1: a blue reverse-exp2 fog that leaves the sky clear.
constexpr FogPreset kPresets[] = {
    {true, 0, 174, 115, 85, 1.0f, 5.0f, 130.0f},
    {false, 4, 44, 185, 255, 0.5f, 10.0f, 125.0f},
};

// Truncates: 185 at intensity 0.5 gives 92. The intensity must stay within 0 to 1 for every result
// to fit a byte.
u8 Scale(u8 channel, f32 intensity)
{
    return static_cast<u8>(static_cast<f32>(channel) * intensity);
}

// The row vector (v, 1) times m.
zkVector4 Transform(const zkVector4& v, const zkMatrix4& m)
{
    // Row 3 of m is weighted by v.w, so a w of 1 applies the translation.
    zkVector4 r{};
    for (int col = 0; col < 4; ++col)
        r.e[col] = v.x * m.e2[0][col] + v.y * m.e2[1][col] + v.z * m.e2[2][col] + v.w * m.e2[3][col];
    return r;
}

bool HasPackets(eGLView view)
{
    const GLRenderList* list = gl_ViewGetRenderList(view);
    return list != nullptr && !list->IsEmpty();
}

// The grabs before a view's packets; false when the view is not sent.
bool BeforeView(eGLView view, f32 dofRange)
{
    // A false result makes glx_SendViews skip the view's depth clear, packets and closing grabs as
    // well.
    switch (view) {
    case GLV_ShadowBlend0: return false;
    case GLV_Warble: glx_ColourGrab(); break;
    case GLV_WarbleBlend:
        if (!HasPackets(GLV_Warble))
            return false;
        glx_OffsetGrab();
        break;
    case GLV_ShadowBlend1:
        if (!HasPackets(GLV_Shadow1))
            return false;
        glx_ShadowGrab();
        break;
    case GLV_DepthOfField:
        glx_DOFUpdate(dofRange);
        glx_DOFGrab();
        break;
    default: break;
    }
    return true;
}

void AfterView(eGLView view)
{
    if (view == GLV_ShadowTexture)
        glx_ShadowTextureGrab();
    if (glViewGetFilter(view) == GLFilter_Blt) {
        const u32 grab = glGetTexture("target/grab_texture");
        // The copy takes the texture's own size as its destination; without the texture the grab
        // is skipped.
        if (const PlatTexture* t = glx_GetTex(grab, false, false))
            glPlatGrabFrameBufferToTexture(grab, t->m_Width, t->m_Height, 0, 0, 640, 448);
    }
}

} // namespace

void glx_SendViews()
{
    glx_SendReset();
    if (HasPackets(GLV_Warble))
        glx_UpdateWarble();
    const f32 dofRange = glConstantGet("dof/range").x;
    // The enum order is the drawing order, so a view that uses a grab must come after the views
    // whose picture it needs.
    for (int v = 0; v < GLV_Num; ++v) {
        const eGLView view = static_cast<eGLView>(v);
        if (!glViewWillDraw(view))
            continue;
        // An empty view still goes on when it has a filter or is GLV_ScreenGrab, since its work is
        // not only its packets.
        if (!HasPackets(view) && glViewGetFilter(view) == GLFilter_None && view != GLV_ScreenGrab) {
            // An empty shadow texture is still copied out (and cleared).
            if (view == GLV_ShadowTexture)
                glx_ShadowTextureGrab();
            continue;
        }
        glx_Fog(glx_ViewFogged(view));
        if (!BeforeView(view, dofRange))
            continue;
        // Comes after the grabs in BeforeView, which therefore run before this view's depth clear.
        if (glViewGetDepthClear(view))
            glx_ClearZBuffer();
        gl_ViewIterate(view, glx_SendFrame_cb);
        AfterView(view);
    }
    glx_SendEnd();
}

void glx_SetFog(int preset)
{
    zkCallTrace::Record("glx_SetFog", static_cast<float>(preset));
    // A negative preset only switches fog off; the other settings stay. A number past the table, 2
    // or more here, changes nothing, not even the switch.
    if (preset < 0) {
        s_fog.mbOn = false;
        return;
    }
    if (preset >= static_cast<int>(std::size(kPresets)))
        return;
    const FogPreset& p = kPresets[preset];
    s_fog.mbOn = true;
    s_fog.mbSky = p.mbSky;
    s_fog.m_type = p.m_type;
    s_fog.m_colour = GXColor{p.m_r, p.m_g, p.m_b, s_fog.m_colour.a};
    s_fog.m_intensity = p.m_intensity;
    s_fog.m_start = p.m_start;
    s_fog.m_end = p.m_end;
}

bool glx_GetFog()
{
    return s_fog.mbOn;
}

void glx_Fog(bool on)
{
    const GXColor& c = s_fog.m_colour;
    if (!on) {
        GXSetFog(GX_FOG_NONE, s_fog.m_start, s_fog.m_end, kFogNear, kFogFar, c);
        return;
    }
    // Intensity darkens the colour but not its alpha: preset 1 sends (22, 92, 127) for (44, 185,
    // 255).
    const f32 k = s_fog.m_intensity;
    GXSetFog(kFogTypes[s_fog.m_type], s_fog.m_start, s_fog.m_end, kFogNear, kFogFar,
             GXColor{Scale(c.r, k), Scale(c.g, k), Scale(c.b, k), c.a});
}

bool glx_ViewFogged(eGLView view)
{
    if (!s_fog.mbOn)
        return false;
    // Views not listed are drawn without fog even while it is on.
    switch (view) {
    case GLV_Shadowed:
    case GLV_WorldShadowed:
    case GLV_Unshadowed:
    case GLV_Characters:
        return true;
    case GLV_Skybox:
        return s_fog.mbSky;
    default:
        return false;
    }
}

void glplatViewProjectPoint(eGLView view, const zkVector3& point, zkVector3& result)
{
    zkMatrix4 viewMatrix;
    zkMatrix4 projection;
    glViewGetViewMatrix(view, viewMatrix);
    glViewGetProjectionMatrix(view, projection);
    const zkVector4 p = Transform(zkVector4{{{point.x, point.y, point.z, 1.0f}}}, viewMatrix);
    const zkVector4 q = Transform(p, projection);
    // The camera looks along negative z, so -p.z is the distance in front of it. The point must
    // not lie in the camera's own plane, where this is zero.
    const f32 depth = -p.z;
    result.Set(q.x / depth, -q.y / depth, q.z / depth);
}
