// The virtual-memory heap: large, read-mostly data (models, cut-scene data, replay buffers, morph deltas).
// Off the console it is a plain second arena; zkFree returns its blocks as well.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// A 32-byte aligned block of the virtual-memory heap, from its top when `atEnd`. Builds the heaps first when
// needed. Never returns null: exhaustion reports and stops the program like zkMalloc.
void* zkVirtualAlloc(u32 size, bool atEnd);
// Returns a block of the virtual-memory heap; null is ignored.
void zkVirtualFree(void* p);
// The heap's free bytes and its largest free block. When the build routes allocations to the C heap
// (ZK_SYSTEM_MALLOC) both report the whole arena size: the C heap always has room.
u32 zkVirtualTotalFree();
u32 zkVirtualLargestBlock();
