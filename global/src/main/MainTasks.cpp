// Audio and clock update tasks.
#include "global/src/main/MainTasks.h"

#include "engine/global/src/clock/zkClock.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/audio/Audio.h"

#include <chrono>

// Adds the wall time of every audio step, the platform host's and then the game's, to a running
// total, while the clock task just forwards its frame time.
double AudioUpdateTask::sfSeconds = 0.0;

void AudioUpdateTask::Run(float dt)
{
    const auto start = std::chrono::steady_clock::now();
    PlatAudio::StepHost(dt);
    Audio::Update(dt);
    sfSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ClockUpdateTask::Run(float dt)
{
    ClockManager::Update(dt);
}
