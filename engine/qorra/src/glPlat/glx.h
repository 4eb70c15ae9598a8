// The console back end's fog table. (Stand-in until the back end lands.)
#pragma once

// Selects fog table `table`; -1 switches fog off.
void glx_SetFog(int table);
int glx_GetFog();
