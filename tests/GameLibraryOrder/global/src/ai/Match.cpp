#include "global/src/ai/Match.h"
#include "global/src/physics/Body.h"
