// Front-end stand-ins.
#include "global/src/fe/FrontEnd.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/pad/PadActions.h"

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
    // The menus' cursor repeat on the four directions (until the front-end state machine sets it per screen).
    for (s32 action : {PAD_DPAD_LEFT, PAD_DPAD_RIGHT, PAD_DPAD_UP, PAD_DPAD_DOWN})
        g_pFEInput->SetAutoRepeatParams(FE_ALL_PADS, action, 0.5f, 0.1f);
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
