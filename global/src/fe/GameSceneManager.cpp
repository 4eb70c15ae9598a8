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
    SuperLoadingScene* handler = new SuperLoadingScene();
    handler->mScene = scene;
    mStack[mSize++] = handler;
    return handler;
}

void BaseGameSceneManager::PopEntireStack()
{
    for (u32 i = 0; i < mSize; ++i) {
        delete mStack[i];
        mStack[i] = nullptr;
    }
    mSize = 0;
}

bool BaseGameSceneManager::IsOnStack(SceneList scene) const
{
    for (u32 i = 0; i < mSize; ++i)
        if (mStack[i]->mScene == scene)
            return true;
    return false;
}
