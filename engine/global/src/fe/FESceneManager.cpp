// Front-end scene manager stand-in.
#include "engine/global/src/fe/FESceneManager.h"

#include "engine/global/src/core/zkCallTrace.h"

bool FESceneManager::s_bPackagesMissing = false;

void FESceneManager::Update(float dt)
{
    zkCallTrace::Record("FESceneManager::Update", dt);
}

void FESceneManager::RenderActiveScenes()
{
    zkCallTrace::Record("FESceneManager::RenderActiveScenes");
}

bool FESceneManager::AreAllScenesValid() const
{
    for (u32 i = 0; i < mNumScenes; ++i)
        if (!mpScenes[i]->m_bValid)
            return false;
    return true;
}

void FESceneManager::ForceImmediateStackProcessing()
{
    zkCallTrace::Record("FESceneManager::ForceImmediateStackProcessing");
}

void FESceneManager::AddScene(FEScene* scene)
{
    scene->m_bValid = !s_bPackagesMissing;
    if (mNumScenes < kMaxScenes)
        mpScenes[mNumScenes++] = scene;
}

void FESceneManager::RemoveScene(FEScene* scene)
{
    for (u32 i = 0; i < mNumScenes; ++i) {
        if (mpScenes[i] == scene) {
            mpScenes[i] = mpScenes[--mNumScenes];
            return;
        }
    }
}
