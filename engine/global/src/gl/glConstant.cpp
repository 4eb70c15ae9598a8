// Shader constants: one ordered map per level, searched from the current level down.
#include "engine/global/src/gl/glConstant.h"

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"

namespace {

// Keeps four-float values under hashed names in a stack of maps, with `level` marking the top.
// Reading and setting share one lookup, so a set changes the same value that a get would return.
// Marker calls move the top up or down, and the state is shared by the whole program.
constexpr s32 kLevels = 16;
zkAVLTree<u32, zkVector4> constants[kLevels];
s32 level = 0;
const zkVector4 vZero = {};

zkVector4* Lookup(const char* name)
{
    const u32 hash = zkStringHash(name);
    for (s32 l = level; l >= 0; --l) {
        zkVector4* value = nullptr;
        if (constants[l].Find(hash, &value))
            return value;
    }
    return nullptr;
}

} // namespace

zkVector4 glConstantGet(const char* name)
{
    const zkVector4* value = Lookup(name);
    return value != nullptr ? *value : vZero;
}

bool glConstantGet(const char* name, zkVector4& out)
{
    const zkVector4* value = Lookup(name);
    if (value == nullptr)
        return false;
    out = *value;
    return true;
}

void glConstantSet(const char* name, const zkVector4& value)
{
    // Changing a value in place means the change outlives the current level: a name entered at
    // level 0 and set again at level 3 keeps the new value after a backup.
    if (zkVector4* existing = Lookup(name)) {
        *existing = value;
        return;
    }
    constants[level].Add(zkStringHash(name), value);
}

void gl_ConstantMarkerAdvance()
{
    if (level + 1 >= kLevels) {
        zkPrintf("Error: shader constants have no level left\n");
        return;
    }
    ++level;
}

void gl_ConstantMarkerBackup(s32 target)
{
    if (target < 0 || target > level) {
        zkPrintf("Error: shader constants cannot back up to level %d from level %d\n", target, level);
        return;
    }
    // The target level keeps its values: going from 5 to 3 empties 5 and 4.
    while (level != target)
        constants[level--].Clear();
}

s32 gl_ConstantGetLevel()
{
    return level;
}

void gl_ConstantStartup()
{
    for (auto& map : constants)
        map.Clear();
    level = 0;
}
