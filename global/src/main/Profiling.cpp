// The profiling display's flag, in a file of its own so the cameras that read it link without the program's
// start-up.
#include "global/src/main/main.h"

bool g_bProfiling = false;
