// User-data tables and blocks, and copies of models and packets in render memory.
#include "engine/global/src/gl/glModel.h"

#include "engine/global/src/gl/glMemory.h"

#include <cstring>

// Hangs typed user-data blocks on packets through a per-packet table, and makes shallow copies of
// models and packets in render memory. Requests pass through one helper that picks resource or
// frame memory by a flag, and nothing is freed here. Copies keep pointing at the source's vertex
// data, index buffers and user blocks, so those must live at least as long as the copy. The full
// model copy is the copy without streams, followed by a second pass that replaces the stream
// descriptors.
const u8 gl_stream_stride[GLStream_Num] = {12, 3, 4, 4, 4, 4, 4, 4, 4, 12, 12, 12, 1, 16, 16};

namespace {

void* Alloc(u32 size, bool resource)
{
    return resource ? glResourceAlloc(size, GLM_Header) : glFrameAlloc(size, GLM_Header);
}

template <typename T>
T* AllocArray(u32 count, bool resource)
{
    // The memory is raw: no constructor runs and default member values are not set, so each caller
    // must fill the whole array before reading it.
    return static_cast<T*>(Alloc(static_cast<u32>(sizeof(T)) * count, resource));
}

// Gives each copied packet its own table (userData) or leaves it sharing the source's.
bool CopyPackets(glModelPacket* dest, const glModelPacket* source, u32 count, bool userData, bool resource)
{
    for (u32 i = 0; i < count; ++i) {
        dest[i] = source[i];
        if (userData && source[i].userData != nullptr) {
            // The struct copy above brought the source's table pointer along. Clearing it first
            // makes a null after glUserDup mean that the allocation failed; otherwise the shared
            // pointer would hide the failure.
            dest[i].userData = nullptr;
            glUserDup(&dest[i], &source[i], resource);
            if (dest[i].userData == nullptr)
                return false;
        }
    }
    return true;
}

glModel* DupNoStreams(glModel* dest, const glModel* model, bool userData, bool resource)
{
    *dest = *model;
    // With no packets, the copy keeps the source's packets pointer and nothing is allocated.
    if (model->numPackets == 0)
        return dest;
    dest->packets = AllocArray<glModelPacket>(model->numPackets, resource);
    if (dest->packets == nullptr || !CopyPackets(dest->packets, model->packets, model->numPackets, userData,
                                                 resource))
        return nullptr;
    return dest;
}

} // namespace

GLUserBlock* glUserAlloc(eGLUserData kind, u32 payloadSize, bool resource)
{
    // The payload starts right after the 4-byte kind word, so a 16-byte payload requests 20 bytes
    // and can count on 4-byte alignment only.
    auto* block = static_cast<GLUserBlock*>(Alloc(payloadSize + static_cast<u32>(sizeof(GLUserBlock)), resource));
    if (block != nullptr)
        block->kind = static_cast<u32>(kind);
    return block;
}

void* glUserGetData(GLUserBlock* block)
{
    return block + 1;
}

void glUserAttach(GLUserBlock* block, glModelPacket* packet, bool resource)
{
    // The kind is unsigned here, so the single upper bound keeps the table index in range.
    if (block == nullptr || packet == nullptr || block->kind >= GLUD_Num)
        return;
    if (packet->userData == nullptr) {
        packet->userData = AllocArray<GLUserDataTable>(1, resource);
        if (packet->userData == nullptr)
            return;
        std::memset(packet->userData, 0, sizeof(GLUserDataTable));
    }
    // Packets copied without their user data share one table, so a block attached to one of them
    // shows up on the others too.
    packet->userData->block[block->kind] = block;
}

bool glUserHasType(eGLUserData kind, const glModelPacket* packet)
{
    return glUserGet(kind, packet) != nullptr;
}

GLUserBlock* glUserGet(eGLUserData kind, const glModelPacket* packet)
{
    if (packet == nullptr || packet->userData == nullptr || kind < 0 || kind >= GLUD_Num)
        return nullptr;
    return packet->userData->block[kind];
}

void glUserDetach(eGLUserData kind, glModelPacket* packet)
{
    if (packet != nullptr && packet->userData != nullptr && kind >= 0 && kind < GLUD_Num)
        packet->userData->block[kind] = nullptr;
}

void glUserDup(glModelPacket* dest, const glModelPacket* source, bool resource)
{
    if (source->userData == nullptr)
        return;
    GLUserDataTable* table = AllocArray<GLUserDataTable>(1, resource);
    if (table == nullptr)
        return;
    *table = *source->userData;
    dest->userData = table;
}

glModelPacket* glModelPacketDup(const glModelPacket* packet, bool userData)
{
    glModelPacket* copy = AllocArray<glModelPacket>(1, false);
    if (copy == nullptr || !CopyPackets(copy, packet, 1, userData, false))
        return nullptr;
    return copy;
}

glModel* glModelDup(const glModel* model, bool userData)
{
    glModel* copy = AllocArray<glModel>(1, false);
    if (copy == nullptr || DupNoStreams(copy, model, userData, false) == nullptr)
        return nullptr;
    // These packets are already the copy's own, so replacing their streams pointer leaves the
    // source model alone. Only the descriptors are duplicated; their addresses still lead to the
    // same vertex data.
    for (u32 i = 0; i < copy->numPackets; ++i) {
        glModelPacket& p = copy->packets[i];
        if (p.numStreams == 0 || p.streams == nullptr)
            continue;
        glModelStream* streams = AllocArray<glModelStream>(p.numStreams, false);
        if (streams == nullptr)
            return nullptr;
        std::memcpy(streams, p.streams, sizeof(glModelStream) * p.numStreams);
        p.streams = streams;
    }
    return copy;
}

glModel* glModelDupNoStreams(const glModel* model, bool userData, bool resource)
{
    return glModelDupArrayNoStreams(model, 1, userData, resource);
}

glModel* glModelDupArrayNoStreams(const glModel* models, u32 count, bool userData, bool resource)
{
    // Null for an empty array looks the same as a failed allocation, so a caller that may pass
    // zero has to tell the two apart by the count.
    if (count == 0)
        return nullptr;
    glModel* copies = AllocArray<glModel>(count, resource);
    if (copies == nullptr)
        return nullptr;
    for (u32 i = 0; i < count; ++i)
        if (DupNoStreams(&copies[i], &models[i], userData, resource) == nullptr)
            return nullptr;
    return copies;
}
