// The standard CRC-32 (IEEE 802.3, zlib: reflected polynomial 0xEDB88320) for the platform layer's own files.
#pragma once

#include "platform/base/PlatformTypes.h"

#include <cstddef>

// Continues `crc` (0 to start) over `size` bytes at `p`; "123456789" gives 0xCBF43926.
inline u32 OSCrc32(u32 crc, const void* p, size_t size)
{
    const u8* b = static_cast<const u8*>(p);
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= b[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
