// The writer of texture bundles (".glt"): a 32-byte header, a directory of 16-byte entries (hash, offset from
// the data area, size) and the texture records, each a 32-byte header, the tiled texels and an RGB5A3 palette.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

// One texture record's contents.
struct GltTexture {
    u32 m_format = 0;
    u16 m_width = 0;
    u16 m_height = 0;
    u32 m_levels = 1;
    u8 m_bits[4] = {0xFF, 0xFF, 0xFF, 0xFF}; // bits of R (or I), G, B, A; 0xFF = the format's own
    bool mbMissing = false;
    std::vector<u8> m_texels;   // tiled, all levels
    std::vector<u16> m_palette; // RGB5A3 entries
};

// The record's bytes: header, texels, palette (big-endian).
std::vector<u8> BuildTextureRecord(const GltTexture& texture);

class GltWriter {
public:
    // A record stored under the hash of `name` (the engine's string hash).
    void Add(const std::string& name, const std::vector<u8>& record);
    void AddHashed(u32 hash, const std::vector<u8>& record);
    // Records lie in the data area in the order added; the directory lists them in this order instead (a
    // permutation of the added indices; empty = added order). Tests use it for unsorted directories.
    void SetDirectoryOrder(const std::vector<u32>& order) { mOrder = order; }

    std::vector<u8> Build() const;

private:
    struct Entry {
        u32 mHash;
        std::vector<u8> mRecord;
    };
    std::vector<Entry> mEntries;
    std::vector<u32> mOrder;
};

// Texture records are padded to 32 bytes in the data area so texels stay aligned.
constexpr u32 kGltRecordAlign = 32;
constexpr u32 kGltHeaderSize = 32;
constexpr u32 kGltEntrySize = 16;
constexpr u32 kGltRecordHeaderSize = 32;
