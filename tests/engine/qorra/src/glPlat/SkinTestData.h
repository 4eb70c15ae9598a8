// What the skinning tests share: skin-data containers laid out as model files store them, small models whose
// packets are software- or hardware-skinned (the latter with a display list awaiting its bone slots), and a
// skeleton with a pose accumulator whose node matrices a test sets.
#pragma once

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/ShaderSkinMesh.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace skin_test {

struct Vertex {
    f32 x, y, z;
    s8 normal[3];
};

struct Morph {
    u32 id;
    std::vector<std::pair<zkVector3, s32>> deltas;
};

// The children of one skin container, written in this order: bone matrices, bone maps, morphs, vertices, pair
// lists, stitching. Empty parts are left out.
struct SkinDesc {
    std::vector<std::pair<u32, zkMatrix4>> boneMatrices; // the rest pose of each bone (the mesh inverts it)
    std::vector<std::vector<std::pair<u32, u32>>> boneMaps;
    std::vector<Morph> morphs;
    std::vector<Vertex> vertices;
    std::vector<std::vector<std::pair<u16, u16>>> pairLists;
    struct Stitch {
        u32 packetCount, packetIndex;
        std::vector<u8> bones;
    };
    std::vector<Stitch> stitching;
    std::vector<std::pair<u32, std::vector<u8>>> raw; // extra children written last, as given
};

inline std::vector<u8> WriteSkinFileLayout(const SkinDesc& d);

// The skin container as the model loader keeps it: headers as in the file, payload fields in host order.
inline std::vector<u8> WriteSkin(const SkinDesc& d)
{
    std::vector<u8> bytes = WriteSkinFileLayout(d);
    zkChunkWalk top(bytes.data(), static_cast<u32>(bytes.size()));
    zkChunk container;
    if (!top.Next(&container))
        return bytes;
    auto swap = [](u8* p, u32 n) { std::reverse(p, p + n); };
    zkChunkWalk walk(container);
    for (zkChunk c; walk.Next(&c);) {
        const u32 n = c.DataSize();
        switch (c.Type()) {
        case 0x1B00Au:
        case 0x1B00Bu:
        case 0x1B00Cu:
            for (u32 i = 0; i + 4 <= n; i += 4)
                swap(c.mpData + i, 4);
            break;
        case 0x1B00Du:
            for (u32 i = 0; i + 16 <= n; i += 16)
                for (u32 k = 0; k < 12; k += 4)
                    swap(c.mpData + i + k, 4);
            break;
        case 0x1B00Eu:
            for (u32 i = 0; i + 2 <= n; i += 2)
                swap(c.mpData + i, 2);
            break;
        case 0x1B010u:
            if (n >= 8) {
                swap(c.mpData, 4);
                swap(c.mpData + 4, 4);
            }
            break;
        default:
            break;
        }
    }
    return bytes;
}

inline std::vector<u8> WriteSkinFileLayout(const SkinDesc& d)
{
    ChunkWriter w;
    w.Begin(0x8001B008u);
    if (!d.boneMatrices.empty()) {
        w.Begin(0x1B00Au);
        for (const auto& [bone, m] : d.boneMatrices) {
            w.U32(bone);
            for (f32 e : m.e)
                w.F32(e);
        }
        w.End();
    }
    for (const auto& map : d.boneMaps) {
        w.Begin(0x1B00Bu);
        for (const auto& [key, value] : map) {
            w.U32(key);
            w.U32(value);
        }
        w.End();
    }
    if (!d.morphs.empty()) {
        w.Begin(0x1B00Cu);
        w.U32(static_cast<u32>(d.morphs.size()));
        w.U32(static_cast<u32>(d.vertices.size()));
        u32 total = 0;
        for (const Morph& m : d.morphs)
            w.U32(m.id);
        for (const Morph& m : d.morphs) {
            w.U32(static_cast<u32>(m.deltas.size()));
            total += static_cast<u32>(m.deltas.size());
        }
        w.U32(total);
        for (const Morph& m : d.morphs)
            for (const auto& [delta, index] : m.deltas) {
                w.F32(delta.x);
                w.F32(delta.y);
                w.F32(delta.z);
                w.U32(static_cast<u32>(index));
            }
        w.End();
    }
    if (!d.vertices.empty()) {
        w.Begin(0x1B00Du);
        for (const Vertex& v : d.vertices) {
            w.F32(v.x);
            w.F32(v.y);
            w.F32(v.z);
            const u8 n[4] = {static_cast<u8>(v.normal[0]), static_cast<u8>(v.normal[1]), static_cast<u8>(v.normal[2]),
                             0};
            w.Bytes(n, 4);
        }
        w.End();
    }
    for (const auto& list : d.pairLists) {
        w.Begin(0x1B00Eu);
        for (const auto& [vertex, weight] : list) {
            u8 b[4];
            WriteBE16(b, vertex);
            WriteBE16(b + 2, weight);
            w.Bytes(b, 4);
        }
        w.End();
    }
    for (const auto& s : d.stitching) {
        w.Begin(0x1B010u);
        w.U32(s.packetCount);
        w.U32(s.packetIndex);
        w.Bytes(s.bones.data(), s.bones.size());
        w.End();
    }
    for (const auto& [type, bytes] : d.raw)
        w.Chunk(type, bytes);
    w.End();
    return w.Data();
}

inline zkMatrix4 Translation(f32 x, f32 y, f32 z)
{
    zkMatrix4 m;
    m.SetIdentity();
    m.m41 = x;
    m.m42 = y;
    m.m43 = z;
    return m;
}

// A model of packets, each software-skinned (two streams: rest positions and packed normals) or
// hardware-skinned (position, normal and bone-slot streams; a display list of its vertices with 0xFF slots).
// Everything lives in resource memory.
inline glModel* MakeModel(const std::vector<bool>& hardware, u16 verticesPerPacket)
{
    auto* model = static_cast<glModel*>(glResourceAlloc(sizeof(glModel), GLM_Header));
    *model = glModel{};
    model->numPackets = static_cast<u32>(hardware.size());
    model->packets = static_cast<glModelPacket*>(glResourceAlloc(sizeof(glModelPacket) * hardware.size(), GLM_Header));
    for (size_t i = 0; i < hardware.size(); ++i) {
        glModelPacket& p = model->packets[i];
        p = glModelPacket{};
        p.numVertices = verticesPerPacket;
        p.primType = GLP_TriList;
        p.numStreams = hardware[i] ? 3 : 2;
        p.streams = static_cast<glModelStream*>(glResourceAlloc(sizeof(glModelStream) * 3, GLM_Header));
        p.streams[0] = glModelStream{glResourceAlloc(12u * verticesPerPacket, GLM_VertexData), GLStream_Position, 12};
        p.streams[1] = glModelStream{glResourceAlloc(3u * verticesPerPacket, GLM_VertexData), GLStream_Normal, 3};
        p.streams[2] = glModelStream{nullptr, GLStream_Indices, 1};
        u32 raster = GL_DEFAULT_RASTER_STATE;
        glSetRasterState(raster, GLS_SolidOffset, hardware[i] ? 1 : 0);
        p.state.raster = raster;
        if (hardware[i]) {
            auto* indices = static_cast<u16*>(glResourceAlloc(2u * verticesPerPacket, GLM_IndexData));
            for (u16 v = 0; v < verticesPerPacket; ++v)
                indices[v] = v;
            p.indexBuffer = indices;
            p.indexBuffer = dlMakeDisplayList(&p, true);
        }
    }
    return model;
}

// A built mesh that frees itself.
struct MeshDeleter {
    void operator()(GLSkinMesh* m) const { glDeleteObject(m); }
};
using MeshPtr = std::unique_ptr<GLSkinMesh, MeshDeleter>;

inline MeshPtr Build(const SkinDesc& d, glModel* model)
{
    std::vector<u8> bytes = WriteSkin(d);
    return MeshPtr(glx_MakeSkinMesh(bytes.data(), model));
}

inline ShaderSkinMesh& Shader(const MeshPtr& m)
{
    return *static_cast<ShaderSkinMesh*>(m.get());
}

} // namespace skin_test
