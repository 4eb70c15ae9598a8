// Character stand-in.
#include "global/src/ai/cCharacter.h"

#include "engine/global/src/core/zkCallTrace.h"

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

void cPlayer::ClearPowerupAnimState()
{
    zkCallTrace::Record("cPlayer::ClearPowerupAnimState", static_cast<f32>(mIndex));
}

void cFielder::ClearTimers()
{
    zkCallTrace::Record("cFielder::ClearTimers", static_cast<f32>(mIndex));
}

void Goalie::EventHandler(Event*, void*)
{
}

bool Goalie::PreCollideWithBallCallback(dContact*)
{
    zkCallTrace::Record("Goalie::PreCollideWithBallCallback", static_cast<f32>(mIndex));
    return mbStandInLetsBallBounce;
}

void CreateCharacters()
{
    int fielder = 0;
    for (int i = 0; i < kNumCharacters; ++i) {
        cCharacter* c;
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
    }
}

void DestroyCharacters()
{
    zkCallTrace::Record("DestroyCharacters");
    for (cCharacter*& c : g_pCharacters)
        c = nullptr;
}

void EmitUnFreeze(cPlayer* player)
{
    zkCallTrace::Record("EmitUnFreeze", static_cast<f32>(player->mIndex));
}
