// The front-end resource manager: bundles, the queue of resource handles, the loaded-texture tree and the
// resource contexts of scenes.
#include "engine/global/src/fe/FEResourceManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/font/FontManager.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/loader/zkBundleFile.h"

#include <cstdio>
#include <new>

// Serves queued resource handles strictly in order, one current handle at a time. Run calls Update
// unless s_bHoldHandles is set; fonts and already loaded textures are served at once, a scene
// handle opens a context, and other textures are read asynchronously from the on-demand bundle.
// The tree maps a hash to the handle that loaded the texture, and later handles copy from it. A
// scene is told it is complete when the next context opens or the queue runs empty. Queue, tree
// and context list hold plain pointers, so a handle must go through UnloadResource before its
// memory is freed.
bool FEResourceManager::s_bHoldHandles = false;

namespace {

template <typename T>
T* NewObject()
{
    return new (zkMalloc(sizeof(T), 8)) T();
}

// The destructor is called by hand because the block came from zkMalloc and has to go back through
// zkFree, not delete.
template <typename T>
void DeleteObject(T* p)
{
    if (p != nullptr) {
        p->~T();
        zkFree(p);
    }
}

void CopyName(char (&out)[32], const char* path)
{
    // Cut to 31 characters and terminated. The bundles are opened with the full path, so a cut
    // name does not affect loading.
    std::snprintf(out, sizeof(out), "%s", path != nullptr ? path : "");
}

} // namespace

FEResourceManager::~FEResourceManager()
{
    Cleanup();
}

void FEResourceManager::Initialize()
{
    zkCallTrace::Record("FEResourceManager::Initialize");
}

void FEResourceManager::Run(float dt)
{
    zkCallTrace::Record("FEResourceManager::Run", dt);
    if (!s_bHoldHandles)
        Update(dt);
}

// ---- Contexts ----

void FEResourceManager::OpenContext(FESceneResource* handle)
{
    // The scene collecting textures so far has all of them once the next scene's context opens.
    if (m_pCurrentContext != nullptr && m_pCurrentContext != handle && m_pCurrentContext != m_pPermanentContext)
        SceneContextComplete();
    // The mark is taken before any of the scene's textures load, so they all lie above it and go
    // when it is released.
    handle->m_glResourceMarker = glResourceMark();
    handle->m_bValid = true;
    m_pCurrentContext = handle;
    // Added at the end, so the list runs in the order of the marks; ReleaseContext depends on
    // that.
    m_openContexts.AddEnd(handle);
}

void FEResourceManager::ReleaseContext(FESceneResource* handle)
{
    auto* e = m_openContexts.GetStart();
    while (e != nullptr && e->entry != handle)
        e = e == m_openContexts.m_Head ? nullptr : e->next;
    if (e == nullptr)
        return; // never opened, or already released with an older one
    glResourceRelease(handle->m_glResourceMarker);
    // Releasing a mark frees everything above it: the contexts opened later are gone with it, and releasing
    // their marks afterwards would free whatever has been loaded at those levels since.
    for (;;) {
        // Read before Remove takes the element out. With A, B and C open, releasing B also
        // invalidates and removes C and leaves A; a later release of C finds nothing and returns.
        auto* next = e == m_openContexts.m_Head ? nullptr : e->next;
        if (e->entry != handle)
            e->entry->m_bValid = false;
        // Otherwise SceneContextComplete or GiveUp could still reach a released context.
        if (e->entry == m_pCurrentContext)
            m_pCurrentContext = nullptr;
        m_openContexts.Remove(e);
        if (next == nullptr)
            break;
        e = next;
    }
}

void FEResourceManager::SceneContextComplete()
{
    // A context without a scene, as the permanent one is set up here, has nobody to tell.
    if (m_pCurrentContext != nullptr && m_pCurrentContext->m_pFESceneContext != nullptr) {
        FEScene* scene = m_pCurrentContext->m_pFESceneContext;
        // Set before the callback, so the callback already sees a valid scene.
        scene->m_bValid = true;
        scene->AllResourcesLoadedCallback();
    }
}

// ---- The permanent bundle ----

