// Eye blinking of a character: finds the eyes material of the character's models and its eye textures, cycles
// open, half-closed, closed, half-closed at random intervals (now and then a double blink) and puts the current
// eye texture on the eyes packets of each model as it is drawn.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class GLMaterialList;
struct GLMaterialEntry;
class glModel;

class Blinker {
public:
    // Time in each state: open, half, closed, half.
    static constexpr float BlinkTimes[4] = {1.25f, 1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 60.0f};

    // `name` names the character's texture folder, `model0Hash` its first model; the second material list may be
    // null and is dropped when it has no eyes material. Valid only when the first list has the eyes material and
    // the eye textures are resident.
    Blinker(const char* name, u32 model0Hash, const GLMaterialList* materials, const GLMaterialList* secondMaterials,
            u32 eyesMaterialHash);
    bool IsValid() const { return m_bValid; }
    void Update(float dt);
    // Puts the current eye texture on the eyes material's packets of the model being drawn (the frame's copy).
    void Blink(glModel* model) const;

    u32 m_uModel0Hash;
    const GLMaterialList* m_pMats[2];
    const GLMaterialEntry* m_pEyes[2] = {};
    u32 m_uEyesHash;
    u32 m_Textures[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    float m_fTime = 0.0f;
    int m_State = 0;
    float m_fBlinkTimes[4];
    bool m_bJustDoubleBlinked = false;
    bool m_bValid = false;

private:
    bool FindTextures(const char* name);
};
