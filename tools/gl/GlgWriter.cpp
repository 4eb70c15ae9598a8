// Model file writer.
#include "tools/gl/GlgWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "tools/bundle/BundleWriter.h"

#include <bit>

namespace {

// Bit 31 of the type alone picks the form: with it set the children are written by recursion and
// m_payload is ignored, without it the payload is written and m_children is ignored. A caller must
// fill the one that fits the type.
void Write(ChunkWriter& w, const GlgChunk& c)
{
    if ((c.m_type & 0x80000000u) != 0) {
        w.Begin(c.m_type, c.m_align);
        for (const GlgChunk& child : c.m_children)
            Write(w, child);
        w.End();
    } else {
        w.Chunk(c.m_type, c.m_payload, c.m_align);
    }
}

// Zero-fills up to the next multiple of 32: 33 bytes become 64, while 0 and 32 stay as they are.
// Called after each block, it makes the next offset taken from the vector's size a multiple of 32
// too.
void Pad32(std::vector<u8>& v)
{
    v.resize((v.size() + 31) / 32 * 32, 0);
}

} // namespace

void AppendBE32(std::vector<u8>& out, u32 v)
{
    const size_t at = out.size();
    out.resize(at + 4);
    WriteBE32(&out[at], v);
}

// Writes the float's bit pattern, not a converted value: 1.0f gives the bytes 3F 80 00 00.
void AppendBEF32(std::vector<u8>& out, f32 v)
{
    AppendBE32(out, std::bit_cast<u32>(v));
}

void AppendBE16(std::vector<u8>& out, u16 v)
{
    out.push_back(static_cast<u8>(v >> 8));
    out.push_back(static_cast<u8>(v));
}

