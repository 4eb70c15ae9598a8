// Linked programs kept between runs, so a shader state seen before does not stall a frame while it compiles: one
// file a shader key in the cache folder, holding the program binary the OpenGL driver gave for it. An entry is
// used only when it is whole and was made for the same key, from the same generated sources, by the same driver;
// anything else is rebuilt from source and written again. The user's folder for it (gxHostDefaultProgramCache) is
// $XDG_CACHE_HOME/soccer/gx-programs, or ~/.cache/soccer/gx-programs when XDG_CACHE_HOME is unset or relative;
// there is none when neither gives an absolute path, or when MESA_SHADER_CACHE_DISABLE is true (it turns the
// driver's own shader cache off as well).
#pragma once

#include "platform/base/PlatformTypes.h"

#include <cstddef>
#include <string>
#include <vector>

struct gxProgramBinary {
    u32 m_format = 0;  // the driver's binary format
    std::vector<u8> m_bytes;
};

// What an entry is made for: the shader key's bytes, a hash of the sources generated for it and a hash of the
// driver's name and version.
struct gxProgramOrigin {
    const u8* mpKey = nullptr;
    u32 m_keySize = 0;
    u64 m_sourceHash = 0;
    u64 m_driverHash = 0;
};

// An entry file's bytes. Layout, big-endian: "GXPC", version, driver hash (8), source hash (8), key size, binary
// format, binary size, checksum (8) of every byte after the magic but its own, the key's bytes, the binary.
std::vector<u8> gxEncodeProgramEntry(const gxProgramOrigin& origin, const gxProgramBinary& binary);

enum class gxProgramEntry {
    Usable,
    Stale,    // whole, but made for another key, source or driver
    Damaged,  // cut short, or its bytes do not add up
};
// Reads an entry file's `size` bytes at `p`; the binary is filled only for a usable entry.
gxProgramEntry gxDecodeProgramEntry(const u8* p, size_t size, const gxProgramOrigin& origin, gxProgramBinary* pOut);
