// The mesh writer's allocation of streams, model, packet and stream table, and its positions and colours.
#include "engine/global/src/gl/GLMeshWriterCore.h"

#include "engine/global/src/gl/glMemory.h"

#include <cstring>

namespace {

// Zeroed memory from the resource or frame allocator. Attributes that are never written for a
// vertex therefore read as zero.
void* Alloc(u32 size, eGLMemory kind, bool resource)
{
    void* p = resource ? glResourceAlloc(size, kind) : glFrameAlloc(size, kind);
    if (p != nullptr)
        std::memset(p, 0, size);
    return p;
}

constexpr int kMaxVerts = 0xFFFF; // a packet counts its vertices in 16 bits

} // namespace

GLMeshWriterCore::GLMeshWriterCore()
{
    // Marks each kind as not begun; Element refuses a kind whose slot does not carry its own id.
    for (glModelStream& s : stream)
        s.id = GLStream_Invalid;
}

bool GLMeshWriterCore::Begin(int numVerts, eGLPrimitive prim, int numStreams, const eGLStream* streams,
                             bool resource)
{
    // Cleared before the checks, so after a failed Begin every write is refused and End answers
    // false.
    pModel = nullptr;
    maximumVerts = numVerts;
    currentIndex = 0;
    elementCount = 0;
    mbRefused = false;
    if (numVerts < 0 || numVerts > kMaxVerts || numStreams < 0 || numStreams > GLStream_Num ||
        (numStreams > 0 && streams == nullptr))
        return false;
    // The whole list is checked before anything is allocated, since these values index both the
    // stream slots and the stride table below.
    for (int i = 0; i < numStreams; ++i)
        if (streams[i] < 0 || streams[i] >= GLStream_Num)
            return false;

    for (int i = 0; i < numStreams; ++i) {
        glModelStream& s = stream[streams[i]];
        s.id = static_cast<u8>(streams[i]);
        s.stride = gl_stream_stride[streams[i]];
        s.address = Alloc(static_cast<u32>(numVerts) * s.stride, GLM_VertexData, resource);
        if (s.address == nullptr)
            return false;
    }
    auto* model = static_cast<glModel*>(Alloc(sizeof(glModel), GLM_Header, resource));
    auto* packet = static_cast<glModelPacket*>(Alloc(sizeof(glModelPacket), GLM_Header, resource));
    auto* table = static_cast<glModelStream*>(
        Alloc(static_cast<u32>(sizeof(glModelStream)) * static_cast<u32>(numStreams), GLM_Header, resource));
    // A null table is acceptable only for a mesh without streams, where it has no entries.
    if (model == nullptr || packet == nullptr || (numStreams > 0 && table == nullptr))
        return false;

    *model = glModel{};
    model->numPackets = 1;
    model->packets = packet;
    *packet = glModelPacket{};
    // The count fits because Begin refused anything above 65535.
    packet->numVertices = static_cast<u16>(numVerts);
    packet->primType = static_cast<u8>(prim);
    packet->numStreams = static_cast<u8>(numStreams);
    packet->streams = table;
    packet->materialset = 0;
    glStateSave(packet->state);
    // The writer's slots are indexed by kind, while the packet's table follows the caller's order.
    // The entries are copied, so the model does not depend on this writer staying alive.
    for (int i = 0; i < numStreams; ++i)
        table[i] = stream[streams[i]];
    pModel = model;
    return true;
}

bool GLMeshWriterCore::End()
{
    // A mesh begun with zero vertices passes at once, as both counts are 0.
    return pModel != nullptr && !mbRefused && currentIndex == maximumVerts;
}

u8* GLMeshWriterCore::Element(eGLStream kind, u32 size)
{
    const glModelStream& s = stream[kind];
    if (pModel == nullptr || s.id != kind || s.address == nullptr || currentIndex >= maximumVerts ||
        size > s.stride) {
        // One refused write spoils the mesh until the next Begin, even if later writes succeed.
        mbRefused = true;
        return nullptr;
    }
    // Vertex 5 of a stream with a 12-byte stride starts 60 bytes in.
    return static_cast<u8*>(s.address) + static_cast<size_t>(currentIndex) * s.stride;
}

void GLMeshWriterCore::Colour(const zkColour& colour)
{
    if (u8* p = Element(GLStream_Colour, 4))
        std::memcpy(p, colour.c, 4);
    ++elementCount;
}

void GLMeshWriterCore::ColourPlat(u32 colour)
{
    if (u8* p = Element(GLStream_Colour, 4))
        std::memcpy(p, &colour, 4);
    ++elementCount;
}

void GLMeshWriterCore::Vertex(const zkVector3& v)
{
    // The overload picks the stream, so a mesh begun with only GLStream_Position4 refuses a
    // three-component position.
    Position(GLStream_Position, v.e, sizeof v.e);
}

void GLMeshWriterCore::Vertex(const zkVector4& v)
{
    Position(GLStream_Position4, v.e, sizeof v.e);
}

void GLMeshWriterCore::Position(eGLStream kind, const f32* p, u32 size)
{
    u8* out = Element(kind, size);
    if (out == nullptr)
        return;
    std::memcpy(out, p, size);
    // Only a stored position moves on. After a refusal the index stays, and attributes that follow
    // land on the same vertex again.
    ++currentIndex;
    elementCount = 0;
}
