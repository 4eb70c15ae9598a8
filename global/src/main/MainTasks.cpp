// Audio and clock update tasks.
#include "global/src/main/MainTasks.h"

#include "engine/global/src/clock/zkClock.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/audio/Audio.h"

void AudioUpdateTask::Run(float dt)
{
    PlatAudio::StepHost(dt);
    Audio::Update(dt);
}

void ClockUpdateTask::Run(float dt)
{
    ClockManager::Update(dt);
}
