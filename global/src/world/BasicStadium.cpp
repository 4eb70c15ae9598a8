// Stadium stand-in: a stadium exists while the world loader's world does.
#include "global/src/world/BasicStadium.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/world/WorldManager.h"

namespace {
NPCManager s_npcs;
BasicStadium s_stadium{&s_npcs};
} // namespace

void NPCManager::UpdateAINPCs(float dt)
{
    zkCallTrace::Record("NPCManager::UpdateAINPCs", dt);
}

BasicStadium* BasicStadium::GetCurrentStadium()
{
    return WorldManager::s_World != nullptr ? &s_stadium : nullptr;
}
