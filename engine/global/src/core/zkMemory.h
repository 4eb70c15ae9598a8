// The engine's allocator entry points over the main heap. Global new/delete are not replaced: engine classes
// allocate through zkMalloc explicitly (placement new) and return memory with zkFree.
#pragma once

#include "engine/global/src/core/MemAlloc.h"
#include "engine/global/src/core/zkTypes.h"

// The two heaps: the main heap and the virtual-memory heap (zkMemoryQx.h), each over an arena of platform/os.
// Built by zkInitMemory; empty before. Unused when the build routes allocations to the C heap (ZK_SYSTEM_MALLOC).
extern constinit MemoryAllocator StandardAllocator;
extern constinit MemoryAllocator VirtualAllocator;
extern bool s_MemoryInitialized;

// Builds both heaps once (later calls return at once) and reports the main heap's free memory through OSReport.
// Called by zkInit and by the first allocation, which may come from a static constructor before main.
void zkInitMemory();

// Debug and sanitizer builds fill fresh main-heap memory with kFreshHeapFill as it is first handed out, so use of
// memory never written stands out. Nothing in the game reads the pattern and filling costs start-up time (the
// render memory alone is 14 MB), so release builds leave fresh memory as the arena gives it.
constexpr u8 kFreshHeapFill = 0xCD;
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZK_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(ZK_ADDRESS_SANITIZER)
constexpr bool kFillFreshHeapMemory = true;
#else
constexpr bool kFillFreshHeapMemory = false;
#endif

// `size` bytes aligned to `alignment` (a power of two), from the top of the main heap when `atEnd` (short-lived
// data) or else from the bottom. Never returns null: running out of memory reports and stops the program.
void* zkMalloc(size_t size, u32 alignment = 8, bool atEnd = false);

// The largest block zkMalloc could give now. With ZK_SYSTEM_MALLOC: the size of the main heap the game would
// have less the bytes the C heap holds for the engine's blocks, so a load that fits one build fits the other.
u32 zkLargestFreeBlock();

// True when zkMalloc could give `size` bytes aligned to `alignment` now, room for its bookkeeping included.
// Loaders ask before taking a block whose size comes from a file, and refuse what would exhaust the heap.
bool zkCanAllocate(u32 size, u32 alignment);

// Returns a block of either heap to the heap whose arena holds it; null is ignored. Debug builds stop through
// zkBreak on a pointer from neither heap, or on a block freed twice; release builds ignore it. (With
// ZK_SYSTEM_MALLOC the C heap takes every block back and AddressSanitizer does those checks.)
void zkFree(void* p);

// The C heap with the heaps' alignment guarantee (at least pointer alignment); the ZK_SYSTEM_MALLOC route.
// Never returns null: exhaustion reports and stops the program. Its blocks go back through zkSystemFree, which
// keeps the count of bytes held that zkLargestFreeBlock subtracts.
void* zkSystemMalloc(size_t size, u32 alignment);
void zkSystemFree(void* p);

// zkFree's routing over two given heaps (the build's heaps or a test's private ones).
void zkFreeToHeaps(void* p, MemoryAllocator& standard, MemoryAllocator& virtualHeap);
