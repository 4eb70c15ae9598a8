// Formation stand-in: fixed kick-off slots.
#include "global/src/ai/FormationManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"

namespace {
// Slot 0 is the kicker's: the kicking-off side's advantage formation puts it on the centre spot.
const FormationSpec kKickoff[FORMATION_NUM_KICKOFF] = {
    {{{{{{-4.0f, 2.5f}}}}, {{{{-4.0f, -2.5f}}}}, {{{{-9.0f, 5.0f}}}}, {{{{-9.0f, -5.0f}}}}}},
    {{{{{{-0.5f, 0.0f}}}}, {{{{-2.5f, 6.0f}}}}, {{{{-9.0f, 5.0f}}}}, {{{{-9.0f, -5.0f}}}}}},
};
} // namespace

void FormationPos::GetLocationForTeam(zkVector2& out, int side) const
{
    out = mLocation;
    if (side != 0) {
        out.x = -out.x;
        out.y = -out.y;
    }
}

FormationManager::FormationManager(cTeam* team) : mpTeam(team) {}

void FormationManager::Update(float dt)
{
    zkCallTrace::Record("FormationManager::Update", dt);
}

void FormationManager::CalculateFielderPosition(zkVector3& out, cFielder*, bool, float ballWeight)
{
    zkCallTrace::Record("FormationManager::CalculateFielderPosition", ballWeight);
    out.Set(0.0f, 0.0f, 0.0f);
}

void FormationManager::LoadFormationSets()
{
    zkCallTrace::Record("FormationManager::LoadFormationSets");
}

void FormationManager::UnloadFormationSets()
{
    zkCallTrace::Record("FormationManager::UnloadFormationSets");
}

const FormationSpec* FormationManager::GetFormationSpec(eFormation formation)
{
    if (formation < 0 || formation >= FORMATION_NUM_KICKOFF) {
        zkPrintf("Error: FormationManager: formation %d is not loaded; the neutral kick-off is used\n",
                 static_cast<int>(formation));
        return &kKickoff[FORMATION_OFF_DEF_KICKOFF_NEUTRAL];
    }
    return &kKickoff[formation];
}
