// The graphics loader: the shared graphics a match needs before the stadium.
#include "global/src/world/WorldLoaders.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glxModel.h"

GraphicsLoader TheGraphicsLoader;

namespace {
void (*s_shadowStartup)() = nullptr;
}

void SetShadowStartup(void (*startup)())
{
    s_shadowStartup = startup;
}

bool GraphicsLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheGraphicsLoader");
    glplatLoadModel("debug/debug.glg", nullptr);
    glplatLoadModel("effects/meshes.glg", nullptr);
    glLoadTextureBundle("effects/effects.glt");
    if (s_shadowStartup != nullptr)
        s_shadowStartup();
    EmissionManager::Startup(GLV_Particles);
    fxLoadTemplateBundle("art/effects/templates.fx");
    fxLoadGroupBundle("art/effects/scripts.fx");
    fxParticleStartup(kNumParticles);
    return true;
}
