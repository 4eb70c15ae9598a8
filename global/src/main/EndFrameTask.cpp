// End-frame task.
#include "global/src/main/EndFrameTask.h"

#include "engine/global/src/gl/glStartup.h"

void EndFrameTask::Run(float)
{
    glEndFrame();
    glSendFrame();
}