void FEResourceManager::LoadPermanentResourceBundle(const char* path)
{
    zkCallTrace::Record("FEResourceManager::LoadPermanentResourceBundle");
    CopyName(m_szPermanentBundleFileName, path);
    // Opened before the first texture is added, so the whole bundle lies above this mark. A second
    // call adds to the same context.
    if (m_pPermanentContext == nullptr) {
        m_pPermanentContext = NewObject<FESceneResource>();
        m_pPermanentContext->type = FERT_SCENE;
        m_pPermanentContext->m_hashID = zkStringLowerHash("PermanentContext");
        OpenContext(m_pPermanentContext);
    }

    BundleFile bundle;
    if (path == nullptr || !bundle.Open(path)) {
        zkPrintf("Error: front-end resource bundle %s cannot be opened; its textures are missing\n",
                 path != nullptr ? path : "(none)");
        return;
    }
    for (u32 i = 0; i < bundle.GetNumFiles(); ++i) {
        BundleFileDirectoryEntry entry;
        if (!bundle.GetFileInfoByIndex(i, &entry)) {
            zkPrintf("FEResourceManager Error: Failed to get file information in permanent bundle!\n");
            continue;
        }
        if (m_loaded.Find(entry.nHash)) {
            zkPrintf("Error: %s: texture 0x%08x is stored twice; the first is kept\n", path, entry.nHash);
            continue;
        }
        if (!bundle.IsEntryInFile(entry))
            continue; // reported; its size cannot be trusted
        // An empty entry still gets a 32-byte block, so the read and the free below need no
        // special case.
        void* buffer = zkMalloc(entry.nSize != 0 ? entry.nSize : 32, 32, true);
        bundle.ReadFileByIndex(i, buffer);
        FETextureResource* handle = NewObject<FETextureResource>();
        handle->type = FERT_TEXTURE;
        handle->m_hashID = entry.nHash;
        const bool added = AddTexture(handle, buffer, entry.nSize);
        // Freed on success and failure alike; the record is needed only during AddTexture.
        zkFree(buffer);
        if (!added) {
            DeleteObject(handle);
            continue;
        }
        // This list is what frees the handle later; the tree only points at it.
        m_permanentTextures.AddEnd(handle);
    }
    bundle.Close();
}

void FEResourceManager::UnloadPermanentResourceBundle()
{
    zkCallTrace::Record("FEResourceManager::UnloadPermanentResourceBundle");
    // Our own list of the permanent handles, rather than a second opening of the bundle to enumerate it: a bundle
    // that could not be opened again would leave every permanent handle behind.
    for (auto* e = m_permanentTextures.GetStart(); e != nullptr;) {
        auto* next = e == m_permanentTextures.m_Head ? nullptr : e->next;
        FETextureResource* handle = e->entry;
        FETextureResource** owner = nullptr;
        // The entry is removed only when it is this handle, and before the delete, so the tree
        // never points at freed memory.
        if (m_loaded.Find(handle->m_hashID, &owner) && *owner == handle)
            m_loaded.Remove(handle->m_hashID);
        DeleteObject(handle);
        e = next;
    }
    m_permanentTextures.Clear();
    if (m_pPermanentContext != nullptr) {
        // Must come before the delete, since the context list still points at the object. Scene
        // contexts opened after this one are invalidated with it.
        ReleaseContext(m_pPermanentContext);
        DeleteObject(m_pPermanentContext);
        m_pPermanentContext = nullptr;
    }
}

bool FEResourceManager::OpenOnDemandResourceBundle(const char* path)
{
    zkCallTrace::Record("FEResourceManager::OpenOnDemandResourceBundle");
    CopyName(m_szOnDemandBundleFileName, path);
    if (m_pOnDemandBundle == nullptr)
        m_pOnDemandBundle = NewObject<BundleFile>();
    if (path != nullptr && m_pOnDemandBundle->Open(path))
        return true;
    zkPrintf("Error: front-end resource bundle %s cannot be opened; textures read on demand are missing\n",
             path != nullptr ? path : "(none)");
    // A failed open leaves no object behind, so elsewhere a non-null pointer means the bundle was
    // opened.
    DeleteObject(m_pOnDemandBundle);
    m_pOnDemandBundle = nullptr;
    return false;
}

// ---- The queue ----

void FEResourceManager::QueueResourceLoad(FEResourceHandle* handle)
{
    zkCallTrace::Record("FEResourceManager::QueueResourceLoad");
    // Order matters: a scene's handle has to be queued ahead of its textures, so that its context
    // is open when they load.
    if (handle != nullptr)
        m_queue.AddEnd(handle);
}

