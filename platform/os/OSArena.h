// The two memory ranges the engine's heaps are built over: the main arena and the virtual-memory arena.
// Off the console both are plain blocks of the C heap, taken on first use and kept for the life of the program.
#pragma once

#include "platform/base/PlatformTypes.h"

// Sizes in bytes. The main heap takes all of its arena (the C heap serves the libraries' own allocations).
constexpr u32 OS_MAIN_ARENA_SIZE = 128u * 1024u * 1024u;
constexpr u32 OS_VIRTUAL_ARENA_SIZE = 16u * 1024u * 1024u;

struct OSArena {
    void* lo;  // 32-byte aligned
    u32 size;  // a multiple of 32
};

// Each call returns the same range. A host that cannot provide it reports and stops the program.
OSArena OSGetMainArena();
OSArena OSGetVirtualArena();
