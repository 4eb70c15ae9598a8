// Name hashes.
#include "engine/global/src/core/zkString.h"

u32 zkStringHash(const char* str)
{
    u32 h = 0xFFFFFFFFu;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p != 0; ++p)
        h = h * 33u + *p;
    return h;
}

u32 zkStringLowerHash(const char* str)
{
    u32 h = 0xFFFFFFFFu;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p != 0; ++p) {
        const u32 c = (*p >= 0x41 && *p <= 0x5A) ? (*p | 0x20u) : *p;
        h = h * 33u + c;
    }
    return h;
}
