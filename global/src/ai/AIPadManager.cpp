// AI pads.
#include "global/src/ai/AIPadManager.h"

bool AIPadManager::s_bStarted = false;
cAIPad AIPadManager::mAIPads[4];

void AIPadManager::Startup()
{
    s_bStarted = true;
}
