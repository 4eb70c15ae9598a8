// Texture bundle writer.
#include "tools/gl/GltWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkString.h"

#include <algorithm>

namespace {

void Append32(std::vector<u8>& out, u32 v)
{
    const size_t at = out.size();
    out.resize(at + 4);
    WriteBE32(&out[at], v);
}

} // namespace

std::vector<u8> BuildTextureRecord(const GltTexture& t)
{
    // Zero-filled at full size, so the header bytes not set below (13, 18, 19 and 24 to 31) stay
    // 0.
    std::vector<u8> out(kGltRecordHeaderSize + t.m_texels.size() + 2 * t.m_palette.size(), 0);
    WriteBE32(&out[0], t.m_levels);
    WriteBE32(&out[4], t.m_format);
    for (int i = 0; i < 4; ++i)
        out[8 + i] = t.m_bits[i];
    out[12] = t.mbMissing ? 1 : 0;
    WriteBE16(&out[14], t.m_width);
    WriteBE16(&out[16], t.m_height);
    WriteBE32(&out[20], static_cast<u32>(t.m_palette.size()));
    std::copy(t.m_texels.begin(), t.m_texels.end(), out.begin() + kGltRecordHeaderSize);
    // The palette follows the last texel byte directly, with no padding between them.
    size_t at = kGltRecordHeaderSize + t.m_texels.size();
    for (u16 e : t.m_palette) {
        WriteBE16(&out[at], e);
        at += 2;
    }
    return out;
}

void GltWriter::Add(const std::string& name, const std::vector<u8>& record)
{
    AddHashed(zkStringHash(name.c_str()), record);
}

void GltWriter::AddHashed(u32 hash, const std::vector<u8>& record)
{
    mEntries.push_back({hash, record});
}

// Lays out the data area first, because the directory in front of it needs each record's offset.
std::vector<u8> GltWriter::Build() const
{
    const u32 n = static_cast<u32>(mEntries.size());
    std::vector<u32> offsets;
    std::vector<u8> data;
    for (const Entry& e : mEntries) {
        // Taken before the record is appended and counted from the start of the data area. Records
        // of 100 and 40 bytes get offsets 0 and 128, while the directory keeps the unpadded sizes
        // 100 and 40.
        offsets.push_back(static_cast<u32>(data.size()));
        data.insert(data.end(), e.mRecord.begin(), e.mRecord.end());
        data.resize((data.size() + kGltRecordAlign - 1) / kGltRecordAlign * kGltRecordAlign, 0);
    }
    std::vector<u8> out;
    Append32(out, 0x474C5430u); // "GLT0"; the loader does not examine it
    Append32(out, n);
    out.resize(kGltHeaderSize, 0);
    for (u32 k = 0; k < n; ++k) {
        // The order counts only if it has one index per entry; with any other length the added
        // order is used. Its values must be below n.
        const u32 i = mOrder.size() == n ? mOrder[k] : k;
        Append32(out, mEntries[i].mHash);
        Append32(out, offsets[i]);
        Append32(out, static_cast<u32>(mEntries[i].mRecord.size()));
        Append32(out, 0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
