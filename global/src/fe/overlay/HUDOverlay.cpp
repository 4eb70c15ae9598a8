// Score display stand-in.
#include "global/src/fe/overlay/HUDOverlay.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/gevent/GameEventData.h"

HUDOverlay::HUDOverlay() : PlaceholderScene(OVERLAY_HUD)
{
    mPosition = POSITION_TOP;
    mVisibilityMask = 0x2;
}

void HUDOverlay::SetSlideIn()
{
    zkCallTrace::Record("HUDOverlay::SetSlideIn");
}

void HUDOverlay::SetSlideOut()
{
    zkCallTrace::Record("HUDOverlay::SetSlideOut");
}

void HUDOverlay::SwapPowerUps(int side)
{
    zkCallTrace::Record("HUDOverlay::SwapPowerUps", static_cast<float>(side));
}

void HUDOverlay::DisplayPowerUps()
{
    PostGameEvent(GE_POWERUP_DISPLAY_SHOWN);
}

void HUDOverlay::UpdateScore()
{
    zkCallTrace::Record("HUDOverlay::UpdateScore");
}

void HUDOverlay::DisplayNewScore()
{
    zkCallTrace::Record("HUDOverlay::DisplayNewScore");
}

void HUDOverlay::ResetScores()
{
    zkCallTrace::Record("HUDOverlay::ResetScores");
}
