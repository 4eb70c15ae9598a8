// Shader constants: named four-float values through which game code and the back end pass rendering
// parameters. Values are keyed by the case-sensitive hash of their name and kept in 16 levels that follow the
// render memory's resource marks: a value first set after a mark is gone when the mark is released.
#pragma once

#include "engine/global/src/math/math.h"

// The value of a name, or (0, 0, 0, 0) when it has none.
zkVector4 glConstantGet(const char* name);
// True and the value copied out when the name has one; false and `out` untouched otherwise.
bool glConstantGet(const char* name, zkVector4& out);
// Overwrites the value where it already lives, at whatever level; otherwise enters it at the current level.
void glConstantSet(const char* name, const zkVector4& value);

// Level bookkeeping, driven by the render memory's mark and release; a level beyond the sixteenth or a backup
// to a level above the current one is refused with an "Error: " line.
void gl_ConstantMarkerAdvance();
void gl_ConstantMarkerBackup(s32 level);
s32 gl_ConstantGetLevel();
// Empties every level and returns to level 0 (glStartup).
void gl_ConstantStartup();
