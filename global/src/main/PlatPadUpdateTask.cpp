// Rumble programs.
#include "global/src/main/PlatPadUpdateTask.h"

#include "global/src/pad/PadActions.h"

// Rumble takes the frame step as given, with no scale applied here.
void PlatPadUpdateTask::Run(float dt)
{
    UpdateRumbleActions(dt);
}
