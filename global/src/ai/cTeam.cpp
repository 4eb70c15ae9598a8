// Team stand-in.
#include "global/src/ai/cTeam.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cPlayer.h"

namespace {
cNet s_nets[2] = {cNet(0), cNet(1)};
// The stand-in teams exist for the whole run, so their goals are placed once at start-up.
[[maybe_unused]] const bool s_netsPlaced = (cField::Init(&s_nets[0], &s_nets[1]), true);
} // namespace

cTeam g_pTeams[2] = {{0, &s_nets[0]}, {1, &s_nets[1]}};

cPlayer* cTeam::GetGoalie()
{
    return static_cast<cPlayer*>(g_pCharacters[mSide == 0 ? 4 : 9]);
}

void cTeam::StopGameplayEffectsAndSounds()
{
    zkCallTrace::Record("cTeam::StopGameplayEffectsAndSounds", static_cast<float>(mSide));
}

cTeam* cTeam::GetOtherTeam()
{
    return &g_pTeams[mSide == 0 ? 1 : 0];
}