// Serves handles until one has to wait. For a queue of scene, loaded texture, font and new
// texture, the first call opens the scene and stops; the second drops it, serves the next two and
// starts a read; once that has completed, a later call drops the last handle, finds the queue
// empty and completes the scene.
void FEResourceManager::Update(float)
{
    for (;;) {
        if (m_bReadInFlight) {
            // A read that fails is dropped by the file system without its completion: without this the queue
            // would wait on it for ever.
            if (m_pOnDemandBundle != nullptr && m_pOnDemandBundle->IsReadPending())
                return;
            // The completion clears this flag itself, so finding it set with no read pending means
            // the read failed.
            m_bReadInFlight = false;
            FreeLoadBuffer();
            // The handle this read was for has been unloaded, so there is nothing to give up on.
            if (m_bReadOrphaned)
                m_bReadOrphaned = false;
            else if (m_pCurrent != nullptr)
                GiveUp(m_pCurrent);
        }
        if (m_pCurrent != nullptr) {
            // Validity is the sign that a handle is done, whether Serve, the read's completion or
            // GiveUp set it.
            if (!m_pCurrent->m_bValid)
                return;
            // The front entry is the current handle: new ones join at the end, and UnloadResource
            // clears m_pCurrent when it takes that one out.
            m_queue.Remove(m_queue.GetStart());
            m_pCurrent = nullptr;
            if (m_queue.IsEmpty()) {
                SceneContextComplete();
                // Cleared so that the next context to open does not complete this scene a second
                // time.
                m_pCurrentContext = nullptr;
            }
        }
        if (m_queue.IsEmpty())
            return;
        m_pCurrent = m_queue.GetStart()->entry;
        if (!Serve(m_pCurrent))
            return;
    }
}

bool FEResourceManager::Serve(FEResourceHandle* handle)
{
    switch (handle->type) {
    case FERT_TEXTURE:
        return ServeTexture(static_cast<FETextureResource*>(handle));
    case FERT_FONT: {
        FontManager* fonts = FontManager::s_pInstance;
        static_cast<FEFontResource*>(handle)->m_pFontReference =
            fonts != nullptr ? fonts->GetFontByHashID(handle->m_hashID) : nullptr;
        // Valid even without a font, so the queue moves on; texts using it then draw nothing.
        handle->m_bValid = true;
        return true;
    }
    case FERT_SCENE:
        OpenContext(static_cast<FESceneResource*>(handle));
        return false; // a scene handle always costs a frame
    default:
        // Nothing could ever serve it, and every scene behind it would stay invalid.
        zkPrintf("Error: front-end resource 0x%08x has unknown type %d; skipped\n", handle->m_hashID, handle->type);
        handle->m_bValid = true;
        return true;
    }
}

bool FEResourceManager::ServeTexture(FETextureResource* handle)
{
    FETextureResource** loaded = nullptr;
    // The copy gets no tree entry of its own, so unloading it later leaves the owner's entry
    // alone.
    if (m_loaded.Find(handle->m_hashID, &loaded) && (*loaded)->type == handle->type) {
        handle->m_glTextureHandle = (*loaded)->m_glTextureHandle;
        handle->m_bValid = (*loaded)->m_bValid;
        return true;
    }
    BundleFileDirectoryEntry entry;
    if (m_pOnDemandBundle != nullptr && m_pOnDemandBundle->GetFileInfo(handle->m_hashID, &entry, false) &&
        m_pOnDemandBundle->IsEntryInFile(entry)) {
        m_loadSize = entry.nSize;
        m_pLoadBuffer = zkMalloc(entry.nSize != 0 ? entry.nSize : 32, 32, true);
        // The manager travels as the integer parameter, because the completion is a static
        // function. The buffer must stay allocated until the read has ended.
        m_bReadInFlight = m_pOnDemandBundle->ReadFileAsync(handle->m_hashID, m_pLoadBuffer, entry.nSize,
                                                           &TextureResourceLoadComplete,
                                                           reinterpret_cast<uintptr_t>(this));
        if (m_bReadInFlight)
            return false;
        FreeLoadBuffer();
    }
    // In neither bundle (or the read could not be queued): served without a texture, so the scenes behind it
    // still load.
    GiveUp(handle);
    return true;
}

// Ends the wait for a handle that cannot be loaded. It is marked valid because Update only moves
// past valid handles, and the texture handle 0 makes the renderer skip the image while still
// drawing its children.
void FEResourceManager::GiveUp(FEResourceHandle* handle)
{
    const FEScene* scene = m_pCurrentContext != nullptr ? m_pCurrentContext->m_pFESceneContext : nullptr;
    if (handle->type == FERT_TEXTURE) {
        const char* owner = scene != nullptr ? scene->GetFilename() : "";
        zkPrintf("Error: texture 0x%08x of %s not found\n", handle->m_hashID,
                 owner[0] != 0 ? owner : "a front-end scene");
        static_cast<FETextureResource*>(handle)->m_glTextureHandle = 0;
    }
    handle->m_bValid = true;
}

bool FEResourceManager::AddTexture(FETextureResource* handle, const void* record, u32 size)
{
    // On failure the handle is left untouched and the caller decides: the permanent loader deletes
    // it, the read completion serves it as missing.
    if (!glTextureAdd(handle->m_hashID, record, size)) {
        zkPrintf("Error: texture 0x%08x is damaged; shown as missing\n", handle->m_hashID);
        return false;
    }
    // The texture's hash doubles as its graphics handle.
    handle->m_glTextureHandle = handle->m_hashID;
    m_loaded.Add(handle->m_hashID, handle);
    handle->m_bValid = true;
    return true;
}

