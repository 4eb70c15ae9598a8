// The front end's scene wait.
#include "global/src/fe/FESceneWait.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"

namespace {

bool s_bWaiting = false; // a wait is running: a screen created inside it does not wait again

bool Wait(FESceneManager* scenes, const char* where)
{
    // Both managers are updated with a time step of 0. The file system is serviced first, so reads
    // that finish in this pass can be picked up by the updates that follow it.
    for (u32 pass = 0; pass < kFrontEndSceneWaitPasses; ++pass) {
        if (scenes->AreAllScenesValid())
            return true;
        zkServiceFileSystem();
        scenes->Update(0.0f);
        if (FEResourceManager::s_pInstance != nullptr)
            FEResourceManager::s_pInstance->Run(0.0f);
    }
    // The loop tests validity before a pass does its work, so the result of the last pass is seen
    // only here.
    if (scenes->AreAllScenesValid())
        return true;
    zkPrintf("Error: front-end scenes still loading after %u passes (%s); going on without them\n",
             kFrontEndSceneWaitPasses, where);
    return false;
}

} // namespace

bool WaitForFrontEndScenes(const char* where)
{
    FESceneManager* scenes = FESceneManager::s_pInstance;
    if (scenes == nullptr)
        return true;
    // scenes->Update can create a screen that calls this function again. Answering at once keeps a
    // second loop from updating the scene manager inside its own update.
    if (s_bWaiting)
        return scenes->AreAllScenesValid();
    s_bWaiting = true;
    const bool valid = Wait(scenes, where);
    s_bWaiting = false;
    return valid;
}
