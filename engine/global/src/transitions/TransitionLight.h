// The lighting of a model transition: an ambient colour that fades with the animation, and up to three
// directional and three point lights. Its three blocks are hung on the model's packets as typed user data.
#pragma once

#include "engine/global/src/gl/glModel.h"
#include "engine/qorra/src/glPlat/glxUserData.h"

class TransitionScript;

class TransitionLight {
public:
    static constexpr u32 kMaxLights = 3;

    // Reads the "light" block's lines up to "end" (both scales start at 1).
    void LoadFromParser(TransitionScript& script);
    // Hangs the ambient block, and the directional and point blocks when they hold lights, on every packet.
    void AttachToModel(glModel* model);
    void DetachFromModel(glModel* model);
    // The ambient at animation time t (0 to 1): white at scale 0, the authored colour at scale 1.
    void ApplyLight(f32 t);

    f32 m_fStartScale = 0.0f;
    f32 m_fEndScale = 0.0f;
    // Each user-data block: its kind word, then its payload.
    u32 m_nDirType = GLUD_DirectionalLight;
    u32 m_nDirLights = 0;
    GLDirectionalLightUserData m_Directionals[kMaxLights] = {
        {{0, 0, 0}, {0, 0, 0, 1}}, {{0, 0, 0}, {0, 0, 0, 1}}, {{0, 0, 0}, {0, 0, 0, 1}}};
    u32 m_nPointType = GLUD_Light;
    u32 m_nPointLights = 0;
    GLLightUserData m_PointLights[kMaxLights] = {{{0, 0, 0}, {0, 0, 0, 1}, 1.0f, 0.0f, 200.0f},
                                                 {{0, 0, 0}, {0, 0, 0, 1}, 1.0f, 0.0f, 200.0f},
                                                 {{0, 0, 0}, {0, 0, 0, 1}, 1.0f, 0.0f, 200.0f}};
    u32 m_nAmbientType = GLUD_Ambient;
    f32 m_ScaledAmbient[4] = {0, 0, 0, 1};
    f32 m_Ambient[4] = {0, 0, 0, 1};
};
