// Team and field stand-in.
#include "global/src/ai/cTeam.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cCharacter.h"

cTeam g_pTeams[2] = {{0}, {1}};

cPlayer* cTeam::GetGoalie()
{
    return static_cast<cPlayer*>(g_pCharacters[mSide == 0 ? 4 : 9]);
}

void cTeam::StopGameplayEffectsAndSounds()
{
    zkCallTrace::Record("cTeam::StopGameplayEffectsAndSounds", static_cast<float>(mSide));
}

float cField::GetGoalLineX(unsigned int goal)
{
    return goal == 0 ? -20.0f : 20.0f;
}
