// The packed colour of the graphics library: the math library's zkColour (red, green, blue and alpha bytes).
#pragma once

#include "engine/qorra/src/platmath/platvmath.h"
