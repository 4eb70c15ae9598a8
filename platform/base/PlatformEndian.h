// Big-endian field accessors: data files and saves are big-endian and this machine is not, so fields are read and
// written byte by byte at any address (no alignment needed), never through a struct laid over file bytes. The
// engine's zkEndian.h builds its bounded cursors on these.
#pragma once

#include "platform/base/PlatformTypes.h"

#include <bit>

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
