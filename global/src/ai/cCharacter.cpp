// Character base stand-in.
#include "global/src/ai/cCharacter.h"

#include "global/src/ai/Goalie.h"
#include "global/src/ai/cFielder.h"
#include "global/src/ai/cTeam.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"

#include <cstdio>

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
        cPlayer* c;
        if (i == 4 || i == 9) {
            Goalie& g = s_goalies[i / 5];
            g = Goalie();
            g.m_eClassType = GOALIE;
            c = &g;
        } else {
            cFielder& f = s_fielders[fielder++];
            f = cFielder();
            f.m_eClassType = FIELDER;
            c = &f;
        }
        c->mIndex = i;
        g_pCharacters[i] = c;
        // Each player joins its team (characters 0-4 the home side, 5-9 the away side) when the match has one.
        c->mSide = i / 5;
        c->m_ID = i % 5;
        c->mbCaptain = c->m_ID == 0;
        if (cTeam* team = g_pTeams[c->mSide]) {
            c->m_pTeam = team;
            team->SetPlayer(c, c->m_ID);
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
