// The scripted transitions' modifiers.
#include "engine/global/src/transitions/TransitionModifiers.h"

#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/transitions/TransitionScript.h"
#include "engine/qorra/src/platmath/platqmath.h"

#include <algorithm>
#include <cstring>

namespace TransitionModifiers {

namespace {

// Alters a quad's corners, texture coordinates or colour for a given time, and switches the screen
// grab and blur views. A script keyword is looked up to create a modifier, which reads its own
// line and is then applied each frame to the quad as earlier modifiers left it. Rotations, pairs
// and colours blend from a start to an end value, and an end left off the line equals the start,
// so the effect holds still. Lerp does not clamp t, so a time past 1 overshoots the end value.
f32 Lerp(f32 a, f32 b, f32 t)
{
    return a * (1.0f - t) + b * t;
}

} // namespace

ScreenGrab::ScreenGrab() : m_nTexture(glHash("target/backbuffer")) {}

void ScreenGrab::ApplyModifier(glPoly2&, f32)
{
    // The first call of a run switches the copy on and the second switches it off, so the grabbed
    // picture is not refreshed while the run goes on.
    if (m_bDoGrab) {
        glViewSetFilter(GLV_ScreenGrab, GLFilter_Blt);
        glViewSetFilterSource(GLV_ScreenGrab, GLTG_Main);
        m_bDoGrab = false;
    } else {
        glViewSetFilter(GLV_ScreenGrab, GLFilter_None);
    }
}

void ScreenGrab::Cleanup()
{
    // A run can be cancelled after its first frame, before a second call has switched the copy
    // off.
    glViewSetFilter(GLV_ScreenGrab, GLFilter_None);
    m_bDoGrab = true;
}

void ScreenBlur::InitializeFromParser(TransitionScript& script)
{
    if (script.Float(m_fStartBlend))
        script.Float(m_fEndBlend);
}

void ScreenBlur::Cleanup()
{
    glViewSetFilter(GLV_ScreenBlur, GLFilter_None);
    glViewSetFilterSource(GLV_ScreenBlur, GLTG_Main);
    glViewSetFilter(GLV_ScreenBlur2, GLFilter_None);
    glViewSetFilterSource(GLV_ScreenBlur2, GLTG_GlowConv);
}

void Rotate::InitializeFromParser(TransitionScript& script)
{
    f32 v[5] = {m_v3Axis.x, m_v3Axis.y, m_v3Axis.z, m_angleStart, 0.0f};
    const int got = script.Floats(v, 5);
    script.Require(Keyword(), got, 4);
    m_v3Axis.Set(v[0], v[1], v[2]);
    m_angleStart = v[3];
    // "0 0 1 90" holds a quarter turn, while "0 0 1 0 360" makes a full turn over the run.
    m_angleEnd = got == 5 ? v[4] : v[3];
}

zkMatrix3 Rotate::Matrix(f32 t) const
{
    const f32 angle = Lerp(m_angleStart, m_angleEnd, t) * (3.14159265358979f / 180.0f);
    zkQuaternion q;
    zkMakeQuat(q, m_v3Axis, angle);
    zkMatrix4 m4;
    zkQuatToMatrix(m4, q);
    // Only the x and y part of the rotation is kept, so a turn about another axis flattens the
    // quad without perspective: 60 degrees about x gives m22 = 0.5, half the height.
    zkMatrix3 m = {};
    m.m11 = m4.m11;
    m.m12 = m4.m12;
    m.m21 = m4.m21;
    m.m22 = m4.m22;
    m.m33 = 1.0f;
    return m;
}

void RotateTexture::ApplyModifier(glPoly2& quad, f32 t)
{
    const zkMatrix3 m = Matrix(t);
    // The source is the corners as they stand now, so an earlier modelshift or modelscale also
    // shows in the texture coordinates.
    for (int i = 0; i < 4; ++i)
        zkMultVectorMatrix(quad.uv[i], quad.pos[i], m);
}

void RotateModel::ApplyModifier(glPoly2& quad, f32 t)
{
    const zkMatrix3 m = Matrix(t);
    for (zkVector2& p : quad.pos)
        zkMultVectorMatrix(p, p, m);
}

void Pair::InitializeFromParser(TransitionScript& script)
{
    f32 v[4] = {m_v2Start.x, m_v2Start.y, 0.0f, 0.0f};
    const int got = script.Floats(v, 4);
    script.Require(Keyword(), got, 2);
    m_v2Start.x = v[0];
    m_v2Start.y = v[1];
    m_v2End.x = got >= 3 ? v[2] : v[0];
    m_v2End.y = got >= 4 ? v[3] : v[1];
}

zkVector2 Pair::At(f32 t) const
{
    return zkVector2{{{Lerp(m_v2Start.x, m_v2End.x, t), Lerp(m_v2Start.y, m_v2End.y, t)}}};
}

void TranslateTexture::ApplyModifier(glPoly2& quad, f32 t)
{
    const zkVector2 d = At(t);
    for (zkVector2& uv : quad.uv) {
        uv.x += d.x;
        uv.y += d.y;
    }
}

void TranslateModel::ApplyModifier(glPoly2& quad, f32 t)
{
    // The square is 2 wide, so a shift of 2 moves it by its full unscaled width.
    const zkVector2 d = At(t);
    for (zkVector2& p : quad.pos) {
        p.x += d.x;
        p.y += d.y;
    }
}

void ScaleTexture::ApplyModifier(glPoly2& quad, f32 t)
{
    // A scale of 2 widens the range to -2 to 2, which ends up as -0.5 to 1.5 on the texture, so
    // the image looks half as large.
    const zkVector2 s = At(t);
    for (zkVector2& uv : quad.uv) {
        uv.x *= s.x;
        uv.y *= s.y;
    }
}

void ScaleModel::ApplyModifier(glPoly2& quad, f32 t)
{
    const zkVector2 s = At(t);
    for (zkVector2& p : quad.pos) {
        p.x *= s.x;
        p.y *= s.y;
    }
}

void ColourBlend::InitializeFromParser(TransitionScript& script)
{
    s32 v[8] = {255, 255, 255, 255, 0, 0, 0, 0};
    const int got = script.Ints(v, 8);
    script.Require("colour", got, 4);
    for (int i = 0; i < 4; ++i) {
        m_cStartColour.c[i] = static_cast<u8>(std::clamp(v[i], 0, 255));
        // The fallback is per channel: with six numbers, the last two end channels come from the
        // start. Clamping comes before the cast, which would wrap 300 to 44.
        m_cEndColour.c[i] = static_cast<u8>(std::clamp(got > 4 + i ? v[4 + i] : v[i], 0, 255));
    }
}

void ColourBlend::ApplyModifier(glPoly2& quad, f32 t)
{
    // Out-of-range times (a run past its end) hold the nearer end colour.
    const f32 scaled = std::clamp(255.0f * t, 0.0f, 255.0f);
    // The weights add up to 255 but the shift divides by 256: from 0 to 200 at t = 0.5, k is 127
    // and 127 * 200 >> 8 gives 99.
    const u32 k = static_cast<u32>(scaled);
    zkColour c;
    for (int i = 0; i < 4; ++i)
        c.c[i] = static_cast<u8>(((255u - k) * m_cStartColour.c[i] + k * m_cEndColour.c[i]) >> 8);
    quad.SetColour(c);
}

ToScreenCoordinates::ToScreenCoordinates()
{
    // The size is read once, when the block is parsed, and kept in the matrix. For a width of
    // 1280, x = -1 maps to p and x = 1 to 1280 + p.
    const f32 w = glGetOrthographicWidth();
    const f32 h = glGetOrthographicHeight();
    const f32 p = glGetScreenInfo().PixelCentre;
    m_m3Position = zkMatrix3{};
    m_m3Position.m11 = 0.5f * w;
    m_m3Position.m22 = 0.5f * h;
    m_m3Position.m31 = 0.5f * w + p;
    m_m3Position.m32 = 0.5f * h + p;
    m_m3Position.m33 = 1.0f;
    m_m3UV = zkMatrix3{};
    m_m3UV.m11 = 0.5f;
    m_m3UV.m22 = 0.5f;
    m_m3UV.m31 = 0.5f;
    m_m3UV.m32 = 0.5f;
    m_m3UV.m33 = 1.0f;
}

void ToScreenCoordinates::ApplyModifier(glPoly2& quad, f32)
{
    for (int i = 0; i < 4; ++i) {
        zkMultVectorMatrix(quad.pos[i], quad.pos[i], m_m3Position);
        zkMultVectorMatrix(quad.uv[i], quad.uv[i], m_m3UV);
    }
}

} // namespace TransitionModifiers

