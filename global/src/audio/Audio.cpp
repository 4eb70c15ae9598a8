// Audio entry points.
#include "global/src/audio/Audio.h"

void Audio::InitStreaming()
{
}

void Audio::AudioEventHandler(Event*, void*)
{
}

void Audio::Update(float)
{
}
