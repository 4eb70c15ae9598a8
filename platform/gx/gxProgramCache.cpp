// The program cache's entry files and folder (the executor reads and writes them: gxExecutorShader.cpp).
#include "platform/gx/gxProgramCache.h"

#include "platform/gx/gxHost.h"
#include "platform/gx/gx_local.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Turns a linked program and its origin into the bytes of one cache entry and back, and picks the
// default folder for such entries. Encoding writes a fixed 44-byte header, the key and the binary,
// then fills in the checksum; decoding first proves the bytes whole, then compares their origin
// with the caller's. Both sides rely on the same fixed offsets, so a change to the header must be
// made in the encoder, the decoder and the constants together.
constexpr u8 kMagic[4] = {'G', 'X', 'P', 'C'};
constexpr u32 kVersion = 1;
constexpr size_t kHeaderSize = 44;
// No program binary is anywhere near this big.
constexpr u32 kMaxBinary = 64u << 20;

// Appends the low `bytes` bytes of v, highest first: 0x1234 in two bytes becomes 0x12, 0x34.
void PutBE(std::vector<u8>& out, u64 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<u8>(v >> (8 * i)));
}

u64 GetBE(const u8* p, int bytes)
{
    u64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

constexpr size_t kChecksumAt = 36;

// Of every byte of an entry after the magic but its own.
u64 Checksum(const u8* p, size_t size)
{
    // Hashes bytes 4 to 35, then feeds that result as the seed for everything from byte 44 on.
    // Bytes 36 to 43 are skipped because they hold the sum itself.
    return gxHashBytes(p + kHeaderSize, size - kHeaderSize, gxHashBytes(p + 4, kChecksumAt - 4, kVersion));
}

} // namespace

std::vector<u8> gxEncodeProgramEntry(const gxProgramOrigin& origin, const gxProgramBinary& binary)
{
    std::vector<u8> out(kMagic, kMagic + 4);
    PutBE(out, kVersion, 4);
    PutBE(out, origin.m_driverHash, 8);
    PutBE(out, origin.m_sourceHash, 8);
    PutBE(out, origin.m_keySize, 4);
    PutBE(out, binary.m_format, 4);
    PutBE(out, binary.m_bytes.size(), 4);
    // Holds the checksum's place, so the key starts at byte 44; the sum can be worked out only
    // once the key and binary are in.
    PutBE(out, 0, 8);
    out.insert(out.end(), origin.mpKey, origin.mpKey + origin.m_keySize);
    out.insert(out.end(), binary.m_bytes.begin(), binary.m_bytes.end());
    const u64 sum = Checksum(out.data(), out.size());
    for (int i = 0; i < 8; ++i)
        out[kChecksumAt + i] = static_cast<u8>(sum >> (56 - 8 * i));
    return out;
}

gxProgramEntry gxDecodeProgramEntry(const u8* p, size_t size, const gxProgramOrigin& origin, gxProgramBinary* pOut)
{
    if (p == nullptr || size < kHeaderSize || memcmp(p, kMagic, 4) != 0)
        return gxProgramEntry::Damaged;
    const u64 keySize = GetBE(p + 24, 4), binarySize = GetBE(p + 32, 4);
    // Both sizes are 64-bit here, so their sum cannot wrap. The exact match keeps the key and
    // binary inside the buffer before either is read.
    if (binarySize > kMaxBinary || keySize + binarySize != size - kHeaderSize)
        return gxProgramEntry::Damaged;
    const u8* pKey = p + kHeaderSize;
    const u8* pBinary = pKey + keySize;
    if (GetBE(p + kChecksumAt, 8) != Checksum(p, size))
        return gxProgramEntry::Damaged;
    // The key sizes are compared before memcmp, which would otherwise read past the end of the
    // shorter key.
    if (GetBE(p + 4, 4) != kVersion || GetBE(p + 8, 8) != origin.m_driverHash ||
        GetBE(p + 16, 8) != origin.m_sourceHash || keySize != origin.m_keySize ||
        memcmp(pKey, origin.mpKey, keySize) != 0)
        return gxProgramEntry::Stale;
    if (pOut != nullptr) {
        pOut->m_format = static_cast<u32>(GetBE(p + 28, 4));
        pOut->m_bytes.assign(pBinary, pBinary + binarySize);
    }
    return gxProgramEntry::Usable;
}

std::string gxHostDefaultProgramCache()
{
    const char* off = std::getenv("MESA_SHADER_CACHE_DISABLE");
    // Only these spellings count: "TRUE" and "Yes" match, while "0" leaves the cache on.
    if (off != nullptr && (strcasecmp(off, "true") == 0 || strcmp(off, "1") == 0 || strcasecmp(off, "yes") == 0))
        return "";
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/soccer/gx-programs";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.cache/soccer/gx-programs";
    return "";
}
