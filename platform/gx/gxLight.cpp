// The lighting calls: colour channels, their controls and colours, and the hardware lights.
#include "platform/gx/GX.h"

#include "platform/gx/gx_local.h"
#include "platform/os/OS.h"

#include <cmath>

namespace {

// The channel (0 or 1) a colour-register call names; COLOR0A0 and ALPHA0 name channel 0 as well.
bool ChanIndex(u32 chan, u32* pIndex, const char* pWho)
{
    // On an unknown channel *pIndex is left untouched, so a caller may use it only when this
    // returns true. The report carries the calling function's name through pWho.
    switch (chan) {
    case GX_COLOR0:
    case GX_ALPHA0:
    case GX_COLOR0A0: *pIndex = 0; return true;
    case GX_COLOR1:
    case GX_ALPHA1:
    case GX_COLOR1A1: *pIndex = 1; return true;
    default: OSReport("Error: %s: bad colour channel %u\n", pWho, chan); return false;
    }
}

// Scales the vector in place to length one. A zero vector is left as it is, since dividing by its
// length would fill it with NaNs. GXInitSpecularDir can reach that case with its half vector.
void Normalise(f32 v[3])
{
    const f32 len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0.0f) {
        for (int i = 0; i < 3; ++i)
            v[i] /= len;
    }
}

void Set3(f32 out[3], f32 x, f32 y, f32 z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

} // namespace

void GXSetNumChans(u32 count)
{
    if (gxLogging())
        gxLog("GXSetNumChans(%u)", count);
    // Held to the range 0 to 2, so a count of 5 is stored as 2, while 0 stays 0.
    gxSetState(g_gx.m_numChans, count < 2 ? count : 2u, GX_STATE_KEY);
}

// Builds one control from the arguments, then stores it for each channel the id names.
// Out-of-range settings are replaced by a default instead of refused; only a bad channel id leaves
// the state unchanged, with a report.
void GXSetChanCtrl(u32 chan, bool enable, u32 ambSrc, u32 matSrc, u32 lightMask, u32 diffFn, u32 attnFn)
{
    if (gxLogging())
        gxLog("GXSetChanCtrl(%u, %d, %u, %u, 0x%02X, %u, %u)", chan, enable, ambSrc, matSrc, lightMask, diffFn,
              attnFn);
    gxChanCtrl ctrl;
    ctrl.mbEnable = enable;
    // Anything but GX_SRC_VTX counts as the register, so the stored source is one of two values.
    ctrl.m_ambSrc = ambSrc == GX_SRC_VTX ? GX_SRC_VTX : GX_SRC_REG;
    ctrl.m_matSrc = matSrc == GX_SRC_VTX ? GX_SRC_VTX : GX_SRC_REG;
    // One bit for each of the eight lights: a mask of 0x1FF is kept as 0xFF.
    ctrl.m_lightMask = lightMask & 0xFFu;
    ctrl.m_diffFn = diffFn <= GX_DF_CLAMP ? diffFn : GX_DF_NONE;
    ctrl.m_attnFn = attnFn <= GX_AF_NONE ? attnFn : GX_AF_NONE;
    // Controls are kept for COLOR0, COLOR1, ALPHA0, ALPHA1; the paired names set colour and alpha alike.
    switch (chan) {
    // These four ids are used directly as indices into m_chan, so their values must stay within
    // that array.
    case GX_COLOR0:
    case GX_COLOR1:
    case GX_ALPHA0:
    case GX_ALPHA1: gxSetState(g_gx.m_chan[chan], ctrl, GX_STATE_KEY); break;
    case GX_COLOR0A0:
        gxSetState(g_gx.m_chan[GX_COLOR0], ctrl, GX_STATE_KEY);
        gxSetState(g_gx.m_chan[GX_ALPHA0], ctrl, GX_STATE_KEY);
        break;
    case GX_COLOR1A1:
        gxSetState(g_gx.m_chan[GX_COLOR1], ctrl, GX_STATE_KEY);
        gxSetState(g_gx.m_chan[GX_ALPHA1], ctrl, GX_STATE_KEY);
        break;
    default: OSReport("Error: GXSetChanCtrl: bad colour channel %u\n", chan); break;
    }
}

void GXSetChanAmbColor(u32 chan, GXColor colour)
{
    if (gxLogging())
        gxLog("GXSetChanAmbColor(%u, %u, %u, %u, %u)", chan, colour.r, colour.g, colour.b, colour.a);
    u32 i = 0;
    // A bad channel has been reported by now, and both ambient colours keep their values.
    if (ChanIndex(chan, &i, "GXSetChanAmbColor"))
        gxSetState(g_gx.m_ambColour[i], colour, GX_STATE_LIGHTS);
}

void GXSetChanMatColor(u32 chan, GXColor colour)
{
    if (gxLogging())
        gxLog("GXSetChanMatColor(%u, %u, %u, %u, %u)", chan, colour.r, colour.g, colour.b, colour.a);
    u32 i = 0;
    if (ChanIndex(chan, &i, "GXSetChanMatColor"))
        gxSetState(g_gx.m_matColour[i], colour, GX_STATE_LIGHTS);
}

// Light objects are the caller's memory: initialising one is not drawing state and is not logged; loading it is.

