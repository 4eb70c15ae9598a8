// One loaded front-end package with the view matrix and render view it is drawn with, and its validity (every
// resource of the package present). Created by the scene manager for each push.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/FEPackage.h"
#include "engine/qorra/src/platmath/platvmath.h"

class FEScene {
public:
    // No package, hash 0, not valid, render view 0; the view looks from (0, 0, 600) at the origin.
    FEScene();
    // Frees the package block. Its resources must have been unloaded first (UnloadPackage).
    ~FEScene();
    FEScene(const FEScene&) = delete;
    FEScene& operator=(const FEScene&) = delete;

    // Reads and checks the package file, then queues the scene's own handle and then every handle of the
    // package with the resource manager. False when the file cannot be opened or is damaged (a damaged file is
    // reported as "Error: <path>: <reason>"); nothing is kept or queued then.
    bool LoadPackage(const char* filename);
    // Hands every handle of the package, first to last, then the scene's own, to the resource manager.
    void UnloadPackage();
    void Update(f32 dt);
    zkMatrix4* GetCameraMatrix() { return &m_matView; }
    u32 GetRenderView() const { return m_uRenderView; }
    // The package file's name as pushed (cut to 63 characters), for reports.
    const char* GetFilename() const { return m_szFilename; }
    // Called by the resource manager when the scene becomes valid.
    void AllResourcesLoadedCallback() {}

    FEPackage* m_pFEPackage = nullptr; // the native block, owned
    u32 m_uHashID = 0;                 // lower hash of the package file name
    bool m_bValid = false;
    zkMatrix4 m_matView;
    u32 m_uRenderView = 0; // eGLView
    FESceneResource m_feSceneResourceHandle;

private:
    char m_szFilename[64] = {};
};
