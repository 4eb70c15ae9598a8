// Scripted transitions: reading the block and drawing the quad.
#include "engine/global/src/transitions/ScriptedScreenTransition.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/transitions/TransitionScript.h"

#include <cstring>

namespace {

// Reads a block into a time curve, a texture and an ordered array of modifiers, and draws the
// result as one quad. Each frame starts from a fresh square, which passes through the whole array
// at the curved time and is then attached to the view, so no geometry carries over between frames.
// The block has to be read before drawing, because that is when the mapping onto the screen joins
// the array.
constexpr f32 kMinLength = 0.00001f;

} // namespace

ScriptedScreenTransition::ScriptedScreenTransition() : m_nTexture(glHash("global/white")) {}

ScriptedScreenTransition::~ScriptedScreenTransition()
{
    for (int i = 0; i < m_nModifiers; ++i)
        delete m_pModifiers[i];
    delete[] m_pModifiers;
}

void ScriptedScreenTransition::InitializeFromParser(TransitionScript& script)
{
    // The extra slot is for the screen mapping added after the loop, so 26 scripted modifiers
    // still fit.
    TransitionModifierInterface* read[kMaxModifiers + 1] = {};
    int count = 0;
    while (const char* keyword = script.NextKeyword()) {
        if (std::strcmp(keyword, "end") == 0)
            break;
        if (std::strcmp(keyword, "length") == 0) {
            m_fLength = 0.0f;
            script.Require(keyword, script.Floats(&m_fLength, 1), 1);
        } else if (std::strcmp(keyword, "texture") == 0) {
            if (const char* name = script.NextValue())
                m_nTexture = glHash(name);
            else
                script.Report(keyword, "no texture name; the texture is unchanged");
        } else if (std::strcmp(keyword, "time") == 0) {
            const char* curve = script.NextValue();
            if (curve != nullptr && std::strcmp(curve, "linear") == 0)
                m_eTimeLine = TIME_LINEAR;
            else if (curve != nullptr && std::strcmp(curve, "accelerate") == 0)
                m_eTimeLine = TIME_ACCEL;
            else if (curve != nullptr && std::strcmp(curve, "decelarate") == 0)
                m_eTimeLine = TIME_DECEL;
        } else if (TransitionModifierInterface* modifier = GetModifierFromName(keyword)) {
            char name[16];
            zkStrNCpy(name, keyword, sizeof(name));
            // The line is parsed even when the modifier will be dropped, so its numbers are
            // consumed and not read as keywords.
            modifier->InitializeFromParser(script);
            if (count < kMaxModifiers) {
                read[count++] = modifier;
            } else {
                script.Report(name, "more than 26 modifiers; the line is dropped");
                delete modifier;
            }
        } else {
            script.Report(keyword, "unknown keyword; the line is skipped");
            script.SkipLine();
        }
    }
    // The mapping has to come last: earlier modifiers turn and scale about 0, which is the centre
    // of the screen only before it is applied.
    read[count++] = new TransitionModifiers::ToScreenCoordinates();
    m_pModifiers = new TransitionModifierInterface*[count];
    for (int i = 0; i < count; ++i)
        m_pModifiers[i] = read[i];
    m_nModifiers = count;
}

f32 ScriptedScreenTransition::Time() const
{
    return m_fLength > kMinLength ? m_fCurrentTime / m_fLength : 0.0f;
}

f32 ScriptedScreenTransition::CurvedTime() const
{
    const f32 t = Time();
    // Halfway through the run, t = 0.5 becomes 0.25 for TIME_ACCEL, about 0.71 for TIME_DECEL and
    // stays 0.5 otherwise.
    switch (m_eTimeLine) {
    case TIME_ACCEL:
        return t * t;
    case TIME_DECEL:
        return zkSqrt(t, true);
    default:
        return t;
    }
}

void ScriptedScreenTransition::BuildQuad(glPoly2& quad)
{
    const zkVector2 corners[4] = {{{{-1.0f, -1.0f}}}, {{{-1.0f, 1.0f}}}, {{{1.0f, 1.0f}}}, {{{1.0f, -1.0f}}}};
    for (int i = 0; i < 4; ++i) {
        quad.pos[i] = corners[i];
        quad.uv[i] = corners[i];
        quad.c[i] = zkColour{{255, 255, 255, 255}};
    }
    quad.z = -1.0f;
    const f32 t = CurvedTime();
    // Each modifier works on what the one before left, so order counts: a shift of 1 then a scale
    // of 0.5 leaves the centre at 0.5, the reverse order leaves it at 1.
    for (int i = 0; i < m_nModifiers; ++i)
        m_pModifiers[i]->ApplyModifier(quad, t);
}

void ScriptedScreenTransition::Render(eGLView view)
{
    glSetDefaultState(false);
    glSetCurrentTexture(m_nTexture, GLTT_Diffuse);
    glSetTextureState(GLTS_DiffuseWrap, GLTM_ClampClamp);
    glSetRasterState(GLS_AlphaBlend, GLB_Standard);
    glPoly2 quad;
    BuildQuad(quad);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentTextureState(glHandleizeTextureState());
    quad.Attach(view, 0, nullptr, 0xFFFFFFFFu);
}

void ScriptedScreenTransition::Cancel()
{
    // The modifiers are kept, not deleted, so the transition can be started again.
    for (int i = 0; i < m_nModifiers; ++i)
        m_pModifiers[i]->Cleanup();
}
