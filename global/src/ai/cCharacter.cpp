// Character base stand-in.
#include "global/src/ai/cCharacter.h"

#include "global/src/ai/Goalie.h"
#include "global/src/ai/cFielder.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"

#include <cstdio>
#include <memory>

namespace {
cFielder s_fielders[8];
Goalie s_goalies[2];
} // namespace

cCharacter* g_pCharacters[kNumCharacters] = {};
s32 cCharacter::m_ModelType = 0;

void cCharacter::PostPhysicsUpdate()
{
    zkCallTrace::Record("cCharacter::PostPhysicsUpdate", static_cast<f32>(mIndex));
}

void cCharacter::PrePhysicsUpdate(float)
{
    zkCallTrace::Record("cCharacter::PrePhysicsUpdate", static_cast<f32>(mIndex));
}

void cCharacter::SetPosition(const zkVector3& p)
{
    m_v3Position = p;
    m_v3PrevPosition = p;
    if (m_pPhysicsCharacter != nullptr) {
        zkVector3 body;
        m_pPhysicsCharacter->GetPosition(&body);
        body.x = p.x;
        body.y = p.y;
        m_pPhysicsCharacter->SetPosition(body, WORLD_COORDINATES);
    }
}

s16 cCharacter::GetFacingDeltaToPosition(const zkVector3& p) const
{
    const u16 angle = AngleOfXY(p.x - m_v3Position.x, p.y - m_v3Position.y);
    return static_cast<s16>(static_cast<u16>(angle - m_aActualFacingDirection));
}

cPN_SAnimController* cCharacter::NewAnimController(int id, bool, bool)
{
    zkCallTrace::Record("cCharacter::NewAnimController", static_cast<f32>(id));
    return nullptr;
}

void cCharacter::StopPlayingAllRandomCharDialogue()
{
    zkCallTrace::Record("cCharacter::StopPlayingAllRandomCharDialogue", static_cast<f32>(mIndex));
}

void cCharacter::ResetEffects()
{
    zkCallTrace::Record("cCharacter::ResetEffects", static_cast<f32>(mIndex));
}

void cCharacter::UpdateBlinking(float dt)
{
    zkCallTrace::Record("cCharacter::UpdateBlinking", dt);
}

void CreateCharacters()
{
    // The match's one animation-tag interpreter exists before any character's triggers are set up.
    CreateAnimScriptInterp(true);
    int fielder = 0;
    for (int i = 0; i < kNumCharacters; ++i) {
        cCharacter* c;
        if (i == 4 || i == 9) {
            Goalie& g = s_goalies[i / 5];
            std::destroy_at(&g);
            std::construct_at(&g);
            g.m_eClassType = GOALIE;
            c = &g;
        } else {
            cFielder& f = s_fielders[fielder++];
            std::destroy_at(&f);
            std::construct_at(&f);
            f.m_eClassType = FIELDER;
            c = &f;
        }
        c->mIndex = i;
        g_pCharacters[i] = c;
    }
}

void DestroyCharacters()
{
    zkCallTrace::Record("DestroyCharacters");
    DestroyAnimScriptInterp();
    for (cCharacter*& c : g_pCharacters)
        c = nullptr;
}

cCharacter* g_pCurrentlyUpdatingCharacter = nullptr;
char cCharacter::sLastEffectName[64] = {};

namespace {
void RecordEffect(const char* call, const char* group, s32 index)
{
    std::snprintf(cCharacter::sLastEffectName, sizeof(cCharacter::sLastEffectName), "%s", group);
    zkCallTrace::Record(call, static_cast<f32>(index));
}
} // namespace

void cCharacter::Play3DSFX(eCharSFX sound, ePosUpdateMethod, float)
{
    zkCallTrace::Record("cCharacter::Play3DSFX", static_cast<f32>(sound));
}

void cCharacter::PlaySFX(const Audio::SoundAttributes& request)
{
    zkCallTrace::Record("cCharacter::PlaySFX", static_cast<f32>(request.muSound));
}

void cCharacter::StopSFX(eCharSFX sound)
{
    zkCallTrace::Record("cCharacter::StopSFX", static_cast<f32>(sound));
}

bool cCharacter::IsTrackingSFX(eCharSFX) const
{
    return true;
}

void cCharacter::PlayRandomCharDialogue(CharDialogueType type, ePosUpdateMethod, float, float)
{
    zkCallTrace::Record("cCharacter::PlayRandomCharDialogue", static_cast<f32>(type));
}

void cCharacter::StopPlayingRandomCharDialogue(CharDialogueType type)
{
    zkCallTrace::Record("cCharacter::StopPlayingRandomCharDialogue", static_cast<f32>(type));
}

void cCharacter::PlayRandomWalkFootstep(float, bool)
{
    zkCallTrace::Record("cCharacter::PlayRandomWalkFootstep", static_cast<f32>(mIndex));
}

void cCharacter::AttachEffect(EmissionController* controller)
{
    controller->m_uUserData = static_cast<u32>(mIndex);
    controller->m_pPoseAccumulator = m_pPoseAccumulator;
    controller->m_pAnimController = m_pCurrentAnimController;
    controller->m_aFacing = m_aActualFacingDirection;
}

void cCharacter::EndEffect(const char* group)
{
    RecordEffect("cCharacter::EndEffect", group, mIndex);
}

void cCharacter::KillEffect(const char* group)
{
    RecordEffect("cCharacter::KillEffect", group, mIndex);
    const fxGroup* g = fxGetGroup(group);
    for (EmissionController* c = EmissionManager::GetContainer(); c != nullptr; c = c->mpNext) {
        if (c->mpGroup == g && c->m_uUserData == static_cast<u32>(mIndex))
            c->m_bDisabled = true;
    }
}

bool cCharacter::IsPlayingEffect(const char* group) const
{
    return EmissionManager::IsPlaying(static_cast<u32>(mIndex), fxGetGroup(group));
}

void cCharacter::EndBlur()
{
    zkCallTrace::Record("cCharacter::EndBlur", static_cast<f32>(mIndex));
}

void cCharacter::SetElectrocutionTextureEnabled(bool on)
{
    zkCallTrace::Record(on ? "cCharacter::ElectrocutionTextureOn" : "cCharacter::ElectrocutionTextureOff",
                        static_cast<f32>(mIndex));
}
