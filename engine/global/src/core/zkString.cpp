// Name hashes, text widening and memory zeroing.
#include "engine/global/src/core/zkString.h"

#include <cstring>

u32 zkStringHash(const char* str)
{
    u32 h = 0xFFFFFFFFu;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p != 0; ++p)
        h = h * 33u + *p;
    return h;
}

u32 zkStringLowerHash(const char* str)
{
    return zkStringLowerHashConst(str);
}

void zkStrToWcs(const char* src, u16* dest, u32 maxsize)
{
    if (maxsize == 0)
        return;
    for (u32 i = 0; i < maxsize; ++i) {
        // Signed widening: bytes 0x80-0xFF become 0xFF80-0xFFFF, as the display code expects.
        const u16 c = static_cast<u16>(static_cast<s16>(static_cast<s8>(src[i])));
        dest[i] = c;
        if (c == 0)
            break;
    }
    dest[maxsize - 1] = 0;
}

void zkZeroMemory(void* p, u32 numBytes)
{
    // The C library already clears whole cache lines for large sizes; no hand-made line zeroing is needed here.
    std::memset(p, 0, numBytes);
}
