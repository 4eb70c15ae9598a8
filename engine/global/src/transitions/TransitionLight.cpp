// Transition lights.
#include "engine/global/src/transitions/TransitionLight.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/transitions/TransitionScript.h"

#include <algorithm>
#include <cstring>

namespace {

// Fills fixed arrays of lights from a script block, hangs them on a model's packets and fades the
// ambient colour with time. A block is addressed through its kind word, and the static_assert
// shows that the header is that word alone, so each payload must keep its place right behind its
// kind word in the class. The light counts choose which blocks are attached and detached, so they
// must not change between the two calls.
GLUserBlock* Block(u32& kindWord)
{
    static_assert(sizeof(GLUserBlock) == sizeof(u32));
    return reinterpret_cast<GLUserBlock*>(&kindWord);
}

} // namespace

void TransitionLight::LoadFromParser(TransitionScript& script)
{
    // The fields themselves start at 0, which would turn the ambient white; 1 keeps the authored
    // colour when the block has no scale line.
    m_fStartScale = 1.0f;
    m_fEndScale = 1.0f;
    while (const char* keyword = script.NextKeyword()) {
        if (std::strcmp(keyword, "end") == 0)
            break;
        if (std::strcmp(keyword, "ambient") == 0) {
            f32 v[3] = {0.0f, 0.0f, 0.0f};
            script.Floats(v, 3);
            for (int i = 0; i < 3; ++i)
                m_Ambient[i] = m_ScaledAmbient[i] = v[i] / 255.0f;
        } else if (std::strcmp(keyword, "directional") == 0) {
            if (m_nDirLights == kMaxLights) {
                script.Report(keyword, "more than three directional lights; the line is dropped");
                script.SkipLine();
                continue;
            }
            f32 v[6] = {};
            script.Floats(v, 6);
            GLDirectionalLightUserData& light = m_Directionals[m_nDirLights++];
            // For (0, 3, 4) the squared length is 25 and the scale about 0.2, so the direction
            // becomes about (0, 0.6, 0.8).
            const f32 lengthSq = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
            // A zero direction stays zero.
            const f32 scale = lengthSq > 0.0f ? zkRecipSqrt(lengthSq) : 0.0f;
            for (int i = 0; i < 3; ++i) {
                light.direction[i] = v[i] * scale;
                light.colour[i] = v[3 + i] / 255.0f;
            }
        } else if (std::strcmp(keyword, "point") == 0) {
            if (m_nPointLights == kMaxLights) {
                script.Report(keyword, "more than three point lights; the line is dropped");
                script.SkipLine();
                continue;
            }
            f32 v[7] = {0, 0, 0, 0, 0, 0, 200.0f};
            script.Floats(v, 7);
            GLLightUserData& light = m_PointLights[m_nPointLights++];
            for (int i = 0; i < 3; ++i) {
                light.worldPosition[i] = v[i];
                light.colour[i] = v[3 + i] / 255.0f;
            }
            light.outerRadius = v[6];
        } else if (std::strcmp(keyword, "scale") == 0) {
            // With one number only the start changes and the end keeps its 1, so "scale 0" fades
            // from white to the authored colour.
            if (script.Float(m_fStartScale))
                script.Float(m_fEndScale);
        }
    }
}

void TransitionLight::AttachToModel(glModel* model)
{
    for (u32 p = 0; p < model->numPackets; ++p) {
        glModelPacket* packet = &model->packets[p];
        glUserAttach(Block(m_nAmbientType), packet, true);
        if (m_nDirLights != 0)
            glUserAttach(Block(m_nDirType), packet, true);
        if (m_nPointLights != 0)
            glUserAttach(Block(m_nPointType), packet, true);
    }
}

void TransitionLight::DetachFromModel(glModel* model)
{
    for (u32 p = 0; p < model->numPackets; ++p) {
        glModelPacket* packet = &model->packets[p];
        glUserDetach(GLUD_Ambient, packet);
        if (m_nDirLights != 0)
            glUserDetach(GLUD_DirectionalLight, packet);
        if (m_nPointLights != 0)
            glUserDetach(GLUD_Light, packet);
    }
}

void TransitionLight::ApplyLight(f32 t)
{
    // With scales 0 and 1 and t = 0.25, s is 0.25, and an authored 0.2 gives 0.2 * 0.25 + 0.75 =
    // 0.8. The clamp keeps the result between white and the authored colour.
    const f32 s = std::clamp(m_fStartScale * (1.0f - t) + m_fEndScale * t, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        m_ScaledAmbient[i] = m_Ambient[i] * s + (1.0f - s);
    m_ScaledAmbient[3] = 1.0f;
}
