// Passive goalkeeper stand-in.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/physics/PhysicsCharacter.h"

bool Goalie::mbPosGoalieNetCheck = false;
bool Goalie::mbNegGoalieNetCheck = false;

namespace {
Goalie* NewPassiveGoalie(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                         cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, GoalieTweaks* tweaks,
                         AnimRetargetList* retargetList)
{
    return new Goalie(characterClass, modelIDs, hierarchy, animInventory, physicsData, tweaks, retargetList);
}
} // namespace

NewGoalieFn g_pfnNewGoalie = NewPassiveGoalie;

Goalie* NewGoalie(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy, cAnimInventory* animInventory,
                  const CharacterPhysicsData* physicsData, GoalieTweaks* tweaks, AnimRetargetList* retargetList)
{
    return g_pfnNewGoalie(characterClass, modelIDs, hierarchy, animInventory, physicsData, tweaks, retargetList);
}

Goalie::Goalie(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy, cAnimInventory* animInventory,
               const CharacterPhysicsData* physicsData, GoalieTweaks* tweaks, AnimRetargetList* retargetList)
    : cPlayer(4, static_cast<eCharacterClass>(characterClass), modelIDs, hierarchy, animInventory, physicsData, tweaks,
              retargetList, GOALIE)
{
    mpPhysicsGoalie = static_cast<PhysicsGoalie*>(m_pPhysicsCharacter);
    mArgs.characterClass = characterClass;
    if (modelIDs != nullptr) {
        mArgs.modelIDs[0] = modelIDs[0];
        mArgs.modelIDs[1] = modelIDs[1];
    }
    mArgs.pHierarchy = hierarchy;
    mArgs.pAnimInventory = animInventory;
    mArgs.pPhysicsData = physicsData;
    mArgs.pRetargetList = retargetList;
}

void Goalie::EventHandler(Event*, void*)
{
}

void Goalie::InitActionSaveSetup(bool mayReposition)
{
    zkCallTrace::Record("Goalie::InitActionSaveSetup", static_cast<f32>(mIndex));
    mGoalieActionState = GOALIEACTION_SAVE_SETUP;
    mArgs.bSaveMayReposition = mayReposition;
}

void Goalie::InitActionSTSSetup()
{
    zkCallTrace::Record("Goalie::InitActionSTSSetup", static_cast<f32>(mIndex));
    mGoalieActionState = GOALIEACTION_STS_SETUP;
}

bool Goalie::PreCollideWithBallCallback(dContact*)
{
    zkCallTrace::Record("Goalie::PreCollideWithBallCallback", static_cast<f32>(mIndex));
    return mbStandInLetsBallBounce;
}

void Goalie::DoPassRelease()
{
    zkCallTrace::Record("Goalie::DoPassRelease", static_cast<f32>(mIndex));
}