// Packets, streams, vertices and indices of all models run together into one payload each, and the
// records point into them by byte offset. Each offset is the target payload's size at that moment,
// so it must be read before the data it points to is appended.
std::vector<GlgChunk> BuildBundleChunks(const GlgBundle& b)
{
    GlgChunk matrices{GLG_MATRICES, 5, {}, {}};
    // A packet's default matrix index is 0, so an empty list still needs one matrix. The multiples
    // of 5 (0, 5, 10, 15) are the diagonal of a 4 x 4 matrix.
    if (b.m_matrices.empty()) {
        for (int i = 0; i < 16; ++i)
            AppendBEF32(matrices.m_payload, i % 5 == 0 ? 1.0f : 0.0f);
    }
    for (const auto& m : b.m_matrices)
        for (f32 f : m)
            AppendBEF32(matrices.m_payload, f);

    GlgChunk models{GLG_MODELS, 2, {}, {}}, packets{GLG_PACKETS, 2, {}, {}}, streams{GLG_STREAMS, 2, {}, {}};
    GlgChunk vertices{GLG_VERTICES, 5, {}, {}}, indices{GLG_INDICES, 5, {}, {}};
    // Counts packets across all models and is not reset between them. Models with 2 and 3 packets
    // get the packet offsets 0 and 2 * kGlgPacketSize.
    u32 packetIndex = 0;
    for (const GlgModel& m : b.m_models) {
        AppendBE32(models.m_payload, static_cast<u32>(m.m_packets.size()));
        AppendBE32(models.m_payload, m.m_id);
        AppendBE32(models.m_payload, 0);
        AppendBE32(models.m_payload, packetIndex * kGlgPacketSize);
        for (const GlgPacket& p : m.m_packets) {
            ++packetIndex;
            // Where this packet's stream records begin. A record takes 6 bytes (offset, id,
            // stride), so after a first packet with two streams the second packet's records start
            // at 12.
            const u32 streamOffset = static_cast<u32>(streams.m_payload.size());
            for (const GlgStream& s : p.m_streams) {
                AppendBE32(streams.m_payload, static_cast<u32>(vertices.m_payload.size()));
                streams.m_payload.push_back(s.m_id);
                streams.m_payload.push_back(s.m_stride);
                vertices.m_payload.insert(vertices.m_payload.end(), s.m_data.begin(), s.m_data.end());
                Pad32(vertices.m_payload);
            }
            // An offset of 0 is valid, being that of the first index list, so a packet without
            // indices needs this separate marker.
            u32 indexOffset = kGlgNoIndices;
            if (!p.m_indices.empty()) {
                indexOffset = static_cast<u32>(indices.m_payload.size());
                for (u16 i : p.m_indices)
                    AppendBE16(indices.m_payload, i);
                Pad32(indices.m_payload);
            }
            // The fields below add up to 74 bytes: 64 up to the end of the textures, two single
            // bytes, then two words from offset 66. kGlgPacketSize has to agree with that sum, as
            // the models' packet offsets are multiples of it.
            std::vector<u8>& o = packets.m_payload;
            AppendBE32(o, 0); // user data
            AppendBE32(o, indexOffset);
            AppendBE16(o, p.m_numVertices);
            o.push_back(p.m_primType);
            // The count is stored in one byte, so a packet can have at most 255 streams.
            o.push_back(static_cast<u8>(p.m_streams.size()));
            AppendBE32(o, streamOffset);
            // High word first, which makes the pair one big-endian 64-bit value: the default state
            // is written as 003FFFFF, then C0FC0000.
            AppendBE32(o, static_cast<u32>(p.m_textureState >> 32));
            AppendBE32(o, static_cast<u32>(p.m_textureState));
            AppendBE32(o, p.m_materialState);
            AppendBE32(o, p.m_program);
            AppendBE32(o, p.m_raster);
            // Stored as a byte offset into the matrix payload. The index is not compared with the
            // number of matrices, so the caller must keep it in range.
            AppendBE32(o, p.m_matrix * kGlgMatrixSize);
            for (u32 t : p.m_textures)
                AppendBE32(o, t);
            o.push_back(p.m_texconfig);
            o.push_back(0);
            AppendBE32(o, p.m_userStateKey);
            AppendBE32(o, p.m_materialset);
        }
    }
    // These six are listed even when their payloads are empty; the chunks added below depend on
    // the bundle's content.
    std::vector<GlgChunk> out = {matrices, models, packets, streams, vertices, indices};
    if (!b.m_skin.empty())
        out.push_back(GlgChunk{GLG_SKIN, 5, {}, b.m_skin});
    for (const GlgTexAnim& a : b.m_texAnims) {
        GlgChunk c{GLG_TEXANIM, 2, {}, {}};
        AppendBE32(c.m_payload, a.m_hash);
        AppendBE32(c.m_payload, static_cast<u32>(a.m_frames.size()));
        AppendBE32(c.m_payload, a.m_mode);
        AppendBEF32(c.m_payload, a.m_startFrame);
        for (const auto& f : a.m_frames) {
            AppendBE32(c.m_payload, f.first);
            AppendBEF32(c.m_payload, f.second);
        }
        out.push_back(c);
    }
    for (const GlgVertexAnim& a : b.m_vertexAnims) {
        GlgChunk c{GLG_VERTEXANIM, 5, {}, {}};
        AppendBE32(c.m_payload, a.m_modelId);
        // The counts are written as given, not derived from the positions, so the caller must keep
        // them in step: 2 frames of 10 vertices need 60 floats.
        AppendBE32(c.m_payload, a.m_frames);
        AppendBE32(c.m_payload, a.m_vertices);
        AppendBE32(c.m_payload, a.m_fps);
        for (f32 f : a.m_positions)
            AppendBEF32(c.m_payload, f);
        out.push_back(c);
    }
    for (const GlgMaterialList& m : b.m_materials) {
        GlgChunk c{GLG_MATERIALS, 2, {}, {}};
        AppendBE32(c.m_payload, m.m_modelId);
        AppendBE32(c.m_payload, static_cast<u32>(m.m_entries.size()));
        for (const auto& e : m.m_entries)
            for (u32 v : e)
                AppendBE32(c.m_payload, v);
        out.push_back(c);
    }
    return out;
}

// Nests every bundle's chunks between a Begin and an End. The outer pair hangs on the same flag at
// both ends, which keeps the nesting balanced.
std::vector<u8> WriteModelFile(const std::vector<std::vector<GlgChunk>>& bundles, bool container)
{
    ChunkWriter w;
    if (container)
        w.Begin(GLG_FILE, 5);
    for (const auto& chunks : bundles) {
        w.Begin(GLG_BUNDLE, 5);
        for (const GlgChunk& c : chunks)
            Write(w, c);
        w.End();
    }
    if (container)
        w.End();
    return w.Data();
}

