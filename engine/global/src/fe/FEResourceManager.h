// The front end's resources: the permanent and on-demand texture bundles and the resource handles of pushed
// scenes. It is a task that its owner runs by hand. (Stand-in until the front-end resource manager lands: calls
// are recorded on the call trace, and Run serves every queued handle at once, in queue order: textures and
// fonts become valid (a font found in the font manager is attached), and each scene becomes valid once the
// handles queued after its own are served.)
#pragma once

#include "engine/global/src/core/zkSingleton.h"
#include "engine/global/src/core/zkTypes.h"

#include <vector>

struct FEResourceHandle;

class FEResourceManager : public zkSingleton<FEResourceManager> {
public:
    void Initialize();
    void Run(float dt);
    void LoadPermanentResourceBundle(const char* path);
    void UnloadPermanentResourceBundle();
    void OpenOnDemandResourceBundle(const char* path);

    // Queues a handle to be served by a later Run. The handle must stay alive until it is unloaded.
    void QueueResourceLoad(FEResourceHandle* handle);
    // Takes a handle out of the queue (when still there) and marks it not valid.
    void UnloadResource(FEResourceHandle* handle);

    // Tests: while true, Run serves nothing, so the scenes pushed stay invalid (kept across instances).
    static bool s_bHoldHandles;

private:
    std::vector<FEResourceHandle*> m_queue;
};
