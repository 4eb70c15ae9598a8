// Byte order: the byte swap for data exchanged with the development host, and the one set of big-endian
// accessors every loader and writer uses. Data files are big-endian; this machine is not, so fields are read
// byte by byte from any address (no alignment needed) and never through a struct laid over file bytes.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <bit>

// `*pResult` receives the bytes of `uInput` in reverse order. Input and result must be different variables.
inline void zkSwapEndian(u32 uInput, u32* pResult)
{
    *pResult = 0;
    *pResult |= (uInput >> 24) & 0xFFu;
    *pResult |= ((uInput >> 16) & 0xFFu) << 8;
    *pResult |= ((uInput >> 8) & 0xFFu) << 16;
    *pResult |= (uInput & 0xFFu) << 24;
}

inline void zkSwapEndian(u16 uInput, u16* pResult)
{
    *pResult = 0;
    *pResult = static_cast<u16>(*pResult | ((uInput >> 8) & 0xFFu) | ((uInput & 0xFFu) << 8));
}

// Big-endian reads of the field at `p` (any alignment).
inline u16 ReadBE16(const void* p)
{
    const u8* b = static_cast<const u8*>(p);
    return static_cast<u16>((b[0] << 8) | b[1]);
}

inline u32 ReadBE32(const void* p)
{
    const u8* b = static_cast<const u8*>(p);
    return (u32(b[0]) << 24) | (u32(b[1]) << 16) | (u32(b[2]) << 8) | u32(b[3]);
}

inline s16 ReadBES16(const void* p)
{
    return static_cast<s16>(ReadBE16(p));
}

inline s32 ReadBES32(const void* p)
{
    return static_cast<s32>(ReadBE32(p));
}

// The IEEE-754 single stored big-endian; every bit pattern (NaNs included) comes back unchanged.
inline f32 ReadBEF32(const void* p)
{
    return std::bit_cast<f32>(ReadBE32(p));
}

// Big-endian writes of `value` at `p` (any alignment).
inline void WriteBE16(void* p, u16 value)
{
    u8* b = static_cast<u8*>(p);
    b[0] = static_cast<u8>(value >> 8);
    b[1] = static_cast<u8>(value);
}

inline void WriteBE32(void* p, u32 value)
{
    u8* b = static_cast<u8*>(p);
    b[0] = static_cast<u8>(value >> 24);
    b[1] = static_cast<u8>(value >> 16);
    b[2] = static_cast<u8>(value >> 8);
    b[3] = static_cast<u8>(value);
}

inline void WriteBEF32(void* p, f32 value)
{
    WriteBE32(p, std::bit_cast<u32>(value));
}
