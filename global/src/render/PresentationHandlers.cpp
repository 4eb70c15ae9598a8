// Presentation-side event handlers.
#include "global/src/render/PresentationHandlers.h"

void ReplayManager::EventHandler(Event*, void*)
{
}

ReplayManager* ReplayManager::Instance()
{
    static ReplayManager instance;
    return &instance;
}

void ReplayChoreo::EventHandler(Event*, void*)
{
}

ReplayChoreo* ReplayChoreo::Instance()
{
    static ReplayChoreo instance;
    return &instance;
}

void NisPlayer::EventHandler(Event*, void*)
{
}

NisPlayer* NisPlayer::Instance()
{
    static NisPlayer instance;
    return &instance;
}

void Presentation::EventHandler(Event*, void*)
{
}

Presentation* Presentation::Instance()
{
    static Presentation instance;
    return &instance;
}
