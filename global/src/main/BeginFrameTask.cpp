// Begin-frame task.
#include "global/src/main/BeginFrameTask.h"

#include "engine/global/src/gl/glStartup.h"

eModelSkinMethod BeginFrameTask::s_GameplaySkin = eModelSkin_Both;
eModelSkinMethod BeginFrameTask::s_ReplaySkin = eModelSkin_Blend;

void BeginFrameTask::Run(float)
{
    glBeginFrame();
}
