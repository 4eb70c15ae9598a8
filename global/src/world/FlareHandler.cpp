// Lens flares: their list and their camera-facing quads.
#include "global/src/world/FlareHandler.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glView.h"
#include "global/src/ai/cGame.h"

#include <cmath>

namespace {

// Turns helper matrices into flares kept in two lists, and draws each as one additive quad that
// turns with its place in the view. Render fetches the view matrix into a member before RenderList
// hands it to MakeQuad, so RenderList depends on being called from there. Halos and glows share
// the raster state and quad maths and differ in texture. The lists grow with each AddHalo or
// AddGlow until Cleanup empties them.
FlareStruct MakeFlare(int type, const zkMatrix4& m)
{
    FlareStruct f;
    f.type = type;
    f.size = std::sqrt(m.m11 * m.m11 + m.m12 * m.m12 + m.m13 * m.m13);
    f.worldPosition = m.GetTranslation();
    return f;
}

// Vectors multiply from the left here, so an axis of the camera is a column of the view matrix and
// the translation sits in row 3.
zkVector3 Column(const zkMatrix4& m, int c)
{
    zkVector3 v;
    v.Set(m.e2[0][c], m.e2[1][c], m.e2[2][c]);
    return v;
}

} // namespace

FlareHandler* FlareHandler::Instance()
{
    static FlareHandler instance;
    return &instance;
}

void FlareHandler::AddHalo(const zkMatrix4& m)
{
    halos.push_back(MakeFlare(FlareStruct::kHalo, m));
}

void FlareHandler::AddGlow(const zkMatrix4& m)
{
    glows.push_back(MakeFlare(FlareStruct::kGlow, m));
}

void FlareHandler::Cleanup()
{
    halos.clear();
    glows.clear();
}

glQuad3 FlareHandler::MakeQuad(const FlareStruct& flare, const zkMatrix4& view)
{
    const zkVector3& w = flare.worldPosition;
    // The flare in view space.
    f32 q[3];
    for (int c = 0; c < 3; ++c)
        q[c] = w.x * view.e2[0][c] + w.y * view.e2[1][c] + w.z * view.e2[2][c] + view.e2[3][c];
    // The sprite turns as the flare crosses the view: an eighth of a turn straight ahead.
    const f32 half = flare.size / 2.0f;
    f32 s = 0.0f;
    f32 c = half;
    // A flare with q[1] at exactly zero skips the division and keeps s = 0 and c = half, an
    // unturned quad.
    if (q[1] != 0.0f) {
        const f32 ratio = 8192.0f * q[0] / q[1];
        // A tiny q[1] can push the ratio to infinity or past what s64 holds, where the cast would
        // be undefined; such a ratio counts as 0.
        const s64 turns = std::isfinite(ratio) && std::fabs(ratio) < 1e15f ? static_cast<s64>(ratio) : 0;
        // The cast to u16 wraps whole turns away: q = (1, 2) gives 4096 + 8192 = 12288, or 67.5
        // degrees, and a sum of -8192 becomes 57344.
        const u16 angle = static_cast<u16>(static_cast<u64>(turns + 8192));
        zkSinCos(&s, &c, angle);
        s *= half;
        c *= half;
    }
    const zkVector3 right = Column(view, 0);
    const zkVector3 up = Column(view, 1);
    zkVector3 e1, e2;
    // e1 and e2 are the turned half axes. With size 2 and an eighth of a turn, s and c are both
    // about 0.707, so corner 0 lies 1.414 straight up from the centre.
    e1.Set(c * right.x + s * up.x, c * right.y + s * up.y, c * right.z + s * up.z);
    e2.Set(-s * right.x + c * up.x, -s * right.y + c * up.y, -s * right.z + c * up.z);
    glQuad3 quad;
    const f32 sign[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const f32 uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        quad.pos[k].Set(w.x + sign[k][0] * e1.x + sign[k][1] * e2.x, w.y + sign[k][0] * e1.y + sign[k][1] * e2.y,
                        w.z + sign[k][0] * e1.z + sign[k][1] * e2.z);
        quad.uv[k] = zkVector2{{{uv[k][0], uv[k][1]}}};
        quad.c[k] = flare.colour;
    }
    return quad;
}

void FlareHandler::Render()
{
    if ((g_pGame != nullptr && g_pGame->mbCaptainShotToScoreOn) || (halos.empty() && glows.empty()))
        return;
    glViewGetViewMatrix(GLV_Unshadowed, viewMatrix);
    const glStateScope keep;
    glSetDefaultState(true);
    glSetRasterState(GLS_DepthWrite, 0);
    glSetRasterState(GLS_Culling, GLC_None);
    glSetRasterState(GLS_AlphaBlend, GLB_ScaledAdditive);
    glSetRasterState(GLS_AlphaTest, GLA_Greater);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentProgram(glGetProgram("3d unlit"));
    RenderList(halos, "global/flare_halo");
    RenderList(glows, "global/flare_glow");
}

void FlareHandler::RenderList(const std::vector<FlareStruct>& flares, const char* texture)
{
    if (flares.empty())
        return;
    glSetCurrentTexture(glGetTexture(texture), GLTT_Diffuse);
    for (const FlareStruct& flare : flares)
        MakeQuad(flare, viewMatrix).Attach(GLV_Particles, 0, false);
}
