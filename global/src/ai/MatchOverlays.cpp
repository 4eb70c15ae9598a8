// Default entries of the match's overlays.
#include "global/src/ai/MatchOverlays.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {

// Supplies the do-nothing table: a swap by side 1 leaves just a record with value 1, and a reset
// copies the table back.
void SwapPowerUps(int side)
{
    zkCallTrace::Record("MatchOverlays::SwapPowerUps", static_cast<float>(side));
}

constexpr MatchOverlays kDefaults{SwapPowerUps};

} // namespace

MatchOverlays g_matchOverlays = kDefaults;

void ResetMatchOverlays()
{
    g_matchOverlays = kDefaults;
}
