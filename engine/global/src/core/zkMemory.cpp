// Allocation through the C heap.
#include "engine/global/src/core/zkMemory.h"

#include "platform/os/OS.h"

#include <cstdlib>

void* zkMalloc(size_t size, u32 alignment, bool)
{
    if (alignment < alignof(std::max_align_t))
        alignment = alignof(std::max_align_t);
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
    if (p == nullptr) {
        OSReport("Out of memory allocating %zu bytes\n", size);
        std::abort();
    }
    return p;
}

void zkFree(void* p)
{
    std::free(p);
}
