// Depth of field and lens flares.
#include "global/src/world/ScreenEffects.h"

DepthOfFieldManager* DepthOfFieldManager::Instance()
{
    static DepthOfFieldManager instance;
    return &instance;
}

void DepthOfFieldManager::Initialize()
{
    mbInitialized = true;
}

FlareHandler* FlareHandler::Instance()
{
    static FlareHandler instance;
    return &instance;
}

void FlareHandler::Initialize()
{
    mbInitialized = true;
}
