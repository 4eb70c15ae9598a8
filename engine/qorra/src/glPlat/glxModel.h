// The model file loader: ".glg" chunk files of bundle chunks, each holding models, packets, stream descriptors,
// vertex and index data and matrices (plus skin data, texture and vertex animations and material lists), copied
// into render memory in host byte order, linked, given their alpha modes and display lists, and entered in the
// render-asset inventory.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class glModel;

// Chunk types of a model file (ids without the alignment bits).
enum : u32 {
    GLG_FILE = 0x8001B100u,      // the optional outer container
    GLG_BUNDLE = 0x8001B001u,    // a bundle chunk as the writer makes it (the loader does not look at its type)
    GLG_MATRICES = 0x1B002u,
    GLG_MODELS = 0x1B003u,
    GLG_PACKETS = 0x1B004u,
    GLG_STREAMS = 0x1B005u,
    GLG_VERTICES = 0x1B006u,
    GLG_INDICES = 0x1B007u,
    GLG_SKIN = 0x8001B008u,
    GLG_SKIN_BONES = 0x1B00Au,
    GLG_SKIN_BONEMAP = 0x1B00Bu,
    GLG_SKIN_MORPHS = 0x1B00Cu,
    GLG_SKIN_VERTICES = 0x1B00Du,
    GLG_SKIN_PAIRS = 0x1B00Eu,
    GLG_SKIN_STITCH = 0x1B010u,
    GLG_TEXANIM = 0x1B00Fu,
    GLG_VERTEXANIM = 0x1B011u,
    GLG_MATERIALS = 0x1B012u,
};
// Record sizes in the file.
constexpr u32 kGlgModelSize = 16;
constexpr u32 kGlgPacketSize = 74;
constexpr u32 kGlgStreamSize = 6;
constexpr u32 kGlgMatrixSize = 64;
// In the file a packet without index data stores this in place of an index offset.
constexpr u32 kGlgNoIndices = 0xFFFFFFFFu;

// Loads "art/" + name between the load reports. The model array of the file's last bundle chunk (its length in
// *count when count is not null), or null.
glModel* glplatLoadModel(const char* name, u32* count);
// Loads the file at `path`: null, quietly, when it is missing or empty; null after an "Error: " line when any part
// of it is damaged, in which case nothing of it is entered.
glModel* glxLoadModelFromDisk(const char* path, u32* count);
// The same for a file already in memory, in a 32-byte aligned block (chunk alignment counts from its address);
// nothing is kept of the block, which stays the caller's. `what` names the file in reports.
glModel* glxLoadModelFromMemory(void* block, u32 size, u32* count, const char* what);
// With the filter on, a model whose id the inventory already holds is not entered again.
void glSetIgnoreDuplicateModels(bool ignore);

// The virtual-memory heap as the skin copies see it (its largest block and its allocator); null restores the
// engine's heap. Tests use it to reach both placements.
struct zkVirtualMemoryHooks;
void glxSetSkinHeapHooks(const zkVirtualMemoryHooks* hooks);

// The skin data the inventory keeps is a copy of the file's skin chunk (container 0x8001B008): chunk headers as
// in the file (big-endian), each child's data 2^exponent aligned in memory, and every payload field in host byte
// order: bone matrices (u32 hash, 16 floats), bone-map pairs (u32, u32), morphs (u32 fields, deltas of three
// floats and an s32), skin vertices (three floats, four signed bytes), skin pairs (u16, u16), stitching (u32
// packet count, u32 packet index, then the block's bytes as they were).
