// A packed colour: red, green, blue and alpha bytes. (Stand-in until the math library's colour type lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct zkColour {
    u8 c[4] = {0, 0, 0, 0}; // red, green, blue, alpha
};
