// Front-end stand-ins.
#include "global/src/fe/FrontEnd.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"

eFEState FrontEnd::m_feStateCurrent = eFE_START_SCREEN;
FELoader TheFELoader;

void FrontEnd::FEEventHandler(Event*, void*)
{
}

void FrontEnd::Update(float dt)
{
    zkCallTrace::Record("FrontEnd::Update", dt);
}

void FrontEnd::Destroy()
{
    zkCallTrace::Record("FrontEnd::Destroy");
}

void FrontEnd::EnterStartScreen(bool)
{
    zkCallTrace::Record("FrontEnd::EnterStartScreen");
    m_feStateCurrent = eFE_START_SCREEN;
    // The match starts with the start screen; a lesson skips the opening presentation.
    if (g_pGame != nullptr)
        g_pGame->BeginGame(false, GameInfoManager::Exists() && GameInfoManager::Instance()->mIsInVantors101Mode);
}

bool FELoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheFELoader");
    return true;
}

void EnableAutoPressed()
{
    zkCallTrace::Record("EnableAutoPressed");
}

void FEAnimModelManager::Initialize()
{
    zkCallTrace::Record("FEAnimModelManager::Initialize");
}

void FEAnimModelManager::Update(float dt)
{
    zkCallTrace::Record("FEAnimModelManager::Update", dt);
}

void TakeGameMemSnapshot::Update(float dt)
{
    zkCallTrace::Record("TakeGameMemSnapshot::Update", dt);
}

void TakeGameMemSnapshot::ResetTimers()
{
    zkCallTrace::Record("TakeGameMemSnapshot::ResetTimers");
}
