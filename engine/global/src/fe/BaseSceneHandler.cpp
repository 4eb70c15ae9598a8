// Scene handler base behaviour.
#include "engine/global/src/fe/BaseSceneHandler.h"

#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/fe/FEScene.h"

// Passes frame time to the bound scene and activation to the active screen handler, skipping
// whichever is null.
void BaseSceneHandler::Update(f32 dt)
{
    if (m_pFEScene != nullptr)
        m_pFEScene->Update(dt);
}

void BaseSceneHandler::AddScreenHandler(BaseScreenHandler* handler)
{
    // Copied once, so the scene must be bound before handlers are added.
    handler->m_pFEScene = m_pFEScene;
    zkDLRingAddEnd(m_pScreenHandlerList, handler);
}

void BaseSceneHandler::OnActivate()
{
    if (m_pActiveScreenHandler != nullptr)
        m_pActiveScreenHandler->OnActivate();
}
