// Rumble programs.
#include "global/src/main/PlatPadUpdateTask.h"

#include "global/src/main/PadSeam.h"

void PlatPadUpdateTask::Run(float dt)
{
    UpdateRumbleActions(dt);
}
