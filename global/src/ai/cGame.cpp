// Match stand-in.
#include "global/src/ai/cGame.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"

namespace {
cGame s_game;
}

cGame* g_pGame = nullptr;
cTeam* g_pCurrentlyUpdatingTeam = nullptr;

void cGame::PreUpdate(float dt)
{
    zkCallTrace::Record("cGame::PreUpdate", dt);
}

void cGame::Update(float dt)
{
    zkCallTrace::Record("cGame::Update", dt);
}

void cGame::ResetPowerups(bool)
{
    zkCallTrace::Record("cGame::ResetPowerups");
}

void CreateGame()
{
    zkCallTrace::Record("CreateGame");
    cField::Init(g_pTeams[0].m_pNet, g_pTeams[1].m_pNet);
    s_game = cGame();
    g_pGame = &s_game;
}

void DestroyGame()
{
    zkCallTrace::Record("DestroyGame");
    g_pGame = nullptr;
}

void DestroyPowerups()
{
    zkCallTrace::Record("DestroyPowerups");
}

void AIEventHandler(Event*, void*)
{
}

void PowerupBase::PlayPowerupSound(ePowerupType, ePowerupSound sound, const void*, float)
{
    zkCallTrace::Record("PowerupBase::PlayPowerupSound", static_cast<f32>(sound));
}

void cGame::SetPotentialScorer(cPlayer* player)
{
    zkCallTrace::Record("cGame::SetPotentialScorer", static_cast<f32>(player != nullptr ? player->mIndex : -1));
}
