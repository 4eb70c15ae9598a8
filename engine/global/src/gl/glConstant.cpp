// Shader constants stand-in: a small table by name hash.
#include "engine/global/src/gl/glConstant.h"

#include "engine/global/src/core/zkString.h"

namespace {
struct Constant {
    u32 hash = 0;
    zkVector4 value = {};
};
constexpr u32 kMaxConstants = 32;
Constant s_constants[kMaxConstants];
u32 s_count = 0;
} // namespace

void glConstantSet(const char* name, const zkVector4& value)
{
    const u32 hash = zkStringHash(name);
    for (u32 i = 0; i < s_count; ++i) {
        if (s_constants[i].hash == hash) {
            s_constants[i].value = value;
            return;
        }
    }
    if (s_count < kMaxConstants)
        s_constants[s_count++] = {hash, value};
}

bool glConstantGet(const char* name, zkVector4& out)
{
    const u32 hash = zkStringHash(name);
    for (u32 i = 0; i < s_count; ++i) {
        if (s_constants[i].hash == hash) {
            out = s_constants[i].value;
            return true;
        }
    }
    return false;
}

u32 glGetProgram(const char* name)
{
    return zkStringHash(name);
}
