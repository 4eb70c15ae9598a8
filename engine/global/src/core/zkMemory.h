// The engine's allocator entry points.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Allocates `size` bytes aligned to `alignment` (a power of two), from the top of the heap when `atEnd`.
// Never returns null: running out of memory reports and stops the program.
void* zkMalloc(size_t size, u32 alignment = 8, bool atEnd = false);
// Frees a block from zkMalloc; null is ignored.
void zkFree(void* p);
