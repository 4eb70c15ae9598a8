// Particle update.
#include "global/src/main/ParticleUpdateTask.h"

#include "engine/global/src/effects/EmissionManager.h"

float ParticleUpdateTask::sfTimeScale = 1.0f;

void ParticleUpdateTask::Run(float dt)
{
    EmissionManager::Update(dt * sfTimeScale);
    EmissionManager::Render();
}
