// The game-event records live with the events; this path stays for the match code that includes it.
#pragma once

#include "global/src/gevent/GameEventData.h"
