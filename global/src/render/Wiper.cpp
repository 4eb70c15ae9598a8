// Screen wipes.
#include "global/src/render/Wiper.h"

Wiper* Wiper::Instance()
{
    static Wiper instance;
    return &instance;
}

void Wiper::Initialize()
{
    mbInitialized = true;
}
