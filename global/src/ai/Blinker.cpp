// Eye blinking.
#include "global/src/ai/Blinker.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glTexture.h"

#include <cstdio>

namespace {

// Eye texture names, filled with the name twice and the frame number.
constexpr const char* kPatterns[] = {"%s/%s_eye_%d", "%s/%s_eye%d", "%s/%seye_%d"};

// Gives the texture handle of one eye frame: name "vessa" and frame 1 make "vessa/vessa_eye_1"
// under the first pattern.
u32 EyeTexture(const char* pattern, const char* name, int frame)
{
    char text[192];
    std::snprintf(text, sizeof text, pattern, name, name, frame);
    return glGetTexture(text);
}

// The chance that an open interval ends in a quick second blink, and the two kinds of interval.
constexpr float kDoubleBlinkChance = 0.2f;
// Midpoint and width of the span from 1/30 to 1/10; both come to about 0.067.
constexpr float kShortGapBase = (1.0f / 30.0f + 1.0f / 10.0f) / 2.0f;
constexpr float kShortGapRange = 1.0f / 10.0f - 1.0f / 30.0f;
constexpr float kOpenBase = 1.2f;
constexpr float kOpenRange = 1.0f;

} // namespace

Blinker::Blinker(const char* name, u32 model0Hash, const GLMaterialList* materials,
                 const GLMaterialList* secondMaterials, u32 eyesMaterialHash)
    : m_uModel0Hash(model0Hash), m_pMats{materials, secondMaterials}, m_uEyesHash(eyesMaterialHash)
{
    for (int i = 0; i < 4; ++i)
        m_fBlinkTimes[i] = BlinkTimes[i];
    if (name == nullptr)
        name = "";
    m_pEyes[0] = materials != nullptr ? materials->FindMaterial(eyesMaterialHash) : nullptr;
    if (m_pEyes[0] == nullptr) {
        zkPrintf("%s has no eyes on material 0\n", name);
        return;
    }
    if (secondMaterials != nullptr) {
        m_pEyes[1] = secondMaterials->FindMaterial(eyesMaterialHash);
        if (m_pEyes[1] == nullptr)
            m_pMats[1] = nullptr;
    }
    if (!FindTextures(name)) {
        zkPrintf("Error: %s not properly configured for blinking.\n", name);
        return;
    }
    m_fTime = 0.0f;
    m_State = 0;
    m_bJustDoubleBlinked = false;
    m_bValid = true;
}

bool Blinker::FindTextures(const char* name)
{
    // The first pattern and start number whose open-eye texture is resident settles the naming.
    // Frames run 0-2 or 1-3 from there; if a later one is missing the result is false and no other
    // pattern is tried.
    for (const char* pattern : kPatterns) {
        for (int first = 0; first <= 1; ++first) {
            if (!glTextureLoad(EyeTexture(pattern, name, first)))
                continue;
            for (int s = 0; s < 3; ++s)
                m_Textures[s] = EyeTexture(pattern, name, first + s);
            // Opening again reuses the half-closed frame, so m_State can index this array
            // directly.
            m_Textures[3] = m_Textures[1];
            return glTextureLoad(m_Textures[1]) && glTextureLoad(m_Textures[2]);
        }
    }
    return false;
}

void Blinker::Update(float dt)
{
    m_fTime += dt;
    if (m_fTime <= m_fBlinkTimes[m_State])
        return;
    // At most one state passes per call and the overshoot is dropped, so a long step cannot skip
    // the closed eye.
    m_fTime = 0.0f;
    if (m_State == 0) {
        // The eyes start to close: choose how long they stay open next time.
        if (!m_bJustDoubleBlinked && RandomizedValue(1.0f) < kDoubleBlinkChance) {
            m_fBlinkTimes[0] = RandomizedValue(kShortGapBase, kShortGapRange);
            // Forces the next draw to the long kind, so a double blink never grows into a triple.
            m_bJustDoubleBlinked = true;
        } else {
            m_fBlinkTimes[0] = RandomizedValue(kOpenBase, kOpenRange);
            m_bJustDoubleBlinked = false;
        }
    }
    m_State = (m_State + 1) % 4;
}

void Blinker::Blink(glModel* model) const
{
    if (model == nullptr)
        return;
    // An id other than the first model's is taken as the second model; its entry is null when
    // there is no usable second list.
    const GLMaterialEntry* eyes = model->id == m_uModel0Hash ? m_pEyes[0] : m_pEyes[1];
    if (eyes == nullptr)
        return;
    // Bounded by this model's own packet count too, since the range comes from the material list.
    for (u32 i = 0; i < eyes->numPackets && eyes->packetIndex + i < model->numPackets; ++i)
        model->packets[eyes->packetIndex + i].state.texture[GLTT_Diffuse] = m_Textures[m_State];
}
