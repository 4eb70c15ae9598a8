// The front end's resource bundles: the permanent bundle and on-demand bundles. It is a task that its owner runs
// by hand. (Stand-in: records its calls on the call trace until the front-end library lands.)
#pragma once

#include "engine/global/src/core/zkSingleton.h"

class FEResourceManager : public zkSingleton<FEResourceManager> {
public:
    void Initialize();
    void Run(float dt);
    void LoadPermanentResourceBundle(const char* path);
    void UnloadPermanentResourceBundle();
    void OpenOnDemandResourceBundle(const char* path);
};
