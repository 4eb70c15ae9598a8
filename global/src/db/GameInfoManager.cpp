// Game information singleton.
#include "global/src/db/GameInfoManager.h"

#include "engine/global/src/core/zkCallTrace.h"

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

void GameInfoManager::OnPreGameState()
{
    zkCallTrace::Record("GameInfoManager::OnPreGameState");
}

void GameInfoManager::OnPostGameState()
{
    zkCallTrace::Record("GameInfoManager::OnPostGameState");
}

void GameInfoManager::OnPostCupGameState()
{
    zkCallTrace::Record("GameInfoManager::OnPostCupGameState");
}

void GameInfoManager::SetPlayingSide(u16 pad, s16 side)
{
    if (pad < 4)
        mPlayingSides[pad] = side;
}

void GameInfoManager::ResetPlayingSides()
{
    for (s16& side : mPlayingSides)
        side = -1;
}

void GameInfoManager::IncreaseGameNumber(bool)
{
    zkCallTrace::Record("GameInfoManager::IncreaseGameNumber");
}

void GameInfoManager::IncreaseRoundNumber()
{
    zkCallTrace::Record("GameInfoManager::IncreaseRoundNumber");
    ++mRoundNumber;
}

bool GameInfoManager::DetermineNextMatchups(int)
{
    return mRoundNumber >= mFirstRoundWithMatches;
}
