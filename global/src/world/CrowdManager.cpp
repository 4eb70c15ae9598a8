// Crowd.
#include "global/src/world/CrowdManager.h"

CrowdManager* CrowdManager::Instance()
{
    static CrowdManager instance;
    return &instance;
}

void CrowdManager::EventHandler(Event*, void*)
{
}
