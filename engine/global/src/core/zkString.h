// Name hashes, 8-bit to 16-bit text widening and memory zeroing. Both hashes are stored in tables and data files:
// keep them bit-exact.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// h = 0xFFFFFFFF; for each byte (unsigned): h = h * 33 + byte. "" -> 0xFFFFFFFF, "abc" -> 0x11D45.
u32 zkStringHash(const char* str);
// The same over the text with A-Z lowered (other bytes, 0x80-0xFF included, unchanged).
u32 zkStringLowerHash(const char* str);
// zkStringLowerHash at compile time (string ids named in code).
constexpr u32 zkStringLowerHashConst(const char* str)
{
    u32 h = 0xFFFFFFFFu;
    for (; *str != 0; ++str) {
        const u32 b = static_cast<unsigned char>(*str);
        h = h * 33u + ((b >= 0x41 && b <= 0x5A) ? (b | 0x20u) : b);
    }
    return h;
}

// Widens `src` into `dest`, each byte as a signed 8-bit value (0xE9 -> 0xFFE9), storing at most `maxsize` units and
// stopping after the terminator. The last slot (`maxsize` - 1) is always set to 0; slots between a stored
// terminator and the last slot keep what they held. A `maxsize` of 0 stores nothing.
void zkStrToWcs(const char* src, u16* dest, u32 maxsize);

// Clears `numBytes` bytes from `p`.
void zkZeroMemory(void* p, u32 numBytes);