std::vector<u8> BuildModelFile(const std::vector<GlgBundle>& bundles, bool container)
{
    std::vector<std::vector<GlgChunk>> chunks;
    for (const GlgBundle& b : bundles)
        chunks.push_back(BuildBundleChunks(b));
    return WriteModelFile(chunks, container);
}

// Each bone takes 68 bytes, an id and 16 floats. No count is written, so the number of bones
// follows from the payload size alone.
GlgChunk SkinBonesChunk(const std::vector<std::pair<u32, std::array<f32, 16>>>& bones)
{
    GlgChunk c{GLG_SKIN_BONES, 2, {}, {}};
    for (const auto& b : bones) {
        AppendBE32(c.m_payload, b.first);
        for (f32 f : b.second)
            AppendBEF32(c.m_payload, f);
    }
    return c;
}

GlgChunk SkinBoneMapChunk(const std::vector<std::pair<u32, u32>>& pairs)
{
    GlgChunk c{GLG_SKIN_BONEMAP, 2, {}, {}};
    for (const auto& p : pairs) {
        AppendBE32(c.m_payload, p.first);
        AppendBE32(c.m_payload, p.second);
    }
    return c;
}

// Each vertex takes 16 bytes: three floats and four signed bytes. The positions set the count;
// vertices beyond the end of `normals` get zero bytes, and surplus normals are left out.
GlgChunk SkinVerticesChunk(const std::vector<std::array<f32, 3>>& positions, const std::vector<std::array<s8, 4>>& normals)
{
    GlgChunk c{GLG_SKIN_VERTICES, 4, {}, {}};
    for (size_t i = 0; i < positions.size(); ++i) {
        for (f32 f : positions[i])
            AppendBEF32(c.m_payload, f);
        for (int k = 0; k < 4; ++k)
            c.m_payload.push_back(i < normals.size() ? static_cast<u8>(normals[i][k]) : 0);
    }
    return c;
}

GlgChunk SkinPairsChunk(const std::vector<std::pair<u16, u16>>& pairs)
{
    GlgChunk c{GLG_SKIN_PAIRS, 2, {}, {}};
    for (const auto& p : pairs) {
        AppendBE16(c.m_payload, p.first);
        AppendBE16(c.m_payload, p.second);
    }
    return c;
}

// The number of ids is written as the morph count and covers both tables, so `deltaCounts` must be
// as long as `ids`, and its entries should add up to the number of deltas. Neither is checked
// here.
GlgChunk SkinMorphsChunk(u32 baseVertices, const std::vector<u32>& ids, const std::vector<u32>& deltaCounts,
                         const std::vector<std::pair<std::array<f32, 3>, s32>>& deltas)
{
    GlgChunk c{GLG_SKIN_MORPHS, 2, {}, {}};
    AppendBE32(c.m_payload, static_cast<u32>(ids.size()));
    AppendBE32(c.m_payload, baseVertices);
    for (u32 id : ids)
        AppendBE32(c.m_payload, id);
    for (u32 n : deltaCounts)
        AppendBE32(c.m_payload, n);
    AppendBE32(c.m_payload, static_cast<u32>(deltas.size()));
    for (const auto& d : deltas) {
        for (f32 f : d.first)
            AppendBEF32(c.m_payload, f);
        // The cast keeps the bits of a negative index: -1 is written as FFFFFFFF.
        AppendBE32(c.m_payload, static_cast<u32>(d.second));
    }
    return c;
}

// The block's bytes are copied unchanged, so the caller must already have put them in file byte
// order.
GlgChunk SkinStitchChunk(u32 packetCount, u32 packetIndex, const std::vector<u8>& block)
{
    GlgChunk c{GLG_SKIN_STITCH, 2, {}, {}};
    AppendBE32(c.m_payload, packetCount);
    AppendBE32(c.m_payload, packetIndex);
    c.m_payload.insert(c.m_payload.end(), block.begin(), block.end());
    return c;
}
