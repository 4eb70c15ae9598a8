// AI pads.
#include "global/src/ai/AIPadManager.h"

bool AIPadManager::s_bStarted = false;

void AIPadManager::Startup()
{
    s_bStarted = true;
}
