// The two heaps, their one-time start-up and the main heap's entry points. With ZK_SYSTEM_MALLOC every block comes
// from the C heap instead, with the same alignment, so AddressSanitizer sees each one.
#include "engine/global/src/core/zkMemory.h"

#include "engine/global/src/core/zkDebug.h"
#include "platform/os/OS.h"
#include "platform/os/OSArena.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>

// Constant-initialised, so allocations from static constructors find them in a defined state.
constinit MemoryAllocator StandardAllocator;
constinit MemoryAllocator VirtualAllocator;
bool s_MemoryInitialized = false;

namespace {

#ifdef NDEBUG
constexpr bool kStopOnForeignFree = false;
#else
constexpr bool kStopOnForeignFree = true;
#endif


// Bytes of the C-heap blocks handed out by zkSystemMalloc and not yet returned (either heap's). Signed: a block
// returned that was never counted must not wrap it.
std::atomic<s64> s_systemBytesHeld{0};

} // namespace

void* zkSystemMalloc(size_t size, u32 alignment)
{
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size == 0 ? 1 : size) != 0 || p == nullptr) {
        OSReport("Error: the C heap cannot give %zu bytes with alignment %u\n", size, alignment);
        zkBreak();
    }
    s_systemBytesHeld += static_cast<s64>(malloc_usable_size(p));
    return p;
}

void zkSystemFree(void* p)
{
    if (p == nullptr)
        return;
    s_systemBytesHeld -= static_cast<s64>(malloc_usable_size(p));
    std::free(p);
}

void zkInitMemory()
{
    if (s_MemoryInitialized)
        return;
    s_MemoryInitialized = true;
#if !ZK_SYSTEM_MALLOC
    const OSArena main = OSGetMainArena();
    const OSArena virt = OSGetVirtualArena();
    StandardAllocator.Initialize(main.lo, main.size);
    // Filled as it is first handed out: filling the whole arena up front would make all of it resident.
    if (kFillFreshHeapMemory)
        StandardAllocator.FillFreshBlocks(kFreshHeapFill);
    VirtualAllocator.Initialize(virt.lo, virt.size);
    OSReport("After zkInitMemory\n");
    OSReport("Free Memory: %u\n", StandardAllocator.TotalFreeMemory());
    OSReport("Largest Free Block: %u\n", StandardAllocator.LargestFreeBlock());
#endif
}

void* zkMalloc(size_t size, u32 alignment, bool atEnd)
{
#if ZK_SYSTEM_MALLOC
    (void)atEnd;
    return zkSystemMalloc(size, alignment);
#else
    if (!s_MemoryInitialized)
        zkInitMemory();
    // A request past 32 bits can never fit: it takes the exhaustion report.
    const u32 request = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(size);
    return StandardAllocator.Allocate(request, alignment, atEnd);
#endif
}

u32 zkLargestFreeBlock()
{
#if ZK_SYSTEM_MALLOC
    const s64 held = s_systemBytesHeld.load();
    if (held >= s64{OS_MAIN_ARENA_SIZE})
        return 0;
    return held <= 0 ? OS_MAIN_ARENA_SIZE : OS_MAIN_ARENA_SIZE - static_cast<u32>(held);
#else
    if (!s_MemoryInitialized)
        zkInitMemory();
    return StandardAllocator.LargestFreeBlock();
#endif
}

bool zkCanAllocate(u32 size, u32 alignment)
{
    // The block's header and pad words, and the worst alignment loss.
    const u32 overhead = alignment + 64;
    const u32 largest = zkLargestFreeBlock();
    return size <= (largest > overhead ? largest - overhead : 0);
}

void zkFreeToHeaps(void* p, MemoryAllocator& standard, MemoryAllocator& virtualHeap)
{
    if (p == nullptr)
        return;
    if (standard.Contains(p)) {
        standard.Free(p);
    } else if (virtualHeap.Contains(p)) {
        virtualHeap.Free(p);
    } else if (kStopOnForeignFree) {
        OSReport("Error: zkFree of %p, which belongs to neither heap\n", p);
        zkBreak();
    } else {
        zkPrintf("Error: zkFree of %p ignored: it belongs to neither heap\n", p);
    }
}

void zkFree(void* p)
{
#if ZK_SYSTEM_MALLOC
    zkSystemFree(p);
#else
    zkFreeToHeaps(p, StandardAllocator, VirtualAllocator);
#endif
}
