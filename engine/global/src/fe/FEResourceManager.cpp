// Front-end resource manager stand-in.
#include "engine/global/src/fe/FEResourceManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/font/FontManager.h"

#include <algorithm>

bool FEResourceManager::s_bHoldHandles = false;

void FEResourceManager::Initialize()
{
    zkCallTrace::Record("FEResourceManager::Initialize");
}

void FEResourceManager::Run(float dt)
{
    zkCallTrace::Record("FEResourceManager::Run", dt);
    if (s_bHoldHandles)
        return;
    FEScene* open = nullptr; // the scene whose handles are being served
    auto finish = [&open] {
        if (open != nullptr) {
            open->m_bValid = true;
            open->AllResourcesLoadedCallback();
        }
    };
    for (FEResourceHandle* h : m_queue) {
        h->m_bValid = true;
        if (h->type == FERT_SCENE) {
            finish();
            open = static_cast<FESceneResource*>(h)->m_pFESceneContext;
        } else if (h->type == FERT_FONT && FontManager::s_pInstance != nullptr) {
            static_cast<FEFontResource*>(h)->m_pFontReference = FontManager::s_pInstance->GetFontByHashID(h->m_hashID);
        } else if (h->type == FERT_TEXTURE) {
            static_cast<FETextureResource*>(h)->m_glTextureHandle = h->m_hashID;
        }
    }
    finish();
    m_queue.clear();
}

void FEResourceManager::LoadPermanentResourceBundle(const char*)
{
    zkCallTrace::Record("FEResourceManager::LoadPermanentResourceBundle");
}

void FEResourceManager::UnloadPermanentResourceBundle()
{
    zkCallTrace::Record("FEResourceManager::UnloadPermanentResourceBundle");
}

void FEResourceManager::OpenOnDemandResourceBundle(const char*)
{
    zkCallTrace::Record("FEResourceManager::OpenOnDemandResourceBundle");
}

void FEResourceManager::QueueResourceLoad(FEResourceHandle* handle)
{
    zkCallTrace::Record("FEResourceManager::QueueResourceLoad");
    m_queue.push_back(handle);
}

void FEResourceManager::UnloadResource(FEResourceHandle* handle)
{
    zkCallTrace::Record("FEResourceManager::UnloadResource");
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), handle), m_queue.end());
    handle->m_bValid = false;
}
