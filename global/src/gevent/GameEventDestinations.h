// The game's event destination table: which handler groups (mask bits) receive each of the 90 game events.
#pragma once

#include "global/src/gevent/GameEvents.h"

class EventManager;

// Installed on the event manager before it is created; the manager calls it from Create.
void SetupGameEventDestinations(EventManager& manager);
