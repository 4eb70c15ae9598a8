// Display lists: an indexed packet compiled once into a GX display list, wrapped in a record whose handle a
// packet keeps in its index field. A handle is told from a plain index array by an explicit tag (bit 0 of the
// address, which a 16-bit index array never has) and the record's magic word, never by reading an array.
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct glModelPacket;

struct DisplayList {
    u32 magic;      // 0xBA7EF00D
    u8* list;       // 32-byte aligned GX commands, big-endian
    u32 size;       // a multiple of 32
    u16* indices;   // the packet's index array
};
constexpr u32 kDisplayListMagic = 0xBA7EF00Du;

// Compiles the packet: the draw command of its primitive, the vertex count, then per vertex its index once per
// stream (a stitched packet, one with a GLStream_Indices stream, sends the placeholder matrix index 0xFF first
// and the index once per other stream), zero-padded to 32 bytes. From resource memory when `permanent`, else
// from frame memory. Null for a packet without index data or with a primitive outside the table.
void* dlMakeDisplayList(const glModelPacket* packet, bool permanent);
DisplayList* dlGetStruct(const void* handle);
bool dlIsDisplayList(const void* handle);
// The list and its size; the handle must be a display list.
const u8* dlGetDisplayList(const void* handle);
u32 dlGetSize(const void* handle);
// A display list's index array; any other non-null handle is the index array itself; null for null.
const u16* dlGetIndices(const void* handle);
