// Frame tasks.
#include "global/src/main/FrameTasks.h"

#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/gl/glStartup.h"

// Runs the three frame tasks that have work: one opens the graphics frame, one closes and sends
// it, one delivers posted events.
eModelSkinMethod BeginFrameTask::s_GameplaySkin = eModelSkin_Both;
eModelSkinMethod BeginFrameTask::s_ReplaySkin = eModelSkin_Blend;

void BeginFrameTask::Run(float)
{
    glBeginFrame();
}

void EndFrameTask::Run(float)
{
    glEndFrame();
    glSendFrame();
}

void DispatchEventsTask::Run(float)
{
    g_pEventManager->DispatchEvents();
}