TransitionModifierInterface* GetModifierFromName(const char* keyword)
{
    using namespace TransitionModifiers;
    // ToScreenCoordinates has no keyword here because the block reader appends it itself. The
    // caller owns the object that is returned.
    struct Kind {
        const char* keyword;
        TransitionModifierInterface* (*make)();
    };
    static const Kind kinds[] = {
        {"screengrab", []() -> TransitionModifierInterface* { return new ScreenGrab(); }},
        {"screenblur", []() -> TransitionModifierInterface* { return new ScreenBlur(); }},
        {"texturerotate", []() -> TransitionModifierInterface* { return new RotateTexture(); }},
        {"modelrotate", []() -> TransitionModifierInterface* { return new RotateModel(); }},
        {"textureshift", []() -> TransitionModifierInterface* { return new TranslateTexture(); }},
        {"modelshift", []() -> TransitionModifierInterface* { return new TranslateModel(); }},
        {"texturescale", []() -> TransitionModifierInterface* { return new ScaleTexture(); }},
        {"modelscale", []() -> TransitionModifierInterface* { return new ScaleModel(); }},
        {"colour", []() -> TransitionModifierInterface* { return new ColourBlend(); }},
    };
    for (const Kind& kind : kinds)
        if (std::strcmp(kind.keyword, keyword) == 0)
            return kind.make();
    return nullptr;
}
