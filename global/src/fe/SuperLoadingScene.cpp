// Loading screen stand-in.
#include "global/src/fe/SuperLoadingScene.h"

#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/main/main.h"

void SuperLoadingScene::Update(f32 dt)
{
    PlaceholderScene::Update(dt);
    if (mbActed)
        return;
    if (mType == 0) {
        mbActed = true;
        zkTaskManager::SetNextState(GAMESTATE_PLAY);
        return;
    }
    if (zkTaskManager::m_pInstance == nullptr || zkTaskManager::m_pInstance->m_CurrState != GAMESTATE_PLAY)
        return;
    mbActed = true;
    OverlayManager* overlays = OverlayManager::s_pInstance;
    if (overlays != nullptr && overlays->mCurrentStackDepth > 0 &&
        overlays->mBaseSceneHandlerStack[overlays->mCurrentStackDepth - 1] == this)
        overlays->Pop();
}
