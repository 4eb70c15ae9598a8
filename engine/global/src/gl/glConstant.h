// Named shader constants set for the frame, and shader programs by name. (Stand-in: keeps the values for
// queries, until the graphics library lands.)
#pragma once

#include "engine/global/src/math/math.h"

void glConstantSet(const char* name, const zkVector4& value);
// The value last set under `name`; false when it was never set.
bool glConstantGet(const char* name, zkVector4& out);
// A shader program handle by name.
u32 glGetProgram(const char* name);
