// The front end's scene wait.
#include "global/src/fe/FESceneWait.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"

bool WaitForFrontEndScenes(const char* where)
{
    FESceneManager* scenes = FESceneManager::s_pInstance;
    if (scenes == nullptr)
        return true;
    for (u32 pass = 0; pass < kFrontEndSceneWaitPasses; ++pass) {
        if (scenes->AreAllScenesValid())
            return true;
        zkServiceFileSystem();
        scenes->Update(0.0f);
        if (FEResourceManager::s_pInstance != nullptr)
            FEResourceManager::s_pInstance->Run(0.0f);
    }
    if (scenes->AreAllScenesValid())
        return true;
    zkPrintf("Error: front-end scenes still loading after %u passes (%s); going on without them\n",
             kFrontEndSceneWaitPasses, where);
    return false;
}
