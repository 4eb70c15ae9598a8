// Game render task.
#include "global/src/main/GameRenderTask.h"

void GameRenderTask::Run(float)
{
}
