// The writer of model files (".glg"): chunk files whose bundle chunks hold models, packets, stream descriptors,
// vertex and index data and matrices, plus skin data, texture and vertex animations and material lists. A
// bundle is first laid out as a list of chunks (tests reorder, drop or damage them), then written.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/glPlat/glxModel.h" // chunk types and record sizes

#include <array>
#include <string>
#include <vector>

struct GlgStream {
    u8 m_id = 0;
    u8 m_stride = 0;
    std::vector<u8> m_data; // big-endian elements, vertex after vertex
};

struct GlgPacket {
    u16 m_numVertices = 0; // vertices drawn (indices when indexed)
    u8 m_primType = 0;
    std::vector<GlgStream> m_streams;
    std::vector<u16> m_indices; // empty: drawn straight from the streams
    u64 m_textureState = 0x003FFFFFC0FC0000ull;
    u32 m_materialState = 1;
    u32 m_program = 0xFFFFFFFFu;
    u32 m_raster = 0x000D0004u;
    u32 m_matrix = 0; // index into the bundle's matrices
    u32 m_textures[6] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    u8 m_texconfig = 0;
    u32 m_userStateKey = 0;
    u32 m_materialset = 0;
};

struct GlgModel {
    u32 m_id = 0; // name hash
    std::vector<GlgPacket> m_packets;
};

struct GlgTexAnim {
    u32 m_hash = 0;
    u32 m_mode = 0;
    f32 m_startFrame = 0.0f;
    std::vector<std::pair<u32, f32>> m_frames; // texture hash, seconds
};

struct GlgVertexAnim {
    u32 m_modelId = 0;
    u32 m_frames = 0;
    u32 m_vertices = 0;
    u32 m_fps = 30;
    std::vector<f32> m_positions; // frames x vertices x 3
};

struct GlgMaterialList {
    u32 m_modelId = 0;
    std::vector<std::array<u32, 3>> m_entries; // material id, first packet, packet count
};

// One chunk before writing: a payload, or children for a container (bit 31 of the type).
struct GlgChunk {
    u32 m_type = 0;
    u32 m_align = 0; // exponent
    std::vector<u8> m_payload;
    std::vector<GlgChunk> m_children;
};

struct GlgBundle {
    std::vector<GlgModel> m_models;
    std::vector<std::array<f32, 16>> m_matrices; // at least the identity is written
    std::vector<GlgChunk> m_skin;                // children of a skin-data chunk (none: no skin chunk)
    std::vector<GlgTexAnim> m_texAnims;
    std::vector<GlgVertexAnim> m_vertexAnims;
    std::vector<GlgMaterialList> m_materials;
};

// The chunks of one bundle in the order the loader needs them: matrices, models, packets, streams, vertices,
// indices, then skin, animations and material lists.
std::vector<GlgChunk> BuildBundleChunks(const GlgBundle& bundle);
// A model file of bundle chunks, inside the outer container when `container`.
std::vector<u8> WriteModelFile(const std::vector<std::vector<GlgChunk>>& bundles, bool container);
std::vector<u8> BuildModelFile(const std::vector<GlgBundle>& bundles, bool container);

// Skin chunk children from their fields.
GlgChunk SkinBonesChunk(const std::vector<std::pair<u32, std::array<f32, 16>>>& bones);
GlgChunk SkinBoneMapChunk(const std::vector<std::pair<u32, u32>>& pairs);
GlgChunk SkinVerticesChunk(const std::vector<std::array<f32, 3>>& positions, const std::vector<std::array<s8, 4>>& normals);
GlgChunk SkinPairsChunk(const std::vector<std::pair<u16, u16>>& pairs);
// Morphs: ids and delta counts per morph, then the deltas (x, y, z, vertex index).
GlgChunk SkinMorphsChunk(u32 baseVertices, const std::vector<u32>& ids, const std::vector<u32>& deltaCounts,
                         const std::vector<std::pair<std::array<f32, 3>, s32>>& deltas);
GlgChunk SkinStitchChunk(u32 packetCount, u32 packetIndex, const std::vector<u8>& block);

// Big-endian element helpers for stream data.
void AppendBE32(std::vector<u8>& out, u32 v);
void AppendBEF32(std::vector<u8>& out, f32 v);
void AppendBE16(std::vector<u8>& out, u16 v);
