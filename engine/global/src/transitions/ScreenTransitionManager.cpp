// Screen transition stand-in.
#include "engine/global/src/transitions/ScreenTransitionManager.h"

#include "engine/global/src/core/zkCallTrace.h"

void ScreenTransitionManager::CancelAllTransitions()
{
    zkCallTrace::Record("ScreenTransitionManager::CancelAllTransitions");
}
