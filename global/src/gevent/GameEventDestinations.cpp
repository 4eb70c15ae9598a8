// Destination table: every event goes to every handler group until the match's own masks are given.
#include "global/src/gevent/GameEventDestinations.h"

#include "engine/global/src/eventman/zkEventManager.h"

void SetupGameEventDestinations(EventManager& manager)
{
    manager.AllocateDestArray(kNumGameEvents, 0xFFFFFFFFu);
}
