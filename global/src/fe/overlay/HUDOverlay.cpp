// Heads-up display stand-in.
#include "global/src/fe/overlay/HUDOverlay.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/gevent/GameEventData.h"

void HUDOverlay::SwapPowerUps(int side)
{
    zkCallTrace::Record("HUDOverlay::SwapPowerUps", static_cast<float>(side));
}

void HUDOverlay::DisplayPowerUps()
{
    PostGameEvent(GE_POWERUP_DISPLAY_SHOWN);
}
