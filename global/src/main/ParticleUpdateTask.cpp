// Particle update.
#include "global/src/main/ParticleUpdateTask.h"

#include "engine/global/src/effects/EmissionManager.h"
#include "global/src/ai/MatchClock.h"

// Advances before drawing, so Render shows this step's particles; a zero scale freezes them.
void ParticleUpdateTask::Run(float dt)
{
    EmissionManager::Update(dt * MatchClock::sfParticleTimeScale);
    EmissionManager::Render();
}
