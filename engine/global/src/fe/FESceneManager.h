// The front-end scene manager: the scenes whose packages are loading or shown, their update and rendering.
// (Stand-in: scenes are valid at once unless a test marks their packages missing, until the front-end library
// lands.)
#pragma once

#include "engine/global/src/core/zkSingleton.h"
#include "engine/global/src/core/zkTypes.h"

class FEScene {
public:
    bool m_bValid = false; // its package has loaded
};

class FESceneManager : public zkSingleton<FESceneManager> {
public:
    void Update(float dt);
    void RenderActiveScenes();
    // True when every pending package has loaded.
    bool AreAllScenesValid() const;
    void ForceImmediateStackProcessing();

    // Stand-in bookkeeping of the scenes the stacks push and pop.
    void AddScene(FEScene* scene);
    void RemoveScene(FEScene* scene);

    u32 m_uDefaultRenderView = 0;

    // Tests: packages pushed from now on never load.
    static bool s_bPackagesMissing;

private:
    static constexpr u32 kMaxScenes = 32;
    FEScene* mpScenes[kMaxScenes] = {};
    u32 mNumScenes = 0;
};
