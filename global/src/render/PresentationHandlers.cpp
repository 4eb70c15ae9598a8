// Presentation-side stand-ins.
#include "global/src/render/PresentationHandlers.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/cGame.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/main/main.h"

#include <cstdio>
#include <cstring>

void ReplayChoreo::EventHandler(Event*, void*)
{
}

ReplayChoreo* ReplayChoreo::Instance()
{
    static ReplayChoreo instance;
    return &instance;
}

void ReplayChoreo::Reset()
{
    zkCallTrace::Record("ReplayChoreo::Reset");
}

void ReplayChoreo::FlushHighlights()
{
    zkCallTrace::Record("ReplayChoreo::FlushHighlights");
}

void NisPlayer::EventHandler(Event*, void*)
{
}

NisPlayer* NisPlayer::Instance()
{
    static NisPlayer instance;
    return &instance;
}

void NisPlayer::Update(float dt)
{
    zkCallTrace::Record("NisPlayer::Update", dt);
}

void NisPlayer::Reset()
{
    zkCallTrace::Record("NisPlayer::Reset");
}

void Presentation::EventHandler(Event* event, void* param)
{
    if (event == nullptr || event->m_uEventID != GE_GOAL_SCORED)
        return;
    if (g_pGame != nullptr && g_pGame->m_eGameState != cGame::GS_END_GAME)
        static_cast<Presentation*>(param)->Call("Goal", 0);
}

Presentation* Presentation::Instance()
{
    static Presentation instance;
    return &instance;
}

void Presentation::Call(const char* entry, int)
{
    zkCallTrace::Record("Presentation::Call");
    std::snprintf(mszCurrent, sizeof(mszCurrent), "%s", entry);
    if (std::strcmp(entry, "GameBegin") == 0)
        mfRemaining = mfGameBeginSeconds;
    else if (std::strcmp(entry, "EndOfGame") == 0)
        mfRemaining = mfEndOfGameSeconds;
    else
        mfRemaining = mfGoalSeconds;
    if (Config::Global().Get<bool>("no_presentation", false))
        End();
}

void Presentation::Reset()
{
    mszCurrent[0] = 0;
    mfRemaining = 0.0f;
}

void Presentation::Update(float dt)
{
    zkCallTrace::Record("Presentation::Update", dt);
    if (mszCurrent[0] == 0)
        return;
    mfRemaining -= dt;
    if (mfRemaining <= 0.0f)
        End();
}

void Presentation::End()
{
    char ended[sizeof(mszCurrent)];
    std::memcpy(ended, mszCurrent, sizeof(ended));
    Reset();
    if (std::strcmp(ended, "EndOfGame") == 0) {
        PostGameEvent(GE_PRESENTATION_ENDED);
        return;
    }
    if (g_pGame == nullptr)
        return;
    const bool goal = std::strncmp(ended, "Goal", 4) == 0;
    if (std::strcmp(ended, "GameBegin") == 0 || (goal && g_pGame->m_eGameState != cGame::GS_END_GAME))
        g_pGame->ChangeGameState(cGame::GS_KICKOFF);
}

void StadiumCameraFlashes(const zkVector3&)
{
    zkCallTrace::Record("StadiumCameraFlashes");
}
