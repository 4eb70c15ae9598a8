// Overlay stand-in.
#include "global/src/fe/overlay/OverlayManager.h"

#include "engine/global/src/core/zkCallTrace.h"

void OverlayManager::FEEventHandler(Event*, void*)
{
}

void OverlayManager::HandleStateTransition(unsigned long, unsigned long)
{
    zkCallTrace::Record("OverlayManager::HandleStateTransition");
}

void OverlayManager::DestroyMessengerManager()
{
    zkCallTrace::Record("OverlayManager::DestroyMessengerManager");
}
