// The audio-RAM block stack and the counted no-ops of the queue and the audio interface.
#include "platform/ar/AR.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

namespace {

// One allocated range; mSize is already rounded up, so mBase + mSize is where the next block
// starts.
struct Block {
    u32 mBase;
    u32 mSize;
};

bool s_inited = false;
u32 s_capacity = 0;
std::vector<Block> s_blocks;

// Shares its index with s_counts. A no-op must pass exactly the spelling listed here, since Count
// ignores a name it does not find.
const char* const kCounted[] = {"ARQInit", "ARQReset", "ARQSetChunkSize", "AIInit", "AIReset"};
u32 s_counts[std::size(kCounted)] = {};
u32 s_chunkSize = 0;

void Count(const char* pName)
{
    for (size_t i = 0; i < std::size(kCounted); ++i)
        if (std::strcmp(kCounted[i], pName) == 0)
            ++s_counts[i];
}

} // namespace

u32 ARInit(u32* /*pBlockTable*/, u32 entries)
{
    // On a second call `entries` is ignored too: the first capacity stays until ARReset.
    if (!s_inited) {
        s_inited = true;
        s_capacity = entries;
        s_blocks.clear();
    }
    return AR_BASE_ADDRESS;
}

u32 ARAlloc(u32 size)
{
    const u32 top = s_blocks.empty() ? AR_BASE_ADDRESS : s_blocks.back().mBase + s_blocks.back().mSize;
    // Rounds up in 64 bits, so a size near 4 GB cannot wrap round to a small one. A size of 33
    // becomes (33 + 31) / 32 * 32 = 64, and after a first block at 0x4000 the next starts at
    // 0x4040.
    const u64 rounded = (u64(size) + AR_ALIGN - 1) / AR_ALIGN * AR_ALIGN;
    // 0 can stand for failure because the lowest address handed out is AR_BASE_ADDRESS.
    if (!s_inited || s_blocks.size() >= s_capacity || top + rounded > u64(AR_BASE_ADDRESS) + AR_SIZE)
        return 0;
    s_blocks.push_back({top, static_cast<u32>(rounded)});
    return top;
}

// Takes no address: blocks must be freed in the reverse of the order they were allocated.
u32 ARFree(u32* pLength)
{
    if (s_blocks.empty()) {
        if (pLength != nullptr)
            *pLength = 0;
        return 0;
    }
    const Block b = s_blocks.back();
    s_blocks.pop_back();
    if (pLength != nullptr)
        *pLength = b.mSize;
    return b.mBase;
}

u32 ARGetBaseAddress()
{
    return AR_BASE_ADDRESS;
}

void ARReset()
{
    s_inited = false;
    s_capacity = 0;
    s_blocks.clear();
}

void ARQInit() { Count("ARQInit"); }
void ARQReset() { Count("ARQReset"); }
void ARQSetChunkSize(u32 size)
{
    Count("ARQSetChunkSize");
    s_chunkSize = size;
}
namespace {

AIDCallback s_dmaCallback = nullptr;
void* s_dmaStart = nullptr;
u32 s_dmaLength = 0;

std::recursive_mutex& InterruptMutex()
{
    // Built on first use, so a lock taken during another file's static initialisation still finds
    // a constructed mutex.
    static std::recursive_mutex s_mutex;
    return s_mutex;
}

} // namespace

AIInterruptLock::AIInterruptLock()
{
    InterruptMutex().lock();
}

AIInterruptLock::~AIInterruptLock()
{
    InterruptMutex().unlock();
}

AIDCallback AIRegisterDMACallback(AIDCallback callback)
{
    // The read and the write happen under one lock, so a block run under the same lock cannot fall
    // between them.
    const AIInterruptLock lock;
    const AIDCallback previous = s_dmaCallback;
    s_dmaCallback = callback;
    return previous;
}

// Keeps one buffer only: a second call before the buffer is read replaces the first.
void AIInitDMA(void* pStart, u32 length)
{
    s_dmaStart = pStart;
    s_dmaLength = length;
}

void* AIGetDMAStartAddr()
{
    return s_dmaStart;
}

u32 AIGetDMALength()
{
    return s_dmaLength;
}

// The kit's pump runs the registered callback (see sndCore.cpp).
AIDCallback AIHostDMACallback()
{
    return s_dmaCallback;
}

void AIInit(u8* /*pStack*/) { Count("AIInit"); }
void AIReset() { Count("AIReset"); }

u32 ARHostCallCount(const char* pName)
{
    for (size_t i = 0; i < std::size(kCounted); ++i)
        if (std::strcmp(kCounted[i], pName) == 0)
            return s_counts[i];
    // An unknown name gives 0, the same as a no-op that has not run, so a misspelt name goes
    // unnoticed.
    return 0;
}

u32 ARHostChunkSize()
{
    return s_chunkSize;
}

void ARHostClearCalls()
{
    std::fill(std::begin(s_counts), std::end(s_counts), 0u);
    s_chunkSize = 0;
}
