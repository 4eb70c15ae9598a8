// The graphics platform's pre-start-up. Built into engine_core (zkInit calls it), not engine_gl.
#include "engine/qorra/src/glPlat/glplatPreStartup.h"

bool glplatPreStartup()
{
    return true;
}
