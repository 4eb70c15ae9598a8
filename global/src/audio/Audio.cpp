// Audio entry points stand-in.
#include "global/src/audio/Audio.h"

#include "engine/global/src/core/zkCallTrace.h"

void Audio::InitStreaming()
{
}

void Audio::AudioEventHandler(Event*, void*)
{
}

void Audio::Update(float)
{
}

void Audio::CreatePriorityStreams()
{
    zkCallTrace::Record("Audio::CreatePriorityStreams");
}

void Audio::DestroyPriorityStreams()
{
    zkCallTrace::Record("Audio::DestroyPriorityStreams");
}

void PrintAvailableARAMMemory()
{
}
