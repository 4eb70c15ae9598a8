// World update.
#include "global/src/main/WorldUpdateTask.h"

#include "global/src/fe/FrontEnd.h"
#include "global/src/main/main.h"
#include "global/src/world/WorldManager.h"

// Hands the task's time step on to the world manager, substituting zero during a pause rather than
// skipping the call.
void WorldUpdateTask::Run(float dt)
{
    const bool paused = zkTaskManager::m_pInstance->m_CurrState == GAMESTATE_INGAME_MENU &&
                        FrontEnd::m_feStateCurrent != eFE_START_SCREEN;
    WorldManager::UpdateWorld(paused ? 0.0f : dt);
}
