// Memory-card state.
#include "global/src/db/MemCard.h"

bool MemCard::s_InitDone = false;
