// The presentation's side of the match: the director and the replay choreography (their own headers).
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/render/Presentation.h"
#include "global/src/render/ReplayChoreo.h"

struct Event;
