// Front-end scenes: package loading and the resource hand-over.
#include "engine/global/src/fe/FEScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/fe/FEPackageLoader.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/gl/glMatrix.h"

#include <cstdio>

// Decodes a package file into an owned block and lends its resource handles to the resource
// manager's queue, which serves them later, so a successful LoadPackage returns with the scene
// still invalid. m_uHashID must be set before LoadPackage, which copies it into the scene's own
// handle. UnloadPackage walks the same handle list and so has to run before the destructor frees
// the package.
FEScene::FEScene()
{
    m_feSceneResourceHandle.type = FERT_SCENE;
    glMatrixLookAt(m_matView, zkVector3{{{0.0f, 0.0f, 600.0f}}}, zkVector3{}, zkVector3{{{0.0f, 1.0f, 0.0f}}});
}

FEScene::~FEScene()
{
    zkFree(m_pFEPackage);
    m_pFEPackage = nullptr;
    m_uHashID = 0;
}

bool FEScene::LoadPackage(const char* filename)
{
    std::snprintf(m_szFilename, sizeof(m_szFilename), "%s", filename);
    u32 size = 0;
    void* file = zkLoadEntireFile(filename, &size, 32, AllocateEnd);
    if (file == nullptr)
        return false;
    char why[160];
    FEPackage* package = FEDecodePackage(static_cast<const u8*>(file), size, why, sizeof(why));
    // The package is used after this point and the file buffer is not, so the buffer is freed
    // whether or not decoding worked.
    zkFree(file);
    if (package == nullptr) {
        zkPrintf("Error: %s: %s\n", filename, why);
        return false;
    }
    m_pFEPackage = package;

    FESceneResource& own = m_feSceneResourceHandle;
    own.next = own.prev = nullptr;
    own.type = FERT_SCENE;
    own.m_hashID = m_uHashID;
    own.m_pFESceneContext = this;
    // The scene's handle first: it opens the context that the package's textures are loaded into.
    FEResourceManager* resources = FEResourceManager::s_pInstance;
    if (resources == nullptr)
        return true;
    resources->QueueResourceLoad(&own);
    // The list is circular and m_pResourceList points at its last handle, so next is the first.
    // With handles A, B, C the pointer is at C and the loop queues A, B, C; a single handle is its
    // own next and is queued once.
    if (FEResourceHandle* h = package->m_pResourceList != nullptr ? package->m_pResourceList->next : nullptr) {
        for (;; h = h->next) {
            resources->QueueResourceLoad(h);
            if (h == package->m_pResourceList)
                break;
        }
    }
    return true;
}

void FEScene::UnloadPackage()
{
    FEResourceManager* resources = FEResourceManager::s_pInstance;
    if (resources == nullptr)
        return;
    if (m_pFEPackage != nullptr) {
        FEResourceHandle* last = m_pFEPackage->m_pResourceList;
        if (FEResourceHandle* h = last != nullptr ? last->next : nullptr) {
            for (;; h = h->next) {
                resources->UnloadResource(h);
                if (h == last)
                    break;
            }
        }
    }
    // Giving back the scene's handle releases the context that the textures above were loaded
    // into, so it comes after them.
    resources->UnloadResource(&m_feSceneResourceHandle);
}

void FEScene::Update(f32 dt)
{
    if (m_pFEPackage != nullptr)
        m_pFEPackage->Update(dt);
}
