// Event dispatch.
#include "global/src/main/DispatchEventsTask.h"

#include "engine/global/src/eventman/zkEventManager.h"

// Delivers the posted events through the global event manager; the frame time is unused.
void DispatchEventsTask::Run(float)
{
    g_pEventManager->DispatchEvents();
}
