// In-game text stand-in.
#include "global/src/fe/overlay/InGameTextOverlay.h"

#include "engine/global/src/core/zkCallTrace.h"

void InGameTextOverlay::SetSlide(OverlaySlideName slide)
{
    zkCallTrace::Record("InGameTextOverlay::SetSlide", static_cast<f32>(slide));
}
