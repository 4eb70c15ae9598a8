// Player stand-in.
#include "global/src/ai/cPlayer.h"

#include "engine/global/src/core/zkCallTrace.h"

void cPlayer::ClearPowerupAnimState()
{
    zkCallTrace::Record("cPlayer::ClearPowerupAnimState", static_cast<f32>(mIndex));
}
