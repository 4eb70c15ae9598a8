// Colour-blend transitions.
#include "engine/global/src/transitions/ColourBlendScreenTransition.h"

#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/transitions/TransitionScript.h"

namespace {

// Fills a view with one quad whose colour runs linearly from a start to an end RGBA over a set
// length. GetFromParser builds the transition from script values, the clock moves with Update, and
// Render turns the clock into a colour through CurrentColour and draws it alpha blended. The
// texture is global/white unless the script names another.
u32 WhiteTexture()
{
    static const u32 white = glHash("global/white");
    return white;
}

} // namespace

ColourBlendScreenTransition::ColourBlendScreenTransition() : m_nTexture(WhiteTexture()) {}

ColourBlendScreenTransition* ColourBlendScreenTransition::GetFromParser(TransitionScript& script)
{
    auto* t = new ColourBlendScreenTransition();
    f32 v[9] = {};
    const int got = script.Floats(v, 9);
    script.Require("colourblend", got, 1);
    t->m_fLength = v[0];
    // v[0] is the length, v[1] to v[4] the start and v[5] to v[8] the end colour.
    for (int i = 0; i < 4; ++i) {
        t->m_RGBAstart[i] = v[1 + i];
        t->m_RGBAend[i] = v[5 + i];
    }
    // A texture name is looked for only after all nine numbers.
    if (got == 9)
        if (const char* texture = script.NextValue())
            t->m_nTexture = glHash(texture);
    return t;
}

f32 ColourBlendScreenTransition::Time() const
{
    return m_fLength > 0.00001f ? m_fCurrentTime / m_fLength : 0.0f;
}

zkColour ColourBlendScreenTransition::CurrentColour() const
{
    zkFloatColour f = {};
    if (m_fLength > 0.0001f) {
        // With a length of 2 and a time of 0.5, t is 0.25, so a channel going from 1 to 0 stands
        // at 0.75.
        const f32 t = m_fCurrentTime / m_fLength;
        for (int i = 0; i < 4; ++i)
            f.c[i] = (1.0f - t) * m_RGBAstart[i] + t * m_RGBAend[i];
    }
    zkColour c;
    ConvertColour(c, f);
    return c;
}

void ColourBlendScreenTransition::Render(eGLView view)
{
    glSetDefaultState(false);
    glSetCurrentTexture(m_nTexture, GLTT_Diffuse);
    glSetRasterState(GLS_AlphaBlend, GLB_Standard);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentTextureState(glHandleizeTextureState());
    glPoly2 quad;
    quad.FullCoverage(CurrentColour(), 0.0f);
    quad.Attach(view, 0, nullptr, 0xFFFFFFFFu);
}
