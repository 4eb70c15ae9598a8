// Character base stand-in.
#include "global/src/ai/cCharacter.h"

#include "global/src/ai/Goalie.h"
#include "global/src/ai/cFielder.h"
#include "global/src/ai/cTeam.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"

#include <cmath>
#include <cstdio>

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

s16 cCharacter::GetFacingDeltaToPosition(const zkVector3& point) const
{
    const float radians = std::atan2(point.y - m_v3Position.y, point.x - m_v3Position.x);
    const u16 angle = static_cast<u16>(static_cast<s32>(radians * 10430.378f));
    return static_cast<s16>(static_cast<u16>(angle - m_aActualFacingDirection));
}

void cCharacter::ResetEffects()
{
    zkCallTrace::Record("cCharacter::ResetEffects", static_cast<f32>(mIndex));
}

void cCharacter::UpdateBlinking(float dt)
{
    zkCallTrace::Record("cCharacter::UpdateBlinking", dt);
}

namespace {
void DeleteCharacters()
{
    for (cCharacter*& c : g_pCharacters) {
        delete c;
        c = nullptr;
    }
}
} // namespace

void CreateCharacters()
{
    DeleteCharacters();
    // The match's one animation-tag interpreter exists before any character's triggers are set up.
    CreateAnimScriptInterp(true);
    for (int i = 0; i < kNumCharacters; ++i) {
        const s32 side = i / 5;
        cPlayer* p;
        if (i == 4 || i == 9)
            p = NewGoalie(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        else
            p = NewFielder(i % 5, side, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        p->mSide = side;
        p->mIndex = i;
        g_pCharacters[i] = p;
        // Each player joins its team (characters 0-4 the home side, 5-9 the away side) when the match has one.
        p->m_ID = i % 5;
        p->mbCaptain = p->m_ID == 0;
        if (cTeam* team = g_pTeams[side]) {
            p->m_pTeam = team;
            team->SetPlayer(p, p->m_ID);
        }
    }
}

void DestroyCharacters()
{
    zkCallTrace::Record("DestroyCharacters");
    DestroyAnimScriptInterp();
    for (cTeam* team : g_pTeams)
        if (team != nullptr)
            for (int i = 0; i < 5; ++i)
                team->SetPlayer(nullptr, i);
    DeleteCharacters();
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
    controller->m_pPose = m_pPoseAccumulator;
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
    if (const EffectsGroup* g = fxGetGroup(group))
        EmissionManager::Destroy(static_cast<u32>(mIndex), g);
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
