// Overlay event handler.
#include "global/src/fe/overlay/OverlayManager.h"

void OverlayManager::FEEventHandler(Event*, void*)
{
}
