// Memory-card library start-up.
#include "platform/card/CARD.h"

namespace {
bool s_initialized = false;
}

void CARDInit()
{
    s_initialized = true;
}

bool CARDIsInitialized()
{
    return s_initialized;
}
