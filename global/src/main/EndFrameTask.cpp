// End-frame task: the frame counter times the frame's work (timer 0, from the begin-frame task) and the send.
#include "global/src/main/EndFrameTask.h"

#include "engine/global/src/debug/FrameCounter.h"
#include "engine/global/src/gl/glStartup.h"

void EndFrameTask::Run(float)
{
    glEndFrame();
    g_FrameCounter.StartTimer(1);
    glSendFrame();
    g_FrameCounter.FinishTiming();
}
