// Game information singleton.
#include "global/src/db/GameInfoManager.h"

GameInfoManager* GameInfoManager::s_pInstance = nullptr;

GameInfoManager* GameInfoManager::Instance()
{
    return s_pInstance;
}

bool GameInfoManager::Exists()
{
    return s_pInstance != nullptr;
}

void GameInfoManager::CreateInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new GameInfoManager();
}

void GameInfoManager::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}
