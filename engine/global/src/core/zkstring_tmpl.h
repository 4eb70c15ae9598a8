// Small functions over terminated texts of 8-bit (char) and 16-bit (u16) characters. 8-bit characters are compared
// as signed values, so bytes 0x80-0xFF order below every ASCII character. Every text argument must be a terminated
// text; only zkStrLen accepts null. Every `maxsize` must be at least 1: the last slot is always written.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// A character's value for comparisons: char is taken as signed 8-bit, wider types as they are.
inline int zkCharValue(char c)
{
    return static_cast<s8>(c);
}
inline int zkCharValue(u16 c)
{
    return c;
}

// A-Z get 0x20 set; everything else unchanged.
inline char zkToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
}
inline unsigned char zkToLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c | 0x20) : c;
}
// Lowers `str` in place up to its terminator; returns `str`.
inline char* zkToLower(char* str)
{
    for (char* p = str; *p != 0; ++p)
        *p = zkToLower(*p);
    return str;
}
// a-z are masked with 0x5F; everything else unchanged.
inline char zkToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c & 0x5F) : c;
}

// Characters before the terminator; 0 for null.
template <typename C>
u32 zkStrLen(const C* str)
{
    if (str == nullptr)
        return 0;
    u32 n = 0;
    while (str[n] != 0)
        ++n;
    return n;
}

// Difference of the two characters at which the comparison stopped (at a zero in either text or a mismatch).
template <typename C>
int zkStrCmp(const C* a, const C* b)
{
    int ca, cb;
    do {
        ca = zkCharValue(*a++);
        cb = zkCharValue(*b++);
    } while (ca != 0 && cb != 0 && ca == cb);
    return ca - cb;
}

// As zkStrCmp on upper-cased characters: 0x5B-0x60 order after the letters.
template <typename C>
int zkStrICmp(const C* a, const C* b)
{
    int ca, cb;
    do {
        ca = zkCharValue(zkToUpper(*a++));
        cb = zkCharValue(zkToUpper(*b++));
    } while (ca != 0 && cb != 0 && ca == cb);
    return ca - cb;
}

// As zkStrCmp over at most `maxsize` pairs; the pair at `maxsize` - 1 is the last compared. 0 when `maxsize` is 0.
template <typename C>
int zkStrNCmp(const C* a, const C* b, u32 maxsize)
{
    int ca = 0, cb = 0;
    while (maxsize != 0) {
        ca = zkCharValue(*a++);
        cb = zkCharValue(*b++);
        --maxsize;
        if (ca == 0 || cb == 0 || ca != cb)
            break;
    }
    return ca - cb;
}

// As zkStrICmp over at most `maxsize` pairs. 0 when `maxsize` is 0.
template <typename C>
int zkStrNICmp(const C* a, const C* b, u32 maxsize)
{
    int ca = 0, cb = 0;
    while (maxsize != 0) {
        ca = zkCharValue(zkToUpper(*a++));
        cb = zkCharValue(zkToUpper(*b++));
        --maxsize;
        if (ca == 0 || cb == 0 || ca != cb)
            break;
    }
    return ca - cb;
}

// Copies `src` up to and including its terminator, at most `maxsize` characters, then always zeroes the last slot.
// Nothing is padded after the terminator. Returns `dest`.
template <typename C>
C* zkStrNCpy(C* dest, const C* src, u32 maxsize)
{
    if (maxsize == 0)
        return dest;
    for (u32 i = 0; i < maxsize; ++i) {
        dest[i] = src[i];
        if (src[i] == 0)
            break;
    }
    dest[maxsize - 1] = 0;
    return dest;
}

// `dest` receives `a` followed by `b`, cut to `maxsize` - 1 characters and always terminated. `dest` may be `a`.
template <typename C>
C* zkStrNCat(C* dest, const C* a, const C* b, u32 maxsize)
{
    if (maxsize == 0)
        return dest;
    u32 count = 0;
    for (const C* p = a; *p != 0; ++p) {
        dest[count++] = *p;
        if (count == maxsize) {
            dest[maxsize - 1] = 0;
            return dest;
        }
    }
    for (const C* p = b; *p != 0; ++p) {
        dest[count++] = *p;
        if (count == maxsize) {
            dest[maxsize - 1] = 0;
            return dest;
        }
    }
    dest[count] = 0;
    return dest;
}

// The first `c` in `str`, or null at the terminator (so searching for 0 gives null).
template <typename C>
const C* zkStrChr(const C* str, C c)
{
    for (; *str != 0; ++str)
        if (*str == c)
            return str;
    return nullptr;
}
template <typename C>
C* zkStrChr(C* str, C c)
{
    return const_cast<C*>(zkStrChr(static_cast<const C*>(str), c));
}
