// Debug tweaker.
#include "global/src/main/TweakerTask.h"

#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/pad/PadActions.h"

void TweakerTask::Run(float)
{
    // Controller 0, or 1 when 0 is not plugged in; its buttons are read only while tweaking.
    cGlobalPad* pad = cPadManager::GetPad(0);
    if (pad == nullptr || !pad->IsConnected())
        pad = cPadManager::GetPad(1);
    if (!g_bTweaking || g_bEnableQorraPadMonkey || pad == nullptr)
        return;
}