void FEResourceManager::TextureResourceLoadComplete(void*, u32 size, uintptr_t param)
{
    FEResourceManager* self = reinterpret_cast<FEResourceManager*>(param);
    self->m_bReadInFlight = false;
    // An orphaned read only gives its buffer back; its handle may already have been freed with its
    // package.
    if (self->m_bReadOrphaned || self->m_pCurrent == nullptr) {
        self->m_bReadOrphaned = false;
        self->FreeLoadBuffer();
        return;
    }
    // The cast holds because only ServeTexture starts reads, and the handle stays current until
    // its read ends.
    FETextureResource* handle = static_cast<FETextureResource*>(self->m_pCurrent);
    // The size is compared first, so a short read is never passed on as a texture record.
    if (size != self->m_loadSize || !self->AddTexture(handle, self->m_pLoadBuffer, size)) {
        // A damaged record is served like a missing texture.
        handle->m_glTextureHandle = 0;
        handle->m_bValid = true;
    }
    self->FreeLoadBuffer();
}

void FEResourceManager::FreeLoadBuffer()
{
    zkFree(m_pLoadBuffer);
    m_pLoadBuffer = nullptr;
    m_loadSize = 0;
}

// ---- Unloading ----

void FEResourceManager::UnloadResource(FEResourceHandle* handle)
{
    zkCallTrace::Record("FEResourceManager::UnloadResource");
    if (handle == nullptr)
        return;
    // A scene popped while it still loads takes its handles out of the queue: the queue must never hold a
    // handle of a freed package.
    for (auto* e = m_queue.GetStart(); e != nullptr; e = e == m_queue.m_Head ? nullptr : e->next) {
        if (e->entry == handle) {
            // The walk stops here because the element it stands on is gone.
            m_queue.Remove(e);
            break;
        }
    }
    if (handle == m_pCurrent) {
        // The read goes on writing into m_pLoadBuffer, so the buffer is not freed here; the
        // completion, or Update after a failed read, does that.
        m_bReadOrphaned = m_bReadInFlight;
        m_pCurrent = nullptr;
    }
    switch (handle->type) {
    case FERT_TEXTURE: {
        FETextureResource** owner = nullptr;
        // Only the owner's entry is dropped. The texture's memory is not freed here; it goes when
        // its context's mark is released.
        if (m_loaded.Find(handle->m_hashID, &owner) && *owner == handle)
            m_loaded.Remove(handle->m_hashID);
        break;
    }
    case FERT_SCENE: {
        ReleaseContext(static_cast<FESceneResource*>(handle));
        break;
    }
    default: break;
    }
    handle->m_bValid = false;
}

void FEResourceManager::Cleanup()
{
    if (m_bReadInFlight && m_pOnDemandBundle != nullptr) {
        // Set before Close, so a completion that runs while it waits only frees the buffer and
        // adds no texture.
        m_bReadOrphaned = true;
        m_pOnDemandBundle->Close(); // waits for the read in flight
    }
    m_bReadInFlight = false;
    FreeLoadBuffer();
    DeleteObject(m_pOnDemandBundle);
    m_pOnDemandBundle = nullptr;
    if (m_loaded.CountElements() != 0) {
        zkPrintf("FEResourceManager: Warning! Manager being destroyed while resources are still loaded!\n");
        zkPrintf("                   Did all the scenes get popped before destroying the FEResourceManager?\n");
        // Runs before the permanent handles are deleted below, because it reads fields of every
        // handle still in the tree.
        for (zkAVLTreeIterator<Tree::Entry> it(m_loaded); !it.IsDone(); it.Next()) {
            const FETextureResource* handle = it.GetEntry()->value;
            zkPrintf("                   Outstanding resource 0x%08x ( type = 0x%08x ) for load\n",
                     handle->m_hashID, static_cast<u32>(handle->type));
        }
        m_loaded.Clear();
    }
    // Permanent handles left by a missing UnloadPermanentResourceBundle are ours to free.
    for (auto* e = m_permanentTextures.GetStart(); e != nullptr; e = e == m_permanentTextures.m_Head ? nullptr : e->next)
        DeleteObject(e->entry);
    m_permanentTextures.Clear();
    DeleteObject(m_pPermanentContext);
    m_pPermanentContext = nullptr;
}

u32 FEResourceManager::GetLoadedTextureCount() const
{
    // Counts distinct textures, permanent ones included; handles that copied from an owner are not
    // in the tree.
    return m_loaded.CountElements();
}

bool FEResourceManager::IsTextureLoaded(u32 hash)
{
    return m_loaded.Find(hash);
}
