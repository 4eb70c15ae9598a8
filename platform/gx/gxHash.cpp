// The GX layer's 64-bit hash of bytes: display lists and the arrays they read, program cache entries.
#include "platform/gx/gx_local.h"

#include <cstring>

u64 gxHashBytes(const void* pData, size_t size, u64 seed)
{
    // Four lanes of multiply-rotate over 32-byte blocks, then the rest a word or a byte at a time.
    constexpr u64 kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull;
    auto rotl = [](u64 v, int r) { return v << r | v >> (64 - r); };
    auto round = [&](u64 acc, u64 w) { return rotl(acc + w * kP2, 31) * kP1; };
    const u8* p = static_cast<const u8*>(pData);
    u64 h = seed + kP3 + size;
    if (size >= 32) {
        u64 lane[4] = {seed + kP1 + kP2, seed + kP2, seed, seed - kP1};
        for (; size >= 32; size -= 32, p += 32) {
            u64 w[4];
            memcpy(w, p, sizeof(w));
            for (int i = 0; i < 4; ++i)
                lane[i] = round(lane[i], w[i]);
        }
        h += rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
        for (u64 l : lane)
            h = (h ^ round(0, l)) * kP1 + kP3;
    }
    for (; size >= 8; size -= 8, p += 8) {
        u64 w;
        memcpy(&w, p, sizeof(w));
        h = rotl(h ^ round(0, w), 27) * kP1 + kP2;
    }
    for (; size > 0; --size, ++p)
        h = rotl(h ^ (*p * kP3), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
}
