// The presentation's side of the match: the director and the replay choreography (their own headers), and the
// stadium's effects that characters set off.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/render/Presentation.h"
#include "global/src/render/ReplayChoreo.h"

struct Event;

// The stadium's effects that characters set off. (Stand-in: recorded on the call trace until the stadium lands.)
void StadiumCameraFlashes(const zkVector3& position);
