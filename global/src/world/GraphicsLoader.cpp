// The graphics loader: the shared graphics a match needs before the stadium.
#include "global/src/world/WorldLoaders.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glxModel.h"

GraphicsLoader TheGraphicsLoader;

namespace {

void (*s_shadowStartup)() = nullptr;

// A shared model file (`name` under "art/"); the match goes on without its models.
void LoadSharedModels(const char* name)
{
    if (glplatLoadModel(name, nullptr) == nullptr)
        zkPrintf("Error: model file art/%s cannot be loaded (missing, empty or damaged)\n", name);
}

// An effect definition file; the match goes on without its effects.
void LoadEffectFile(bool (*load)(const char*), const char* path)
{
    if (!load(path))
        zkPrintf("Error: effect file %s cannot be read (missing or empty)\n", path);
}

} // namespace

void SetShadowStartup(void (*startup)())
{
    s_shadowStartup = startup;
}

bool GraphicsLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheGraphicsLoader");
    LoadSharedModels("debug/debug.glg");
    LoadSharedModels("effects/meshes.glg");
    glLoadTextureBundle("effects/effects.glt"); // reports a missing or damaged bundle itself
    if (s_shadowStartup != nullptr)
        s_shadowStartup();
    EmissionManager::Startup(GLV_Particles);
    LoadEffectFile(fxLoadTemplateBundle, "art/effects/templates.fx");
    LoadEffectFile(fxLoadGroupBundle, "art/effects/scripts.fx");
    fxParticleStartup(kNumParticles);
    return true;
}
