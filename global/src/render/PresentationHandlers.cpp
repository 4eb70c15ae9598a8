// Presentation-side stand-ins.
#include "global/src/render/PresentationHandlers.h"

#include "engine/global/src/core/zkCallTrace.h"

void ReplayManager::EventHandler(Event*, void*)
{
}

ReplayManager* ReplayManager::Instance()
{
    static ReplayManager instance;
    return &instance;
}

void ReplayManager::Initialize()
{
    zkCallTrace::Record("ReplayManager::Initialize");
}

void ReplayManager::Uninitialize()
{
    zkCallTrace::Record("ReplayManager::Uninitialize");
}

void ReplayManager::InitializeSnapshots()
{
    zkCallTrace::Record("ReplayManager::InitializeSnapshots");
}

void ReplayManager::ResetSnapshots()
{
    zkCallTrace::Record("ReplayManager::ResetSnapshots");
}

void ReplayManager::PrepareForRecording()
{
    zkCallTrace::Record("ReplayManager::PrepareForRecording");
}

void ReplayManager::GrabSnapshot()
{
    zkCallTrace::Record("ReplayManager::GrabSnapshot");
}

void ReplayManager::RenderSnapshotAt(float dt)
{
    zkCallTrace::Record("ReplayManager::RenderSnapshotAt", dt);
}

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

void Presentation::EventHandler(Event*, void*)
{
}

Presentation* Presentation::Instance()
{
    static Presentation instance;
    return &instance;
}

void Presentation::Update(float dt)
{
    zkCallTrace::Record("Presentation::Update", dt);
}
