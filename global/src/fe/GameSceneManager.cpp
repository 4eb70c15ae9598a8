// Scene stack stand-in.
#include "global/src/fe/GameSceneManager.h"

#include "engine/global/src/core/zkCallTrace.h"

bool CupHubScene::mDoAutoSave = false;

BaseGameSceneManager::~BaseGameSceneManager()
{
    PopEntireStack();
}

BaseSceneHandler* BaseGameSceneManager::Push(SceneList scene, ScreenMovement, bool)
{
    if (mSize >= kMaxDepth)
        return nullptr;
    SuperLoadingScene& handler = mStack[mSize++];
    handler = SuperLoadingScene();
    handler.mScene = scene;
    handler.m_pFEScene = &handler.mOwnScene;
    if (FESceneManager::s_pInstance != nullptr)
        FESceneManager::s_pInstance->AddScene(handler.m_pFEScene);
    else
        handler.m_pFEScene->m_bValid = !FESceneManager::s_bPackagesMissing;
    return &handler;
}

void BaseGameSceneManager::PopEntireStack()
{
    for (u32 i = 0; i < mSize; ++i)
        if (FESceneManager::s_pInstance != nullptr)
            FESceneManager::s_pInstance->RemoveScene(mStack[i].m_pFEScene);
    mSize = 0;
}

bool BaseGameSceneManager::IsOnStack(SceneList scene) const
{
    for (u32 i = 0; i < mSize; ++i)
        if (mStack[i].mScene == scene)
            return true;
    return false;
}
