// Background screens.
#include "global/src/fe/BackgroundScene.h"

#include "engine/global/src/fe/FEPresentation.h"

void BackgroundScene::SceneCreated()
{
    ApplyPlayMode();
}

void BackgroundScene::Update(f32 dt)
{
    // Kept as the menus use it: the request is compared, never stored.
    if (mDesiredPlayMode != mPlayMode)
        ApplyPlayMode();
    BaseSceneHandler::Update(dt);
}

void BackgroundScene::ApplyPlayMode()
{
    if (mPlayMode == PLAY_AS_AUTHORED || m_pFEPresentation == nullptr)
        return;
    TLSlide* slide = m_pFEPresentation->m_pActiveSlide;
    if (slide == nullptr)
        return;
    slide->m_uPlayMode = mPlayMode == PLAY_LOOP ? TLPM_LOOPING : TLPM_STOP_AT_END;
    m_pFEPresentation->m_fCurrentTime = 0.0f;
    m_pFEPresentation->Update(0.0f);
}
