// The front end's resources: textures from two bundle archives of texture records (a permanent one read whole,
// an on-demand one read a texture at a time in the background) and fonts from the font manager, served to the
// resource handles of pushed scenes in queue order. Each scene's graphics memory is a resource context (a
// graphics-resource mark) released when the scene is popped; a scene becomes valid when every handle queued for
// it has been served.
#pragma once

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/core/zkDLListContainer.h"
#include "engine/global/src/core/zkSingleton.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/core/zkTypes.h"

#include <cstdint>

class BundleFile;
struct FEResourceHandle;
struct FESceneResource;
struct FETextureResource;

class FEResourceManager final : public zkTask, public zkSingleton<FEResourceManager> {
public:
    FEResourceManager() = default;
    // Cleanup: closes the on-demand bundle and reports the textures still loaded.
    ~FEResourceManager();
    FEResourceManager(const FEResourceManager&) = delete;
    FEResourceManager& operator=(const FEResourceManager&) = delete;

    // The frame step (Update); the front-end frame task calls it before the scene manager's update.
    void Run(float dt) override;
    const char* GetName() override { return "FEResource Manager"; }

    void Initialize();
    // Opens the permanent context and reads every texture of the bundle into it (blocking). Its textures are
    // shared by every scene that names them. A bundle that cannot be opened is reported ("Error: " and the
    // path); the context is opened all the same.
    void LoadPermanentResourceBundle(const char* path);
    // Releases the permanent context (every texture loaded since it opened) and forgets its textures.
    void UnloadPermanentResourceBundle();
    // Opens the bundle that pushed scenes' textures are read from when the permanent one lacks them. False when
    // it cannot be opened (no on-demand bundle then).
    bool OpenOnDemandResourceBundle(const char* path);

    // Appends a handle to the queue; it is served by a later Update. The handle must stay alive until it is
    // unloaded.
    void QueueResourceLoad(FEResourceHandle* handle);
    // Serves the queue (see the .cpp): at most one texture read outstanding, a scene handle costs a frame.
    void Update(float dt);
    // Gives a handle back: a texture that loaded its texture drops the tree entry; a scene releases its
    // context's mark (every texture loaded for it). A handle still queued leaves the queue.
    void UnloadResource(FEResourceHandle* handle);

    // What is loaded (tests and tools).
    u32 GetLoadedTextureCount() const;
    bool IsTextureLoaded(u32 hash);
    u32 GetQueueLength() const { return m_queue.Count(); }

    // Tests: while true, Run serves nothing, so the scenes pushed stay invalid (kept across instances).
    static bool s_bHoldHandles;

private:
    using Queue = zkDLListSlotPool<FEResourceHandle*>;
    using Tree = zkAVLTreeSlotPool<u32, FETextureResource*>;

    void OpenContext(FESceneResource* handle);
    // Releases the context's mark (when it is open) and, with it, every context opened after it.
    void ReleaseContext(FESceneResource* handle);
    void SceneContextComplete();
    // Serves the head handle; false when the frame must stop.
    bool Serve(FEResourceHandle* handle);
    bool ServeTexture(FETextureResource* handle);
    // Marks the handle being served as served without its resource, after a report.
    void GiveUp(FEResourceHandle* handle);
    // A texture record entered under its hash; false (reported by the graphics library) when refused.
    bool AddTexture(FETextureResource* handle, const void* record, u32 size);
    void FreeLoadBuffer();
    void Cleanup();
    static void TextureResourceLoadComplete(void* pBufferEnd, u32 size, uintptr_t param);

    char m_szPermanentBundleFileName[32] = {};
    char m_szOnDemandBundleFileName[32] = {};
    Queue m_queue{128, 128};
    Tree m_loaded{256, 256};
    // The permanent bundle's texture handles, owned (a zkDLListSlotPool does not own pointer values).
    zkDLListSlotPool<FETextureResource*> m_permanentTextures{64, 64};
    zkDLListSlotPool<FESceneResource*> m_openContexts{16, 16}; // in the order their marks were taken
    FEResourceHandle* m_pCurrent = nullptr;          // the head handle being served
    FESceneResource* m_pCurrentContext = nullptr;    // the scene collecting textures now
    FESceneResource* m_pPermanentContext = nullptr;  // owned
    BundleFile* m_pOnDemandBundle = nullptr;         // owned
    void* m_pLoadBuffer = nullptr;                   // the texture read in progress
    u32 m_loadSize = 0;
    bool m_bReadInFlight = false;
    bool m_bReadOrphaned = false; // the handle of the read in flight was unloaded meanwhile
};
