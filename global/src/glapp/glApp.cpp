// Game graphics hooks.
#include "global/src/glapp/glApp.h"

void glAppStartup()
{
}