void GXInitLightColor(GXLightObj* light, GXColor colour)
{
    if (light != nullptr)
        light->m_colour = colour;
}

void GXInitLightPos(GXLightObj* light, f32 x, f32 y, f32 z)
{
    if (light != nullptr)
        Set3(light->m_pos, x, y, z);
}

void GXInitLightDir(GXLightObj* light, f32 x, f32 y, f32 z)
{
    if (light != nullptr)
        Set3(light->m_dir, x, y, z);
}

// Sets both the direction and the position, so a later GXInitLightPos or GXInitLightDir on the
// same object overwrites part of the result. For (0, 0, −1) the vector to the light is (0, 0, 1),
// the half vector (0, 0, 2) becomes (0, 0, 1), and the position is (0, 0, 1048576).
void GXInitSpecularDir(GXLightObj* light, f32 x, f32 y, f32 z)
{
    if (light == nullptr)
        return;
    // Towards the light, and the half-angle between that and the eye (looking down −z).
    f32 toLight[3] = {-x, -y, -z};
    Normalise(toLight);
    // The eye direction is (0, 0, 1), so only z changes. An input along +z gives (0, 0, −1) here
    // and the sum cancels to zero, which Normalise leaves alone.
    f32 half[3] = {toLight[0], toLight[1], toLight[2] + 1.0f};
    Normalise(half);
    Set3(light->m_dir, half[0], half[1], half[2]);
    // The light is placed far along its direction, so that the direction from nearby points to it
    // hardly varies.
    const f32 far = 1048576.0f;
    Set3(light->m_pos, toLight[0] * far, toLight[1] * far, toLight[2] * far);
}

void GXInitLightAttn(GXLightObj* light, f32 a0, f32 a1, f32 a2, f32 k0, f32 k1, f32 k2)
{
    GXInitLightAttnA(light, a0, a1, a2);
    GXInitLightAttnK(light, k0, k1, k2);
}

void GXInitLightAttnA(GXLightObj* light, f32 a0, f32 a1, f32 a2)
{
    if (light != nullptr)
        Set3(light->m_a, a0, a1, a2);
}

void GXInitLightAttnK(GXLightObj* light, f32 k0, f32 k1, f32 k2)
{
    if (light != nullptr)
        Set3(light->m_k, k0, k1, k2);
}

// Writes the same m_k as GXInitLightAttnK, so the later of the two calls wins; m_a is not touched.
// With refDist 10 and refBright 0.5 the excess is 1: gentle gives k1 = 0.1, medium k1 = 0.05 and
// k2 = 0.005, steep k2 = 0.01, and each sums to 2 at distance 10.
void GXInitLightDistAttn(GXLightObj* light, f32 refDist, f32 refBright, u32 fn)
{
    if (light == nullptr)
        return;
    // k0 + k1·r + k2·r² = 1 / refBright at the reference distance r, with k0 = 1.
    const bool usable = refDist > 0.0f && refBright > 0.0f && refBright < 1.0f;
    const f32 excess = usable ? (1.0f - refBright) / refBright : 0.0f;
    f32 k1 = 0.0f, k2 = 0.0f;
    // Unusable reference values take the default branch, leaving 1, 0, 0: no falloff with
    // distance. The divisions by refDist are then never reached.
    switch (usable ? fn : GX_DA_OFF) {
    case GX_DA_GENTLE: k1 = excess / refDist; break;
    case GX_DA_MEDIUM:
        k1 = 0.5f * excess / refDist;
        k2 = 0.5f * excess / (refDist * refDist);
        break;
    case GX_DA_STEEP: k2 = excess / (refDist * refDist); break;
    default: break;
    }
    Set3(light->m_k, 1.0f, k1, k2);
}

void GXLoadLightObjImm(const GXLightObj* light, u32 lightId)
{
    // Logged before the id is checked, so a call refused below still appears in the log unless its
    // light is null.
    if (gxLogging() && light != nullptr)
        gxLog("GXLoadLightObjImm(colour %u %u %u %u, pos %g %g %g, dir %g %g %g, a %g %g %g, k %g %g %g, 0x%02X)",
              light->m_colour.r, light->m_colour.g, light->m_colour.b, light->m_colour.a,
              static_cast<f64>(light->m_pos[0]), static_cast<f64>(light->m_pos[1]), static_cast<f64>(light->m_pos[2]),
              static_cast<f64>(light->m_dir[0]), static_cast<f64>(light->m_dir[1]), static_cast<f64>(light->m_dir[2]),
              static_cast<f64>(light->m_a[0]), static_cast<f64>(light->m_a[1]), static_cast<f64>(light->m_a[2]),
              static_cast<f64>(light->m_k[0]), static_cast<f64>(light->m_k[1]), static_cast<f64>(light->m_k[2]),
              lightId);
    // A light id is one bit of a mask.
    if (light == nullptr || lightId == 0 || lightId > GX_LIGHT7 || (lightId & (lightId - 1)) != 0) {
        OSReport("Error: GXLoadLightObjImm: no light or bad light id 0x%X\n", lightId);
        return;
    }
    // Turns the bit into an array index: 0x04 gives 2. The loop ends because exactly one bit is
    // known to be set.
    u32 index = 0;
    while ((1u << index) != lightId)
        ++index;
    gxSetState(g_gx.m_light[index], *light, GX_STATE_LIGHTS);
}
